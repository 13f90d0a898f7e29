#include "engine/all/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace engine;

// Core registers nothing by itself: the program's list is the whole set, and the list of every module
// misses none of them.
TEST(EngineTypesTest, AnEngineKnowsExactlyTheTypesItWasGiven) {
    {
        Engine bare;
        EXPECT_TRUE(bare.Types().Names().empty());
    }
    Engine full{EngineOptions{"", "", 1, {RegisterEngineTypes}}};
    for (const char* name : {"RigidBody", "SphereCollider", "MeshCollider", "Canvas", "Image", "Text",
                             "Camera", "MeshRenderer", "SkeletonAnimation", "AudioSource"}) {
        EXPECT_TRUE(full.Types().Contains(name)) << name;
    }
}
