#pragma once

#include "tests/support/TempDir.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace devservertest {

inline constexpr const char* kAppId = "velmoor-dev";
inline constexpr const char* kGame = "/Prod/marketingActivity/";

/// A development server on a free loopback port with a fresh store in a temporary folder, and the calls
/// the tests talk to it with.
class DevServerTest : public ::testing::Test {
public:
    void SetUp() override { StartServer(); }
    void TearDown() override { mServer.reset(); }

    devserver::DevServerOptions Options() const {
        devserver::DevServerOptions options;
        options.port = 0;
        options.dbPath = mDir.File("devserver.db");
        return options;
    }
    void StartServer() {
        mServer = std::make_unique<devserver::DevServer>(Options());
        ASSERT_TRUE(mServer->Start());
    }

    /// A client without kept-alive connections (they would hold the server's Stop), sending paths as given.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", mServer->Port());
        client.set_url_encode(false);
        client.set_read_timeout(30, 0);
        return client;
    }

    /// The envelope of an answer that arrived with HTTP 200 (null JSON, with a failure, otherwise).
    static nlohmann::json Envelope(const httplib::Result& result) {
        if (!result) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
            return nullptr;
        }
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        nlohmann::json envelope = nlohmann::json::parse(result->body, nullptr, false);
        if (envelope.is_discarded() || !envelope.is_object()) {
            ADD_FAILURE() << "not an envelope: " << result->body;
            return nullptr;
        }
        return envelope;
    }
    nlohmann::json PostJson(const std::string& path, const nlohmann::json& body) const {
        return Envelope(Client().Post(path, body.dump(), "application/json"));
    }
    nlohmann::json GetJson(const std::string& path) const { return Envelope(Client().Get(path)); }

    /// The game's login for this device; its account id.
    std::string Login(const std::string& deviceId) const {
        const nlohmann::json answer =
            PostJson(std::string(kGame) + "init", {{"appId", kAppId},
                                                   {"platform", "android"},
                                                   {"deviceId", deviceId},
                                                   {"appsflyerId", "af-" + deviceId},
                                                   {"nonOrganic", false}});
        EXPECT_EQ(answer.value("code", 0), 200) << answer.dump();
        return answer["data"].value("accountId", "");
    }
    /// The activity query of the game's two GET requests.
    static std::string Query(const std::string& accountId, const std::string& deviceId,
                             const std::string& nonOrganic = "False") {
        return std::string("?appId=") + kAppId + "&accountId=" + accountId +
               "&platform=android&deviceId=" + deviceId + "&nonOrganic=" + nonOrganic;
    }
    nlohmann::json Draw(const std::string& accountId, const std::string& deviceId,
                        const std::string& activityId = "zodiac-lucky-draw") const {
        return PostJson(std::string(kGame) + "userLottery", {{"appId", kAppId},
                                                             {"accountId", accountId},
                                                             {"platform", "android"},
                                                             {"deviceId", deviceId},
                                                             {"lotteryActivityId", activityId},
                                                             {"obtainingMethod", "dropBall"}});
    }

    testsupport::TempDir mDir;
    std::unique_ptr<devserver::DevServer> mServer;
};

} // namespace devservertest
