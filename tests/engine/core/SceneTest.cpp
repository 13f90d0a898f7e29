#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Carries a number, a string and an integer list for the registered reader to fill. The defaults
// matter: a field absent from the JSON must leave speed at 1 and label empty.
class Spinner : public ComponentOf<Spinner> {
public:
    float speed = 1.0f;
    std::string label;
    std::vector<int> steps;
    // The registered reader does not touch this, so a value above 1 comes from copying a component
    // that had already woken: the original counts 1, the copy takes over that 1 and its own Awake
    // makes it 2.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

/// Holds references to an object and to a component elsewhere in the tree.
class Follower : public ComponentOf<Follower> {
public:
    ObjectRef<SceneObject> target;
    ObjectRef<Spinner> spinner;
    // The owner is passed in because a path such as "icon" or ".." has a meaning only relative to
    // the object that holds the reference.
    SceneObject* Target() const { return target.Get(Object()); }
    Spinner* TargetSpinner() const { return spinner.Get(Object()); }
};

// Creates missing folders first, since an ofstream does not make them and would fail to open
// without a word. An existing file is truncated, which lets the case loops rewrite Bad.json. The
// temporary stream closes at the end of its statement, so the text is complete before an engine
// reads it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

/// An assets root of its own with the settings file the engine looks for.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(mAssets.Path() / "settings" / "velmoor.json", "{}");
        WriteFile(mAssets.Path() / "prefabs" / "ball.json", R"({
            "name": "ball", "tag": "SmallBall", "scale": [0.5, 0.5, 0.5],
            "components": [{"type": "Spinner", "fields": {"speed": 3.5, "label": "from prefab"}}],
            "children": [{"name": "shadow", "position": [0, -0.1, 0]}]
        })");
        // The root gives no position, so world and local positions of its children agree. The
        // ball1 entry takes its content from the prefab and adds only a name and a position of its
        // own.
        WriteFile(mAssets.Path() / "scenes" / "Table.json", R"({
            "objects": [
                {"name": "root", "components": [{"type": "Spinner", "fields": {"steps": [1, 2, 3]}}],
                 "children": [
                    {"name": "board", "position": [1, 2, 3], "rotation": [0, 90, 0], "active": false},
                    {"name": "ball1", "prefab": "ball", "position": [0, 5, 0]}
                 ]}
            ]
        })");
    }

    // Each call gives a fresh engine on the same assets folder, so engines share files but no live
    // objects.
    std::unique_ptr<Engine> MakeEngine() {
        auto engine = std::make_unique<Engine>(EngineOptions{"", mAssets.Str(), 1});
        engine->Types().Register<Spinner>("Spinner", [](Spinner& s, const ComponentFields& f) {
            // The component's current value serves as the fallback, so a field that is not given
            // keeps what the component already holds.
            s.speed = f.Float("speed", s.speed);
            s.label = f.String("label", s.label);
            s.steps = f.IntList("steps");
        });
        engine->Types().Register<Follower>("Follower", [](Follower& c, const ComponentFields& f) {
            // A path that leads nowhere is logged and the load goes on, while a value that is not
            // a string fails the load.
            f.Ref("target", c.target);
            f.Ref("spinner", c.spinner);
        });
        return engine;
    }

    testsupport::TempDir mAssets;
};

} // namespace

