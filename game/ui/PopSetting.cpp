/*
 * Drives two switches and two help buttons on the settings panel. Each switch is a bool with three
 * scene parts: while it is on, the open circle shows and the close circle and bg_close are hidden,
 * and off is the reverse. The handlers change the bool, the parts and the outside state
 * (AudioManager or GameData::shakeState) together. Awake does not set the parts, so the scene has
 * to start with both switches drawn as on, matching the bools.
 */
#include "game/ui/PopSetting.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/GuideJackpot.h"
#include "game/ui/GuidePartyTime.h"
#include "game/ui/PopManager.h"
#include "game/ui/UiBinding.h"

namespace {

// The path is relative to the popup's object. A missing part is logged with its path and gives an
// empty handle, so Awake carries on with the rest.
engine::Handle<engine::SceneObject> Part(engine::SceneObject& root, const char* path) {
    engine::SceneObject* part = root.FindChild(path);
    if (part == nullptr) {
        engine::Log::Warning("popup \"" + root.Name() + "\": no switch part \"" + path + "\"");
    }
    return part;
}

} // namespace

void PopSetting::Awake() {
    EffTipsAnim::Awake();
    engine::SceneObject& root = Object();
    musicBtnOpenCirle = Part(root, "btn_music/btn_open_cirle");
    musicBtnCloseCirle = Part(root, "btn_music/btn_close_cirle");
    musicBgClose = Part(root, "btn_music/bg_close");
    shakeBtnOpenCirle = Part(root, "btn_shake/btn_open_cirle");
    shakeBtnCloseCirle = Part(root, "btn_shake/btn_close_cirle");
    shakeBgClose = Part(root, "btn_shake/bg_close");

    // Captures root by reference and so must not outlive Awake; the click handlers get the popup
    // through UiBinding::Call instead.
    auto bind = [this, &root](const char* path, void (PopSetting::*handler)()) {
        UiBinding::OnChildClick(root, path, UiBinding::Call(*this, handler));
    };
    bind("btn_music/btn_close", &PopSetting::OnMusicClose);
    bind("btn_music/btn_open", &PopSetting::OnMusicOpen);
    bind("btn_shake/btn_close", &PopSetting::OnShakeClose);
    bind("btn_shake/btn_open", &PopSetting::OnShakeOpen);
    bind("btn_partytime", &PopSetting::OnPartyTimeHelp);
    bind("btn_jackpot", &PopSetting::OnJackpotHelp);
}

void PopSetting::PlayInAnim() {
    // The base version is not called here or in PlayOutAnim, so whatever opening or closing needs
    // has to be done in these overrides.
    Object().SetActive(true);
    // Without the base's fade the label of "noThanks" would stay as transparent as creation left it,
    // and the popup would have no visible way out.
    SetNoThanksAlpha(1.0f);
    PlayClick();
}

void PopSetting::PlayOutAnim() {
    Object().SetActive(false);
    PlayClick();
}

void PopSetting::OnMusicClose() {
    // A tap on a switch that is already off changes nothing.
    if (!musicOpen) {
        return;
    }
    musicOpen = false;
    engine::SetActive(musicBtnOpenCirle, false);
    engine::SetActive(musicBtnCloseCirle, true);
    engine::SetActive(musicBgClose, true);
    // Without an AudioManager the switch still moves; only the sound is left alone.
    if (AudioManager* audio = AudioManager::Instance) {
        audio->AllPauseVolume();
        audio->stopPlayAllSound = true;
    }
}

void PopSetting::OnMusicOpen() {
    if (musicOpen) {
        return;
    }
    musicOpen = true;
    engine::SetActive(musicBtnOpenCirle, true);
    engine::SetActive(musicBtnCloseCirle, false);
    engine::SetActive(musicBgClose, false);
    if (AudioManager* audio = AudioManager::Instance) {
        audio->AllResumeVolume();
        audio->stopPlayAllSound = false;
    }
    // After unmuting: a click played while still muted would not be heard.
    PlayClick();
}

void PopSetting::OnShakeClose() {
    if (!shakeOpne) {
        return;
    }
    shakeOpne = false;
    engine::SetActive(shakeBtnOpenCirle, false);
    engine::SetActive(shakeBtnCloseCirle, true);
    engine::SetActive(shakeBgClose, true);
    PlayClick();
    GameData::shakeState = false;
}

void PopSetting::OnShakeOpen() {
    // Leaving early when already on keeps a repeated tap from vibrating again.
    if (shakeOpne) {
        return;
    }
    shakeOpne = true;
    engine::SetActive(shakeBtnOpenCirle, true);
    engine::SetActive(shakeBtnCloseCirle, false);
    engine::SetActive(shakeBgClose, false);
    PlayClick();
    GameData::shakeState = true;
    GetEngine().Service<engine::DeviceServices>().Get().Vibrate(kVibrateMilliseconds);
}

void PopSetting::OnPartyTimeHelp() {
    // The guide is reached through PopManager; with the manager or the guide missing, the tap does
    // nothing.
    PopManager* manager = Velmoor::popManager.Get();
    if (GuidePartyTime* guide = manager != nullptr ? manager->guidePartyTime.Get() : nullptr) {
        guide->Show(true, true);
    }
}

void PopSetting::OnJackpotHelp() {
    PopManager* manager = Velmoor::popManager.Get();
    if (GuideJackpot* guide = manager != nullptr ? manager->guideJackpot.Get() : nullptr) {
        guide->Show(true, true);
    }
}
