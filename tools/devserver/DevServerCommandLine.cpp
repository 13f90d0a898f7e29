/*
 * Turns the program's arguments into the options and faults the server starts with, and holds the
 * --help text. Parse walks the arguments once, left to right, writing into a result that begins
 * with the defaults; each option except --help takes the argument after it as its value. The first
 * bad argument ends the walk with a message and no result, so a caller never sees half-read
 * options.
 */
#include "tools/devserver/DevServerCommandLine.h"

#include <algorithm>
#include <cstdlib>

namespace devserver {

// An option given twice keeps its last value. --help only sets a flag and the walk goes on, so a
// bad argument after it still makes the parse fail.
std::optional<DevServerCommandLine> DevServerCommandLine::Parse(const std::vector<std::string>& args,
                                                                std::string& error) {
    DevServerCommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value it takes, so that the loop's ++i steps past it and does not
        // read it as an option. An empty value counts as a missing one; std::stoi, for one, could
        // not convert it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string port;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--port") {
            if (!value(port)) {
                return std::nullopt;
            }
            // The order matters: with at most five characters, all of them digits, std::stoi can
            // neither throw nor overflow, so the range is tested last. "65536" passes the first
            // two tests and fails the third; "-1" fails on its sign.
            if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(port) > 65535) {
                error = "--port needs a port from 0 to 65535, not \"" + port + "\"";
                return std::nullopt;
            }
            cl.options.port = std::stoi(port);
        } else if (a == "--host") {
            if (!value(cl.options.host)) {
                return std::nullopt;
            }
        } else if (a == "--tables") {
            if (!value(cl.options.tablesDir)) {
                return std::nullopt;
            }
        } else if (a == "--db") {
            if (!value(cl.options.dbPath)) {
                return std::nullopt;
            }
        } else if (a == "--pages") {
            if (!value(cl.options.pagesDir)) {
                return std::nullopt;
            }
        } else if (a == "--media") {
            if (!value(cl.options.mediaDir)) {
                return std::nullopt;
            }
        } else if (a == "--fault") {
            std::string word;
            if (!value(word)) {
                return std::nullopt;
            }
            if (!FaultInjector::KindFromOption(word, cl.fault)) {
                error = "--fault needs one of " + FaultInjector::OptionWords() + ", not \"" + word + "\"";
                return std::nullopt;
            }
        } else if (a == "--fault-routes") {
            std::string routes;
            if (!value(routes)) {
                return std::nullopt;
            }
            // The given routes replace the default "/"; if it stayed in the list, the fault would
            // still hit every route.
            cl.faultRoutes.clear();
            // Cuts the list at its commas. "/a,/b" gives "/a" (start 0, comma 2), then "/b" (start
            // 3, end 5), and start 6 ends the loop. The test is <= so that a trailing comma is
            // noticed: "/a," comes back with start 3, yields an empty route and is refused.
            for (size_t start = 0; start <= routes.size();) {
                // After the last comma find answers npos; min makes that the end of the text,
                // which also keeps comma + 1 from wrapping to 0.
                const size_t comma = std::min(routes.find(',', start), routes.size());
                const std::string route = routes.substr(start, comma - start);
                if (!route.starts_with('/') || route.starts_with("/dev/")) {
                    error = "--fault-routes needs paths starting with / (not /dev/), not \"" + route + "\"";
                    return std::nullopt;
                }
                cl.faultRoutes.push_back(route);
                start = comma + 1;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // To the server an empty dbPath means a store in memory, so the program fills in a file here
    // and its data outlives a restart.
    if (cl.options.dbPath.empty()) {
        cl.options.dbPath = DefaultDbPath();
    }
    return cl;
}

// Written by hand, not derived from Parse or the server's routes: a new option, default or
// endpoint has to be added here as well.
std::string DevServerCommandLine::Usage() {
    return "usage: velmoor-devserver [options]\n"
           "The game's outside servers on this machine: configuration tables, game server, pages, adverts.\n"
           "  --help          show this text\n"
           "  --port N        port to listen on (default 8765, the port of the shipped settings; 0: any "
           "free)\n"
           "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
           "  --tables DIR    the tables served under /config/ (default: the repository's assets/data)\n"
           "  --db FILE       the server's SQLite store (default $XDG_DATA_HOME/velmoor/devserver.db);\n"
           "                  a new file starts with one running activity and a few notices\n"
           "  --pages DIR     the pages' html, js and css (default: tools/devserver/pages)\n"
           "  --media DIR     the sample advert's advert.mp4 and advert_icon.png (default: assets/adverts)\n"
           "  --fault KIND    every request under the fault routes gets this fault from the start:\n"
           "                  refuse (closed without an answer), reset (closed mid-answer), stall (no\n"
           "                  answer until the server stops), 500, truncated (cut-off JSON), not-json,\n"
           "                  huge (a 50 MB body), redirect (to ftp://), trickle (a byte every 0.1 s)\n"
           "  --fault-routes P[,P...]  path prefixes the fault applies to (default /: every route but "
           "/dev/)\n"
           "\n"
           "Served:\n"
           "  GET  /config/{config,slot,wheel,zodiac}.txt      the configuration tables\n"
           "  POST /Prod/marketingActivity/init                 login: the account of an app and device\n"
           "  GET  /Prod/marketingActivity/userActivities?...   the running activity\n"
           "  POST /Prod/marketingActivity/userLottery          one draw, up to the activity's limit\n"
           "  GET  /Prod/marketingActivity/marquee?...          the notices, with avatar addresses\n"
           "  POST /Prod/marketingActivity/simpleBind           binds an outside identifier to an account\n"
           "  GET  /cash.html?value=&total=&dollar=&type=       the redemption page\n"
           "  GET  /activity.html                               the activity page of the in-app web view\n"
           "  GET  /index.html?a=PACKED                         the switch page\n"
           "  GET  /ads/ac_android.json                         the self-served advert list\n"
           "  GET  /avatar/N.png                                the notices' avatars (N = 1..8)\n"
           "\n"
           "Admin (JSON bodies sent as application/json, answers in the game server's envelope):\n"
           "  GET  /dev/state                 activity, notices, faults and request counts\n"
           "  POST /dev/fault                 {\"path\":\"/Prod/marketingActivity/marquee\",\n"
           "                                   "
           "\"kind\":\"ServerError|Garbage|Slow|Drop|Reset|Stall|Truncated|Huge|Redirect|\n"
           "                                   Trickle|None\",\"delaySeconds\":3}\n"
           "  POST /dev/faults/clear          clears every fault\n"
           "  POST /dev/notices               {\"content\":\"...\",\"avatar\":1..8}\n"
           "  POST /dev/notices/clear         removes every notice\n"
           "  POST /dev/activity              {\"activityId\",\"name\",\"beginTime\",\"endTime\" (ms),\n"
           "                                   \"targetValue\",\"targetRepeatTimes\",\"tips\",\"urlPath\"}\n"
           "  POST /dev/activity/clear        no running activity\n"
           "  GET  /dev/account?accountId=    (or ?appId=&deviceId=) an account's bindings and draws\n"
           "  GET  /dev/redemptions           the redemption page's requests\n"
           "  GET  /dev/requests              requests counted per path\n"
           "Ctrl-C or SIGTERM stops the server.\n";
}

// Only builds the path and creates nothing. A variable that is set but empty counts as unset; it
// would otherwise give a path at the file system's root.
std::string DevServerCommandLine::DefaultDbPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/velmoor/devserver.db";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/velmoor/devserver.db";
    }
    // With neither variable set the path is relative to the folder the program was started in.
    return ".velmoor/devserver.db";
}

} // namespace devserver
