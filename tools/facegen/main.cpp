// velmoor-facegen: draws the faces of the table's digit displays and slot reels, the zodiac balls' sign
// pictures, the table's labels and the notice strip's stand-in avatar, and writes them as PNG.
//
//     velmoor-facegen ASSETS_DIR [FONT]  (the shipped copies live in assets/number, assets/slots,
//     assets/balls, assets/labels, assets/notice; the labels' font FONT defaults to
//     ASSETS_DIR/fonts/DejaVuSans-Bold.ttf)
//
// Digits are lit seven-segment figures; the twelve slot symbols are the zodiac signs drawn as strokes on
// a tile whose colour tells what three of a kind pays (green dollars, gold lottery points, blue GC, purple
// the zodiac ball, red jackpot time, orange small balls, teal big balls). A zodiac ball's picture wraps
// round the sphere (longitude across, latitude down) with its sign in a light disc at four places; it is
// grey, so the ball's material colour tints it. Labels are words set in the shipped DejaVu Sans Bold.
// Everything is plain arithmetic (sqrt aside, which is exact in IEEE) with a home-made sine, so a run
// reproduces the shipped pixels.

#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/RgbaImage.h"

#include "tools/common/PortableSine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using toolmath::Sine;

struct Point {
    double x;
    double y;
};
using Stroke = std::vector<Point>;

struct Rgb {
    double r;
    double g;
    double b;
};

double Cosine(double turns) {
    return Sine(turns + 0.25);
}

/// Points along a circle arc from angle `from` to `to`, in turns (0 = right, 0.25 = down: y grows down).
Stroke Arc(double cx, double cy, double r, double from, double to) {
    Stroke s;
    const int steps = 32;
    for (int i = 0; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        s.push_back({cx + r * Cosine(a), cy + r * Sine(a)});
    }
    return s;
}

/// The strokes of a zodiac sign, 0 Aries … 11 Pisces, in a unit box (y down).
std::vector<Stroke> SignStrokes(int sign) {
    switch (sign) {
    case 0: { // Aries: two horns curling out of one stem
        Stroke left = Arc(0.33, 0.38, 0.14, 0.5, 1.0);
        left.push_back({0.5, 0.8});
        Stroke right = Arc(0.67, 0.38, 0.14, 0.0, -0.5);
        right.push_back({0.5, 0.8});
        return {left, right};
    }
    case 1: // Taurus: a head with horns
        return {Arc(0.5, 0.62, 0.18, 0.0, 1.0), Arc(0.5, 0.22, 0.24, 0.08, 0.42)};
    case 2: // Gemini: two pillars under and over a bar
        return {{{0.4, 0.28}, {0.4, 0.72}},
                {{0.6, 0.28}, {0.6, 0.72}},
                Arc(0.5, -0.35, 0.66, 0.18, 0.32),
                Arc(0.5, 1.35, 0.66, 0.68, 0.82)};
    case 3: // Cancer: two claws
        return {Arc(0.33, 0.4, 0.1, 0.0, 1.0), Arc(0.55, 0.45, 0.28, 0.62, 0.9),
                Arc(0.67, 0.6, 0.1, 0.0, 1.0), Arc(0.45, 0.55, 0.28, 0.12, 0.4)};
    case 4: { // Leo: a mane ending in a tail
        Stroke mane = Arc(0.5, 0.38, 0.17, 0.6, 1.1);
        Stroke tail = Arc(0.78, 0.62, 0.12, 0.5, 0.1);
        mane.insert(mane.end(), tail.begin(), tail.end());
        return {Arc(0.33, 0.6, 0.12, 0.0, 1.0), mane};
    }
    case 5: // Virgo: an m with a loop
        return {{{0.2, 0.3}, {0.2, 0.75}},    Arc(0.31, 0.38, 0.11, 0.5, 1.0),
                {{0.42, 0.38}, {0.42, 0.75}}, Arc(0.53, 0.38, 0.11, 0.5, 1.0),
                {{0.64, 0.38}, {0.64, 0.8}},  Arc(0.72, 0.58, 0.12, 0.3, 0.95),
                {{0.64, 0.8}, {0.84, 0.45}}};
    case 6: // Libra: the scales
        return {{{0.2, 0.78}, {0.8, 0.78}},
                {{0.2, 0.62}, {0.36, 0.62}},
                Arc(0.5, 0.5, 0.17, 0.37, 1.13),
                {{0.64, 0.62}, {0.8, 0.62}}};
    case 7: // Scorpio: an m with a sting
        return {{{0.2, 0.3}, {0.2, 0.72}},
                Arc(0.31, 0.38, 0.11, 0.5, 1.0),
                {{0.42, 0.38}, {0.42, 0.72}},
                Arc(0.53, 0.38, 0.11, 0.5, 1.0),
                {{0.64, 0.38}, {0.64, 0.7}, {0.74, 0.8}, {0.84, 0.7}},
                {{0.76, 0.68}, {0.84, 0.7}, {0.84, 0.6}}};
    case 8: // Sagittarius: an arrow
        return {{{0.22, 0.78}, {0.78, 0.22}},
                {{0.52, 0.22}, {0.78, 0.22}, {0.78, 0.48}},
                {{0.32, 0.46}, {0.54, 0.68}}};
    case 9: { // Capricorn: a V that ends in a fish tail
        Stroke body = {{0.2, 0.3}, {0.36, 0.72}, {0.5, 0.3}, {0.58, 0.7}};
        Stroke tail = Arc(0.7, 0.62, 0.12, 0.6, 1.45);
        body.insert(body.end(), tail.begin(), tail.end());
        return {body};
    }
    case 10: // Aquarius: two waves
        return {{{0.2, 0.45}, {0.32, 0.35}, {0.44, 0.45}, {0.56, 0.35}, {0.68, 0.45}, {0.8, 0.35}},
                {{0.2, 0.68}, {0.32, 0.58}, {0.44, 0.68}, {0.56, 0.58}, {0.68, 0.68}, {0.8, 0.58}}};
    default: // Pisces: two fish back to back, tied
        return {
            Arc(0.02, 0.5, 0.34, -0.17, 0.17), Arc(0.98, 0.5, 0.34, 0.33, 0.67), {{0.3, 0.5}, {0.7, 0.5}}};
    }
}

