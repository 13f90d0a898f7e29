#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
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
        mEntries.insert_or_assign(std::move(name),
                                  Entry{[] { return std::make_unique<T>(); }, std::move(loader), typeid(T)});
    }

    /// Registers T under `name` with the fields of the type registered as `baseName`, which T derives from
    /// and adds no fields to (a named subclass of a widget). False, and nothing registered, when
    /// `baseName` is unknown: register the base first.
    template <class T> bool RegisterLike(std::string name, std::string_view baseName) {
        auto base = mEntries.find(baseName);
        if (base == mEntries.end()) {
            return false;
        }
        // The base's loader casts the component to the base type, which a T is.
        Loader loader = base->second.loader;
        mEntries.insert_or_assign(std::move(name),
                                  Entry{[] { return std::make_unique<T>(); }, std::move(loader), typeid(T)});
        return true;
    }

    bool Contains(std::string_view name) const { return mEntries.find(name) != mEntries.end(); }
    /// A new component of this type with `fields` applied, or nullptr for an unknown name. Field errors
    /// are appended to `errors`; the reference fields read are appended to `refs` when given.
    std::unique_ptr<Component> Create(std::string_view name, const nlohmann::json& fields,
                                      std::vector<std::string>& errors,
                                      std::vector<FieldRef>* refs = nullptr) const;
    /// Applies `fields` to an existing component of this type (a prefab instance's override of the
    /// prefab's component); fields not given keep their values. False for an unknown name or a component
    /// of another type.
    bool ApplyFields(std::string_view name, Component& component, const nlohmann::json& fields,
                     std::vector<std::string>& errors, std::vector<FieldRef>* refs = nullptr) const;
    /// True when `component` is exactly of the type registered under `name` (not merely derived from it).
    bool IsType(std::string_view name, const Component& component) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Factory factory;
        Loader loader;
        std::type_index type;
    };
    std::map<std::string, Entry, std::less<>> mEntries;
};

} // namespace engine
