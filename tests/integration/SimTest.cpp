// The batch simulator as studios run it: the real velmoor-sim and velmoor executables, sessions in a
// temporary folder, and a single-node Slurm cluster brought up by scripts/slurm-fixture.sh.
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the batch simulator as a shell command and checks its exit status, printed summary, report
// files and per-session folders. The tests cover a Slurm batch against a local one, several table
// variants including a broken one, sessions that crash or hang, and refused command lines.
// Sessions land under the output folder by variant and seed, which is how the tests find their
// reports. The cluster is held by a guard object whose destructor takes it down, so it must be
// declared after the temporary folder it lives in.
std::string Sim() {
    return std::string(VELMOOR_BINARY_DIR) + "/tools/sim/velmoor-sim";
}

std::string Velmoor() {
    return std::string(VELMOOR_BINARY_DIR) + "/app/velmoor";
}

// The last folder name, "data", is what the simulator uses as the variant's name, so the session
// paths and messages checked below depend on it.
const std::string kShippedTables = std::string(VELMOOR_SOURCE_ASSETS) + "/data";

// A file that cannot be opened reads as an empty string, so callers must check for emptiness
// before comparing two results.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// For variant "data" and seed 3 this reads sessions/data/seed-3/report.json under the output
// folder.
std::string SessionJson(const std::string& out, const std::string& variant, int seed) {
    return Read(out + "/sessions/" + variant + "/seed-" + std::to_string(seed) + "/report.json");
}

/// A table folder with one table missing.
std::string BrokenTables(const testsupport::TempDir& dir) {
    const fs::path folder = dir.Path() / "broken";
    fs::create_directories(folder);
    // slot.txt is the table left out, and the variant test looks for that name in the failure's
    // cause. The copy throws if a source is missing or the target already exists, so this can be
    // called once per temporary folder.
    for (const char* name : {"config.txt", "wheel.txt", "zodiac.txt"}) {
        fs::copy_file(fs::path(kShippedTables) / name, folder / name);
    }
    return folder.string();
}

/// Processes whose environment holds this exact SLURM_CONF: the fixture's daemons and what they started.
std::vector<std::string> ProcessesWith(const std::string& conf) {
    std::vector<std::string> found;
    // The whole variable is compared, so daemons of another cluster with a different configuration
    // path are not counted.
    const std::string wanted = "SLURM_CONF=" + conf;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        // Only the all-digit names under /proc are processes; the rest are skipped.
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // Entries in environ are separated by NUL characters, hence the getline delimiter. A
        // process that has ended or belongs to another user may not be readable; its stream then
        // yields nothing and it is passed over.
        std::ifstream environ(entry.path() / "environ");
        for (std::string variable; std::getline(environ, variable, '\0');) {
            if (variable == wanted) {
                found.push_back(pid + " " + Read(entry.path().string() + "/comm"));
            }
        }
    }
    return found;
}

// The lookup is done by the shell, so it follows the same PATH as the commands the tests run.
bool OnPath(const std::string& program) {
    return testsupport::RunCommand("command -v " + program + " >/dev/null 2>&1").status == 0;
}

/// The Slurm fixture, taken down however the test ends.
class SlurmFixture {
public:
    // Starts the cluster and picks the configuration path out of the script's output: from "export
    // SLURM_CONF=/a/b.conf" followed by a newline it keeps "/a/b.conf". A failed start does not
    // throw; the caller must check Up() and can print Output().
    explicit SlurmFixture(const testsupport::TempDir& dir) : mDir(dir.File("cluster")) {
        const auto up = testsupport::RunCommand(std::string(VELMOOR_SOURCE_DIR) +
                                                "/scripts/slurm-fixture.sh up " + mDir + " 2>&1");
        mUp = up.status == 0;
        mOutput = up.output;
        const std::string prefix = "export SLURM_CONF=";
        const size_t at = up.output.find(prefix);
        if (at != std::string::npos) {
            mConf = up.output.substr(at + prefix.size());
            mConf = mConf.substr(0, mConf.find('\n'));
        }
    }
    // Runs even when an assertion returns early from the test, and also after a failed start, so a
    // half-started cluster is taken down too.
    ~SlurmFixture() { Down(); }
    // A copy would take down the same cluster when it was destroyed, while the original was still
    // in use.
    SlurmFixture(const SlurmFixture&) = delete;
    SlurmFixture& operator=(const SlurmFixture&) = delete;

