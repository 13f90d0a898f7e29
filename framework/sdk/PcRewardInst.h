#pragma once

#include "framework/sdk/AdInst.h"

namespace Corvane::Internal {

/// A desktop rewarded advert: every load succeeds at once and every show completes at once, rewarded.
class PcRewardInst : public AdInst {
public:
    using AdInst::AdInst;

    void Load() override;
    void Show() override;
};

} // namespace Corvane::Internal
