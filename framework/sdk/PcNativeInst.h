#pragma once

#include "framework/sdk/AdInst.h"

namespace Corvane::Internal {

/// A desktop native advert: every load succeeds at once; a show completes at once without a reward.
class PcNativeInst : public AdInst {
public:
    using AdInst::AdInst;

    void Load() override;
    void Show() override;
};

} // namespace Corvane::Internal
