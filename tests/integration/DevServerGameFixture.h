#pragma once

#include "engine/store/SettingsStore.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>

/// The velmoor executable played headless against a development server on a free loopback port: the
/// server keeps its store in a folder of its own, a settings file points the game's addresses at it, and
/// the game keeps one data directory across the runs of a test.
class DevServerGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::DevServerOptions options;
        options.port = 0;
        options.dbPath = mServerDir.File("devserver.db");
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        const std::string base = mServer->BaseUrl();
        nlohmann::json settings = {{"resourceUrl", base + "/config/"},
                                   {"marketActivityUrl", base + "/Prod/marketingActivity/"},
                                   {"exchangeUrl", base + "/cash.html?"},
                                   {"platformSwitchUrl", base + "/index.html?a="}};
        settings.update(MoreSettings(base));
        std::ofstream(mServerDir.File("settings.json")) << settings.dump(1);
    }

    /// Further deployment settings for the game, given the server's base address.
    virtual nlohmann::json MoreSettings(const std::string& /*base*/) const {
        return nlohmann::json::object();
    }

    /// Runs velmoor headless on the test's data directory with `args`, and `script` when given (its
    /// answers come one a line); the game's log is dropped.
    testsupport::CommandResult Run(const std::string& args, const std::string& script = "") {
        std::string command = std::string(VELMOOR_BINARY_DIR) + "/app/velmoor --headless --data-dir " +
                              mData.Str() + " --settings " + mServerDir.File("settings.json") + " " + args;
        if (!script.empty()) {
            std::ofstream(mServerDir.File("script.txt"), std::ios::binary) << script;
            command += " --script " + mServerDir.File("script.txt");
        }
        return testsupport::RunCommand(command + " 2>/dev/null");
    }

    /// The string the game stored under `key`.
    std::string Stored(const std::string& key) {
        auto store = engine::SettingsStore::Open(mData.File("settings.db"));
        return store ? store->GetString(key) : "<no store>";
    }
    /// The integer the game stored under `key`; -1 without a store.
    int StoredInt(const std::string& key) {
        auto store = engine::SettingsStore::Open(mData.File("settings.db"));
        return store ? store->GetInt(key) : -1;
    }

    testsupport::TempDir mData;
    testsupport::TempDir mServerDir;
    std::unique_ptr<devserver::DevServer> mServer;
};
