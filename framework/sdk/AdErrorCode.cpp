/*
 * Maps each AdErrorCode to its member name; the switch has no default, so a value cast from an
 * unlisted number such as 9 runs past it and becomes "9".
 */
#include "framework/sdk/AdErrorCode.h"

namespace Corvane {

std::string ToString(AdErrorCode pCode) {
    switch (pCode) {
    case AdErrorCode::None:
        return "None";
    case AdErrorCode::CanNotLoad:
        return "CanNotLoad";
    case AdErrorCode::Loading:
        return "Loading";
    case AdErrorCode::NotInstance:
        return "NotInstance";
    case AdErrorCode::ShowErr:
        return "ShowErr";
    case AdErrorCode::NoImpressionData:
        return "NoImpressionData";
    }
    return std::to_string(static_cast<int32_t>(pCode));
}

} // namespace Corvane
