#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Maps the component type names of scene and prefab files to factories. The engine registers its own
/// components; the framework and the game register theirs before loading a scene.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Loader = std::function<void(Component&, const ComponentFields&)>;

    /// Registers T under `name`; `load` reads the fields a scene file may set (may be empty). A second
    /// registration of a name replaces the first.
    template <class T>
    void Register(std::string name, std::function<void(T&, const ComponentFields&)> load = {}) {
        Loader loader;
        if (load) {
            loader = [load](Component& c, const ComponentFields& f) { load(static_cast<T&>(c), f); };
        }
        mEntries[std::move(name)] = Entry{[] { return std::make_unique<T>(); }, std::move(loader)};
    }

    bool Contains(std::string_view name) const { return mEntries.find(name) != mEntries.end(); }
    /// A new component of this type with `fields` applied, or nullptr for an unknown name. Field errors
    /// are appended to `errors`.
    std::unique_ptr<Component> Create(std::string_view name, const nlohmann::json& fields,
                                      std::vector<std::string>& errors) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Factory factory;
        Loader loader;
    };
    std::map<std::string, Entry, std::less<>> mEntries;
};

} // namespace engine
