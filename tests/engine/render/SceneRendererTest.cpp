#include "engine/render/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Meshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MediaTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/detail/SceneMatrix.h"
#include "engine/ui/SkeletonGraphic.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A 9:16 frame, small enough for a test to scan it pixel by pixel.
constexpr int kWidth = 72;
constexpr int kHeight = 128;

// Channel values from 0 to 255; the framebuffer's alpha is dropped.
struct Rgb {
    int r, g, b;
};

class SceneRendererTest : public ::testing::Test {
protected:
    // The ambient light set at the end is behind the dark values in the tests: 0.3 * 255 = 76.5,
    // seen as about 77. The "pictured" material names a texture that is not written here, which
    // the missing-picture test relies on. A failed ASSERT in SetUp keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        const std::vector<std::pair<std::string, std::string>> materials = {
            {"red", R"({"color": [1, 0, 0, 1]})"},
            {"blue", R"({"color": "#0000FF"})"},
            {"green", R"({"color": [0, 1, 0, 1]})"},
            {"white", R"({"color": [1, 1, 1, 1]})"},
            {"glow", R"({"color": [0, 0, 0, 1], "emission": [0, 0.8, 0]})"},
            {"glass", R"({"color": [1, 0, 0, 0.5]})"},
            {"pictured", R"({"color": [0, 0, 1, 1], "texture": "number/missing"})"},
        };
        for (const auto& [name, text] : materials) {
            testsupport::WriteFile(assets.Path() / "material" / (name + ".json"), text);
        }
        engine = std::make_unique<Engine>(EngineOptions{"", assets.Str(), 1, {RegisterMediaTypes}});
        pass = std::make_unique<SceneRenderer>(*engine);
        ASSERT_TRUE(pass->Create());
        pass->SetAmbient({0.3f, 0.3f, 0.3f, 1.0f});
    }

    Camera* AddCamera(const Vector3& position, const Vector3& euler) {
        SceneObject* object = engine->CreateObject("camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        Camera* camera = object->AddComponent<Camera>();
        // With black behind the scene, a pixel no object covers reads as zero in all three
        // channels.
        camera->SetClearColor(Color::Black());
        return camera;
    }

    MeshRenderer* AddMesh(const std::string& name, const char* mesh, const char* material,
                          const Vector3& position, const Vector3& euler = {},
                          const Vector3& scale = Vector3::One()) {
        SceneObject* object = engine->CreateObject(name);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        object->GetTransform().SetLocalScale(scale);
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // this method has to return the renderer.
        EXPECT_TRUE(renderer->SetMesh(mesh));
        EXPECT_TRUE(renderer->SetMaterial(std::string_view(material)));
        return renderer;
    }

    /// Runs a frame and draws it into the whole offscreen framebuffer.
    void Render() {
        // Each call moves time on by a sixtieth of a second, so repeated renders also advance
        // animations and particles.
        engine->RunFrame(1.0f / 60.0f);
        pass->Draw({0, 0, kWidth, kHeight});
        pixels = gl.ReadPixels();
    }

    Rgb Pixel(int x, int y) const {
        const uint8_t* p = testsupport::GlTestContext::At(pixels, kWidth, x, y);
        return {p[0], p[1], p[2]};
    }
    /// The pixel where `camera` shows a world point.
    Rgb PixelOf(const Camera& camera, const Vector3& world) const {
        // The camera answers in reference-frame units, which are scaled down to framebuffer
        // pixels: a point halfway across lands at 0.5 * 72 = column 36. Nothing is clamped, so the
        // point has to be in view.
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(screen.x / Camera::kReferenceWidth * kWidth),
                     static_cast<int>(screen.y / Camera::kReferenceHeight * kHeight));
    }

    // The context first: the pass frees its GL objects on it.
    testsupport::GlTestContext gl{kWidth, kHeight};
    testsupport::TempDir assets;
    std::unique_ptr<Engine> engine;
    // Declared after the engine it was built on, so it is destroyed before it.
    std::unique_ptr<SceneRenderer> pass;
    std::vector<uint8_t> pixels;
};

} // namespace

