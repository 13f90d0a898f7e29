/*
 * Provides phone-style device services on a desktop through SDL, files in the data directory and
 * child processes. Both ids go through KeptId, which looks in memory, then in the file, and only
 * then makes a new one. Web addresses are checked in OpenUrl and handed to a replaceable launcher,
 * which by default ends in RunDetached. Advertising id answers are posted to the engine, so a
 * callback does not run inside the request.
 */
#include "engine/device/DesktopDevice.h"

#include "engine/base/Log.h"
#include "engine/base/Uuid.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {
namespace fs = std::filesystem;
} // namespace

DesktopDevice::DesktopDevice(Engine& engine) : mEngine(engine) {}

void DesktopDevice::Vibrate(int milliseconds) {
    // Prizes vibrate many times a minute; one line says the stand-in is asked, the rest would be noise.
    if (!mVibrated) {
        mVibrated = true;
        Log::Info("vibrate " + std::to_string(milliseconds) +
                  " ms (the desktop has no vibrator; later "
                  "vibrations are not logged)");
    }
}

void DesktopDevice::SetSleepTimeout(int seconds) {
    mSleepTimeout = seconds;
    // Only a window has a screen saver to hold off; headless there is nothing to do.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // Every value other than kNeverSleep turns the screen saver back on; the number of seconds
        // itself is only remembered.
        if (seconds == kNeverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

void DesktopDevice::SetNetworkReachability(Reachability reachability) {
    // Indexed by the enum's value, so the texts must stay in the order of Reachability.
    static const char* kNames[] = {"not reachable", "reachable via local area network",
                                   "reachable via carrier data network"};
    mReachability = reachability;
    Log::Info(std::string("network reachability set to ") + kNames[static_cast<int>(reachability)]);
}

void DesktopDevice::RequestAdvertisingId(AdvertisingIdCallback callback) {
    std::string id = KeptId("advertising_id", mAdvertisingId);
    // The id is fetched now and moved into the task, which therefore does not touch this device
    // when it runs.
    mEngine.Post([callback = std::move(callback), id = std::move(id)] {
        if (callback) {
            callback(id, true, "");
        }
    });
}

std::string DesktopDevice::UniqueDeviceId() {
    return KeptId("device_id", mDeviceId);
}

std::string DesktopDevice::KeptId(const char* fileName, std::string& cache) {
    if (!cache.empty()) {
        return cache;
    }
    if (mEngine.DataDir().empty()) {
        cache = NewUuid();
        Log::Info(std::string("no data directory: the ") + fileName + " lasts for this run only");
        return cache;
    }
    const fs::path file = fs::path(mEngine.DataDir()) / fileName;
    std::error_code ec;
    // With an error code, a failed check counts as "not there" and leads to a new id instead of an
    // exception.
    if (fs::exists(file, ec)) {
        std::string text = Resources::ReadFile(file.string()).value_or("");
        // The file is written with a closing newline, which must go before the UUID check.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (IsUuid(text)) {
            cache = text;
            return cache;
        }
        Log::Warning("the kept " + std::string(fileName) + " in " + file.string() +
                     " is damaged; making a new one");
    }
    cache = NewUuid();
    // Written beside the target and renamed over it, so an interrupted write does not leave a
    // half-written id under the real name. The inner block closes the stream before the rename.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << cache << '\n';
    }
    fs::rename(temp, file, ec);
    if (ec) {
        Log::Error("could not keep the " + std::string(fileName) + " in " + file.string() + ": " +
                   ec.message() + "; it lasts for this run only");
        fs::remove(temp, ec);
    }
    return cache;
}

bool DesktopDevice::OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        Log::Warning("not opening \"" + Log::Excerpt(Log::Address(url)) +
                     "\": only http and https addresses are opened");
        return false;
    }
    Log::Info("opening " + Log::Address(url) + " in the browser");
    // An empty launcher makes this false, like a launcher that fails.
    return mLauncher && mLauncher(std::string(url));
}

DesktopDevice::Launcher DesktopDevice::KeepInFile(std::string path) {
    return [path = std::move(path)](const std::string& url) {
        std::error_code error;
        fs::create_directories(fs::path(path).parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        const nlohmann::json line = {{"time", now}, {"url", url}};
        // The replace handler swaps invalid UTF-8 for a substitute character, where dump would
        // throw by default. Indent -1 keeps the record on one line.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        // Flushed before the test so that a failed write shows in the stream state. A folder that
        // could not be made is caught here too, since the open then fails.
        out.flush();
        if (!out) {
            Log::Error("browser stand-in: cannot write " + path);
            return false;
        }
        return true;
    };
}

bool DesktopDevice::LaunchBrowser(const std::string& url) {
    return RunDetached("xdg-open", url);
}

bool DesktopDevice::RunDetached(const std::string& program, const std::string& argument) {
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls follow.
    std::string file = program;
    std::string arg = argument;
    char* argv[] = {file.data(), arg.data(), nullptr};
    int pipeFds[2];
    // Close-on-exec lets a successful execvp close the write end by itself, which the parent sees
    // as end of file.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        Log::Error("cannot start " + program + ": " + std::strerror(errno));
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        Log::Error("cannot start " + program + ": " + std::strerror(errno));
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process exits at once, so the program is adopted by init and never waited for here.
        const pid_t launcher = fork();
        if (launcher == 0) {
            close(pipeFds[0]);
            execvp(argv[0], argv);
            // execvp returns only on failure. The reason goes through the pipe, because the parent
            // cannot wait for this grandchild.
            const int error = errno;
            [[maybe_unused]] ssize_t written = write(pipeFds[1], &error, sizeof error);
            // _exit skips the exit handlers and stdio buffers copied from the parent, which must
            // not run or be flushed twice.
            _exit(127);
        }
        _exit(launcher < 0 ? 1 : 0);
    }
    // The parent's own write end must be closed, or the read below would never reach end of file.
    close(pipeFds[1]);
    int status = 0;
    // Reaps the middle process so that no zombie remains; a signal merely restarts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without data once execvp has succeeded (close-on-exec); otherwise it carries errno.
    int error = 0;
    ssize_t got = 0;
    while ((got = read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(pipeFds[0]);
    // If the second fork failed, nobody wrote to the pipe and got is 0, which looks like success,
    // so the exit status is checked first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("cannot start " + program + ": fork failed");
        return false;
    }
    // For a program not found in PATH, the pipe delivers ENOENT and the result is false. True
    // means only that the program was started, not that it did its work.
    if (got > 0) {
        Log::Error("cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    return true;
}

} // namespace engine
