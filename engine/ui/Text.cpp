#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/render/FontMarkup.h"
#include "engine/render/Fonts.h"

#include <algorithm>

namespace engine {
namespace {

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

} // namespace

Vector2 TextAnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

std::string Text::StripRichText(std::string_view text) {
    return FontMarkup::Strip(text);
}

std::string Text::PlainText() const {
    return mRichText ? StripRichText(mText) : mText;
}

float Text::PreferredWidth() const {
    const float size = static_cast<float>(std::max(mFontSize, 0));
    if (std::shared_ptr<const Font> font = GetEngine().Service<Fonts>().Load(kFont)) {
        return font->Measure(mText, size, mRichText).x;
    }
    return EstimatedWidth();
}

float Text::EstimatedWidth() const {
    float widest = 0.0f;
    float line = 0.0f;
    for (const FontRun& run :
         FontMarkup::Parse(mText, static_cast<float>(std::max(mFontSize, 0)), mRichText)) {
        for (const char32_t cp : run.text) {
            line += IsWide(cp) ? run.size : run.size * 0.5f;
        }
        if (run.endsLine) {
            widest = std::max(widest, line);
            line = 0.0f;
        }
    }
    return std::max(widest, line);
}

} // namespace engine
