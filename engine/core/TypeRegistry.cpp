/*
 * Builds components from their registered names and fills them from JSON. Create makes the object
 * with the entry's factory and passes it to ApplyFields, which also serves components that already
 * exist and runs the entry's loader, if there is one.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name, const nlohmann::json& fields,
                                                std::vector<std::string>& errors,
                                                std::vector<FieldRef>* refs) const {
    auto it = mEntries.find(name);
    if (it == mEntries.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> component = it->second.factory();
    ApplyFields(name, *component, fields, errors, refs);
    return component;
}

bool TypeRegistry::ApplyFields(std::string_view name, Component& component, const nlohmann::json& fields,
                               std::vector<std::string>& errors, std::vector<FieldRef>* refs) const {
    auto it = mEntries.find(name);
    // typeid of the reference gives the object's dynamic type, so a derived class is refused. The
    // registered loader downcasts with static_cast and relies on this match.
    if (it == mEntries.end() || it->second.type != std::type_index(typeid(component))) {
        return false;
    }
    if (it->second.loader) {
        static const nlohmann::json kEmpty = nlohmann::json::object();
        // Null fields are read as an empty object, so the loader runs in that case too.
        it->second.loader(component, ComponentFields(fields.is_null() ? kEmpty : fields, errors, refs));
    }
    return true;
}

bool TypeRegistry::IsType(std::string_view name, const Component& component) const {
    auto it = mEntries.find(name);
    return it != mEntries.end() && it->second.type == std::type_index(typeid(component));
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, entry] : mEntries) {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
