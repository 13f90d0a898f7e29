#pragma once

#include "framework/sdk/AdInst.h"

namespace Corvane::Internal {

/// A rewarded ad unit of the mediation SDK.
class MaxRewardInst : public AdInst {
public:
    using AdInst::AdInst;

    /// Marks the instance loading and asks the SDK to load the ad unit.
    void Load() override;
    /// Shows the ad unit when the SDK has its advert ready; when it has none the show ends at once with
    /// ShowErr, so the caller is answered and the instance loads again.
    void Show() override;
};

} // namespace Corvane::Internal
