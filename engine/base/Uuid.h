#pragma once

#include <string>
#include <string_view>

namespace engine {

/// A random version-4 UUID in lower-case hex (8-4-4-4-12), from OpenSSL's strong generator.
std::string NewUuid();
/// True when the text has the 8-4-4-4-12 hex form of a UUID.
bool IsUuid(std::string_view text);

} // namespace engine
