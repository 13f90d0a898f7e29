/*
 * Sets up each gallery section the way a user would: parameters first, then a tap on its button,
 * then checks on what is displayed. The reel test runs frames until the spin ends and reads the
 * pictures lying on the line, while the bingo test reads the cell colours straight after the tap.
 * Both also compare the section's status text.
 */
#include "engine/base/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gallery/BinkoCardSection.h"
#include "game/gallery/SlotMachineSection.h"
#include "game/slots/BinkoLine.h"
#include "game/slots/SlotMachine.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using uitest::UiFixture;

namespace {

class KitSectionsTest : public UiFixture {
protected:
    std::string StatusOf(engine::SceneObject* section) {
        return section->FindChild("status")->GetComponent<engine::Text>()->GetText();
    }
};

} // namespace

// Spun with its button, the section's reels stop on the chosen pictures, a result outside the pictures
// stopping on the first instead of spinning for ever.
TEST_F(KitSectionsTest, TheReelSectionStopsOnTheChosenResult) {
    struct Case {
        std::vector<int> result;
        std::vector<int> shown;
    };
    // Results count from 0 to 11. In the second case -1 and 12 fall outside and show 0 while 5
    // stays; in the third the two reels without a value show 0.
    for (const Case& c : {Case{{3, 11, 0}, {3, 11, 0}}, Case{{-1, 12, 5}, {0, 0, 5}}, Case{{7}, {7, 0, 0}}}) {
        engine::SceneObject* root = SlotMachineSection::Create(*mCanvas);
        auto* section = root->GetComponent<SlotMachineSection>();
        section->result = c.result;
        mEngine.RunFrame(kFrame);
        Tap(Screen({0.0f, -160.0f}));
        EXPECT_TRUE(section->Spinning());
        EXPECT_EQ(StatusOf(root), "Spinning");
        // The condition runs the frames itself, so the spin advances only while it is being
        // polled.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            mEngine.RunFrame(kFrame);
            return !section->Spinning();
        }));
        std::string expected = "Stopped on";
        for (int reel = 0; reel < SlotMachineSection::kReelCount; ++reel) {
            expected += " " + std::to_string(c.shown[static_cast<size_t>(reel)]);
            int onLine = 0;
            for (const auto& item : section->Reel(reel)->Items()) {
                // The comparison is exact, so a reel that halts slightly off the line counts no
                // item and fails the check for one below.
                if (item->AnchoredPosition().y == 0.0f) {
                    ++onLine;
                    // Picture files count from 1, so result 11 must show slots/symbol_12.
                    EXPECT_EQ(item->Object().GetComponent<engine::Image>()->Picture(),
                              "slots/symbol_" + std::to_string(c.shown[static_cast<size_t>(reel)] + 1));
                }
            }
            EXPECT_EQ(onLine, 1);
        }
        EXPECT_EQ(StatusOf(root), expected);
        // The next case taps the same spot, so this section goes first.
        mEngine.Destroy(root);
        mEngine.RunFrame(kFrame);
    }
}

TEST_F(KitSectionsTest, TheBingoSectionMarksTheRequestedLines) {
    engine::Random::Global().Seed(5);
    engine::SceneObject* root = BinkoCardSection::Create(*mCanvas);
    auto* section = root->GetComponent<BinkoCardSection>();
    // Taken before the first tap, this colour is the reference for every cell later.
    const engine::Color unmarked = root->FindChild("card/cell0")->GetComponent<engine::Image>()->GetColor();
    // The same card serves all four pairs, so marks left over from 5+5 would give the final 1+0
    // too many complete lines.
    for (const auto& [left, right] : std::vector<std::pair<int, int>>{{3, 2}, {0, 0}, {5, 5}, {1, 0}}) {
        section->leftLines = left;
        section->rightLines = right;
        Tap(Screen({0.0f, -320.0f}));
        std::set<int> marked;
        for (int cell = 0; cell < 25; ++cell) {
            const engine::Color color = root->FindChild("card/cell" + std::to_string(cell))
                                            ->GetComponent<engine::Image>()
                                            ->GetColor();
            if (color != unmarked) {
                marked.insert(cell);
            }
        }
        int complete = 0;
        for (const auto& [id, cells] : Corvane::Kit::BinkoLine::allLine) {
            complete +=
                std::all_of(cells.begin(), cells.end(), [&](int cell) { return marked.contains(cell); });
        }
        EXPECT_EQ(complete, left + right) << left << "+" << right;
        EXPECT_EQ(StatusOf(root), std::to_string(left + right) + (left + right == 1 ? " line" : " lines"));
    }
}
