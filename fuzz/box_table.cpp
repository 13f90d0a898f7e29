// The box table is read from the assets folder at start-up.
#include "engine/base/Log.h"
#include "game/table/BoxTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    BoxTable::Parse({reinterpret_cast<const char*>(data), size}, problem);
    return 0;
}
