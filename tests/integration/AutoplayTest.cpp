// The headless autoplay as studios run it: the real velmoor executable, a fresh data directory, a seed.
#include "engine/core/Resources.h"
#include "game/table/BoxTable.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Velmoor() {
    return std::string(VELMOOR_BINARY_DIR) + "/app/velmoor";
}

/// The session report printed by a run: the lines from its heading on, without the program's own lines
/// (which carry wall-clock figures and file names) and the report's wall time.
std::string ReportOf(const std::string& output) {
    std::istringstream in(output);
    std::string report;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        inside = inside || line.rfind("== velmoor autoplay session", 0) == 0;
        if (inside && line.rfind("velmoor: ", 0) != 0 && line.rfind("wall time: ", 0) != 0) {
            report += line + "\n";
        }
    }
    return report;
}

/// The value after "label: " in the report, or "" when the line is missing.
std::string Fact(const std::string& report, const std::string& label) {
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(label + ": ", 0) == 0) {
            return line.substr(label.size() + 2);
        }
    }
    return "";
}

/// Every "name N" count of a fact line such as "box1 12, box2 3": name -> N.
std::map<std::string, int> Counts(const std::string& fact) {
    std::map<std::string, int> counts;
    static const std::regex pair(R"(([a-z][a-z0-9 ]*?) (\d+))");
    for (auto it = std::sregex_iterator(fact.begin(), fact.end(), pair); it != std::sregex_iterator(); ++it) {
        counts[(*it)[1].str()] = std::stoi((*it)[2].str());
    }
    return counts;
}

testsupport::CommandResult Autoplay(const testsupport::TempDir& data, const std::string& args) {
    return testsupport::RunCommand(Velmoor() + " --headless --autoplay --data-dir " + data.Str() + " " +
                                   args + " 2>/dev/null");
}

/// Writes stored keys into `data` with a script run, as a studio starts from a stored state.
void Store(const testsupport::TempDir& data, const std::string& sets) {
    const auto run = testsupport::RunCommand(Velmoor() + " --headless --data-dir " + data.Str() +
                                             " --script - 2>/dev/null <<'EOF'\n" + sets + "quit\nEOF\n");
    ASSERT_EQ(run.status, 0);
}

/// The stored string under `key` in `data`, as a script run reads it.
std::string StoredString(const testsupport::TempDir& data, const std::string& key) {
    const auto run = testsupport::RunCommand(Velmoor() + " --headless --data-dir " + data.Str() +
                                             " --script - 2>/dev/null <<'EOF'\nget " + key + "\nquit\nEOF\n");
    const std::string marker = "\"value\":\"";
    const size_t at = run.output.find(marker);
    return at == std::string::npos
               ? ""
               : run.output.substr(at + marker.size(),
                                   run.output.find('"', at + marker.size()) - at - marker.size());
}

