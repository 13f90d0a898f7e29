#include "game/state/DownData.h"

#include "engine/core/Log.h"

#include <charconv>

void DownData::Parse(std::string_view text) {
    Array.clear();
    // Some editors save tables with a byte-order mark; it must not become part of the first header name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::vector<std::string>& row = Array.emplace_back();
        while (true) {
            size_t comma = line.find(',');
            row.emplace_back(line.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            line.remove_prefix(comma + 1);
        }
    }
}

bool DownData::HasColumn(const std::string& strName) const {
    if (Array.empty()) {
        return false;
    }
    const std::vector<std::string>& header = Array.front();
    for (size_t column = 1; column < header.size(); ++column) {
        if (header[column] == strName) {
            return true;
        }
    }
    return false;
}

std::string DownData::GetDataByIdAndName(int nId, const std::string& strName) const {
    if (Array.size() < 2) {
        return {};
    }
    const std::vector<std::string>& header = Array.front();
    size_t column = 1;
    while (column < header.size() && header[column] != strName) {
        ++column;
    }
    if (column >= header.size()) {
        return {};
    }
    const std::string id = std::to_string(nId);
    for (size_t row = 1; row < Array.size(); ++row) {
        const std::vector<std::string>& cells = Array[row];
        if (cells.front() == id) {
            return column < cells.size() ? cells[column] : std::string();
        }
    }
    return {};
}

int DownData::GetIntByIdAndName(int nId, const std::string& strName, int fallback) const {
    const std::string cell = GetDataByIdAndName(nId, strName);
    int value = 0;
    const char* end = cell.data() + cell.size();
    auto [stop, error] = std::from_chars(cell.data(), end, value);
    if (cell.empty() || error != std::errc() || stop != end) {
        engine::Log::Warning("table \"" + dataName + "\" row " + std::to_string(nId) + " column \"" +
                             strName + "\": \"" + cell + "\" is not an integer; using " +
                             std::to_string(fallback));
        return fallback;
    }
    return value;
}
