#pragma once

#include "app/Autoplay.h"
#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/device/DesktopDevice.h"
#include "engine/device/DeviceServices.h"
#include "engine/webview/WebViews.h"
#include "framework/sdk/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"

#include <sys/vfs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

/// The game as a player runs it, for the whole-game benchmarks: a fresh data directory named `name` in
/// the build tree (on the ordinary disk, unlike a memory file system, so that the store's commits write
/// as on a player's machine), the engine headless as `velmoor --autoplay` runs it, and the autoplay's
/// player. The directory is removed again when the table goes.
class LiveTable {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr uint64_t kSeed = 7;

    explicit LiveTable(const std::string& name)
        : mDataDir(std::string(VELMOOR_BINARY_DIR) + "/bench/" + name) {
        std::error_code ec;
        std::filesystem::remove_all(mDataDir, ec);
        std::filesystem::create_directories(mDataDir, ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot make the data directory %s: %s\n", name.c_str(),
                         mDataDir.c_str(), ec.message().c_str());
            return;
        }
        struct statfs info {};
        constexpr long kTmpfsMagic = 0x01021994;
        std::printf("data directory: %s%s\n", mDataDir.c_str(),
                    statfs(mDataDir.c_str(), &info) == 0 && info.f_type == kTmpfsMagic
                        ? " (on tmpfs: the store's figures do not count the disk)"
                        : "");
        const std::string assets = engine::Resources::DefaultRoot();
        auto& settings = engine::DeploymentSettings::Instance();
        settings.LoadDefaults(assets);
        GameConstData::ApplySettings(settings);
        // The game writes its log to the data directory as it does for a player; the terminal stays quiet.
        engine::Log::SetStderr(std::getenv("VELMOOR_BENCH_LOG") != nullptr);
        if (!engine::Log::OpenFile(mDataDir + "/velmoor.log")) {
            std::fprintf(stderr, "%s: cannot write the log file in %s\n", name.c_str(), mDataDir.c_str());
        }
        mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{
            mDataDir,
            assets,
            kSeed,
            {engine::RegisterEngineTypes, Corvane::RegisterFrameworkTypes, RegisterGameTypes}});
        // No web view windows, and pages meant for a browser are kept in a file.
        mEngine->Service<engine::WebViews>().SetEnabled(false);
        if (auto* device =
                dynamic_cast<engine::DesktopDevice*>(&mEngine->Service<engine::DeviceServices>().Get())) {
            device->SetLauncher(engine::DesktopDevice::KeepInFile(mDataDir + "/sdk/browser_opened.jsonl"));
        }
        mPlayer = std::make_unique<app::Autoplay>(*mEngine, kSeed);
    }
    ~LiveTable() {
        if (mEngine != nullptr) {
            // Leaving like a player closing the game: to the background first (records flush), then quit.
            mEngine->NotifyApplicationPause(true);
            mEngine->NotifyApplicationQuit();
        }
        mPlayer.reset();
        mEngine.reset();
        engine::Log::CloseFile();
        std::error_code ec;
        std::filesystem::remove_all(mDataDir, ec);
    }
    LiveTable(const LiveTable&) = delete;
    LiveTable& operator=(const LiveTable&) = delete;

    /// Loads the loading scene and plays until the table is open (at most 30 game seconds); false, with
    /// the reason printed, when it does not open.
    bool Open() {
        if (mEngine == nullptr || !mEngine->LoadScene("Loading")) {
            std::fprintf(stderr, "cannot load the loading scene\n");
            return false;
        }
        for (int i = 0; i < 60 * 30 && !OnTable(); ++i) {
            Frame();
        }
        if (!OnTable()) {
            std::fprintf(stderr, "the table did not open\n");
            return false;
        }
        return true;
    }
    /// One frame of play: the player decides its touches, then the engine runs the frame.
    void Frame() {
        mPlayer->Step();
        mEngine->RunFrame(kFrame);
    }
    /// False when the data directory or the engine could not be made (the reason is printed).
    bool Ready() const { return mEngine != nullptr; }
    engine::Engine& GetEngine() { return *mEngine; }
    /// The data directory, removed with the table.
    const std::string& DataDir() const { return mDataDir; }

private:
    bool OnTable() const { return GameData::FormalStart && mEngine->ActiveScene().Name() == "Velmoor"; }

    std::string mDataDir;
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<app::Autoplay> mPlayer;
};

} // namespace bench
