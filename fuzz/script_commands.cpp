// The script driver reads its commands from a pipe another program writes; each line of the input is one
// command to a headless engine with an in-memory store.
#include "app/ScriptDriver.h"
#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
engine::Engine* sEngine = nullptr;
app::ScriptDriver* sDriver = nullptr;

// Commands that run frames run as many as they are asked for; a few thousand keep an input quick.
bool RunsFewFrames(std::string_view line) {
    const bool runsFrames =
        line.starts_with("wait") || line.starts_with("frames") || line.starts_with("swipe");
    if (!runsFrames) {
        return true;
    }
    std::size_t token = 0;
    for (char c : line) {
        token = (c == ' ' || c == '\t') ? 0 : token + 1;
        if (token > 3 || c == 'e' || c == 'E') {
            return line.size() <= 6;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    sEngine = new engine::Engine(
        engine::EngineOptions{"", VELMOOR_SOURCE_ASSETS, 1, {engine::RegisterEngineTypes}});
    sDriver = new app::ScriptDriver(*sEngine, 1.0f / 60.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (RunsFewFrames(line)) {
            sDriver->Execute(line);
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return 0;
}
