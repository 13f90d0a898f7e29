#pragma once

#include "engine/sdk/EventValues.h"
#include "framework/share/ExtraParameters.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Corvane::Share {

/// The one entry of the game's statistics: each report becomes an attribution event with the fifteen
/// standard fields and an analytics event of the same name, sent at once through CorvaneSDK::TrackEvent
/// (no queue, no file, no retry here). Main thread only.
class StatisticSpeaker {
public:
    /// The field map, made at the first report and reused by every later one; empty before.
    static inline std::optional<engine::EventValues> sAppsflyerEvents;

    /// Reports one event: pMsg is the event name (nothing is sent when it is empty), pTrigger what set it
    /// off, pResult its outcome ("success" or a JSON text). Extra parameters are not forwarded.
    static void Report(std::string_view pMsg, std::string_view pTrigger, std::string_view pResult,
                       const std::vector<ExtraParameters>& pArgs = {});
    /// Report with trigger "" and result "".
    static void Report(std::string_view pMsg, const std::vector<ExtraParameters>& pArgs);
    /// Forgets the field map, so that the next report makes it afresh with the fixed fields of that time
    /// (a new engine in tests).
    static void Clear() { sAppsflyerEvents.reset(); }
};

} // namespace Corvane::Share
