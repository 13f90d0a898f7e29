#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane {

/// Registers the framework's component types that scene and prefab files may name: the self-served
/// advert's player view "AdVideoPlayer" (template "VideoCanvas") and the advert test bench "TestAds".
void RegisterFrameworkTypes(engine::TypeRegistry& registry);

} // namespace Corvane
