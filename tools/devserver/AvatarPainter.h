#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Font;
}

namespace devserver {

/// Draws the notices' avatars: a coloured disc in a gold ring with a player's initial, as PNG.
class AvatarPainter {
public:
    /// Width and height of an avatar, in pixels.
    static constexpr int kSize = 64;

    /// Reads the typeface of the initials from `fontFile`; without it (logged) the discs have no letter.
    explicit AvatarPainter(const std::string& fontFile);
    ~AvatarPainter();
    AvatarPainter(const AvatarPainter&) = delete;
    AvatarPainter& operator=(const AvatarPainter&) = delete;

    /// The PNG bytes of avatar `index` (1 .. DevStore::kAvatarCount; others wrap around); empty when the
    /// encoder fails. Not for concurrent use: the typeface caches glyphs.
    std::vector<std::uint8_t> Paint(int index) const;

private:
    std::unique_ptr<engine::Font> mFont;
};

} // namespace devserver
