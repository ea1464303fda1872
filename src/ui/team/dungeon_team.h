#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/stage_enums.h"
#include "data/table.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_settings.h"
#include "ui/framework/window.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDungeonData;
class CDungeonTeamBanInfo;
class CShopProductData;
class CUIGuildRaidGeisSlotScrollView;
class CUIBuffImmuneToolTip;
class CUIButton;
class CUIRuinIslandDungeonTeamInfo;
class CUIPvpEnumyTeam;
class CUITeamSettingChaseBossInfoItem;
class CUITeamSettingGuildRaidSubBossInfoItem;
class CUIDisplayItem;
class CUIDungeonMissionInfo;
class CUIMonsterScrollView;
class CUIMonsterScrollViewCell;
class CUIMonsterScrollViewV2;
class CUIMonsterScrollViewV2Cell;
class CUIMonsterSlotData;
class CUIGuideQuestGroup;
class CUIRewardItemSlotData;
class CUIRewardScrollView;
class CUISingularityInfo;
class CUITeamSetting;
class CUIToggle;
class CUIToggleGroup;
class Image;
class RawImage;
class Text;
class Texture;
struct CDungeonTemplet;
struct CUIDungenResultData;
struct CWebRES_DungeonUseSweepTicket;

/// The one pre-battle window: every battle mode opens it through an entry point of its own, and the menu opens it as
/// the plain deck editor. It shows the enemy, the rewards, the entry cost and the battle power, holds the deck editor,
/// and starts a battle, a sweep or a repeat series. Leaving saves the decks that changed since the mode was opened.
class CUIDungeonTeam : public CUIWindow {
public:
    static constexpr int64_t CHARACTER_TEMP_UID = 99999996;
    static constexpr float MessageSeconds = 2;

    // Entry points

    void OpenDeckSetting(bool isNewWindow);
    void Open(Shared<CDungeonData> data, Shared<Texture> bgTexture = nullptr);
    void OpenPveRemains(int nFloorID);
    void OpenPvpAttack(std::string strMatchUserUID, bool bRevenge, int nMatchNum);
    void OpenPvpDefence();
    void OnGuildRiad(Shared<CDungeonData> data, std::vector<int64_t> alreadyUsed);
    void OpenGuildDungeon(Shared<CDungeonData> data) { OpenMode(DUNGEON_TEAM_TYPE::GuildDungeon, std::move(data)); }
    void OpenEvent(Shared<CDungeonData> data) { OpenMode(DUNGEON_TEAM_TYPE::Event, std::move(data)); }
    void OpenAdventureLicense(Shared<CDungeonData> data) {
        OpenMode(DUNGEON_TEAM_TYPE::AdventureLicense, std::move(data));
    }
    void OpenInfiltrate(Shared<CDungeonData> data) { OpenMode(DUNGEON_TEAM_TYPE::Infiltrate, std::move(data)); }
    void OpenChase(Shared<CDungeonData> data) { OpenMode(DUNGEON_TEAM_TYPE::Chase, std::move(data)); }
    void OpenZivodo(Shared<CDungeonData> data) { OpenMode(DUNGEON_TEAM_TYPE::Zivodo, std::move(data)); }
    void OpenRuinIslandBattle(Shared<CDungeonData> data);
    void OpenMonadGateNode(Shared<CDungeonData> data, bool blindCubeInfo);
    void OpenSingularity(Shared<CDungeonData> data, bool bMockBattle = false);

    // What the start flows and the deck editor read

