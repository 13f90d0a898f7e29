/*
 * Builds a small slot machine in code and runs its spins. Create makes the reels, the status label
 * and the button, then adds the section and connects both the reels' callbacks and the button to
 * it. Spin starts the reels together and schedules their stops one after another; the reels report
 * back through OnReel, which counts stops and shows the result after the last. Reels and label are
 * found by object path, so the names given in Create matter to the other methods.
 */
#include "game/gallery/SlotMachineSection.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gallery/GalleryWidgets.h"
#include "game/slots/SlotMachine.h"

#include <string>

namespace {

constexpr float kItemSize = 120.0f;
constexpr float kItemDistance = 130.0f;
constexpr int kItemCount = 6;
// Reel centres lie 150 apart and items are 120 wide, which leaves 30 between neighbouring reels.
constexpr float kReelGap = 150.0f;

} // namespace

engine::SceneObject* SlotMachineSection::Create(engine::SceneObject& parent) {
    engine::SceneObject* root =
        GalleryWidgets::Rect(&parent, "SlotMachineSection", {0.0f, 0.0f}, {600.0f, 440.0f});
    root->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(40, 24, 70));
    // The section's component is added last, inactive, so the reels exist when it is configured.
    engine::SceneObject* window = GalleryWidgets::Rect(root, "window", {0.0f, 50.0f}, {460.0f, 140.0f});
    window->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(230, 224, 240));
    window->AddComponent<engine::Mask>();
    for (int reelIndex = 0; reelIndex < kReelCount; ++reelIndex) {
        const std::string name = "reel" + std::to_string(reelIndex + 1);
        // Reel indexes 0, 1 and 2 give x offsets of -150, 0 and 150, centred in the window.
        engine::SceneObject* column = GalleryWidgets::Rect(
            window, name, {(static_cast<float>(reelIndex) - 1.0f) * kReelGap, 0.0f}, {kItemSize, 0.0f});
        engine::SceneObject* item =
            GalleryWidgets::Rect(column, "item", {0.0f, 0.0f}, {kItemSize, kItemSize});
        item->AddComponent<engine::Image>();
        // The column is switched off before the reel component is added and on again once its
        // fields are set, so the reel does not wake half configured.
        column->SetActive(false);
        auto* reel = column->AddComponent<Corvane::Kit::SlotMachine>();
        reel->mItemCount = kItemCount;
        reel->mItemDistance = kItemDistance;
        reel->mIsRandom = true;
        // Picture files count from 1 but the list counts from 0: a stop index of 0 means symbol_1.
        for (int code = 1; code <= kPictureCount; ++code) {
            reel->mShowSprites.push_back("slots/symbol_" + std::to_string(code));
        }
        reel->mItemParent.Set(column);
        reel->mDefaultItem.Set(item);
        column->SetActive(true);
    }
    GalleryWidgets::Label(root, "status", {0.0f, -70.0f}, {560.0f, 50.0f}, "Press spin", 32);
    engine::SceneObject* spin = GalleryWidgets::Rect(root, "spin", {0.0f, -160.0f}, {220.0f, 80.0f});
    spin->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(220, 60, 60));
    spin->AddComponent<engine::Button>();
    GalleryWidgets::Label(spin, "label", {0.0f, 0.0f}, {220.0f, 80.0f}, "SPIN", 32);
    // Added after the reels because the loop below reaches them through the section, and Reel
    // searches the finished object tree.
    auto* section = root->AddComponent<SlotMachineSection>();
    for (int reelIndex = 0; reelIndex < kReelCount; ++reelIndex) {
        section->Reel(reelIndex)->SetCallback(
            [handle = engine::Handle<SlotMachineSection>(section)](int mode, int code) {
                if (handle) {
                    handle->OnReel(mode, code);
                }
            });
    }
    spin->GetComponent<engine::Button>()->OnClick().AddListener(
        [handle = engine::Handle<SlotMachineSection>(section)] {
            if (handle) {
                handle->Spin();
            }
        });
    return root;
}

// Takes an index from 0, while the object names count from 1; returns null when the column or its
// component is absent.
Corvane::Kit::SlotMachine* SlotMachineSection::Reel(int index) const {
    engine::SceneObject* column = Object().FindChild("window/reel" + std::to_string(index + 1));
    return column != nullptr ? column->GetComponent<Corvane::Kit::SlotMachine>() : nullptr;
}

int SlotMachineSection::StopIndex(int reelIndex) const {
    // A result shorter than the number of reels is allowed: the reels beyond its end stop on
    // picture 0.
    const int wanted =
        reelIndex < static_cast<int>(result.size()) ? result[static_cast<size_t>(reelIndex)] : 0;
    // The reel refuses a stop outside its pictures and would spin on for ever; such a result shows the first.
    return wanted >= 0 && wanted < kPictureCount ? wanted : 0;
}

void SlotMachineSection::Spin() {
    // A press during a spin is ignored, so stops are not scheduled twice and the count below is
    // not reset midway.
    if (Spinning()) {
        return;
    }
    mStarted = true;
    // Cleared before the reels run, so stops left over from the last spin are not counted in this
    // one.
    mStopped = 0;
    ShowStatus("Spinning");
    for (int reelIndex = 0; reelIndex < kReelCount; ++reelIndex) {
        if (Corvane::Kit::SlotMachine* reel = Reel(reelIndex)) {
            reel->Run();
        }
        // The stop is fixed at the start of the spin, but OnReel reads the result again for the
        // status line, so the result must stay unchanged until the last reel has stopped.
        const int stopOn = StopIndex(reelIndex);
        // Each reel has its own timer name and a later stop than the one before: with spinSeconds
        // 2 and stopGap 0.5, the first three would stop after 2, 2.5 and 3 seconds.
        Invoke("stop" + std::to_string(reelIndex), spinSeconds + stopGap * static_cast<float>(reelIndex),
               [this, reelIndex, stopOn] {
                   if (Corvane::Kit::SlotMachine* reel = Reel(reelIndex)) {
                       reel->Stop(stopOn);
                   }
               });
    }
}

void SlotMachineSection::OnReel(int mode, int code) {
    // Only a report with mode 1 and code 0 counts as a stop; other reports leave the count alone.
    if (mode != 1 || code != 0) {
        return;
    }
    ++mStopped;
    // The status keeps reading "Spinning" until the last reel has reported.
    if (mStopped < kReelCount) {
        return;
    }
    std::string status = "Stopped on";
    for (int reelIndex = 0; reelIndex < kReelCount; ++reelIndex) {
        // Shows the corrected indexes the reels were given, counted from 0, rather than the raw
        // result.
        status += " " + std::to_string(StopIndex(reelIndex));
    }
    ShowStatus(status);
}

void SlotMachineSection::ShowStatus(const std::string& status) {
    if (engine::SceneObject* label = Object().FindChild("status")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->SetText(status);
        }
    }
}
