/*
 * Declares the window that presents a battle's result, with its state, its steps and the interface
 * parts it drives. The caller fills the reward data and calls Open; the fields then carry the
 * outcome from Open to OnOpen, which may come some frames later, and through the presentation
 * routines until OnClose. The private steps of SetResultInfo share those fields and depend on
 * their order. Run has two meanings here: the base class's version, brought in by the using
 * declaration, starts a routine, while the private one without arguments is what the next button
 * does. Without the using declaration the private one would hide the other.
 */
#pragma once

#include "base/ordered_map.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/game_config_enum.h"
#include "data/enums/menu_enums.h"
#include "data/table.h"
#include "engine/ui/rect_transform.h"
#include "player/contents/dungeon_result.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough where a type appears only in a handle, a pointer, a reference or
// a signature. Code that looks inside one has to include its header.
class Button;
class CUIAdventureAreaStarRewardAndNextPopup;
class CUIButton;
class CUICharacterThumbnail;
class CUIContribution;
class CUIContributionScroll;
class CUIDungeonMissionInfo;
class CUIGuideQuestGroup;
class CUIResultChase;
class CUIResultDefeatInfo;
class CUIResultGuildDungeon;
class CUIResultGuildRaid;
class CUIResultReward;
class CUIRewardInfo;
class CUIScenarioDungeonStartPopup;
class CUIText;
class CUIToggle;
class CDungeonData;
class Image;
class Slider;
class Text;
struct CDungeonTemplet;
struct CWebRES_DungeonComplete;
struct WSRewardCharacterGrowthData;
struct WSRewardData;
// The underlying type lets the enum be named without its values; it must agree with the full
// definition.
enum class GAME_CONFIG : int;
using RewardInfoList = std::vector<Shared<CUIRewardInfo>>;
struct WSItemData;

/// The result of a dungeon battle: the information page (MVP, dungeon, time, account, missions and the panels of the
/// score modes), then the rewards, and the ways out.
class CUIResultWindow : public CUIWindow {
public:
    /// What the dungeon-complete answer carries for this window.
    using CUIDungenResultData = ::CUIDungenResultData;

    using CUIWindow::Run;

    /// Where the auto-continue countdown starts.
    static constexpr int COUNT_NUM = 3;

    /// What the result state calls.
    void Open(bool bClear);
    // Called by Open before the window is up. It settles m_IsAdventure and empties the reward
    // lists after a loss, so the window's dungeon and these lists should belong to the same
    // battle.
    void Initialize(Row<CDungeonTemplet> dungeon, bool bClear);

    // Information

    void InfoReset();
    // Expects InfoReset to have run and the outcome, dungeon, answer and reward lists to be in
    // place. It ends early after a loss, without a dungeon, and for modes whose panel runs its own
    // presentation.
    void SetResultInfo();
    // Acts on the player's progress and not on the page. A running tutorial makes it return before
    // any of that is touched.
    void SetResultEndDungeonData();
    /// The play time in whole seconds.
    int GetPlaySecond() const;
    // Call it once the button's visibility is final. The badge is hidden for an empty dungeon row,
    // a hidden button or DM_CHAR_PIECE; otherwise it shows the ticket's icon and the cost.
    void SetButtonTicket(Handle<Button> button, Handle<Node> badge, Handle<Image> badgeImage, Handle<Text> badgeText,
                         Row<CDungeonTemplet> dungeon);

    // Presentation

    Routine StartResultInfo();
    Routine StarEffect();
    Routine SetPlayerExpResult(int exp);
    Routine SetAdventureLicenseExpResult(int exp);
    Routine ShowPopups();
    Routine CheckTowerMaxLevel();
    Routine CoShowResult();
    Routine NewCharacterPopup();
    Routine CharacterGrowthRewardPopup();
    Routine FreindPointPopup();
    Routine CheckContentOpenPopup();
    void OnBtnNextReward();
    void RefreshGuideQuestGroup();
    // Static, so it can judge only from the line and the growth results it is given, not from the
    // window's state.
    static bool IsCharacterGrowthReward(const CUIRewardInfo& line,
                                        const std::vector<WSRewardCharacterGrowthData>& growth);
    void SetTweenOpenList(Handle<Node> root, float delay);
    void SetTweenSetEnable(Handle<Node> root, bool enable);

