/*
 * Looks a line up by id, scanning because the table is not in id order.
 */
#include "game/slots/BinkoLine.h"

namespace Corvane::Kit {

const BinkoLine::Line* BinkoLine::Find(int id) {
    for (const auto& [lineId, cells] : allLine) {
        if (lineId == id) {
            return &cells;
        }
    }
    return nullptr;
}

} // namespace Corvane::Kit
