#pragma once

#include "framework/sdk/AdInst.h"

namespace Corvane::Internal {

/// A rewarded advert of the no-advert network: every load fails at once (and retries with the back-off).
class DummyRewardInst : public AdInst {
public:
    using AdInst::AdInst;

    void Load() override;
    void Show() override;
};

} // namespace Corvane::Internal