    // Exits

    void OnBtnExit();
    void OnBtnRetry();
    void OnBtnNextDungeon();
    void OnClickNextArea();
    void OnClickHome();
    void OnBtnMoveCharacterInfo();
    void OnBtnMoveRecruit();
    void OnClickHideUI();
    void OnClickBattleWinResultToggle();
    void OnBtnContentExit(MENU_STATE menu);

    // Boss modes

    void ShowGuildDungeonInfo();
    void ShowSingularityInfo();
    Routine CoChaseDecreaseHp();
    void OnBtnWorldBossSave();
    void OnBtnWorldBossClear();
    void OnClickWorldBossSaveDeck();
    void OnClickSingularitySave();
    void OnClickSingularityClear();
    void OnClickSingularitySaveDeck();
    void OnBtnGuildRaidBattleRecord();
    void OnBtnChaseBattleRecord();
    void OnClickContribution();
    void WorldBossSaveDeck();
    void SingularitySaveDeck();

    // Rewards

    void SetRewardData(const CWebRES_DungeonComplete& answer);
    static int GetHiddenMonsterKillCount(const std::vector<int>& killed, GAME_CONFIG gameConfigID);
    /// The growth results of the first clear, or else of the total; null without either record.
    const std::vector<WSRewardCharacterGrowthData>* GetCharacterGrowthRewardResultList() const;
    Routine ShowGlodMonster();
    Routine ShowExpItem();
    Routine ShowExpBossItem();
    Routine ShowGuildDungeonItem();
    Routine ShowGuildRaidItem();

    // Repeat battles and auto-continue

    void CheckRepeatBattle(bool won);
    void SaveRepeatBattleReward(const std::vector<Shared<CUIRewardInfo>>& lines);
    Routine RepeatBattleStartCount();
    Routine RepeatBattleNextStartCount();
    Routine AutoContinueCount();
    Routine SetRepeatBattleEndReward();
    void RepeatBattleEnd();
    // SetResultInfo calls this as its last step, after the presentation has been started.
    void UpdateAutoContinue();
    void OnClickAutoContinue();
    /// The auto-continue button goes with the page in sight: in the information's column, then over the reward
    /// page's own buttons, where a continuing run counts down to its next battle.
    void PlaceAutoContinue(bool onRewardPage);

    /// Menu navigation to another screen, which checks the destination's lock and changes scene when it must.
    /// False while the move could not be made.
    static bool MoveMenu(MENU_STATE menu, int value = 0, bool clear = false);

    /// The answer being shown, whose `RewardInfos` are this result's lines; null before one has come.
    const Shared<CWebRES_DungeonComplete>& ResDungeonComplete() const { return m_ResDungeonComplete; }
    int HiddenKillCount() const { return m_nHiddenKillCount; }
    int HiddenBossKillCount() const { return m_nHiddenBossKillCount; }
    /// The event boss's result: the base points and their bonus share, truncated.
    static int64_t EventBossResultPoints(int base, int bonusRate);

