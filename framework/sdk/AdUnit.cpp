/*
 * Splits a ';' list into ad unit ids, keeping their order: "a;;b;" gives "a" and "b".
 */
#include "framework/sdk/AdUnit.h"

namespace Corvane {

AdUnit::AdUnit(AdType pType, std::string_view pIds) : type(pType) {
    while (!pIds.empty()) {
        const std::size_t end = pIds.find(kSeparator);
        const std::string_view piece = pIds.substr(0, end);
        if (!piece.empty()) {
            ids.emplace_back(piece);
        }
        // The last piece has no separator. Without this break, npos + 1 would wrap to 0, nothing
        // would be removed and the loop would never end.
        if (end == std::string_view::npos) {
            break;
        }
        pIds.remove_prefix(end + 1);
    }
}

} // namespace Corvane