    Shared<CCharacterDeck> CurrentSelectTempDeck() const { return CPlayer::Deck().CurrentCharacterDeck(); }
    bool IsPvpDefenceBlindSet() const;
    int SelectDungeonID() const;
    bool IsSingularityMockBattle() const { return m_bSingularityMockBattle; }
    bool IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE type) const {
        return type == m_eDungeonTeamType || type == m_eOldDungeonTeamType;
    }
    Row<CDungeonTemplet> CurrentDungeonTemplet() const;
    /// The rules of the team on show, or null.
    CDungeonTeamBanInfo* BanInfo() const;

    /// A new deck snapshot, then the opening again.
    void UpdateUI();
    /// Copies every deck, without supporters, as the baseline of the next save.
    void InitTempDeck();
    void UpdateRewardMonsterToggleOn(int index);
    void OnChangeDeckNumGuildMainBoss();
    /// The geis point rate and the geis chosen for the current deck, before a main boss.
    void ShowChosenGeis();
    void SetValueEmpty();
    void RefreshGuideQuestGroup();

    // Set-ups of the modes

    void OnOpenDeckSetting();
    void OnOpenDefaultDungeon();
    void OnOpenPveRemains();
    void OnOpenPvPAttack();
    void OnOpenPvPDefence();
    void OnOpenGuildRaid();
    void OnOpenGuildDungeon();
    void OnOpenRuinIslandBattle();
    void OnOpenAdventureLicense();
    void OnOpenInfiltrate();
    void OnOpenChase();
    void OnOpenMonadGateNode();
    void OnOpenSingularity();

    // Enemies and rewards

    void SetMonster(Row<CDungeonTemplet> dungeon);
    /// The enemies of several dungeons at once, as on a floor of the remains.
    void SetMonster(const std::vector<int>& dungeonIDs);
    void SetBoss(std::vector<Shared<CUIMonsterSlotData>>& monsters);
    void SetMonsterMonad(const std::vector<Shared<CUIMonsterSlotData>>& monsters);
    void SetBossMonad(const Shared<CUIMonsterSlotData>& boss);
    void SetMonsterRuinIslandNormal(const std::vector<Shared<CUIMonsterSlotData>>& monsters);
    void SetBossRuinIslandNormal(const Shared<CUIMonsterSlotData>& boss);
    void UpdateBossImmuneInfoButtonArrow(bool shown);
    /// The rewards of the current exploration battle, raised by the island's gifts and crafts.
    void SetRuinIslandRewardItemSlots(Row<CDungeonTemplet> dungeon);
    static void SetSlotDataGiftEffectionCount(const std::vector<Shared<CUIRewardItemSlotData>>& slots,
                                              bool teamBuffIgnore);
    void InitRightMonsterToggleGroup(bool rewardTab, bool geisTab);
    void SetRewardItemSlots(Row<CDungeonTemplet> dungeon, bool cleared);
    void SetRewardItemSlotsTowers(Row<CDungeonTemplet> dungeon);
    void SetDungeonClearInfo();

    // Entry cost and buttons

    void SetTicketData(TICKET_TYPE ticket, int cost);
    bool CheckRemainPieceDungeonPlayCount() const;
    void IsRestoreFromShop(TICKET_TYPE ticket, int cost);
    void SetTicketButton(TICKET_TYPE ticket, int cost);
    void SetTicketRestoreButton(TICKET_TYPE ticket, int cost, const Shared<CShopProductData>& product);
    void UpdateLimitCountUI(Row<CDungeonTemplet> dungeon);
    void SetStartButtonActive(bool exercise);
    void ShowGuildRaidTicket();
    void SetRepeatBattleButton(int dungeonID);
    static bool IsContinuousBattleLesson();
    void SetRepeatButton(bool bInteractable);

    // Top bar and battle power

    bool UpdateTopTitle(const std::string& title);
    void UpdateTopMenu(DUNGEON_PLAY_MODE playMode, DUNGEON_MODE mode, bool justOpened);
    void SetBattlePower(int power);
    void SetMonadBattlePower(int power);
    void SetRemainsBattlePower(int power);
    void SetPvpBattlePower(int power);
    void SetRuinIslandBattlePower(int power);
    void UpdatePveRemainsTop(bool justOpened);

    // Checks and the start

    bool CheckTeamEnable(bool bCheckDisableMemer);
    bool CheckEnterDungeonTicketChar(int nTicketCount, int nRepeatCount, bool bisSweep);
    bool IsNeedInventoryCheck() const;
    void CheckPieceState(std::function<void()> OnStart);
    void OnClickButtonStartBattle();
    void DoOnClickButtonStartBattle();
    void DungeonStart(int nSceneID, std::function<void()> OnDeckSaveSuccess = {});
    void DoDungeonStart(int nSceneID, std::function<void()> OnDeckSaveSuccess);
    void OnReqDungeonStart(int nSceneID);
    void OnClickExercise();

    // Modes with starts of their own

    void OnClickStartAdventureLicense();
    void OnClickStartInfiltrate();
    void OnClickStartChase();
    /// Saves the monad gate's deck and starts nothing.
    void OnClickStartMonadGateNode();
    void OnClickStartSingularity();
    void OnClickSingularityExerciseButton();
    void OnClickMonadGateStartBattle();
    void OnClickRuinIslandStartBattle();
    void OnClickPveRemainsStart();
    void DoOnClickPveRemainsStart();
    /// Asks to reset a run on another floor first, then starts the window's floor.
    void StartRemainsFloor();
    void OnRemainsStart();

    // Guild and arena

    void OnClickGuildDungeon();
    void OnClickGuildDungeonExercise();
    void OnClickGuildRaid();
    void RunGuildRaid();
    void OnClickGuildRaidExercise();
    /// The geis of a main-boss raid: choosing them, and the list of those owned.
    void OpenGeisSettingPopup();
    void OnClickGuildRaidGeisSettingButton() { OpenGeisSettingPopup(); }
    void OnClickGuildRaidGeisInfoButton();
    /// The raid's geis show on the entry confirmation instead; the button is kept for older layouts.
    void SetGuildRiadGeisInfo() {}
    void OnClickPvPStart(bool bUseAuto);
    void OnClickPvPDefenceDeck();
    void OnClickDefenceBlind();
    void OnClickDefenceBlindSetting();

    // Sweeps, repeat series and automatic continuation

    void OnClickButtonSweep();
    /// The pieces of that character that a sweep run gives, with the event bonus in percent.
    static int GetAddCount(const std::vector<Shared<CUIDisplayItem>>& items, int bonusRate, int id);
    static Shared<CUIDisplayItem> GetDisplayItem(const std::vector<Shared<CUIDisplayItem>>& items, int id);
    void OnClickRepectBattleBtn();
    void OnClickButtonRepectStartBattle();
    void OnClickAutoContinueBattle();
    void DoOnClickAutoContinueBattle();
    Routine CoOnClickPveRemainsStartSafely();
    void ShowInfiltratePanels();
    void ShowMonadPanel();
    Routine CoAutoContinueBattle();
    void OnBtnAutoBattleOption();
    bool CheckAutoContinueDungeonEnter();

    // Tickets

    void OnClickRestoreTicket();
    void ReqBuyTicket(Shared<CShopProductData> data, bool oK);
    void IsRepeatBattleRestoreFromShop(TICKET_TYPE eTicketType, int nValue);
    void RefreshStartButtonByTopmenuCharge();

    // The smaller buttons: records, histories and information

    void OnClickDungeonClearHistory();
    void OnClickGuildRaidDeckRecord();
    void OnClickChaseDeckRecord();
    void OnClickSingularityDeckRecord();
    void OnClickPieceDungeonSetting();
    /// The window again, on its reward page, after the piece targets have changed.
    void RefreshPieceRewards();
    void OnClickBossImmune();
    void OnClickMonadGateEnchantInfoButton();
    void OnClickHideMonadGateEnchantInfoButton();
    void OnClickMonadGateArtifactInfoButton();
    void OnClickSupportReset();
    void OnClickDeckSetting();
    void OnClickInfiltrateInfoButton();
    void OnClickSingularityBossRank();
    void OnClickCPChargeButton();
    void OnClickCloseCPChargeToolTip();
    void OnClickCloseSkillToolTip();
    void OnClickGuildDungeonRank();

    // The window

    TextHash GetWindowNameID() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Team"; }
    std::string GetBgmGroupSound() override { return {}; }
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    bool OnTopMenuBackStep() override;
    void Close() override;

    // The mode

    DUNGEON_TEAM_TYPE m_eDungeonTeamType = DUNGEON_TEAM_TYPE::None;
    DUNGEON_TEAM_TYPE m_eOldDungeonTeamType = DUNGEON_TEAM_TYPE::None;
    Shared<CDungeonData> m_CurrentDungeonData;
    Shared<CDungeonData> m_OldDungeonData;
    bool m_bNewWindow = false;
    bool m_bUseStoryTeam = false;
    bool m_bSingularityMockBattle = false;
    bool m_bOldSingularityMockBattle = false;
    bool m_BlindMonadGateCubeDungeonInfo = false;
    int m_nRemainsFloorID = 0;
    std::string m_PvpMatchUID;
    bool m_bPvpRevenge = false;
    int m_nPvpMatchNum = 0;
    std::vector<int64_t> m_DisableSelectCharacterUIDList;
    CDeck::Decks m_TempCharacterDeck;
    bool m_bUnsavedDecks = false;  ///< The last save of changed decks failed.
    std::function<void()> m_OnEndSavedDeck;
    Shared<Texture> m_EntryBGTexture;
    Shared<CUIMonsterSlotData> m_BossMonsterSlotData;
    std::vector<Shared<CUIRewardItemSlotData>> m_RewardSlotDatas;
    std::vector<int> m_LimitPieceCharacterIDList;
    std::vector<Shared<CShopProductData>> m_TicketProductList;
    int m_nRequireValue = 0;
    std::string TicketName;
    bool m_bAutoContinueContentLock = false;
    /// The tabs of the right-side pages and of the members and chain, gathered from their groups on first use.
    std::vector<Handle<CUIToggle>> m_RewardMonsterToggles;
    std::vector<Handle<CUIToggle>> m_TopCharacterChainToggles;
    bool m_isInit = false;
    double m_ClearDeckReqTime = 0;  ///< Real time of the last history request; 0 before the first.
    float m_ClearDeckReqLimitTime = 3;
    int m_nSupportResetDelay = 0;
    bool m_bEnteringDungeon = false;
    RoutineHandle m_CoRuinIslandBattleStart;
    Vec3 m_AdventureBgBaseScale{1, 1, 1};
    Vec3 m_BGRawImageBaseScale{1, 1, 1};
    Vec2 m_NormalChainSettingPoistion{-260, -30};
    Vec2 m_DeckSettingChainSettingPoistion{350, 0};

    // Layouts

    Handle<Node> m_DeckEditLayout;
    Handle<Node> m_DeckEditChainLayout;
    Handle<Node> m_NormalDungeonLayout;
    Handle<Node> m_PVPLayout;
    Handle<Node> m_CharacterScrollRootObject;
    Handle<RectTransform> m_CharacterScrollViewParentRect;
    Handle<Node> m_DungeonInfoBottomRootObject;
    Handle<Node> m_MainButtonObject;
    Handle<Node> m_SubTabObject;
    Handle<Node> m_ChainToggleObject;
    Handle<CUIToggleGroup> m_TopCharacterChainToggleGroup;
    Handle<Node> m_StoryTeamObj;
    Handle<Node> m_PVPDeffenceDeckDescObject;
    Handle<CUITeamSetting> m_TeamSetting;
    std::vector<Handle<Node>> m_MissionObjs;
    Handle<CUIDungeonMissionInfo> m_DungeonMissionInfo;
    Handle<Node> m_BGRawImage;
    Handle<Node> m_AdventureBg;
    /// The picture behind a window that was opened without one of its own.
    Shared<Texture> m_DefaultBGTexture;

    // The panels of single modes

    Handle<Node> m_InfiltrateItemRootObject;
    std::vector<Handle<Node>> m_InfiltrateItemSlots;
    Handle<Node> m_InfiltrateBuffRootObject;
    Handle<Text> m_InfiltrateUseAntiBodyText;
    Handle<Text> m_InfiltrateErosionRateText;
    Handle<Text> m_InfiltrateApplyBuffText;
    Handle<Node> m_MonadGateRootObject;
    Handle<Text> m_MonadGateEnchantCountText;
    Handle<Text> m_MonadGateArtifactText;
    Handle<Node> m_MonadGateCubeDungeonInfo;
    Handle<Node> m_MonadGateCubeTap;
    Handle<Node> m_GuildRaidBossRootObject;
    Handle<CUIGuildRaidGeisSlotScrollView> m_SelectGeisSlotScrollView;
    Handle<CUIGuildRaidGeisSlotScrollView> m_GeisScrollView;
    Handle<Node> m_GuildRaidButtonsRootObject;
    Handle<Text> m_GuildRaidGeisPointText;
    std::vector<Handle<Image>> m_GuildRaidTicketImage;  ///< The ticket it costs, and the free play.
    Handle<Node> m_GeisSettingButtonObject;
    Handle<Node> m_GuildDungeonInfo;
    Handle<Image> m_GuildDungeonRankImage;
    Handle<Node> m_GuildDungeonRankNull;
    Handle<CUISingularityInfo> m_CUISingularityInfo;
    Handle<Node> m_SingularityClearInfo;
    Handle<Node> m_SingularityBossRankButton;  ///< the season's grade table, beside the saved deck

    // Enemies and rewards

    Handle<CUIToggleGroup> m_MonsterToggleGroup;
    std::vector<Handle<Node>> m_MonsterRewardObj;
    Handle<CUIMonsterScrollViewCell> m_BossScrollCell;
    Handle<CUIMonsterScrollView> m_MonsterScrollView;
    Handle<CUIMonsterScrollViewV2Cell> m_BossScrollCellV2;
    Handle<CUIMonsterScrollViewV2> m_MonsterScrollViewV2;
    std::vector<Handle<CUIMonsterScrollViewCell>> m_GuildRaidSubMonsterCells;
    /// The second list's place as laid out; (0, 0) until a monad battle has saved it.
    Vec2 m_MonsterScrollViewV2RestorePos;
    Handle<Node> m_BossMonsterImmuneInfoButton;
    Handle<Node> m_BossMonsterImmuneInfoButtonArrowObject;
    Handle<Node> m_RewardTextObj;
    Handle<CUIRewardScrollView> m_RewardScrollView;
    Handle<Node> m_BtnDungeonClearInfo;
    Handle<Node> m_BtnGuildRaidClearInfo;

    // Entry cost and buttons

    Handle<CUIButton> m_StartButton;
    Handle<Text> m_StartButtonText;
    Handle<Node> m_ExerciseButton;
    Handle<Node> m_PveRemainButton;
    Handle<Node> m_PvpButton;
    Handle<Node> m_PvpAutoButton;
    Handle<Node> m_PvpDefenceButton;
    Handle<Node> m_PvpDefenceBlindButton;
    Handle<Node> m_PvpDefenceBlindSetButton;
    Handle<Node> m_AutoSellDecompositionSettingButton;
    Handle<Node> m_RepeatButtonObject;
    Handle<Node> m_RepeatSettingButtonObject;
    Handle<CUIButton> m_RepeatBattleButton;
    Handle<Text> m_RepeatBattleText;
    Handle<Node> m_RepeatBattleDisableObject;
    Handle<Node> m_AutoContinueButton;
    Handle<Node> m_AutoContinueButtonLock;
    Handle<Node> m_GuildDungeonButton;
    Handle<Node> m_GuildDungeonExerciseButton;
    Handle<Node> m_GuildRaidButton;
    Handle<Node> m_EventChallengeButton;
    Handle<Node> m_SingularityExerciseButton;
    Handle<Node> m_BtnRuinIslandBattle;
    Handle<CUIRuinIslandDungeonTeamInfo> m_RuinIslandInfo;
    Handle<Node> m_BtnMonadGateBattle;
    Handle<Node> m_BtnSingularityBattle;
    Handle<Text> m_RequireTicketText;
    Handle<Image> m_TicketImage;
    Handle<Node> m_NoEntryObj;
    Handle<Node> m_RestoreTicketObject;
    Handle<Node> m_RestoreTextObject;
    Handle<Node> m_PieceStartTextObject;
    Handle<Node> m_LimitCountObject;
    Handle<Text> m_LimitCountText;
    Handle<Node> m_SideStoryPieceSettingButton;
    Handle<CUIButton> m_BtnFriendSupport;

    // Battle power

    Handle<Node> m_NormalBattlePointObject;
    Handle<Text> m_NormalMyBattlePointText;
    Handle<Image> m_NormalEnemyMarkImage;
    Handle<Text> m_NormalEnemyBattlePointText;
    Handle<Text> m_NormalChargeCPText;
    Handle<Text> m_TeamSettingChargeCPText;
    Handle<Text> m_PVPEnemyBattlePointText;
    Handle<Image> m_PVPEnemyMarkImage;
    Handle<Node> m_CPChargeToolTipRoot;
    Handle<Node> m_SkillToolTipRoot;
    Handle<Node> m_GuildDungeonToolTip;
    Handle<CUITeamSettingChaseBossInfoItem> m_ChaseBossInfoItem;
    Handle<CUITeamSettingGuildRaidSubBossInfoItem> m_GuildRiadSubBossInfoItem;
    Handle<Node> m_ChaseDeckLoadButton;
    Handle<CUIPvpEnumyTeam> m_PvpEnumyTeam;
    Handle<CUIBuffImmuneToolTip> m_BuffImmuneToolTip;
    Handle<Node> m_MonadEnchantToolTip;
    Handle<Text> m_MonadEnchantStat;
    Handle<Text> m_MonadEnchantBuff;
    Handle<Node> m_StatContentRect;
    Handle<Node> m_BuffContentRect;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnUpdateSafeScale(Vec3 scale) override;