    /// Once a content-open popup was shown from here.
    bool ContentPopupOpen = false;

protected:
    // Resets, fills and records in that order, then decides a lost repeat run. It takes its input
    // from the fields, since it has no arguments.
    void OnOpen() override;
    // Calls the base class first, then drops the data of this result and releases a waiting
    // tutorial.
    void OnClose() override;
    bool OnTopMenuBackStep() override;

private:
    // The steps of `SetResultInfo`.
    void SetMVPText();
    // 0 stands for no MVP, so a caller needs no separate test for a missing scene.
    int MVPCharacterID() const;
    // Reads m_DungeonTemplet without a test, so SetResultInfo calls it only after ruling out an
    // empty row.
    void SetDungeonNameTexts(DUNGEON_MODE mode);
    // Adds up m_CUIRewardInfoList in the gold and experience modes, so the list has to be filled
    // by then. The seconds are used by the other modes.
    void SetPveCounters(DUNGEON_MODE mode, int seconds);
    // The common starting point that SetModeInfo changes, and so always the earlier of the two.
    void SetCommonLayout();
    /// False when the mode's panel goes on with the presentation itself.
    bool SetModeInfo(DUNGEON_MODE mode);
    // The row of the next stage may be empty; the next button and its entry count are then left
    // out.
    void SetDefaultModeInfo(Row<CDungeonTemplet> next);
    // The mode separates the sub boss, whose remaining HP is worked out, from the main boss, for
    // which 0 is passed.
    void SetGuildRaidInfo(DUNGEON_MODE mode);
    // Serves DM_EVENT_CHALLENGE and DM_WORLD_BOSS, which otherwise keep the common layout.
    void ShowTotalDamageInfo(DUNGEON_MODE mode);
    // SetModeInfo has already hidden retry and next when it calls this.
    void ShowEventBossInfo();
    // SetModeInfo shows the chase panel and its record button first, then calls this.
    void ShowChaseInfo();

    Routine ShowExpCounter(int child, float delay, int target);

    // The presentation's own steps.
    Routine SwapStarEffect(Handle<Node> start, Handle<Node> loop);
    /// The count's current and needed experience and the gain so far; the level text changes only with a level.
    void ShowAccountState(int64_t current, int64_t needed, int64_t gained);
    void ShowAccountMax(int level);
    bool CheckChaseSaveDeckNoti() const;
    bool CheckGuildRaidSaveDeckNoti() const;
    void ExitMonadGate();
    Routine RevealRank(Handle<CTweenGroupPlayer> player, Handle<Node> rankBlock, Handle<Image> rankIcon);
    Routine CoGuildDungeonRank();
    Routine CoSingularityRank(int total, int startTotal);
    void RunSave();
    void SetBannerBlock(bool block);
    Routine OpenPopup();
    Routine OpenContribution();
    /// Closes the result, then moves to the destination.
    void LeaveTo(MENU_STATE menu, int value = 0, bool clear = false);
    /// What the next button does once no team record needs saving: leave, or show the rewards.
    void Run();
    /// Hides the pages under a team window that a retry or the next stage opens over the result.
    void ClearPagesForTeam();

    // The steps of `SetRewardData`.
    void CreateHiddenSpawnRewardInfo(const WSRewardData& reward, int killCount);
    void CreateHiddenBossSpawnRewardInfo(const WSRewardData& reward, int killCount);
    static int GetHiddenBossKillCount(const WSRewardData* reward);
    void CreateBonusRewardInfo(RewardInfoList& target, const WSRewardData& bonus, const WSRewardData* total);
    void AddCharacterGrowthAssetRewardInfo(const CWebRES_DungeonComplete& answer, const WSRewardData* first,
                                           const WSRewardData* total);

