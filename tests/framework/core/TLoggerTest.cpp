/*
 * Checks the text and level of the lines TLogger writes, the flags that silence it and the call
 * stacks it adds to errors. TLogger's state is static, so the fixture installs a fixed clock
 * before each test and puts the clock and both flags back afterwards. The engine supplies the
 * frame number in a line's prefix, and the log capture collects what was written; tests clear it
 * before a call so that they can count that call's lines alone.
 */
#include "framework/core/TLogger.h"

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Corvane::TLogger;
using engine::LogLevel;

namespace {

class TLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads mTime at each call, so a test changes the time by assigning the member.
        // It holds a pointer to the fixture, which is why TearDown must replace it before the
        // fixture is destroyed.
        TLogger::SetTimeSource([this] { return mTime; });
    }
    void TearDown() override {
        TLogger::SetTimeSource({});
        TLogger::useLog = true;
        TLogger::useErrorLog = true;
    }

    TLogger::LocalTime mTime{9, 5, 3, 27};
    engine::Engine mEngine;
    testsupport::LogCapture mLog;
};

TEST_F(TLoggerTest, LineShowsUnpaddedLocalTimeAndFrameCountModulo999) {
    struct Case {
        // Must not decrease from row to row, since the loop can only run the clock forwards: from
        // 1111 to 1998 it runs 887 frames. The line shows the remainder by 999, so 998 stays, 999
        // and 1998 give 0, and 1111 gives 112.
        int64_t frame;
        TLogger::LocalTime time;
        std::string line;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, "0:0:0.0-0: [Corvane] -->msg"},
        {1, {9, 5, 3, 27}, "9:5:3.27-1: [Corvane] -->msg"},
        {998, {23, 59, 59, 999}, "23:59:59.999-998: [Corvane] -->msg"},
        {999, {12, 30, 0, 5}, "12:30:0.5-0: [Corvane] -->msg"},
        {1111, {9, 5, 3, 27}, "9:5:3.27-112: [Corvane] -->msg"},
        {1998, {10, 10, 10, 100}, "10:10:10.100-0: [Corvane] -->msg"},
        {2000, {1, 2, 3, 40}, "1:2:3.40-2: [Corvane] -->msg"},
    };
    for (const Case& c : cases) {
        mEngine.RunFrames(static_cast<int>(c.frame - mEngine.GetClock().FrameCount()));
        ASSERT_EQ(mEngine.GetClock().FrameCount(), c.frame);
        mTime = c.time;
        EXPECT_EQ(TLogger::GetLogFormat("msg"), c.line);

        mLog.Clear();
        TLogger::Debug("msg");
        ASSERT_EQ(mLog.Lines().size(), 1u);
        EXPECT_EQ(mLog.Lines()[0].text, c.line);
        EXPECT_EQ(mLog.Lines()[0].level, LogLevel::Info);
    }
}

