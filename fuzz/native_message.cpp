// The native side of the SDK layer sends its answers as JSON text to the SDK host object; they reach the
// plugin of the platform the game runs on.
#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "framework/sdk/TMobileMono.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
engine::Engine* sEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    sEngine = new engine::Engine(
        engine::EngineOptions{"", VELMOOR_SOURCE_ASSETS, 1, {engine::RegisterEngineTypes}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string message(reinterpret_cast<const char*>(data), size);
    Corvane::TMobileMono* receiver = Corvane::TMobileMono::current();
    receiver->OnReceiveAndroidData(message);
    receiver->OnReceiveIosData(message);
    sEngine->RunFrame(1.0f / 60.0f);
    return 0;
}
