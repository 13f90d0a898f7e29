#pragma once

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

/// The adapter of runs without adverts: the network is ready at once and every load fails, so the
/// instances retry with the back-off for ever and never have an advert. Also the stand-in manager before
/// Init (it has no instances then).
class DummyRuntime : public CorvaneAd {
public:
    DummyRuntime() = default;

protected:
    void OnInit() override;
    std::unique_ptr<AdInst> InstProvider(AdType pType, const std::string& pId) override;
};

} // namespace Corvane::Internal
