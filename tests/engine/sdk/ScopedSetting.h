#pragma once

#include "engine/core/DeploymentSettings.h"

#include <optional>
#include <string>

namespace testsupport {

/// Sets one deployment setting for the life of this object, then puts back the old value (or `restore`
/// when the key was unset, since settings cannot be removed).
class ScopedSetting {
public:
    ScopedSetting(std::string key, std::string value, std::string restore)
        : mKey(std::move(key)), mOld(engine::DeploymentSettings::Instance().Find(mKey)),
          mRestore(std::move(restore)) {
        engine::DeploymentSettings::Instance().Set(mKey, std::move(value));
    }
    ~ScopedSetting() { engine::DeploymentSettings::Instance().Set(mKey, mOld.value_or(mRestore)); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string mKey;
    std::optional<std::string> mOld;
    std::string mRestore;
};

} // namespace testsupport
