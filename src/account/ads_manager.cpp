/*
 * Loads and shows rewarded videos through AdvertService, in two independent singletons. In
 * AdsManager a show request goes straight to ShowLoaded when loadAds is set; otherwise the show is
 * parked in m_OnAdsAdLoaded, a load starts, and OnAdLoaded runs the parked show. The outcome of
 * that show comes back through OnShown to the stored show callbacks. CAdNetworkManager follows the
 * same path with its own rewardedAd flag and a single m_OnEnd callback, and also loads a video
 * ahead, after initialising and after a completed one. Both flags are dropped by a show with
 * callbacks, since one load serves one show.
 */
#include "account/ads_manager.h"

#include "engine/services/reporting.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/project_setting.h"

namespace {

/// The advertising identity of each build of the game; any other keeps the defaults, in test mode.
struct AdvertIdentity {
    std::string_view packageName;
    std::string_view gameId;
    std::string_view placement;
    bool live;
};

// OnCreated looks a row up by its exact package name, so a build under a new name needs a row of
// its own here.
constexpr AdvertIdentity Identities[] = {
    {"com.telvaran.dev", "5810346", "Rewarded_Android", false},
    {"com.telvaran.game.test", "5810348", "Rewarded_Android", false},
    {"com.telvaran.game.test.ios", "5810349", "Rewarded_iOS", false},
    {"com.telvaran.live", "5810350", "Rewarded_Android", true},
    {"com.telvaran.live.ios", "5810351", "Rewarded_iOS", true},
};

/// Calls a copy, since a callback may replace itself.
template <class F, class... Args>
void CallCopy(const F& callback, Args&&... args) {
    // Calling an empty std::function throws, so a callback that was not given or was cleared is
    // skipped.
    if (!callback) return;
    // A show callback that asks for the next video assigns the very member it was called from;
    // without the copy, its captures would be destroyed while it still runs.
    F copy = callback;
    copy(std::forward<Args>(args)...);
}

}  // namespace

// Must run before Initialize, which hands GAME_ID and testMode to the service.
void AdsManager::OnCreated() {
    CSingletonBehaviour::OnCreated();
    const auto* identity = std::ranges::find(Identities, CProjectSetting::PackageName(), &AdvertIdentity::packageName);
    if (identity == std::end(Identities)) return;
    GAME_ID = identity->gameId;
    REWARDED_VIDEO_PLACEMENT = identity->placement;
    // The table says live and the service wants test mode, hence the negation: com.telvaran.live
    // has live true and so gets testMode false.
    testMode = !identity->live;
}

void AdsManager::Log(const std::string& line) {
    CDebug::Log(line);
    OnDebugLog.Invoke(line);
}

// GAME_ID and testMode are read at this call, so a change through OnGameIDFieldChanged or
// ToggleTestMode has to come before it.
void AdsManager::Initialize() {
    CDebug::Log("Adverts : " + GAME_ID + " " + REWARDED_VIDEO_PLACEMENT);
    auto& adverts = AdvertService::Get();
    if (adverts.IsSupported()) Log(std::string(COption::Platform()) + " supported by Advertisement");
    adverts.Initialize(GAME_ID, testMode, Guard([this](const ServiceResult& result) {
                           if (result.Succeeded()) {
                               Log("Init Success");
                           } else {
                               Log(Format("Init Failed: [{0}]: {1}", result.errorCode, result.message));
                           }
                       }));
}

void AdsManager::ShowLoaded(ShowFailure onFailure, ShowComplete onComplete) {
    // Both callbacks are replaced before Show is called, so that OnShown finds those of this
    // request and not of the one before.
    m_OnAdsShowFailure = std::move(onFailure);
    m_OnAdsShowComplete = std::move(onComplete);
    // The placement is a public field that may change while the video plays; the captured copy
    // keeps the reported name the one that was asked for.
    const std::string placement = REWARDED_VIDEO_PLACEMENT;
    AdvertService::Get().Show(placement,
                              Guard([this, placement](const ServiceResult& result) { OnShown(placement, result); }));
    loadAds = false;
}

void AdsManager::ShowRewardedAd(ShowFailure onFailure, ShowComplete onComplete) {
    if (loadAds) {
        ShowLoaded(std::move(onFailure), std::move(onComplete));
        return;
    }
    CDebug::LogWarning("!loadAds");
    // The callbacks are copied, not moved, because the load-failure lambda below needs onFailure
    // as well.
    m_OnAdsAdLoaded = [this, onFailure, onComplete] { ShowLoaded(onFailure, onComplete); };
    m_OnAdsLoadFail = [onFailure](const std::string& placement, int, const std::string& message) {
        // A failed load reaches the caller through the same onFailure as a failed show, with
        // NotReady in place of the load's own error code; the message is passed on unchanged.
        if (onFailure) onFailure(placement, AdvertService::NotReady, message);
    };
    LoadRewardedAd();
}

// Asks the service directly: the stored callbacks do not run, and loadAds is neither read nor
// changed.
void AdsManager::ShowRewardedAd() { AdvertService::Get().Show(REWARDED_VIDEO_PLACEMENT, {}); }