    // A zero status is not enough: without the configuration path no command could be pointed at
    // this cluster.
    bool Up() const { return mUp && !mConf.empty(); }
    const std::string& Output() const { return mOutput; }
    const std::string& Conf() const { return mConf; }
    // Returns the script's status the first time and 0 afterwards, so a test can check the
    // shutdown itself and leave the destructor nothing to do.
    int Down() {
        if (mDown) {
            return 0;
        }
        // Set before the script runs, so a failed shutdown is not tried again by the destructor.
        mDown = true;
        return testsupport::RunCommand(std::string(VELMOOR_SOURCE_DIR) + "/scripts/slurm-fixture.sh down " +
                                       mDir + " 2>&1")
            .status;
    }

private:
    std::string mDir;
    // Stays set after Down(), which lets the test search for leftover processes once the cluster
    // is gone.
    std::string mConf;
    std::string mOutput;
    bool mUp = false;
    bool mDown = false;
};

} // namespace

TEST(SimTest, ASlurmBatchGivesEachSessionTheReportItsSeedGivesHere) {
    // Any missing program skips the test before anything is started.
    for (const char* program : {"sbatch", "squeue", "scancel", "slurmctld", "slurmd", "munged"}) {
        if (!OnPath(program)) {
            GTEST_SKIP() << program
                         << " is not installed (scripts/install-deps.sh installs slurm-wlm and munge)";
        }
    }
    // Destruction runs in reverse order, so the cluster is stopped before its folder is deleted.
    testsupport::TempDir dir;
    SlurmFixture cluster(dir);
    ASSERT_TRUE(cluster.Up()) << cluster.Output();
    const std::string slurmOut = dir.File("slurm");
    const std::string localOut = dir.File("local");
    // Blocks of three seeds: three array tasks, the last one shorter.
    const auto slurm = testsupport::RunCommand(
        "SLURM_CONF=" + cluster.Conf() + " " + Sim() +
        " --slurm --seeds=1-8 --seconds 60 --block 3 --time=30 --out " + slurmOut + " 2>&1");
    // The same seeds and length as the Slurm run, without a cluster, give the reports to compare
    // with.
    const auto local =
        testsupport::RunCommand(Sim() + " --jobs 4 --seeds 1-8 --seconds=60 --out " + localOut + " 2>&1");
    EXPECT_EQ(slurm.status, 0) << slurm.output;
    EXPECT_EQ(local.status, 0) << local.output;
    EXPECT_NE(slurm.output.find("3 tasks of up to 3 sessions"), std::string::npos) << slurm.output;
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string fromSlurm = SessionJson(slurmOut, "data", seed);
        // Without this, two missing reports would compare equal, and parsing the empty text would
        // throw.
        ASSERT_FALSE(fromSlurm.empty());
        EXPECT_EQ(fromSlurm, SessionJson(localOut, "data", seed));
        EXPECT_EQ(nlohmann::json::parse(fromSlurm)["seed"], seed);
    }
    // Shut down explicitly here, since the search for leftovers makes sense only afterwards.
    EXPECT_EQ(cluster.Down(), 0);
    EXPECT_EQ(ProcessesWith(cluster.Conf()), std::vector<std::string>{})
        << "the fixture left processes behind";
}

