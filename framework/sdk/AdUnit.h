#pragma once

#include "framework/sdk/AdType.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

/// The ad unit ids of one advert type that the ad manager loads and shows.
class AdUnit {
public:
    /// Ids separator of the one-string form.
    static constexpr char kSeparator = ';';

    /// A unit of pType with the ids of pIds, a list separated by ';' whose empty pieces are dropped.
    AdUnit(AdType pType, std::string_view pIds);

    AdType type;
    std::vector<std::string> ids;
};

} // namespace Corvane
