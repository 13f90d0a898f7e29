/*
 * Runs the advert manager without a network: it reports ready straight from OnInit, having nothing
 * to wait for, and makes instances that answer by themselves.
 */
#include "framework/sdk/DummyRuntime.h"

#include "framework/sdk/DummyFullInst.h"
#include "framework/sdk/DummyNativeInst.h"
#include "framework/sdk/DummyRewardInst.h"

namespace Corvane::Internal {

void DummyRuntime::OnInit() {
    CallInitComplate();
}

std::unique_ptr<AdInst> DummyRuntime::InstProvider(AdType pType, const std::string& pId) {
    switch (pType) {
    case AdType::Full:
        return std::make_unique<DummyFullInst>(pType, pId);
    case AdType::Reward:
        return std::make_unique<DummyRewardInst>(pType, pId);
    case AdType::Native:
        return std::make_unique<DummyNativeInst>(pType, pId);
    case AdType::Splash:
        break;
    }
    return std::make_unique<AdInst>(pType, pId);
}

} // namespace Corvane::Internal
