#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The string values of one tracked event, kept in the order their keys were first set (the attribution
/// service shows them in that order). Setting a key again replaces its value in place.
class EventValues {
public:
    using Entry = std::pair<std::string, std::string>;

    EventValues() = default;
    /// The entries in this order; a repeated key keeps its first place and its last value.
    EventValues(std::initializer_list<Entry> entries);

    /// Replaces the key's value, or appends the key when it is new.
    void Set(std::string_view key, std::string value);
    /// The key's value, or nullptr when the key is missing.
    const std::string* Find(std::string_view key) const;
    void Clear() { mEntries.clear(); }
    bool Empty() const { return mEntries.empty(); }
    std::size_t Size() const { return mEntries.size(); }

    std::vector<Entry>::const_iterator begin() const { return mEntries.begin(); }
    std::vector<Entry>::const_iterator end() const { return mEntries.end(); }
    /// The keys in order (tests and logs).
    std::vector<std::string> Keys() const;

    bool operator==(const EventValues&) const = default;

private:
    std::vector<Entry> mEntries;
};

} // namespace engine