void AdsManager::LoadRewardedAd() {
    const std::string placement = REWARDED_VIDEO_PLACEMENT;
    AdvertService::Get().Load(placement,
                              Guard([this, placement](const ServiceResult& result) { OnAdLoaded(placement, result); }));
}

void AdsManager::OnAdLoaded(const std::string& placement, const ServiceResult& result) {
    if (result.Succeeded()) {
        Log("Load Success: " + placement);
        // Set before the callback, because a parked ShowLoaded clears the flag again. In the other
        // order loadAds would stay true for a video already used.
        loadAds = true;
        CallCopy(m_OnAdsAdLoaded);
        return;
    }
    Log(Format("Load Failed: [{0}:{1}] {2}", result.errorCode, placement, result.message));
    loadAds = false;
    CallCopy(m_OnAdsLoadFail, placement, result.errorCode, result.message);
}

// Only Failed goes to the failure callback. A skipped video reaches m_OnAdsShowComplete too, so
// the receiver must check for Completed before giving a reward.
void AdsManager::OnShown(const std::string& placement, const ServiceResult& result) {
    Log("ShowStart " + placement);
    if (result.status == ServiceStatus::Failed) {
        Log(Format("ShowFailure [{0}] {1}", result.errorCode, result.message));
        CallCopy(m_OnAdsShowFailure, placement, result.errorCode, result.message);
        return;
    }
    Log(Format("ShowComplete {0} {1}", placement, result.status == ServiceStatus::Completed ? "COMPLETED" : "SKIPPED"));
    CallCopy(m_OnAdsShowComplete, placement, result.status);
}

void AdsManager::LoadNonRewardedAd() { AdvertService::Get().Load(VIDEO_PLACEMENT, {}); }

void AdsManager::ShowNonRewardedAd() { AdvertService::Get().Show(VIDEO_PLACEMENT, {}); }

// Callbacks stay set after they have run. Once they are cleared here, loads and shows still log
// and update loadAds but notify nobody.
void AdsManager::ClearShowRewardedADCallback() {
    m_OnAdsAdLoaded = {};
    m_OnAdsLoadFail = {};
    m_OnAdsShowFailure = {};
    m_OnAdsShowComplete = {};
}

void AdsManager::ToggleBanner() {
    // Flipped first and then acted on, so the first call turns false into true and shows the
    // banner.
    showBanner = !showBanner;
    if (showBanner) {
        AdvertService::Get().ShowBanner(BANNER_PLACEMENT, bannerPosition);
    } else {
        AdvertService::Get().HideBanner();
    }
}

void CAdNetworkManager::Initialize() {
    AdvertService::Get().Initialize(_adUnitId, false, Guard([this](const ServiceResult& result) {
                                        if (result.Succeeded()) InitAD();
                                    }));
}

void CAdNetworkManager::InitAD() {
    // Skips the load when a video is already held, since LoadRewardedAd would drop the flag and
    // fetch another.
    if (!rewardedAd) LoadRewardedAd([] { CDebug::Log("Complete Load AD"); });
}

void CAdNetworkManager::LoadRewardedAd(std::function<void()> onLoaded) {
    // Cleared until the new load succeeds, so a ShowRewardedAd in the meantime starts a load
    // rather than showing.
    rewardedAd = false;
    AdvertService::Get().Load(
        _adUnitId, Guard([this, onLoaded](const ServiceResult& result) {
            if (!result.Succeeded()) {
                CDebug::LogError("Rewarded ad failed to load an ad with error : " + result.message);
                CallCopy(m_OnEnd, ErrorType::LoadFail, result.errorCode);
                return;
            }
            CDebug::Log("Rewarded ad loaded with response : " + _adUnitId);
            rewardedAd = true;
            if (onLoaded) onLoaded();
        }));
}

void CAdNetworkManager::ShowRewardedAd(OnEnd onEnd) {
    // Stored before either branch, because a failed load and a failed show both report through
    // m_OnEnd.
    m_OnEnd = std::move(onEnd);
    if (rewardedAd) {
        Show();
    } else {
        LoadRewardedAd(Guard([this] { Show(); }));
    }
}

void CAdNetworkManager::Show() {
    CDebug::LogWarning("RegisterEventHandlers");
    rewardedAd = false;
    AdvertService::Get().Show(
        _adUnitId, Guard([this](const ServiceResult& result) {
            if (result.status == ServiceStatus::Failed) {
                CrashReports::Get().AddNote(Format("ad showFail : {0}", result.errorCode));
                CallCopy(m_OnEnd, ErrorType::ShowFail, result.errorCode);
                CDebug::LogError("Rewarded ad failed to open full screen content with error : " + result.message);
                return;
            }
            CDebug::Log("Rewarded ad full screen content closed.");
            // None is reported only past this test, so a caller may take ErrorType::None to mean
            // watched to the end.
            if (result.status != ServiceStatus::Completed) return;
            CrashReports::Get().AddNote("ad compelete rewarded");
            // Show has already cleared rewardedAd, which lets InitAD go ahead and load the next
            // video.
            InitAD();
            CallCopy(m_OnEnd, ErrorType::None, 0);
        }));
}
