#pragma once

#include <array>
#include <utility>
#include <vector>

namespace Corvane::Kit {

/// The twelve lines of a five-by-five card, cells numbered 0 … 24 row by row (5 × row + column).
class BinkoLine {
public:
    using Line = std::array<int, 5>;

    static constexpr int kTotalLine = 12;

    static constexpr Line row1{0, 1, 2, 3, 4};
    static constexpr Line row2{5, 6, 7, 8, 9};
    static constexpr Line row3{10, 11, 12, 13, 14};
    static constexpr Line row4{15, 16, 17, 18, 19};
    static constexpr Line row5{20, 21, 22, 23, 24};
    static constexpr Line column1{0, 5, 10, 15, 20};
    static constexpr Line column2{1, 6, 11, 16, 21};
    static constexpr Line column3{2, 7, 12, 17, 22};
    static constexpr Line column4{3, 8, 13, 18, 23};
    static constexpr Line column5{4, 9, 14, 19, 24};
    static constexpr Line cross1{0, 6, 12, 18, 24};
    static constexpr Line cross2{4, 8, 12, 16, 20};

    /// Line id (rows 1 … 5, columns 6 … 10, diagonals 11 and 12) and cells, in the order the generator
    /// walks them; the order decides which random draws go to which line, so a seeded card repeats.
    static inline const std::vector<std::pair<int, Line>> allLine{
        {7, column2}, {1, row1}, {9, column4},  {5, row5}, {8, column3}, {6, column1},
        {4, row4},    {2, row2}, {10, column5}, {3, row3}, {11, cross1}, {12, cross2},
    };

    /// The cells of line `id` (1 … 12); nullptr for another id.
    static const Line* Find(int id);
};

} // namespace Corvane::Kit
