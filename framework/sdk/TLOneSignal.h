#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Corvane {

/// The framework's wrapper of the push SDK (engine::Push): start-up with the app id of the SDK
/// configuration, the handlers and observers, user tags and the push user id. Static; main thread only.
class TLOneSignal {
public:
    /// Starts the SDK with the TOneSignal row's app id: no user consent needed, verbose log, no on-screen
    /// alerts, notifications in front shown as system notifications, the three handlers and three
    /// observers. Not guarded: a missing SDK configuration or row throws TLogger::Exception (the caller's
    /// start stops there).
    static void Init();
    /// Sends the members of the JSON object as tags (key -> the member's text); an empty set when the text
    /// is not a JSON object. Each tag is logged.
    static void SetTag(std::string_view text);
    /// Logs each tag, then sends them.
    static void SetTag(const std::map<std::string, std::string>& pData);
    /// The current subscription's user id ("" while the device is not registered); logged.
    static std::string GetPlayerId();
};

} // namespace Corvane
