#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane {

/// Registers the framework's component types that scene and prefab files may name: the self-served
/// advert's player view "AdVideoPlayer" (template "VideoCanvas") and the advert test bench "TestAds".
/// Register the engine's types first: the framework's named widgets ("UImage", "UInputField2", ...) take
/// the scene fields of the engine widgets they derive from.
void RegisterFrameworkTypes(engine::TypeRegistry& registry);

} // namespace Corvane
