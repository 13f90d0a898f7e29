#pragma once

#include <string>
#include <string_view>

namespace Corvane {

/// Small values in the current engine's persistent settings store, with defaults for missing keys. Writes
/// reach the disk when the engine commits the store at the end of the frame. Without an engine, reads give
/// the defaults and writes are dropped, each with an error line. Main thread only.
class PersistHelper {
public:
    /// Stored key of the device identifier.
    static constexpr std::string_view kUdid = "game_kudid_1_xf";

    /// Stores the integer or string under pKey, replacing any value.
    static void SetInt(std::string_view pKey, int pValue);
    static void SetString(std::string_view pKey, std::string_view pValue);
    /// Stores the float as its shortest decimal text (a string value), which GetFloat reads back exactly.
    static void SetFloat(std::string_view pKey, float pValue);
    /// The stored integer; 0 when the key is missing or holds another type.
    static int GetInt(std::string_view pKey);
    /// The stored string; "" when the key is missing or holds another type.
    static std::string GetString(std::string_view pKey);
    /// The stored text parsed as a decimal float; 0 when the key is missing, the text does not parse or
    /// is not a finite number.
    static float GetFloat(std::string_view pKey);
    /// Removes the key if present.
    static void Delete(std::string_view pKey);

    /// The stored device identifier, or "".
    static std::string LoadUDID();
    /// Stores the device identifier only when none is stored yet and pValue is longer than 10 characters;
    /// a stored identifier is never replaced.
    static void SaveUDID(std::string_view pValue);
};

} // namespace Corvane
