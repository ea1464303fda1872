#pragma once

#include "base/color.h"
#include "data/modes/irregular_records.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUICharacterThumbnailSlot;
class CUIItemThumbnailSlot;
class CUIToggle;
class CUIToggleSort;
class CUIToggleGroup;
class CUIUserFrameItem;
class Slider;
class Text;

/// One boss of the board.
class CUIChaseBoardScrollCell : public CUIReuseCell<Shared<CUIChaseBoardData>> {
public:
    void UpdateContent(const Shared<CUIChaseBoardData>& boss) override;
    void OnClickGiveUp();
    void OnClickEntry();

    std::function<void(int)> OnClickGiveUpAction;
    std::function<void(int)> OnClickEntryAction;

private:
    std::vector<Color> m_DifficultyColors;
    Handle<Text> m_DebugBossUID;  ///< Left empty: the boss's number is for the developers' builds.
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Node> m_Mine;
    Handle<Node> m_GiveUp;
    Handle<Text> m_textAttacker;
    Handle<Text> m_textPostName;
    Handle<Text> m_textProgress;
    Handle<Text> m_textDifficulty;
    Handle<Text> m_textRemainHP;
    Handle<Text> m_textRemainTime;
    Handle<Text> m_textProgressHP;
    Handle<Slider> m_SliderHP;

    REFLECT(CUIChaseBoardScrollCell, m_DifficultyColors, Optional(m_DebugBossUID), m_UserFrameItem, m_Mine, m_GiveUp,
            m_textAttacker, m_textPostName, m_textProgress, m_textDifficulty, m_textRemainHP, m_textRemainTime,
            m_textProgressHP, m_SliderHP, OnClickGiveUp, OnClickEntry)
};

class CUIChaseBoardScrollView : public CUIReuseScrollView<Shared<CUIChaseBoardData>> {
public:
    std::function<void(int64_t)> OnClickGiveUp;
    std::function<void(int64_t)> OnClickEntry;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIChaseBoardData>>> cell) override;

    REFLECT(CUIChaseBoardScrollView)
};

/// The order of the board: by difficulty, health or time left, each row with its own direction; the player's own
/// bosses stay first.
class CUIChaseSortPopup : public PopupWindow {
public:
    void Open(std::function<void(int, bool)> onChange);

protected:
    void OnAwake() override;
    void Release() override;

private:
    void ReportSort(const CUIToggleSort& sort);

    std::vector<Handle<CUIToggleSort>> m_Sorts;
    std::function<void(int, bool)> m_SortChangeAction;

    REFLECT(CUIChaseSortPopup, m_Sorts)
};

/// Asks before a boss is given up, showing it as the board does.
class CUIChaseGiveUpPopUp : public PopupWindow {
public:
    void Open(int64_t bossUID, std::function<void(int64_t)> onConfirm);
    void OnClickConfirm();

private:
    std::vector<Color> m_DifficultyColors;
    Handle<CUICharacterThumbnailSlot> m_thumbnailBoss;
    Handle<Text> m_textBossDifficulty;
    Handle<Text> m_textRemainTime;
    Handle<Text> m_textRemainHP;
    Handle<Text> m_textProgressHP;
    Handle<Slider> m_SliderHP;
    std::function<void(int64_t)> m_OnClickConfirm;
    int64_t m_BossUID = 0;
    // Kept for the layout; a boss that is given up recruits nobody.
    std::vector<Handle<Node>> m_RecruitGroupList;
    int m_nDemiurgePickupIDPreview = 0;

    REFLECT(CUIChaseGiveUpPopUp, m_DifficultyColors, m_thumbnailBoss, m_textBossDifficulty, m_textRemainTime,
            m_textRemainHP, m_textProgressHP, m_SliderHP, Optional(m_RecruitGroupList), m_nDemiurgePickupIDPreview,
            OnClickConfirm)
};

/// The bosses of one chase group: those the player hunts, and those of others still open to join. New ones are posted
/// here for chase tickets.
class CUIChaseBoard : public CUIWindow {
public:
    void Open(int groupID);
    void RefreshUI();
    void TutorialPost(int chaseID);
    void OnToggleDifficulty(int index);
    void OnToggleBattle(int index);
    void OnClickPost();
    void OnClickRefresh();
    void OnClickSort();
    void OnClickRewardInfo();
    void OnClickLockedDifficulty();
    void OnClickShop();
    /// A row itself leads nowhere: its buttons do.
    void OnClickCell(const Shared<CUIChaseBoardData>&) {}
    void OnClickGiveUp(int64_t bossUID);
    void OnClickEntry(int64_t bossUID);
    void OnClickGiveUpConfirm(int64_t bossUID);
    void OnChangeSort(int type, bool descending);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Remains_03"; }

    /// Sorts by the key, keeping equal ones in order, then puts the player's own first.
    static void SortBosses(std::vector<Shared<CUIChaseBoardData>>& bosses, int type, bool descending);

protected:
    void OnOpen() override;

private:
    void SetDifficultyLocks();
    void ShowDifficulty();
    void UpdateBossList();
    Routine CoPost();
    Routine CoGiveUp(int64_t bossUID);
    Routine CoRefresh();
    Routine CoRefreshAll();

    int m_MaxLogAllowPostAndJoin = 9;
    int m_maxProgress = 10;
    Handle<CUICharacterThumbnailSlot> m_thumbnailBoss;
    Handle<Text> m_textBossRecommendBattlePower;
    Handle<Text> m_textTryCount;
    Handle<Text> m_textTrackerCount;
    std::vector<Handle<Text>> m_toggleHeaderLeft;
    std::vector<Handle<Text>> m_toggleHeaderRight;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemSlots;
    Handle<CUIChaseBoardScrollView> m_ScrollView;
    Handle<Node> m_objEmpty;
    Handle<Node> m_objRefresh;  ///< The refresh button tells its cool time by message instead.
    std::vector<Handle<Node>> m_objLockDifficulty;
    std::vector<Handle<Node>> m_textDifficulty;
    DateTime m_NextRefresh;
    Handle<CUIToggleGroup> m_ToggleGroupDifficulty;
    Handle<CUIToggleGroup> m_ToggleGroupBattle;
    Shared<CWebRES_IrregularChaseBossList> m_BossList;  ///< The last board the server sent.
    std::vector<Shared<CUIChaseBoardData>> m_Datas;
    int m_GroupID = 0;
    int m_SelectedDifficulty = 1;
    int m_SelectedBattleOpenTab = 0;
    Row<CIrregularChaseTemplet> m_ChaseTemplet;
    bool m_isInit = false;

    REFLECT(CUIChaseBoard, m_MaxLogAllowPostAndJoin, m_maxProgress, m_thumbnailBoss, m_textBossRecommendBattlePower,
            m_textTryCount, m_textTrackerCount, m_toggleHeaderLeft, m_toggleHeaderRight, m_RewardItemSlots,
            m_ScrollView, m_objEmpty, Optional(m_objRefresh), m_objLockDifficulty, m_textDifficulty,
            m_ToggleGroupDifficulty, m_ToggleGroupBattle, OnToggleDifficulty, OnToggleBattle, OnClickPost,
            OnClickRefresh, OnClickSort, OnClickRewardInfo, OnClickLockedDifficulty, OnClickShop, OnClickCell)
};

/// The win rewards of a chase row in slots, with the day's bonus percent on the points it raises.
void ShowChaseRewards(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, Row<CIrregularChaseTemplet> chase);
