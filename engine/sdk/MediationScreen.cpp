/*
 * Builds and runs a full-screen advert view from engine objects: black backdrop, video picture,
 * countdown and close button. Create assembles the hidden tree once and keeps handles to its
 * parts. Open then sets the closing time and call-back and activates the root, and Update compares
 * game time with that closing time to swap the countdown for the button. A tap on the button goes
 * through OnCloseClick, which hides the view before telling the opener, while Close hides it
 * silently.
 */
#include "engine/sdk/MediationScreen.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

// A rectangle over the whole of its parent.
SceneObject* FullScreen(Engine& engine, const char* name, SceneObject* parent) {
    SceneObject* object = engine.CreateObject(name, parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return object;
}

// A box pinned to the top right corner.
SceneObject* Corner(Engine& engine, const char* name, SceneObject* parent, const Color& color,
                    bool catchesTaps) {
    SceneObject* object = engine.CreateObject(name, parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetAnchoredPosition({-64.0f, -64.0f});
    rect.SetSizeDelta({88.0f, 88.0f});
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesTaps);
    return object;
}

// Takes no taps itself, so a tap on the close cross lands on the box beneath it, which carries the
// button.
Text* Label(Engine& engine, SceneObject* parent, std::string text, int size) {
    auto* label = FullScreen(engine, "label", parent)->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    label->SetRaycastTarget(false);
    return label;
}

} // namespace

MediationScreen& MediationScreen::Create(Engine& engine) {
    SceneObject* root = engine.CreateObject(kObjectName);
    engine.MarkPersistent(root);
    // IsOpen reads this active flag, so a new screen counts as closed until Open.
    root->SetActive(false);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto* screen = root->AddComponent<MediationScreen>();

    // Catches every tap, so that nothing of the game reacts while the advert is on screen.
    auto* backdrop = FullScreen(engine, "backdrop", root)->AddComponent<Image>();
    backdrop->SetColor(Color::Black());

    SceneObject* video = FullScreen(engine, "video", root);
    auto* picture = video->AddComponent<RawImage>();
    picture->SetRaycastTarget(false);
    auto* player = video->AddComponent<VideoPlayer>();
    player->SetTargetImage(picture);
    // When the video is missing the screen is still built; countdown and close button depend on
    // game time alone, not on playback.
    if (std::optional<std::string> path = engine.GetResources().FullPath(kVideo)) {
        player->SetSource(*path);
    } else {
        Log::Error(std::string("MediationScreen: no advert video ") + kVideo);
    }
    screen->mVideo = player;
    screen->mPicture = picture;

    // Shares its corner with the close button; Update keeps exactly one of the two active.
    SceneObject* countdown = Corner(engine, "countdown", root, Color(0.0f, 0.0f, 0.0f, 0.6f), false);
    screen->mCountdown = countdown;
    screen->mCountdownText = Label(engine, countdown, "", 40);

    SceneObject* close = Corner(engine, "close", root, Color(0.0f, 0.0f, 0.0f, 0.75f), true);
    Label(engine, close, "\u00d7", 56);
    // The click listener holds a handle, not a raw pointer, and does nothing if the screen no
    // longer resolves.
    const Handle<MediationScreen> self(screen);
    close->AddComponent<Button>()->OnClick().AddListener([self] {
        if (MediationScreen* target = self.Get()) {
            target->OnCloseClick();
        }
    });
    screen->mClose = close;
    return *screen;
}

void MediationScreen::Open(double closeAt, std::function<void()> onClose) {
    mCloseAt = closeAt;
    mOnClose = std::move(onClose);
    SetActive(mClose, false);
    SetActive(mCountdown, false);
    if (RawImage* picture = mPicture.Get()) {
        picture->SetAlpha(0.0f); // until the video has a picture
    }
    Object().SetActive(true);
    // Settles countdown and button at once instead of on a later frame: with a closeAt already
    // passed, the close button shows straight away.
    Update();
    if (VideoPlayer* player = mVideo.Get()) {
        player->Play();
    }
}

void MediationScreen::Close() {
    mOnClose = nullptr;
    if (VideoPlayer* player = mVideo.Get()) {
        player->Stop();
    }
    Object().SetActive(false);
}

bool MediationScreen::IsOpen() const {
    return Object().ActiveSelf();
}

// Both checks are needed: Close deactivates only the root, so the button's own flag can still be
// set on a hidden screen.
bool MediationScreen::CloseShown() const {
    const SceneObject* close = mClose.Get();
    return IsOpen() && close != nullptr && close->ActiveSelf();
}

void MediationScreen::Update() {
    // The same comparison as the stand-in's due events, so the close button never comes before the reward.
    const double now = GetEngine().GetClock().GameTime();
    const bool over = now >= mCloseAt;
    SetActive(mClose, over);
    SetActive(mCountdown, !over);
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; 0 comes only together with the
    // close button.
    SetSecondsLeft(over ? 0 : static_cast<int>(std::ceil(mCloseAt - now)));
    const VideoPlayer* player = mVideo.Get();
    RawImage* picture = mPicture.Get();
    // Until the player has a frame the picture stays transparent and the black backdrop shows
    // through.
    if (player != nullptr && picture != nullptr && player->Frame() != nullptr) {
        picture->SetAlpha(1.0f);
    }
}

void MediationScreen::SetSecondsLeft(int seconds) {
    // Update runs this repeatedly, but the text is rewritten only when the whole second changes.
    if (seconds == mSecondsLeft) {
        return;
    }
    mSecondsLeft = seconds;
    if (Text* text = mCountdownText.Get()) {
        text->SetText(std::to_string(seconds));
    }
}

void MediationScreen::OnCloseClick() {
    if (!CloseShown()) {
        return;
    }
    // Taken out first because Close clears mOnClose. Running it after Close lets the call-back
    // find the screen closed and open it again without its new call-back being wiped.
    std::function<void()> onClose = std::exchange(mOnClose, nullptr);
    Close();
    if (onClose) {
        onClose();
    }
}

} // namespace engine
