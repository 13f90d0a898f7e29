/*
 * Maps each network to its member name, which CorvaneAd::Init logs when the network has no
 * adapter; an unlisted number such as 9 gives "9".
 */
#include "framework/sdk/AdRuntime.h"

namespace Corvane {

std::string ToString(AdRuntime pRuntime) {
    switch (pRuntime) {
    case AdRuntime::Editor:
        return "Editor";
    case AdRuntime::IronSource:
        return "IronSource";
    case AdRuntime::Mopub:
        return "Mopub";
    case AdRuntime::Union:
        return "Union";
    case AdRuntime::TapOn:
        return "TapOn";
    case AdRuntime::Dummy:
        return "Dummy";
    case AdRuntime::AdTiming:
        return "AdTiming";
    case AdRuntime::Max:
        return "Max";
    }
    return std::to_string(static_cast<int32_t>(pRuntime));
}

} // namespace Corvane
