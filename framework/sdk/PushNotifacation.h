#pragma once

#include <cstdint>
#include <string>

namespace Corvane {

/// Local notifications. The game schedules none, so every operation leaves the device untouched.
class PushNotifacation {
public:
    /// Would schedule notification pId with a title and text at pTime (UTC seconds); does nothing.
    static void Add(int32_t pId, const std::string& pTitle, const std::string& pContent, int32_t pTime);
    /// Whether notification pId is scheduled; none ever is.
    static bool CheckID(int32_t pId);
    /// Would cancel the scheduled notifications; does nothing.
    static void CancelAll(int32_t pId);
};

} // namespace Corvane
