/*
 * Runs the table loaders in a real engine against a loopback HTTP server and checks which copy of
 * a table, the download or the shipped one, ends up parsed and staged. A test picks the server's
 * answer per table, adds loaders and then drives frames itself, since loaders advance only while
 * frames run. An answer must be set before the loader's first frame, when the request goes out.
 * Real time and game time are kept apart: one helper polls with zero-length frames, the other
 * advances the clock in fixed steps, so a test decides whether the shipped copy's timer can fire.
 */
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/state/ConfigData.h"
#include "game/state/DownWheelData.h"
#include "game/state/DownloadGameData.h"
#include "game/state/DownloadZodiacData.h"
#include "game/state/DownloadingConfig.h"
#include "game/state/GameConstData.h"
#include "game/state/SingleData.h"
#include "game/state/WheelData.h"
#include "game/state/ZodiacData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

// How the loopback configuration server answers one table.
enum class Answer { Table, NotFound, Html, Garbage, Empty, HeaderOnly, OtherTable, Huge, Slow };

// One lookup tells the two slot tables apart: column b holds 2 here and 20 in the served table,
// and column c exists only in the served one.
const std::string kShippedSlot = "id,a,b\n0,1,2\n";
// The CRLF line ends matter: the last cell must read as "30" without a trailing carriage return,
// while the staged file must keep these exact bytes.
const std::string kServedSlot = "id,a,b,c\r\n0,10,20,30\r\n";

// Binary mode keeps line ends untranslated, so staged text can be compared byte for byte. The
// temporary stream closes at the end of its statement, so the file is complete on return.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& path) {
    return engine::Resources::ReadFile(path.string()).value_or("");
}

class TableLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"config", "slot", "wheel", "zodiac"}) {
            // Tables other than slot carry their own name in cell v, for example "wheel", where
            // the server sends "served wheel".
            WriteText(mAssets.Path() / "data" / (std::string(name) + ".txt"),
                      name == std::string("slot") ? kShippedSlot : "id,v\n0," + std::string(name) + "\n");
        }
        mServer.Server().Get(
            R"(/config/(\w+)\.txt)",
            [this](const httplib::Request& req, httplib::Response& res) { Serve(req.matches[1], res); });
        ASSERT_TRUE(mServer.Start());
        // The server must be running before its address is taken, and the address must be in place
        // before a loader's first frame.
        mSavedUrl = std::exchange(GameConstData::ResourceUrl, mServer.Url("/config/"));
        mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{mData.Str(), mAssets.Str(), 1});
    }

    void TearDown() override {
        // The engine's client closes its connections first; the server would wait for them to go idle.
        mEngine.reset();
        mServer.Stop();
        // ResourceUrl is static and outlives the fixture, so leaving it changed would send later
        // tests to a stopped server.
        GameConstData::ResourceUrl = mSavedUrl;
    }

    // Runs on a server thread while the test runs frames on its own. The lock covers only the
    // copying of the answer, so a held Slow request never blocks SetAnswer.
    void Serve(const std::string& name, httplib::Response& res) {
        Answer answer = Answer::Table;
        {
            std::lock_guard lock(mMutex);
            const auto found = mAnswers.find(name);
            answer = found == mAnswers.end() ? Answer::Table : found->second;
        }
        const std::string table = name == "slot" ? kServedSlot : "id,v\n0,served " + name + "\n";
        switch (answer) {
        case Answer::Table:
            res.set_content(table, "text/plain");
            break;
        case Answer::NotFound:
            res.status = 404;
            // The body is a well-formed table, so only the status can be the reason for rejecting
            // it.
            res.set_content("id,v\n0,not found\n", "text/plain");
            break;
        case Answer::Html:
            res.set_content("<!DOCTYPE html>\n<html><body>Bad gateway, try again</body></html>\n",
                            "text/html");
            break;
        case Answer::Garbage:
            // The explicit length of 16 is needed because the data contains zero bytes; without it
            // the string would end at the first of them.
            res.set_content(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "application/octet-stream");
            break;
        case Answer::Empty:
            break;
        case Answer::HeaderOnly:
            res.set_content("id,a,b,c\n", "text/plain");
            break;
        case Answer::OtherTable:
            res.set_content("id,a\n0,5\n", "text/plain");
            break;
        case Answer::Huge:
            // A well-formed table, only far longer than any table may be.
            res.set_content(table + std::string(DownData::kMaxTableBytes, '#'), "text/plain");
            break;
        case Answer::Slow:
            // Blocks this request until the test releases the server, then sends the normal table,
            // so a late reply is still a usable one.
            mServer.HoldUntilReleased();
            res.set_content(table, "text/plain");
            break;
        }
    }

    // Applies to requests that arrive afterwards and stays until replaced; a table without an
    // entry gets Answer::Table.
    void SetAnswer(const std::string& name, Answer answer) {
        std::lock_guard lock(mMutex);
        mAnswers[name] = answer;
    }
    // All loaders sit on one scene object, created on first use. The engine owns them, so tests
    // remove one with Destroy and never delete it.
    template <class Loader> Loader* AddLoader() {
        if (mLoaders == nullptr) {
            mLoaders = mEngine->CreateObject("loaders");
        }
        return mLoaders->AddComponent<Loader>();
    }

    // Runs frames in which no game time passes, so the shipped copy's timer cannot fire, until `done` holds.
    bool RunUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil([&] {
            mEngine->RunFrame(0.0f);
            return done();
        });
    }
    // Runs frames of 0.1 s of game time until `seconds` have passed since the first frame.
    void RunGameTime(double seconds) {
        // The target is an absolute game time, not a duration. The small tolerance absorbs the
        // rounding of summed 0.1f steps; without it a run to 1.4 could take one frame too many and
        // come close to the timer.
        while (mEngine->GetClock().GameTime() < seconds - 1e-6) {
            mEngine->RunFrame(0.1f);
        }
    }
    // Whether a warning names the table, its address and `reason` as why its download is not used.
    bool WarnedOfDownload(const std::string& table, const std::string& reason) const {
        const std::string start = "table \"" + table + "\": the download of " +
                                  mServer.Url("/config/" + table + ".txt") + " cannot be used (";
        for (const std::string& line : mLog.Warnings()) {
            if (line.starts_with(start) && line.find(reason) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::string Staged(const std::string& name) const { return ReadText(mData.Path() / (name + ".txt")); }

    // Declared first and so destroyed last: it captures from before SetUp until the engine is
    // gone.
    testsupport::LogCapture mLog;
    testsupport::TempDir mAssets;
    testsupport::TempDir mData;
    testsupport::LoopbackServer mServer;
    std::mutex mMutex;
    std::map<std::string, Answer> mAnswers;
    std::string mSavedUrl;
    std::unique_ptr<engine::Engine> mEngine;
    engine::SceneObject* mLoaders = nullptr;
};

TEST_F(TableLoadingTest, AQuickDownloadIsUsedAloneAndStaged) {
    DownloadGameData* slot = AddLoader<DownloadGameData>();
    EXPECT_FALSE(slot->IsReady()) << "loading starts on the loader's first frame";
    ASSERT_TRUE(RunUntil([&] { return slot->IsReady(); }));

    EXPECT_EQ(slot->dataName, "slot");
    EXPECT_EQ(slot->fileSaveUrl, mData.Str() + "/slot.txt");
    EXPECT_EQ(slot->GetDataByIdAndName(0, "c"), "30");
    EXPECT_EQ(Staged("slot"), kServedSlot);
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "读取服务器配置"), 1);

    // Well past the point between 1.4 and 1.6 s at which the shipped copy would be read if the
    // timer were still running.
    RunGameTime(3.0);
    EXPECT_EQ(slot->GetDataByIdAndName(0, "c"), "30") << "the shipped copy never replaces a download";
    EXPECT_FALSE(mLog.Contains("读取本地配置"));
    EXPECT_TRUE(mLog.Warnings().empty());
}

