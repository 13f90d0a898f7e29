#pragma once

namespace engine {

class TypeRegistry;

/// Registers the UI components (Canvas, RectTransform, CanvasGroup, Image, RawImage, SkeletonGraphic, Text,
/// Button, Toggle, ToggleGroup, Slider, InputField, ScrollRect, HorizontalLayoutGroup) under their class
/// names, with the fields a scene file may set. References to other objects (a scroll view's "content", a
/// slider's "fillRect") are paths relative to the component's object; ".." climbs.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace engine
