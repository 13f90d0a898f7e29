/*
 * Maps each advert type to its member name, used as the type part of AdInst::ToString.
 */
#include "framework/sdk/AdType.h"

namespace Corvane {

std::string ToString(AdType pType) {
    switch (pType) {
    case AdType::Splash:
        return "Splash";
    case AdType::Full:
        return "Full";
    case AdType::Reward:
        return "Reward";
    case AdType::Native:
        return "Native";
    }
    return std::to_string(static_cast<int32_t>(pType));
}

} // namespace Corvane
