#pragma once

#include "data/battle/world_boss_records.h"
#include "data/table.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "player/contents/world_boss.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUIUserFrameItem;
class CUIButton;
class CUICharacterToolTip;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIWorldBossTeamSetting;
class Image;
class Text;

/// The phase of a season that the main window shows.
REFLECT_ENUM(WorldBossState, int, NONE = 0, Batte = 1, Calculate = 2, Reward = 3, END = 4);

namespace WorldBossRules {
/// The phase at `now`: battles until `RewardDateTime`, the count until `AdjustEndTime`, then the rewards until the end.
WorldBossState PhaseOf(const CWorldBossTemplet& season, DateTime now);
/// When the phase ends; `DateTime::Min()` outside the season.
DateTime PhaseEnd(const CWorldBossTemplet& season, WorldBossState phase);
/// The previous season's league that answers the player's: the last of the same name, or the first.
Row<CWorldBossLeagueTemplet> FameLeague(int previousSeasonID, const CWorldBossLeagueTemplet& current);
}  // namespace WorldBossRules

// --- The grade table

/// One grade of the league: its damage range, its daily reward and its grade reward.
class CUIWorldBossChallengeRankScrollCell : public CUIReuseCell<Row<CWorldBossGradeTemplet>> {
public:
    void UpdateContent(const Row<CWorldBossGradeTemplet>& grade) override;
    void Release() override;

private:
    std::vector<Handle<Node>> m_GradeImages;
    Handle<Text> m_DamageText;
    Handle<Text> m_GradeText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_DailyRewardSlots;
    std::vector<Handle<CUIItemThumbnailSlot>> m_GradeRewardSlots;

    REFLECT(CUIWorldBossChallengeRankScrollCell, m_GradeImages, m_DamageText, m_GradeText, m_DailyRewardSlots,
            m_GradeRewardSlots)
};

class CUIWorldBossChallengeRankScrollView : public CUIReuseScrollView<Row<CWorldBossGradeTemplet>> {
    REFLECT(CUIWorldBossChallengeRankScrollView)
};

/// The grade table of the player's league, a panel of the main window.
class CUIWorldBossChallengeRankInfoPopup : public Behaviour {
public:
    Handle<CUIWorldBossChallengeRankInfoPopup> Open();
    void OnClickClose() { GetNode()->SetActive(false); }
    void Release();

    int ShownLeagueID() const { return m_nOldLeagueID; }

private:
    Handle<CUIWorldBossChallengeRankScrollView> m_ScrollView;
    RowList<CWorldBossGradeTemplet> m_TempletList;
    int m_nOldLeagueID = 0;
    bool m_bHasList = false;

    REFLECT(CUIWorldBossChallengeRankInfoPopup, m_ScrollView, OnClickClose)
};

// --- The league list

/// The season's leagues with the level each is meant for, a panel of the main window.
class CUIWorldBossLeagueChangePopup : public Behaviour {
public:
    void Open(std::function<void()> onClose);
    void OnClickCancel();

    const std::vector<int>& LeagueIDs() const { return m_LeagueIDList; }

private:
    std::vector<Handle<Text>> m_LeagueTexts;
    std::vector<int> m_LeagueIDList;
    std::function<void()> m_OnClose;

    REFLECT(CUIWorldBossLeagueChangePopup, m_LeagueTexts, OnClickCancel)
};

// --- The boss information

class CUIWorldBossMonsterInfoPopup;

/// One boss of the league's list: its monster, what a click on it does, and the panel that shows it.
struct CWorldBossMonsterData {
    Shared<CUIMonsterSlotData> m_SlotData;
    std::function<void(const CWorldBossMonsterData&)> m_OnClickItem;
    Handle<CUIWorldBossMonsterInfoPopup> m_Popup;
};

class CUIWorldBossMonsterInfoScrollCell : public CUIReuseCell<CWorldBossMonsterData> {
public:
    void UpdateContent(const CWorldBossMonsterData& entry) override;
    void OnClickThisItem();

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_SelectObject;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    CWorldBossMonsterData m_Entry;

    REFLECT(CUIWorldBossMonsterInfoScrollCell, m_ThumbnailParent, m_SelectObject, OnClickThisItem)
};

class CUIWorldBossMonsterInfoScrollView : public CUIReuseScrollView<CWorldBossMonsterData> {
    REFLECT(CUIWorldBossMonsterInfoScrollView)
};

/// The league's bosses with their health and looks, a panel of the main window.
class CUIWorldBossMonsterInfoPopup : public Behaviour {
public:
    void Open();
    void OnClickSlot(const CWorldBossMonsterData& entry);
    void OnClickClose() { GetNode()->SetActive(false); }

    int m_SelectMonsterID = 0;
    int ShownMaxHP() const { return m_nShownMaxHP; }

private:
    Handle<Node> m_ListRoot;
    Handle<CUIWorldBossMonsterInfoScrollView> m_ScrollView;
    Handle<CUICharacterToolTip> m_CharacterToolTip;
    std::vector<CWorldBossMonsterData> m_Entries;
    int m_nShownMaxHP = 0;

    REFLECT(CUIWorldBossMonsterInfoPopup, m_ListRoot, m_ScrollView, m_CharacterToolTip, OnClickClose)
};

// --- The league climb

