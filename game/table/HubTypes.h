#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the table controller and the hub's scene components ("Velmoor", "NoticeManager",
/// "ActivityManager" with its "LuckyDrawsSpine" and "PlatformSwitchSpine") and the notice item's
/// ("NoticeText", "DownPicture") with the fields a scene or prefab file may set.
void RegisterHubTypes(engine::TypeRegistry& registry);
