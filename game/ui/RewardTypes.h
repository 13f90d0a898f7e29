#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the advert popups, the offline popup, the gift, the guides and the zodiac panel's classes
/// under their class names, with the fields a scene file may set.
void RegisterRewardTypes(engine::TypeRegistry& registry);