    // Closed both when a page is filled and when the window closes, so rewards of one battle do
    // not stand over the information of the next.
    Handle<CUIResultReward> m_ResultReward;
    // Hidden at the start of each result, together with the scrolling one below.
    Handle<CUIContribution> m_ContributionPopup;
    Handle<CUIContributionScroll> m_ContributionScrollPopup;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "MVP", "DungeonName", "Account", "Mission".
    Handle<CTweenGroupPlayer> m_SingularityTweenGroupPlayer;
    Handle<CTweenGroupPlayer> m_GuildDungeonTweenGroupPlayer;
    // Shown for a win. After a loss it stays hidden and m_FailMenu takes its place.
    Handle<CanvasGroup> m_ResultInfoRoot;
    // The guild raid and chase modes hide this part of the page in favour of their own panels.
    Handle<Node> m_InfoRoot;
    Handle<Node> m_MissionStarRoot;
    // The stars and their two lists of effects are switched off as whole groups in OnClose.
    std::vector<Handle<Node>> m_MissionStarObjs;
    std::vector<Handle<Node>> m_MissionStarStartEffectObjs;
    std::vector<Handle<Node>> m_MissionStarLoopEffectObjs;
    Handle<Node> m_VictoryEffectObj;
    // Set from the saved option for each won battle, so it follows the player's last choice.
    Handle<CUIToggle> m_BattleWinResultToggle;
    Handle<Node> m_LeftTopUIObj;
    // Hidden by InfoReset. It comes back for a labelled dungeon name or for the turn count, and
    // some modes ask for it twice, which does no harm.
    Handle<Node> m_DungeonInfoRoot;
    // Optional in the layout, so it is tested before a text is set.
    Handle<Text> m_DungeonNameText;
    // Shown for each won dungeon; m_ClearTimeText gets the same time but gives way to the reward
    // counters in the gold and experience modes.
    Handle<Text> m_TimeText;
    // The raid, exploration and adventure mission or challenge modes show it with the number of
    // turns the player took.
    Handle<Node> m_TurnRoot;
    Handle<Text> m_TurnCountText;
    Handle<Node> m_AccountRoot;
    Handle<Node> m_AccountLevelUpObj;
    Handle<Node> m_AccountLevelUpGageObj;
    Handle<Text> m_AccountLevelText;
    Handle<Text> m_AccountCurrentExpText;
    Handle<Text> m_AccountNextExpText;
    Handle<Slider> m_AccountExpGaugeSlider;
    // Holds the MVP's name, an empty text when there is none, or a short code when the lookup
    // failed.
    Handle<Text> m_MVPText;
    // Optional in the layout; without it m_HaveMission stays false even for a dungeon that has
    // missions.
    Handle<CUIDungeonMissionInfo> m_DungeonMissionInfo;
    std::vector<Handle<Node>> m_Effects;  ///< Hidden with the interface.
    Handle<Node> m_AutoContinueObject;
    // Like the alignment below, this is not in the REFLECT list.
    Handle<Node> m_AutoContinueInfoPlace;  ///< Where the information page holds the auto-continue button.
    // An optional, so that no stored alignment can be told from each real value.
    std::optional<Alignment> m_AutoContinueInfoAlignment;
    Handle<Node> m_AutoContinueOn;
    Handle<Node> m_AutoContinueOff;
    Handle<CUIText> m_AutoContinueCountText;
    // Put away in InfoReset, in SetResultInfo and again in OnClose, so it starts hidden on each
    // page.
    Handle<Node> m_ExerciseObject;
    // Gets the dungeon row as it is, even when empty, and is closed with the window.
    Handle<CUIResultDefeatInfo> m_FailMenu;
    Handle<Node> m_PveInfo;
    Handle<Node> m_StageInfo;
    // Hidden by the common layout, so a mode that wants a rank has to show it afterwards.
    Handle<Node> m_RankInfo;
    Handle<Node> m_RankImageRoot;
    Handle<Text> m_TotalDamageText;
    std::vector<Handle<Image>> m_RankImages;

    // The event-boss panel
    Handle<Node> m_EventBossInfo;
    Handle<Text> m_EventBossDungeonName;
    Handle<Text> m_EventBossTimeText;
    Handle<Text> m_EventBossTurnText;
    Handle<Text> m_EventBasePointText;
    std::vector<Handle<Node>> m_EventBossTeamBonusObj;  ///< One slot per bonus character, as are the next two.
    std::vector<Handle<Text>> m_EventBossTeamBonusTitle;
    std::vector<Handle<Text>> m_EventBossTeamBonusValue;
    Handle<Node> m_EventBossEntrance;
    Handle<Text> m_EventBossDifficultyTitle;
    Handle<Text> m_EventBossDifficultyValue;
    Handle<Node> m_EventBossClear;
    Handle<Text> m_EventBossClearTitle;
    Handle<Text> m_EventBossClearValue;
    Handle<Node> m_EventBossTotalBonusPoint;
    Handle<Text> m_EventBossTotalBonusPointValue;
    Handle<Text> m_EventBossResultPointText;

