#pragma once

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

/// The adapter of desktop and editor runs: the network is ready at once, every advert loads at once and
/// every show completes at once (full and rewarded watched, native without reward).
class PcRuntime : public CorvaneAd {
public:
    PcRuntime() = default;

protected:
    void OnInit() override;
    std::unique_ptr<AdInst> InstProvider(AdType pType, const std::string& pId) override;
};

} // namespace Corvane::Internal
