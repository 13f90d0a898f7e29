/*
 * Holds the advert SDK the engine uses, building a LocalMediation from the deployment settings on
 * the first Get unless Set has installed another one before.
 */
#include "engine/sdk/MediationService.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/base/Log.h"
#include "engine/sdk/LocalMediation.h"

#include <cassert>

namespace engine {

Mediation& MediationService::Get() {
    if (!mMediation) {
        mMediation = std::make_unique<LocalMediation>(
            mEngine, MediationKnobs::FromSettings(DeploymentSettings::Instance()));
    }
    return *mMediation;
}

void MediationService::Set(std::unique_ptr<Mediation> mediation) {
    assert(mediation && "MediationService::Set needs a mediation SDK");
    // Still needed where NDEBUG removes the assert; a null here would otherwise discard the
    // current SDK.
    if (!mediation) {
        Log::Error("MediationService::Set was given no mediation SDK; keeping the current one");
        return;
    }
    mMediation = std::move(mediation);
}

} // namespace engine
