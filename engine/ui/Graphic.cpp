#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Graphic::OnEnable() {
    GetEngine().Service<RenderWorld>().Join(*this);
}

void Graphic::OnDisable() {
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
}

} // namespace engine