// The conversion into GL's clip space must put every point where the engine's own camera (which the
// input's hit tests use) says it appears on screen.
TEST(SceneMatrixTest, CameraViewAgreesWithTheCameraOnScreenPoints) {
    Engine engine;
    Camera* camera = engine.CreateObject("camera")->AddComponent<Camera>();
    const float aspect = Camera::kReferenceWidth / Camera::kReferenceHeight;
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 point;
    };
    // Yaw 0 looks along +z and yaw 180 along -z, which is why the second point has z = -5. The
    // last two cases add a pitch and then all three angles together with an offset, so a wrong
    // rotation order or sign would show.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}, {1, 0.5f, 5}},
        {{0, 0, 0}, {0, 180, 0}, {1, 0.5f, -5}},
        {{0, 6, -6}, {45, 0, 0}, {1.5f, 0, 0.5f}},
        {{2, 1, 3}, {10, 200, 30}, {0.5f, 0.2f, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera euler y " << c.euler.y << ", point x " << c.point.x);
        camera->GetTransform().SetPosition(c.position);
        camera->GetTransform().SetEulerAngles(c.euler);
        const Transform& t = camera->GetTransform();
        // The product applies right to left: the view matrix takes the world point into camera
        // space, then the projection takes it into clip space.
        const SceneMatrix clip =
            SceneMatrix::Perspective(camera->FieldOfView(), aspect, camera->NearClip(), camera->FarClip()) *
            SceneMatrix::CameraView(t.Position(), t.Rotation());
        const Vector3 ndc = clip.TransformPoint(c.point);
        const Vector3 expected = camera->WorldToScreenPoint(c.point);
        ASSERT_GT(expected.z, 0.0f) << "the case's point lies in front of the camera";
        // Normalised coordinates run from -1 to 1, so adding 1 and halving gives a fraction of the
        // frame: ndc.x = 0 becomes 0.5, the middle column of the reference frame.
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * Camera::kReferenceWidth, expected.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * Camera::kReferenceHeight, expected.y, 0.05f);
        // Depth strictly between -1 and 1 means that the point lies between the near and far
        // planes and would not be clipped.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    // The table's camera looks along -z: world +x is on the left of the screen.
    camera->GetTransform().SetPosition({0, 0, 0});
    camera->GetTransform().SetEulerAngles({0, 180, 0});
    const SceneMatrix view =
        SceneMatrix::CameraView(camera->GetTransform().Position(), camera->GetTransform().Rotation());
    EXPECT_LT((SceneMatrix::Perspective(60, aspect, 0.3f, 100) * view).TransformPoint({1, 0, -5}).x, 0.0f);
}

TEST_F(SceneRendererTest, MeshAtWorldPlusXShowsOnTheSideTheCameraPutsIt) {
    struct Case {
        const char* name;
        Vector3 cameraPosition;
        float yaw;
        bool left;
    };
    const std::vector<Case> cases = {
        {"table camera looking along -z", {0, 0, 5}, 180.0f, true},
        {"camera looking along +z", {0, 0, -5}, 0.0f, false},
    };
    // The cube mesh is one unit wide, so at scale 0.8 the block spans x from 0.8 to 1.6. It never
    // reaches the centre line, which is why the opposite half of the picture must hold no red at
    // all.
    AddMesh("block", "cube", "material/red", {1.2f, 0, 0}, {}, {0.8f, 0.8f, 0.8f});
    Camera* camera = AddCamera({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->GetTransform().SetPosition(c.cameraPosition);
        camera->GetTransform().SetEulerAngles({0, c.yaw, 0});
        Render();
        int leftRed = 0;
        int rightRed = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // A face that gets just the ambient light still has red 77, so a threshold of 60
                // counts shaded faces too, while the black background stays below it.
                if (Pixel(x, y).r > 60) {
                    (x < kWidth / 2 ? leftRed : rightRed) += 1;
                }
            }
        }
        EXPECT_GT(c.left ? leftRed : rightRed, 50);
        EXPECT_EQ(c.left ? rightRed : leftRed, 0);
    }
}

