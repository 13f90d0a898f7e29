#pragma once

#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

/// A headless engine with one root canvas; helpers build widgets and drive the pointer through real
/// frames.
class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiFixture() { mCanvas = MakeCanvas("canvas", 0); }

    engine::SceneObject* MakeCanvas(std::string name, int sortingOrder) {
        engine::SceneObject* object = mEngine.CreateObject(std::move(name));
        object->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
        return object;
    }

    /// An object under `parent` pinned at the parent's centre, offset by `center`, with a size.
    engine::SceneObject* MakeRect(engine::SceneObject* parent, std::string name, engine::Vector2 center,
                                  engine::Vector2 size) {
        engine::SceneObject* object = mEngine.CreateObject(std::move(name), parent);
        engine::RectTransform& rect = engine::RectTransform::Of(*object);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(center);
        return object;
    }

    /// MakeRect with an image that catches taps.
    engine::SceneObject* MakeImage(engine::SceneObject* parent, std::string name, engine::Vector2 center,
                                   engine::Vector2 size) {
        engine::SceneObject* object = MakeRect(parent, std::move(name), center, size);
        object->AddComponent<engine::Image>();
        return object;
    }

    /// Screen point of a canvas-centre offset.
    static engine::Vector2 Screen(engine::Vector2 offset) { return engine::Vector2(360.0f, 640.0f) + offset; }

    void Tap(engine::Vector2 screenPoint) {
        mEngine.QueueInput(engine::InputEventType::Press, screenPoint);
        mEngine.QueueInput(engine::InputEventType::Release, screenPoint);
        mEngine.RunFrame(kFrame);
    }

    /// Press at `from`, one drag event per frame along the way in `steps`, release at `to`.
    void Swipe(engine::Vector2 from, engine::Vector2 to, int steps) {
        mEngine.QueueInput(engine::InputEventType::Press, from);
        mEngine.RunFrame(kFrame);
        for (int i = 1; i <= steps; ++i) {
            mEngine.QueueInput(engine::InputEventType::Drag,
                               engine::Vector2::Lerp(from, to, float(i) / float(steps)));
            mEngine.RunFrame(kFrame);
        }
        mEngine.QueueInput(engine::InputEventType::Release, to);
        mEngine.RunFrame(kFrame);
    }

    engine::EventSystem& Events() { return mEngine.Service<engine::EventSystem>(); }

    engine::Engine mEngine;
    engine::SceneObject* mCanvas = nullptr;
};

} // namespace uitest
