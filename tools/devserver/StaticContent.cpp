/*
 * Serves the fixed content behind the game and its pages: tables, pages, sample adverts and
 * avatars. Route patterns limit which names can be asked for, and a handler then builds the path
 * from its own folder and the matched parts. Disk files go through ReadFile on each request, while
 * avatars come from the bytes given to the constructor. Anything that cannot be served ends in the
 * same plain 404.
 */
#include "tools/devserver/StaticContent.h"

#include "engine/base/Log.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace devserver {
namespace {

// A table must be named here to be served; a file merely placed in the tables folder is answered
// with 404.
constexpr std::array<std::string_view, 4> kTables = {"config", "slot", "wheel", "zodiac"};

// Pages only run what this server sends: no inline script, no other origin.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' data:; object-src 'none'; base-uri 'none'";

// Returns the whole file, or nothing when it is missing, not a regular file or unreadable. An
// empty file is a valid result, so callers test the optional and not the text.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // With an error code passed in, a path that cannot be examined gives false instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that exists but cannot be opened has its fail bit set without end-of-file, and so is
    // logged here.
    if (!in.good() && !in.eof()) {
        engine::Log::Warning("devserver: cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

// Stylesheets are the fallback, which holds because the page route admits only html, js and css.
// An extension added to that pattern needs a branch here too.
const char* PageType(const std::string& extension) {
    if (extension == "html") {
        return "text/html; charset=utf-8";
    }
    if (extension == "js") {
        return "text/javascript; charset=utf-8";
    }
    return "text/css; charset=utf-8";
}

void NotFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("not found\n", "text/plain");
}

} // namespace

StaticContent::StaticContent(std::string tablesDir, std::string pagesDir, std::string mediaDir,
                             std::string baseUrl, std::vector<std::vector<std::uint8_t>> avatars)
    : mTablesDir(std::move(tablesDir)), mPagesDir(std::move(pagesDir)), mMediaDir(std::move(mediaDir)),
      mBaseUrl(std::move(baseUrl)), mAvatars(std::move(avatars)) {}

void StaticContent::Register(httplib::Server& server) {
    // The name may contain letters only, and it is also looked up in kTables before a path is
    // built from it.
    server.Get(R"(/config/([A-Za-z]+)\.txt)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const std::string name = request.matches[1];
                   std::optional<std::string> table;
                   if (std::find(kTables.begin(), kTables.end(), name) != kTables.end()) {
                       table = ReadFile(std::filesystem::path(mTablesDir) / (name + ".txt"));
                   }
                   if (!table) {
                       NotFound(response);
                       return;
                   }
                   response.set_content(std::move(*table), "text/plain; charset=utf-8");
               });

    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/home.html");
    });

    // The name part allows no dot or slash, so "../" cannot match and the path stays directly
    // inside the pages folder.
    server.Get(R"(/([A-Za-z0-9_-]+)\.(html|js|css))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const std::string name = request.matches[1];
                   const std::string extension = request.matches[2];
                   std::optional<std::string> page =
                       ReadFile(std::filesystem::path(mPagesDir) / (name + "." + extension));
                   if (!page) {
                       NotFound(response);
                       return;
                   }
                   // Keeps browsers from storing the page, so that an edited file is fetched again
                   // on the next load.
                   response.set_header("Cache-Control", "no-store");
                   response.set_header("X-Content-Type-Options", "nosniff");
                   response.set_header("Content-Security-Policy", kPagePolicy);
                   response.set_content(std::move(*page), PageType(extension));
               });

    server.Get("/ads/ac_android.json", [this](const httplib::Request&, httplib::Response& response) {
        nlohmann::json ads = nlohmann::json::array();
        // Counts from 1 because the ids appear in the media paths, whose pattern below starts at
        // 1: three entries give velmoor_sample_1 to velmoor_sample_3.
        for (int i = 1; i <= kAdvertCount; ++i) {
            const std::string id = "velmoor_sample_" + std::to_string(i);
            ads.push_back({{"id", id},
                           {"url", mBaseUrl + "/ads/" + id + ".mp4"},
                           {"icon", mBaseUrl + "/ads/" + id + ".png"},
                           {"target", mBaseUrl + "/advert.html"}});
        }
        response.set_content(nlohmann::json{{"allAds", std::move(ads)}}.dump(), "application/json");
    });

    // Every entry of the list plays the same sample video and icon.
    server.Get(R"(/ads/velmoor_sample_([1-9])\.(mp4|png))", [this](const httplib::Request& request,
                                                                   httplib::Response& response) {
        const bool video = request.matches[2] == "mp4";
        std::optional<std::string> media;
        // The pattern admits 1 to 9 but the list may be shorter: with three entries, number 4 gets
        // 404 without touching the disk. A count above 9 would need a wider pattern as well.
        if (std::stoi(request.matches[1]) <= kAdvertCount) {
            media = ReadFile(std::filesystem::path(mMediaDir) / (video ? "advert.mp4" : "advert_icon.png"));
        }
        if (!media) {
            NotFound(response);
            return;
        }
        response.set_content(std::move(*media), video ? "video/mp4" : "image/png");
    });

    server.Get(R"(/avatar/([0-9]{1,3})\.png)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // At most three digits match, so the conversion cannot overflow. Leading zeros
                   // are accepted: "007" is avatar 7.
                   const size_t index = std::stoul(request.matches[1]);
                   // Zero has to be refused before the subtraction, since index is unsigned and 0
                   // - 1 would wrap to a huge value. An avatar without bytes also counts as not
                   // found.
                   if (index < 1 || index > mAvatars.size() || mAvatars[index - 1].empty()) {
                       NotFound(response);
                       return;
                   }
                   const std::vector<std::uint8_t>& png = mAvatars[index - 1];
                   // Built from a range and not from a C string, so zero bytes within the PNG are
                   // kept.
                   response.set_content(std::string(png.begin(), png.end()), "image/png");
               });
}

} // namespace devserver
