/*
 * Switches off the parent object when a one-shot particle effect stops.
 */
#include "game/table/ParticleBase.h"

#include "engine/base/Handle.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleBase::Start() {
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (particles == nullptr) {
        engine::Log::Warning("ParticleBase: \"" + Object().Name() + "\" has no particle system");
        return;
    }
    // A looping effect would not end by itself, and the callback waits for that end.
    particles->SetLoop(false);
    // The handle lets the callback notice that this component is gone.
    particles->SetStoppedCallback([self = engine::Handle<ParticleBase>(this)] {
        if (!self) {
            return;
        }
        if (engine::SceneObject* parent = self->Object().Parent()) {
            parent->SetActive(false);
        }
    });
}
