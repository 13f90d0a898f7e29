// Runs the real velmoor executable, kills it with SIGKILL in the middle of play, and starts it again on the
// same data directory: the progress on disk is one frame's save, and the next start puts it back.
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// velmoor run headless as a child, driven line by line through its standard input ("--script -").
class VelmoorChild {
public:
    explicit VelmoorChild(const testsupport::TempDir& data) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        const std::string binary = std::string(VELMOOR_BINARY_DIR) + "/app/velmoor";
        const std::string dataDir = data.Str();
        const std::string errors = data.File("stderr.txt");
        mPid = fork();
        if (mPid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) {
                dup2(err, STDERR_FILENO);
            }
            close(toChild[1]);
            close(fromChild[0]);
            execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", dataDir.c_str(), "--seconds",
                  "100000", "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        mIn = toChild[1];
        mOut = fromChild[0];
    }
    ~VelmoorChild() {
        if (mPid > 0) {
            Kill();
        }
        if (mIn >= 0) {
            close(mIn);
        }
        if (mOut >= 0) {
            close(mOut);
        }
    }
    VelmoorChild(const VelmoorChild&) = delete;
    VelmoorChild& operator=(const VelmoorChild&) = delete;

    bool Running() const { return mPid > 0; }

    /// Sends one command without waiting for its answer.
    void Send(const std::string& command) {
        const std::string line = command + "\n";
        ASSERT_EQ(write(mIn, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }

    /// Sends one command and returns its answer; a discarded json when none comes within `timeout`.
    nlohmann::json Ask(const std::string& command, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        Send(command);
        const std::optional<std::string> line = ReadLine(timeout);
        if (!line) {
            ADD_FAILURE() << "no answer to \"" << command << "\"";
            return nlohmann::json(nlohmann::json::value_t::discarded);
        }
        nlohmann::json answer = nlohmann::json::parse(*line, nullptr, false);
        EXPECT_FALSE(answer.is_discarded()) << "not JSON: " << *line;
        return answer;
    }

    /// The stored value of `key` as the running game sees it.
    nlohmann::json Get(const std::string& key) { return Ask("get " + key).value("value", nlohmann::json()); }

    /// Ends the process as a crash or a killed app would: no shutdown code runs.
    void Kill() {
        kill(mPid, SIGKILL);
        int status = 0;
        waitpid(mPid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        mPid = -1;
    }

private:
    std::optional<std::string> ReadLine(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const size_t end = mBuffer.find('\n');
            if (end != std::string::npos) {
                std::string line = mBuffer.substr(0, end);
                mBuffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd fd{mOut, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[65536];
            const ssize_t n = read(mOut, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            mBuffer.append(chunk, static_cast<size_t>(n));
        }
    }

    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    std::string mBuffer;
};

struct Position {
    float x, y, z;
};

// The positions of a stored ball string; every entry must hold `fields` finite numbers.
std::vector<Position> ParseBalls(const std::string& text, size_t fields) {
    std::vector<Position> balls;
    if (text.empty()) {
        return balls;
    }
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(text.find(',', begin), text.size());
        const std::string entry = text.substr(begin, end - begin);
        std::vector<float> values;
        size_t from = 0;
        for (;;) {
            const size_t to = std::min(entry.find('&', from), entry.size());
            float value = NAN;
            const auto result = std::from_chars(entry.data() + from, entry.data() + to, value);
            EXPECT_TRUE(result.ec == std::errc() && result.ptr == entry.data() + to && std::isfinite(value))
                << entry;
            values.push_back(value);
            if (to == entry.size()) {
                break;
            }
            from = to + 1;
        }
        EXPECT_EQ(values.size(), fields) << entry;
        if (values.size() >= 3) {
            balls.push_back({values[0], values[1], values[2]});
        }
        if (end == text.size()) {
            break;
        }
        begin = end + 1;
    }
    return balls;
}

// Runs frames until the game scene's controller has started and saved once.
void EnterGameScene(VelmoorChild& game) {
    for (int frame = 0; frame < 2000; ++frame) {
        if (game.Ask("find turntable").value("exists", false)) {
            // The scene became active at the end of the last frame; its start pass, the ball restore and
            // the first save run in the next one.
            game.Ask("frames 1");
            return;
        }
        game.Ask("frames 1");
    }
    FAIL() << "the game scene never started";
}

TEST(ProgressCrashTest, AKilledGameRestartsWithTheLastSavedBalancesAndBalls) {
    testsupport::TempDir data;
    const int startDollars = 4321;
    const int startGC = 77;
    const int startLottery = 555;
    int dollars = 0;
    int gc = 0;
    int lottery = 0;
    std::string smallBalls;
    std::string bigBalls;
    int ballCount = 0;
    int dropCount = 0;
    {
        VelmoorChild game(data);
        ASSERT_TRUE(game.Running());
        // Balances from an earlier session, as if the player had won them; the game scene reads them at
        // its start and the save timer writes them back every second.
        game.Ask("set DollarAmount int " + std::to_string(startDollars));
        game.Ask("set GCAmount int " + std::to_string(startGC));
        game.Ask("set LotteryAmount int " + std::to_string(startLottery));
        // A returning player: no first-run guide or gift over the table to catch the taps.
        game.Ask("set firstRedeemClick int 1");
        game.Ask("set firstGive int 1");
        EnterGameScene(game);
        game.Ask("wait 4");
        for (int drop = 0; drop < 5; ++drop) {
            game.Ask("tap 360 700");
            game.Ask("wait 0.4");
        }
        // Play on, and die in the middle of it.
        game.Send("wait 1000");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        game.Kill();
    }

    {
        std::unique_ptr<engine::SettingsStore> disk = engine::SettingsStore::Open(data.File("settings.db"));
        ASSERT_NE(disk, nullptr);
        // Play may have won prizes on top; balances only grow here.
        dollars = disk->GetInt("DollarAmount");
        gc = disk->GetInt("GCAmount");
        lottery = disk->GetInt("LotteryAmount");
        EXPECT_GE(dollars, startDollars);
        EXPECT_GE(gc, startGC);
        EXPECT_GE(lottery, startLottery);
        EXPECT_EQ(disk->GetInt("firstIntoGame"), 1);
        EXPECT_NE(disk->GetInt("curUTCTimeStamp"), 0);
        EXPECT_NE(disk->GetInt("lastLoginDate"), 0);
        smallBalls = disk->GetString("smallBallString");
        bigBalls = disk->GetString("bigBallString");
        ballCount = disk->GetInt("SurlusNormalBall");
        dropCount = disk->GetInt("dropNormalBallCount");
        EXPECT_GT(dropCount, 0);
        EXPECT_GT(ParseBalls(smallBalls, 3).size(), 10u) << smallBalls;
        EXPECT_FALSE(ParseBalls(bigBalls, 4).empty()) << bigBalls;
        EXPECT_GT(ballCount, 0);
    }

    VelmoorChild game(data);
    ASSERT_TRUE(game.Running());
    EnterGameScene(game);
    // The first save after the restore writes back exactly the balls that were restored, where they lay.
    const std::vector<Position> before = ParseBalls(smallBalls, 3);
    const std::vector<Position> after = ParseBalls(game.Get("smallBallString").get<std::string>(), 3);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.05f) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.05f) << i;
        EXPECT_NEAR(after[i].z, before[i].z, 0.05f) << i;
    }
    EXPECT_EQ(ParseBalls(game.Get("bigBallString").get<std::string>(), 4).size(),
              ParseBalls(bigBalls, 4).size());
    EXPECT_EQ(game.Get("DollarAmount"), dollars);
    EXPECT_EQ(game.Get("GCAmount"), gc);
    EXPECT_EQ(game.Get("LotteryAmount"), lottery);
    const nlohmann::json restored = game.Ask("dump").value("game", nlohmann::json::object());
    EXPECT_EQ(restored.value("dollars", -1), dollars);
    EXPECT_EQ(restored.value("gc", -1), gc);
    EXPECT_EQ(restored.value("lottery", -1), lottery);
    // The ball count and drop count come back once the opening second has passed.
    game.Ask("wait 1.5");
    const nlohmann::json table = game.Ask("dump").value("game", nlohmann::json::object());
    EXPECT_EQ(table.value("balls", -1), ballCount);
    EXPECT_EQ(table.value("dropCount", -1), dropCount);
    game.Ask("quit");
}

