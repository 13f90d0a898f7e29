#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "framework/ui/IPanelAnim.h"

#include <functional>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
} // namespace engine

/// The base of every popup of the game screen: a panel that pops in (scale 0.4 to 1 with a little
/// overshoot, fading in) and out (a small swell, then scale 0). Popups are never deactivated: a closed
/// popup sits in the scene at scale 0 and alpha 0. Its child "noThanks" closes it, but only once its
/// label has faded in, so a tap meant for the popup's opening cannot close it at once; every such close
/// offers an interstitial advert. It is also the animation a framework panel (Corvane::PanelBase) plays on
/// its child "MainUI".
class EffTipsAnim : public engine::ComponentOf<EffTipsAnim>, public Corvane::IPanelAnim {
public:
    /// Seconds from the start of the in-animation until the "noThanks" label begins to fade in.
    static constexpr float kDefaultNoThanksDelay = 1.5f;

    /// The creation step: takes the group alpha, the rectangle and its pivot, and binds "noThanks" with
    /// its label made transparent. Subclasses extend it and call it first.
    void Awake() override;
    /// Takes the dimmed backdrop image from the parent object.
    void Start() override;

    /// Stores the call-backs run when the in- and the out-animation complete (either may be empty).
    void Init(std::function<void()> pInCall, std::function<void()> pOutCall) override;
    /// Opens the popup: pops it in, dims the backdrop and plays "click".
    void PlayInAnim() override;
    /// Closes the popup: swells it and shrinks it to scale 0, clears the backdrop and plays "click".
    void PlayOutAnim() override;
    /// Runs the in-call-back when one is set.
    void OnInComplete();
    /// Runs the out-call-back when one is set.
    void OnOutComplete();

    float dealyShowNoThanks = kDefaultNoThanksDelay;
    engine::Handle<engine::CanvasGroup> mGroup;
    /// May be absent (a popup whose root is not a UI rectangle).
    engine::Handle<engine::RectTransform> mRt;
    engine::Handle<engine::SceneObject> noThanks;
    engine::Vector2 mPivot;
    /// The backdrop behind the popup; may be absent.
    engine::Handle<engine::Image> mImg;
    std::function<void()> mInCallback;
    std::function<void()> mOutCallback;
    /// True from the start of the in-animation until the "noThanks" label starts to fade in: taps on
    /// "noThanks" are ignored meanwhile.
    bool ifFadeInOver = false;

protected:
    /// Plays the sound of this name once when the audio manager exists.
    static void PlayClick();
    /// The tap on "noThanks": closes the popup and offers an interstitial advert (see the class note).
    void OnNoThanksClick();
    /// Sets the alpha of the "noThanks" label (its texts).
    void SetNoThanksAlpha(float alpha);

private:
    /// Waits dealyShowNoThanks, then fades the "noThanks" label in and lets taps on it through.
    engine::Routine ShowNoThanks();
    /// Shows the interstitial advert when the remote rule asks for one, and reports which way it went.
    static void OfferInterstitial();

    engine::RoutineHandle mNoThanksRoutine;
    /// The alpha last given to the "noThanks" label (the start value of its fade).
    float mNoThanksAlpha = 0.0f;
};
