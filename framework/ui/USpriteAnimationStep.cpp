/*
 * Collects game time in m_DeltaTime and moves m_Index on by one picture when a full step of
 * m_FStep seconds has built up. SetSprites and Start go through RebuildAll, which derives the step
 * from the rate and finds the image before Show puts a picture on it. Show does nothing without an
 * image or with an index out of range.
 */
#include "framework/ui/USpriteAnimationStep.h"

#include "engine/core/Engine.h"
#include "engine/render/Textures.h"
#include "engine/ui/RectTransform.h"

namespace Corvane {

void USpriteAnimationStep::fps(int pFps) {
    m_FPS = pFps;
    // A rate of 8 gives a step of 0.125 s; a rate of 0 or less gives 0, and Update then stands
    // still because it tests m_FPS.
    m_FStep = pFps > 0 ? 1.0f / static_cast<float>(pFps) : 0.0f;
}

float USpriteAnimationStep::Length() const {
    return m_FPS > 0 ? static_cast<float>(m_Sprites.size()) / static_cast<float>(m_FPS) : 0.0f;
}

void USpriteAnimationStep::TakeImage() {
    if (m_Image.Get() == nullptr) {
        m_Image = GetComponent<engine::Image>();
    }
}

void USpriteAnimationStep::RebuildAll() {
    fps(m_FPS);
    TakeImage();
    if (!m_Sprites.empty()) {
        Show(0);
    }
}

void USpriteAnimationStep::SetSprites(std::vector<std::string> pSprites) {
    m_Sprites = std::move(pSprites);
    m_Index = 0;
    RebuildAll();
}

void USpriteAnimationStep::Play() {
    m_Index = 0;
    m_DeltaTime = 0.0f;
    m_IsPlay = true;
}

void USpriteAnimationStep::Stop() {
    m_IsPlay = false;
    if (m_Image.Get() == nullptr) {
        TakeImage();
        if (!m_Sprites.empty()) {
            Show(0);
        }
    }
}

void USpriteAnimationStep::Update() {
    if (m_Sprites.empty() || m_FPS <= 0 || !m_IsPlay) {
        return;
    }
    m_DeltaTime += GetEngine().GetClock().DeltaTime();
    if (m_DeltaTime < m_FStep) {
        return;
    }
    // The remainder is kept so that the rate does not drift. One Update moves on by at most one
    // picture: at 8 pictures a second, a frame of 0.3 s leaves 0.175 s for the updates that
    // follow.
    m_DeltaTime -= m_FStep;
    ++m_Index;
    if (m_Index < static_cast<int>(m_Sprites.size())) {
        Show(m_Index);
        return;
    }
    // The index goes back to 0 without a Show, so a single run leaves its last picture on screen.
    m_Index = 0;
    m_IsPlay = m_IsLoop;
    if (m_IsLoop) {
        Show(0);
        return;
    }
    if (onComplete) {
        onComplete(&Object());
    }
    if (m_IsDestroyOnFinish) {
        GetEngine().Destroy(&Object());
    }
}

void USpriteAnimationStep::Show(int i) {
    engine::Image* image = m_Image.Get();
    if (image == nullptr || i < 0 || i >= static_cast<int>(m_Sprites.size())) {
        return;
    }
    const std::string& name = m_Sprites[static_cast<size_t>(i)];
    image->SetPicture(name);
    mShown = i;
    if (m_IsSnap) {
        if (auto picture = GetEngine().Service<engine::Textures>().Load(name)) {
            auto& rt = engine::RectTransform::Of(Object());
            rt.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, static_cast<float>(picture->width));
            rt.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, static_cast<float>(picture->height));
        }
    }
}

} // namespace Corvane