/// The seven segments (a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle)
/// as strokes in a unit box, and which of them each digit lights.
const Stroke kSegments[7] = {{{0.3, 0.14}, {0.7, 0.14}},  {{0.78, 0.2}, {0.78, 0.45}},
                             {{0.78, 0.55}, {0.78, 0.8}}, {{0.3, 0.86}, {0.7, 0.86}},
                             {{0.22, 0.55}, {0.22, 0.8}}, {{0.22, 0.2}, {0.22, 0.45}},
                             {{0.3, 0.5}, {0.7, 0.5}}};
const char* const kDigitSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

/// Distance from p to the segment a-b.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx);
    const double ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

double StrokesDistance(Point p, const std::vector<Stroke>& strokes) {
    double best = 1e9;
    for (const Stroke& s : strokes) {
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            best = std::min(best, SegmentDistance(p, s[i], s[i + 1]));
        }
    }
    return best;
}

/// Coverage 0 … 1 of a pixel whose centre lies `distance` pixels inside an edge (negative: outside).
double Coverage(double distance) {
    return std::clamp(distance + 0.5, 0.0, 1.0);
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Canvas {
public:
    Canvas(int width, int height) : mWidth(width), mHeight(height), mPixels(width * height, Rgb{0, 0, 0}) {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// Blends `color` over pixel (x, y) by `amount`.
    void Blend(int x, int y, Rgb color, double amount) {
        Rgb& px = mPixels[y * mWidth + x];
        px = Mix(px, color, amount);
    }
    /// Draws strokes given in a unit box (scaled to the canvas) with a width in pixels.
    void DrawStrokes(const std::vector<Stroke>& strokes, double width, Rgb color) {
        for (int y = 0; y < mHeight; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                const Point p{(x + 0.5) / mWidth, (y + 0.5) / mHeight};
                const double d = StrokesDistance(p, strokes) * mWidth;
                Blend(x, y, color, Coverage(width / 2.0 - d));
            }
        }
    }
    engine::RgbaImage ToImage() const {
        engine::RgbaImage image;
        image.width = mWidth;
        image.height = mHeight;
        for (const Rgb& px : mPixels) {
            for (double c : {px.r, px.g, px.b}) {
                image.pixels.push_back(static_cast<std::uint8_t>(std::clamp(c, 0.0, 1.0) * 255.0 + 0.5));
            }
            image.pixels.push_back(255);
        }
        return image;
    }

private:
    int mWidth;
    int mHeight;
    std::vector<Rgb> mPixels;
};

constexpr int kDigitWidth = 64;
constexpr int kDigitHeight = 96;
constexpr int kSymbolSide = 128;

engine::RgbaImage DrawDigit(int digit) {
    Canvas canvas(kDigitWidth, kDigitHeight);
    const Rgb unlit{0.16, 0.05, 0.03};
    const Rgb lit{1.0, 0.62, 0.18};
    // Segments are laid out in a square unit box; stretch them to the taller canvas by drawing per pixel.
    for (int y = 0; y < kDigitHeight; ++y) {
        for (int x = 0; x < kDigitWidth; ++x) {
            const Point p{(x + 0.5) / kDigitWidth, (y + 0.5) / kDigitHeight};
            for (int s = 0; s < 7; ++s) {
                const bool on =
                    std::string(kDigitSegments[digit]).find(static_cast<char>('a' + s)) != std::string::npos;
                // Distance in pixels of the canvas: scale each axis by its own size.
                const Point a{kSegments[s][0].x * kDigitWidth, kSegments[s][0].y * kDigitHeight};
                const Point b{kSegments[s][1].x * kDigitWidth, kSegments[s][1].y * kDigitHeight};
                const double d = SegmentDistance({p.x * kDigitWidth, p.y * kDigitHeight}, a, b);
                if (on) {
                    canvas.Blend(x, y, Mix(unlit, lit, 0.35), Coverage(9.0 - d) * 0.35); // glow
                }
                canvas.Blend(x, y, on ? lit : unlit, Coverage(4.5 - d));
            }
        }
    }
    return canvas.ToImage();
}

/// Tile colour of a symbol by what three of a kind pays.
Rgb SymbolTint(int code) {
    switch (code) {
    case 1:
    case 2:
        return {0.13, 0.55, 0.25}; // dollars
    case 3:
    case 4:
        return {0.78, 0.58, 0.12}; // lottery points
    case 5:
    case 6:
        return {0.16, 0.35, 0.75}; // GC
    case 7:
        return {0.48, 0.22, 0.66}; // the zodiac ball
    case 8:
        return {0.75, 0.12, 0.12}; // jackpot time
    case 9:
    case 10:
        return {0.85, 0.42, 0.1}; // small-ball sprays
    default:
        return {0.1, 0.55, 0.58}; // big-ball sprays
    }
}

engine::RgbaImage DrawSymbol(int code) {
    Canvas canvas(kSymbolSide, kSymbolSide);
    const Rgb tint = SymbolTint(code);
    const Rgb rim{0.95, 0.85, 0.55};
    const double side = kSymbolSide;
    const double inset = 6.0;
    const double radius = 18.0;
    for (int y = 0; y < kSymbolSide; ++y) {
        for (int x = 0; x < kSymbolSide; ++x) {
            // Signed distance to a rounded square (positive inside).
            const double px = x + 0.5 - side / 2.0;
            const double py = y + 0.5 - side / 2.0;
            const double half = side / 2.0 - inset - radius;
            const double qx = std::max(std::abs(px) - half, 0.0);
            const double qy = std::max(std::abs(py) - half, 0.0);
            const double inside = radius - std::sqrt(qx * qx + qy * qy);
            const double shade = 1.15 - 0.45 * (y + 0.5) / side; // lighter at the top
            canvas.Blend(x, y, rim, Coverage(inside));
            canvas.Blend(x, y, {tint.r * shade, tint.g * shade, tint.b * shade}, Coverage(inside - 5.0));
        }
    }
    const std::vector<Stroke> sign = SignStrokes(code - 1);
    canvas.DrawStrokes(sign, 15.0, {0.05, 0.03, 0.08}); // outline
    canvas.DrawStrokes(sign, 9.0, {1.0, 0.97, 0.9});
    return canvas.ToImage();
}

constexpr int kBallWidth = 256;
constexpr int kBallHeight = 128;

/// The picture a zodiac ball of `sign` (0 Aries … 11 Pisces) wraps round itself: a light disc with the
/// sign in dark strokes at four longitudes a quarter turn apart, so one faces the player however the ball
/// has rolled.
engine::RgbaImage DrawZodiacBall(int sign) {
    Canvas canvas(kBallWidth, kBallHeight);
    const std::vector<Stroke> strokes = SignStrokes(sign);
    const double radius = 29.0;
    const double glyph = 44.0; // side of the strokes' unit box in pixels
    for (int y = 0; y < kBallHeight; ++y) {
        for (int x = 0; x < kBallWidth; ++x) {
            canvas.Blend(x, y, {0.6, 0.6, 0.6}, 1.0);
            for (double cx :
                 {kBallWidth * 0.125, kBallWidth * 0.375, kBallWidth * 0.625, kBallWidth * 0.875}) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - kBallHeight * 0.5;
                canvas.Blend(x, y, {1.0, 1.0, 1.0}, Coverage(radius - std::sqrt(dx * dx + dy * dy)));
                const Point p{dx / glyph + 0.5, dy / glyph + 0.5};
                if (p.x > -0.2 && p.x < 1.2 && p.y > -0.2 && p.y < 1.2) {
                    const double d = StrokesDistance(p, strokes) * glyph;
                    canvas.Blend(x, y, {0.1, 0.08, 0.12}, Coverage(3.2 - d));
                }
            }
        }
    }
    return canvas.ToImage();
}

