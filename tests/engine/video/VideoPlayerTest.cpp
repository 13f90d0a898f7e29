#include "engine/video/VideoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoSystem.h"
#include "engine/video/VideoTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// The sample advert: five seconds of six vertical colour bars (red, green, yellow, blue, magenta, cyan,
/// 60 pixels each) at 360 x 640, a darkened band over its bottom 80 rows, and a tone.
const std::string kSample = std::string(VELMOOR_SOURCE_ASSETS) + "/adverts/advert.mp4";
constexpr int kSampleWidth = 360;
constexpr int kSampleHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Which channels of a pixel are lit, as the bits 4 (red), 2 (green), 1 (blue); -1 when a channel is
/// neither clearly on nor clearly off (an edge, the darkened band).
int Lit(const RgbaImage& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    int bits = 0;
    for (int c = 0; c < 3; ++c) {
        if (p[c] > 170) {
            bits |= 4 >> c;
        } else if (p[c] > 80) {
            return -1;
        }
    }
    return bits;
}

/// The bar colour (as Lit's bits) that most pixels of a column strip show; the moving line and squares
/// of the test picture cross a strip in a few pixels only.
int StripColour(const RgbaImage& image, int x, int yFrom, int yTo) {
    std::vector<int> counts(9, 0);
    for (int y = yFrom; y < yTo; ++y) {
        ++counts[static_cast<size_t>(Lit(image, x, y) + 1)];
    }
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin()) - 1;
}

constexpr int kRed = 4, kGreen = 2, kYellow = 6, kBlue = 1, kMagenta = 5, kCyan = 3;
constexpr int kBars[6] = {kRed, kGreen, kYellow, kBlue, kMagenta, kCyan};

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayer& AddPlayer(const std::string& source = kSample) {
        SceneObject* object = engine.CreateObject("video");
        image = object->AddComponent<RawImage>();
        auto* player = object->AddComponent<VideoPlayer>();
        player->SetSource(source);
        player->SetTargetImage(image);
        player->OnEnded([this] { ++ended; });
        player->OnError([this](const std::string& reason) { errors.push_back(reason); });
        return *player;
    }

    /// Runs frames until `done` holds (a frame per try); false when it never did.
    bool RunUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil([&] {
            engine.RunFrame(kFrame);
            return done();
        });
    }

    testsupport::LogCapture log;
    Engine engine;
    RawImage* image = nullptr;
    int ended = 0;
    std::vector<std::string> errors;
};

} // namespace

// ---- Headless: the clock is the frames' time ------------------------------------------------------------

TEST_F(VideoPlayerTest, HeadlessVideoLastsItsLengthInFrameTimeAndEndsOnce) {
    VideoPlayer& player = AddPlayer();
    EXPECT_DOUBLE_EQ(player.Length(), 0.0);
    // Held at its start until the file is open, so the count of frames below does not depend on how fast
    // the machine opens it.
    player.Play();
    player.Pause();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    EXPECT_NEAR(player.Length(), 5.0, 0.05);
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    EXPECT_FALSE(player.IsPlaying());

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // The time scale slows the game, not the video: its sound (and mpv's clock in a window) run on.
    engine.GetClock().SetTimeScale(0.5f);
    engine.RunFrames(60, kFrame);
    EXPECT_NEAR(player.Time(), 1.0, 1e-6);

    player.Pause();
    engine.RunFrames(30, kFrame);
    EXPECT_NEAR(player.Time(), 1.0, 1e-6);
    player.Play();

    const int framesLeft = static_cast<int>(std::ceil((player.Length() - 1.0) * 60.0 - 1e-3));
    engine.RunFrames(framesLeft - 1, kFrame);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(player.IsPlaying());
    engine.RunFrame(kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(player.IsEnded());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), player.Length());

    engine.RunFrames(120, kFrame);
    EXPECT_EQ(ended, 1);
    // Headless there are no pictures at all.
    EXPECT_EQ(player.Frame(), nullptr);
    EXPECT_EQ(image->TextureData(), nullptr);
    EXPECT_TRUE(errors.empty());

    // Playing an ended video starts it over.
    player.Play();
    EXPECT_FALSE(player.IsEnded());
    engine.RunFrames(framesLeft + 60, kFrame);
    EXPECT_EQ(ended, 2);
}

TEST_F(VideoPlayerTest, StopRewindsAndClosesTheFile) {
    VideoPlayer& player = AddPlayer();
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    engine.RunFrames(30, kFrame);
    EXPECT_GT(player.Time(), 0.0);

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    EXPECT_DOUBLE_EQ(player.Length(), 0.0);
    engine.RunFrames(30, kFrame);
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);

    player.Play();
    player.Pause();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, APlayerPlaysOnlyWhileItsObjectIsActive) {
    VideoPlayer& player = AddPlayer();
    player.Object().SetActive(false);
    player.Play(); // waits for the object
    engine.RunFrames(10, kFrame);
    EXPECT_FALSE(player.IsPrepared());

    player.Object().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    EXPECT_TRUE(player.IsPlaying());

    // Hiding it stops it and lets the file go.
    player.Object().SetActive(false);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPrepared());
    player.Object().SetActive(true);
    engine.RunFrames(10, kFrame);
    EXPECT_FALSE(player.IsPrepared());
}

