#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "features/arena/match_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <string_view>

class CUIButton;
class CUICharacterThumbnail;
class CUIPvpBattleLogPopup;
class CUIPvpRankingInfoPopup;
class CUIPvpRewardInfoPopup;
class CUIPvpLeagueLegend;
class CUIPvpRewardSeasonPopup;
class CUIPvpAchieveResultWindow;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class CUIUserFrameItem;
class Image;
class LineLayoutGroup;
class Slider;
class Text;

/// One opponent of the arena's list: a computer's arena on the first tab, another player's defence team on the second.
class CUIPvpMatchScrollCell : public CUIReuseCell<std::string> {
public:
    /// Made once per row: one empty thumbnail place per anchor, filled from the pool as heroes are shown.
    void Initialize() override;
    void UpdateContent(const std::string& key) override;
    void Release() override;
    void OnClickConfirm();
    void OnClickNpcReflashTime() {}
    /// A long press on a hero of the row shows that hero in full: a computer's from its deck, a player's as their
    /// server keeps it.
    void OnLongPressInfo(int slot);

    std::function<void(const std::string& uid, int index)> OnClickAttackTeamAction;

    /// The reward row and the points of a win over the opponent at that place, from the player's tier; nothing for a
    /// place that the tier does not list.
    static std::pair<int, int> VictoryRewardAt(int tier, int index);
    /// The medals of a win while the medal hot time adds `bonus` percent; the bonus is dropped below one medal.
    static int WithMedalBonus(int medals, int bonus) { return bonus > 0 ? medals * (bonus + 100) / 100 : medals; }
    /// The time left until a played computer's arena opens again: hours and minutes, then minutes and seconds, and
    /// nothing in the last second.
    static std::string NpcResetTimeText(TimeSpan left);

private:
    void SetPlayerRow();
    void SetNpcRow();
    void SetMedals(int medals);
    void SetCharacters();
    void SetCharacterSlot(size_t slot, int id, int costume, int fusion, int level, int star);
    Routine CoNpcResetTime(int arenaID);

    Handle<Text> m_TitleText;
    Handle<Text> m_BattlePointText;
    Handle<Node> m_ChracterHideObj;
    Handle<Image> m_TierImage;
    Handle<Text> m_TierPointText;
    Handle<Text> m_RewardText01;
    Handle<Text> m_RewardText02;
    Handle<Node> m_TierPointObj;
    Handle<Node> m_RankHiddenObj;
    Handle<CUIButton> m_TeamSettingButton;
    Handle<CUIButton> m_NpcDisableButton;
    Handle<Text> m_NpcDisableText;
    Handle<Node> m_NpcLockSlot;
    Handle<Text> m_TextOpenCondition;
    Handle<Node> m_RewardTierpointIcon;
    Handle<Node> m_RewardCristalIcon;
    Handle<CUIUserFrameItem> m_UserFrame;
    std::vector<Handle<Node>> m_ThumbnailParent;
    std::vector<Handle<CUICharacterThumbnail>> m_ThumbnailList;
    RoutineHandle m_NcpResetPlayTime;
    std::string m_UID;
    Shared<CMatchData> m_MatchData;

    REFLECT(CUIPvpMatchScrollCell, m_TitleText, m_BattlePointText, Optional(m_ChracterHideObj), m_TierImage,
            m_TierPointText, m_RewardText01, m_RewardText02, Optional(m_TierPointObj), Optional(m_RankHiddenObj),
            m_TeamSettingButton, m_NpcDisableButton, m_NpcDisableText, m_NpcLockSlot, m_TextOpenCondition,
            m_RewardTierpointIcon, m_RewardCristalIcon, Optional(m_UserFrame), m_ThumbnailParent, OnClickConfirm,
            OnClickNpcReflashTime, OnLongPressInfo)
};

class CUIPvpMatchScrollView : public CUIReuseScrollView<std::string> {
public:
    std::function<void(const std::string& uid, int index)> OnClickReceiveAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<std::string>> cell) override;

    REFLECT(CUIPvpMatchScrollView)
};