TEST(SimTest, TwoVariantsAreComparedAndABrokenOneFailsOnlyItsOwnSessions) {
    testsupport::TempDir dir;
    const std::string out = dir.File("out");
    const std::string rich = std::string(VELMOOR_SOURCE_DIR) + "/tools/sim/variants/rich-slots";
    // Three variants of three seeds make nine sessions. The broken one loses its three, which
    // gives the "6 sessions played, 3 failed" expected below.
    const auto run = testsupport::RunCommand(Sim() + " --jobs 4 --seeds 1-3 --seconds 40 --tables " +
                                             kShippedTables + " --tables=" + rich + " --tables " +
                                             BrokenTables(dir) + " --out " + out + " 2>&1");
    EXPECT_EQ(run.status, 1) << "a failed session makes the batch's status 1\n" << run.output;
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_NE(run.output.find("failed: broken seed " + std::to_string(seed) + ": the tables"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(SessionJson(out, "data", seed).empty());
        EXPECT_FALSE(SessionJson(out, "rich-slots", seed).empty());
    }
    EXPECT_NE(run.output.find("slot.txt"), std::string::npos) << "the cause names the missing table\n"
                                                              << run.output;
    // The shipped tables are given first and are the side subtracted.
    EXPECT_NE(run.output.find("dollars won, rich-slots minus data: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("6 sessions played, 3 failed"), std::string::npos) << run.output;

    const std::string page = Read(out + "/report.html");
    for (const char* part : {"Sessions that did not play", "dollars won", "95 % interval",
                             "Balances over time", "Balls held", "rich-slots", "<svg", "<polygon"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    // The page must carry its charts as inline SVG and need no script.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    const std::string csv = Read(out + "/report.csv");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // header is the first line.
    EXPECT_EQ(csv.rfind("variant,figure,sessions,mean,p5,p25,median,p75,p95,", 0), 0u) << csv;
    EXPECT_NE(csv.find("rich-slots,dollarsWon,3,"), std::string::npos) << csv;
    const std::string sessions = Read(out + "/sessions.csv");
    // Failed sessions keep a row of their own, here variant "broken", seed 2.
    EXPECT_NE(sessions.find("broken,2,failed,"), std::string::npos) << sessions;
}

TEST(SimTest, ACrashedOrHungSessionIsListedWithItsSeedCauseAndLog) {
    testsupport::TempDir dir;
    // A game that crashes for seed 2 and never ends for seed 3; the other seeds play the real one.
    const std::string game = dir.File("game.sh");
    // The script joins its arguments with spaces and looks for the seed followed by a space, so
    // seed 2 does not also match 20. The shell sends the fault signal to itself, and exec replaces
    // the shell with sleep, so stopping the hung session leaves no child behind. Other seeds pass
    // their arguments on unchanged.
    std::ofstream(game)
        << "#!/bin/sh\ncase \"$*\" in\n*--seed=2\\ *) kill -SEGV $$ ;;\n*--seed=3\\ *) exec sleep 600 ;;\n"
           "esac\nexec "
        << Velmoor() << " \"$@\"\n";
    // A newly written file is not executable, and the simulator has to start this one as a
    // program.
    fs::permissions(game, fs::perms::owner_all);
    const std::string out = dir.File("out");
    // The 600 second sleep far outlasts the session timeout, so seed 3 can end only by being
    // stopped. Seeds 1 and 4 are the two that play.
    const auto run =
        testsupport::RunCommand(Sim() + " --jobs 4 --seeds 1-4 --seconds 20 --session-timeout 20 --velmoor " +
                                game + " --out " + out + " 2>&1");
    EXPECT_EQ(run.status, 1) << run.output;
    // Signal 11 is SIGSEGV, the one the script raises for seed 2.
    EXPECT_NE(run.output.find("failed: data seed 2: ended by signal 11"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("failed: data seed 3: hung"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(out + "/sessions/data/seed-3/output.log"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 sessions played, 2 failed"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_directory(out + "/sessions/data/seed-2/data"))
        << "a failed session keeps its data and log";
}

TEST(SimTest, CommandLinesTakeExactWholeSeedsAndTheEqualsForm) {
    // Standard error is dropped below, so the seed line has to appear on standard output.
    testsupport::TempDir data;
    // 2^53 + 1 is not a double: a parser that goes through one plays seed 2^53.
    const auto exact = testsupport::RunCommand(Velmoor() +
                                               " --headless --autoplay --seconds=1 --seed=9007199254740993 "
                                               "--data-dir=" +
                                               data.Str() + " 2>/dev/null");
    EXPECT_EQ(exact.status, 0);
    EXPECT_NE(exact.output.find("seed 9007199254740993,"), std::string::npos) << exact.output;

    struct Case {
        std::string command;
        std::string message;
    };
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number can hold, so it must
    // be refused rather than wrapped to 0. The range 5-2 runs backwards, and 2e1 is refused in a
    // list just as 1e3 is alone.
    const std::vector<Case> cases = {
        {Velmoor() + " --headless --seed 1e3", "--seed needs a whole number, not \"1e3\""},
        {Velmoor() + " --headless --seed=-1", "--seed needs a whole number, not \"-1\""},
        {Velmoor() + " --headless --seed 0x10", "--seed needs a whole number, not \"0x10\""},
        {Velmoor() + " --headless --seed 18446744073709551616", "--seed needs a whole number"},
        {Velmoor() + " --headless --dt=2", "--dt needs a frame duration in (0, 1] seconds, not \"2\""},
        {std::string(VELMOOR_BINARY_DIR) + "/tools/tables/velmoor-tables slots " + kShippedTables +
             " --seed=1.5",
         "--seed needs a whole number, not \"1.5\""},
        {Sim() + " --out x --seeds 5-2", "--seeds needs whole numbers and ranges"},
        {Sim() + " --out x --seeds 1,2e1", "--seeds needs whole numbers and ranges"},
        {Sim() + " --out x --hours 1 --seconds 5", "excludes"},
        {Sim() + " --out x --partition debug", "they need --slurm"},
        {Sim() + " --seeds 1", "--out needs the folder"},
        {Sim() + " --out x --jobs=0", "--jobs needs a whole number of at least 1, not \"0\""},
    };
    for (const Case& c : cases) {
        // The order of the redirections matters: standard error goes to the captured output first,
        // then standard output is discarded. Swapped, both would be lost. The message must
        // therefore come on standard error.
        const auto r = testsupport::RunCommand(c.command + " 2>&1 >/dev/null");
        EXPECT_EQ(r.status, 2) << c.command;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.command << ": " << r.output;
    }
}
