// Recorded autoplay runs played back by the real velmoor executable on fresh data directories.
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Plays the real game headless through a shell and judges it by its exit status, its printed
// output and the files it leaves. One test records a seeded autoplay run, replays it into a second
// data directory and compares the JSON reports and the stored settings rows, then replays an
// edited copy with no actions. The others feed in damaged recordings and conflicting options and
// expect status 2. File reading gives an empty string for a file that cannot be opened, so the
// comparisons first assert that a known word is present.
std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// Every stored row of the data directory's settings store, one "key type value" line each, by key; but for
/// the ids a first start draws for the device and its push account from the system's strong generator, which
/// no replay repeats.
std::string StoreRows(const std::string& dataDir) {
    // Keys are matched whole. Leaving either one in would make the recorded and replayed stores
    // differ on every run.
    const std::set<std::string> unreplayed = {"OneSingalPlayerId", "game_kudid_1_xf"};
    sqlite3* db = nullptr;
    std::string rows;
    // Opening read-only without the create flag means a store the run never wrote is reported, not
    // made empty on the spot.
    if (sqlite3_open_v2((dataDir + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, so it still has to be
        // closed; closing a null one does nothing.
        sqlite3_close(db);
        return "cannot open the store";
    }
    sqlite3_stmt* query = nullptr;
    // quote() renders a value as an SQL literal: text gets quotes and a blob becomes hex, so the
    // text '5' and the number 5 give different rows. The ORDER BY makes the result independent of
    // insertion order. If the statement cannot be prepared, for instance because the table is
    // absent, the result is an empty string.
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM settings ORDER BY key", -1, &query,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            if (unreplayed.count(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) != 0) {
                continue;
            }
            for (int column = 0; column < 3; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
                // A space follows the first two columns and a newline the third, giving rows such
                // as "lastLoginDate 0 202311...".
                rows += std::string(text != nullptr ? text : "NULL") + (column < 2 ? " " : "\n");
            }
        }
    }
    // The statement must be finalized before the close, which otherwise refuses with a busy
    // status. Finalizing a null statement is harmless, so a failed prepare needs no branch.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

/// A headless run of the real executable with `args`; its output holds standard error as well.
testsupport::CommandResult Velmoor(const std::string& args) {
    // The arguments are pasted into a shell command unquoted, so paths passed in must hold no
    // spaces or shell characters.
    return testsupport::RunCommand(std::string(VELMOOR_BINARY_DIR) + "/app/velmoor --headless " + args +
                                   " 2>&1");
}

} // namespace

TEST(ReplayTest, ARecordedMinuteReplaysToTheSameReportAndStore) {
    testsupport::TempDir work;
    const std::string recording = work.File("minute.replay");
    // Each run gets its own data directory, so nothing stored by one can leak into another.
    const auto recorded = Velmoor("--autoplay --seconds 60 --seed 7 --data-dir " + work.File("recorded") +
                                  " --record " + recording + " --report " + work.File("recorded.html"));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    ASSERT_NE(recorded.output.find("velmoor: recorded "), std::string::npos) << recorded.output;

    // The seed on the command line is the replay's to replace: the recording's is the one that counts.
    const auto replayed = Velmoor("--seed 99 --data-dir " + work.File("replayed") + " --replay " + recording +
                                  " --report " + work.File("replayed.html"));
    ASSERT_EQ(replayed.status, 0) << replayed.output;

    // The option names an .html file, while the comparison reads the .json of the same stem beside
    // it. Requiring "drops" first keeps two missing reports from passing as equal.
    const std::string report = ReadWhole(work.File("recorded.json"));
    ASSERT_NE(report.find("\"drops\""), std::string::npos) << report;
    EXPECT_EQ(ReadWhole(work.File("replayed.json")), report);
    const std::string store = StoreRows(work.File("recorded"));
    // This rules out both an empty result and the "cannot open the store" text, either of which
    // could match on both sides.
    ASSERT_NE(store.find("DollarAmount"), std::string::npos) << store;
    EXPECT_EQ(StoreRows(work.File("replayed")), store);

    // The actions, not the seed, play the replay: without them no ball is dropped. The game's dates come
    // from the recording's clock (here noon UTC on 14 November 2023).
    std::string text = ReadWhole(recording);
    // The edit below relies on the recording's layout: "clock" comes before "actions", and the
    // clock's value ends its line.
    const size_t clock = text.find("\"clock\"");
    const size_t actions = text.find("\"actions\"");
    ASSERT_NE(clock, std::string::npos);
    ASSERT_NE(actions, std::string::npos);
    // Three pieces are joined: everything before the clock, a new clock entry, and the old text
    // from the end of the clock's line up to "actions", which keeps what stands between. An empty
    // action list then closes the object.
    text = text.substr(0, clock) + "\"clock\": 1699963200000," +
           text.substr(text.find('\n', clock), actions - text.find('\n', clock)) + "\"actions\": []}\n";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the game reads it.
    std::ofstream(work.File("idle.replay")) << text;
    const auto idle = Velmoor("--data-dir " + work.File("idle") + " --replay " + work.File("idle.replay") +
                              " --report " + work.File("idle.html"));
    ASSERT_EQ(idle.status, 0) << idle.output;
    EXPECT_NE(ReadWhole(work.File("idle.json")), report);
    const std::string idleStore = StoreRows(work.File("idle"));
    EXPECT_NE(idleStore, store);
    // The match stops after year and month, so the rest of the value is left open.
    EXPECT_NE(idleStore.find("lastLoginDate 0 202311"), std::string::npos) << idleStore;
}

