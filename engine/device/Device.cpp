/*
 * Decides whether a text counts as a web address, from its scheme and a scan of its bytes.
 */
#include "engine/device/Device.h"

#include <cctype>

namespace engine {

bool Device::IsWebUrl(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const size_t prefix = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    if (prefix == 0 || url.size() == prefix) {
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace engine
