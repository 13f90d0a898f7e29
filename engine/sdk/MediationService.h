#pragma once

#include "engine/core/EngineService.h"
#include "engine/sdk/Mediation.h"

#include <memory>

namespace engine {

class Engine;

/// The engine's advert mediation SDK: `engine.Service<MediationService>().Get()`. A LocalMediation with
/// the knobs of the deployment settings unless another one was set (tests set a recording one).
class MediationService : public EngineService {
public:
    explicit MediationService(Engine& engine) : mEngine(engine) {}

    /// The SDK in use; the LocalMediation is made on first use.
    Mediation& Get();
    /// Replaces the SDK in use; references to the old one become invalid. A null SDK is refused (asserted
    /// in debug builds, logged in release).
    void Set(std::unique_ptr<Mediation> mediation);
    /// Whether the desktop stand-in shows its adverts on screen and waits for the player to close them
    /// (window runs) or plays them unseen (headless runs, the default). Applies to the stand-in in use and
    /// to the one made later.
    void SetOnScreen(bool onScreen);

private:
    Engine& mEngine;
    std::unique_ptr<Mediation> mMediation;
    bool mOnScreen = false;
};

} // namespace engine
