#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane {

/// A frame-by-frame animation of an image: shows its pictures (resource names) one after another at
/// m_FPS pictures per second of game time, looping or once. A single run ends on its last picture and
/// runs onComplete (and destroys its object with m_IsDestroyOnFinish).
class USpriteAnimationStep : public engine::ComponentOf<USpriteAnimationStep> {
public:
    /// Takes the image and shows picture 0.
    void Start() override { RebuildAll(); }
    /// Advances the pictures by the frame's game time.
    void Update() override;

    /// Takes the image if needed and shows picture 0.
    void RebuildAll();
    /// Replaces the pictures and shows picture 0.
    void SetSprites(std::vector<std::string> pSprites);
    /// From picture 0.
    void Play();
    void Pause() { m_IsPlay = false; }
    /// Stops; an animation that has not taken its image yet shows picture 0.
    void Stop();

    const std::vector<std::string>& sprites() const { return m_Sprites; }
    int fps() const { return m_FPS; }
    /// Also sets the step between pictures.
    void fps(int pFps);
    bool isPlay() const { return m_IsPlay; }
    bool isLoop() const { return m_IsLoop; }
    void isLoop(bool pLoop) { m_IsLoop = pLoop; }
    bool isSnap() const { return m_IsSnap; }
    void isSnap(bool pSnap) { m_IsSnap = pSnap; }
    bool isDestroyOnFinish() const { return m_IsDestroyOnFinish; }
    void isDestroyOnFinish(bool pDestroy) { m_IsDestroyOnFinish = pDestroy; }
    /// Seconds one run takes; 0 without a positive rate.
    float Length() const;
    /// The picture shown last (index into sprites()).
    int ShownIndex() const { return mShown; }

    std::vector<std::string> m_Sprites;
    int m_FPS = 8;
    bool m_IsPlay = true;
    bool m_IsLoop = true;
    bool m_IsSnap = true;
    bool m_IsDestroyOnFinish = false;
    float m_DeltaTime = 0.0f;
    float m_FStep = 0.125f;
    int m_Index = 0;
    engine::Handle<engine::Image> m_Image;
    std::function<void(engine::SceneObject*)> onComplete;

private:
    void Show(int i);
    void TakeImage();
    int mShown = -1;
};

} // namespace Corvane
