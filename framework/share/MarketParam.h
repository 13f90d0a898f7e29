#pragma once

#include "framework/share/PlayerAsset.h"

#include <string>
#include <vector>

namespace Corvane::Share {

/// What a game hands to PlovanaMarket::OpenMarket: its name on the platform, the balances to show and the
/// kind of redemption.
struct MarketParam {
    std::string appName;
    /// Empty: the platform gets MarketData::empty.
    std::vector<PlayerAsset> assets;
    int redeemType = 0;
};

} // namespace Corvane::Share
