#pragma once

#include "engine/all/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/EventCenter.h"
#include "framework/ui/LayerCtrl.h"
#include "framework/ui/PanelMgr.h"
#include "framework/ui/UEvent.h"
#include "framework/ui/UViewFactory.h"
#include "framework/ui/UViewLoader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace uiframework {

/// A headless engine whose resources root is a fresh folder the test writes interface modules into;
/// the view registries start empty and are emptied again afterwards.
class UiAssetsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiAssetsFixture() : mEngine(engine::EngineOptions{"", mAssets.Str(), 1, {engine::RegisterEngineTypes}}) {
        Reset();
    }
    ~UiAssetsFixture() override { Reset(); }

    static void Reset() {
        Corvane::UViewLoader::ClearData();
        Corvane::UViewFactory::ClearData();
        Corvane::UEvent::ClearData();
        Corvane::LayerCtrl::sLayerTrans.clear();
        Corvane::PanelMgr::sMaskCount = 0;
        Corvane::EventCenter::ClearData();
    }

    /// Writes a resource file under the assets root.
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = mAssets.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    /// A module "name" whose templates are 200 x 200 images at the canvas centre that catch taps.
    void WriteModule(const std::string& module, const std::vector<std::string>& templates) {
        std::string list;
        for (const std::string& name : templates) {
            list += (list.empty() ? "\"" : ", \"") + module + "/" + name + "\"";
            Write("prefabs/" + module + "/" + name + ".json",
                  R"({"name": ")" + name +
                      R"(", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
                         {"type": "Image"}]})");
        }
        Write("ui_modules/" + module + ".json", R"({"templates": [)" + list + "]}");
    }

    testsupport::TempDir mAssets;
    engine::Engine mEngine;
};

} // namespace uiframework