    // Hidden by the common layout; ShowSingularityInfo takes over for DM_MONAD_BATTLE_2, and
    // SetResultInfo then stops.
    Handle<Node> m_SingularityInfo;
    Handle<Node> m_SingularityNewRecord;
    Handle<Node> m_SingularityRankObject;
    Handle<CUIText> m_SingularityTitleText;
    Handle<CUIText> m_SingularityScoreText;
    Handle<CUIText> m_SingularityTotalScoreText;
    Handle<Image> m_SingularityRankImage;
    // The same arrangement for DM_GUILD_DUNGEON, where ShowGuildDungeonInfo goes on with the
    // presentation.
    Handle<Node> m_GuildDungeonInfo;
    Handle<Node> m_GuildDungeonRankObject;
    Handle<CUIText> m_GuildDungeonTitleText;
    Handle<CUIText> m_GuildDungeonScoreText;
    Handle<Image> m_GuildDungeonRankImage;
    // Shown for DM_IRREGULAR_CHASE while m_InfoRoot is hidden.
    Handle<Node> m_ChaseInfo;
    Handle<CUICharacterThumbnail> m_ChaseBossThumbnail;
    Handle<Slider> m_ChaseBossHpSlider;
    Handle<CUIText> m_ChaseBossHpTextProgress;
    Handle<Node> m_ChaseBossKill;
    // Optional, and used when the labelled block is not. Where the layout lacks it, the licence
    // modes write to m_DungeonNameText.
    Handle<Text> m_PveDungeonNameText;
    // Optional, and also the sign that the layout has the PVE counters at all: SetPveCounters
    // returns at once without it.
    Handle<Text> m_ClearTimeText;
    Handle<CUIResultGuildDungeon> m_ResultGuildDungeon;
    // Set for both guild raid boss modes with time, MVP, damage, points and remaining HP.
    Handle<CUIResultGuildRaid> m_ResultGuildRaid;
    Handle<CUIResultChase> m_ResultChase;
    // SetPveCounters hides this in each mode, including the gold mode.
    Handle<Node> m_PveRewardGoldDefaultObj;
    Handle<Node> m_PveGoldItem;
    // The sum of the credit lines, while the next field takes the item lines of the same gold run.
    Handle<Text> m_PveGoldRewardCount;
    Handle<Text> m_PvGoldModeEXPRewardCount;
    Handle<Text> m_PveGoldMonsterCount;
    Handle<Text> m_PveBossMonsterCount;
    // Shown in the experience mode and hidden in the others.
    Handle<Node> m_PveRewardExpDefaultObj;
    Handle<Node> m_PveExpItem;
    // The item lines added up as one number, so lines of 10 and 5 read "x 15".
    Handle<Text> m_PveExpRewardCount;
    Handle<Text> m_PveExpItemCount;
    Handle<Text> m_PveExpBossItemCount;
    // Hidden while the information of a won battle is being filled in.
    Handle<Node> m_ButtonsObj;
    Handle<CUIButton> m_InfoNextButton;
    // Its visibility is also an input: SetButtonTicket shows a cost only on a button that is in
    // sight.
    Handle<Button> m_RetryButton;
    // The badge with its icon and text shows the price of another entry, such as "-5".
    Handle<Node> m_RetryButtonTicketObject;
    Handle<Image> m_RetryButtonTicketImage;
    Handle<Text> m_RetryButtonTicketText;
    // Shown by the common layout, then limited by the mode: MoveToField, a missing next stage, a
    // used-up daily limit or an opening day can each hide it, depending on the mode.
    Handle<Button> m_NextButton;
    // Belongs to DM_NORMAL stages with MoveToField, where no next stage is offered.
    Handle<CUIButton> m_NextAreaButton;
    Handle<Node> m_NextButtonTicketObject;
    Handle<Image> m_NextButtonTicketImage;
    Handle<Text> m_NextButtonTicketText;
    // Entries left and daily limit, such as "2/3". Filled by SetDefaultModeInfo for a LimitCount
    // above 0, so the modes with a case of their own do not show it.
    Handle<Node> m_RetryButtonLimitCountObject;
    Handle<Text> m_RetryButtonLimitCountText;
    Handle<Node> m_NextButtonLimitCountObject;
    Handle<Text> m_NextButtonLimitCountText;
    // Hidden both on reset and in Initialize; the guild raid modes show it again unless the battle
    // was an exercise.
    Handle<CUIButton> m_GuildRaidBattleRecordButton;
    Handle<CUIButton> m_ChaseBattleRecordButton;
    // The save, delete and deck buttons of both boss modes start hidden in the common layout, so a
    // record from one mode cannot be handled on another mode's page.
    Handle<Node> m_WorldBossSaveDataButton;
    Handle<Node> m_WorldBossDeleteDataButton;
    Handle<Node> m_WorldBossSaveDeck;
    Handle<Node> m_VictoryHomeButton;
    Handle<Node> m_SingularitySaveDeck;
    Handle<Node> m_SingularitySaveDataButton;
    Handle<Node> m_SingularityDeleteDataButton;
    // Optional; Initialize closes it so that it does not cover a new result.
    Handle<CUIScenarioDungeonStartPopup> m_ScenarioDungeonStartPopup;
    // Optional; its banners are hidden at the start of each result, won or lost.
    Handle<CUIGuideQuestGroup> m_GuideQuestGroup;

