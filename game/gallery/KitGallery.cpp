/*
 * Lays out a gallery of interface samples, one titled cell per entry of a static section table.
 * KitGallery::Start makes each cell and its stage, then calls the entry's build function, which
 * fills the stage with widgets and often a status line. Button and status callbacks outlive the
 * build call, so they capture handles or shared state, or look their views up again. The views
 * sample differs from the rest: it opens its views through the UI manager and only works out where
 * they should appear.
 */
#include "game/gallery/KitGallery.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/sdk/AdBtn.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/ui/TweenUtil.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UPageFixList.h"
#include "framework/ui/UScale.h"
#include "framework/ui/USpriteAnimationStep.h"
#include "game/gallery/BinkoCardSection.h"
#include "game/gallery/GalleryBackView.h"
#include "game/gallery/GalleryPopView.h"
#include "game/gallery/GalleryStatus.h"
#include "game/gallery/GalleryWidgets.h"
#include "game/gallery/SlotMachineSection.h"

#include <memory>
#include <string>

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

const Color kButton = Color::FromBytes(0x3A, 0x6E, 0xA5);
const Color kMuted = Color::FromBytes(0xB8, 0xC0, 0xD8);

/// The label under a stage that shows what `report` says.
void StatusLine(SceneObject& stage, const std::string& name, Vector2 center,
                std::function<std::string()> report) {
    // The report runs once right here to fill the label, so whatever it reads must be ready before
    // StatusLine is called. Later changes come through GalleryStatus.
    engine::Text* label = GalleryWidgets::Label(&stage, name, center, {320, 34}, report(), 22, kMuted);
    auto* status = label->Object().AddComponent<GalleryStatus>();
    status->label = label;
    // Moved last, because the call above still needs the function.
    status->report = std::move(report);
}

std::string StateName(const Corvane::UViewBase* view) {
    switch (view->uiLifeState) {
    case Corvane::ULifeState::Showing:
        return "shown";
    case Corvane::ULifeState::Hide:
        return "hidden";
    case Corvane::ULifeState::None:
        return "closed";
    // Any other life state counts as loading, so a state added to the enum would show as that too.
    default:
        return "loading";
    }
}

// ---- Views: a bottom-layer view with a top-layer view opened over it -----------------------------------

void BuildViews(SceneObject& stage) {
    // Turns the stage's world centre into an offset from the middle of a 720 x 1280 screen. For a
    // stage centred at world (180, 1005) this gives (-180, 365), so the bottom view centres at
    // (-200, 365) and the top one at (-130, 320).
    const Vector2 center = engine::RectTransform::Of(stage).WorldRect().Center() - Vector2{360, 640};
    // Both centres are set before the views open, because their OnInit functions read them.
    GalleryBackView::sCenter = center + Vector2{-20, 0};
    GalleryPopView::sCenter = center + Vector2{50, -45};
    Corvane::UIMgr& ui = Corvane::UIMgr::instance();
    ui.Open<GalleryBackView>();
    ui.Open<GalleryPopView>();

    GalleryWidgets::Button(&stage, "openPop", {-82, 122}, {150, 48}, "Open top", kButton,
                           [] { Corvane::UIMgr::instance().Open<GalleryPopView>(); });
    GalleryWidgets::Button(&stage, "toggleBack", {82, 122}, {150, 48}, "Bottom on/off", kButton, [] {
        Corvane::UIMgr& mgr = Corvane::UIMgr::instance();
        // Only a fully shown view is hidden; a hidden, closed or loading one is asked to open.
        if (Corvane::UViewFactory::Get<GalleryBackView>()->uiLifeState == Corvane::ULifeState::Showing) {
            mgr.Hide<GalleryBackView>();
        } else {
            mgr.Open<GalleryBackView>();
        }
    });
    StatusLine(stage, "status", {0, -132}, [] {
        return "bottom " + StateName(Corvane::UViewFactory::Get<GalleryBackView>()) + " · top " +
               StateName(Corvane::UViewFactory::Get<GalleryPopView>());
    });
}

// ---- Page list: three pages that a drag snaps to ---------------------------------------------------------