// A cube turned 45 degrees shows two faces; the key light comes from the left, so the left face is lit
// and the right one gets only the ambient light. Swapping the material by name recolours both.
TEST_F(SceneRendererTest, LitCubeShowsItsMaterialWithADarkerUnlitSide) {
    // The vector is the way the light travels: towards +x and a little towards +z. Normalised, it
    // meets the left face at a cosine of about 0.86, and 0.3 + 0.86 saturates. For the right face
    // the cosine is about -0.51, so the key light adds nothing there.
    pass->SetKeyLight({1, 0, 0.25f}, Color::White());
    const Camera* camera = AddCamera({0, 0, -4}, {});
    MeshRenderer* cube = AddMesh("cube", "cube", "material/red", {}, {0, 45, 0});
    // Turned by 45 degrees, the unit cube's two front faces lie where |x| + |z| is about 0.71.
    // Both sample points have 0.3 + 0.36 = 0.66, just beneath the surface, so they project well
    // inside a face and not onto the edge between the two.
    const Vector3 litFace{-0.3f, 0, -0.36f};
    const Vector3 darkFace{0.3f, 0, -0.36f};

    // The dark values are 0.3 * 255, about 77, in the material's own channel. The glow material
    // has a black colour that reflects nothing, so both its faces show the emission alone: 0.8 *
    // 255 = 204.
    struct Case {
        const char* material;
        Rgb lit;
        Rgb dark;
    };
    // Lit: ambient plus most of the light (saturates); dark: ambient only; emission shows on both.
    const std::vector<Case> cases = {
        {"material/red", {255, 0, 0}, {77, 0, 0}},
        {"material/blue", {0, 0, 255}, {0, 0, 77}},
        {"material/glow", {0, 204, 0}, {0, 204, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        ASSERT_TRUE(cube->SetMaterial(std::string_view(c.material)));
        Render();
        for (const auto& [where, expected] : {std::pair{litFace, c.lit}, std::pair{darkFace, c.dark}}) {
            const Rgb got = PixelOf(*camera, where);
            EXPECT_NEAR(got.r, expected.r, 12);
            EXPECT_NEAR(got.g, expected.g, 12);
            EXPECT_NEAR(got.b, expected.b, 12);
        }
    }
}

TEST_F(SceneRendererTest, CubeCastsItsShadowOnThePlaneBelow) {
    pass->SetKeyLight({0, -1, 0}, Color::White());
    // The camera looks down at the origin along the line z = -y. At the cube's front, z = -0.5,
    // that line is at height 0.5 while the cube's underside is at 1, so the shadowed spot is seen
    // beneath the cube and not hidden by it.
    const Camera* camera = AddCamera({0, 6, -6}, {45, 0, 0});
    AddMesh("floor", "plane", "material/white", {});
    AddMesh("block", "cube", "material/white", {0, 1.5f, 0});
    Render();
    const Rgb shadowed = PixelOf(*camera, {0, 0, 0});
    // Light falling straight down puts the shadow within 0.5 of the origin on x and z, so x = 1.8
    // is well clear of it. Ambient plus full light saturates there.
    const Rgb lit = PixelOf(*camera, {1.8f, 0, 0});
    EXPECT_GT(lit.g, 240);
    EXPECT_NEAR(shadowed.g, 77, 12) << "only the ambient light reaches under the cube";
}

// A ball resting on a shelf, seen from above, with a wide floor far below: the floor stretches the light's
// depth range over a hundred metres while the ball's shadow lies within centimetres of the ball. The bias
// against self-shadowing must be a few of the map's texels in world units, not a share of that range.
TEST_F(SceneRendererTest, SmallBallCastsItsShadowOnTheShelfItRestsOn) {
    pass->SetKeyLight({1, -1, 0}, Color::White());
    Camera* camera = AddCamera({0, 1.5f, 0}, {90, 0, 0});
    camera->SetShadowDistance(4.0f);
    AddMesh("shelf", "plane", "material/white", {});
    AddMesh("pit floor", "plane", "material/white", {0, -5, 0}, {}, {20, 1, 20});
    AddMesh("ball", "sphere", "material/white", {0, 0.05f, 0}, {}, {0.1f, 0.1f, 0.1f});
    Render();
    // The light comes in at 45 degrees from -x: the shadow reaches 0.12 beyond the ball's centre along +x.
    const Rgb shadowed = PixelOf(*camera, {0.085f, 0, 0});
    const Rgb lit = PixelOf(*camera, {-0.3f, 0, 0});
    EXPECT_GT(lit.g, 200);
    EXPECT_LT(shadowed.g, 120) << "the shelf beside the ball lies in its shadow";
}

// See-through meshes are drawn after the opaque ones whatever the list order, over what is behind them.
TEST_F(SceneRendererTest, TransparentMaterialBlendsWithWhatIsBehind) {
    // A black key light and a white ambient leave material colours unshaded, so the blend can be
    // predicted from the colours alone.
    pass->SetKeyLight({0, 0, 1}, Color::Black());
    pass->SetAmbient(Color::White());
    AddCamera({0, 0, -4}, {});
    // Added before the wall on purpose: drawn in list order, the glass would blend with the black
    // background instead of the green.
    AddMesh("glass", "cube", "material/glass", {});
    AddMesh("wall", "cube", "material/green", {0, 0, 2}, {}, {4, 4, 1});
    Render();
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    // Alpha 0.5 mixes red and green to 0.5 * 255 = 127.5 each. That allows for one layer of glass;
    // if the cube's back face were blended as well, red would rise to about 191.
    EXPECT_NEAR(centre.r, 128, 6);
    EXPECT_NEAR(centre.g, 128, 6);
    EXPECT_EQ(centre.b, 0);
}

TEST_F(SceneRendererTest, ParticlesShowAsSpritesWhilePlaying) {
    AddCamera({0, 0, -4}, {});
    auto* particles = engine->CreateObject("sparks")->AddComponent<ParticleSystem>();
    // At zero speed the particles do not drift away from where they were emitted, so the large
    // sprites keep covering the centre of the picture.
    particles->SetSpeed(0.0f);
    particles->SetSize(1.5f);
    particles->SetRate(30.0f);
    particles->SetStartColor({1, 1, 0, 1});
    engine->RunFrames(20);
    Render();
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 30);
    // A single frame later the centre must be black, so stopping has to remove the live particles
    // at once and not let them live out their time.
    particles->Stop();
    Render();
    const Rgb after = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(after.r + after.g + after.b, 0) << "a stopped system leaves only the clear colour";
}

// Particles are light: a blue spark in front of a red wall adds blue and leaves the red, so sparks glow
// over the table instead of covering it with flat discs.
TEST_F(SceneRendererTest, ParticlesAddTheirLightToWhatIsBehindThem) {
    pass->SetKeyLight({0, 0, 1}, Color::Black());
    pass->SetAmbient(Color::White());
    AddCamera({0, 0, -4}, {});
    AddMesh("wall", "cube", "material/red", {0, 0, 1.5f}, {}, {4, 4, 1});
    Render();
    const Rgb wall = Pixel(kWidth / 2, kHeight / 2);
    ASSERT_GT(wall.r, 200);
    auto* particles = engine->CreateObject("sparks")->AddComponent<ParticleSystem>();
    particles->SetSpeed(0.0f);
    particles->SetSize(1.5f);
    particles->SetRate(30.0f);
    particles->SetStartColor({0, 0, 1, 1});
    engine->RunFrames(20);
    Render();
    const Rgb lit = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GE(lit.r, wall.r - 2) << "the wall still shows through";
    EXPECT_GT(lit.b, wall.b + 100) << "the spark adds its colour";
}

TEST_F(SceneRendererTest, DrawsNothingWithoutACameraAndSaysSoOnce) {
    testsupport::LogCapture log;
    AddMesh("cube", "cube", "material/red", {});
    // Magenta is put into the framebuffer first as a marker. If Draw cleared before finding that
    // there is no camera, the marker would be gone.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 3; ++i) {
        Render();
    }
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no camera in the scene; the 3D view stays empty"), 1);
}

