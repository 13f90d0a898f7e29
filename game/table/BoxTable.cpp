/*
 * Reads the table of boxes from JSON and looks boxes up by tag. Load tries the resource file and,
 * when it is missing or unusable, falls back to the copy compiled into the program, which the
 * default constructor reads. Both texts go through Parse, which has ReadBox check each box's
 * fields and then checks that the boxes do not clash. A table is taken whole or not at all: one
 * bad box rejects the text, and the reason goes back through problem for the log.
 */
#include "game/table/BoxTable.h"

#include "engine/base/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace {

/// The data file as this build shipped it, compiled in from assets/data/boxes.json.
constexpr std::string_view kShippedText =
#include "ShippedBoxTable.inc"
    ;

// The spellings accepted in a box's "kind" field. The comparison is exact, so "Slots" is refused
// as unknown.
constexpr std::pair<std::string_view, BoxTable::Kind> kKinds[] = {
    {"smallSpray", BoxTable::Kind::SmallSpray},
    {"bigSpray", BoxTable::Kind::BigSpray},
    {"slots", BoxTable::Kind::Slots},
};

bool IsHexColour(const std::string& value) {
    // The length is tested first, so value[0] is read only when it exists. "#1A2b3C" passes, the
    // short form "#FFF" does not. The cast is needed because isxdigit is undefined for a negative
    // char.
    return value.size() == 7 && value[0] == '#' && std::all_of(value.begin() + 1, value.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

/// A picture name: letters, digits and "_", so that it cannot reach outside the labels folder.
bool IsPictureName(const std::string& value) {
    // The empty test is needed because all_of is true for an empty range.
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

/// One box from its JSON object; throws std::runtime_error naming the first field that is wrong.
BoxTable::Box ReadBox(const nlohmann::json& entry, size_t count) {
    if (!entry.is_object()) {
        throw std::runtime_error("not an object");
    }
    // Returns a reference into entry, not a copy, so the callers below can check and then read the
    // same value.
    const auto field = [&](const char* name) -> const nlohmann::json& {
        const auto it = entry.find(name);
        if (it == entry.end()) {
            throw std::runtime_error(std::string("no \"") + name + "\"");
        }
        return *it;
    };
    const auto text = [&](const char* name) {
        const nlohmann::json& value = field(name);
        if (!value.is_string()) {
            throw std::runtime_error(std::string("\"") + name + "\" is not text");
        }
        return value.get<std::string>();
    };
    const auto number = [&](const char* name, int low, int high) {
        const nlohmann::json& value = field(name);
        // The range is compared as double before the value is read as int, so a number such as
        // 3000000000 is refused instead of being narrowed. A value written 3.0 is refused too, as
        // it is not stored as an integer.
        if (!value.is_number_integer() || value.get<double>() < low || value.get<double>() > high) {
            throw std::runtime_error(std::string("\"") + name + "\" is not a whole number in " +
                                     std::to_string(low) + " … " + std::to_string(high));
        }
        return value.get<int>();
    };

    BoxTable::Box box;
    box.tag = text("tag");
    if (box.tag.empty()) {
        throw std::runtime_error("\"tag\" is empty");
    }
    const std::string kind = text("kind");
    const auto known =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return k.first == kind; });
    if (known == std::end(kKinds)) {
        throw std::runtime_error("unknown kind \"" + kind + "\"");
    }
    box.kind = known->second;
    box.amount = number("amount", 1, BoxTable::kMaxAmount);
    // In a list of 8 boxes, light and counter must lie in 0 to 7. Together with the duplicate
    // check in Parse, this makes every number in that range used exactly once.
    box.light = number("light", 0, static_cast<int>(count) - 1);
    box.counter = number("counter", 0, static_cast<int>(count) - 1);
    box.plate = text("plate");
    if (!IsPictureName(box.plate)) {
        throw std::runtime_error("\"plate\" is not a picture name");
    }
    const nlohmann::json& colour = field("colour");
    if (!colour.is_array() || colour.size() != box.colour.size()) {
        throw std::runtime_error("\"colour\" is not four numbers");
    }
    for (size_t i = 0; i < box.colour.size(); ++i) {
        // Any JSON number will do here, so a plain 0 or 1 is as good as 0.0 or 1.0.
        if (!colour[i].is_number() || colour[i].get<double>() < 0.0 || colour[i].get<double>() > 1.0) {
            throw std::runtime_error("\"colour\" is not four numbers in 0 … 1");
        }
        box.colour[i] = colour[i].get<float>();
    }
    box.glow = text("glow");
    box.chartColour = text("chartColour");
    if (!IsHexColour(box.glow) || !IsHexColour(box.chartColour)) {
        throw std::runtime_error("\"glow\" and \"chartColour\" must be \"#RRGGBB\"");
    }
    return box;
}

} // namespace

