/*
 * Returns the second entry of a row's id or key list, or "" when the list has fewer than two
 * entries.
 */
#include "framework/sdk/TMobileData.h"

namespace Corvane {

namespace {

constexpr std::size_t kInUse = 1;

std::string EntryInUse(const std::vector<std::string>& entries) {
    return entries.size() > kInUse ? entries[kInUse] : std::string();
}

} // namespace

std::string TMobileData::GetAppId() const {
    return EntryInUse(sdkId);
}

std::string TMobileData::GetAppKey() const {
    return EntryInUse(sdkKey);
}

} // namespace Corvane