TEST_F(TableLoadingTest, AnUnusableDownloadKeepsTheShippedCopyAtOnce) {
    const std::pair<Answer, const char*> cases[] = {
        {Answer::NotFound, "status 404"},     {Answer::Html, "no column names"},
        {Answer::Garbage, "no column names"}, {Answer::Empty, "empty body"},
        {Answer::HeaderOnly, "no rows"},      {Answer::OtherTable, "expected column(s) missing: \"b\""},
        {Answer::Huge, "body too large"},
    };
    for (const auto& [answer, reason] : cases) {
        SCOPED_TRACE(reason);
        SetAnswer("slot", answer);
        mLog.Clear();
        DownloadGameData* slot = AddLoader<DownloadGameData>();
        ASSERT_TRUE(RunUntil([&] { return slot->IsReady(); }));

        EXPECT_EQ(slot->GetDataByIdAndName(0, "b"), "2");
        // The header line counts as an entry, so one data row gives a size of 2.
        EXPECT_EQ(slot->Array.size(), 2u);
        EXPECT_EQ(Staged("slot"), kShippedSlot);
        // The transport names the address; the loader's own line names the table and why it is not used.
        EXPECT_TRUE(WarnedOfDownload("slot", reason)) << testing::PrintToString(mLog.Warnings());
        // The ending 2 marks the shipped copy read because a download failed; the ending 1 marks
        // the one read when the timer fires.
        EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "读取本地配置2"), 1);
        EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "读取服务器配置"), 0);
        mEngine->Destroy(slot);
    }
    // Every case above ran on zero-length frames, so none of their timers could have fired yet.
    // This is the first time that game time passes, and a timer left running would show up here.
    RunGameTime(3.0);
    EXPECT_FALSE(mLog.Contains("读取本地配置1")) << "the fall-back timers were stopped";
}

TEST_F(TableLoadingTest, AnUnreachableServerAndAMissingShippedCopyLeaveAnEmptyReadyTable) {
    GameConstData::ResourceUrl = "http://127.0.0.1:1/config/";
    // Only the wheel copy is removed, so the config loader shows that one table's failure leaves
    // the others alone.
    std::filesystem::remove(mAssets.Path() / "data" / "wheel.txt");
    DownWheelData* wheel = AddLoader<DownWheelData>();
    DownloadingConfig* config = AddLoader<DownloadingConfig>();
    ASSERT_TRUE(RunUntil([&] { return wheel->IsReady() && config->IsReady(); }));

    EXPECT_TRUE(wheel->Array.empty());
    EXPECT_EQ(wheel->GetDataByIdAndName(0, "v"), "");
    EXPECT_TRUE(mLog.Contains("the shipped copy \"data/wheel\" is missing"));
    EXPECT_EQ(config->GetDataByIdAndName(0, "v"), "config") << "the other table falls back to its copy";
    EXPECT_TRUE(mLog.Contains("connection failed"));
}

TEST_F(TableLoadingTest, ASlowDownloadIsPrecededByTheShippedCopyAndReplacesIt) {
    SetAnswer("slot", Answer::Slow);
    DownloadGameData* slot = AddLoader<DownloadGameData>();
    // Starts the loader, and with it the timer, at game time 0, so that 1.4 and 1.6 lie on either
    // side of the moment it fires.
    mEngine->RunFrame(0.0f);
    RunGameTime(1.4);
    EXPECT_FALSE(slot->IsReady());
    EXPECT_TRUE(slot->Array.empty());

    RunGameTime(1.6);
    ASSERT_TRUE(slot->IsReady());
    EXPECT_EQ(slot->GetDataByIdAndName(0, "b"), "2");
    EXPECT_EQ(Staged("slot"), kShippedSlot);
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "读取本地配置1"), 1);

    mServer.Release();
    // IsReady already holds through the shipped copy and would end the wait at once; column c
    // appears only when the download has replaced it.
    ASSERT_TRUE(RunUntil([&] { return slot->HasColumn("c"); }));
    EXPECT_EQ(slot->GetDataByIdAndName(0, "c"), "30");
    EXPECT_EQ(Staged("slot"), kServedSlot);
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "读取服务器配置"), 1);
}