void BuildPages(SceneObject& stage) {
    constexpr int kPages = 3;
    constexpr float kWidth = 300.0f;
    SceneObject* view = GalleryWidgets::Rect(&stage, "pages", {0, 25}, {kWidth, 200});
    view->AddComponent<engine::Image>()->SetColor(Color::FromBytes(0x14, 0x18, 0x24));
    // The content is as wide as all the pages together, 900 for three pages of 300, while the view
    // shows one page's width.
    SceneObject* content = GalleryWidgets::Rect(view, "content", {0, 0}, {kWidth * kPages, 0});
    engine::RectTransform& rect = engine::RectTransform::Of(*content);
    // Anchors on the view's left edge and a left pivot make the content start flush with the first
    // page. The vertical stretch with a height delta of 0 gives it the view's full height.
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    // The position is set again after the pivot change, since it now refers to the content's left
    // edge instead of its centre.
    rect.SetAnchoredPosition({0, 0});
    const Color colours[kPages] = {Color::FromBytes(0x2E, 0x8B, 0x57), Color::FromBytes(0x8E, 0x44, 0xAD),
                                   Color::FromBytes(0xC0, 0x6C, 0x1C)};
    for (int i = 0; i < kPages; ++i) {
        const std::string name = "page" + std::to_string(i + 1);
        // Page offsets count from the content's centre: -300, 0 and 300. Each panel is 20 narrower
        // than its page, which leaves a margin of 10 on either side. The factor i - 1 centres
        // exactly three pages, so another count needs another offset.
        SceneObject* page = GalleryWidgets::Panel(content, name, {kWidth * (static_cast<float>(i) - 1.0f), 0},
                                                  {kWidth - 20, 180}, colours[i]);
        GalleryWidgets::Label(page, "label", {0, 0}, {kWidth - 20, 60}, "Page " + std::to_string(i + 1), 40);
    }
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(&rect);
    scroll->SetVertical(false);
    auto* list = view->AddComponent<Corvane::UPageFixList>();
    list->child = kPages;
    // Must equal the spacing used for the panels above, or the list would snap between pages.
    list->pageWidth = static_cast<int>(kWidth);
    list->sensitivity = 1.0f;
    engine::Handle<Corvane::UPageFixList> handle(list);
    const auto step = [handle](int by) {
        if (Corvane::UPageFixList* pages = handle.Get()) {
            // A negative index is treated as the first page, so from there ">" asks for page 1,
            // the second one. The status line applies the same rule before adding 1 for display.
            pages->PageTo(std::max(pages->currentPageIndex, 0) + by);
        }
    };
    GalleryWidgets::Button(&stage, "prev", {-110, -105}, {90, 44}, "<", kButton, [step] { step(-1); });
    GalleryWidgets::Button(&stage, "next", {110, -105}, {90, 44}, ">", kButton, [step] { step(1); });
    StatusLine(stage, "status", {0, -105}, [handle] {
        const Corvane::UPageFixList* pages = handle.Get();
        const int page = pages != nullptr ? std::max(pages->currentPageIndex, 0) + 1 : 1;
        // The total is written out here and has to follow kPages.
        return "page " + std::to_string(page) + " of 3";
    });
}

// ---- Sprite animation: digits frame by frame, a press-scale and a bobbing tween -------------------------

void BuildSprite(SceneObject& stage) {
    SceneObject* digits = GalleryWidgets::Rect(&stage, "digits", {-70, 30}, {64, 96});
    digits->AddComponent<engine::Image>();
    digits->AddComponent<Corvane::UScale>();
    auto* anim = digits->AddComponent<Corvane::USpriteAnimationStep>();
    // The sprites are added in order, so the picture index in the status line equals the digit
    // shown.
    for (int i = 0; i < 10; ++i) {
        anim->m_Sprites.push_back("number/number_" + std::to_string(i));
    }
    // The status text below repeats this rate as "4 a second"; change both together.
    anim->fps(4);
    SceneObject* bob =
        GalleryWidgets::Panel(&stage, "bob", {80, 30}, {60, 60}, Color::FromBytes(0xFF, 0xD2, 0x4A));
    Corvane::TweenUtil::UpDown(bob->GetTransform(), 30.0f, 0.8f);
    engine::Handle<Corvane::USpriteAnimationStep> handle(anim);
    GalleryWidgets::Button(&stage, "playPause", {0, -95}, {200, 48}, "Pause/play", kButton, [handle] {
        if (Corvane::USpriteAnimationStep* a = handle.Get()) {
            if (a->isPlay()) {
                a->Pause();
            } else {
                a->m_IsPlay = true;
            }
        }
    });
    StatusLine(stage, "status", {0, -135}, [handle] {
        const Corvane::USpriteAnimationStep* a = handle.Get();
        // Once the animation is gone the line goes blank.
        return a == nullptr ? std::string()
                            : "picture " + std::to_string(a->ShownIndex()) +
                                  (a->isPlay() ? ", 4 a second" : ", paused");
    });
}

// ---- Advert button: a rewarded advert of the mediation stand-in -------------------------------------------