/// One label of the table: a word on a plate, what its picture is called and its colours.
struct Label {
    const char* name;
    const char* text;
    Rgb ink;
    Rgb plate;
    int width = 256; // the box plates are half as wide, to fit under their boxes
};

constexpr Rgb kPlate{0.07, 0.05, 0.14};
const Label kLabels[] = {
    {"balls", "BALLS", {1.0, 0.85, 0.45}, kPlate},
    {"superBonus", "SUPER BONUS", {1.0, 0.85, 0.45}, kPlate},
    {"partyTime", "PARTY TIME", {1.0, 0.45, 0.85}, kPlate},
    {"boxSmallBalls", "3 BALLS", {1.0, 0.62, 0.5}, kPlate, 128},
    {"boxBigBall", "BIG BALL", {0.5, 0.92, 1.0}, kPlate, 128},
    {"boxSlots", "SLOTS", {1.0, 0.88, 0.35}, kPlate, 128},
    {"wheelLottery", "LOTTERY", {0.97, 0.77, 0.19}, kPlate},
    {"wheelDollars", "DOLLARS", {0.24, 0.8, 0.35}, kPlate},
    {"wheelGc", "GC", {0.35, 0.55, 1.0}, kPlate},
};
constexpr int kLabelHeight = 64;

/// Decodes UTF-8 of plain ASCII, which is all the labels use.
std::u32string Ascii(const char* text) {
    std::u32string out;
    for (const char* c = text; *c != '\0'; ++c) {
        out.push_back(static_cast<char32_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

/// The label's word centred on its plate, as large as fits 80 % of the plate's width and half its height.
std::optional<engine::RgbaImage> DrawLabel(const engine::Font& font, const Label& label) {
    const int labelWidth = label.width;
    Canvas canvas(labelWidth, kLabelHeight);
    for (int y = 0; y < kLabelHeight; ++y) {
        for (int x = 0; x < labelWidth; ++x) {
            canvas.Blend(x, y, label.plate, 1.0);
        }
    }
    const std::u32string text = Ascii(label.text);
    int size = kLabelHeight / 2;
    const auto width = [&](int px) {
        double w = 0.0;
        for (size_t i = 0; i < text.size(); ++i) {
            w += font.Advance(text[i], static_cast<float>(px));
            if (i + 1 < text.size()) {
                w += font.Kerning(text[i], text[i + 1], static_cast<float>(px));
            }
        }
        return w;
    };
    while (size > 8 && width(size) > labelWidth * 0.8) {
        --size;
    }
    double pen = (labelWidth - width(size)) / 2.0;
    const double baseline = kLabelHeight / 2.0 + size * 0.36;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::optional<engine::Font::GlyphBitmap> glyph = font.Rasterize(text[i], size);
        if (!glyph) {
            std::fprintf(stderr, "velmoor-facegen: the font cannot draw the label \"%s\"\n", label.text);
            return std::nullopt;
        }
        const int left = static_cast<int>(std::lround(pen)) + glyph->left;
        const int top = static_cast<int>(std::lround(baseline)) - glyph->top;
        for (int gy = 0; gy < glyph->height; ++gy) {
            for (int gx = 0; gx < glyph->width; ++gx) {
                const int x = left + gx;
                const int y = top + gy;
                if (x >= 0 && x < labelWidth && y >= 0 && y < kLabelHeight) {
                    canvas.Blend(x, y, label.ink,
                                 glyph->coverage[static_cast<size_t>(gy * glyph->width + gx)] / 255.0);
                }
            }
        }
        pen += font.Advance(text[i], static_cast<float>(size));
        if (i + 1 < text.size()) {
            pen += font.Kerning(text[i], text[i + 1], static_cast<float>(size));
        }
    }
    return canvas.ToImage();
}

constexpr int kHeadSide = 96;

/// The avatar a notice shows until (or instead of) its downloaded one: a pale bust on a violet ground. The
/// strip shows it through a round mask, so the figure sits well inside the inscribed circle.
engine::RgbaImage DrawDefaultHead() {
    Canvas canvas(kHeadSide, kHeadSide);
    const double side = kHeadSide;
    const Rgb top{0.42, 0.30, 0.72};
    const Rgb bottom{0.16, 0.10, 0.34};
    const Rgb figure{0.93, 0.89, 0.98};
    for (int y = 0; y < kHeadSide; ++y) {
        for (int x = 0; x < kHeadSide; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            canvas.Blend(x, y, Mix(top, bottom, py / side), 1.0);
            // Head: a circle; shoulders: the top of a wide ellipse, cut off by the picture's bottom edge.
            const double hx = px - side * 0.5;
            const double hy = py - side * 0.39;
            const double head = side * 0.17 - std::sqrt(hx * hx + hy * hy);
            const double sx = (px - side * 0.5) / (side * 0.33);
            const double sy = (py - side * 0.98) / (side * 0.30);
            const double shoulders = (1.0 - std::sqrt(sx * sx + sy * sy)) * side * 0.30;
            canvas.Blend(x, y, figure, Coverage(std::max(head, shoulders)));
        }
    }
    return canvas.ToImage();
}

bool Write(const engine::RgbaImage& image, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    if (!engine::PngEncoder::WriteFile(image, path.string())) {
        std::fprintf(stderr, "velmoor-facegen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: velmoor-facegen ASSETS_DIR [FONT]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    bool ok = true;
    for (int digit = 0; digit <= 9; ++digit) {
        ok = Write(DrawDigit(digit), root / "number" / ("number_" + std::to_string(digit) + ".png")) && ok;
    }
    for (int code = 1; code <= 12; ++code) {
        ok = Write(DrawSymbol(code), root / "slots" / ("symbol_" + std::to_string(code) + ".png")) && ok;
    }
    ok = Write(DrawDefaultHead(), root / "notice" / "defaultHead.png") && ok;
    for (int sign = 0; sign < 12; ++sign) {
        ok =
            Write(DrawZodiacBall(sign), root / "balls" / ("sign_" + std::to_string(sign + 1) + ".png")) && ok;
    }
    const std::string fontPath = argc == 3 ? argv[2] : (root / "fonts" / "DejaVuSans-Bold.ttf").string();
    const std::optional<std::string> fontBytes = engine::Resources::ReadFile(fontPath);
    std::string error;
    const std::unique_ptr<engine::Font> font =
        fontBytes ? engine::Font::FromBytes("fonts/DejaVuSans-Bold", *fontBytes, error) : nullptr;
    if (font == nullptr) {
        std::fprintf(stderr, "velmoor-facegen: cannot read the labels' font %s %s\n", fontPath.c_str(),
                     error.c_str());
        return 1;
    }
    for (const Label& label : kLabels) {
        const std::optional<engine::RgbaImage> image = DrawLabel(*font, label);
        ok = image && Write(*image, root / "labels" / (std::string(label.name) + ".png")) && ok;
    }
    return ok ? 0 : 1;
}
