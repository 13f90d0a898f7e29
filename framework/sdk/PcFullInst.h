#pragma once

#include "framework/sdk/AdInst.h"

namespace Corvane::Internal {

/// A desktop full-screen advert: every load succeeds at once and every show completes at once, watched.
class PcFullInst : public AdInst {
public:
    using AdInst::AdInst;

    void Load() override;
    void Show() override;
};

} // namespace Corvane::Internal
