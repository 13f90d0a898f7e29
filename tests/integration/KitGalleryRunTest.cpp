// Drives the kit gallery scene of the real velmoor executable through the script driver.
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// One table gives both the script and the expected answers: the commands are written out in order,
// the program runs them all in one process, and the answer at index i is checked against step i.
TEST(KitGalleryRunTest, AScriptOpensAndClosesTheViewsAndWatchesAnAdvert) {
    testsupport::TempDir dir;
    struct Step {
        std::string command;
        // Only the keys listed here are compared, so an answer may carry more.
        nlohmann::json fields;
    };
    // Each step builds on the state the earlier ones left. A closed view no longer exists, while a
    // toggled one still exists but is inactive, so the two are expected differently.
    const std::vector<Step> steps = {
        // First frame: the views are asked for, the advert is not loaded yet.
        {"frames 1", {{"ok", true}}},
        {"find KitGallery/advert/stage/adBtn/Loading", {{"active", true}}},
        {"wait 2", {{"ok", true}}},
        {"find BottomCanvas/GalleryBack", {{"exists", true}, {"active", true}}},
        {"find TopCanvas/GalleryPop", {{"exists", true}, {"active", true}}},
        {"find KitGallery/advert/stage/adBtn/Show", {{"active", true}}},
        {"click TopCanvas/GalleryPop/close", {{"ok", true}}},
        {"find TopCanvas/GalleryPop", {{"exists", false}}},
        {"click KitGallery/views/stage/openPop", {{"ok", true}}},
        {"find TopCanvas/GalleryPop", {{"exists", true}, {"active", true}}},
        {"click KitGallery/views/stage/toggleBack", {{"ok", true}}},
        {"find BottomCanvas/GalleryBack", {{"exists", true}, {"active", false}}},
        {"click KitGallery/pagelist/stage/next", {{"ok", true}}},
        {"click KitGallery/advert/stage/adBtn/Show", {{"ok", true}}},
        // The stand-in's advert runs for 5 s; the manager then loads the next one.
        {"wait 8", {{"ok", true}}},
        {"find KitGallery/advert/stage/adBtn/Show", {{"active", true}}},
        // The game kits: a spin of the reel machine and a marked bingo card.
        {"click KitGallery/reels/stage/SlotMachineSection/spin", {{"ok", true}}},
        {"click KitGallery/bingo/stage/BinkoCardSection/mark", {{"ok", true}}},
        {"wait 3", {{"ok", true}}},
        {"quit", {{"ok", true}}},
    };
    std::string script;
    for (const Step& step : steps) {
        script += step.command + "\n";
    }
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(dir.File("script.txt"), std::ios::binary) << script;
    // Standard error is merged in so that the "[error]" search below covers it too.
    const testsupport::CommandResult run = testsupport::RunCommand(
        std::string(VELMOOR_BINARY_DIR) + "/app/velmoor --headless --scene KitGallery" + " --data-dir " +
        dir.Str() + " --script " + dir.File("script.txt") + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    std::vector<nlohmann::json> answers;
    for (const std::string& line : run.Lines()) {
        // Parsing without exceptions turns a plain log line into a discarded value, which is no
        // object and is skipped.
        const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_object() && answer.contains("cmd")) {
            answers.push_back(answer);
        }
    }
    // This must stop the test on a mismatch, since the loop below indexes the answers by step.
    ASSERT_EQ(answers.size(), steps.size()) << run.output;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].command);
        for (const auto& [key, value] : steps[i].fields.items()) {
            // A key absent from the answer reads as null and fails the comparison instead of
            // throwing.
            EXPECT_EQ(answers[i].value(key, nlohmann::json()), value) << answers[i].dump();
        }
    }
}

} // namespace