// A mesh that cannot be drawn is left out with one log line; a material whose picture is missing keeps its
// colour, also with one log line; everything else still draws.
TEST_F(SceneRendererTest, MeshThatCannotBeDrawnIsLeftOutAndMissingPictureIsLoggedOnce) {
    testsupport::LogCapture log;
    auto broken = std::make_shared<MeshData>();
    broken->name = "mesh/broken";
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    broken->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    broken->uvs = {{0, 0}, {1, 0}, {0, 1}};
    // Index 7 points past the three vertices, which makes the mesh undrawable although its other
    // arrays agree in length.
    broken->indices = {0, 1, 7};
    // Put straight into the cache under its name, so SetMesh finds it without a file and the bad
    // index is met when the mesh is rendered.
    engine->Service<Meshes>().Add("mesh/broken", broken);
    pass->SetKeyLight({0, 0, 1}, Color::Black());
    pass->SetAmbient(Color::White());
    AddCamera({0, 0, -4}, {});
    // Stands between the camera and the cube, so a triangle drawn in spite of its bad index could
    // bring red to the centre.
    AddMesh("broken", "mesh/broken", "material/red", {0, 0, -1});
    AddMesh("pictured", "cube", "material/pictured", {});
    for (int i = 0; i < 3; ++i) {
        Render();
    }
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.b, 255);
    int brokenLines = 0;
    int pictureLines = 0;
    for (const auto& line : log.Lines()) {
        // The comparison adds 1 for a line that contains the name and 0 otherwise. Lines of all
        // levels are searched, over three frames, so a message repeated per frame would count 3.
        brokenLines += line.text.find("mesh/broken") != std::string::npos;
        pictureLines += line.text.find("number/missing") != std::string::npos;
    }
    EXPECT_EQ(brokenLines, 1);
    EXPECT_EQ(pictureLines, 1);
}

