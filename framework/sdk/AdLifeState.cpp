/*
 * Maps each state to its member name. The cases follow an ad unit's usual cycle, from None through
 * a load and a show to RequestFinish, after which CorvaneAd::Finish sets None again.
 */
#include "framework/sdk/AdLifeState.h"

namespace Corvane {

std::string ToString(AdLifeState pState) {
    switch (pState) {
    case AdLifeState::None:
        return "None";
    case AdLifeState::RequestLoad:
        return "RequestLoad";
    case AdLifeState::Loading:
        return "Loading";
    case AdLifeState::Loaded:
        return "Loaded";
    case AdLifeState::RequestReady:
        return "RequestReady";
    case AdLifeState::RequestShow:
        return "RequestShow";
    case AdLifeState::Complate:
        return "Complate";
    case AdLifeState::RequestFinish:
        return "RequestFinish";
    }
    return std::to_string(static_cast<int32_t>(pState));
}

} // namespace Corvane
