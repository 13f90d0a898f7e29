// Runs the real velmoor-tables executable over the shipped tables and broken copies of them.
#include "tests/support/RunCommand.h"
#include "tests/support/TableCopy.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Tool runs go through RunTool, which hands back exit status, stdout lines and stderr text
// separately, and the tests then check them line by line. Runs on good tables read this folder
// directly, while the lint faults are made in a TableCopy written to a temporary folder, so the
// shipped files are never changed. Distribution lines are read by ShareCount, which both checks
// their form and returns the count to add up.
const std::string kShippedTables = std::string(VELMOOR_SOURCE_ASSETS) + "/data";

struct ToolResult {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
};

// RunCommand captures standard output only, so stderr is redirected to a scratch file and read
// back after the command has ended. The shell splits `args` into words, so one string can carry
// the command, the folder and the options. A status of -1 means the tool did not exit by itself.
ToolResult RunTool(const std::string& args) {
    // Must stay in scope until the stderr file has been read below.
    testsupport::TempDir scratch;
    const std::string command = std::string(VELMOOR_BINARY_DIR) + "/tools/tables/velmoor-tables " + args +
                                " 2>" + scratch.File("stderr.txt");
    const testsupport::CommandResult run = testsupport::RunCommand(command);
    ToolResult result;
    result.status = run.status;
    result.lines = run.Lines();
    std::ifstream errors(scratch.File("stderr.txt"));
    result.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return result;
}

// Puts the line ends back, so that a failure message shows the output as printed and a fragment
// can be searched for in all of it at once.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// A copy of the shipped tables as rows of cells, edited and written to a temporary folder.
using testsupport::TableCopy;

// "label: COUNT (PCT%)"; returns COUNT.
int64_t ShareCount(const std::string& line, const std::string& label) {
    // regex_match has to cover the whole line, so extra text before or after the share fails too.
    // "code 3: 150 (5.00%)" gives the label "code 3" and the count 150; the percentage is checked
    // for its two decimals, not for its value.
    static const std::regex kShare(R"(([a-z0-9 ]+): (\d+) \((\d+\.\d\d)%\))");
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, kShare)) << line;
    // EXPECT_TRUE does not end the function, and a failed match has no groups to convert, so the
    // caller gets -1.
    if (match.empty()) {
        return -1;
    }
    EXPECT_EQ(match[1].str(), label);
    return std::stoll(match[2].str());
}

} // namespace

TEST(TablesToolTest, ShippedTablesLintClean) {
    const ToolResult r = RunTool("lint " + kShippedTables);
    EXPECT_EQ(r.status, 0) << Joined(r.lines);
    EXPECT_EQ(r.lines, std::vector<std::string>{"clean: 4 tables"});
}

