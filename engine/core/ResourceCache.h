#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Loaded assets of one kind (clips, materials, textures, meshes, fonts, skeleton data), kept by resource
/// name. Each name is loaded once: a failed load (the loader logs why and returns nullptr) is remembered
/// too, so a missing file is reported once instead of every frame. Main thread only.
template <class T> class ResourceCache {
public:
    /// Reads the asset of a resource name; nullptr when it is missing or malformed (after a log line).
    using Loader = std::function<std::shared_ptr<const T>(const std::string& name)>;

    explicit ResourceCache(Loader loader) : mLoader(std::move(loader)) {}

    /// The asset of this resource name, loaded on first use; nullptr when it cannot be loaded.
    std::shared_ptr<const T> Load(std::string_view name) {
        if (auto it = mEntries.find(name); it != mEntries.end()) {
            return it->second;
        }
        std::string key(name);
        std::shared_ptr<const T> asset = mLoader(key);
        mEntries.emplace(std::move(key), asset);
        return asset;
    }
    /// Keeps an asset made in code under a name (replacing what was there).
    void Add(std::string_view name, std::shared_ptr<const T> asset) {
        mEntries.insert_or_assign(std::string(name), std::move(asset));
    }
    /// Forgets one name, so the next Load reads it again; holders of the asset keep their copy.
    void Unload(std::string_view name) {
        if (auto it = mEntries.find(name); it != mEntries.end()) {
            mEntries.erase(it);
        }
    }
    /// Forgets every name.
    void Clear() { mEntries.clear(); }
    /// True when the name has been loaded (or has failed to load) and is remembered.
    bool Contains(std::string_view name) const { return mEntries.find(name) != mEntries.end(); }
    /// Number of names remembered, failed loads included.
    size_t Size() const { return mEntries.size(); }

private:
    Loader mLoader;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> mEntries;
};

} // namespace engine
