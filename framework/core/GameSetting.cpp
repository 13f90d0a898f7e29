/*
 * Turns the setting file's text into a flat table of strings: Load hands the loaded content to
 * Parse, which fills sData, and GetData looks values up there.
 */
#include "framework/core/GameSetting.h"

#include "framework/core/FileLoader.h"
#include "framework/core/GamePath.h"
#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

namespace Corvane {

void GameSetting::Load() {
    FileLoader::LoadFile(GamePath::settingFilePath(), [](FileLoader* loader) {
        Parse(loader->content);
        // Must follow Parse, because Dispose clears the content that Parse views.
        loader->Dispose();
    });
}

void GameSetting::Parse(std::string_view pText) {
    // A failed load arrives as empty text, already logged by FileLoader.
    if (pText.empty()) {
        return;
    }
    // Ordered, so that a fault part-way leaves exactly the pairs written before it in the file.
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(pText);
    } catch (const nlohmann::json::exception& e) { // syntax errors and numbers out of range
        TLogger::Error(std::string("GameSetting: setting.json is not valid JSON: ") + e.what());
        return;
    }
    auto android = doc.find("android");
    // A top level that is not an object, such as an array, also ends here, since find then returns
    // end().
    if (android == doc.end() || !android->is_object()) {
        TLogger::Error("GameSetting: setting.json has no \"android\" object");
        return;
    }
    for (const auto& [key, value] : android->items()) {
        // A second Load without Clear stops at the first key already held.
        if (sData.find(key) != sData.end()) {
            TLogger::Error("GameSetting: the setting \"" + key + "\" is already set");
            return;
        }
        // Strings are stored without quotes, other values as their JSON text: 12 becomes "12" and
        // true becomes "true".
        sData.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
}

std::string GameSetting::GetData(std::string_view pKey) {
    auto it = sData.find(pKey);
    return it == sData.end() ? "NONE" : it->second;
}

} // namespace Corvane
