#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"
#include "game/table/Velmoor.h"
#include "game/ui/NoticeManager.h"
#include "game/ui/NoticeText.h"
#include "tests/game/table/TableSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// One notice as the game server sends it: its text and its first placeholder's name and value.
struct Notice {
    std::string content;
    std::string name;
    std::string url;
};

/// Keeps GameData's marquee lists and puts them back when it goes.
struct MarqueeStateGuard {
    MarqueeStateGuard() = default;
    MarqueeStateGuard(const MarqueeStateGuard&) = delete;
    MarqueeStateGuard& operator=(const MarqueeStateGuard&) = delete;
    ~MarqueeStateGuard() {
        GameData::marquees = marquees;
        GameData::placeholdersName = names;
        GameData::placeholdersValue = values;
        GameData::placeholdersContent = contents;
        Velmoor::sendNotice = false;
    }

    const std::vector<std::string> marquees = GameData::marquees;
    const std::vector<std::string> names = GameData::placeholdersName;
    const std::vector<std::string> values = GameData::placeholdersValue;
    const std::vector<std::string> contents = GameData::placeholdersContent;
};

/// A small picture of one colour.
engine::RgbaImage Picture(int width, int height, std::uint8_t red) {
    engine::RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {red, 40, 200, 255});
    }
    return image;
}

std::string PngBytes(const engine::RgbaImage& image) {
    const auto bytes = engine::PngEncoder::Encode(image);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

/// The names of the entries of a folder (none when it does not exist).
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.insert(it->path().filename().string());
    }
    return names;
}

/// The game scene with its notice strip, a loopback server for avatars ("/avatar/<name>.png" answers a
/// picture whose width is the name's length, "/missing.png" 404, "/page.png" a web page) and the calls
/// the game server's notice reply makes.
class NoticeMarqueeTest : public tablescene::TableSceneFixture {
protected:
    void SetUp() override {
        TableSceneFixture::SetUp();
        mServer.Server().Get(
            R"(/avatar/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
                ++mAvatarRequests;
                const std::string name = req.matches[1];
                res.set_content(PngBytes(Picture(static_cast<int>(name.size()), 6, 180)), "image/png");
            });
        mServer.Server().Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++mAvatarRequests;
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        mServer.Server().Get("/page.png", [this](const httplib::Request&, httplib::Response& res) {
            ++mAvatarRequests;
            res.set_content("<html>not a picture</html>", "image/png");
        });
        ASSERT_TRUE(mServer.Start());
        OpenScene();
        ASSERT_TRUE(Velmoor::noticeManager);
        ASSERT_TRUE(Velmoor::notice);
    }
    void TearDown() override {
        mEngine.reset(); // closes its connections before the server stops
        mServer.Stop();
        TableSceneFixture::TearDown();
    }

    std::string AvatarUrl(const std::string& name) const { return mServer.Url("/avatar/" + name + ".png"); }

    /// What the game server's notice reply does with the notices it brought (Part of the reply handler).
    void Reply(const std::vector<Notice>& notices) {
        NoticeManager& manager = *Velmoor::noticeManager;
        if (!notices.empty()) {
            manager.ClearItemParentChildren();
            GameData::marquees.clear();
            GameData::placeholdersName.clear();
            GameData::placeholdersValue.clear();
            GameData::placeholdersContent.clear();
            for (const Notice& notice : notices) {
                GameData::marquees.push_back(notice.content);
                GameData::placeholdersContent.push_back(notice.content);
                GameData::placeholdersName.push_back(notice.name);
                GameData::placeholdersValue.push_back(notice.url);
            }
        }
        if (!GameData::marquees.empty()) {
            Velmoor::notice->SetActive(true);
            manager.InitItems();
        } else {
            Velmoor::sendNotice = true;
        }
    }

    engine::SceneObject& Strip() { return *Velmoor::noticeManager->itemParent; }
    engine::SceneObject& Band() { return *Velmoor::noticeManager->bg; }
    float StripX() { return Strip().GetTransform().LocalPosition().x; }

    /// The items on the strip that are not on their way out.
    std::vector<engine::SceneObject*> Items() {
        std::vector<engine::SceneObject*> items;
        for (const auto& child : Strip().Children()) {
            if (!child->IsDestroyed()) {
                items.push_back(child.get());
            }
        }
        return items;
    }
    std::vector<std::string> ItemTexts() {
        std::vector<std::string> texts;
        for (engine::SceneObject* item : Items()) {
            texts.push_back(item->FindChild("text")->GetComponent<engine::Text>()->GetText());
        }
        return texts;
    }
    static engine::Image& Avatar(engine::SceneObject& item) {
        return *item.FindChild(NoticeText::kHeadPath)->GetComponent<engine::Image>();
    }

    fs::path HeadFolder() const { return mData->Path() / "head"; }

    /// Runs frames until `expected` avatar downloads in all have been answered and dealt with. The
    /// downloads take real time, so the wait is on the wall clock, one frame per try.
    bool RunUntilAvatarsSettle(size_t expected) {
        return testsupport::WaitUntil(
            [&] {
                Step();
                size_t finished = 0;
                for (const auto& line : mLog.Lines()) {
                    finished +=
                        line.text == "加载完成" || line.text.find("did not arrive") != std::string::npos;
                }
                return finished >= expected;
            },
            std::chrono::seconds(30));
    }

    MarqueeStateGuard mMarquees;
    testsupport::LoopbackServer mServer;
    testsupport::LogCapture mLog;
    std::atomic<int> mAvatarRequests{0};
};

