/*
 * Follows a file load from the request to its callback, counting engine frames to tell when the
 * callback comes. A readable file is delivered inside the call itself, while a failed read is
 * tried once more some frames later and, if it fails again, reported after a further wait. The
 * Load helper copies what the loader holds into a Result and then disposes the loader, which the
 * pool may hand out again.
 */
#include "framework/core/FileLoader.h"

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using Corvane::FileLoader;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class FileLoaderTest : public ::testing::Test {
protected:
    // Filled in by the callback through a reference, so it has to live until the load has
    // finished. The frame of -1 stands for a callback that has not come.
    struct Result {
        int calls = 0;
        int64_t frame = -1;
        std::string content;
        bool isError = false;
        FileLoader* loader = nullptr;
    };

    void Load(const std::string& path, Result& result) {
        FileLoader::LoadFile(path, [this, &result](FileLoader* loader) {
            ++result.calls;
            result.frame = mEngine.GetClock().FrameCount();
            result.content = loader->content;
            result.isError = loader->isError;
            // Kept for comparing addresses only. The contents are copied above because the loader
            // goes back to the pool with Dispose, which therefore comes last.
            result.loader = loader;
            loader->Dispose();
        });
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load starts. Binary mode keeps line ends as written.
        std::ofstream(mDir.File(name), std::ios::binary) << text;
    }

    testsupport::TempDir mDir;
    // Declared after the directory, whose path it takes: members are built in the order of their
    // declaration.
    engine::Engine mEngine{engine::EngineOptions{mDir.Str(), "", 1}};
    testsupport::LogCapture mLog;
};

TEST_F(FileLoaderTest, AReadableFileCallsBackAtOnceWithItsText) {
    for (const std::string text : {"line one\nline two\n", ""}) {
        Write("f.txt", text);
        Result result;
        Load(mDir.File("f.txt"), result);
        EXPECT_EQ(result.calls, 1);
        // No frame has run yet, so the callback must have come from within LoadFile.
        EXPECT_EQ(result.frame, 0);
        EXPECT_EQ(result.content, text);
        EXPECT_FALSE(result.isError);
    }
    EXPECT_TRUE(mLog.Errors().empty());
}

TEST_F(FileLoaderTest, AMissingFileIsTriedTwiceThenCallsBackEmptyWithOneError) {
    Result result;
    const std::string path = mDir.File("missing.json");
    Load(path, result);
    mEngine.RunFrames(30, kDt);
    EXPECT_EQ(result.calls, 0) << "the second attempt has failed too, but finishing waits once more";
    mEngine.RunFrames(20, kDt);
    EXPECT_EQ(result.calls, 1);
    // Each of the two waits takes about 20 frames, so the callback is due at frame 40, with a
    // margin of two.
    EXPECT_GE(result.frame, 40);
    EXPECT_LE(result.frame, 42);
    EXPECT_EQ(result.content, "");
    EXPECT_TRUE(result.isError);
    // One line, for the last attempt only, naming the file and why it could not be read; the call stack
    // follows the message.
    const std::vector<std::string> errors = mLog.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->FileLoader: cannot read \"" + path +
                             "\" (attempt 2): the file does not exist "),
              std::string::npos)
        << errors[0];
    // Gives a third attempt or a second callback enough frames to show itself.
    mEngine.RunFrames(60, kDt);
    EXPECT_EQ(result.calls, 1);
}

TEST_F(FileLoaderTest, AFileThatAppearsBeforeTheRetryIsReadByIt) {
    Result result;
    Load(mDir.File("late.json"), result);
    // Written after LoadFile has returned, so the first attempt has already failed. Nothing comes
    // up to frame 19, and the retry delivers the text by frame 22.
    Write("late.json", "{\"a\":1}");
    mEngine.RunFrames(19, kDt);
    EXPECT_EQ(result.calls, 0);
    mEngine.RunFrames(3, kDt);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.content, "{\"a\":1}");
}

TEST_F(FileLoaderTest, ARecycledLoaderStartsClean) {
    Result failed;
    Load(mDir.File("missing.json"), failed);
    // Goes past frame 42, the latest at which a failed load may call back, so the loader has been
    // disposed by then.
    mEngine.RunFrames(45, kDt);
    ASSERT_EQ(failed.calls, 1);
    ASSERT_TRUE(failed.isError);

    Write("f.txt", "text");
    Result next;
    Load(mDir.File("f.txt"), next);
    EXPECT_EQ(next.loader, failed.loader) << "the pool hands the disposed loader out again";
    EXPECT_EQ(next.content, "text");
    EXPECT_FALSE(next.isError);
}

} // namespace
