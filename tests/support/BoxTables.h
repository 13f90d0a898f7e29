#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// The text of the shipped box table, assets/data/boxes.json of the source tree.
inline std::string ShippedBoxTableText() {
    std::ifstream in(std::string(VELMOOR_SOURCE_ASSETS) + "/data/boxes.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The shipped box table with an eighth box of a kind and colours of its own put at the right end: two
/// slot spins per ball, light and counter 7.
inline std::string BoxTableWithEighthBox() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(ShippedBoxTableText());
    doc["boxes"].push_back({{"tag", "box8"},
                            {"kind", "slots"},
                            {"amount", 2},
                            {"light", 7},
                            {"counter", 7},
                            {"plate", "boxSlots"},
                            {"colour", {0.7, 0.4, 1.0, 0.5}},
                            {"glow", "#1E0A30"},
                            {"chartColour", "#9c755f"}});
    return doc.dump(1);
}

} // namespace testsupport