TEST_F(VideoPlayerTest, MutingIsKeptAcrossFilesAndCopies) {
    VideoPlayer& player = AddPlayer();
    EXPECT_FALSE(player.Muted());
    player.SetMuted(true);
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    EXPECT_TRUE(player.Muted());
    player.SetMuted(false);
    EXPECT_FALSE(player.Muted());
    player.SetMuted(true);
    player.Stop();
    player.Play();
    EXPECT_TRUE(player.Muted());

    SceneObject* copy = engine.Instantiate(player.Object());
    auto* copied = copy->GetComponent<VideoPlayer>();
    EXPECT_TRUE(copied->Muted());
    EXPECT_EQ(copied->Source(), kSample);
    EXPECT_FALSE(copied->IsPlaying());
    // The copy shows its pictures in its own raw image.
    EXPECT_EQ(copied->TargetImage(), copy->GetComponent<RawImage>());
}

// ---- Failures -------------------------------------------------------------------------------------------

TEST_F(VideoPlayerTest, AFileThatIsNoVideoEndsInOneErrorAndALogLine) {
    testsupport::TempDir dir;
    WriteBytes(dir.File("text.mp4"), "not a video at all\n");
    std::string noise(64 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    WriteBytes(dir.File("noise.mp4"), noise);
    // A playlist naming a network address: nothing is fetched.
    WriteBytes(dir.File("list.mp4"), "#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5,\nhttp://127.0.0.1:9/a.ts\n"
                                     "#EXT-X-ENDLIST\n");
    WriteBytes(dir.File("empty.mp4"), "");
    const struct {
        const char* name;
        std::string source;
    } cases[] = {
        {"missing file", dir.File("missing.mp4")},
        {"text", dir.File("text.mp4")},
        {"noise", dir.File("noise.mp4")},
        {"network playlist", dir.File("list.mp4")},
        {"empty file", dir.File("empty.mp4")},
        {"a directory", dir.Str()},
        {"no source", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        log.Clear();
        VideoPlayer& player = AddPlayer(c.source);
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
        engine.RunFrames(5, kFrame);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].empty());
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_FALSE(player.IsEnded());
        EXPECT_EQ(ended, 0);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("the video " + c.source + " cannot be played: "), std::string::npos)
            << log.Warnings()[0];
        engine.Destroy(&player.Object());
    }
}

TEST_F(VideoPlayerTest, AFailedPlayerPlaysANewSource) {
    VideoPlayer& player = AddPlayer("/nonexistent/advert.mp4");
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    player.SetSource(kSample);
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(errors.size(), 1u);
}

// ---- Pictures -------------------------------------------------------------------------------------------

class VideoPicturesTest : public VideoPlayerTest {
protected:
    VideoPicturesTest() { engine.Service<VideoSystem>().SetOutputs(true, false); }
};