TEST_F(TableLoadingTest, AStalledDownloadTimesOutByNameAndKeepsTheShippedCopy) {
    SetAnswer("zodiac", Answer::Slow);
    DownloadZodiacData* zodiac = AddLoader<DownloadZodiacData>();
    // Must be set before the first frame, because loading starts there. It counts real time,
    // unlike the shipped copy's timer.
    zodiac->downloadTimeoutSeconds = 0.2;
    // No game time passes: only the time-out can end the download, and the shipped copy comes with it.
    ASSERT_TRUE(RunUntil([&] { return zodiac->IsReady(); }));
    EXPECT_EQ(zodiac->GetDataByIdAndName(0, "v"), "zodiac");
    EXPECT_EQ(Staged("zodiac"), "id,v\n0,zodiac\n");
    EXPECT_TRUE(WarnedOfDownload("zodiac", "timeout")) << testing::PrintToString(mLog.Warnings());
}

TEST_F(TableLoadingTest, TheGameTablesAreReadyOnceEveryLoaderHasATable) {
    SetAnswer("wheel", Answer::Slow);
    DownloadGameData* slot = AddLoader<DownloadGameData>();
    DownloadZodiacData* zodiac = AddLoader<DownloadZodiacData>();
    DownloadingConfig* config = AddLoader<DownloadingConfig>();
    EXPECT_FALSE(DownData::AllTablesReady());
    ASSERT_TRUE(RunUntil([&] { return slot->IsReady() && zodiac->IsReady() && config->IsReady(); }));
    EXPECT_FALSE(DownData::AllTablesReady()) << "no wheel loader yet";

    DownWheelData* wheel = AddLoader<DownWheelData>();
    mEngine->RunFrame(0.0f);
    EXPECT_FALSE(DownData::AllTablesReady()) << "the wheel download is still out";
    // The wheel loader's timer starts with the frame just run, so the limits are measured from
    // here rather than from zero.
    const double started = mEngine->GetClock().GameTime();
    RunGameTime(started + 1.4);
    EXPECT_FALSE(DownData::AllTablesReady());
    RunGameTime(started + 1.6);
    EXPECT_TRUE(DownData::AllTablesReady());
    EXPECT_EQ(wheel->GetDataByIdAndName(0, "v"), "wheel");

    // Each loader hands its table to the part that reads it.
    EXPECT_EQ(ConfigData::Instance().ConfigTable(), config);
    EXPECT_EQ(WheelData::Instance().WheelTable(), wheel);
    EXPECT_EQ(ZodiacData::Instance().ZodiacTable(), zodiac);

    mEngine->Destroy(zodiac);
    // The check follows a full frame, which gives the engine the chance to carry out the
    // destruction and the table to be withdrawn from its reader.
    mEngine->RunFrame(0.0f);
    EXPECT_FALSE(DownData::AllTablesReady()) << "a destroyed loader no longer counts";
    EXPECT_EQ(ZodiacData::Instance().ZodiacTable(), nullptr);
}

TEST(TableLoadingWithoutDataDirTest, TheTableIsParsedWithoutAStagingFile) {
    testsupport::TempDir assets;
    WriteText(assets.Path() / "data" / "zodiac.txt", "id,v\n0,shipped\n");
    const std::string savedUrl = std::exchange(GameConstData::ResourceUrl, "http://127.0.0.1:1/config/");
    {
        // An empty data directory leaves no place for a staging file, hence the empty fileSaveUrl
        // below. The inner scope ends the engine before the address is restored and the asset
        // directory is removed.
        engine::Engine engine(engine::EngineOptions{"", assets.Str(), 1});
        DownloadZodiacData* zodiac = engine.CreateObject("loaders")->AddComponent<DownloadZodiacData>();
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            engine.RunFrame(0.0f);
            return zodiac->IsReady();
        }));
        EXPECT_EQ(zodiac->fileSaveUrl, "");
        EXPECT_EQ(zodiac->GetDataByIdAndName(0, "v"), "shipped");
    }
    GameConstData::ResourceUrl = savedUrl;
}

} // namespace