void BuildAdvert(SceneObject& stage) {
    // The gallery opens on its own, without the loading scene's SDK step: start the manager (once).
    const std::string unit = engine::DeploymentSettings::Instance().Get("sdk.max.rewardUnitId");
    Corvane::CorvaneAd::Init(Corvane::AdRuntime::Max, {Corvane::AdUnit(Corvane::AdType::Reward, unit)}, true);

    SceneObject* root = GalleryWidgets::Rect(&stage, "adBtn", {0, 40}, {260, 90});
    root->SetActive(false); // wakes once its parts are set
    auto* button = root->AddComponent<Corvane::Kit::AdBtn>();
    SceneObject* show = GalleryWidgets::Rect(root, "Show", {0, 0}, {260, 90});
    show->AddComponent<engine::Image>()->SetColor(Color::FromBytes(0x2E, 0x8B, 0x57));
    GalleryWidgets::Label(show, "label", {0, 0}, {260, 90}, "Watch an advert", 28);
    SceneObject* loading =
        GalleryWidgets::Panel(root, "Loading", {0, 0}, {260, 90}, Color::FromBytes(0x55, 0x5B, 0x6E));
    GalleryWidgets::Label(loading, "label", {0, 0}, {260, 90}, "Loading an advert…", 26, kMuted);
    button->showGo.Set(show);
    button->loadingGo.Set(loading);
    // The two callbacks and the status line share ownership of this pair, which therefore lives on
    // after the build function returns. The first number counts rewards, the second adverts that
    // ended without one.
    auto tally = std::make_shared<std::pair<int, int>>(0, 0);
    button->onSuccessShowAd = [tally] { ++tally->first; };
    button->onFailShowAd = [tally] { ++tally->second; };
    // By now both child objects and both callbacks are in place, so the button wakes fully
    // configured.
    root->SetActive(true);
    StatusLine(stage, "status", {0, -60}, [tally] {
        return "rewards " + std::to_string(tally->first) + " · no reward " + std::to_string(tally->second);
    });
    GalleryWidgets::Label(&stage, "note", {0, -110}, {320, 34}, "rewarded advert of the stand-in", 20,
                          kMuted);
}

// ---- The game kits: a reel machine and a bingo card, scaled into their cells -----------------------------

void Fit(SceneObject* section, float scale) {
    // Scales the whole section, children included, about its own origin; a null section is
    // ignored.
    if (section != nullptr) {
        section->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

void BuildReels(SceneObject& stage) {
    // At 0.52 the section measures 312 x 228.8, so the width is the limit.
    Fit(SlotMachineSection::Create(stage), 0.52f); // 600 x 440 into the 320 x 300 stage
}

void BuildBingo(SceneObject& stage) {
    // At 0.39 the card measures 234 x 296.4, so here the height is the limit, just under the
    // stage's 300.
    Fit(BinkoCardSection::Create(stage), 0.39f); // 600 x 760
}

} // namespace

const std::vector<KitGallerySection>& KitGallery::Sections() {
    // Built on the first call and shared afterwards. The order decides which cell a section gets,
    // and the name becomes part of its object path.
    static const std::vector<KitGallerySection> sSections = {
        {"views", "Views on layers", BuildViews},    {"pagelist", "Page list", BuildPages},
        {"sprite", "Sprite animation", BuildSprite}, {"advert", "Advert button", BuildAdvert},
        {"reels", "Reel machine", BuildReels},       {"bingo", "Bingo card", BuildBingo},
    };
    return sSections;
}

void KitGallery::Start() {
    SceneObject* root = &Object();
    SceneObject* background =
        GalleryWidgets::Panel(root, "background", {0, 0}, {720, 1280}, Color::FromBytes(0x1B, 0x20, 0x30));
    // Stretched to the root's corners with no size delta, the background covers the root at any
    // size; the 720 x 1280 given above no longer matters.
    engine::RectTransform::Of(*background).SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(*background).SetSizeDelta({0, 0});
    GalleryWidgets::Label(root, "title", {0, 605}, {700, 60}, "Velmoor kit gallery", 44,
                          Color::FromBytes(0xFF, 0xD2, 0x4A));
    const std::vector<KitGallerySection>& sections = Sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const float column = static_cast<float>(i % 2);
        const float row = static_cast<float>(i / 2);
        // Index 3 is column 1, row 1, and lands at (180, 10). With cells of 340 x 360 the steps of
        // 360 and 380 leave gaps of 20. A seventh section would centre at y -750, below the edge
        // of a 1280-high screen at -640, so a fourth row needs a new layout.
        const Vector2 center{-180.0f + 360.0f * column, 390.0f - 380.0f * row};
        SceneObject* cell = GalleryWidgets::Panel(root, sections[i].name, center, {kCellWidth, kCellHeight},
                                                  Color::FromBytes(0x26, 0x2C, 0x40));
        GalleryWidgets::Label(cell, "title", {0, 155}, {kCellWidth, 40}, sections[i].title, 28);
        // The stage spans -175 to 125 in a cell that reaches from -180 to 180, which keeps it
        // clear of the title starting at 135.
        SceneObject* stage = GalleryWidgets::Rect(cell, "stage", {0, -25}, {320, 300});
        // An entry without a build function still gets its titled, empty cell.
        if (sections[i].build) {
            sections[i].build(*stage);
        }
    }
}
