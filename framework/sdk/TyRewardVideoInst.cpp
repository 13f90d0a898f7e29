/*
 * Fetches a list of adverts, stores their videos and icons on disk and plays one from there on
 * request. Load fetches the list until one with entries has arrived; after that CheckCache and
 * NextLoad take turns. NextLoad queues what one entry lacks, and the last OnDownload of that entry
 * calls CheckCache, until each entry is cached or has failed in this pass. mTotalLoading is the
 * gate between steps: the walk moves on only when it is zero. The files on disk are the record of
 * what is cached, and mCacheList is rebuilt from them.
 */
#include "framework/sdk/TyRewardVideoInst.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PngDecoder.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/AdVideoPlayer.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/share/NetMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Corvane::Internal {

namespace {

namespace fs = std::filesystem;

// Log prefixes for a failed video or icon, followed by the address. Download callbacks keep only
// the pointer, so the text must have static lifetime.
constexpr const char* kVideoFailText = "加载AdURL失败 ";
constexpr const char* kIconFailText = "加载IconURL失败 ";

// The name is a plain file name (AdUrlData makes sure), so the file stays in the cache folder.
fs::path CachePath(const std::string& pFileName) {
    return fs::path(TyRewardVideoInst::CacheFolder()) / pFileName;
}

// Through a temporary file, so that an interrupted write never leaves a partial file that counts as cached.
bool WriteCacheFile(const std::string& pFileName, const std::vector<std::uint8_t>& pData) {
    const fs::path path = CachePath(pFileName);
    std::error_code ec;
    // The error is not checked here: without the folder the stream below fails to open, and the
    // write check reports it.
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    // "clip.mp4" is written as "clip.mp4.part" in the same folder, so the rename stays within one
    // file system, and CacheFileExists, which looks for the final name, does not count it
    // meanwhile.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData.data()), static_cast<std::streamsize>(pData.size()));
        if (!out) {
            TLogger::Warning("TyRewardVideoInst: cannot write " + temp.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    // The block above has ended, so the stream is closed before its file is renamed.
    fs::rename(temp, path, ec);
    if (ec) {
        TLogger::Warning("TyRewardVideoInst: cannot keep " + path.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool CacheFileExists(const std::string& pFileName) {
    std::error_code ec;
    // With the error code overload a path that cannot be examined reads as not cached instead of
    // throwing.
    return fs::is_regular_file(CachePath(pFileName), ec);
}

} // namespace

TyRewardVideoInst::TyRewardVideoInst() : AdInst(AdType::Reward, kId) {}

void TyRewardVideoInst::Install() {
    CorvaneAd::SetCustomInstProvider([] { return std::make_unique<TyRewardVideoInst>(); });
}

std::string TyRewardVideoInst::CacheFolder() {
    const engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr || running->DataDir().empty()) {
        return {};
    }
    return (fs::path(running->DataDir()) / kCacheFolder).string();
}

bool TyRewardVideoInst::AwaitsLoad() const {
    return lifeState == AdLifeState::Loading;
}

void TyRewardVideoInst::FailLoad() {
    // Downloads go on after a load has been answered, for example when one entry is ready and
    // others are still missing. A failure then has no load to answer and is not reported.
    if (AwaitsLoad()) {
        OnComplateLoad(AdLoadResult::Failed);
    }
}

// ---- Loading --------------------------------------------------------------------------------------------

void TyRewardVideoInst::Load() {
    // A reload that fell due after an earlier failure can find the advert ready or on screen by then.
    if (lifeState != AdLifeState::RequestLoad && lifeState != AdLifeState::Loading) {
        return;
    }
    AdInst::Load();
    if (mHasLoadConfig) {
        // Each load starts a new pass over the entries still missing, so one that failed is tried again.
        if (mTotalLoading == 0) {
            // Downloads still under way belong to a pass that is not over, so its marks are kept
            // and OnDownload carries that pass on.
            mFailedInPass.assign(mAdAllData.allAds.size(), false);
        }
        CheckCache();
        return;
    }
    if (mListLoading) {
        return; // the fetch under way answers
    }
    // Without a data directory there is nowhere to keep the files, so not even the list is
    // fetched.
    if (CorvaneAd::customAdUrl.empty() || CacheFolder().empty()) {
        TLogger::Warning("TyRewardVideoInst: no advert list address or no data directory; no self-served "
                         "adverts");
        FailLoad();
        return;
    }
    Share::NetObject* request = Share::NetMgr::GetNet(CorvaneAd::customAdUrl, std::nullopt, std::nullopt);
    request->timeOut = kDownloadTimeOut;
    // The request may outlive this advert, so the callback holds a handle instead of a bare
    // pointer.
    const engine::Handle<TyRewardVideoInst> self(this);
    request->textCallback = [self](const std::string& pText) {
        if (TyRewardVideoInst* inst = self.Get()) {
            inst->OnListText(pText);
        }
    };
    // Set before Send, so that an answer arriving inside that call is not followed by a flag that
    // stays set and blocks later fetches.
    mListLoading = true;
    Share::NetMgr::Send(request);
}

void TyRewardVideoInst::OnListText(const std::string& pText) {
    mListLoading = false;
    // The queue answers a failed download with "".
    if (pText.empty()) {
        TLogger::Warning("TyRewardVideoInst: the advert list could not be fetched");
        FailLoad();
        return;
    }
    std::optional<AdAllData> list = AdAllData::Parse(pText);
    if (!list) {
        TLogger::Warning("TyRewardVideoInst: the advert list cannot be read");
        FailLoad();
        return;
    }
    // An empty list is fetched again on the next load: it may be filled by then.
    if (list->allAds.empty()) {
        TLogger::Warning("TyRewardVideoInst: the advert list has no usable advert");
        FailLoad();
        return;
    }
    mAdAllData = std::move(*list);
    // From here on Load skips the fetch and works from this list. mFailedInPass runs parallel to
    // allAds, so both are set together.
    mHasLoadConfig = true;
    loadIndex = 0;
    mFailedInPass.assign(mAdAllData.allAds.size(), false);
    CheckCache();
}

bool TyRewardVideoInst::IsCached(const AdUrlData& pAd) const {
    return CacheFileExists(pAd.VideoFileName()) && CacheFileExists(pAd.IconFileName());
}

void TyRewardVideoInst::CheckCache() {
    mCacheList.clear();
    std::copy_if(mAdAllData.allAds.begin(), mAdAllData.allAds.end(), std::back_inserter(mCacheList),
                 [this](const AdUrlData& pAd) { return IsCached(pAd); });
    if (!mCacheList.empty()) {
        // Makes the view ahead of the first show. The result can be ignored, because Show asks
        // again and handles null itself.
        MakePlayer();
        // Only a load that waits is answered: a ready advert stays ready, and one on screen is left alone.
        if (AwaitsLoad()) {
            OnComplateLoad(AdLoadResult::Success);
        }
    }
    // The walk goes on even after the load was answered with success, so the remaining entries
    // fill in the background. The zero count keeps it to one entry at a time.
    if (mCacheList.size() < mAdAllData.allAds.size() && mTotalLoading == 0) {
        NextLoad();
    }
}

void TyRewardVideoInst::NextLoad() {
    loadAdUrl.clear();
    loadIconUrl.clear();
    const std::size_t count = mAdAllData.allAds.size();
    if (loadIndex >= count) {
        loadIndex = 0;
    }
    mFailedInPass.resize(count, false);
    // Once round the list from loadIndex, so that entries before it are not forgotten.
    for (std::size_t step = 0; step < count; ++step) {
        // With three entries and loadIndex 2 the walk visits 2, 0, 1. An empty list never enters
        // the loop, so there is no modulo by zero.
        const std::size_t index = (loadIndex + step) % count;
        if (mFailedInPass[index]) {
            continue;
        }
        const AdUrlData& ad = mAdAllData.allAds[index];
        bool videoQueued = false;
        if (!CacheFileExists(ad.VideoFileName())) {
            // Each queued file adds one and each answer takes one away. An entry lacking both
            // files therefore counts to 2, and only the second answer brings it to 0 and moves the
            // walk on.
            ++mTotalLoading;
            loadAdUrl = ad.url;
            loadId = ad.id;
            QueueDownload(index, ad.url, ad.VideoFileName(), kVideoFailText);
            videoQueued = true;
        }
        if (!CacheFileExists(ad.IconFileName())) {
            ++mTotalLoading;
            loadIconUrl = ad.icon;
            QueueDownload(index, ad.icon, ad.IconFileName(), kIconFailText);
            // Keeps the position of the entry being fetched. OnDownload adds one when its files
            // are done, so the next walk starts behind it; past the end, the check at the top
            // returns it to 0.
            loadIndex = index;
            return;
        }
        if (videoQueued) {
            loadIndex = index;
            return;
        }
    }
    // Every entry is cached or failed in this pass: a load that still waits has nothing to show.
    if (mCacheList.empty()) {
        FailLoad();
    }
}

void TyRewardVideoInst::QueueDownload(std::size_t pIndex, const std::string& pUrl,
                                      const std::string& pFileName, const char* pFailText) {
    Share::NetObject* request = Share::NetMgr::GetNet(pUrl, std::nullopt, std::nullopt);
    request->timeOut = kDownloadTimeOut;
    const engine::Handle<TyRewardVideoInst> self(this);
    // The address and file name are copied, because the references passed in need not last until
    // the answer.
    request->dataCallback = [self, pIndex, pUrl, pFileName,
                             pFailText](const std::optional<std::vector<std::uint8_t>>& pData) {
        if (TyRewardVideoInst* inst = self.Get()) {
            inst->OnDownload(pData, pIndex, pUrl, pFileName, pFailText);
        }
    };
    Share::NetMgr::Send(request);
}

void TyRewardVideoInst::OnDownload(const std::optional<std::vector<std::uint8_t>>& pData, std::size_t pIndex,
                                   const std::string& pUrl, const std::string& pFileName,
                                   const char* pFailText) {
    --mTotalLoading;
    // An empty body would be cached as a video or icon that cannot be shown.
    if (!pData || pData->empty() || !WriteCacheFile(pFileName, *pData)) {
        TLogger::Warning(pFailText + pUrl);
        if (pIndex < mFailedInPass.size()) {
            // One failed file marks the whole entry, which is then skipped until the next pass. A
            // file of the pair that did arrive stays on disk, so that pass fetches only the
            // missing one.
            mFailedInPass[pIndex] = true;
        }
    }
    if (mTotalLoading == 0) {
        ++loadIndex;
        // Runs after failures as well as successes, so one bad entry does not stop the walk.
        CheckCache();
    }
}

// ---- Showing --------------------------------------------------------------------------------------------

AdVideoPlayer* TyRewardVideoInst::MakePlayer() {
    // Tries the player already held, then one that exists elsewhere, and only then builds a view.
    // Null means that no engine runs or the view cannot be made.
    if (AdVideoPlayer* player = adPlayer.Get()) {
        return player;
    }
    if (AdVideoPlayer* existing = AdVideoPlayer::mInstance.Get()) {
        adPlayer = existing;
        return existing;
    }
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr) {
        return nullptr;
    }
    engine::SceneObject* view = running->InstantiatePrefab(AdVideoPlayer::kTemplateName);
    if (view == nullptr) {
        TLogger::Error("TyRewardVideoInst: the player view \"" + std::string(AdVideoPlayer::kTemplateName) +
                       "\" cannot be made");
        return nullptr;
    }
    view->SetName(AdVideoPlayer::kTemplateName);
    AdVideoPlayer* player = view->GetComponent<AdVideoPlayer>();
    if (player == nullptr) {
        TLogger::Error("TyRewardVideoInst: the player view has no AdVideoPlayer");
        // A view without a player is of no use, and keeping it would leave one more object behind
        // at each attempt.
        running->Destroy(view);
        return nullptr;
    }
    // The view outlives the scene it was made in and waits hidden for the first show.
    running->MarkPersistent(view);
    view->SetActive(false);
    adPlayer = player;
    return player;
}

std::shared_ptr<const engine::RgbaImage> TyRewardVideoInst::IconOf(const AdUrlData& pAd) {
    const std::string name = pAd.IconFileName();
    if (auto it = mIconDic.find(name); it != mIconDic.end()) {
        return it->second;
    }
    const std::optional<std::string> bytes = engine::Resources::ReadFile(CachePath(name).string());
    std::optional<engine::RgbaImage> picture;
    if (bytes) {
        picture = engine::PngDecoder::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    }
    if (!picture) {
        TLogger::Warning("TyRewardVideoInst: the icon " + name +
                         " cannot be read; the advert shows without it");
        // A failure is not stored in mIconDic, so the file is read again at the next show, whereas
        // a decoded picture is reused.
        return nullptr;
    }
    auto shared = std::make_shared<const engine::RgbaImage>(std::move(*picture));
    mIconDic.emplace(name, shared);
    return shared;
}

void TyRewardVideoInst::Show() {
    AdInst::Show();
    AdVideoPlayer* player = MakePlayer();
    // The empty check also protects the pick below, which needs at least one entry.
    if (player == nullptr || mCacheList.empty()) {
        OnShowUnavailable();
        return;
    }
    // Sent before playback begins, so a video that then fails to play is counted too, while a show
    // that was unavailable is not.
    CorvaneSDK::TrackEvent(kShowEvent, "");
    // The index relies on Range leaving out its upper bound: with three cached entries the valid
    // picks are 0, 1 and 2.
    const int pick = engine::Random::Global().Range(0, static_cast<int>(mCacheList.size()));
    const AdUrlData ad = mCacheList[static_cast<std::size_t>(pick)];
    const engine::Handle<TyRewardVideoInst> self(this);
    // The first callback ends the show with the reward, the second reports that playback failed.
    // Both go through the handle, as the player's view can outlast this advert.
    player->PlayWithUrl(
        CachePath(ad.VideoFileName()).string(), IconOf(ad), ad.target,
        [self] {
            if (TyRewardVideoInst* inst = self.Get()) {
                inst->VideoShowOver();
            }
        },
        [self] {
            if (TyRewardVideoInst* inst = self.Get()) {
                inst->OnAdFailedToPlay();
            }
        });
}

void TyRewardVideoInst::VideoShowOver() {
    // NoPurchase: the game's own advert earns nothing, so no revenue is reported for it.
    showResult = CorvaneAd::standard | AdShowResult::ReceivedReward | AdShowResult::NoPurchase;
    // The result and the zero revenue are both in place before OnComplateShow runs, so that
    // whatever it reports can use them.
    CorvaneAd::impressionData().revalue("0");
    OnComplateShow();
    CorvaneSDK::TrackEvent(kRewardEvent, "");
}

} // namespace Corvane::Internal
