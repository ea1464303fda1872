#pragma once

#include "base/reflect.h"
#include "features/arena/ranking_data.h"
#include "ui/lists/reuse_scroll_view.h"

class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class CUIToggle;
class CUIUserFrameItem;
class Image;
class Text;

/// A ranked player of the arena: rank and tier, picture, name, power, points and defence team. The same cell, pinned
/// below the list, shows the player.
class CUIPvpRankingInfoScrollCell : public CUIReuseCell<Shared<CPVPRankingListData>> {
public:
    /// Made once: one empty thumbnail place per anchor, filled from the pool as heroes are shown.
    void Initialize() override;
    void UpdateContent(const Shared<CPVPRankingListData>& data) override;
    void Release() override;
    /// After `UpdateContent`, for the player's own row: the defence team as the player holds it.
    void SetMyInfo();
    void OnClickCharInfo(int slot);

    /// Whether a slot of another player's team is hidden from this player.
    static bool IsBlindSlot(const CPVPRankingListData& row, int index);

private:
    void SetSlot(size_t index, const WSMatchCharacterSimpleData* hero, bool blind);
    /// The slot's thumbnail, taken from the pool under its anchor when it has none.
    Handle<CUICharacterThumbnail> TakeSlot(size_t index);
    /// Gives the slot's pictures back and hides it; the thumbnail stays with the slot.
    void ClearSlot(size_t index);

    Handle<Text> m_RankNumberText;
    Handle<Image> m_TierImage;
    Handle<Text> m_UserNameText;
    Handle<Text> m_BattlePowerText;
    Handle<Text> m_TierPointText;
    Handle<Text> m_LeaguePointText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    std::vector<Handle<Node>> m_ThumbnailParents;
    std::vector<Handle<CUICharacterThumbnail>> m_ThumbnailList;
    bool m_IsMyInfo = false;
    Shared<CPVPRankingListData> m_CurrentData;

    REFLECT(CUIPvpRankingInfoScrollCell, m_RankNumberText, m_TierImage, m_UserNameText, m_BattlePowerText,
            m_TierPointText, m_LeaguePointText, m_UserFrameItem, m_ThumbnailParents, OnClickCharInfo)
};

class CUIPvpRankingInfoScrollView : public CUIReuseScrollView<Shared<CPVPRankingListData>> {
    REFLECT(CUIPvpRankingInfoScrollView)
};

/// The arena's rankings of the season and of the league, with the player's own row below them.
class CUIPvpRankingInfoPopup : public Behaviour {
public:
    REFLECT_NESTED_ENUM(RANK_TAB_TYPE, int, SEASON, LEAGUE)

    void Open();
    void Close();
    void Release();
    void OnClickClose() { Close(); }
    void OnClickTab(int index);
    void OnLockLeagueRanking();
    void ShowSeasonRank();
    void ShowLeagueRank();

    /// The answer's rows by rank, equal ranks in the server's order.
    static std::vector<Shared<CPVPRankingListData>> Ordered(const std::vector<WSPVPRankingListData>& rows,
                                                            RANK_TAB_TYPE tab);
    /// The player's own row of that tab.
    static Shared<CPVPRankingListData> MyRow(RANK_TAB_TYPE tab);

    RANK_TAB_TYPE Tab() const { return m_eRankTabType; }

protected:
    void OnCreated() override;

private:
    void OnOpen();
    void OnLeagueOpenTimeCheck();
    void UpdateRankList();
    Routine CoUpdateRankList(RANK_TAB_TYPE tab);
    static bool IsLeagueBreak();

    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<CUIPvpRankingInfoScrollView> m_ScrollView;
    Handle<CUIPvpRankingInfoScrollCell> m_MyRankingInfo;
    Handle<Node> m_RankEmptyObj;
    Handle<Node> m_LeagueRankLockObj;
    std::vector<Handle<Node>> m_LeagueRankNoti;
    RANK_TAB_TYPE m_eRankTabType = RANK_TAB_TYPE::SEASON;
    bool m_bAwake = false;  // set once the panel has been created and its tabs bound
    std::vector<Handle<CUIToggle>> m_Toggles;
    RoutineHandle m_Loading;

    REFLECT(CUIPvpRankingInfoPopup, m_ToggleGroup, m_ScrollView, m_MyRankingInfo, m_RankEmptyObj, m_LeagueRankLockObj,
            m_LeagueRankNoti, OnClickClose, OnClickTab, OnLockLeagueRanking)
};

/// One arena tier: what it takes, its first reward and its season rewards.
class CUIPvpRewardInfoScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& tier) override;
    void Release() override;
    /// For the player's own tier, whose first reward is no news.
    void SetMyInfo();

private:
    Handle<Node> m_RankObject;
    Handle<Node> m_PointObject;
    Handle<Image> m_RankIconImage;
    Handle<Text> m_RankNameText;
    Handle<Image> m_PointIconImage;
    Handle<Text> m_NeedPointText;
    Handle<Text> m_NeedRankText;
    Handle<CUIItemThumbnailSlot> m_FirstRewardItemThumbnail;
    Handle<CUIItemThumbnailSlot> m_SeasonRewardItemThumbnail;
    Handle<CUIItemThumbnailSlot> m_LeaguePointItemThumbnail;
    Handle<CUIItemThumbnailSlot> m_LeagueMedalItemThumbnail;

    REFLECT(CUIPvpRewardInfoScrollCell, m_RankObject, m_PointObject, m_RankIconImage, m_RankNameText,
            Optional(m_PointIconImage), m_NeedPointText, m_NeedRankText, m_FirstRewardItemThumbnail,
            m_SeasonRewardItemThumbnail, m_LeaguePointItemThumbnail, m_LeagueMedalItemThumbnail)
};

class CUIPvpRewardInfoScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIPvpRewardInfoScrollView)
};

/// Every arena tier with its rewards, the player's own on top.
class CUIPvpRewardInfoPopup : public Behaviour {
public:
    void Open();
    void Close();

private:
    Handle<CUIPvpRewardInfoScrollView> m_ScrollView;
    Handle<CUIPvpRewardInfoScrollCell> m_MyRewardInfo;

    REFLECT(CUIPvpRewardInfoPopup, m_ScrollView, m_MyRewardInfo)
};
