// A studio adds a box: the box table gets an eighth row, the scene generator draws it, and the real program
// plays the table with it and reports it, with nothing else changed.
#include "tests/support/BoxTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Fills `root` with the shipped assets, taking each file that `overlay` has from there instead: folders the
/// overlay has are made, everything else is linked.
void Overlay(const fs::path& shipped, const fs::path& overlay, const fs::path& root) {
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const fs::path name = entry.path().filename();
        if (fs::is_directory(overlay / name) && entry.is_directory()) {
            Overlay(entry.path(), overlay / name, root / name);
        } else if (fs::is_regular_file(overlay / name)) {
            fs::copy_file(overlay / name, root / name);
        } else {
            fs::create_symlink(entry.path(), root / name);
        }
    }
    for (const auto& entry : fs::directory_iterator(overlay)) {
        if (!fs::exists(root / entry.path().filename())) {
            fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
        }
    }
}

/// The value after "label: " on the report's line, or "".
std::string Fact(const std::string& output, const std::string& label) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(label + ": ", 0) == 0) {
            return line.substr(label.size() + 2);
        }
    }
    return "";
}

} // namespace

TEST(BoxTableRunTest, AnEighthBoxIsPlayedAndReported) {
    testsupport::TempDir dir;
    const fs::path generated = dir.Path() / "generated";
    fs::create_directories(generated / "data");
    std::ofstream(generated / "data" / "boxes.json") << testsupport::BoxTableWithEighthBox();
    const fs::path shipped = VELMOOR_SOURCE_ASSETS;
    const auto generate = testsupport::RunCommand(
        "python3 '" + (shipped.parent_path() / "tools" / "scenegen" / "make_velmoor_scene.py").string() +
        "' --boxes '" + (generated / "data" / "boxes.json").string() + "' --out '" + generated.string() +
        "' 2>&1");
    ASSERT_EQ(generate.status, 0) << generate.output;
    Overlay(shipped, generated, dir.Path() / "assets");
    fs::create_directories(dir.Path() / "data");

    const auto run = testsupport::RunCommand(
        "VELMOOR_ASSETS='" + (dir.Path() / "assets").string() + "' " + std::string(VELMOOR_BINARY_DIR) +
        "/app/velmoor --headless --autoplay" + " --data-dir '" + (dir.Path() / "data").string() +
        "' --seconds 300 --seed 3 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    SCOPED_TRACE(run.output);
    // Every box of the table is reported by its tag, in the table's order, and the drops of five minutes
    // spread over all eight (the eighth, at the right end, takes about one in eight).
    const std::string hits = Fact(run.output, "box hits");
    size_t at = 0;
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "box" + std::to_string(i) + " ";
        at = hits.find(name, at);
        ASSERT_NE(at, std::string::npos) << name << " in \"" << hits << "\"";
    }
    EXPECT_GT(std::stoi(hits.substr(at + 5)), 0) << hits;
    // The table was read as it stands, and the scene has the eighth box with its material, light and
    // counter: nothing was missing.
    for (const char* missing : {"box table:", "\"box8\"", "box_8", "EF_dengpai7", "award7"}) {
        EXPECT_EQ(run.output.find(missing), std::string::npos) << missing;
    }
}