private:
    void OpenMode(DUNGEON_TEAM_TYPE type, Shared<CDungeonData> data);
    /// The part of every opening before the window manager opens the window.
    void CommonOpening(DUNGEON_TEAM_TYPE type, const std::function<void()>& store);
    void Initialize();
    void SetLayoutActive(DUNGEON_TEAM_TYPE type);
    /// The campaign scenery of the dungeon's area, or an event's map.
    void ShowAdventureBg();
    void ShowOnlyPage(int index);
    /// Turns on the tab of that index among the toggles of a group, gathered once, and turns off the others.
    static void TurnOnTab(Handle<CUIToggleGroup> group, std::vector<Handle<CUIToggle>>& toggles, int index);
    /// The members' tab shows the team with its power and quests; the chain's tab shows the chain order.
    void ShowMembersOrChain(bool members);
    void ShowAllPages(bool shown);
    void ShowOnlyMission(int index);
    /// Re-opens the remembered mode through its entry point.
    void ReopenRememberedMode();
    void ReturnToOpener(Shared<CDungeonData> dungeon);
    void SetRepeatBattleInteractable(bool interactable);
    void LocalStart();
    bool IsExerciseTower(Row<CDungeonTemplet> dungeon) const;
    void NoteCurrentDungeon() const;
    void BuildBattleTutorialTeam() const;
    void SetPVPButton();
    void OpenRepeatBattlePopup(REPEATBATTLE_TAB_TYPE page, int dungeonID);
    /// The team's power beside the recommended one, coloured by comparing `compared` with it.
    void ShowBattlePower(std::optional<int> recommended, int shown, int compared);
    void Message(std::string_view key) const;
    /// Whether the shop offers another entry to the piece dungeons now. A shop list that is not current is asked for
    /// again and counts as none until it comes.
    static bool IsPieceEntryBuyable();

    /// Sends the decks that differ from the snapshot; true when nothing had to go or the service took them. Only a
    /// save that was taken moves the snapshot on, so that edits of a failed one go out with the next.
    /// `requestLock` false leaves the other windows usable while the save is under way.
    static RoutineOf<bool> CoSaveDecks(Handle<CUIDungeonTeam> window, bool requestLock = true);
    static Routine CoDoDungeonStart(Handle<CUIDungeonTeam> window, int sceneID, std::function<void()> onDeckSaved);
    static Routine CoroutineDungeonStart(Handle<CUIDungeonTeam> window, int sceneID);
    static Routine CoMonadGateBattleStart(Handle<CUIDungeonTeam> window);
    /// 1 starts a series, 2 sweeps; anything else does nothing.
    static Routine CoRepeatBattleChoice(Handle<CUIDungeonTeam> window, Shared<WindowResult<int>> result);
    static Routine CoRuinIslandBattleStart(Handle<CUIDungeonTeam> window);
    static Routine SweepDungeonStart(Handle<CUIDungeonTeam> window);
    static Routine ShowSweepEffect(Handle<CUIDungeonTeam> window, Shared<CUIDungenResultData> result);
    static Routine ReqDungeonClearDeckInfo(Handle<CUIDungeonTeam> window, int dungeonID);
    static Routine CoDelayTime(Handle<CUIDungeonTeam> window);
    static Routine CoOpenGeisPopup(Handle<CUIDungeonTeam> window);

    Handle<CUIGuideQuestGroup> m_GuideQuestGroup;

    REFLECT(CUIDungeonTeam, Optional(m_GuideQuestGroup), m_DeckEditLayout, Optional(m_DeckEditChainLayout),
            m_NormalDungeonLayout, Optional(m_PVPLayout), m_CharacterScrollRootObject,
            Optional(m_CharacterScrollViewParentRect), m_DungeonInfoBottomRootObject, m_MainButtonObject,
            Optional(m_SubTabObject), Optional(m_ChainToggleObject), Optional(m_TopCharacterChainToggleGroup),
            Optional(m_StoryTeamObj), Optional(m_PVPDeffenceDeckDescObject), m_TeamSetting, m_MissionObjs,
            Optional(m_DungeonMissionInfo), Optional(m_BGRawImage), Optional(m_AdventureBg),
            Optional(m_DefaultBGTexture), Optional(m_InfiltrateItemRootObject), m_InfiltrateItemSlots,
            Optional(m_InfiltrateBuffRootObject), Optional(m_InfiltrateUseAntiBodyText),
            Optional(m_InfiltrateErosionRateText), Optional(m_InfiltrateApplyBuffText), Optional(m_MonadGateRootObject),
            Optional(m_MonadGateEnchantCountText), Optional(m_MonadGateArtifactText),
            Optional(m_MonadGateCubeDungeonInfo), Optional(m_MonadGateCubeTap), Optional(m_GuildRaidBossRootObject),
            Optional(m_SelectGeisSlotScrollView), Optional(m_GeisScrollView), Optional(m_GuildRaidButtonsRootObject),
            Optional(m_GuildRaidGeisPointText), m_GuildRaidTicketImage, Optional(m_GeisSettingButtonObject),
            Optional(m_GuildDungeonInfo), Optional(m_GuildDungeonRankImage), Optional(m_GuildDungeonRankNull),
            Optional(m_CUISingularityInfo), Optional(m_SingularityClearInfo), Optional(m_SingularityBossRankButton),
            Optional(m_MonsterToggleGroup), m_MonsterRewardObj, Optional(m_BossScrollCell),
            Optional(m_MonsterScrollView), Optional(m_BossScrollCellV2), Optional(m_MonsterScrollViewV2),
            m_GuildRaidSubMonsterCells, Optional(m_BossMonsterImmuneInfoButton),
            Optional(m_BossMonsterImmuneInfoButtonArrowObject), Optional(m_RewardTextObj), Optional(m_RewardScrollView),
            Optional(m_BtnDungeonClearInfo), Optional(m_BtnGuildRaidClearInfo), m_StartButton, m_StartButtonText,
            Optional(m_ExerciseButton), Optional(m_PveRemainButton), Optional(m_PvpButton), Optional(m_PvpAutoButton),
            Optional(m_PvpDefenceButton), Optional(m_PvpDefenceBlindButton), Optional(m_PvpDefenceBlindSetButton),
            Optional(m_AutoSellDecompositionSettingButton), Optional(m_RepeatButtonObject),
            Optional(m_RepeatSettingButtonObject), Optional(m_RepeatBattleButton), Optional(m_RepeatBattleText),
            Optional(m_RepeatBattleDisableObject), Optional(m_AutoContinueButton), Optional(m_AutoContinueButtonLock),
            Optional(m_GuildDungeonButton), Optional(m_GuildDungeonExerciseButton), Optional(m_GuildRaidButton),
            Optional(m_EventChallengeButton), Optional(m_SingularityExerciseButton), Optional(m_BtnRuinIslandBattle),
            Optional(m_RuinIslandInfo), Optional(m_BtnMonadGateBattle), Optional(m_BtnSingularityBattle),
            m_RequireTicketText, m_TicketImage, Optional(m_NoEntryObj), m_RestoreTicketObject, m_RestoreTextObject,
            Optional(m_PieceStartTextObject), Optional(m_LimitCountObject), Optional(m_LimitCountText),
            Optional(m_SideStoryPieceSettingButton), Optional(m_BtnFriendSupport), Optional(m_NormalBattlePointObject),
            Optional(m_NormalMyBattlePointText), Optional(m_NormalEnemyMarkImage),
            Optional(m_NormalEnemyBattlePointText), Optional(m_NormalChargeCPText), Optional(m_TeamSettingChargeCPText),
            Optional(m_PVPEnemyBattlePointText), Optional(m_PVPEnemyMarkImage), Optional(m_CPChargeToolTipRoot),
            Optional(m_SkillToolTipRoot), Optional(m_GuildDungeonToolTip), Optional(m_BuffImmuneToolTip),
            Optional(m_ChaseBossInfoItem), Optional(m_GuildRiadSubBossInfoItem), Optional(m_ChaseDeckLoadButton),
            Optional(m_PvpEnumyTeam), Optional(m_MonadEnchantToolTip), Optional(m_MonadEnchantStat),
            Optional(m_MonadEnchantBuff), Optional(m_StatContentRect), Optional(m_BuffContentRect),
            OnClickDungeonClearHistory, OnClickGuildRaidDeckRecord, OnClickChaseDeckRecord,
            OnClickSingularityDeckRecord, OnClickPieceDungeonSetting, OnClickBossImmune,
            OnClickMonadGateEnchantInfoButton, OnClickHideMonadGateEnchantInfoButton,
            OnClickMonadGateArtifactInfoButton, OnClickSupportReset, OnClickDeckSetting, OnClickInfiltrateInfoButton,
            OnClickSingularityBossRank, OnClickCPChargeButton, OnClickCloseCPChargeToolTip, OnClickCloseSkillToolTip,
            OnClickGuildDungeonRank, OnClickButtonStartBattle, OnClickExercise, OnClickRepectBattleBtn,
            OnClickAutoContinueBattle, OnClickRestoreTicket, UpdateRewardMonsterToggleOn, OnClickPveRemainsStart,
            OnClickMonadGateStartBattle, OnClickRuinIslandStartBattle, OnClickSingularityExerciseButton,
            OnClickStartSingularity, OnClickGuildDungeon, OnBtnAutoBattleOption, OnClickGuildDungeonExercise,
            OnClickGuildRaid, OnClickGuildRaidExercise, OnClickGuildRaidGeisSettingButton,
            OnClickGuildRaidGeisInfoButton, SetGuildRiadGeisInfo, OnClickPvPStart, OnClickPvPDefenceDeck,
            OnClickDefenceBlind, OnClickDefenceBlindSetting)
};