/// After a battle that cleared the league: the league left and the one reached, and what the top of the old paid.
class CUIWorldBossLeageUpPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(Row<CWorldBossLeagueTemplet> league);

    Row<CWorldBossLeagueTemplet> m_NewLeagueTemplet;

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    void OnClickClose() { Close(); }

    Handle<Text> m_OldLeagueText;
    Handle<Image> m_OldLeagueIcon;
    Handle<Text> m_NewLeagueText;
    Handle<Image> m_NewLeagueIcon;
    Handle<Text> m_DescText;
    Handle<Text> m_RewardLeagueText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ServerRewardSlots;
    std::vector<Handle<CUIItemThumbnailSlot>> m_GlobalRewardSlots;

    REFLECT(CUIWorldBossLeageUpPopup, m_OldLeagueText, m_OldLeagueIcon, m_NewLeagueText, m_NewLeagueIcon, m_DescText,
            m_RewardLeagueText, m_ServerRewardSlots, m_GlobalRewardSlots, OnClickClose)
};

// --- The main window

/// The world boss of the running season: its phase and time, the player's league, grade, damage and ranks, the daily
/// reward, the rewards owed since the last visit, and the road into battle.
class CUIWorldBossMain : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void RefreshTeamBattlePower();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void Release() override;

    void OnClickChallengeRankInfo();
    void OnClickLeagueList();
    void OnClickRankingInfo();
    void OnClickRecommendDeck();
    void OnClickGetDilayReward();
    void OnClickBossInfo();
    void OnClickEnterBattle();
    void OnClickMoveShop();
    void OnClickFame();
    void OnClickMission();
    void OnClickCostumePreview();
    void ShowMissionClear();

    WorldBossState m_BattleState = WorldBossState::NONE;
    DateTime m_TargetDateTime;
    Handle<CUIWorldBossTeamSetting> TeamSetting() const { return m_WorldBossTeamSettingItem; }
    /// How many opening routines run now; never more than one.
    int RunningOpenings() const { return m_nRunningOpenings; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Reopen();
    void InitUI();
    void ShowOutsideBattle();
    void ShowBestFace();
    Routine RunOnOpen();
    Routine OpenMissions();
    Routine CheckRankingReward(REWARD_WORLD_TYPE world);
    Routine CheckTime(WorldBossState phase, DateTime target);
    Routine CoDailyReward();
    Routine CoRankingList(bool arrows);
    Handle<CUIWorldBossTeamSetting> MakeTeamSetting();

    Handle<Node> m_InfoRoot;
    Handle<Text> m_RemainTimeText;
    std::vector<Handle<Node>> m_BestGradeImages;
    /// The player's picture as the rankings show it, beside the best damage.
    Handle<CUIUserFrameItem> m_BestUserFrame;
    Handle<Text> m_BestDamageText;
    Handle<Text> m_ServerRankText;
    Handle<Text> m_GlobalRankText;
    Handle<Node> m_NoDailyBonusObject;
    Handle<Node> m_DailyBonusObject;
    Handle<Text> m_DailyBonusCountText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_DailyBonusSlots;
    std::vector<Handle<Node>> m_DailyBonusRedDots;
    Handle<CUIButton> m_BattleButton;
    Handle<CUIButton> m_BossInfoButton;
    Handle<Node> m_DailyClaimButton;
    Handle<Text> m_LeagueNameText;
    Handle<Image> m_LeagueIcon;
    Handle<Node> m_LeagueUpHintObject;
    Handle<Node> m_MissionRoot;
    Handle<Node> m_MissionRedDot;
    Handle<Text> m_MissionTimeText;
    Handle<Node> m_CostumeButton;
    Handle<CUIWorldBossChallengeRankInfoPopup> m_ChallengeRankInfoPopup;
    Handle<CUIWorldBossMonsterInfoPopup> m_MonsterInfoPopup;
    Handle<CUIWorldBossLeagueChangePopup> m_LeagueChangePopup;
    /// Made the first time the player goes in to battle: until then null.
    Handle<CUIWorldBossTeamSetting> m_WorldBossTeamSettingItem;

    RoutineHandle m_TimeCheckerCoroutine;
    RoutineHandle m_OpeningCoroutine;
    int m_nRunningOpenings = 0;
    /// The opening draws the window again after each load: a season that cannot be shown is told of once.
    bool m_bSeasonNoticeShown = false;

    REFLECT(CUIWorldBossMain, m_InfoRoot, m_RemainTimeText, m_BestGradeImages, Optional(m_BestUserFrame),
            m_BestDamageText, m_ServerRankText, m_GlobalRankText, m_NoDailyBonusObject, m_DailyBonusObject,
            m_DailyBonusCountText, m_DailyBonusSlots, m_DailyBonusRedDots, m_BattleButton, m_BossInfoButton,
            m_DailyClaimButton, m_LeagueNameText, m_LeagueIcon, m_LeagueUpHintObject, m_MissionRoot, m_MissionRedDot,
            m_MissionTimeText, m_CostumeButton, m_ChallengeRankInfoPopup, m_MonsterInfoPopup, m_LeagueChangePopup,
            OnClickChallengeRankInfo, OnClickLeagueList, OnClickRankingInfo, OnClickRecommendDeck,
            OnClickGetDilayReward, OnClickBossInfo, OnClickEnterBattle, OnClickMoveShop, OnClickFame, OnClickMission,
            OnClickCostumePreview)
};
