#pragma once

#include <csignal>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

/// Gives the test process an X display: the one named by DISPLAY, else a private Xvfb started on the first
/// call (it picks a free display number itself through -displayfd) and stopped when the process exits.
/// Child processes started afterwards inherit DISPLAY. Mesa's software GL renders on it.
class VirtualDisplay {
public:
    /// True when a display is available; `error` says why not otherwise.
    static bool Ensure(std::string& error) {
        // Test machines have no accessibility bus; GTK's bridge to it (web views) would keep what it
        // allocated for the attempt to reach it, for the leak checker to report.
        setenv("NO_AT_BRIDGE", "1", 0);
        static std::string sError;
        static const bool sReady = Start(sError);
        error = sError;
        return sReady;
    }

private:
    static pid_t& ServerPid() {
        static pid_t sPid = -1;
        return sPid;
    }

    static void StopServer() {
        if (ServerPid() > 0) {
            kill(ServerPid(), SIGTERM);
            waitpid(ServerPid(), nullptr, 0);
            ServerPid() = -1;
        }
    }

    static bool Start(std::string& error) {
        if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
            return true;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            error = "cannot make a pipe for Xvfb";
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            error = "cannot fork for Xvfb";
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1440x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        ServerPid() = pid;
        std::atexit(StopServer);
        std::string number;
        pollfd waitFor{fds[0], POLLIN, 0};
        while (poll(&waitFor, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            error = "Xvfb did not start (is the xvfb package installed? scripts/install-deps.sh installs it)";
            StopServer();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
};

} // namespace testsupport
