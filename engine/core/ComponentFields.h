#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ObjectRefBase;

/// A reference field read from a file, kept so that the loader can resolve it once the whole tree exists.
struct FieldRef {
    ObjectRefBase* ref;
    std::string key;
};

/// Read access to the "fields" object of one component in a scene or prefab file. Each getter returns
/// the fallback when the field is absent; a field of the wrong shape also returns the fallback and
/// records an error, which the loader reports with the file and object names.
class ComponentFields {
public:
    /// `refs`, when given, collects the reference fields read (Ref) for the caller to resolve.
    ComponentFields(const nlohmann::json& fields, std::vector<std::string>& errors,
                    std::vector<FieldRef>* refs = nullptr)
        : mFields(fields), mErrors(errors), mRefs(refs) {}

    bool Has(std::string_view key) const;
    int Int(std::string_view key, int fallback = 0) const;
    float Float(std::string_view key, float fallback = 0.0f) const;
    bool Bool(std::string_view key, bool fallback = false) const;
    std::string String(std::string_view key, std::string_view fallback = "") const;
    /// [x, y] arrays.
    Vector2 Vec2(std::string_view key, Vector2 fallback = {}) const;
    /// [x, y, z] arrays.
    Vector3 Vec3(std::string_view key, Vector3 fallback = {}) const;
    /// [r, g, b] or [r, g, b, a] arrays with channels in [0, 1], or "#RRGGBB" / "#RRGGBBAA" strings.
    Color Col(std::string_view key, Color fallback = {}) const;
    std::vector<float> FloatList(std::string_view key) const;
    std::vector<int> IntList(std::string_view key) const;
    std::vector<std::string> StringList(std::string_view key) const;
    /// A reference to another object or component, written as a path relative to the component's object
    /// ("../board", "Viewport/Content") or from the scene's roots ("/Canvas/hud"); "" clears it. Absent,
    /// the reference stays as it is.
    void Ref(std::string_view key, ObjectRefBase& ref) const;
    /// The raw value, or nullptr when absent.
    const nlohmann::json* Raw(std::string_view key) const;
    /// Records an error of the component's own making (a value out of range, say).
    void Fail(std::string message) const { mErrors.push_back(std::move(message)); }

private:
    const nlohmann::json& mFields;
    std::vector<std::string>& mErrors;
    std::vector<FieldRef>* mRefs;
};

} // namespace engine