TEST_F(NoticeMarqueeTest, AStripOf1200UnitsRestartsOncePastMinus2000AndRestsFiveSecondsBeforeTheNextPass) {
    EXPECT_FALSE(Velmoor::notice->ActiveSelf()) << "hidden until the first reply with notices";
    Reply({{"<color=#FFD25A>Ann</color> won 20 GC", "", ""}, {"Bo won $5.00", "", ""}});
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_TRUE(Band().ActiveSelf());
    EXPECT_TRUE(Velmoor::noticeManager->ifMove) << "the strip waits for its layout first";

    // Once the layout has taken the items, pad the strip out to exactly 1200 units.
    RunFor(0.5);
    auto* row = Strip().GetComponent<engine::HorizontalLayoutGroup>();
    const float itemsWidth = row->PreferredWidth();
    ASSERT_GT(itemsWidth, 200.0f) << "two items with avatars and text, side by side";
    ASSERT_LT(itemsWidth, 1200.0f);
    row->SetPadding({0.0f, 1200.0f - itemsWidth, 0.0f, 0.0f});
    const float startX = StripX();
    EXPECT_FLOAT_EQ(startX, 800.0f);

    ASSERT_TRUE(RunUntilTrue([&] { return !Velmoor::noticeManager->ifMove; }, 1.0));
    const double scrollStart = Now();
    EXPECT_NEAR(engine::RectTransform::Of(Strip()).Size().x, 1200.0f, 0.01f);
    EXPECT_NEAR(Velmoor::noticeManager->constWidth, 2000.0f, 0.01f);
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "constWidth1:2000"), 1);

    // Scrolling at 240 a second, the strip restarts once past -2000: (800 + 2000) / 240 s after it began.
    float lowest = startX;
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (Velmoor::noticeManager->ifMove) {
                return true;
            }
            lowest = std::min(lowest, StripX());
            return false;
        },
        14.0));
    EXPECT_NEAR(Now() - scrollStart, 2800.0 / 240.0, 0.05);
    EXPECT_GE(lowest, -2000.0f) << "the strip restarts before it is drawn beyond the pass";
    EXPECT_LT(lowest, -1990.0f);
    const engine::Vector3 restart = Strip().GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(restart.x, 800.0f);
    EXPECT_FLOAT_EQ(restart.y, 67.0f);
    EXPECT_FALSE(Band().ActiveSelf()) << "the band goes with the pass";
    EXPECT_EQ(Items().size(), 2u) << "with no new reply the strip keeps its items";

    // The rest: five seconds at the start, then the same items scroll again over the band.
    const double restStart = Now();
    ASSERT_TRUE(RunUntilTrue([&] { return StripX() < 800.0f; }, 6.0));
    EXPECT_NEAR(Now() - restStart, 5.0, 0.05);
    EXPECT_FALSE(Velmoor::noticeManager->ifMove);
    EXPECT_TRUE(Band().ActiveSelf());
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "constWidth1:2000"), 1) << "measured once per build";
}

