/*
 * Teaches the type registry how to fill four visual components from scene data. Each registered
 * function receives a component and its fields, checks some of the values, reports bad ones
 * through Fail and passes the rest to the component's setters. Many reads offer the component's
 * current value as the fallback, so the defaults stay in the component classes instead of being
 * repeated here.
 */
#include "engine/render/MediaTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Meshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"

namespace engine {

void RegisterMediaTypes(TypeRegistry& registry) {
    registry.Register<Camera>("Camera", [](Camera& c, const ComponentFields& f) {
        const float fov = f.Float("fieldOfView", c.FieldOfView());
        if (fov <= 0.0f || fov >= 180.0f) {
            f.Fail("field \"fieldOfView\" must lie between 0 and 180 degrees");
        } else {
            c.SetFieldOfView(fov);
        }
        const float nearClip = f.Float("nearClip", c.NearClip());
        const float farClip = f.Float("farClip", c.FarClip());
        // The planes are judged and set as a pair, because each limits the other. A scene that
        // gives only "nearClip" is checked against the far plane the camera already has, and on
        // failure neither changes.
        if (nearClip <= 0.0f || farClip <= nearClip) {
            f.Fail("fields \"nearClip\" and \"farClip\" need 0 < near < far");
        } else {
            c.SetClipPlanes(nearClip, farClip);
        }
        const float shadowDistance = f.Float("shadowDistance", c.ShadowDistance());
        // Written as a negated comparison so that NaN fails too.
        if (!(shadowDistance > 0.0f)) {
            f.Fail("field \"shadowDistance\" must be above 0");
        } else {
            c.SetShadowDistance(shadowDistance);
        }
        c.SetClearColor(f.Col("clearColor", c.ClearColor()));
        c.SetOrthographic(f.Bool("orthographic", c.Orthographic()));
        c.SetOrthographicSize(f.Float("orthographicSize", c.OrthographicSize()));
    });

    registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, const ComponentFields& f) {
        // Without this field the renderer keeps the mesh it already has.
        if (f.Has("mesh")) {
            const std::string mesh = f.String("mesh");
            // Checking the name first lets the message point at the field and quote the bad value.
            // This tests only the name; loading is left to the renderer.
            if (!Meshes::IsMeshName(mesh)) {
                f.Fail("field \"mesh\": unknown mesh \"" + mesh + "\"");
            } else {
                r.SetMesh(mesh);
            }
        }
        if (f.Has("material")) {
            // The view selects the overload that looks a material up by resource name.
            r.SetMaterial(std::string_view(f.String("material")));
        }
        r.SetCastShadows(f.Bool("castShadows", r.CastShadows()));
    });

    registry.Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const ComponentFields& f) {
        const float duration = f.Float("duration", p.Duration());
        if (duration < 0.0f) {
            f.Fail("field \"duration\" must not be negative");
        }
        p.SetDuration(duration);
        p.SetLoop(f.Bool("loop", p.Loop()));
        p.SetPlayOnAwake(f.Bool("playOnAwake", p.PlayOnAwake()));
        p.SetRate(f.Float("rate", p.Rate()));
        p.SetLifetime(f.Float("lifetime", p.Lifetime()));
        p.SetSpeed(f.Float("speed", p.Speed()));
        p.SetSize(f.Float("size", p.Size()));
        p.SetSpread(f.Float("spread", p.Spread()));
        // The scene field is called "color", but it sets the start colour.
        p.SetStartColor(f.Col("color", p.StartColor()));
    });

    registry.Register<SkeletonAnimation>(
        "SkeletonAnimation", [](SkeletonAnimation& s, const ComponentFields& f) {
            if (f.Has("skeletonData")) {
                s.SetSkeletonData(f.String("skeletonData"));
            }
            // Runs even when the scene names no animation, unlike the skeleton above, and "loop"
            // falls back to false rather than to the component's current value.
            s.SetStartingAnimation(f.String("animation"), f.Bool("loop", false));
        });
}

} // namespace engine
