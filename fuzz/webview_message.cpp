// Pages shown in the web view talk to the game through "velmoor://" addresses they load.
#include "engine/base/Log.h"
#include "engine/webview/WebView.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::WebViewMessage::Parse({reinterpret_cast<const char*>(data), size}, "https://page.invalid/");
    return 0;
}
