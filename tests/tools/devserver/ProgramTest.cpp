/*
 * Checks the development server's command line and its life as a process. The parser tests call
 * Parse directly and look at the options or the error text it gives back. The program tests run
 * the built executable, either through the shell for its output and exit status or as a forked
 * child that is queried over HTTP and then stopped by a signal. The last test starts servers
 * inside the test process to see Start fail. Logs and database files lie in temporary folders.
 */
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tools/devserver/DevServerCommandLine.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace devservertest {
namespace {

using devserver::DevServerCommandLine;

// The build passes its output folder in as a macro; the executable must have been built there
// before these tests run.
const std::string kProgram = std::string(VELMOOR_BINARY_DIR) + "/tools/devserver/velmoor-devserver";

TEST(DevServerCommandLineTest, ReadsItsOptions) {
    std::string error;
    // The fault not-json is the command line's name for FaultKind::Garbage, and the routes are
    // split at the comma into two entries.
    const auto cl = DevServerCommandLine::Parse({"--port", "0", "--tables", "t", "--db", "d.db", "--pages",
                                                 "p", "--media", "m", "--host", "::1", "--fault", "not-json",
                                                 "--fault-routes", "/config/,/ads/"},
                                                error);
    ASSERT_TRUE(cl) << error;
    EXPECT_FALSE(cl->help);
    EXPECT_EQ(cl->options.port, 0);
    EXPECT_EQ(cl->options.tablesDir, "t");
    EXPECT_EQ(cl->options.dbPath, "d.db");
    EXPECT_EQ(cl->options.pagesDir, "p");
    EXPECT_EQ(cl->options.mediaDir, "m");
    EXPECT_EQ(cl->options.host, "::1");
    EXPECT_EQ(cl->fault, devserver::FaultKind::Garbage);
    EXPECT_EQ(cl->faultRoutes, (std::vector<std::string>{"/config/", "/ads/"}));

    const auto defaults = DevServerCommandLine::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->options.port, 8765);
    EXPECT_EQ(defaults->options.dbPath, DevServerCommandLine::DefaultDbPath());
    EXPECT_EQ(defaults->fault, devserver::FaultKind::None);
    EXPECT_EQ(defaults->faultRoutes, std::vector<std::string>{"/"});
    EXPECT_TRUE(defaults->options.dbPath.ends_with("/velmoor/devserver.db"));
    EXPECT_TRUE(DevServerCommandLine::Parse({"--help"}, error)->help);
}

TEST(DevServerCommandLineTest, RefusesWhatItCannotUse) {
    // Naming the type in the first element lets the others be plain braces. Port 65536 is one
    // above the largest. The fault names are case-sensitive, so Drop is refused, and a route must
    // begin with a slash, must not be empty as after the trailing comma, and must not be
    // /dev/state.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--port"},
                                                 {"--port", "65536"},
                                                 {"--port", "-1"},
                                                 {"--port", "80a"},
                                                 {"--port", ""},
                                                 {"--db"},
                                                 {"--frobnicate"},
                                                 {"--fault", "sideways"},
                                                 {"--fault", "Drop"},
                                                 {"--fault-routes", "config"},
                                                 {"--fault-routes", "/config/,"},
                                                 {"--fault-routes", "/dev/state"},
                                                 {"8765"}}) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // check that this one gave a reason.
        std::string error;
        EXPECT_FALSE(DevServerCommandLine::Parse(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

// The program on a free port, stopped by SIGTERM, exits cleanly having served.
TEST(DevServerProgramTest, ServesUntilTerminated) {
    testsupport::TempDir dir;
    const std::string log = dir.File("server.log");
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    // The child sends both output streams to the log file and then becomes the server. Port 0 lets
    // the system pick a free port, so the parent has to learn the number from the log.
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        const std::string db = dir.File("devserver.db");
        execl(kProgram.c_str(), kProgram.c_str(), "--port", "0", "--db", db.c_str(), "--fault", "500",
              "--fault-routes", "/ads/", static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit leaves at once without running the destructors and
        // exit handlers copied from the parent, so the child does not remove the temporary folder
        // that the parent still uses.
        _exit(127);
    }
    auto readLog = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::smatch match;
    // match holds iterators into this string, so it lives outside the lambda and must not change
    // until the port has been taken from match[1].
    std::string text;
    // The group captures the port number, and the dots are escaped to match literally.
    const std::regex serving("serving on http://127\\.0\\.0\\.1:([0-9]+)");
    const bool up = testsupport::WaitUntil(
        [&] {
            text = readLog();
            return std::regex_search(text, match, serving);
        },
        std::chrono::seconds(30));
    if (up) {
        httplib::Client client("127.0.0.1", std::stoi(match[1]));
        const auto table = client.Get("/config/config.txt");
        ASSERT_TRUE(table);
        EXPECT_EQ(table->status, 200);
        const auto adverts = client.Get("/ads/ac_android.json");
        ASSERT_TRUE(adverts);
        EXPECT_EQ(adverts->status, 500) << "--fault applies to its routes only";
    }
    // The signal and the wait come before the check of up, so a server that did not report itself
    // in time is still ended and reaped.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(up) << readLog();
    // WIFEXITED tells a return of the program's own from death by the signal; the exit status has
    // a meaning only in the first case.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readLog();
    // Read again after waitpid, when the process is gone and its log is complete.
    text = readLog();
    EXPECT_NE(text.find("GET /config/config.txt 200"), std::string::npos) << "one line per request:\n"
                                                                          << text;
    EXPECT_NE(text.find("stopped"), std::string::npos) << text;
}

TEST(DevServerProgramTest, ExplainsItselfAndItsMistakes) {
    const testsupport::CommandResult help = testsupport::RunCommand(kProgram + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--port"), std::string::npos);
    EXPECT_NE(help.output.find("/dev/fault"), std::string::npos);
    // A usage mistake has its own exit status, 2. The error text is discarded to keep it out of
    // the test output.
    EXPECT_EQ(testsupport::RunCommand(kProgram + " --nonsense 2>/dev/null").status, 2);
}

TEST(DevServerProgramTest, StartFailsOnAPortInUseAndOnAStoreItCannotUse) {
    testsupport::TempDir dir;
    devserver::DevServerOptions options;
    options.port = 0;
    devserver::DevServer first(options);
    ASSERT_TRUE(first.Start());
    // The first server is still running, so the port it was given is certain to be taken.
    options.port = first.Port();
    devserver::DevServer second(options);
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.Port(), 0);

    // A folder is no store; nor is another program's SQLite file, which stays as it was.
    options.port = 0;
    options.dbPath = dir.Str();
    EXPECT_FALSE(devserver::DevServer(options).Start());
    const std::string foreign = dir.File("settings.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    // A text primary key makes SQLite add an index of its own, so the schema table has two rows:
    // the table and that index.
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    options.dbPath = foreign;
    EXPECT_FALSE(devserver::DevServer(options).Start());
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 2) << "its table and the table's index, nothing added";
    // The statement must be finalized first, because sqlite3_close refuses to close a connection
    // with open statements.
    sqlite3_finalize(count);
    sqlite3_close(db);
}

} // namespace
} // namespace devservertest
