/*
 * Keeps key and value strings in a vector in first-set order, where both writes and lookups scan
 * from the front, so their cost grows with the number of keys.
 */
#include "engine/sdk/EventValues.h"

namespace engine {

EventValues::EventValues(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        Set(entry.first, entry.second);
    }
}

void EventValues::Set(std::string_view key, std::string value) {
    for (Entry& entry : mEntries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    mEntries.emplace_back(std::string(key), std::move(value));
}

const std::string* EventValues::Find(std::string_view key) const {
    for (const Entry& entry : mEntries) {
        if (entry.first == key) {
            // Points into the vector's own storage, so a later Set that appends a key, or a Clear,
            // can invalidate it.
            return &entry.second;
        }
    }
    return nullptr;
}

std::vector<std::string> EventValues::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mEntries.size());
    for (const Entry& entry : mEntries) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace engine