TEST_F(SceneTest, SceneFileBuildsObjectsComponentsAndPrefabInstances) {
    auto engine = MakeEngine();
    // Asserted rather than expected, because the checks below follow pointers to objects that
    // exist only after a successful load.
    ASSERT_TRUE(engine->LoadScene("Table"));
    SceneObject* root = engine->Find("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Spinner>()->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine->Find("board"), nullptr) << "Find skips inactive objects";
    // FindChild does return inactive children, which Find passes over, so the board is reached
    // through its parent.
    SceneObject* board = root->FindChild("board");
    ASSERT_NE(board, nullptr);
    EXPECT_NEAR(board->GetTransform().Position().y, 2.0f, 1e-6);
    EXPECT_NEAR(board->GetTransform().EulerAngles().y, 90.0f, 1e-3);

    // The object answers to its instance name ball1, not to the prefab's own name ball, and the
    // path starts at a root object.
    SceneObject* ball = engine->Find("root/ball1");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Tag(), "SmallBall");
    EXPECT_EQ(ball->GetComponent<Spinner>()->label, "from prefab");
    // Counts are copied along with the other fields, so a template that had been woken and then
    // copied would show 2 here.
    EXPECT_EQ(ball->GetComponent<Spinner>()->awakeCount, 1);
    ASSERT_NE(ball->FindChild("shadow"), nullptr);
    // The ball sits at y 5 with the prefab's scale of 0.5, so the shadow's local -0.1 lands at 5 +
    // 0.5 * -0.1 = 4.95.
    EXPECT_NEAR(ball->FindChild("shadow")->GetTransform().Position().y, 5.0f - 0.05f, 1e-5);
}

// Copies a live object, so the fields checked are those set in code after AddComponent, not values
// read from JSON.
TEST_F(SceneTest, InstantiateCopiesTheSubtreeWithComponentFields) {
    auto engine = MakeEngine();
    SceneObject* original = engine->CreateObject("orig");
    auto* spinner = original->AddComponent<Spinner>();
    spinner->speed = 7.25f;
    spinner->steps = {4, 5};
    engine->CreateObject("kid", original)->GetTransform().SetLocalPosition({0, 1, 0});
    original->GetTransform().SetPosition({10, 0, 0});
    // The frame gives the original its chance to start, so the Started check below can tell
    // whether that state was wrongly carried to the copy.
    engine->RunFrame(0.02f);

    SceneObject* copy = engine->Instantiate(*original);
    ASSERT_NE(copy, original);
    auto* copied = copy->GetComponent<Spinner>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, spinner);
    EXPECT_EQ(copied->speed, 7.25f);
    EXPECT_EQ(copied->steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(copied->awakeCount, 2) << "the copy carries the field and wakes once more";
    EXPECT_FALSE(copied->Started());
    ASSERT_NE(copy->FindChild("kid"), nullptr);
    // The kid has local x 0, so a world x of 10 shows that the copied root kept the original's
    // position.
    EXPECT_NEAR(copy->FindChild("kid")->GetTransform().Position().x, 10.0f, 1e-6);

    SceneObject* fromPrefab = engine->InstantiatePrefab("ball");
    ASSERT_NE(fromPrefab, nullptr);
    EXPECT_EQ(fromPrefab->GetComponent<Spinner>()->speed, 3.5f);
    // Seen from the prefabs folder this leads to the settings file that SetUp wrote, so a missing
    // file is not what makes the result null.
    EXPECT_EQ(engine->InstantiatePrefab("../settings/velmoor"), nullptr) << "resource paths stay in the root";
}

TEST_F(SceneTest, BadFilesFailWithTheFileAndObjectNamed) {
    auto engine = MakeEngine();
    testsupport::LogCapture log;
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
         "object \"a/b\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"speed": "fast"}}]}]})",
         "field \"speed\" must be a number"},
        {R"({"objects": [{"name": "a", "position": [1, 2]}]})",
         "object \"a\": \"position\" must be [x, y, z]"},
        {R"({"objects": [{"name": "a",)", "not valid JSON"},
        {R"({"things": []})", "\"objects\" list"},
    };
    for (const Case& c : cases) {
        WriteFile(mAssets.Path() / "scenes" / "Bad.json", c.text);
        log.Clear();
        EXPECT_FALSE(engine->LoadScene("Bad")) << c.text;
        std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find("scenes/Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
    }
    EXPECT_FALSE(engine->LoadScene("Missing"));
}