    // Filled before Open and kept through a won result. Initialize empties all three lists after a
    // loss, and OnClose does so in each case.
    std::vector<Shared<CUIRewardInfo>> m_CUIRewardInfoList;
    std::vector<Shared<CUIRewardInfo>> m_DailyRewardInfoList;
    std::vector<Shared<CUIRewardInfo>> m_SideStoryRewardInfoList;
    // Passed to m_DungeonMissionInfo together with the list below, which marks what is new.
    std::vector<uint8_t> m_MissionClears;     ///< 1 for a cleared mission.
    std::vector<uint8_t> m_NewMissionClears;  ///< 1 for one cleared in this battle.
    OrderedMap<int, int> m_PrevCharacterPieces;
    // Taken from the scene once in Open, so the page keeps to one dungeon. Empty without a scene.
    Row<CDungeonTemplet> m_DungeonTemplet;
    int m_nHiddenKillCount = 0;
    int m_nHiddenBossKillCount = 0;
    Shared<CWebRES_DungeonComplete> m_ResDungeonComplete;  ///< The answer being shown, or null.
    // Looked up again in each Open; null without a dungeon or without a progress record.
    Shared<CDungeonData> m_CurrentDungeonData;
    bool m_IsClear = false;
    bool m_IsDirectExit = false;  ///< The next button leaves in place of showing the rewards.
    // True when the dungeon has missions and the layout can list them, whether or not any was
    // cleared.
    bool m_HaveMission = false;
    // Set by Initialize from the dungeon's mode; false for an empty row.
    bool m_IsAdventure = false;
    // Carries a lost repeat run from Open to OnOpen, which clears it as it reads it.
    bool m_CheckRepeatOnOpen = false;
    Handle<CUIAdventureAreaStarRewardAndNextPopup> m_NextAreaPopup;
    // Replaced by an empty handle when the window closes, so no countdown of an old result is
    // kept.
    RoutineHandle m_CoAutoContinueCount;
    std::string m_RepeatRewardInfoString;  ///< Why a repeat run ended.

