/*
 * Lays out the ranking screens for the world boss: a popup and a window that share the same list
 * and row cell, each with one more row cell pinned for the player. Lists are fed with shared
 * ranking rows or reward rows, and their cells take new content through UpdateContent as they are
 * reused. The cell and the list carry an OnShowTeam callback of the same signature, so a chosen
 * row can be handed outwards to the screen that owns them.
 */
#pragma once

#include "data/battle/world_boss_records.h"
#include "player/contents/world_boss.h"
#include "player/user/report_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <vector>

// Declarations are enough here, since the classes below hold these types only through handles.
class CUIItemThumbnailSlot;
class CUIMessageBox;
class CUIToggleGroup;
class CUIUserFrameItem;
class Text;

/// Reporting a ranked record that looks dishonest: once an hour, never one's own.
namespace CUIRankingReportUI {
// Takes a pointer where the other three take a reference, so this is the one that can be given a
// null request.
bool IsValidRequest(const CWebREQ_ReportRankingUser* request);
void Open(const std::string& userName, const CWebREQ_ReportRankingUser& request);
void Configure(Handle<CUIMessageBox> box, const std::string& userName, const CWebREQ_ReportRankingUser& request);
bool TryConfirmReport(const CWebREQ_ReportRankingUser& request);
}  // namespace CUIRankingReportUI

/// One row of a ranking.
class CUIWorldBossRankingScrollCell : public CUIReuseCell<Shared<CWorldBossRankingData>> {
public:
    void UpdateContent(const Shared<CWorldBossRankingData>& row) override;
    void SetGlobalText(bool global);
    void Release() override;
    void OnClickShowTeam();

    std::function<void(const Shared<CWorldBossRankingData>&)> OnShowTeam;

private:
    Handle<Text> m_RankText;
    Handle<CUIUserFrameItem> m_UserFrame;
    Handle<Text> m_NameText;
    Handle<Text> m_DamageText;
    Handle<Text> m_ServerText;
    Handle<Node> m_ShowTeamButton;
    Handle<Text> m_GlobalRankLabel;
    Shared<CWorldBossRankingData> m_Row;

    // The fields wrapped in Optional may be left unbound by a layout, so code that touches them
    // has to allow for an empty handle.
    REFLECT(CUIWorldBossRankingScrollCell, m_RankText, Optional(m_UserFrame), m_NameText, m_DamageText, m_ServerText,
            Optional(m_ShowTeamButton), Optional(m_GlobalRankLabel), OnClickShowTeam)
};

class CUIWorldBossRankingScrollView : public CUIReuseScrollView<Shared<CWorldBossRankingData>> {
public:
    std::function<void(const Shared<CWorldBossRankingData>&)> OnShowTeam;

protected:
    // The cell arrives as its base type, so members of the row cell such as OnShowTeam can be
    // reached only after a cast.
    void InitializeCell(Handle<CUIReuseCell<Shared<CWorldBossRankingData>>> cell) override;

    REFLECT(CUIWorldBossRankingScrollView)
};

/// One reward band of a league.
class CUIWorldBossRankingRewardScrollCell : public CUIReuseCell<Row<CWorldBossRankingTemplet>> {
public:
    void UpdateContent(const Row<CWorldBossRankingTemplet>& band) override;
    void Release() override;

private:
    Handle<Text> m_RankText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;

    REFLECT(CUIWorldBossRankingRewardScrollCell, m_RankText, m_RewardSlots)
};

class CUIWorldBossRankingRewardScrollView : public CUIReuseScrollView<Row<CWorldBossRankingTemplet>> {
    REFLECT(CUIWorldBossRankingRewardScrollView)
};

/// A row made from the player, for the pinned cell of their own rank.
Shared<CWorldBossRankingData> MyRankingRow(int leagueID, int damage, int rank, REWARD_WORLD_TYPE world, float rate);

/// The running season's rankings and ranking rewards, a league at a time, with the way to a ranker's team.
class CUIWorldBossRankingInfoPopup : public PopupWindow {
public:
    // The numbers form two pairs: 0 and 1 are the normal ranking and its rewards, 2 and 3 the
    // global ones, so odd values are the reward tabs. Keep them in step with the order of the
    // toggles.
    enum class TabType { NormalRanking = 0, NormalReward = 1, GlobalRanking = 2, GlobalReward = 3 };

    // The team panel opens the popup with false, from the reply to a ranking request for the
    // player's own league.
    void Open(bool activeArrow);
    void InitUI();
    void OnClickToggle(int index);
    void OnClickLeftArrow();
    void OnClickRightArrow();
    void OnCheckRankingData();
    void OnClickClose() { Close(); }
    void Release() override;

    TabType m_eCurrentTabType = TabType::NormalRanking;
    // An ID, not a position in m_LeagueIDList; the window further down keeps a position instead.
    int m_nCurrentLeagueID = 0;
    std::vector<int> m_LeagueIDList;
    bool m_bActiveArrow = false;
    /// The reward bands last shown on each reward tab.
    std::vector<Row<CWorldBossRankingTemplet>> m_NormalRankingTempletList;
    std::vector<Row<CWorldBossRankingTemplet>> m_GlobalRankingTempletList;

protected:
    void OnAwake() override;

private:
    // The row comes by value because a coroutine can outlive the call that started it; the shared
    // handle keeps the row alive meanwhile.
    Routine CoShowTeam(Shared<CWorldBossRankingData> row);
    void KeepRoomForMyRank(bool pinned);

    Handle<CUIToggleGroup> m_TabGroup;
    Handle<CUIWorldBossRankingScrollView> m_RankingScrollView;
    Handle<CUIWorldBossRankingRewardScrollView> m_RewardScrollView;
    Handle<CUIWorldBossRankingScrollCell> m_MyRankCell;
    Handle<Text> m_LeagueNameText;
    Handle<Node> m_LeftArrow;
    Handle<Node> m_RightArrow;

    REFLECT(CUIWorldBossRankingInfoPopup, m_TabGroup, m_RankingScrollView, m_RewardScrollView, m_MyRankCell,
            m_LeagueNameText, m_LeftArrow, m_RightArrow, OnClickToggle, OnClickLeftArrow, OnClickRightArrow,
            OnClickClose)
};

/// The last season's rankings, a league at a time.
class CUIWorldBossFame : public CUIWindow {
public:
    void CheckScrollData();
    void UpdateUI();
    void InitUI();
    void OnClickSubTab(int index);
    void OnClickLeftArrow();
    void OnClickRightArrow();
    int GetCurrentLeagueID() const;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    std::vector<int> m_LeagueIDList;
    // A position in m_LeagueIDList, so it has meaning only while that list is filled and the index
    // lies within it.
    int m_LeaugeIndex = 0;
    bool m_globalCheck = false;

protected:
    void OnOpen() override;

private:
    Handle<CUIToggleGroup> m_TabGroup;
    Handle<Text> m_TitleText;
    Handle<Text> m_LeagueNameText;
    Handle<Node> m_LeftArrow;
    Handle<Node> m_RightArrow;
    Handle<CUIWorldBossRankingScrollView> m_RankingScrollView;
    Handle<CUIWorldBossRankingScrollCell> m_MyRankCell;

    REFLECT(CUIWorldBossFame, m_TabGroup, m_TitleText, m_LeagueNameText, m_LeftArrow, m_RightArrow, m_RankingScrollView,
            m_MyRankCell, OnClickSubTab, OnClickLeftArrow, OnClickRightArrow)
};
