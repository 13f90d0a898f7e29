#pragma once

#include <cstdint>

namespace Corvane {

/// The framework's event ids. Ids are plain integers so that modules can add ranges of their own
/// (the UI framework computes its view events from kUIBase).
struct EventId {
    /// Default table, no arguments: the application goes to the background.
    static constexpr int32_t kAppPause = 1;
    /// Default table, no arguments: the application returns to the foreground.
    static constexpr int32_t kAppResume = 2;
    /// Default table, no arguments: the application quits.
    static constexpr int32_t kAppQuit = 3;
    /// Default table, no arguments: data are to be cleared.
    static constexpr int32_t kClearData = 10;
    /// SDK table, (PluginCmd command, std::string text): a message from the native side.
    static constexpr int32_t kMobileMsg = 11;
    /// Reserved for view events; not sent.
    static constexpr int32_t kUIOpen = 21;
    static constexpr int32_t kUIHide = 22;
    /// Default table, no arguments: the attribution SDK has finished its start-up.
    static constexpr int32_t kAppsflyer = 25;
    /// Module table: base of the ids the UI framework computes for view events.
    static constexpr int32_t kUIBase = 2000;
};

} // namespace Corvane