// Each case breaks a fresh copy, lints it and looks for the expected texts anywhere in the output,
// so further faults caused by the same damage do not fail the case.
TEST(TablesToolTest, LintNamesTheTableRowAndColumnOfEachFault) {
    struct Case {
        const char* what;
        std::function<void(TableCopy&)> breakIt;
        // Fragments that must all appear in the output; they need not be whole lines.
        std::vector<std::string> faults;
    };
    // Row numbers in the messages count as SetCell does, from 0 at the first row under the header.
    // The "norml" case expects a missing column because the slotWeight1 cell holds a column's
    // name.
    const std::vector<Case> cases = {
        {"missing column",
         [](TableCopy& t) { t.RemoveColumn("slot", "luckyBall"); },
         {"slot.txt: column \"luckyBall\": the column is missing"}},
        {"bad integer cell",
         [](TableCopy& t) {
             // Two tables are damaged in one case, so lint must go on after the first fault it
             // meets.
             t.SetCell("config", 3, "dollarCount", "11k");
             t.SetCell("wheel", 2, "greenRate1", "");
         },
         {"config.txt: row 3, column \"dollarCount\": \"11k\" is not an integer",
          "wheel.txt: row 2, column \"greenRate1\": the cell is empty"}},
        {"weight group that does not exist",
         [](TableCopy& t) { t.SetCell("slot", 1, "slotWeight1", "norml"); },
         {"slot.txt: column \"norml\": the column is missing"}},
        {"count beyond the rows",
         [](TableCopy& t) { t.SetCell("wheel", 0, "dollarRegionCount", "9"); },
         {"wheel.txt: row 0, column \"dollarRegionCount\": count 9 is more than the table's 4 rows"}},
        {"bounds out of order",
         [](TableCopy& t) { t.SetCell("config", 2, "closeCount", "2"); },
         {"config.txt: row 2, column \"closeCount\": bound 2 does not rise above the bound before it (3)"}},
        {"scripted hand",
         [](TableCopy& t) { t.SetCell("config", 1, "slotResult", "9/9"); },
         {"config.txt: row 1, column \"slotResult\": \"9/9\" is not three symbol codes 1 to 12 separated by "
          "\"/\""}},
        {"zodiac bound below the reachable points",
         [](TableCopy& t) { t.SetCell("zodiac", 0, "zodiacWeight2", "60"); },
         {"zodiac.txt: row 0, column \"zodiacWeight2\": the last bound 60 is below the most points a player "
          "can "
          "collect (70)"}},
        {"zodiac star counts that overflow the points total",
         [](TableCopy& t) {
             // Each value fits a signed 32-bit integer, but the two add up to 3000000000, which
             // does not. The expected text stops at "3000000" because the star counts of the other
             // rows change the last digits of the total.
             t.SetCell("zodiac", 0, "zodiacStarCount", "1500000000");
             t.SetCell("zodiac", 1, "zodiacStarCount", "1500000000");
         },
         {"zodiac.txt: column \"zodiacStarCount\": the star counts add up to 3000000",
          "more than the 2000000000 points the game can count"}},
        {"missing table", [](TableCopy& t) { t.RemoveTable("zodiac"); }, {"zodiac.txt: cannot be read"}},
    };
    for (const Case& c : cases) {
        TableCopy copy;
        c.breakIt(copy);
        // WriteTo writes only the tables the copy still holds, so after RemoveTable the folder has
        // no zodiac.txt.
        testsupport::TempDir folder;
        copy.WriteTo(folder.Path());
        const std::string dir = folder.Str();
        const ToolResult r = RunTool("lint " + dir);
        EXPECT_EQ(r.status, 1) << c.what;
        const std::string output = Joined(r.lines);
        for (const std::string& fault : c.faults) {
            EXPECT_NE(output.find(fault), std::string::npos) << c.what << ":\n" << output;
        }
        // back() needs at least one line. The assertion ends the whole test, so later cases are
        // not run after such a failure.
        ASSERT_FALSE(r.lines.empty());
        EXPECT_TRUE(r.lines.back().ends_with(" faults")) << c.what << ": " << r.lines.back();
    }
}

TEST(TablesToolTest, SlotsPrintsTheHandDistributionReproduciblyBySeed) {
    const std::string args = "slots " + kShippedTables + " --spins 3000 --dollars 0 --used 4 --seed 5";
    const ToolResult first = RunTool(args);
    ASSERT_EQ(first.status, 0) << first.errors;
    // losing, code 1 ... code 12, noDollarAwardCount.
    ASSERT_EQ(first.lines.size(), 14u) << Joined(first.lines);
    // Index 0 holds the losing hands, which makes the index of each later share line equal to its
    // symbol code.
    int64_t total = ShareCount(first.lines[0], "losing");
    for (int code = 1; code <= 12; ++code) {
        total += ShareCount(first.lines[code], "code " + std::to_string(code));
    }
    // The thirteen shares add up to the number of spins, so each spin is counted under exactly one
    // outcome.
    EXPECT_EQ(total, 3000);
    EXPECT_EQ(ShareCount(first.lines[1], "code 1"), 0) << "code 1 is only ever scripted";
    // This last line is a bare count without a percentage, so ShareCount's pattern would not match
    // it.
    EXPECT_TRUE(std::regex_match(first.lines[13], std::regex(R"(noDollarAwardCount: \d+)")))
        << first.lines[13];

    // The same seed must give identical lines and another seed different ones, which shows that
    // --seed really drives the draws.
    EXPECT_EQ(RunTool(args).lines, first.lines);
    EXPECT_NE(RunTool("slots " + kShippedTables + " --spins 3000 --dollars 0 --used 4 --seed 6").lines,
              first.lines);

    // From 175.00 dollars no hand wins.
    const ToolResult capped = RunTool("slots " + kShippedTables + " --spins 500 --dollars 17500 --seed 5");
    ASSERT_FALSE(capped.lines.empty());
    EXPECT_EQ(capped.lines[0], "losing: 500 (100.00%)");
}

