/*
 * Fills the engine's type registry with the components that scene and prefab files may name, each
 * under the text written in those files. An entry with scene fields brings a function that copies
 * them into the component, handing over the member's present value as the fallback, so a field the
 * scene leaves out keeps its default. Widgets built on an engine widget go through RegisterWidget,
 * which reuses the engine type's registration, and the layouts share one field reader. All of it
 * depends on the engine's own types being in the registry beforehand.
 */
#include "framework/sdk/FrameworkTypes.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "framework/sdk/AdBtn.h"
#include "framework/sdk/AdVideoPlayer.h"
#include "framework/sdk/TestAds.h"
#include "framework/ui/IphoneXAdapter.h"
#include "framework/ui/PanelBase.h"
#include "framework/ui/UCompsBase.h"
#include "framework/ui/UILayout.h"
#include "framework/ui/UImage.h"
#include "framework/ui/UInputField.h"
#include "framework/ui/UInputField2.h"
#include "framework/ui/UPageFixList.h"
#include "framework/ui/URawImage.h"
#include "framework/ui/UScale.h"
#include "framework/ui/USlider.h"
#include "framework/ui/USpriteAnimationStep.h"
#include "framework/ui/UText.h"
#include "framework/ui/UThreeDListener.h"
#include "framework/ui/UToggle.h"
#include "framework/ui/UToggleGroup.h"

