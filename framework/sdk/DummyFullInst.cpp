/*
 * Stands in for a full-screen advert by reporting a failed load or a standard finished show within
 * the call.
 */
#include "framework/sdk/DummyFullInst.h"

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

void DummyFullInst::Load() {
    AdInst::Load();
    OnComplateLoad(AdLoadResult::Failed);
}

void DummyFullInst::Show() {
    AdInst::Show();
    showResult = CorvaneAd::standard;
    OnComplateShow();
}

} // namespace Corvane::Internal
