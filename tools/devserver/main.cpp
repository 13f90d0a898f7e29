// velmoor-devserver: the game's outside servers on this machine (see --help and README.md beside this
// file).

#include "engine/base/Log.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerCommandLine.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pthread.h>

int main(int argc, char** argv) {
    std::string error;
    const auto cl =
        devserver::DevServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "velmoor-devserver: %s\n%s", error.c_str(),
                     devserver::DevServerCommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(devserver::DevServerCommandLine::Usage().c_str(), stdout);
        return 0;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(cl->options.dbPath).parent_path(), ignored);

    // Blocked before any thread starts, so every thread inherits the mask and the stop signals reach only
    // the sigwait below; SIGPIPE (a client that went away) must never end the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    devserver::DevServer server(cl->options);
    if (!server.Start()) {
        return 1;
    }
    if (cl->fault != devserver::FaultKind::None) {
        for (const std::string& route : cl->faultRoutes) {
            server.SetFault(route, {cl->fault, 0});
        }
        engine::Log::Info(std::string("devserver: fault ") + devserver::FaultInjector::KindName(cl->fault) +
                          " on every path under " + std::to_string(cl->faultRoutes.size()) + " route(s)");
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    engine::Log::Info(std::string("devserver: ") + (signal == SIGINT ? "interrupted" : "terminated") +
                      ", stopping");
    server.Stop();
    return 0;
}
