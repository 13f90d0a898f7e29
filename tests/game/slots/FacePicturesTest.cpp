/*
 * Checks the shipped face pictures from two sides. The first test runs the generator into a
 * temporary folder and compares each decoded picture with the shipped one. The second asks the
 * game's digit and symbol lookups for every face, loads its texture and makes sure that no two
 * faces use the same one.
 */
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Materials.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Textures.h"
#include "game/slots/SymbolMaterial.h"
#include "game/table/ModelNumber.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Gives no value when the file cannot be read, so callers must check before using the picture. The
// span only borrows the bytes, which stay alive until decoding is done.
std::optional<engine::RgbaImage> Decode(const std::string& path) {
    const std::optional<std::string> bytes = engine::Resources::ReadFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return engine::PngDecoder::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

/// The pictures the generator writes, relative to the assets folder.
std::vector<std::string> Pictures() {
    // Makes 44 names: 10 digits, 12 symbols, the head picture, 12 signs and 9 labels. They carry
    // no extension, so the caller adds .png. A picture missing from this list is not compared.
    std::vector<std::string> names;
    for (int digit = 0; digit <= 9; ++digit) {
        names.push_back("number/number_" + std::to_string(digit));
    }
    for (int code = 1; code <= 12; ++code) {
        names.push_back("slots/symbol_" + std::to_string(code));
    }
    names.push_back("notice/defaultHead");
    for (int sign = 1; sign <= 12; ++sign) {
        names.push_back("balls/sign_" + std::to_string(sign));
    }
    for (const char* label : {"balls", "superBonus", "partyTime", "boxSmallBalls", "boxBigBall", "boxSlots",
                              "wheelLottery", "wheelDollars", "wheelGc"}) {
        names.push_back(std::string("labels/") + label);
    }
    return names;
}

} // namespace

// The shipped faces are build products of tools/facegen; a stale or hand-edited picture, or a generator
// that stopped being deterministic, shows up here. Regenerate with: velmoor-facegen assets
TEST(FacePicturesTest, ShippedFacesAreExactlyWhatTheGeneratorDraws) {
    const std::string generator = std::string(VELMOOR_BINARY_DIR) + "/tools/facegen/velmoor-facegen";
    ASSERT_TRUE(std::filesystem::exists(generator))
        << "build the velmoor-facegen target first: " << generator;
    engine::Engine engine;
    // The generator writes here, so the shipped assets stay untouched while they are being
    // compared.
    testsupport::TempDir out;
    // The shipped font is passed in so that the fresh pictures are drawn from the same letter
    // shapes.
    const std::string font = engine.GetResources().Root() + "/fonts/DejaVuSans-Bold.ttf";
    // The quotes keep a path containing spaces together as one argument.
    ASSERT_EQ(testsupport::RunCommand("'" + generator + "' '" + out.Str() + "' '" + font + "'").status, 0);

    for (const std::string& name : Pictures()) {
        SCOPED_TRACE(name);
        // Pixels are compared after decoding, so two files that differ only in how the PNG is
        // packed still match.
        const std::optional<engine::RgbaImage> fresh = Decode(out.File(name + ".png"));
        const std::optional<engine::RgbaImage> kept =
            Decode(engine.GetResources().Root() + "/" + name + ".png");
        // Both checks have to stop the test, since the lines below read through the optionals.
        ASSERT_TRUE(fresh.has_value());
        ASSERT_TRUE(kept.has_value()) << "missing shipped picture";
        EXPECT_EQ(fresh->width, kept->width);
        EXPECT_EQ(fresh->height, kept->height);
        EXPECT_TRUE(fresh->pixels == kept->pixels) << "shipped picture differs from the generator's output";
    }
}

TEST(FacePicturesTest, EveryDigitAndSymbolFaceLoadsWithItsOwnPicture) {
    engine::Engine engine;
    engine::Textures& textures = engine.Service<engine::Textures>();
    std::vector<std::string> seen;
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        const auto face = ModelNumber::Instance().GetMaterial(digit);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->texture, "number/number_" + std::to_string(digit));
        EXPECT_NE(textures.Load(face->texture), nullptr);
        seen.push_back(face->texture);
    }
    // The values just past each end, 10 and -1, must give no material rather than a neighbouring
    // digit's.
    EXPECT_EQ(ModelNumber::Instance().GetMaterial(10), nullptr);
    EXPECT_EQ(ModelNumber::Instance().GetMaterial(-1), nullptr);
    for (int code = 1; code <= 12; ++code) {
        SCOPED_TRACE(code);
        const auto face = SymbolMaterial::Instance().GainSymbolSkin(code);
        ASSERT_NE(face, nullptr);
        // For symbols the material's name is fixed, while the texture only has to load and be
        // unique.
        EXPECT_EQ(face->name, "slots/material/symbol_" + std::to_string(code));
        EXPECT_NE(textures.Load(face->texture), nullptr);
        seen.push_back(face->texture);
    }
    // Symbol codes start at 1, so here 0 is already outside, as is 13.
    EXPECT_EQ(SymbolMaterial::Instance().GainSymbolSkin(0), nullptr);
    EXPECT_EQ(SymbolMaterial::Instance().GainSymbolSkin(13), nullptr);
    // No two faces share a picture.
    std::sort(seen.begin(), seen.end());
    // This search compares neighbours only, so the 22 texture names must be sorted first for
    // duplicates to meet.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}