TEST(ProgressCrashTest, TimeAwayCreditsBallsOnTopOfTheStoredCountWhenConfirmed) {
    // Confirming at once comes before the table restores its counter at 1 s; confirming later comes
    // after it. Both must hand over the stored balls plus the credit.
    for (const char* when : {"wait 0", "wait 2"}) {
        SCOPED_TRACE(when);
        testsupport::TempDir data;
        {
            VelmoorChild game(data);
            ASSERT_TRUE(game.Running());
            EnterGameScene(game);
            game.Ask("wait 4");
            game.Ask("quit");
        }
        {
            std::unique_ptr<engine::SettingsStore> disk =
                engine::SettingsStore::Open(data.File("settings.db"));
            ASSERT_NE(disk, nullptr);
            // Away for 3000 s (ten recovery intervals) holding 10 balls.
            disk->SetInt("curUTCTimeStamp", static_cast<int>(std::time(nullptr)) - 3000);
            disk->SetInt("SurlusNormalBall", 10);
            ASSERT_TRUE(disk->Commit());
        }
        VelmoorChild game(data);
        ASSERT_TRUE(game.Running());
        EnterGameScene(game);
        game.Ask(when);
        EXPECT_TRUE(game.Ask("click GameCanvas/pop_offline_bg/pop_offline/btn_confirm").value("ok", false));
        game.Ask("wait 2");
        EXPECT_EQ(game.Ask("dump").value("game", nlohmann::json::object()).value("balls", -1), 20);
        EXPECT_EQ(game.Get("SurlusNormalBall"), 20);
        game.Ask("quit");
    }
}

} // namespace
