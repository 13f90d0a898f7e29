#pragma once

#include "engine/core/Component.h"
#include "framework/core/ActionDo.h"

namespace Corvane {

/// A held press that repeats: after mDelayTime frames of holding onPress runs, then every mGapFrame frames,
/// and once more at the release; a release before the delay runs out is a click (onClick) instead. It
/// hears presses through its object's UDownUpListener.
class UPressListener : public engine::ComponentOf<UPressListener> {
public:
    using Handler = ActionDo::EventCallback<engine::SceneObject*, int>;

    /// The listener on the object; pGapFrame and pDelayTime (frames) apply only when it is attached now.
    static UPressListener* Get(engine::SceneObject* pGo, int pGapFrame, int pDelayTime);

    /// Hooks the object's press and release.
    void Start() override;
    /// Counts the frames of a held press.
    void Update() override;
    /// Ends a held press when the application goes to the background.
    void OnApplicationPause(bool paused) override;
    /// Ends a held press.
    void OnDestroy() override;

    int mGapFrame = 10;
    bool mIsDown = false;
    int mExecFrame = 0;
    int mDelayTime = 30;
    int mDelayVal = 0;
    int mData = -1;
    Handler onPress;
    Handler onClick;

private:
    void OnDown(engine::SceneObject* pGo, int pData);
    void OnUp(engine::SceneObject* pGo, int pData);
};

} // namespace Corvane
