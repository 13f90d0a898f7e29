#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

/// The files the server hands out: the four configuration tables under /config/, the pages (/cash.html,
/// /activity.html, /index.html, ... and their scripts and styles), the self-served advert list with its
/// video and icon under /ads/, and the notices' avatars under /avatar/. Only names of a fixed form are
/// served, straight from their folder, so no request reaches another file. Files are read per request: an
/// edited page or table shows on the next load.
class StaticContent {
public:
    /// Number of entries of the advert list.
    static constexpr int kAdvertCount = 3;

    /// `avatars` holds the PNG of avatar n at index n - 1.
    StaticContent(std::string tablesDir, std::string pagesDir, std::string mediaDir, std::string baseUrl,
                  std::vector<std::vector<std::uint8_t>> avatars);

    /// Adds the routes to `server`; this object must outlive them.
    void Register(httplib::Server& server);

private:
    std::string mTablesDir;
    std::string mPagesDir;
    std::string mMediaDir;
    std::string mBaseUrl;
    std::vector<std::vector<std::uint8_t>> mAvatars;
};

} // namespace devserver
