// One rendered frame of 100 meshes, 4 particle systems and a 200-widget interface (the 3D pass, then the
// interface pass), on an offscreen GL context (a private virtual display when there is none). Prints the
// main thread's CPU time of building and submitting the frame as a share of a 60 Hz frame. Then the same
// for the Velmoor table in play, drawn with the game window's passes: the autoplay's player fills the shelf
// with balls, spins the reels and lights the lamps, and the figure counts the whole process's CPU time of
// drawing each frame.
//
// Mesa's software GL does the GPU's work on the CPU, some of it (vertex shading, triangle setup) on the
// calling thread, where it would be counted as ours. Run under GALLIUM_NOOP=1 (`make bench` does) Mesa
// accepts every call and draws nothing, so what remains is the engine's own work of building and
// submitting the frame; without it the figure includes the software rasteriser's share.
#include "bench/LiveTable.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MediaTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenEffectPass.h"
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

constexpr int kFrames = 120;

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const char* DriverNote() {
    const char* noop = std::getenv("GALLIUM_NOOP");
    return noop != nullptr && *noop == '1' ? "GL calls not executed" : "with Mesa's rasteriser";
}

bool DrawTestScene() {
    constexpr int kWidth = 360;
    constexpr int kHeight = 640;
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
            return false;
        }
        const engine::Viewport viewport{0, 0, kWidth, kHeight};
        double cpu = 0.0;
        for (int frame = -10; frame < kFrames; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
            const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            scenePass.Draw(viewport);
            uiPass.Draw(viewport);
            const double spent = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
            glFinish();
            if (frame >= 0) {
                cpu += spent;
            }
        }
        const double perFrame = cpu / kFrames;
        std::printf("100 meshes, 4 particle systems, 200 widgets, %d frames, %.3f ms cpu a frame (%s)\n",
                    kFrames, perFrame * 1e3, DriverNote());
        std::printf("render cpu share of a 60 Hz frame: %.3f\n", perFrame / (1.0 / 60.0));
    }
    return true;
}

/// Game seconds of play before the measured frames, so that the shelf is full.
constexpr double kTableWarmUpSeconds = 30.0;

bool DrawTable() {
    // The game window's default size.
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    bench::LiveTable table("render-data");
    if (!table.Open()) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(kTableWarmUpSeconds * 60.0); ++i) {
        table.Frame();
    }
    engine::Engine& engine = table.GetEngine();
    engine::SceneRenderer scenePass(engine);
    engine::ScreenEffectPass effectPass(engine);
    engine::UiRenderer uiPass(engine);
    if (!scenePass.Create() || !effectPass.Create() || !uiPass.Create()) {
        std::fprintf(stderr, "the render passes could not be made\n");
        return false;
    }
    const engine::Viewport viewport{0, 0, kWidth, kHeight};
    double cpu = 0.0;
    for (int frame = -10; frame < kFrames; ++frame) {
        table.Frame();
        const double start = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        scenePass.Draw(viewport);
        effectPass.Draw(viewport);
        uiPass.Draw(viewport);
        glFinish();
        if (frame >= 0) {
            cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
        }
    }
    const double perFrame = cpu / kFrames;
    std::printf("the table in play at %d x %d, %zu small and %zu big balls, %d frames, %.3f ms process cpu a "
                "frame (%s)\n",
                kWidth, kHeight, GameData::smallBallList.size(), GameData::bigBallList.size(), kFrames,
                perFrame * 1e3, DriverNote());
    std::printf("render cpu share of a 60 Hz frame (table): %.3f\n", perFrame / (1.0 / 60.0));
    return true;
}

} // namespace

int main() {
    // One context for both scenes, made first, at the larger size.
    testsupport::GlTestContext gl(540, 960);
    if (!gl.Ok()) {
        std::fprintf(stderr, "no GL context: %s\n", gl.Error().c_str());
        return 1;
    }
    return DrawTestScene() && DrawTable() ? 0 : 1;
}
