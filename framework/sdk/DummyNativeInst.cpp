/*
 * Stands in for a native advert, answering inside the call: loads fail, shows finish with the
 * standard result.
 */
#include "framework/sdk/DummyNativeInst.h"

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

void DummyNativeInst::Load() {
    AdInst::Load();
    OnComplateLoad(AdLoadResult::Failed);
}

void DummyNativeInst::Show() {
    AdInst::Show();
    showResult = CorvaneAd::standard;
    OnComplateShow();
}

} // namespace Corvane::Internal
