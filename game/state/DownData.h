#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

/// One configuration table (comma-separated text with a header row) and its lookups by row id and column
/// name. The loaders of the four tables derive from it and differ only in dataName.
class DownData : public engine::ComponentOf<DownData> {
public:
    /// Replaces the table with `text`: lines end in LF or CR LF, a final line break adds no row, every
    /// line is split at every "," with no quoting or trimming. Line 0 is the header.
    void Parse(std::string_view text);

    /// The cell of the first row whose id (cell 0) is the decimal text of nId, in the column named strName;
    /// "" when the row, the column or the cell is missing.
    std::string GetDataByIdAndName(int nId, const std::string& strName) const;
    /// The same cell read as a decimal integer; an empty or malformed cell logs a warning naming the table,
    /// row and column and gives `fallback`.
    int GetIntByIdAndName(int nId, const std::string& strName, int fallback = 0) const;
    /// Whether the header names a column strName.
    bool HasColumn(const std::string& strName) const;

    /// The table's name ("config", "slot", "wheel", "zodiac").
    std::string dataName;
    /// The staging file path; "" until loading starts.
    std::string fileSaveUrl;
    /// The parsed table: rows of cells, row 0 the header.
    std::vector<std::vector<std::string>> Array;
};
