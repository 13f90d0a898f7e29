#pragma once

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Corvane {

/// The interface objects WinMgr creates; each reads as null until then and once its engine is gone.
class MainPanel {
public:
    /// The UI camera's object. The engine draws canvases over the screen without a camera, so it carries
    /// no camera of its own (one would draw the 3D world a second time).
    static inline engine::Handle<engine::SceneObject> uiCamera;
    /// The engine's pointer dispatcher, or nullptr before CreateGameCanvas.
    static inline engine::EventSystem* eventSystem = nullptr;
    static inline engine::Handle<engine::Canvas> bottomCanvas;
    static inline engine::Handle<engine::Canvas> middleCanvas;
    static inline engine::Handle<engine::Canvas> topCanvas;
    static inline engine::Handle<engine::Canvas> screenCanvas;
    static inline engine::Handle<engine::SceneObject> mainUI;
};

} // namespace Corvane
