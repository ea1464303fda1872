#pragma once

#include "base/reflect.h"
#include "features/arena/arena_messages.h"
#include "player/rewards.h"

class CUIItemThumbnailSlot;
class Image;
class Text;

/// A tier change announced with what it paid: the tier that ended and the tier that starts, then the rewards.
class CUIPvpTierRewardPopup : public Behaviour {
public:
    void OnClickButton();
    void Close();
    void Release();

    bool IsClick = true;

protected:
    /// Each time the popup comes into view its button waits again, also when its window was hidden meanwhile.
    void OnEnable() override;

    struct TierLook {
        std::string Name;
        std::string Icon;
    };

    /// Opens with the arena's tiers.
    void OpenArenaTiers(int previousTier, int currentTier, RewardInfoList rewards);
    void OpenRewardInternal(bool risen, const TierLook* previous, const TierLook* current, RewardInfoList rewards);

private:
    void BlockButton();
    Routine CoBlockButton();

    Handle<Text> m_LastTierText;
    Handle<Text> m_StartTierText;
    Handle<Image> m_LastTierImage;
    Handle<Image> m_StartTierImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_SeasonRewardItemThumbnail;
    Handle<Node> m_TierBox;
    Handle<Node> m_RewardItemBox;
    Handle<Node> m_RankUpdEffectObj;
    Handle<Node> m_RankDownEffectObj;
    bool m_bChangeTierUp = false;
    bool m_bEmptyReward = false;
    RoutineHandle m_Block;

    REFLECT(CUIPvpTierRewardPopup, m_LastTierText, m_StartTierText, m_LastTierImage, m_StartTierImage,
            m_SeasonRewardItemThumbnail, m_TierBox, m_RewardItemBox, m_RankUpdEffectObj, m_RankDownEffectObj,
            OnClickButton)
};

/// The end of a season: the tier it ended in and the tier the new one starts from, then what it paid.
class CUIPvpRewardSeasonPopup : public CUIPvpTierRewardPopup {
public:
    /// With the arena's tiers.
    void OpenReward(int previousTier, int currentTier, RewardInfoList rewards);
    /// With the real-time battle's tiers.
    void OpenRewardRealtime(int previousTier, int currentTier, RewardInfoList rewards);

    REFLECT(CUIPvpRewardSeasonPopup)
};

/// The end of an arena league: the arena tier the league was played in and the one the player stands at now, then
/// what the league paid.
class CUIPvpRewardLeaguePopup : public CUIPvpTierRewardPopup {
public:
    void OpenReward(int previousTier, int currentTier, RewardInfoList rewards);

    REFLECT(CUIPvpRewardLeaguePopup)
};

/// The first rewards of tiers reached for the first time: for each, the step up from the tier below, then its reward.
class CUIPvpAchieveResultWindow : public Behaviour {
public:
    /// Only hides the panel when no tier was reached: `onClose` then runs only if the panel was showing.
    void Open(const CWebRES_PVPAchieve& answer, std::function<void()> onClose);
    void OnClickClose();
    /// However the panel goes (its own close, or the arena window hiding it), the closing action runs.
    void OnDisable() override;

private:
    void ShowChangeTier();
    void ShowReward();
    void Finish();
    void RunClosingAction();

    Handle<Node> m_TierObject;
    Handle<Image> m_CurrentTierImg;
    Handle<Image> m_ResultTierImg;
    Handle<Text> m_CurrentTierText;
    Handle<Text> m_ResultTierText;
    Handle<Node> m_RewardObject;
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    size_t m_Index = 0;
    bool m_bShowChangeTier = false;
    /// The answer, its tiers sorted highest first.
    CWebRES_PVPAchieve m_Res;
    std::function<void()> m_OnClose;

    REFLECT(CUIPvpAchieveResultWindow, m_TierObject, m_CurrentTierImg, m_ResultTierImg, m_CurrentTierText,
            m_ResultTierText, m_RewardObject, m_RewardItemSlot, OnClickClose)
};
