#include "engine/sdk/MediationService.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/sdk/LocalMediation.h"

#include <cassert>

namespace engine {

Mediation& MediationService::Get() {
    if (!mMediation) {
        auto local = std::make_unique<LocalMediation>(
            mEngine, MediationKnobs::FromSettings(DeploymentSettings::Instance()));
        local->SetOnScreen(mOnScreen);
        mMediation = std::move(local);
    }
    return *mMediation;
}

void MediationService::SetOnScreen(bool onScreen) {
    mOnScreen = onScreen;
    // The cast gives null before the first Get and for other SDKs; then only the flag is stored.
    if (auto* local = dynamic_cast<LocalMediation*>(mMediation.get())) {
        local->SetOnScreen(onScreen);
    }
}

void MediationService::Set(std::unique_ptr<Mediation> mediation) {
    assert(mediation && "MediationService::Set needs a mediation SDK");
    if (!mediation) {
        Log::Error("MediationService::Set was given no mediation SDK; keeping the current one");
        return;
    }
    mMediation = std::move(mediation);
}

} // namespace engine
