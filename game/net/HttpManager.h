#pragma once

#include <string_view>

/// The game-server client (account, activity, notices, identifier binding). The requests themselves are
/// not built yet: each operation logs that it was asked for and sends nothing. Process-wide; main thread
/// only.
class HttpManager {
public:
    /// The single instance, made on first use.
    static HttpManager& Instance();

    /// Login ("init").
    void InitDataAsync();
    /// The notices ("marquee").
    void InitMarqueeDataAsync();
    /// The current activity ("userActivities").
    void InitActivityDataAsync();
    /// Binds identifier `userId` of service `type` (application `appId`) to the account ("simpleBind").
    void InitSimpleBind(std::string_view type, std::string_view appId, std::string_view userId);

private:
    HttpManager() = default;
};
