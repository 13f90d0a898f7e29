#pragma once

#include <string>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Corvane {

/// Scene-object helpers of the framework, on the current engine. Main thread only.
class TransUtil {
public:
    /// Creates an empty object named pName that survives scene loads (the engine owns it), at the origin
    /// with identity rotation and unit scale.
    static engine::SceneObject* CreateDontSaveGo(const std::string& pName);
    /// Copies pTemplate (a live object or a prefab template) under pParent, or at the root when pParent is
    /// nullptr, keeps the copy across scene loads and resets its local transform. Under a parent the copy
    /// lives as long as that parent. nullptr (and an error line) when pTemplate is missing.
    static engine::SceneObject* InstatiateDontSave(const engine::SceneObject* pTemplate,
                                                   engine::SceneObject* pParent);
    /// Moves pChild under pParent (nullptr: to the root) and resets its local transform; pIndex 1 makes it
    /// the first child, 2 the last, anything else leaves it where it lands.
    static void SetParent(engine::SceneObject* pChild, engine::SceneObject* pParent, int pIndex);
    /// Destroys every child of pGo, the last first; nothing when pGo is nullptr.
    static void ClearChild(engine::SceneObject* pGo);
    /// Identity local rotation, zero local position, unit local scale.
    static void ResetTransform(engine::Transform& pOrigin);
};

} // namespace Corvane
