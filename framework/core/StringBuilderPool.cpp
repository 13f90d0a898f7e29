/*
 * Lends out std::string buffers and takes them back into one thread-local slot, so that a later
 * short build on the same thread can skip allocating.
 */
#include "framework/core/StringBuilderPool.h"

#include <optional>
#include <utility>

namespace Corvane {
namespace {
thread_local std::optional<std::string> tCachedBuilder;
} // namespace

std::string StringBuilderPool::Aquire(std::size_t pCapacity) {
    if (tCachedBuilder.has_value() && tCachedBuilder->capacity() > pCapacity) {
        std::string builder = std::move(*tCachedBuilder);
        tCachedBuilder.reset();
        builder.clear();
        return builder;
    }
    std::string builder;
    builder.reserve(pCapacity);
    return builder;
}

std::string StringBuilderPool::GetString(std::string&& pSb) {
    // Copied rather than moved, so that the buffer stays with pSb and can go back to the slot.
    std::string text = pSb;
    pSb.clear();
    Release(std::move(pSb));
    return text;
}

void StringBuilderPool::Release(std::string&& pSb) {
    if (pSb.capacity() <= kMaxCachedCapacity) {
        tCachedBuilder.emplace(std::move(pSb));
    }
}

} // namespace Corvane
