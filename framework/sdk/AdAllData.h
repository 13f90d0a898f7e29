#pragma once

#include "framework/sdk/AdUrlData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Corvane::Internal {

/// The self-served advert list as the file server sends it: {"allAds": [{"id", "url", "icon",
/// "target"}, ...]}.
class AdAllData {
public:
    /// The usable entries, in list order.
    std::vector<AdUrlData> allAds;

    /// The list of a JSON text. Nothing, with a log line, when the text is not a JSON object or its
    /// "allAds" is present but not an array; a missing "allAds" is an empty list. Entries that cannot be
    /// used are dropped one by one (see AdUrlData::FromJson).
    static std::optional<AdAllData> Parse(std::string_view pText);
};

} // namespace Corvane::Internal
