#pragma once

#include "framework/ui/AssetHelper.h"
#include "framework/ui/UViewBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {

/// Loads the interface modules of views and instantiates views from their templates. Main thread only.
class UViewLoader {
public:
    using LoadOver = std::function<void(UViewBase*)>;

    /// Instantiates the view (loading its module first when needed), then runs pLoadOver with it. A view
    /// already Loading is left alone: its first request is under way.
    static void Load(UViewBase* pView, LoadOver pLoadOver);
    /// Destroys the view's object; state None.
    static void Unload(UViewBase* pView);
    /// Drops every queue and template and unloads the modules' pictures.
    static void ClearData();

    /// Module name → views waiting for it, with their call-backs, in request order.
    static inline std::map<std::string, std::vector<std::pair<UViewBase*, LoadOver>>> sLoadingRequest;
    static inline std::map<std::string, std::vector<std::shared_ptr<const engine::SceneObject>>>
        sLoadTemplates;
    static inline std::map<std::string, std::vector<std::string>> sLoadSprites;

private:
    static void AddRequest(UViewBase* pView, LoadOver pLoadOver);
    static void RemoveRequest(const std::string& pModuleName);
    static const engine::SceneObject* GetTemplate(const UViewBase* pView);
    static void OnViewLoadOver(const std::string& pModuleName, std::vector<UIAsset> pAssets);
    /// Copies the view's template onto its layer; false (logged, state None) when it cannot.
    static bool InstatiateUI(UViewBase* pView);
};

} // namespace Corvane
