/*
 * Supplies simulated adverts in place of a network. Initialisation completes inside OnInit itself,
 * and InstProvider picks the class that plays each advert type.
 */
#include "framework/sdk/PcRuntime.h"

#include "framework/sdk/PcFullInst.h"
#include "framework/sdk/PcNativeInst.h"
#include "framework/sdk/PcRewardInst.h"

namespace Corvane::Internal {

void PcRuntime::OnInit() {
    CallInitComplate();
}

std::unique_ptr<AdInst> PcRuntime::InstProvider(AdType pType, const std::string& pId) {
    switch (pType) {
    case AdType::Full:
        return std::make_unique<PcFullInst>(pType, pId);
    case AdType::Reward:
        return std::make_unique<PcRewardInst>(pType, pId);
    case AdType::Native:
        return std::make_unique<PcNativeInst>(pType, pId);
    // Splash has no simulated class and falls through to the plain AdInst.
    case AdType::Splash:
        break;
    }
    return std::make_unique<AdInst>(pType, pId);
}

} // namespace Corvane::Internal
