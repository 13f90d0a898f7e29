#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

/// An editable copy of the four shipped configuration tables (assets/data/NAME.txt), cell by cell, for
/// tests that break one thing and see who notices.
class TableCopy {
public:
    TableCopy() {
        for (const char* name : {"config", "slot", "wheel", "zodiac"}) {
            std::ifstream in(std::string(VELMOOR_SOURCE_ASSETS) + "/data/" + name + ".txt");
            Rows& rows = mTables[name];
            for (std::string line; std::getline(in, line);) {
                std::vector<std::string>& cells = rows.emplace_back();
                std::stringstream split(line);
                for (std::string cell; std::getline(split, cell, ',');) {
                    cells.push_back(cell);
                }
                if (line.ends_with(',')) {
                    cells.emplace_back();
                }
            }
        }
    }

    /// Sets the cell of data row `row` (0 is the first row under the header) in `column`.
    void SetCell(const std::string& table, int row, const std::string& column, const std::string& value) {
        mTables[table][static_cast<size_t>(row) + 1][ColumnIndex(table, column)] = value;
    }
    void RemoveColumn(const std::string& table, const std::string& column) {
        const auto index = static_cast<std::ptrdiff_t>(ColumnIndex(table, column));
        for (std::vector<std::string>& cells : mTables[table]) {
            cells.erase(cells.begin() + index);
        }
    }
    void RemoveTable(const std::string& table) { mTables.erase(table); }
    /// Gives the last row of the table another id, so that its own row is missing.
    void RenumberLastRow(const std::string& table, const std::string& id) {
        mTables[table].back().front() = id;
    }

    /// Writes the tables into the folder `dir` as NAME.txt.
    void WriteTo(const std::filesystem::path& dir) const {
        for (const auto& [name, rows] : mTables) {
            std::ofstream out(dir / (name + ".txt"));
            for (const std::vector<std::string>& cells : rows) {
                for (size_t c = 0; c < cells.size(); ++c) {
                    out << (c > 0 ? "," : "") << cells[c];
                }
                out << "\n";
            }
        }
    }

private:
    using Rows = std::vector<std::vector<std::string>>;

    size_t ColumnIndex(const std::string& table, const std::string& column) {
        const std::vector<std::string>& header = mTables[table].front();
        const auto found = std::find(header.begin(), header.end(), column);
        EXPECT_NE(found, header.end()) << table << " has no column " << column;
        return static_cast<size_t>(found - header.begin());
    }

    std::map<std::string, Rows> mTables;
};

} // namespace testsupport