TEST_F(NoticeMarqueeTest, EachReplyReplacesTheItemsAndTheAvatarFolderHoldsOnlyTheCurrentAvatars) {
    // Left from an earlier run: a stray avatar, a folder and a link to a file outside the avatar folder.
    testsupport::TempDir outside;
    const fs::path precious = outside.Path() / "precious.png";
    std::ofstream(precious) << "keep me";
    fs::create_directories(HeadFolder() / "keep");
    std::ofstream(HeadFolder() / "stray.png") << "old";
    fs::create_symlink(precious, HeadFolder() / "link.png");

    Reply({{"Ann won", "ann", AvatarUrl("ann")}, {"Bob won", "bob", AvatarUrl("bob")}});
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"Ann won", "Bob won"}));
    ASSERT_TRUE(RunUntilAvatarsSettle(2));
    EXPECT_EQ(Entries(HeadFolder()), (std::set<std::string>{"ann.png", "bob.png", "keep"}));
    EXPECT_TRUE(fs::exists(precious)) << "emptying the folder leaves what its links point at";
    // Each avatar shows the picture it downloaded, read back from its file.
    for (engine::SceneObject* item : Items()) {
        const auto& shown = Avatar(*item).PictureData();
        ASSERT_NE(shown, nullptr);
        const std::string name =
            item->FindChild("text")->GetComponent<engine::Text>()->GetText() == "Ann won" ? "ann" : "bob";
        EXPECT_EQ(shown->width, static_cast<int>(name.size()));
        EXPECT_EQ(shown->pixels, Picture(static_cast<int>(name.size()), 6, 180).pixels);
    }
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "开始下载"), 2);
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "texture2D.width:3"), 2);
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "加载完成"), 2);

    // A second reply with notices: exactly its items remain, and only its avatar.
    Reply({{"Carla won", "carla", AvatarUrl("carla")}});
    Step();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"Carla won"}));
    ASSERT_TRUE(RunUntilAvatarsSettle(3));
    EXPECT_EQ(Entries(HeadFolder()), (std::set<std::string>{"carla.png", "keep"}));
    EXPECT_EQ(Avatar(*Items().front()).PictureData()->width, 5);

    // A reply without notices builds the held ones again: one copy, never two.
    Reply({});
    Step();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"Carla won"}));
    EXPECT_EQ(Velmoor::noticeManager->itemList.size(), 1u);
    EXPECT_FALSE(Velmoor::sendNotice);
}

TEST_F(NoticeMarqueeTest, AnAvatarThatCannotBeHadShowsTheDefaultPictureBesideItsText) {
    struct Case {
        const char* what;
        Notice notice;
        bool fetched; // whether a download reaches the server
    };
    const std::vector<Case> cases = {
        {"404", {"Dee won", "dee", mServer.Url("/missing.png")}, true},
        {"not a PNG", {"Eve won", "eve", mServer.Url("/page.png")}, true},
        {"nothing listening", {"Fay won", "fay", "http://127.0.0.1:1/fay.png"}, false},
        {"no placeholder", {"Gus won", "", ""}, false},
    };
    std::vector<Notice> notices;
    for (const Case& c : cases) {
        notices.push_back(c.notice);
    }
    Reply(notices);
    ASSERT_TRUE(RunUntilAvatarsSettle(3));
    RunFor(0.5);
    EXPECT_EQ(mAvatarRequests.load(), 2);
    const std::vector<engine::SceneObject*> items = Items();
    ASSERT_EQ(items.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(items[i]->FindChild("text")->GetComponent<engine::Text>()->GetText(),
                  cases[i].notice.content);
        EXPECT_EQ(Avatar(*items[i]).Picture(), "notice/defaultHead");
        EXPECT_EQ(Avatar(*items[i]).PictureData(), nullptr);
    }
    EXPECT_TRUE(Entries(HeadFolder()).empty());
    EXPECT_EQ(mLog.Count(engine::LogLevel::Info, "加载完成"), 0);
}

TEST_F(NoticeMarqueeTest, AnAvatarNameThatIsNoPlainFileNameWritesNothingAndDownloadsNothing) {
    const std::vector<std::string> names = {
        ".", "..", "../escape", "sub/escape", "back\\escape", "/tmp/escape", std::string("nul\0escape", 10)};
    std::vector<Notice> notices;
    for (const std::string& name : names) {
        notices.push_back({"Hal won", name, AvatarUrl("hal")});
    }
    // One safe neighbour shows that downloads do run meanwhile.
    notices.push_back({"Ivy won", "ivy", AvatarUrl("ivy")});
    Reply(notices);
    ASSERT_TRUE(RunUntilAvatarsSettle(1));
    RunFor(0.5);
    EXPECT_EQ(mAvatarRequests.load(), 1);
    EXPECT_EQ(Entries(HeadFolder()), (std::set<std::string>{"ivy.png"}));
    EXPECT_FALSE(fs::exists(mData->Path() / "escape.png"));
    EXPECT_FALSE(fs::exists(HeadFolder() / "sub"));
    EXPECT_EQ(Entries(mData->Path()).count("escape.png"), 0u);
    const std::vector<engine::SceneObject*> items = Items();
    ASSERT_EQ(items.size(), notices.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Avatar(*items[i]).PictureData(), nullptr) << i;
    }
    EXPECT_NE(Avatar(*items.back()).PictureData(), nullptr);
}

} // namespace
