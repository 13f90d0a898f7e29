// One rendered frame of 100 meshes, 4 particle systems and a 200-widget interface (the 3D pass, then the
// interface pass), on an offscreen GL context (a private virtual display when there is none). Prints the
// main thread's CPU time of building and submitting the frame as a share of a 60 Hz frame.
//
// Mesa's software GL does the GPU's work on the CPU, some of it (vertex shading, triangle setup) on the
// calling thread, where it would be counted as ours. Run under GALLIUM_NOOP=1 (`make bench` does) Mesa
// accepts every call and draws nothing, so what remains is the engine's own work of building and
// submitting the frame; without it the figure includes the software rasteriser's share.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MediaTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/GlTestContext.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int main() {
    constexpr int kWidth = 360;
    constexpr int kHeight = 640;
    constexpr int kFrames = 120;
    testsupport::GlTestContext gl(kWidth, kHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "no GL context: %s\n", gl.Error().c_str());
        return 1;
    }
    engine::Engine engine(
        engine::EngineOptions{"", "", 1, {engine::RegisterMediaTypes, engine::RegisterUiTypes}});
    engine::SceneObject* cameraObject = engine.CreateObject("camera");
    cameraObject->GetTransform().SetPosition({0, 8, 10});
    cameraObject->GetTransform().SetEulerAngles({35, 180, 0});
    cameraObject->AddComponent<engine::Camera>();
    const char* meshes[] = {"cube", "sphere", "cylinder", "capsule"};
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject* object = engine.CreateObject("mesh" + std::to_string(i));
        object->GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, 0.5f, static_cast<float>(i / 10) - 4.5f});
        object->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
        object->AddComponent<engine::MeshRenderer>()->SetMesh(meshes[i % 4]);
    }
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* object = engine.CreateObject("particles" + std::to_string(i));
        object->GetTransform().SetPosition({static_cast<float>(i) * 2.0f - 3.0f, 1.0f, 0.0f});
        auto* particles = object->AddComponent<engine::ParticleSystem>();
        particles->SetRate(60.0f);
        particles->SetLifetime(1.5f);
    }
    // The interface: 100 panels, each with a caption, in rows over the reference frame.
    engine::SceneObject* canvas = engine.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject* panel = engine.CreateObject("panel" + std::to_string(i), canvas);
        engine::RectTransform& rect = engine::RectTransform::Of(*panel);
        rect.SetSizeDelta({64, 40});
        rect.SetAnchoredPosition(
            {static_cast<float>(i % 10) * 70.0f - 315.0f, static_cast<float>(i / 10) * 60.0f - 300.0f});
        panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.3f, 0.8f, 0.9f});
        engine::SceneObject* caption = engine.CreateObject("caption", panel);
        engine::RectTransform::Of(*caption).SetSizeDelta({64, 40});
        engine::Text* text = caption->AddComponent<engine::Text>();
        text->SetText("<color=#ffcc00>" + std::to_string(i * 37) + "</color> pts");
    }
    {
        engine::SceneRenderer scenePass(engine);
        engine::UiRenderer uiPass(engine);
        if (!scenePass.Create() || !uiPass.Create()) {
            std::fprintf(stderr, "the render passes could not be made\n");
            return 1;
        }
        const engine::Viewport viewport{0, 0, kWidth, kHeight};
        double cpu = 0.0;
        for (int frame = -10; frame < kFrames; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
            const double start = ThreadCpuSeconds();
            scenePass.Draw(viewport);
            uiPass.Draw(viewport);
            const double spent = ThreadCpuSeconds() - start;
            glFinish();
            if (frame >= 0) {
                cpu += spent;
            }
        }
        const double perFrame = cpu / kFrames;
        const char* noop = std::getenv("GALLIUM_NOOP");
        std::printf("100 meshes, 4 particle systems, 200 widgets, %d frames, %.3f ms cpu a frame (%s)\n",
                    kFrames, perFrame * 1e3,
                    noop != nullptr && *noop == '1' ? "GL calls not executed" : "with Mesa's rasteriser");
        std::printf("render cpu share of a 60 Hz frame: %.3f\n", perFrame / (1.0 / 60.0));
    }
    return 0;
}
