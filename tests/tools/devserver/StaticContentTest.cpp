/*
 * Checks what the server hands out as files: the tables, the pages, the adverts with their media,
 * and the avatars. The fixture provides a running server and a client for it. Expected contents
 * are read from the folders named in that server's own options, so answers are compared with the
 * files on disk and not with copies kept here. Addresses found in JSON answers are absolute; the
 * tests cut off the server's base address and request the rest. One test replaces the fixture's
 * server with one on a prepared folder to try paths that lead outside.
 */
#include "tests/tools/devserver/DevServerFixture.h"

#include "engine/render/PngDecoder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>

namespace devservertest {
namespace {

using nlohmann::json;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, so callers must check for that where it matters.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The span only borrows the bytes and views them as unsigned; the string must live until Decode
// returns.
std::optional<engine::RgbaImage> DecodePng(const std::string& bytes) {
    return engine::PngDecoder::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST_F(DevServerTest, TheFourTablesAreServedFromTheTablesFolder) {
    for (const char* name : {"config", "slot", "wheel", "zodiac"}) {
        const auto table = Client().Get(std::string("/config/") + name + ".txt");
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(table->status, 200) << name;
        EXPECT_EQ(table->get_header_value("Content-Type"), "text/plain; charset=utf-8");
        EXPECT_EQ(table->body, ReadFile(mServer->Options().tablesDir + "/" + name + ".txt")) << name;
        // This also catches the case where the file was not found: two empty strings would be
        // equal above, but an empty body does not start with the header.
        EXPECT_TRUE(table->body.starts_with("id,")) << name;
    }
}

TEST_F(DevServerTest, NoRequestReachesAFileOutsideWhatIsServed) {
    // A file beside the tables that is not one of them, and one above the folder.
    std::filesystem::create_directories(mDir.Path() / "tables");
    // config is the name of a real table and secret is not, though both files lie in the same
    // folder. The difference shows that the server goes by its own list of names and not by what
    // the folder holds.
    for (const char* name : {"config", "secret"}) {
        std::ofstream(mDir.Path() / "tables" / (std::string(name) + ".txt")) << "id,x\n0,1\n";
    }
    std::ofstream(mDir.Path() / "outside.txt") << "outside";
    devserver::DevServerOptions options = Options();
    options.tablesDir = (mDir.Path() / "tables").string();
    // Takes the place of the fixture's server; its tables folder is now the one just filled, with
    // outside.txt directly above it.
    mServer = std::make_unique<devserver::DevServer>(options);
    ASSERT_TRUE(mServer->Start());
    // Shows that the new server does serve from this folder, so the refusals below are not those
    // of a server with nothing to give.
    EXPECT_EQ(Client().Get("/config/config.txt")->status, 200);

    // The paths try parent segments written plainly and percent-encoded in both letter cases, a
    // wrong letter case, a missing extension and the bare folder. Others name sources beside the
    // pages, avatar numbers out of range, a fourth advert where the list has three, and the media
    // file under its name on disk.
    for (const char* path : {"/config/secret.txt",
                             "/config/../outside.txt",
                             "/config/..%2Foutside.txt",
                             "/config/%2e%2e/outside.txt",
                             "/config/%2E%2E%2F%2E%2E%2Foutside.txt",
                             "/config/config.txt/../../outside.txt",
                             "/config/CONFIG.TXT",
                             "/config/config",
                             "/config/",
                             "/../CMakeLists.txt",
                             "/%2e%2e/CMakeLists.txt",
                             "/..%2FCMakeLists.txt",
                             "/pages/cash.html",
                             "/../tools/devserver/pages/cash.html",
                             "/cash.html/../x.html",
                             "/DevServer.cpp",
                             "/CMakeLists.txt",
                             "/README.md",
                             "/avatar/0.png",
                             "/avatar/9.png",
                             "/avatar/../1.png",
                             "/ads/velmoor_sample_4.mp4",
                             "/ads/advert.mp4",
                             "/ads/../adverts/advert.mp4",
                             "/etc/passwd"}) {
        const auto answer = Client().Get(path);
        ASSERT_TRUE(answer) << path;
        // Whichever error status is given will do, since a malformed path and an unknown one may
        // be answered differently.
        EXPECT_GE(answer->status, 400) << path;
        // The word is the content of the file above the tables. It is also part of several paths,
        // so an error text that repeats such a path would fail here too.
        EXPECT_EQ(answer->body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(DevServerTest, ThePagesAreServedWithTheirContentTypes) {
    struct Case {
        const char* path;
        const char* type;
        const char* contains;
    };
    // The third field is a fragment expected in the body, which shows that the right file came and
    // not just something with the right type.
    for (const Case& c : {Case{"/cash.html", "text/html; charset=utf-8", "cash.js"},
                          Case{"/cash.js", "text/javascript; charset=utf-8", "textContent"},
                          Case{"/activity.html", "text/html; charset=utf-8", "activity.css"},
                          Case{"/activity.js", "text/javascript; charset=utf-8", "function activityInit("},
                          Case{"/activity.css", "text/css; charset=utf-8", "{"},
                          Case{"/theme.css", "text/css; charset=utf-8", "{"},
                          Case{"/index.html", "text/html; charset=utf-8", "switch.js"},
                          Case{"/switch.js", "text/javascript; charset=utf-8", "atob"},
                          Case{"/advert.html", "text/html; charset=utf-8", "<html"},
                          Case{"/rules.html", "text/html; charset=utf-8", "<html"},
                          Case{"/home.html", "text/html; charset=utf-8", "<html"}}) {
        // The query is added to show that it plays no part in finding the file.
        const auto page = Client().Get(std::string(c.path) + "?value=1&total=2&dollar=3&type=0");
        ASSERT_TRUE(page) << c.path;
        EXPECT_EQ(page->status, 200) << c.path;
        EXPECT_EQ(page->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_NE(page->body.find(c.contains), std::string::npos) << c.path;
        EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"),
                  std::string::npos);
    }
    EXPECT_EQ(Client().Get("/nothing.html")->status, 404);
    const auto root = Client().Get("/");
    ASSERT_TRUE(root);
    // The client does not follow redirects unless told to, so the 302 itself and its target can be
    // seen.
    EXPECT_EQ(root->status, 302);
    EXPECT_EQ(root->get_header_value("Location"), "/home.html");
}

TEST_F(DevServerTest, EveryAdvertOfTheListCanBeDownloaded) {
    const auto list = Client().Get("/ads/ac_android.json");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(list->get_header_value("Content-Type"), "application/json");
    const json ads = json::parse(list->body, nullptr, false);
    ASSERT_TRUE(ads.contains("allAds")) << list->body;
    ASSERT_EQ(ads["allAds"].size(), 3u);
    const std::string video = ReadFile(mServer->Options().mediaDir + "/advert.mp4");
    const std::string icon = ReadFile(mServer->Options().mediaDir + "/advert_icon.png");
    // ReadFile gives an empty string for a missing file, and comparing an empty answer with that
    // would pass.
    ASSERT_FALSE(video.empty());
    ASSERT_FALSE(icon.empty());
    const std::string base = mServer->BaseUrl();
    std::set<std::string> ids;
    for (const json& ad : ads["allAds"]) {
        const std::string id = ad.value("id", "");
        ids.insert(id);
        // The id becomes the last segment of the icon's address, so a slash in it would change
        // what that segment is.
        EXPECT_EQ(id.find_first_of("/\\"), std::string::npos) << id;
        for (const char* key : {"url", "icon", "target"}) {
            ASSERT_TRUE(ad.value(key, "").starts_with(base + "/")) << key << ": " << ad.dump();
        }
        // The icon is cached under the address's last segment: those must differ between entries.
        const std::string iconUrl = ad["icon"];
        // For an id of a1 the address must end in /a1.png; with distinct ids, the last segments
        // are then distinct as well.
        EXPECT_EQ(iconUrl.substr(iconUrl.rfind('/') + 1), id + ".png");

        const auto mp4 = Client().Get(ad.value("url", "").substr(base.size()));
        ASSERT_TRUE(mp4);
        EXPECT_EQ(mp4->status, 200);
        EXPECT_EQ(mp4->get_header_value("Content-Type"), "video/mp4");
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes of a whole video.
        // The entries differ in address but send the same sample file.
        EXPECT_TRUE(mp4->body == video) << "the sample video";
        const auto png = Client().Get(iconUrl.substr(base.size()));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
        EXPECT_TRUE(png->body == icon) << "the sample icon";
        const auto target = Client().Get(ad.value("target", "").substr(base.size()));
        ASSERT_TRUE(target);
        EXPECT_EQ(target->status, 200);
    }
    // A set drops duplicates, so three entries mean that the three ids differ.
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(DevServerTest, TheNoticesAvatarsArePictures) {
    const json marquees = GetJson(std::string(kGame) + "marquee" + Query("", "device-1"))["data"]["marquees"];
    ASSERT_FALSE(marquees.empty());
    std::set<std::string> pictures;
    for (const json& marquee : marquees) {
        // The notice's first placeholder holds the absolute address of its avatar.
        const std::string url = marquee["placeholders"][0]["value"];
        const auto avatar = Client().Get(url.substr(mServer->BaseUrl().size()));
        ASSERT_TRUE(avatar) << url;
        EXPECT_EQ(avatar->status, 200);
        EXPECT_EQ(avatar->get_header_value("Content-Type"), "image/png");
        const std::optional<engine::RgbaImage> image = DecodePng(avatar->body);
        ASSERT_TRUE(image) << url;
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 64);
        // A disc: the corners are clear, the middle is not.
        EXPECT_EQ(image->pixels[3], 0);
        // The pixels are stored row by row with four bytes each, alpha last. Row 32, column 32 is
        // pixel 32 * 64 + 32 = 2080, so its alpha is byte 2080 * 4 + 3 = 8323. Index 3 above is
        // the alpha of the top left pixel.
        EXPECT_EQ(image->pixels[(32 * 64 + 32) * 4 + 3], 255);
        pictures.insert(avatar->body);
    }
    // The set compares image bytes, not addresses, so two addresses that give the same picture
    // would fail here.
    EXPECT_EQ(pictures.size(), marquees.size()) << "each notice has its own avatar";
    // Avatars are numbered from 1 up to and including kAvatarCount. The notices need not use them
    // all, so the full range is decoded here.
    for (int n = 1; n <= devserver::DevStore::kAvatarCount; ++n) {
        EXPECT_TRUE(DecodePng(Client().Get("/avatar/" + std::to_string(n) + ".png")->body)) << n;
    }
}

} // namespace
} // namespace devservertest