TEST(ReplayTest, ADamagedReplayFileIsRefusedWithAClearMessage) {
    struct Case {
        const char* name;
        // A text starting with "[[" is only the tail of a recording and is completed from the
        // shared head below; other texts are written as they stand.
        const char* text; // nullptr: no file at all
        const char* message;
    };
    // A valid beginning, so that a case built on it can fail only in its frames or actions. It
    // ends in a comma because "frames" is appended next.
    const char* head = "{\"velmoor replay\": 1, \"seed\": 3, \"scene\": \"Loading\", \"clock\": 0, ";
    // Messages are matched as substrings, so some give only the telling part. Frames count from 0:
    // with 60 frames the last is 59, which is why an action at frame 60 is already past the end.
    const Case cases[] = {
        {"missing", nullptr, "cannot read"},
        {"not JSON", "velmoor", "not a JSON object"},
        {"cut short", "{\"velmoor replay\": 1, \"seed\": 3, \"frames\": [[60,", "not a JSON object"},
        {"another format", "{\"velmoor replay\": 2}", "not a replay of format 1"},
        {"negative seed", "{\"velmoor replay\": 1, \"seed\": -3}", "\"seed\" is not a whole number"},
        {"no clock", "{\"velmoor replay\": 1, \"seed\": 3, \"scene\": \"Loading\", \"clock\": \"noon\"}",
         "\"clock\" is not a whole number of milliseconds between 1970 and 2200"},
        {"clock past 2200", "{\"velmoor replay\": 1, \"seed\": 3, \"scene\": \"Loading\", \"clock\": 9e18}",
         "\"clock\" is not a whole number"},
        {"frame too long", "[[60, 2.5]], \"actions\": []}", "frames[0] has a frame duration outside"},
        {"no frame count", "[[0, 0.02]], \"actions\": []}", "frames[0] is not [count, seconds]"},
        {"too many frames", "[[99999999999, 0.02]], \"actions\": []}", "more than 10000000 frames"},
        {"action past the end",
         "[[60, 0.02]], \"actions\": [{\"frame\": 60, \"kind\": \"release\", \"x\": 1, "
         "\"y\": 2}]}",
         "actions[0] is at frame 60, out of order or past the last frame"},
        {"actions out of order",
         "[[60, 0.02]], \"actions\": [{\"frame\": 9, \"kind\": \"click\", \"path\": \"a\"}, {\"frame\": 8, "
         "\"kind\": \"click\", \"path\": \"a\"}]}",
         "actions[1] is at frame 8, out of order"},
        {"unknown kind", "[[60, 0.02]], \"actions\": [{\"frame\": 1, \"kind\": \"shake\"}]}",
         "actions[0] has the unknown kind \"shake\""},
        {"press without a place",
         "[[60, 0.02]], \"actions\": [{\"frame\": 1, \"kind\": \"press\", \"x\": 1}]}",
         "actions[0] is a press without a finite x and y"},
        {"click without a path", "[[60, 0.02]], \"actions\": [{\"frame\": 1, \"kind\": \"click\"}]}",
         "actions[0] is a click without a path"},
    };
    testsupport::TempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = work.File("damaged.replay");
        // The same path serves all cases, so the previous file is removed first; otherwise a case
        // without a file would read its predecessor's.
        std::remove(path.c_str());
        if (c.text != nullptr) {
            // For example, "[[60, 2.5]], ..." becomes the head, then "frames": and that list,
            // making one complete JSON object.
            const std::string text = c.text;
            std::ofstream(path) << (text.rfind("[[", 0) == 0 ? head + std::string("\"frames\": ") + text
                                                             : text);
        }
        const auto run = Velmoor("--data-dir " + work.File("data") + " --replay " + path);
        // Status 2 marks a refusal, and the message must name both the failed replay and its
        // particular cause.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("velmoor: cannot replay "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(ReplayTest, RecordingNeedsTheAutoplayAndAReplayPlaysAlone) {
    // Recording without autoplay is refused, and so is a replay combined with either other source
    // of input, autoplay or a script.
    for (const char* args :
         {"--record x.replay", "--replay x.replay --autoplay", "--replay x.replay --script -"}) {
        SCOPED_TRACE(args);
        const auto run = Velmoor(args);
        EXPECT_EQ(run.status, 2) << run.output;
    }
}