BoxTable::BoxTable() {
    std::string problem;
    // Parse builds its result from a list of boxes and not through this constructor, so the call
    // does not recurse. On failure mBoxes stays empty and Find returns null for every tag.
    if (std::optional<BoxTable> shipped = Parse(kShippedText, problem)) {
        mBoxes = std::move(shipped->mBoxes);
    } else {
        // Only a broken build gets here: the tests parse the same text.
        engine::Log::Error("box table: the built-in copy cannot be read (" + problem +
                           "); the table has no boxes");
    }
}

// Always returns a table: each return {} below runs the default constructor and so yields the
// built-in boxes.
BoxTable BoxTable::Load(const engine::Resources& resources) {
    const std::optional<std::string> text = resources.LoadText(kResourcePath);
    if (!text) {
        engine::Log::Warning("box table: \"" + std::string(kResourcePath) +
                             "\" is missing; using the boxes this build shipped with");
        return {};
    }
    std::string problem;
    if (std::optional<BoxTable> table = Parse(*text, problem)) {
        return std::move(*table);
    }
    engine::Log::Warning("box table: \"" + std::string(kResourcePath) + "\" cannot be used (" + problem +
                         "); using the boxes this build shipped with");
    return {};
}

std::optional<BoxTable> BoxTable::Parse(std::string_view text, std::string& problem) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    // A document that is not an object gets doc.end() here, so it fails the same test as an object
    // without "boxes". That test comes first, so the end iterator is never dereferenced.
    const auto list = doc.is_object() ? doc.find("boxes") : doc.end();
    if (list == doc.end() || !list->is_array() || list->empty() || list->size() > kMaxBoxes) {
        problem = "\"boxes\" must list 1 … " + std::to_string(kMaxBoxes) + " boxes";
        return std::nullopt;
    }
    std::vector<Box> boxes;
    std::set<std::string> tags;
    std::set<std::string> chartColours;
    std::set<int> lights;
    std::set<int> counters;
    for (size_t i = 0; i < list->size(); ++i) {
        // Errors from ReadBox and from the JSON library both derive from std::exception, so one
        // handler turns either into a problem text.
        try {
            Box box = ReadBox((*list)[i], list->size());
            // Each light and counter belongs to one box, so they number the boxes 0 … n − 1 between them.
            if (!tags.insert(box.tag).second || !lights.insert(box.light).second ||
                !counters.insert(box.counter).second || !chartColours.insert(box.chartColour).second) {
                throw std::runtime_error("its tag, light, counter or chart colour is another box's");
            }
            boxes.push_back(std::move(box));
        } catch (const std::exception& e) {
            // Boxes are numbered from 1 in the message: a second entry without a tag gives: box 2:
            // no "tag".
            problem = "box " + std::to_string(i + 1) + ": " + e.what();
            return std::nullopt;
        }
    }
    return BoxTable(std::move(boxes));
}

// Tags are unique within a parsed table, so the first match is the only one. The pointer leads
// into mBoxes and is good only while this table lives and keeps its boxes; an unknown tag gives
// null.
const BoxTable::Box* BoxTable::Find(std::string_view tag) const {
    const auto it =
        std::find_if(mBoxes.begin(), mBoxes.end(), [&](const Box& box) { return box.tag == tag; });
    return it == mBoxes.end() ? nullptr : &*it;
}