// A skeleton's rig is drawn from its pose: the arm sits across at rest and stands upright once the
// animation that turns it by 90 degrees has played out. The table's camera sees the rig from behind.
TEST_F(SceneRendererTest, SkeletonRigIsDrawnInItsCurrentPose) {
    // The arm is centred on (0.9, 0.5). At rest it covers x 0.4 to 1.4 and y 0.4 to 0.6; turned by
    // 90 degrees it covers x 0.8 to 1.0 and y 0 to 1. The file has to be written before
    // SetSkeletonData asks for it.
    testsupport::WriteFile(assets.Path() / "spine" / "waver.json", R"({
        "animations": {"wave": 0.5},
        "bones": [
            {"name": "body", "size": [1, 2], "color": [1, 0, 0, 1]},
            {"name": "arm", "parent": "body", "position": [0.9, 0.5], "size": [1, 0.2], "color": [0, 1, 0, 1]}
        ],
        "motion": {"wave": {"arm": [0, 90]}}
    })");
    const Camera* camera = AddCamera({0, 0, 5}, {0, 180, 0});
    auto* skeleton = engine->CreateObject("waver")->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(skeleton->SetSkeletonData("spine/waver"));
    ASSERT_TRUE(skeleton->SetAnimation(0, "wave", false));
    // This frame already plays a sixtieth of a second of the half-second turn, about 3 of the 90
    // degrees at an even speed, which is too little to move the arm off the first sample point.
    Render();
    // Each point lies inside the arm in one pose and outside it in the other: (1.3, 0.5) is
    // covered at rest only, (0.9, 0.9) only when upright.
    const Vector3 across{1.3f, 0.5f, 0};
    const Vector3 upright{0.9f, 0.9f, 0};
    EXPECT_EQ(PixelOf(*camera, {0, -0.5f, 0}).r, 255) << "the body";
    EXPECT_EQ(PixelOf(*camera, across).g, 255);
    EXPECT_EQ(PixelOf(*camera, upright).g, 0);
    // Longer than the animation's 0.5 seconds, so the single play has ended and the rig holds its
    // last pose.
    engine->RunFor(0.6);
    Render();
    EXPECT_EQ(PixelOf(*camera, across).g, 0);
    EXPECT_EQ(PixelOf(*camera, upright).g, 255);
}

// A skeleton that an interface graphic draws at its rectangle is not drawn again in the world.
TEST_F(SceneRendererTest, ASkeletonDrawnOnTheInterfaceIsLeftOutOfTheWorld) {
    testsupport::WriteFile(
        assets.Path() / "spine" / "block.json",
        R"({"animations": {}, "bones": [{"name": "block", "size": [2, 2], "color": [1, 0, 0, 1]}]})");
    const Camera* camera = AddCamera({0, 0, 5}, {0, 180, 0});
    SceneObject* object = engine->CreateObject("block");
    ASSERT_TRUE(object->AddComponent<SkeletonAnimation>()->SetSkeletonData("spine/block"));
    Render();
    EXPECT_EQ(PixelOf(*camera, Vector3::Zero()).r, 255);
    auto* graphic = object->AddComponent<SkeletonGraphic>();
    Render();
    EXPECT_EQ(PixelOf(*camera, Vector3::Zero()).r, 0);
    graphic->SetEnabled(false);
    Render();
    EXPECT_EQ(PixelOf(*camera, Vector3::Zero()).r, 255);
}
