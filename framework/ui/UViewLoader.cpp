/*
 * Brings a view from nothing to an object on its layer's canvas. Load copies the template at once
 * when the module is known; otherwise it queues the view under the module's name and asks
 * AssetHelper for the assets. OnViewLoadOver stores the templates, then instantiates the queued
 * views and runs their call-backs. The shared maps of requests, templates and sprite names are all
 * keyed by module, and uiLifeState tells Load whether a view is waiting, present or has to be
 * made.
 */
#include "framework/ui/UViewLoader.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "framework/core/TLogger.h"
#include "framework/ui/LayerCtrl.h"
#include "framework/ui/MainPanel.h"
#include "framework/ui/WinMgr.h"

namespace Corvane {

void UViewLoader::Load(UViewBase* pView, LoadOver pLoadOver) {
    // A view already waiting for its module is left alone, and the call-back of this second
    // request is not queued.
    if (pView == nullptr || pView->uiLifeState == ULifeState::Loading) {
        return;
    }
    // A view whose object went with its engine is instantiated again.
    const bool instantiated =
        pView->uiLifeState >= ULifeState::Instatiate && pView->viewObject.Get() != nullptr;
    if (!instantiated) {
        const std::string module = pView->moduleName();
        if (sLoadTemplates.find(module) == sLoadTemplates.end()) {
            // One load serves all the views waiting for a module: the first request starts it, and
            // later ones just join the queue. This has to be read before AddRequest, which creates
            // the queue's entry.
            const bool first = sLoadingRequest.find(module) == sLoadingRequest.end();
            AddRequest(pView, std::move(pLoadOver));
            // The request and the state are in place before the load starts, so an answer that
            // came at once would find the view in the queue, and its new state would not be
            // overwritten with Loading.
            pView->uiLifeState = ULifeState::Loading;
            if (first) {
                AssetHelper::LoadUI(module, OnViewLoadOver);
            }
            return;
        }
        if (!InstatiateUI(pView)) {
            return;
        }
    }
    // Reached with the object in place, whether it was there before or has just been copied, so
    // the call-back runs before Load returns.
    if (pLoadOver) {
        pLoadOver(pView);
    }
}

void UViewLoader::Unload(UViewBase* pView) {
    if (pView == nullptr) {
        return;
    }
    if (engine::SceneObject* go = pView->viewObject.Get()) {
        // Hidden first, so the view is inactive from here on, whenever the destruction itself
        // takes effect.
        go->SetActive(false);
        engine::Engine::Current().Destroy(go);
    }
    // The handles are reset and the state goes back to None, so the next Load makes a new copy;
    // the module's templates stay stored and no new asset load is needed for it.
    pView->viewObject.Reset();
    pView->rectTransform.Reset();
    pView->uiComps.Reset();
    pView->uiLifeState = ULifeState::None;
}

void UViewLoader::ClearData() {
    sLoadingRequest.clear();
    sLoadTemplates.clear();
    // Templates go with their map entries, but sprites are kept here by name alone, so each one is
    // handed back to AssetHelper before the names are dropped.
    for (const auto& [module, sprites] : sLoadSprites) {
        for (const std::string& sprite : sprites) {
            AssetHelper::UnloadAsset(sprite);
        }
    }
    sLoadSprites.clear();
}

void UViewLoader::AddRequest(UViewBase* pView, LoadOver pLoadOver) {
    sLoadingRequest[pView->moduleName()].emplace_back(pView, std::move(pLoadOver));
}

void UViewLoader::RemoveRequest(const std::string& pModuleName) {
    sLoadingRequest.erase(pModuleName);
}

// Returns null both for a module that has not been loaded and for a name it does not contain. The
// pointer belongs to sLoadTemplates and is valid until ClearData.
const engine::SceneObject* UViewLoader::GetTemplate(const UViewBase* pView) {
    const auto it = sLoadTemplates.find(pView->moduleName());
    if (it == sLoadTemplates.end()) {
        return nullptr;
    }
    const std::string name = pView->templateName();
    for (const auto& prefab : it->second) {
        if (prefab->Name() == name) {
            return prefab.get();
        }
    }
    return nullptr;
}

void UViewLoader::OnViewLoadOver(const std::string& pModuleName, std::vector<UIAsset> pAssets) {
    if (sLoadTemplates.find(pModuleName) != sLoadTemplates.end()) {
        TLogger::Error("重复加载 UI模块 " + pModuleName);
        return;
    }
    // The entry is made even if the module brings no prefab. Its presence marks the module as
    // loaded, so Load then looks for the template instead of asking for the assets again.
    auto& templates = sLoadTemplates[pModuleName];
    auto& sprites = sLoadSprites[pModuleName];
    for (UIAsset& asset : pAssets) {
        if (asset.prefab != nullptr) {
            templates.push_back(std::move(asset.prefab));
        } else if (asset.sprite != nullptr) {
            sprites.push_back(asset.name);
        }
    }
    const auto queued = sLoadingRequest.find(pModuleName);
    if (queued == sLoadingRequest.end()) {
        return;
    }
    // The queue leaves first: a call-back may ask for the module's views again.
    const auto requests = std::move(queued->second);
    RemoveRequest(pModuleName);
    for (const auto& [view, loadOver] : requests) {
        // A view whose template is missing is skipped without its call-back, and the rest of the
        // queue still gets its turn.
        if (InstatiateUI(view) && loadOver) {
            loadOver(view);
        }
    }
}

bool UViewLoader::InstatiateUI(UViewBase* pView) {
    const UViewOrder layer = pView->uiLayer();
    engine::SceneObject* parent = LayerCtrl::GetLayerTrans(layer);
    // The layer's parent may not exist before the first view is shown, so the canvas is created on
    // demand and the layer looked up again; if it is still null, the check below ends the attempt.
    if (parent == nullptr) {
        WinMgr::instance().CreateGameCanvas();
        parent = LayerCtrl::GetLayerTrans(layer);
    }
    const std::string name = pView->templateName();
    const engine::SceneObject* prefab = GetTemplate(pView);
    if (prefab == nullptr || parent == nullptr) {
        TLogger::Error("找不到预设 " + name);
        // Back to None, so that a later open asks again instead of showing a view without an object.
        pView->uiLifeState = ULifeState::None;
        return false;
    }
    // The parent canvas outlives scene loads; the copy keeps the template's rectangle (a reset of its
    // local pose would move the rectangle's anchored position).
    engine::SceneObject* go = engine::Engine::Current().Instantiate(*prefab, parent);
    if (go == nullptr) {
        pView->uiLifeState = ULifeState::None;
        return false;
    }
    go->SetName(name);
    pView->viewObject = go;
    pView->rectTransform = go->GetComponent<engine::RectTransform>();
    pView->uiComps = go->GetComponent<UCompsBase>();
    // A template with a canvas of its own is given its layer's sorting order; one without a canvas
    // is left as it is.
    if (auto* canvas = go->GetComponent<engine::Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(LayerCtrl::GetOrderLayer(layer));
    }
    // Set last, once the object and its handles are in place, because Load takes this state
    // together with a live object as proof that no copy is needed.
    pView->uiLifeState = ULifeState::Instatiate;
    return true;
}

} // namespace Corvane