/// An asset folder in `dir` that is the shipped one but for the zodiac panel's reward button, which is
/// renamed so that the panel has none: links to everything else, a changed copy of the panel.
std::string AssetsWithoutRewardButton(const testsupport::TempDir& dir) {
    namespace fs = std::filesystem;
    fs::path shipped;
    for (fs::path p = VELMOOR_BINARY_DIR; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (fs::is_regular_file(p / "assets" / "settings" / "velmoor.json")) {
            shipped = p / "assets";
            break;
        }
    }
    const fs::path root = fs::path(dir.Str()) / "assets";
    const fs::path changed = fs::path("prefabs") / "ui" / "zodiac.json";
    // Folders on the way to the changed file are made; everything beside them is linked.
    for (fs::path folder : {fs::path(), fs::path("prefabs"), fs::path("prefabs") / "ui"}) {
        fs::create_directories(root / folder);
        for (const auto& entry : fs::directory_iterator(shipped / folder)) {
            const fs::path relative = folder / entry.path().filename();
            if (relative != fs::path("prefabs") && relative != fs::path("prefabs") / "ui" &&
                relative != changed) {
                fs::create_symlink(entry.path(), root / relative);
            }
        }
    }
    std::ifstream in(shipped / changed);
    std::string panel((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string button = "\"name\": \"rewardClick\"";
    const size_t at = panel.find(button);
    EXPECT_NE(at, std::string::npos) << "the zodiac panel has no reward button to take away";
    if (at != std::string::npos) {
        panel.replace(at, button.size(), "\"name\": \"rewardClickGone\"");
    }
    std::ofstream(root / changed) << panel;
    return root.string();
}

} // namespace

TEST(AutoplayTest, OneSeedPlaysOneGameAndThePageCarriesItsPlots) {
    testsupport::TempDir first;
    testsupport::TempDir second;
    const auto a = Autoplay(first, "--seconds 55 --seed 5 --report " + first.File("report.html"));
    const auto b = Autoplay(second, "--seconds 55 --seed 5");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    const std::string report = ReportOf(a.output);
    ASSERT_FALSE(report.empty()) << a.output;
    EXPECT_EQ(report, ReportOf(b.output));
    EXPECT_GT(std::stoi(Fact(report, "drops")), 20) << report;
    EXPECT_NE(Fact(report, "balances at the end"), "") << report;
    for (const char* figure : {"adverts shown", "time at 0 balls", "super bonus payouts"}) {
        EXPECT_NE(Fact(report, figure), "") << figure << "\n" << report;
    }
    EXPECT_NE(a.output.find("\nwall time: "), std::string::npos) << a.output;

    std::ifstream file(first.File("report.html"));
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Each balance on its own axes, dollars told in dollars, time in minutes, the wall time in the table.
    for (const char* part :
         {"Balls held", "Dollar balance", "GC balance", "Lottery points", "Super bonus", "Box hits over time",
          ">$0</text>", "game time (minutes)", "<th>wall time</th>"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos) << "the page must need nothing from outside";
}

TEST(AutoplayTest, AReportNeedsAutoplayAndAnUnwritablePageIsAnError) {
    testsupport::TempDir data;
    EXPECT_EQ(testsupport::RunCommand(Velmoor() + " --headless --report x.html 2>/dev/null").status, 2);
    EXPECT_EQ(Autoplay(data, "--seconds 5 --report " + data.File("missing/dir/report.html")).status, 1);
}

TEST(AutoplayTest, ACompleteZodiacSignIsClaimedOnceAndPlayGoesOn) {
    // Aries needs 3 points (assets/data/zodiac.txt). The second panel lost its reward button: a person taps
    // the sign, finds nothing that pays, gives up on it and plays on.
    struct Case {
        const char* name;
        bool rewardButton;
        int claims;
        const char* storedStates;
    };
    const Case cases[] = {
        {"the panel pays", true, 1, "3,0,0,0,0,0,0,0,0,0,0,0"},
        {"the panel has no reward button", false, 0, ""}, // never written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir data;
        testsupport::TempDir assets;
        const std::string env =
            c.rewardButton ? "" : "VELMOOR_ASSETS=" + AssetsWithoutRewardButton(assets) + " ";
        Store(data, "set zodiacCollectList string 3,0,0,0,0,0,0,0,0,0,0,0\n");
        const auto run = testsupport::RunCommand(env + Velmoor() + " --headless --autoplay --data-dir " +
                                                 data.Str() + " --seconds 60 --seed 3 2>/dev/null");
        ASSERT_EQ(run.status, 0);
        const std::string report = ReportOf(run.output);
        ASSERT_FALSE(report.empty()) << run.output;
        SCOPED_TRACE(report);
        EXPECT_EQ(Fact(report, "zodiac signs claimed"), std::to_string(c.claims));
        // A player stuck in the panel drops nothing; one who claims (or gives up) and closes it plays on.
        EXPECT_GT(std::stoi(Fact(report, "drops")), 20);
        EXPECT_EQ(StoredString(data, "zodiacCollectAwardList"), c.storedStates);
    }
}

TEST(AutoplayTest, AnHourOfPlayReachesEveryFeatureAndLosesNoBall) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an hour of play is too slow under the sanitizers; the default build plays it";
#endif
    testsupport::TempDir data;
    // A player $10 short of the balance above which blue boxes replace green ones: the hour's green wheel
    // prizes and slot dollars carry the balance over the line after about a quarter of an hour (seed 11),
    // so that the hour pays all three colours, green before the line and blue after it.
    const auto seed =
        testsupport::RunCommand(Velmoor() + " --headless --data-dir " + data.Str() +
                                " --script - 2>/dev/null <<'EOF'\nset DollarAmount int 16500\nquit\nEOF\n");
    ASSERT_EQ(seed.status, 0);
    const auto run = Autoplay(data, "--seconds 3600 --seed 11");
    ASSERT_EQ(run.status, 0);
    const std::string report = ReportOf(run.output);
    ASSERT_FALSE(report.empty()) << run.output;
    SCOPED_TRACE(report);
    const auto boxes = Counts(Fact(report, "box hits"));
    ASSERT_EQ(boxes.size(), BoxTable::Load(engine::Resources(VELMOOR_SOURCE_ASSETS)).Count());
    for (const auto& [box, hits] : boxes) {
        EXPECT_GT(hits, 0) << box;
    }
    EXPECT_GT(std::stoi(Fact(report, "slot spins")), 0);
    const auto wheel = Counts(Fact(report, "wheel prizes"));
    for (const char* colour : {"yellow", "green", "blue"}) {
        EXPECT_GT(wheel.count(colour) ? wheel.at(colour) : 0, 0) << colour;
    }
    EXPECT_GT(Counts(Fact(report, "timed modes run"))["party time"], 0);
    EXPECT_EQ(Fact(report, "balls lost outside the ground"), "0");
    // Slot hands are told by their symbols' names, and an hour shows interstitials and the super bonus paid.
    EXPECT_TRUE(std::regex_search(Fact(report, "slot spins"), std::regex("hands: [a-z]+-[a-z]+-[a-z]+")));
    EXPECT_GT(std::stoi(Fact(report, "adverts shown")), 0) << "interstitials";
    EXPECT_GT(std::stoi(Fact(report, "super bonus payouts")), 0);
}
