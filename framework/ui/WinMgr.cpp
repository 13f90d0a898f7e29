/*
 * Builds the fixed objects the views are shown on and publishes them twice: MainPanel's static
 * fields hold the canvases, event system and camera, while LayerCtrl's table maps each layer to
 * its canvas object.
 */
#include "framework/ui/WinMgr.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/TLogger.h"
#include "framework/core/TransUtil.h"
#include "framework/ui/LayerCtrl.h"
#include "framework/ui/MainPanel.h"

namespace Corvane {

namespace {

engine::Handle<engine::Canvas> MakeCanvas(const char* name, UViewOrder layer) {
    engine::SceneObject* go = TransUtil::CreateDontSaveGo(name);
    LayerCtrl::ToUILayer(go);
    engine::RectTransform::Of(*go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(LayerCtrl::GetOrderLayer(layer));
    // Plain assignment: a second canvas for the same layer would replace the first one's entry
    // here.
    LayerCtrl::sLayerTrans[layer] = go;
    return canvas;
}

} // namespace

WinMgr& WinMgr::instance() {
    static WinMgr sInstance;
    return sInstance;
}

void WinMgr::CreateGameCanvas() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Error("WinMgr.CreateGameCanvas without an engine");
        return;
    }
    // The middle canvas stands for the whole set, since LayoutCanvas runs last, after the event
    // system and camera are made.
    if (MainPanel::middleCanvas.Get() != nullptr) {
        return;
    }
    TransUtil::CreateDontSaveGo("EventSystem");
    MainPanel::eventSystem = &engine->Service<engine::EventSystem>();
    MainPanel::uiCamera = TransUtil::CreateDontSaveGo("UICamera");
    LayoutCanvas();
}

// Has no guard of its own against a repeated call; CreateGameCanvas checks first. UViewOrder::Base
// gets no canvas here.
void WinMgr::LayoutCanvas() {
    MainPanel::bottomCanvas = MakeCanvas("BottomCanvas", UViewOrder::Bottom);
    MainPanel::middleCanvas = MakeCanvas("MiddleCanvas", UViewOrder::Middle);
    MainPanel::topCanvas = MakeCanvas("TopCanvas", UViewOrder::Top);
    MainPanel::screenCanvas = MakeCanvas("ScreenCanvas", UViewOrder::Screen);
}

} // namespace Corvane
