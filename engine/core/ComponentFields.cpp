/*
 * Turns the JSON values of one component's fields into engine types. The typed getters look their
 * key up through Raw, check the shape of the value before converting it, and otherwise append a
 * message to the caller's error list and carry on, so one load can report several bad fields. They
 * are const yet can record errors because the list is held by reference. References are only noted
 * here: Ref stores the path and queues the field for the caller to resolve later.
 */
#include "engine/core/ComponentFields.h"

#include "engine/core/ObjectRef.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// Writes `out` only on success. "#FF8000" has 7 characters, so the pairs at 1, 3 and 5 give 255,
// 128 and 0, and alpha becomes 255; with 9 characters the pair at 7 supplies alpha.
bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Checked up front because strtol reports no error here: it stops at the first character that
    // is not a hex digit, so "G0" would quietly read as 0.
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    auto channel = [&](size_t at) {
        return static_cast<int>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16));
    };
    out = Color::FromBytes(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 255);
    return true;
}

} // namespace

// Absence is the only case that yields nullptr. A key written with a JSON null is present, so the
// typed getters treat it as a value of the wrong shape and record an error. When the fields value
// is not an object, every key counts as absent and nothing is recorded. The pointer refers into
// the caller's JSON and is valid only as long as that is.
const nlohmann::json* ComponentFields::Raw(std::string_view key) const {
    if (!mFields.is_object()) {
        return nullptr;
    }
    auto it = mFields.find(key);
    return it == mFields.end() ? nullptr : &*it;
}

bool ComponentFields::Has(std::string_view key) const {
    return Raw(key) != nullptr;
}

int ComponentFields::Int(std::string_view key, int fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return fallback;
    }
    // The test is on the JSON type, not the value: 3 passes, while 3.0 is stored as a
    // floating-point number and is refused.
    if (v->is_number_integer()) {
        return v->get<int>();
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be an integer");
    return fallback;
}

float ComponentFields::Float(std::string_view key, float fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return fallback;
    }
    // Accepts integers too, so a file may write 2 for 2.0.
    if (v->is_number()) {
        return v->get<float>();
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be a number");
    return fallback;
}

bool ComponentFields::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return fallback;
    }
    // Numbers do not stand in for booleans: 1 and 0 are errors here.
    if (v->is_boolean()) {
        return v->get<bool>();
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be true or false");
    return fallback;
}

std::string ComponentFields::String(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return std::string(fallback);
    }
    if (v->is_string()) {
        return v->get<std::string>();
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be a string");
    return std::string(fallback);
}

Vector2 ComponentFields::Vec2(std::string_view key, Vector2 fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return fallback;
    }
    // The size is tested before the elements, since indexing a const JSON array past its end is
    // undefined.
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        return {(*v)[0].get<float>(), (*v)[1].get<float>()};
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be [x, y]");
    return fallback;
}

Vector3 ComponentFields::Vec3(std::string_view key, Vector3 fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return fallback;
    }
    if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
        (*v)[2].is_number()) {
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be [x, y, z]");
    return fallback;
}

Color ComponentFields::Col(std::string_view key, Color fallback) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return fallback;
    }
    Color c;
    // A string that is not a valid hex colour falls through to the shared error at the end, as it
    // also fails the array test.
    if (v->is_string() && ParseHexColor(v->get<std::string>(), c)) {
        return c;
    }
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        bool numbers = true;
        for (const auto& x : *v) {
            numbers = numbers && x.is_number();
        }
        if (numbers) {
            // Three channels mean an opaque colour, so [1, 0, 0] gives alpha 1. Array channels are
            // taken as written, without clamping to [0, 1].
            return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                    v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
        }
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    return fallback;
}

void ComponentFields::Ref(std::string_view key, ObjectRefBase& ref) const {
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return;
    }
    // A value of the wrong type leaves the reference's earlier path untouched, as an absent field
    // does.
    if (!v->is_string()) {
        mErrors.push_back("field \"" + std::string(key) + "\" must be a path string");
        return;
    }
    ref.SetPath(v->get<std::string>());
    // An empty path has nothing to resolve, so it is set but not queued. The queue keeps the
    // address of `ref`, so the component holding it must neither move nor be destroyed before the
    // caller has resolved the list.
    if (mRefs != nullptr && !ref.Path().empty()) {
        mRefs->push_back({&ref, std::string(key)});
    }
}

std::vector<float> ComponentFields::FloatList(std::string_view key) const {
    std::vector<float> out;
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return out;
    }
    if (v->is_array()) {
        for (const auto& x : *v) {
            if (!x.is_number()) {
                mErrors.push_back("field \"" + std::string(key) + "\" must be a list of numbers");
                // One bad element drops the whole list, including the numbers already read, so
                // later entries never shift to a wrong index. [1, "a", 3] gives an empty list and
                // one error, whereas [] gives an empty list and none.
                return {};
            }
            out.push_back(x.get<float>());
        }
        return out;
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be a list of numbers");
    return out;
}

std::vector<int> ComponentFields::IntList(std::string_view key) const {
    std::vector<int> out;
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return out;
    }
    if (v->is_array()) {
        for (const auto& x : *v) {
            // As in Int, [1, 2.0] fails on its second element and yields an empty list.
            if (!x.is_number_integer()) {
                mErrors.push_back("field \"" + std::string(key) + "\" must be a list of integers");
                return {};
            }
            out.push_back(x.get<int>());
        }
        return out;
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be a list of integers");
    return out;
}

std::vector<std::string> ComponentFields::StringList(std::string_view key) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Raw(key);
    if (v == nullptr) {
        return out;
    }
    if (v->is_array()) {
        for (const auto& x : *v) {
            // Elements are not converted: a number in the list must be quoted, or the whole list
            // is refused.
            if (!x.is_string()) {
                mErrors.push_back("field \"" + std::string(key) + "\" must be a list of strings");
                return {};
            }
            out.push_back(x.get<std::string>());
        }
        return out;
    }
    mErrors.push_back("field \"" + std::string(key) + "\" must be a list of strings");
    return out;
}

} // namespace engine
