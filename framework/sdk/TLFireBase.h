#pragma once

#include <string_view>

namespace Corvane {

/// The framework's wrapper of the analytics SDK (engine::Analytics). Static; main thread only.
class TLFireBase {
public:
    /// Whether the SDK has reported its dependencies available; events before that are dropped.
    static inline bool isInitOk = false;

    /// Starts the dependency check; an Available answer sets isInitOk. Failures are swallowed.
    static void Init();
    /// Logs an event of this name without parameters once the SDK is ready; failures are swallowed.
    static void TrackEvent(std::string_view pEvent);
};

} // namespace Corvane