namespace Corvane {

namespace {

/// The named widget T takes the scene fields of the engine widget it derives from.
template <typename T>
void RegisterWidget(engine::TypeRegistry& registry, const char* name, const char* base) {
    // A false answer costs just this one widget: the error is logged and the remaining
    // registrations go on. A wrong start-up order therefore shows as log lines, six when none of
    // the engine widgets is registered, and does not stop the start.
    if (!registry.RegisterLike<T>(name, base)) {
        engine::Log::Error(std::string("the framework widget ") + name + " needs the engine's " + base +
                           " registered first; scenes cannot name it");
    }
}

// One reader serves each layout type that has these four members, so a layout with further scene
// fields needs its own Register call. A scene that gives only "spacing" changes that member and
// keeps the other three.
template <typename T> void RegisterLayout(engine::TypeRegistry& registry, const char* name) {
    registry.Register<T>(name, [](T& c, const engine::ComponentFields& f) {
        c.padding = f.Float("padding", c.padding);
        c.spacing = f.Vec2("spacing", c.spacing);
        c.cellSize = f.Vec2("cellSize", c.cellSize);
        c.fitContent = f.Bool("fitContent", c.fitContent);
    });
}

} // namespace

void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
    using engine::ComponentFields;
    registry.Register<Internal::AdVideoPlayer>("AdVideoPlayer",
                                               [](Internal::AdVideoPlayer& c, const ComponentFields& f) {
                                                   // Ref gets the member itself and no fallback, unlike
                                                   // the value readers. The quoted names are the ones
                                                   // scene files hold: a C++ member can be renamed
                                                   // freely, but changing the text cuts existing scenes
                                                   // off from it.
                                                   f.Ref("vPlayer", c.vPlayer);
                                                   f.Ref("mImg", c.mImg);
                                                   f.Ref("mCoolGo", c.mCoolGo);
                                                   f.Ref("mCoolLabel", c.mCoolLabel);
                                                   f.Ref("mCloseGo", c.mCloseGo);
                                                   f.Ref("mSoundGo", c.mSoundGo);
                                                   f.Ref("mSoundOnGo", c.mSoundOnGo);
                                                   f.Ref("mSoundOffGo", c.mSoundOffGo);
                                                   f.Ref("mDownloadGo", c.mDownloadGo);
                                                   f.Ref("mIcon", c.mIcon);
                                               });
    registry.Register<TestAds>("TestAds", [](TestAds& c, const ComponentFields& f) {
        f.Ref("initBtn", c.initBtn);
        f.Ref("loadFullBtn", c.loadFullBtn);
        f.Ref("showFullBtn", c.showFullBtn);
        f.Ref("loadRewardBtn", c.loadRewardBtn);
        f.Ref("showRewardBtn", c.showRewardBtn);
    });
    registry.Register<Kit::AdBtn>("AdBtn", [](Kit::AdBtn& c, const ComponentFields& f) {
        f.Ref("showGo", c.showGo);
        f.Ref("loadingGo", c.loadingGo);
    });
    registry.Register<UCompsBase>("UCompsBase");
    registry.Register<PanelBase>("PanelBase", [](PanelBase& c, const ComponentFields& f) {
        // The scene names this field flat, as "isMask", although the member sits inside the
        // panel's data.
        c.data.isMask = f.Bool("isMask", c.data.isMask);
    });
    registry.Register<UScale>("UScale");
    registry.Register<UThreeDListener>("UThreeDListener");
    // None of the six widgets uses another framework type as its base, so their order among
    // themselves is free.
    RegisterWidget<UImage>(registry, "UImage", "Image");
    RegisterWidget<UText>(registry, "UText", "Text");
    RegisterWidget<URawImage>(registry, "URawImage", "RawImage");
    RegisterWidget<USlider>(registry, "USlider", "Slider");
    RegisterWidget<UInputField>(registry, "UInputField", "InputField");
    // Shares the base "InputField" with UInputField: both accept the same scene fields and differ
    // only in the C++ type created.
    RegisterWidget<UInputField2>(registry, "UInputField2", "InputField");
    registry.Register<USpriteAnimationStep>(
        "USpriteAnimationStep", [](USpriteAnimationStep& c, const ComponentFields& f) {
            // StringList takes no fallback, so the check keeps the component's own list when the
            // scene has no "sprites".
            if (f.Has("sprites")) {
                c.m_Sprites = f.StringList("sprites");
            }
            // The rate goes through the component's fps function instead of straight into m_FPS,
            // so whatever that function does also happens for scene values. It is called even
            // without an "fps" field, then with the rate already held.
            c.fps(f.Int("fps", c.m_FPS));
            c.m_IsPlay = f.Bool("isPlay", c.m_IsPlay);
            c.m_IsLoop = f.Bool("isLoop", c.m_IsLoop);
            c.m_IsSnap = f.Bool("isSnap", c.m_IsSnap);
            c.m_IsDestroyOnFinish = f.Bool("isDestroyOnFinish", c.m_IsDestroyOnFinish);
        });
    registry.Register<UPageFixList>("UPageFixList", [](UPageFixList& c, const ComponentFields& f) {
        c.child = f.Int("child", c.child);
        c.pageWidth = f.Int("pageWidth", c.pageWidth);
        c.smooting = f.Float("smooting", c.smooting);
        c.sensitivity = f.Float("sensitivity", c.sensitivity);
    });
    registry.Register<UToggle>("UToggle", [](UToggle& c, const ComponentFields& f) {
        f.Ref("background", c.background);
        f.Ref("foreground", c.foreground);
        f.Ref("cursor", c.cursor);
        c.isOn = f.Bool("isOn", c.isOn);
    });
    registry.Register<UToggleGroup>("UToggleGroup", [](UToggleGroup& c, const ComponentFields& f) {
        c.firstSelect = f.Bool("firstSelect", c.firstSelect);
    });
    RegisterLayout<UILayoutHorizontal>(registry, "UILayoutHorizontal");
    RegisterLayout<UILayoutHorizontalTiled>(registry, "UILayoutHorizontalTiled");
    RegisterLayout<UILayoutVertical>(registry, "UILayoutVertical");
    RegisterLayout<UILayoutVerticalTiled>(registry, "UILayoutVerticalTiled");
    registry.Register<IphoneXAdapter>("IphoneXAdapter", [](IphoneXAdapter& c, const ComponentFields& f) {
        c.type = f.Int("type", c.type);
        c.pos = f.Float("pos", c.pos);
        c.height = f.Float("height", c.height);
        f.Ref("targetTransform", c.targetTransform);
    });
}

} // namespace Corvane
