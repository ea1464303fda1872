#pragma once

#include "base/reflect.h"
#include "player/rewards.h"

class CUIItemThumbnailSlot;
class Image;
class Text;

/// The end of a season: the tier it ended in and the tier the new one starts from, then what it paid.
class CUIPvpRewardSeasonPopup : public Behaviour {
public:
    /// With the arena's tiers.
    void OpenReward(int previousTier, int currentTier, RewardInfoList rewards);
    /// With the real-time battle's tiers.
    void OpenRewardRealtime(int previousTier, int currentTier, RewardInfoList rewards);
    void OnClickButton();
    void Close();
    void Release();

    bool IsClick = true;

private:
    struct TierLook {
        std::string Name;
        std::string Icon;
    };

    void OpenRewardInternal(bool risen, const TierLook* previous, const TierLook* current, RewardInfoList rewards);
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

    REFLECT(CUIPvpRewardSeasonPopup, m_LastTierText, m_StartTierText, m_LastTierImage, m_StartTierImage,
            m_SeasonRewardItemThumbnail, m_TierBox, m_RewardItemBox, m_RankUpdEffectObj, m_RankDownEffectObj,
            OnClickButton)
};
