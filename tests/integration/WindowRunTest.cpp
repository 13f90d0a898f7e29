// Runs the real velmoor executable in a window on the test's display, as a studio taking screenshots does.
#include "engine/render/PngDecoder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Standard output and error together.
testsupport::CommandResult RunVelmoor(const std::string& environment, const std::string& args) {
    // `environment` is an env command placed before the program, so variables change for that run
    // only and not for the test process. A plain "env" changes nothing.
    const std::string command =
        environment + " " + std::string(VELMOOR_BINARY_DIR) + "/app/velmoor " + args + " 2>&1";
    return testsupport::RunCommand(command);
}

} // namespace

TEST(WindowRunTest, AScreenshotRunWritesAPngOfTheDrawable) {
    std::string error;
    // Must come before the runs: it may set DISPLAY in this process, and the child processes
    // inherit it.
    ASSERT_TRUE(testsupport::VirtualDisplay::Ensure(error)) << error;
    // The hidden runs start in the engine's demo scene and the kit gallery, which must load without an
    // error line.
    for (const std::string mode : {"", "--hidden --scene EngineDemo", "--hidden --scene KitGallery"}) {
        SCOPED_TRACE("mode \"" + mode + "\"");
        // A new folder for each mode, so the picture decoded below can only come from this run.
        testsupport::TempDir dir;
        const std::string shot = dir.File("shot.png");
        const testsupport::CommandResult run =
            RunVelmoor("env -u WAYLAND_DISPLAY",
                       mode + " --seconds 1 --screenshot " + shot + " --data-dir " + dir.Str());
        // Stops here on failure, as there may be no picture to read.
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("window run ended"), std::string::npos) << run.output;
        // Sees the program's error lines because RunVelmoor merges stderr into the output.
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        // Decoding the file checks that it is a complete picture, not just that something was
        // written.
        const std::optional<engine::RgbaImage> image = engine::PngDecoder::Decode(bytes);
        ASSERT_TRUE(image) << run.output;
        // The default window is 540 x 960 points; a virtual display has one pixel per point.
        EXPECT_EQ(image->width, 540);
        EXPECT_EQ(image->height, 960);
    }
}

// Each case asks for a screenshot where no window can be had, and must end with its own message
// and leave no file behind.
TEST(WindowRunTest, AScreenshotWithoutAWindowIsAnError) {
    struct Case {
        const char* name;
        std::string environment;
        std::string args;
        std::string message;
        // 2 where the request is refused because of its options or the absence of a display, 1
        // where opening the window was tried and failed.
        int status;
    };
    // The first case removes both display variables, since either could offer a display. The last
    // one names a display that no server answers, so the run gets past the check for a display and
    // fails only on opening the window.
    const std::vector<Case> cases = {
        {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY", "--seconds 1", "needs a display", 2},
        {"headless", "env", "--headless --seconds 1", "needs a window, not --headless", 2},
        {"scripted", "env", "--script /dev/null", "a script drives the headless engine", 2},
        {"a display nobody serves", "env -u WAYLAND_DISPLAY DISPLAY=:65000", "--seconds 1",
         "cannot open a window", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string shot = dir.File("shot.png");
        const testsupport::CommandResult run =
            RunVelmoor(c.environment, c.args + " --screenshot " + shot + " --data-dir " + dir.Str());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A failed run must not leave an empty or partial picture that could be taken for a
        // result.
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}
