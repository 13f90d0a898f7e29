#pragma once

#include <cstddef>
#include <string>

namespace Corvane {

/// Keeps one spare string buffer per thread so that building short texts does not allocate each time.
/// A builder is an ordinary std::string; while it is acquired the thread's cache is empty, so a nested
/// Aquire gets a buffer of its own. Safe from any thread.
class StringBuilderPool {
public:
    /// Buffers above this capacity (characters) are not kept.
    static constexpr std::size_t kMaxCachedCapacity = 512;

    /// An empty builder: the thread's cached buffer when its capacity is greater than pCapacity, otherwise
    /// a new one with room for pCapacity characters.
    static std::string Aquire(std::size_t pCapacity);
    /// Returns the builder's text and gives the builder back (Release).
    static std::string GetString(std::string&& pSb);
    /// Keeps the builder's buffer as the thread's cached one when its capacity is at most
    /// kMaxCachedCapacity.
    static void Release(std::string&& pSb);
};

} // namespace Corvane