    // Members and click handlers are listed by name, so a rename has to be made here too. Optional
    // marks handles the layout may lack, such as m_DungeonMissionInfo, and code that calls into
    // one has to test it first.
    REFLECT(CUIResultWindow, m_ResultReward, m_ContributionPopup, m_ContributionScrollPopup, m_TweenGroupPlayer,
            m_SingularityTweenGroupPlayer, m_GuildDungeonTweenGroupPlayer, m_ResultInfoRoot, m_InfoRoot,
            m_MissionStarRoot, m_MissionStarObjs, m_MissionStarStartEffectObjs, m_MissionStarLoopEffectObjs,
            m_VictoryEffectObj, m_BattleWinResultToggle, m_LeftTopUIObj, m_DungeonInfoRoot, Optional(m_DungeonNameText),
            m_TimeText, m_TurnRoot, m_TurnCountText, m_AccountRoot, m_AccountLevelUpObj, m_AccountLevelUpGageObj,
            m_AccountLevelText, m_AccountCurrentExpText, m_AccountNextExpText, m_AccountExpGaugeSlider, m_MVPText,
            Optional(m_DungeonMissionInfo), m_Effects, m_AutoContinueObject, m_AutoContinueOn, m_AutoContinueOff,
            m_AutoContinueCountText, m_ExerciseObject, m_FailMenu, m_PveInfo, m_StageInfo, m_RankInfo, m_RankImageRoot,
            m_TotalDamageText, m_RankImages, m_EventBossInfo, m_EventBossDungeonName, m_EventBossTimeText,
            m_EventBossTurnText, m_EventBasePointText, m_EventBossTeamBonusObj, m_EventBossTeamBonusTitle,
            m_EventBossTeamBonusValue, m_EventBossEntrance, m_EventBossDifficultyTitle, m_EventBossDifficultyValue,
            m_EventBossClear, m_EventBossClearTitle, m_EventBossClearValue, m_EventBossTotalBonusPoint,
            m_EventBossTotalBonusPointValue, m_EventBossResultPointText, m_SingularityInfo, m_SingularityNewRecord,
            m_SingularityRankObject, m_SingularityTitleText, m_SingularityScoreText, m_SingularityTotalScoreText,
            m_SingularityRankImage, m_GuildDungeonInfo, m_GuildDungeonRankObject, m_GuildDungeonTitleText,
            m_GuildDungeonScoreText, m_GuildDungeonRankImage, m_ChaseInfo, m_ChaseBossThumbnail, m_ChaseBossHpSlider,
            m_ChaseBossHpTextProgress, m_ChaseBossKill, Optional(m_PveDungeonNameText), Optional(m_ClearTimeText),
            m_ResultGuildDungeon, m_ResultGuildRaid, m_ResultChase, m_PveRewardGoldDefaultObj, m_PveGoldItem,
            m_PveGoldRewardCount, m_PvGoldModeEXPRewardCount, m_PveGoldMonsterCount, m_PveBossMonsterCount,
            m_PveRewardExpDefaultObj, m_PveExpItem, m_PveExpRewardCount, m_PveExpItemCount, m_PveExpBossItemCount,
            m_ButtonsObj, m_InfoNextButton, m_RetryButton, m_RetryButtonTicketObject, m_RetryButtonTicketImage,
            m_RetryButtonTicketText, m_NextButton, m_NextAreaButton, m_NextButtonTicketObject, m_NextButtonTicketImage,
            m_NextButtonTicketText, m_RetryButtonLimitCountObject, m_RetryButtonLimitCountText,
            m_NextButtonLimitCountObject, m_NextButtonLimitCountText, m_GuildRaidBattleRecordButton,
            m_ChaseBattleRecordButton, m_WorldBossSaveDataButton, m_WorldBossDeleteDataButton, m_WorldBossSaveDeck,
            m_VictoryHomeButton, m_SingularitySaveDeck, m_SingularitySaveDataButton, m_SingularityDeleteDataButton,
            Optional(m_ScenarioDungeonStartPopup), Optional(m_GuideQuestGroup), Optional(m_NextAreaPopup),
            OnBtnNextReward, OnBtnExit, OnBtnRetry, OnBtnNextDungeon, OnClickNextArea, OnClickHome,
            OnBtnMoveCharacterInfo, OnBtnMoveRecruit, OnClickHideUI, OnClickBattleWinResultToggle, OnBtnWorldBossSave,
            OnBtnWorldBossClear, OnClickWorldBossSaveDeck, OnClickSingularitySave, OnClickSingularityClear,
            OnClickSingularitySaveDeck, OnBtnGuildRaidBattleRecord, OnBtnChaseBattleRecord, OnClickContribution,
            OnClickAutoContinue)
};
