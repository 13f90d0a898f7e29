/*
 * Exercises the helpers that create, copy, reparent and empty scene objects, on an engine held by
 * the fixture. A test first displaces an object through Move, hands it to a helper, and
 * ExpectReset then reads back whether the local transform is at zero position, unit scale and no
 * rotation. The helpers are not passed the engine, so the fixture's must be running before they
 * are called; gtest builds a new fixture, and so a new engine, for each test.
 */
#include "framework/core/TransUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::TransUtil;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

class TransUtilTest : public ::testing::Test {
protected:
    static void Move(SceneObject& object) {
        object.GetTransform().SetLocalPosition({1, 2, 3});
        object.GetTransform().SetLocalEulerAngles({0, 90, 0});
        object.GetTransform().SetLocalScale({2, 2, 2});
    }
    static void ExpectReset(const SceneObject& object) {
        const engine::Transform& t = object.GetTransform();
        EXPECT_EQ(t.LocalPosition(), Vector3::Zero());
        EXPECT_EQ(t.LocalScale(), Vector3::One());
        // A unit quaternion with w = 1 is the identity, so one component settles it; the 90 degree
        // turn made by Move would leave w near 0.707.
        EXPECT_NEAR(t.LocalRotation().w, 1.0f, 1e-6f);
    }

    engine::Engine mEngine;
};

TEST_F(TransUtilTest, CreatedAndCopiedObjectsSurviveSceneLoads) {
    SceneObject* host = TransUtil::CreateDontSaveGo("[Host]");
    EXPECT_EQ(host->Name(), "[Host]");
    EXPECT_EQ(host->GetScene(), &mEngine.PersistentScene());
    ExpectReset(*host);

    SceneObject* templateObject = mEngine.CreateObject("view");
    mEngine.CreateObject("label", templateObject);
    // The template is displaced before copying, so a copy that merely kept the template's
    // transform would fail ExpectReset.
    Move(*templateObject);

    SceneObject* underHost = TransUtil::InstatiateDontSave(templateObject, host);
    ASSERT_NE(underHost, nullptr);
    EXPECT_EQ(underHost->Parent(), host);
    EXPECT_EQ(underHost->GetScene(), &mEngine.PersistentScene());
    EXPECT_NE(underHost->FindChild("label"), nullptr);
    ExpectReset(*underHost);

    SceneObject* atRoot = TransUtil::InstatiateDontSave(templateObject, nullptr);
    EXPECT_EQ(atRoot->Parent(), nullptr);
    EXPECT_EQ(atRoot->GetScene(), &mEngine.PersistentScene());

    // A copy under an object of the loaded scene goes with that object; the parent's tree stays put.
    SceneObject* sceneParent = mEngine.CreateObject("canvas");
    SceneObject* underScene = TransUtil::InstatiateDontSave(templateObject, sceneParent);
    EXPECT_EQ(underScene->Parent(), sceneParent);
    EXPECT_EQ(sceneParent->GetScene(), &mEngine.ActiveScene());
}

TEST_F(TransUtilTest, AMissingTemplateIsLoggedAndGivesNothing) {
    testsupport::LogCapture log;
    // A null parent alone is accepted, as the root copy in the test above shows, so the error here
    // comes from the null template.
    EXPECT_EQ(TransUtil::InstatiateDontSave(nullptr, nullptr), nullptr);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->TransUtil.InstatiateDontSave: the template is missing "),
              std::string::npos)
        << errors[0];
}

TEST_F(TransUtilTest, SetParentPlacesTheChildFirstOrLastAndResetsIt) {
    SceneObject* parent = mEngine.CreateObject("parent");
    SceneObject* a = mEngine.CreateObject("a", parent);
    SceneObject* b = mEngine.CreateObject("b", parent);
    SceneObject* moved = mEngine.CreateObject("moved");
    Move(*moved);

    // The last argument picks the sibling slot: 1 gives moved, a, b; then 2 gives a, b, moved;
    // then 0 leaves a where it already was.
    TransUtil::SetParent(moved, parent, 1);
    EXPECT_EQ(parent->Child(0), moved);
    ExpectReset(*moved);
    TransUtil::SetParent(moved, parent, 2);
    EXPECT_EQ(parent->Child(2), moved);
    TransUtil::SetParent(a, parent, 0);
    EXPECT_EQ(parent->Child(0), a);
    EXPECT_EQ(parent->Child(1), b);
}

TEST_F(TransUtilTest, ClearChildDestroysEveryChild) {
    SceneObject* parent = mEngine.CreateObject("parent");
    for (const char* name : {"a", "b", "c"}) {
        mEngine.CreateObject(name, parent);
    }
    TransUtil::ClearChild(parent);
    // No frame runs in between, so the children must have left the parent by the time ClearChild
    // returns.
    EXPECT_EQ(parent->ChildCount(), 0u);
    // A null parent is accepted; the check is simply that the call returns.
    TransUtil::ClearChild(nullptr);
}

} // namespace
