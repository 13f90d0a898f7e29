#pragma once

#include "engine/base/Handle.h"
#include "engine/render/RgbaImage.h"
#include "framework/sdk/AdAllData.h"
#include "framework/sdk/AdInst.h"
#include "framework/sdk/AdUrlData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Internal {

class AdVideoPlayer;

/// The self-served rewarded advert: the advert list at CorvaneAd::customAdUrl, its videos and icons
/// cached in the folder "ads" of the data directory, and a cached video played in the game's own player
/// (AdVideoPlayer). The cache fills one list entry at a time; the advert is ready once one entry has both
/// files. Downloads go through NetMgr with long time-outs. Made by the ad manager when customAdUrl is set
/// (see Install); owned by it. Main thread only.
class TyRewardVideoInst : public AdInst {
public:
    /// The ad unit id of the self-served advert.
    static constexpr const char* kId = "reward_tyvideo_001";
    /// Folder of the cache in the data directory.
    static constexpr const char* kCacheFolder = "ads";
    /// Seconds allowed per download attempt (videos are large).
    static constexpr int kDownloadTimeOut = 120;
    /// Statistics sent when a show starts and when a watched video is closed.
    static constexpr const char* kShowEvent = "vksn_ads_show";
    static constexpr const char* kRewardEvent = "vksn_ads_receive_reward";

    TyRewardVideoInst();

    /// Lets the ad manager make this advert when customAdUrl is set (the framework's start calls it).
    static void Install();

    /// The parsed list.
    AdAllData mAdAllData;
    /// The list has been fetched and holds entries.
    bool mHasLoadConfig = false;
    /// The entries whose video and icon are both cached, in list order.
    std::vector<AdUrlData> mCacheList;
    /// Downloads under way.
    int mTotalLoading = 0;
    /// The video address, id and icon address being downloaded.
    std::string loadAdUrl;
    std::string loadId;
    std::string loadIconUrl;
    /// List position where the download walk resumes.
    std::size_t loadIndex = 0;
    /// Icon pictures by icon file name.
    std::map<std::string, std::shared_ptr<const engine::RgbaImage>> mIconDic;
    /// The player view, made on first need.
    engine::Handle<AdVideoPlayer> adPlayer;

    /// Answers from the cache once the list is known (and goes on filling it); fetches the list first.
    void Load() override;
    /// Plays a cached video, picked at random, in the player view.
    void Show() override;

    /// Rebuilds the cache list from the files; reports the advert ready when one is cached and a load
    /// waits for its answer; walks on to the next missing entry.
    void CheckCache();
    /// Downloads what the next entry lacks, or ends the pass when every entry is cached or has failed in
    /// this pass.
    void NextLoad();
    /// The player closed the view after the video: the reward is earned.
    void VideoShowOver();

    /// The cache folder of the running engine ("" without a data directory).
    static std::string CacheFolder();

private:
    void OnListText(const std::string& pText);
    void FailLoad();
    void OnDownload(const std::optional<std::vector<std::uint8_t>>& pData, std::size_t pIndex,
                    const std::string& pUrl, const std::string& pFileName, const char* pFailText);
    void QueueDownload(std::size_t pIndex, const std::string& pUrl, const std::string& pFileName,
                       const char* pFailText);
    bool IsCached(const AdUrlData& pAd) const;
    AdVideoPlayer* MakePlayer();
    std::shared_ptr<const engine::RgbaImage> IconOf(const AdUrlData& pAd);
    /// Whether the manager waits for this instance's load answer.
    bool AwaitsLoad() const;

    /// A list fetch is under way.
    bool mListLoading = false;
    /// Entries (list positions) whose download failed in the current pass; the next pass tries them again.
    std::vector<bool> mFailedInPass;
};

} // namespace Corvane::Internal
