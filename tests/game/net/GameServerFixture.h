#pragma once

// The shipped game scene played against the local development server on loopback.
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/Velmoor.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/game/table/TableModesFixture.h"
#include "tests/game/table/TableSceneFixture.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace gameserver {

/// Keeps the game-server state the tests change and puts it back.
struct ServerStateGuard {
    ServerStateGuard() = default;
    ServerStateGuard(const ServerStateGuard&) = delete;
    ServerStateGuard& operator=(const ServerStateGuard&) = delete;
    ~ServerStateGuard() {
        GameConstData::MarketActivity = marketActivity;
        GameConstData::AppId = appId;
        GameData::deviceId = deviceId;
        GameData::accountId.clear();
        GameData::lotteryActivityId = lotteryActivityId;
        GameData::MarketActivityUrl.clear();
        GameData::targetValue = 0;
        GameData::targetRepeatTimes = 0;
        GameData::lotteries = 0;
        GameData::totalMarqueeCount = 0;
        GameData::curMarqueeCount = 0;
        GameData::endTimeDis = 0;
        GameData::marquees.clear();
        GameData::placeholdersName.clear();
        GameData::placeholdersValue.clear();
        GameData::placeholdersContent.clear();
        Velmoor::sendNotice = false;
    }
    const std::string marketActivity = GameConstData::MarketActivity;
    const std::string appId = GameConstData::AppId;
    const std::string deviceId = GameData::deviceId;
    const std::string lotteryActivityId = GameData::lotteryActivityId;
};

/// The table scene fixture with a development server on a free port (its store in memory) that the
/// game's server address points at, and the ids a real run's settings and device step give.
class GameServerFixture : public tablescene::TableSceneFixture {
protected:
    void SetUp() override {
        TableSceneFixture::SetUp();
        devserver::DevServerOptions options;
        options.port = 0;
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        GameConstData::MarketActivity = mServer->BaseUrl() + "/Prod/marketingActivity/";
        // What the settings and the device identifier step give a real run.
        GameConstData::AppId = "velmoor-test";
        GameData::deviceId = "device-under-test";
    }
    void TearDown() override {
        TableSceneFixture::TearDown(); // the engine's connections close before the server stops
        mServer.reset();
    }

    /// Plays frames until `done` holds; false after 60 s of real time (the server answers on its thread).
    bool PlayUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Step();
        }
        return done();
    }

    /// Plays frames at no more than about ten times real time until `done` holds (at most 60 s of real
    /// time), so that answers on loopback and from the web process arrive within a few frames, as they would
    /// for a player.
    bool PacedUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    /// Plays `seconds` of game time the same way.
    void PacedRunFor(double seconds) {
        const double end = Now() + seconds;
        PacedUntil([&] { return Now() >= end; });
    }

    ServerStateGuard mGuard;
    // The table plays for many seconds: lamps, modes and balances it changes are put back.
    ModeStateGuard mModes;
    GameStateGuard mState;
    tablescene::PlayStateGuard mPlay;
    std::unique_ptr<devserver::DevServer> mServer;
};

} // namespace gameserver
