#pragma once

#include "base/event.h"
#include "engine/services/adverts.h"
#include "foundation/singleton.h"

#include <functional>
#include <string>

/// Rewarded videos, which the ticket popup offers as one way to a ticket. A video is loaded only when one is asked
/// for.
class AdsManager : public CSingletonBehaviour<AdsManager> {
public:
    using ShowFailure = std::function<void(const std::string& placement, int error, const std::string& message)>;
    /// The completion as the advertising service reports it: completed means watched to the end.
    using ShowComplete = std::function<void(const std::string& placement, ServiceStatus state)>;

    static constexpr const char* BANNER_PLACEMENT = "banner";
    static constexpr const char* VIDEO_PLACEMENT = "video";

    void Initialize();
    /// Shows at once when a video is loaded, or else loads one and shows it then.
    void ShowRewardedAd(ShowFailure onFailure, ShowComplete onComplete);
    void ShowRewardedAd();
    void LoadRewardedAd();
    void LoadNonRewardedAd();
    void ShowNonRewardedAd();
    void ClearShowRewardedADCallback();
    void ToggleBanner();
    void OnGameIDFieldChanged(const std::string& text) { GAME_ID = text; }
    void ToggleTestMode(bool on) { testMode = on; }

    std::string GAME_ID = "5810347";
    std::string REWARDED_VIDEO_PLACEMENT = "Rewarded_Android";
    int bannerPosition = 0;
    bool testMode = true;
    bool showBanner = false;
    bool loadAds = false;
    /// Every line of the log of adverts.
    static inline Event<const std::string&> OnDebugLog;

protected:
    void OnCreated() override;

private:
    void Log(const std::string& line);
    void ShowLoaded(ShowFailure onFailure, ShowComplete onComplete);
    void OnAdLoaded(const std::string& placement, const ServiceResult& result);
    void OnShown(const std::string& placement, const ServiceResult& result);

    std::function<void()> m_OnAdsAdLoaded;
    ShowFailure m_OnAdsLoadFail;
    ShowFailure m_OnAdsShowFailure;
    ShowComplete m_OnAdsShowComplete;
};

/// A second advertising service with the same role, which nothing uses yet.
class CAdNetworkManager : public CSingletonBehaviour<CAdNetworkManager> {
public:
    REFLECT_NESTED_ENUM(ErrorType, int, None, LoadFail, ShowFail)
    using OnEnd = std::function<void(ErrorType error, int code)>;

    void Initialize();
    void InitAD();
    void LoadRewardedAd(std::function<void()> onLoaded);
    void ShowRewardedAd(OnEnd onEnd);

private:
    void Show();

    std::string _adUnitId = "mediation-unit/4827163950284716/9302847561";
    OnEnd m_OnEnd;
    bool rewardedAd = false;
};
