#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Settings shared by a UI object and everything below it: an alpha that multiplies theirs, whether
/// controls below may be used, and whether widgets below catch taps. Groups nest: alphas multiply, and
/// a single group that forbids interaction or raycasts anywhere above a widget wins. Alpha does not
/// decide hits: a fully transparent group still catches taps unless it stops blocking raycasts.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    /// The UI families this type belongs to (see Component::FamilyBits).
    static constexpr uint32_t kCanvasGroupFamily = 2u;
    uint32_t FamilyBits() const override { return kCanvasGroupFamily; }

    float Alpha() const { return mAlpha; }
    /// Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool value) { mInteractable = value; }
    bool BlocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { mBlocksRaycasts = value; }

    /// The product of the alphas of the enabled groups on `object` and above it.
    static float GroupAlpha(const SceneObject& object);
    /// False when an enabled group on `object` or above it is not interactable.
    static bool GroupsAllowInteraction(const SceneObject& object);
    /// False when an enabled group on `object` or above it does not block raycasts.
    static bool GroupsBlockRaycasts(const SceneObject& object);

private:
    float mAlpha = 1.0f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
};

} // namespace engine