TEST(TablesToolTest, WheelAndZodiacPrintTheirDraws) {
    const ToolResult wheel =
        RunTool("wheel " + kShippedTables + " --draws 2000 --dollars 0 --dropped 0 --seed 3");
    ASSERT_EQ(wheel.status, 0) << wheel.errors;
    ASSERT_EQ(wheel.lines.size(), 4u) << Joined(wheel.lines);
    EXPECT_TRUE(std::regex_match(wheel.lines[0], std::regex(R"(green rate: \d+%)"))) << wheel.lines[0];
    // The first line is the green rate, not a share of the draws, so only the three colours add up
    // to 2000.
    EXPECT_EQ(ShareCount(wheel.lines[1], "yellow") + ShareCount(wheel.lines[2], "green") +
                  ShareCount(wheel.lines[3], "blue"),
              2000);
    EXPECT_EQ(ShareCount(wheel.lines[3], "blue"), 0) << "no blue box at an empty balance";

    // 20000 is 200.00 dollars, above the 175.00 limit for green boxes.
    const ToolResult rich = RunTool("wheel " + kShippedTables + " --draws 2000 --dollars 20000 --seed 3");
    ASSERT_EQ(rich.lines.size(), 4u);
    EXPECT_EQ(ShareCount(rich.lines[2], "green"), 0) << "no green box above 175.00 dollars";

    const std::string zodiacArgs = "zodiac " + kShippedTables + " --draws 1200 --points 10 --seed 3";
    const ToolResult zodiac = RunTool(zodiacArgs);
    ASSERT_EQ(zodiac.status, 0) << zodiac.errors;
    const std::vector<std::string> signs = {"aries",       "taurus",    "gemini",   "cancer",
                                            "leo",         "virgo",     "libra",    "scorpio",
                                            "sagittarius", "capricorn", "aquarius", "pisces"};
    ASSERT_EQ(zodiac.lines.size(), signs.size()) << Joined(zodiac.lines);
    int64_t total = 0;
    for (size_t s = 0; s < signs.size(); ++s) {
        // Lines and names are paired by index, so the signs must be printed in this order as well
        // as add up to the number of draws.
        total += ShareCount(zodiac.lines[s], signs[s]);
    }
    EXPECT_EQ(total, 1200);
    EXPECT_EQ(RunTool(zodiacArgs).lines, zodiac.lines);
}

// Bad usage gives status 2, apart from the 1 that lint returns for faults in the tables. The
// message goes to stderr and stdout stays empty, while a request for help succeeds and prints on
// stdout.
TEST(TablesToolTest, UsageErrorsExitWithStatusTwo) {
    const ToolResult help = RunTool("--help");
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    // rfind with position 0 can only match at the start of the line.
    EXPECT_EQ(help.lines[0].rfind("usage: velmoor-tables", 0), 0u);

    struct Case {
        std::string args;
        std::string message;
    };
    // The leading space lets the folder be appended straight to a command word.
    const std::string dir = " " + kShippedTables;
    // The bounds differ by option: --spins starts at 1, --dollars at 0. An option that another
    // command accepts, such as --seed for lint, gets a different message from one that is unknown
    // everywhere.
    const std::vector<Case> cases = {
        {"", "no command given"},
        {"bogus" + dir, "unknown command \"bogus\""},
        {"slots", "slots needs the folder that holds the tables"},
        {"slots" + dir + " --spins 0", "--spins needs a whole number of at least 1, not \"0\""},
        {"slots" + dir + " --dollars ten", "--dollars needs a whole number of at least 0, not \"ten\""},
        {"slots" + dir + " --spins", "--spins needs a value"},
        {"lint" + dir + " --seed 3", "lint takes no option --seed"},
        {"wheel" + dir + " --used 3", "wheel takes no option --used"},
        {"zodiac" + dir + " --colour red", "unknown option \"--colour\""},
        {"lint" + dir + " other", "unexpected argument \"other\""},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_TRUE(r.lines.empty()) << c.args;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.args << ": " << r.errors;
    }
}
