#pragma once

#include "base/reflect.h"
#include "data/pvp/realtime_records.h"
#include "ui/display/display_item.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIItemThumbnailSlot;
class Image;
class Text;

/// A reward of a real-time tier with the mark of its kind: the first time the tier is reached, the season's end or
/// the week's.
class CUIPvpRealtimeRewardSlot : public Behaviour {
public:
    static constexpr int FIRST_REWARD = 0;
    static constexpr int SEASON_REWARD = 1;
    static constexpr int WEEK_REWARD = 2;

    void SetData(const Shared<CUIDisplayItem>& item, int kind);
    void Hide() { GetNode()->SetActive(false); }

private:
    Handle<Node> m_FirstRewardImage;
    Handle<Node> m_SeasonRewardImage;
    Handle<Node> m_WeekRewardImage;
    Handle<CUIItemThumbnailSlot> m_FirstRewardItemThumbnail;

    REFLECT(CUIPvpRealtimeRewardSlot, Optional(m_FirstRewardImage), m_SeasonRewardImage, m_WeekRewardImage,
            m_FirstRewardItemThumbnail)
};

/// A reward as a row shows it: the item and the kind of its slot.
struct PvpRealtimeTierReward {
    Shared<CUIDisplayItem> Item;
    int Kind = 0;
};

/// A tier of the league with what it takes and what it gives; tier 0 stands for the placement games.
class CUIPvpRealtimeRewardScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& tierID) override;

    /// The rewards of the tier in the league's current season, first, season and week rewards in that order.
    static std::vector<PvpRealtimeTierReward> TierRewards(PVP_REALTIME_LEAGUE_TYPE league, int tierID, int season);

private:
    Handle<Image> m_TierIconImage;
    Handle<Text> m_TierNameText;
    Handle<Text> m_RankText;
    Handle<Text> m_PointText;
    std::vector<Handle<CUIPvpRealtimeRewardSlot>> m_RewardSlots;

    REFLECT(CUIPvpRealtimeRewardScrollCell, m_TierIconImage, m_TierNameText, m_RankText, m_PointText, m_RewardSlots)
};

class CUIPvpRealtimeRewardScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIPvpRealtimeRewardScrollView)
};

/// Every tier of the league with its requirement and its first, season and week rewards, the player's own on top.
class CUIPvpRealtimeRewardPopup : public Behaviour {
public:
    void Open();
    void SetRewardInfo();
    void OnClickClose() { TweenClose(); }
    void TweenClose() { GetNode()->SetActive(false); }
    bool OnTopSubMenuBackStep() {
        TweenClose();
        return true;
    }
    bool IsShown() const { return GetNode()->IsActive(); }

    /// The tier of the player's row: theirs, or 0 while they play their placement games or have no record.
    static int MyTier();

private:
    Handle<CUIPvpRealtimeRewardScrollView> m_RewardScrollView;
    Handle<CUIPvpRealtimeRewardScrollCell> m_MyRewardInfo;
    Handle<Node> m_TweenGroupPlayer;

    REFLECT(CUIPvpRealtimeRewardPopup, m_RewardScrollView, m_MyRewardInfo, Optional(m_TweenGroupPlayer), OnClickClose)
};
