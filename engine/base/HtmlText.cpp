/*
 * Copies the text byte by byte and swaps four markup characters for entities in a single pass, so
 * the & of an entity just written isn't escaped again.
 */
#include "engine/base/HtmlText.h"

namespace engine {

std::string HtmlText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace engine
