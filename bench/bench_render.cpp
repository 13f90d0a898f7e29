// One frame of the 3D pass over 100 meshes and 4 particle systems, on an offscreen GL context (a private
// virtual display when there is none). Prints the main thread's CPU time of building and submitting the
// frame as a share of a 60 Hz frame; the GPU's (or the software rasteriser's worker threads') time is not
// counted.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MediaTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/GlTestContext.h"

#include <cstdio>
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
    engine::Engine engine(engine::EngineOptions{"", "", 1, {engine::RegisterMediaTypes}});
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
    {
        engine::SceneRenderer pass(engine);
        if (!pass.Create()) {
            std::fprintf(stderr, "the 3D pass could not be made\n");
            return 1;
        }
        const engine::Viewport viewport{0, 0, kWidth, kHeight};
        double cpu = 0.0;
        for (int frame = -10; frame < kFrames; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
            const double start = ThreadCpuSeconds();
            pass.Draw(viewport);
            const double spent = ThreadCpuSeconds() - start;
            glFinish();
            if (frame >= 0) {
                cpu += spent;
            }
        }
        const double perFrame = cpu / kFrames;
        std::printf("3D pass: 100 meshes, 4 particle systems, %d frames, %.3f ms cpu a frame\n", kFrames,
                    perFrame * 1e3);
        std::printf("render cpu share of a 60 Hz frame: %.3f\n", perFrame / (1.0 / 60.0));
    }
    return 0;
}
