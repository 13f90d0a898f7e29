#pragma once

#include "tools/devserver/DevServer.h"

#include <optional>
#include <string>
#include <vector>

namespace devserver {

/// The options of the velmoor-devserver program.
struct DevServerCommandLine {
    bool help = false;
    DevServerOptions options;
    /// --fault: the fault every path under `faultRoutes` gets from the start.
    FaultKind fault = FaultKind::None;
    /// --fault-routes: path prefixes, "/" (every route) by default.
    std::vector<std::string> faultRoutes{"/"};

    /// Parses the arguments after the program name; nothing, with `error` set, on an unknown option or a
    /// bad value. Without --db the store is DefaultDbPath().
    static std::optional<DevServerCommandLine> Parse(const std::vector<std::string>& args,
                                                     std::string& error);
    /// The --help text, the /dev/ endpoints included.
    static std::string Usage();
    /// $XDG_DATA_HOME/velmoor/devserver.db, or ~/.local/share/velmoor/devserver.db: beside the game's data.
    static std::string DefaultDbPath();
};

} // namespace devserver
