#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Resources;
}

/// The shelf boxes that small balls pass on their way down the nail field, as the data file
/// "data/boxes.json" describes them: in the order they stand on screen from the player's left, each with
/// its trigger tag, what it does, its light, its plate, its colours and the hit counter it feeds. The
/// scene generator (tools/scenegen) draws the boxes from the same file, so the two cannot disagree.
class BoxTable {
public:
    /// What passing a box does.
    enum class Kind {
        /// Sprays `amount` small balls (event AutoSpraySmallBall).
        SmallSpray,
        /// Sprays `amount` big balls, twice that while party time runs (event AutoSprayBigBall).
        BigSpray,
        /// Raises the slot trigger `amount` times (event SlotsTrigger).
        Slots,
    };

    /// One box.
    struct Box {
        /// Tag of its trigger volume; also the name the session report gives it.
        std::string tag;
        Kind kind = Kind::SmallSpray;
        /// Balls sprayed, or slot triggers raised, per small ball passing.
        int amount = 1;
        /// Its light "EF_dengpai<light>".
        int light = 0;
        /// Its hit counter: the text "award<counter>" and the play log's count at that index.
        int counter = 0;
        /// The label picture on the plate under it ("labels/<plate>"), which says what the box gives.
        std::string plate;
        /// The glass's colour, red, green, blue and alpha in 0 … 1.
        std::array<float, 4> colour{};
        /// The glass's emission, "#RRGGBB".
        std::string glow;
        /// Its line in the session report's charts, "#RRGGBB"; no two boxes share one.
        std::string chartColour;
    };

    /// The most boxes a table may hold: the nail field has room for no more channels a ball fits through.
    static constexpr size_t kMaxBoxes = 10;
    /// The largest amount a box may give per ball.
    static constexpr int kMaxAmount = 20;
    /// Where the game reads the table from, below the resources root.
    static constexpr std::string_view kResourcePath = "data/boxes.json";

    /// The table this build shipped with (the data file as it was when the program was built).
    BoxTable();

    /// The table read from `resources`; when the file is missing or fails a check, a log line says why and
    /// the table this build shipped with stands in, so the boxes keep matching the shipped scene.
    static BoxTable Load(const engine::Resources& resources);
    /// The table in `text`, or nothing with `problem` saying what is wrong with it.
    static std::optional<BoxTable> Parse(std::string_view text, std::string& problem);

    /// The boxes in screen order, from the player's left.
    const std::vector<Box>& Boxes() const { return mBoxes; }
    /// How many boxes there are; the lights and the counters are numbered 0 … Count() − 1.
    size_t Count() const { return mBoxes.size(); }
    /// The box whose trigger carries `tag`, or null.
    const Box* Find(std::string_view tag) const;

private:
    explicit BoxTable(std::vector<Box> boxes) : mBoxes(std::move(boxes)) {}

    std::vector<Box> mBoxes;
};
