#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through listeners; stderr copies only add noise unless asked for.
    if (std::getenv("VELMOOR_TEST_LOG") == nullptr) {
        engine::Log::SetStderr(false);
    }
    return RUN_ALL_TESTS();
}
