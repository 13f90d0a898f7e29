#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Corvane {

/// Build settings read from the shipped file "setting.json" (GamePath::settingFilePath): the key/value
/// pairs of its member "android", every value kept as text. Main thread only.
class GameSetting {
public:
    /// Reads the setting file and adds its pairs. A readable file is taken in before this returns; a
    /// missing or malformed one is logged and leaves the settings as they were (plus any pairs read
    /// before the fault).
    static void Load();
    /// Forgets every setting, so that the next Load starts afresh.
    static void Clear() { sData.clear(); }
    /// The value of pKey, or "NONE" when it has not been read.
    static std::string GetData(std::string_view pKey);
    /// Adds the pairs of the member "android" of the setting file's text pText; text that is not JSON, has
    /// no such object or sets a key twice is logged, and the pairs before the fault are kept.
    static void Parse(std::string_view pText);

    static std::string version() { return GetData("version"); }
    static std::string codeVersion() { return GetData("build"); }
    /// gameId, subGameId, subGameVersion and hallVersion identify the game in statistics and platform
    /// requests.
    static std::string gameId() { return GetData("gameId"); }
    static std::string appKey() { return GetData("appKey"); }
    static std::string hallVersion() { return GetData("hallVersion"); }
    static std::string subGameId() { return GetData("subGameId"); }
    static std::string subGameVersion() { return GetData("subGameVersion"); }
    static std::string serverApi() { return GetData("serverApi"); }

private:
    static inline std::map<std::string, std::string, std::less<>> sData;
};

} // namespace Corvane