// A load that is held back stops at 0.9 and leaves the old scene running; only the permission lets
// a later frame swap the scenes.
TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
    auto engine = MakeEngine();
    // Belongs to the scene that is open now, so its presence tells which side of the swap the
    // engine is on.
    engine->CreateObject("loading screen");
    auto op = engine->LoadSceneAsync("Table");
    op->SetAllowSceneActivation(false);
    // The parse runs on a worker, so it gets up to 200 frames with at least a millisecond each,
    // and the loop ends early at 0.9. If the bound runs out, the check after the loop fails
    // instead of the test hanging.
    for (int i = 0; i < 200 && op->Progress() < 0.9f; ++i) {
        engine->RunFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    // By now the parse is finished, so any of these ten frames would open the scene if the hold
    // were not respected.
    engine->RunFrames(10, 0.02f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(engine->Find("loading screen"), nullptr);
    EXPECT_EQ(engine->Find("root"), nullptr);

    op->SetAllowSceneActivation(true);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(engine->Find("loading screen"), nullptr);
    EXPECT_NE(engine->Find("root"), nullptr);
    EXPECT_EQ(engine->ActiveScene().Name(), "Table");
}

TEST_F(SceneTest, AnAllowedBackgroundLoadOpensOnTheNextFrameHoweverSlowItsParse) {
    // The frame after the load begins, the worker has had no time worth counting; the scene must still open
    // there, or a fast headless run would open it on a frame that depends on the machine.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // A new engine each round: in a reused one Table would already be active and the name
        // check would prove nothing.
        auto engine = MakeEngine();
        auto op = engine->LoadSceneAsync("Table");
        // Activation is left at its default here, so this single frame has to carry the load to
        // its end, waiting for the worker if need be.
        engine->RunFrame(0.02f);
        ASSERT_TRUE(op->IsDone()) << "attempt " << attempt;
        EXPECT_EQ(engine->ActiveScene().Name(), "Table");
    }
}

/// A cell prefab with two components of one type, a child, and references into and out of itself.
class PrefabSceneTest : public SceneTest {
protected:
    void SetUp() override {
        // The base part writes the settings file, which the engine needs here too.
        SceneTest::SetUp();
        // The two Spinners differ by label, so a test can tell which of them an index has picked.
        WriteFile(mAssets.Path() / "prefabs" / "cell.json", R"({
            "name": "cell",
            "components": [{"type": "Spinner", "fields": {"label": "first"}},
                           {"type": "Spinner", "fields": {"label": "second"}},
                           {"type": "Follower", "fields": {"target": "icon", "spinner": ".."}}],
            "children": [{"name": "icon", "position": [0, 1, 0],
                          "components": [{"type": "Spinner", "fields": {"speed": 2}}]}]
        })");
    }
};

