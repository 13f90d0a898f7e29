#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the table controller and the hub's scene components ("Velmoor", "NoticeManager",
/// "ActivityManager" with its "LuckyDrawsSpine" and "PlatformSwitchSpine") with the fields a scene file
/// may set.
void RegisterHubTypes(engine::TypeRegistry& registry);