TEST_F(TLoggerTest, EachOperationWritesItsLineAtItsLevelAndObeysOnlyItsFlag) {
    enum class Flag { None, UseLog, UseErrorLog };
    struct Case {
        const char* name;
        std::function<void()> log;
        LogLevel level;
        std::string text; // the whole line, or its start when `withStack`
        bool withStack;   // the line goes on with " " and the call stack
        Flag flag;
    };
    // No frame runs in this test and mTime keeps its initial value, so the prefix is the same for
    // every case.
    const std::string formatted = "9:5:3.27-0: [Corvane] -->m";
    // An error line is the message, a space and the call stack. LogEx puts the exception's text
    // and the stack of where it was raised in between; a std::runtime_error has no such stack,
    // which leaves two spaces in a row after "boom".
    const Case cases[] = {
        {"Debug", [] { TLogger::Debug("m"); }, LogLevel::Info, formatted, false, Flag::UseLog},
        {"DebugNoTime", [] { TLogger::DebugNoTime("m"); }, LogLevel::Info, "m", false, Flag::UseLog},
        {"Warning", [] { TLogger::Warning("m"); }, LogLevel::Warning, formatted, false, Flag::None},
        {"Error", [] { TLogger::Error("m"); }, LogLevel::Error, formatted + " ", true, Flag::UseErrorLog},
        {"ErrorNoTime", [] { TLogger::ErrorNoTime("m"); }, LogLevel::Error, "m ", true, Flag::UseErrorLog},
        {"LogEx", [] { TLogger::LogEx(std::runtime_error("boom"), "m"); }, LogLevel::Error,
         formatted + " boom  ", true, Flag::UseErrorLog},
        {"Ad", [] { TLogger::Ad("m"); }, LogLevel::Info, "<color=#00ff44>VKSN___AD</color>m", false,
         Flag::None},
        {"Line", [] { TLogger::Line("m"); }, LogLevel::Info, "m", false, Flag::None},
        {"Pc", [] { TLogger::Pc("m"); }, LogLevel::Info, "m", false, Flag::None},
    };
    for (bool flagsOn : {true, false}) {
        TLogger::useLog = flagsOn;
        TLogger::useErrorLog = flagsOn;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (flagsOn ? " with the flags set" : " with the flags cleared"));
            mLog.Clear();
            c.log();
            // With the flags cleared, an operation tied to a flag writes nothing, while those
            // marked None still go on to the checks below.
            if (!flagsOn && c.flag != Flag::None) {
                EXPECT_TRUE(mLog.Lines().empty());
                continue;
            }
            ASSERT_EQ(mLog.Lines().size(), 1u);
            const testsupport::LogCapture::Line line = mLog.Lines()[0];
            EXPECT_EQ(line.level, c.level);
            if (c.withStack) {
                EXPECT_EQ(line.text.substr(0, c.text.size()), c.text);
                EXPECT_GT(line.text.size(), c.text.size()) << "no call stack";
            } else {
                EXPECT_EQ(line.text, c.text);
            }
        }
    }

    struct NotText {};
    mLog.Clear();
    TLogger::Debug(NotText{});
    TLogger::Debug(42);
    EXPECT_TRUE(mLog.Lines().empty());
}

TEST_F(TLoggerTest, ToExRaisesTheTaggedMessageAndLogExShowsWhereItWasRaised) {
    try {
        TLogger::ToEx("CorvaneMobile missing");
        FAIL() << "ToEx returned";
    } catch (const TLogger::Exception& e) {
        EXPECT_STREQ(e.what(), "TT_CorvaneMobile missing");
        EXPECT_FALSE(e.StackTrace().empty());
        mLog.Clear();
        TLogger::LogEx(e, "init");
        ASSERT_EQ(mLog.Errors().size(), 1u);
        // The line holds the stack recorded at the raise, followed by a space and the stack of the
        // LogEx call itself. The fixed time and frame let GetLogFormat build the same prefix again
        // for the comparison.
        const std::string start =
            TLogger::GetLogFormat("init TT_CorvaneMobile missing " + e.StackTrace()) + " ";
        EXPECT_EQ(mLog.Errors()[0].substr(0, start.size()), start);
    }
}

// Two call sites of an error line, kept apart by the compiler.
[[gnu::noinline]] void ErrorFromFirstSite() {
    TLogger::Error("m");
}
[[gnu::noinline]] void ErrorFromSecondSite() {
    TLogger::Error("m");
    asm volatile(""); // not a tail call: this frame stays on the stack
}

TEST_F(TLoggerTest, EachErrorLineShowsItsOwnCallStackHoweverOftenItsFramesWereNamedBefore) {
    std::vector<std::string> lines;
    // Each site is visited twice, in turn, so the second round meets frames that were named
    // before. All four calls come from the same statement, so the lines of the two sites can
    // differ only through the site's own frame, and a repeat must match its first visit exactly.
    for (auto site : {ErrorFromFirstSite, ErrorFromSecondSite, ErrorFromFirstSite, ErrorFromSecondSite}) {
        mLog.Clear();
        site();
        ASSERT_EQ(mLog.Errors().size(), 1u);
        lines.push_back(mLog.Errors()[0]);
    }
    const std::string start = TLogger::GetLogFormat("m") + " ";
    ASSERT_GT(lines[0].size(), start.size());
    EXPECT_EQ(lines[0].substr(0, start.size()), start);
    // The frames of the test and of the runner show in each line, one a line.
    EXPECT_GT(std::count(lines[0].begin(), lines[0].end(), '\n'), 3);
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], lines[1]);
}

} // namespace