TEST_F(VideoPicturesTest, FramesFillTheRenderSizeKeepingProportionsAndCropTheCentre) {
    // Each render size against a fill that keeps proportions: the video is scaled by the larger of the two
    // ratios and centred, so one axis overflows and is cut evenly on both sides. Bars that the crop keeps
    // are checked at their centres, in the rows above the moving checkerboard.
    const struct { int width, height; } sizes[] = {{720, 1280}, {720, 720}, {360, 1280}, {1280, 720}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        VideoPlayer& player = AddPlayer();
        player.SetRenderSize(size.width, size.height);
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return player.Frame() != nullptr; }));
        const RgbaImage& frame = *player.Frame();
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);
        EXPECT_EQ(image->TextureData(), player.Frame());
        for (size_t i = 3; i < frame.pixels.size(); i += 4) {
            ASSERT_EQ(frame.pixels[i], 255);
        }

        const double scale = std::max(double(size.width) / kSampleWidth, double(size.height) / kSampleHeight);
        const double left = (kSampleWidth * scale - size.width) / 2.0;
        const double top = (kSampleHeight * scale - size.height) / 2.0;
        const auto toX = [&](double x) { return static_cast<int>(x * scale - left); };
        const auto toY = [&](double y) { return static_cast<int>(y * scale - top); };
        const int stripFrom = std::max(toY(170), 0);
        const int stripTo = std::min(toY(370), size.height);
        int checked = 0;
        for (int bar = 0; bar < 6; ++bar) {
            // The middle of the bar's part that the crop keeps, away from its edges.
            const int from = std::max(toX(bar * 60.0), 0);
            const int to = std::min(toX(bar * 60.0 + 60.0), size.width);
            if (to - from < 8) {
                continue;
            }
            EXPECT_EQ(StripColour(frame, (from + to) / 2, stripFrom, stripTo), kBars[bar]) << "bar " << bar;
            ++checked;
        }
        EXPECT_GE(checked, 3);
        // The darkened band at the bottom shows where the crop keeps it, and is cut away where it does not.
        const int bandTop = toY(kSampleHeight - 80 + 8);
        const int redColumn = toX(30.0);
        if (redColumn >= 0 && redColumn < size.width) {
            const int lastRow = size.height - 4;
            EXPECT_EQ(Lit(frame, redColumn, lastRow) == kRed, bandTop > lastRow) << "bottom row";
        }
        player.Stop();
        EXPECT_EQ(player.Frame(), nullptr);
        EXPECT_EQ(image->TextureData(), nullptr);
        engine.Destroy(&player.Object());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPicturesTest, NewFramesReplaceTheImageAndAHeldFrameNeverChanges) {
    VideoPlayer& player = AddPlayer();
    player.SetRenderSize(180, 320);
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.Frame() != nullptr; }));
    const std::shared_ptr<const RgbaImage> held = player.Frame();
    const std::vector<uint8_t> pixels = held->pixels;

    // The moving line and squares change the picture every frame.
    std::vector<const RgbaImage*> seen;
    ASSERT_TRUE(RunUntil([&] {
        if (seen.empty() || seen.back() != player.Frame().get() ||
            player.Frame()->revision != held->revision) {
            seen.push_back(player.Frame().get());
        }
        return seen.size() >= 6 && player.Frame()->pixels != pixels;
    }));
    EXPECT_EQ(image->TextureData(), player.Frame());
    EXPECT_GT(player.Time(), 0.0);
    EXPECT_EQ(held->pixels, pixels);
    EXPECT_NE(player.Frame(), held);
}

TEST_F(VideoPicturesTest, AVideoEndsOnceOnItsOwnClock) {
    VideoPlayer& player = AddPlayer();
    player.SetRenderSize(90, 160);
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }));
    EXPECT_NEAR(player.Length(), 5.0, 0.05);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            engine.RunFrame(kFrame);
            return ended > 0;
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(player.IsEnded());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), player.Length());
    // The last picture stays.
    EXPECT_NE(player.Frame(), nullptr);
    engine.RunFrames(30, kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPicturesTest, PlayersInARowLeaveNoThreadsBehind) {
    // The names of the process's threads, sorted.
    const auto threads = [] {
        std::vector<std::string> names;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto playOnce = [&] {
        VideoPlayer& player = AddPlayer();
        player.SetRenderSize(90, 160);
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return player.Frame() != nullptr; }));
        engine.Destroy(&player.Object());
        engine.RunFrame(kFrame);
    };
    // The first one may start threads that live as long as the process (the libraries' own pools).
    playOnce();
    const std::vector<std::string> before = threads();
    for (int i = 0; i < 4; ++i) {
        playOnce();
    }
    std::vector<std::string> left;
    const std::vector<std::string> after = threads();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(left));
    EXPECT_TRUE(left.empty()) << "left running: " << ::testing::PrintToString(left);
}

// ---- Scene files ----------------------------------------------------------------------------------------

TEST(VideoTypesTest, SceneDataSetsThePlayer) {
    Engine engine{EngineOptions{"", "", 1, {RegisterUiTypes, RegisterVideoTypes}}};
    std::string error;
    auto tree = engine.Loader().BuildObject(nlohmann::json::parse(R"({"name": "ad", "components": [
            {"type": "VideoPlayer", "fields": {"source": "/data/ad.mp4", "muted": true, "renderSize": [360, 640],
                                               "targetImage": "picture"}}],
        "children": [{"name": "picture", "components": [{"type": "RawImage"}]}]})"),
                                            "test.json", "", error);
    ASSERT_NE(tree, nullptr) << error;
    SceneObject* object = engine.Attach(std::move(tree), engine.ActiveScene());
    auto* player = object->GetComponent<VideoPlayer>();
    EXPECT_EQ(player->Source(), "/data/ad.mp4");
    EXPECT_TRUE(player->Muted());
    EXPECT_EQ(player->RenderWidth(), 360);
    EXPECT_EQ(player->RenderHeight(), 640);
    EXPECT_EQ(player->TargetImage(), object->FindChild("picture")->GetComponent<RawImage>());

    EXPECT_EQ(engine.Loader().BuildObject(nlohmann::json::parse(R"({"name": "ad", "components": [
            {"type": "VideoPlayer", "fields": {"renderSize": [0, 640]}}]})"),
                                          "test.json", "", error),
              nullptr);
    EXPECT_NE(error.find("renderSize"), std::string::npos) << error;
}