/// The arena's home: the player's tier and record, the opponents of the computer's arenas and of other players, the
/// refresh of the list, and the weekly play count.
class CUIPvpMain : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(MATCH_TAB_TYPE, int, NPC, PLAYER, Reward, BattleLog, LeagueLegend)

    static constexpr int m_nMaxRankingPoint = 2'000'000'000;

    /// Loads the arena first; the window opens once it has arrived.
    void Open();
    void Refresh() override;
    void UpdateSelectMatchTab();
    void ReceiveMatch(const std::string& uid, int index);

    void OnClickTab(int index);
    void OnClickDefenceDeck();
    void OnClickRankingInfo();
    void OnClickRewardInfo();
    void OnClickMoveToShop();
    /// The arena's own ticket offers; a purchase redraws the window.
    void OnClickBuyTicket();
    void OnClickChangeMatchList();
    void OnClickBattleLog();
    void OnClickSweep();
    void OnClicktPVPWeeklyPlayMissionReward(int index);
    void OnClickConsecutiveWin();
    void OnClickWeekReward();
    void OnClickToolTipClose();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

    MATCH_TAB_TYPE Tab() const { return m_eMatchTabType; }
    const std::vector<std::string>& Shown() const { return m_MatchUIDList; }

    /// The gauge and the text of the tier points: a full gauge and the bare points for an open-ended tier.
    static std::pair<float, std::string> TierPointGauge(int tier, int points);
    /// The computer's arenas, those that can be fought first.
    static std::vector<std::string> NpcKeys();

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void SetMatchPopup(MATCH_TAB_TYPE tab);
    void ShowKeys(std::vector<std::string> keys);
    void UpdateMatchRestTimeText();
    void UpdateSeasonRestTimeText();
    void UpdateLeagueEndTimeText();
    void ShowLeaguePoints();
    Routine CoChangeMatchList();
    Routine CoBattleLog();
    Routine CoLeagueLegend();
    Routine IsDefanceMatchList();
    Routine CoWeeklyReward(int index);
    void ShowWeeklyPlayRewards();
    Routine StartCheckPopupCoroutine();
    Routine IsNewArenaTeamMatch();
    Routine IsPVPDeffenceRankUp();
    Routine IsSeasonReward();
    Routine IsLeagueReward();
    void CheckLeagueStartPopup();

    Handle<Node> m_ListItemObject;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Node> m_MatchEmptyObj;
    Handle<CUIPvpMatchScrollView> m_ScrollView;
    Handle<LineLayoutGroup> m_HVLayoutGroup;  // the list's own layout, taken from it when first needed
    Handle<Text> m_TierText;
    Handle<Image> m_TierImage;
    Handle<Text> m_UserName;
    Handle<Text> m_AttackWinText;
    Handle<Text> m_AttackLoseText;
    Handle<Text> m_AttackDrawText;
    Handle<Text> m_DeffenceWinText;
    Handle<Text> m_DeffenceLoseText;
    Handle<Text> m_DeffenceDrawText;
    Handle<Slider> m_PointGauge;
    Handle<Text> m_PointText;
    Handle<Text> m_SeasonRestTimeText;
    Handle<Text> m_MatchListResetTimeText;
    Handle<Text> m_RemainWeekTime;  // a template may place it; the window leaves it as the template wrote it
    Handle<Text> m_ConsecutiveWin;
    Handle<Slider> m_PlayRewardGauge;
    std::vector<Handle<CUIItemThumbnailSlot>> m_PlayRewardItem;
    std::vector<Handle<Text>> m_PlayRewardText;
    std::vector<Handle<Node>> m_PlayReawrdRedDot;
    Handle<Text> m_WeekPlayMissionCount;
    Handle<Node> m_ConsecutiveWinToolTipDesc;
    Handle<Node> m_WeekRewardToolTipDesc;
    Handle<Node> m_ToolTipClose;
    std::vector<Handle<Node>> m_NpcGroupObjs;
    std::vector<Handle<Node>> m_PvpGroupObjs;
    std::vector<Handle<Node>> m_NpcModeObjs;
    std::vector<Handle<Node>> m_PlayerModeObjs;
    Handle<Node> m_MemorialNotiObject;
    std::vector<Handle<Text>> m_MemorialTabTexts;
    Handle<CUIButton> m_PVPSweep;
    Handle<Text> m_LeaguePointText;
    Handle<Text> m_LeagueDateText;
    Handle<Text> m_LeagueRankText;
    // The tab pages and the dialogs wait in templates of their own and are made when first shown (`MakePart`);
    // until then they are null, and the accessors below make them.
    Handle<CUIPvpBattleLogPopup> BattleLogPage();
    Handle<CUIPvpBattleLogPopup> DefenceLogPopup();
    Handle<CUIPvpRankingInfoPopup> RankingInfoPopup();
    Handle<CUIPvpRewardInfoPopup> RewardInfoPage();
    Handle<CUIPvpLeagueLegend> LeagueLegendPage();
    Handle<CUIPvpRewardSeasonPopup> RewardSeasonPopup();
    Handle<CUIPvpAchieveResultWindow> AchieveResultWindow();
    template <class Part>
    Handle<Part> MakeDialog(Handle<Part>& part, std::string_view templateName);
    Handle<CUIPvpBattleLogPopup> m_BattleLogPopup;
    Handle<CUIPvpBattleLogPopup> m_DffenceBattleLogPopup;
    Handle<CUIPvpRankingInfoPopup> m_RankingInfoPopup;
    Handle<CUIPvpRewardInfoPopup> m_RewardInfoPopup;
    Handle<CUIPvpLeagueLegend> m_PvpLeagueLegendWindow;
    Handle<CUIPvpRewardSeasonPopup> m_RewardSeasonPopup;
    Handle<CUIPvpAchieveResultWindow> m_AchieveResultWindow;

    std::vector<std::string> m_MatchUIDList;
    MATCH_TAB_TYPE m_eMatchTabType = MATCH_TAB_TYPE::PLAYER;
    RoutineHandle m_StartCheckCoroutine;
    RoutineHandle m_CoroutineSeasonResetTime;
    RoutineHandle m_CoroutineLeagueEndTime;
    RoutineHandle m_CoroutineMatchResetTime;
    bool m_IsSeasonRewardOK = false;
    bool m_SweepAllowed = false;
    bool m_IsFreeMatchList = false;  // kept for saved layouts; the free refreshes are counted by the arena

    REFLECT(CUIPvpMain, m_ListItemObject, m_ToggleGroup, m_MatchEmptyObj, m_ScrollView, m_TierText, m_TierImage,
            m_UserName, m_AttackWinText, m_AttackLoseText, m_AttackDrawText, m_DeffenceWinText, m_DeffenceLoseText,
            m_DeffenceDrawText, m_PointGauge, m_PointText, m_SeasonRestTimeText, m_MatchListResetTimeText,
            m_ConsecutiveWin, m_PlayRewardGauge, m_PlayRewardItem, m_PlayRewardText, m_PlayReawrdRedDot,
            m_WeekPlayMissionCount, Optional(m_ConsecutiveWinToolTipDesc), Optional(m_WeekRewardToolTipDesc),
            Optional(m_ToolTipClose), Optional(m_RemainWeekTime), m_NpcGroupObjs, m_PvpGroupObjs, m_NpcModeObjs,
            m_PlayerModeObjs, Optional(m_MemorialNotiObject), m_MemorialTabTexts, Optional(m_PVPSweep),
            Optional(m_LeaguePointText), Optional(m_LeagueDateText), Optional(m_LeagueRankText), OnClickTab,
            OnClickDefenceDeck, OnClickRankingInfo, OnClickRewardInfo, OnClickMoveToShop, OnClickBuyTicket,
            OnClickChangeMatchList, OnClickBattleLog, OnClickSweep, OnClicktPVPWeeklyPlayMissionReward,
            OnClickConsecutiveWin, OnClickWeekReward, OnClickToolTipClose)
};