TEST_F(PrefabSceneTest, InstancesChangeThePrefabsComponentsAndChildrenAndResolveReferences) {
    // cellA changes the prefab in several ways and cellB in none. An entry without an index goes
    // to the first component of its type, index 1 to the second. Child entries are matched by
    // name, so icon is changed and badge is added. hud uses paths with a leading slash, which
    // start at the scene's root objects.
    WriteFile(mAssets.Path() / "scenes" / "Board.json", R"({"objects": [
        {"name": "board", "components": [{"type": "Spinner", "fields": {"label": "board"}}], "children": [
            {"name": "cellA", "prefab": "cell",
             "components": [{"type": "Spinner", "fields": {"speed": 9}},
                            {"type": "Spinner", "index": 1, "fields": {"label": "changed"}}],
             "children": [{"name": "icon", "position": [0, 2, 0],
                           "components": [{"type": "Spinner", "fields": {"label": "icon A"}}]},
                          {"name": "badge"}]},
            {"name": "cellB", "prefab": "cell"}]},
        {"name": "hud", "components": [{"type": "Follower",
                                        "fields": {"target": "/board/cellB/icon", "spinner": "/board"}}]},
        {"name": "pair", "components": [{"type": "Spinner"}, {"type": "Spinner"}]}
    ]})");
    auto engine = MakeEngine();
    testsupport::LogCapture log;
    ASSERT_TRUE(engine->LoadScene("Board"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    SceneObject* board = engine->Find("board");
    SceneObject* cellA = engine->Find("board/cellA");
    SceneObject* cellB = engine->Find("board/cellB");
    ASSERT_TRUE(board && cellA && cellB);
    std::vector<Spinner*> spinners = cellA->GetComponents<Spinner>();
    ASSERT_EQ(spinners.size(), 2u) << "listed types change the prefab's components instead of adding";
    EXPECT_EQ(spinners[0]->speed, 9.0f);
    EXPECT_EQ(spinners[0]->label, "first") << "fields the instance does not give keep the prefab's value";
    EXPECT_EQ(spinners[1]->label, "changed");
    // Neither the prefab nor the instance gives this one a speed, so the class default remains;
    // the 9 meant for the first Spinner has not spilled over.
    EXPECT_EQ(spinners[1]->speed, 1.0f);
    // Two Spinners and the Follower.
    EXPECT_EQ(cellA->Components().size(), 3u);

    ASSERT_EQ(cellA->ChildCount(), 2u) << "the prefab's child is changed, a new name is added";
    SceneObject* iconA = cellA->FindChild("icon");
    // The instance's position replaces the prefab's: 2, not the prefab's 1 nor the sum 3.
    EXPECT_NEAR(iconA->GetTransform().LocalPosition().y, 2.0f, 1e-6);
    ASSERT_EQ(iconA->GetComponents<Spinner>().size(), 1u);
    EXPECT_EQ(iconA->GetComponent<Spinner>()->label, "icon A");
    EXPECT_EQ(iconA->GetComponent<Spinner>()->speed, 2.0f);
    EXPECT_NE(cellA->FindChild("badge"), nullptr);
    // Both cells come from one prefab, so a change that leaked into it from cellA would show here
    // as "changed".
    EXPECT_EQ(cellB->GetComponents<Spinner>()[1]->label, "second") << "the template stays as it was";

    // A reference inside the prefab points into each instance; one leaving it resolves where it is placed.
    EXPECT_EQ(cellA->GetComponent<Follower>()->Target(), iconA);
    EXPECT_EQ(cellB->GetComponent<Follower>()->Target(), cellB->FindChild("icon"));
    // The path ".." leads from the cell to board, and the component reference then picks the
    // Spinner there.
    EXPECT_EQ(cellA->GetComponent<Follower>()->TargetSpinner(), board->GetComponent<Spinner>());
    const Follower* hud = engine->Find("hud")->GetComponent<Follower>();
    EXPECT_EQ(hud->Target(), cellB->FindChild("icon"));
    EXPECT_EQ(hud->TargetSpinner(), board->GetComponent<Spinner>());

    EXPECT_EQ(engine->Find("pair")->GetComponents<Spinner>().size(), 2u) << "a plain object adds every entry";
}

// Sets up references from root to child, from child to root, and from child to an object outside.
// The inner ones must move to the copy, the outer one must not.
TEST_F(SceneTest, InstantiatePointsInnerReferencesAtTheCopies) {
    auto engine = MakeEngine();
    SceneObject* outside = engine->CreateObject("outside");
    auto* outsideSpinner = outside->AddComponent<Spinner>();
    SceneObject* original = engine->CreateObject("orig");
    SceneObject* kid = engine->CreateObject("kid", original);
    auto* kidSpinner = kid->AddComponent<Spinner>();
    auto* top = original->AddComponent<Follower>();
    top->target.Set(kid);
    top->spinner.Set(kidSpinner);
    auto* back = kid->AddComponent<Follower>();
    back->target.Set(original);
    back->spinner.Set(outsideSpinner);

    SceneObject* copy = engine->Instantiate(*original);
    SceneObject* copyKid = copy->FindChild("kid");
    ASSERT_NE(copyKid, nullptr);
    EXPECT_EQ(copy->GetComponent<Follower>()->Target(), copyKid);
    EXPECT_EQ(copy->GetComponent<Follower>()->TargetSpinner(), copyKid->GetComponent<Spinner>());
    EXPECT_EQ(copyKid->GetComponent<Follower>()->Target(), copy) << "a reference to the copied root";
    EXPECT_EQ(copyKid->GetComponent<Follower>()->TargetSpinner(), outsideSpinner) << "outside stays shared";
    EXPECT_EQ(top->Target(), kid) << "the original is untouched";

    // Now the kid alone is the copied subtree, so its target lies outside: the same field that was
    // redirected above has to stay as it is.
    SceneObject* copyOfCopy = engine->Instantiate(*copyKid);
    EXPECT_EQ(copyOfCopy->GetComponent<Follower>()->Target(), copy) << "the copied kid's parent is outside";
}

// Two kinds of failure are kept apart. A path to nothing, or to an object without the wanted
// component, leaves the reference null in a scene that still opens; a wrongly typed field or an
// index out of range refuses the scene.
TEST_F(PrefabSceneTest, BadReferencesAndOverridesNameTheFileAndObject) {
    auto engine = MakeEngine();
    testsupport::LogCapture log;
    struct Case {
        // The inside of the "objects" list, so a case can hold several root objects; the loop puts
        // the braces around it.
        const char* objects;
        bool loads;
        const char* expect;
    };
    // In the second case "../b" from a/hud means a/b, and the b at root level must not be taken
    // for it. In the fourth, hud is a root and has no parent for "..". The last asks for index 2,
    // while the cell's two Spinners have indexes 0 and 1.
    const Case cases[] = {
        {R"({"name": "hud", "components": [{"type": "Follower", "fields": {"target": "no/such"}}]})", true,
         "object \"hud\": component \"Follower\" field \"target\": no object at \"no/such\""},
        {R"({"name": "a", "children": [{"name": "hud", "components": [
              {"type": "Follower", "fields": {"spinner": "../b"}}]}]}, {"name": "b"})",
         true, "object \"a/hud\": component \"Follower\" field \"spinner\": no object at \"../b\""},
        {R"({"name": "hud", "components": [{"type": "Follower", "fields": {"spinner": "/hud"}}]})", true,
         "object \"hud\": component \"Follower\" field \"spinner\": the object at \"/hud\" has no fitting"},
        {R"({"name": "hud", "components": [{"type": "Follower", "fields": {"target": ".."}}]})", true,
         "no object at \"..\""},
        {R"({"name": "hud", "components": [{"type": "Follower", "fields": {"target": 5}}]})", false,
         "object \"hud\": component \"Follower\": field \"target\" must be a path string"},
        {R"({"name": "c", "prefab": "cell", "components": [{"type": "Spinner", "index": 2}]})", false,
         "object \"c\": component \"Spinner\": \"index\" must pick one of the prefab's 2"},
    };
    for (const Case& c : cases) {
        WriteFile(mAssets.Path() / "scenes" / "Bad.json", std::string(R"({"objects": [)") + c.objects + "]}");
        log.Clear();
        EXPECT_EQ(engine->LoadScene("Bad"), c.loads) << c.objects;
        std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << c.objects;
        EXPECT_NE(errors[0].find("scenes/Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
        if (c.loads) {
            // Looked up by bare name, since hud is a root in some cases and sits under a in
            // another.
            const Follower* hud = engine->FindAny("hud")->GetComponent<Follower>();
            // Each of these cases gives one of the two fields, so one reference is null because it
            // failed and the other because it was not given.
            EXPECT_EQ(hud->Target(), nullptr);
            EXPECT_EQ(hud->TargetSpinner(), nullptr);
        }
    }
}
