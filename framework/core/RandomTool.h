#pragma once

#include <string>

namespace Corvane {

/// Random identifiers from the system's cryptographically strong source.
class RandomTool {
public:
    /// A new random (version 4) GUID in the 36-character form with hyphens and lower-case digits,
    /// e.g. "3f2b8c1e-9d4a-4e7f-a1b2-c3d4e5f60718".
    static std::string RandomGUID();
};

} // namespace Corvane
