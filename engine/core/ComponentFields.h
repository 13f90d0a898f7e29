#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Read access to the "fields" object of one component in a scene or prefab file. Each getter returns
/// the fallback when the field is absent; a field of the wrong shape also returns the fallback and
/// records an error, which the loader reports with the file and object names.
class ComponentFields {
public:
    ComponentFields(const nlohmann::json& fields, std::vector<std::string>& errors)
        : mFields(fields), mErrors(errors) {}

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
    /// The raw value, or nullptr when absent.
    const nlohmann::json* Raw(std::string_view key) const;
    /// Records an error of the component's own making (a value out of range, say).
    void Fail(std::string message) const { mErrors.push_back(std::move(message)); }

private:
    const nlohmann::json& mFields;
    std::vector<std::string>& mErrors;
};

} // namespace engine
