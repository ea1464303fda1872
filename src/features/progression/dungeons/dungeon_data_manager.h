#pragma once

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "data/characters/character_records.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/enums/menu_enums.h"
#include "data/guild/guild_records.h"
#include "engine/scene/routine.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "foundation/singleton.h"
#include "net/wire/deck_records.h"
#include "net/wire/reward_records.h"
#include "player/player_enums.h"

#include <functional>

class CUIMonsterSlotData;
class CUIRewardItemSlotData;
struct CCharacterTemplet;
struct CAreaTemplet;
struct CDungeonPVEGroupTemplet;
struct CEventDungeonTemplet;
struct CGuildDungeonLevelTemplet;
struct CSideStoryTemplet;

/// What finishing in few turns earns. A count of 0 is no bonus.
struct PveTurnBonus {
    int Count = 0;
    std::string Name;
    std::string Icon;
};

struct PieceReward {
    int CharacterID = 0;
    int Count = 0;
};

/// The account's progress through every kind of dungeon. A dungeon is open exactly when it has a record here, and
/// cleared when that record counts a clear. Plain pointers that it returns are null for "none", and not to be kept.
class CDungeonDataManager : public Singleton<CDungeonDataManager>, public EnableShared<CDungeonDataManager> {
public:
    using Callback = std::function<void()>;

    static constexpr int64_t TowerResetLockTicks = 30 * TimeSpan::TicksPerMinute;
    static constexpr bool IsSupportBattleTutorial = true;

    CDungeonDataManager();

    // Opening and clearing

    /// Rebuilds the records from the server's list, and opens what follows from it.
    void Initialize(const std::vector<WSDungeonData>& dungeons, const std::vector<WSAreaRewardData>& areaRewards = {},
                    const std::vector<WSTempletDungeonTeamConditionData>& teamConditions = {});

    /// Stores or replaces a record. A level of a repeatable mode that the player has not reached stays closed.
    void SetDungeonData(const WSDungeonData& data);
    /// Opens a dungeon, whatever its level. False if it is open already or cannot be.
    bool SetDungeonNextData(int dungeonID, const std::optional<WSDungeonData>& data = {});
    /// Opens the story dungeons that wait for this one. Gives the last other area that this reached, or 0.
    int SetOpenDungeonFromClearID(Row<CDungeonTemplet> cleared);

    /// Null while closed. Farming dungeons share one level, and open or clear here as it allows.
    Shared<CDungeonData> GetDungeonData(int dungeonID);
    bool IsDungeonClear(int dungeonID);
    bool CheckFirstDungeonClear(int dungeonID) { return IsDungeonClear(dungeonID); }
    MissionFlags GetDungeonMissionClears(int dungeonID);
    MissionFlags GetDungeonCopyMissionClears(int dungeonID) { return GetDungeonMissionClears(dungeonID); }

    /// One won battle.
    void UpdateDungeonClearData(int dungeonID, MissionFlags missions);
    void UpdateDungeonSweepClearData(int dungeonID, int count);

    /// The first list given for a dungeon stays.
    void AddClearDeckData(int dungeonID, std::vector<WSDungeonClearDeckData> decks);
    const std::vector<WSDungeonClearDeckData>* GetDungeonClearDeckHistory(int dungeonID) const;
    const std::vector<int>* GetDungeonConditionIDList(int dungeonID) const;

    // Modes

    static bool IsPve(DUNGEON_MODE mode) { return IsPveMode(mode); }
    static bool IsGold(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_GOLD; }
    static bool IsExp(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_EXP; }
    static bool IsMonad(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_MONAD_BATTLE_1; }
    /// Neither the tutorial's id nor the one that stands for "none chosen".
    static bool IsValidDungeon(int dungeonID);
    static CONTENT_LOCK_TYPE GetContentLockTypeByDungeonMode(DUNGEON_MODE mode);
    bool IsOpenDungeonMode(DUNGEON_MODE mode);

    // The story

    static bool IsStoryAreaGroup(AREA_GROUP_TYPE group);
    static bool IsOriginStoryAreaGroup(AREA_GROUP_TYPE group);
    static bool TryGetStoryTypeByDungeonID(int dungeonID, STORY_TYPE& story);
    static bool IsMainStoryDungeon(int dungeonID);
    static bool IsOriginStoryDungeon(int dungeonID);
    static bool IsPlayableStoryDungeonData(const Shared<CDungeonData>& dungeon, STORY_TYPE story);
    static bool HasClearedOriginStoryDungeon();
    static int GetLastPlayableStoryDungeonID(STORY_TYPE story);
    static int GetDefaultStoryDungeonIDFromArea(int areaID);

    static bool CanMoveStoryArea(int areaID, bool showMessage);
    static bool CanMoveStoryDungeon(int dungeonID, bool showMessage);
    static void ShowStoryDungeonLockMessage(Row<CDungeonTemplet> dungeon);
    static void ShowStoryAreaLockMessage(Row<CAreaTemplet> area);

    bool IsOpenArea(int areaID) const;
    bool IsAreaClear(int areaID);
    /// These four give a dungeon's id, or 0.
    int GetDungeonLastDataFromArea(int areaID);
    int GetNearestDungeonID(int dungeonID);
    int GetNormalDungeonLastData();
    int GetNormalDungeonLastAreaCheckData();
    int GetClearStageCount() const;

    static int GetFirstArea(AREA_GROUP_TYPE group, int seasonID);
    bool IsOpenAreaFromSeason(AREA_GROUP_TYPE group, int seasonID, int& firstAreaID) const;
    /// The group flag makes no difference.
    bool IsOpenAreaAndMsgFromSeason(AREA_GROUP_TYPE group, int seasonID, std::string& message,
                                    bool isGroup = false) const;
    static std::string GetOpenAreaMessage2(int seasonID, AREA_GROUP_TYPE group);
    std::string GetOpenAreaMessage(int areaID, AREA_GROUP_TYPE group, bool isGroup) const;
    static std::string GetOpenDungeonMessage(int dungeonID);

    /// The areas whose opening the map has still to show. They are kept on the device, for all its accounts.
    static void SaveNewOpenedArea(int areaID) { SaveNewOpenedAreaList({areaID}); }
    static void SaveNewOpenedAreaList(std::vector<int> areaIDs);
    static std::vector<int> GetNewOpenedAreaList();
    static void RemoveNewOpenedArea(int areaID);
    static void ClearNewOpenedAreaList();

    // The battle tutorial

    /// Despite its name, the id of the dungeon to start with.
    static int GetBattleTutorialAreaID();
    static bool IsBattleTutorialArea(int areaID);
    static bool IsBattleTutorialSimulation(int dungeonID);
    static bool IsBattleTutorialSimulation(Row<CDungeonTemplet> dungeon);
    static int GetDungeonUIType(AREA_GROUP_TYPE group);
    static bool IsOpenBattleTutorial();
    bool IsAllGetBattleTutorial() const;
    bool IsAllClearBattleTutorial();

    // Stars and their rewards

    int GetCurrentStarCount(int areaID) const;
    int GetCurrentStarCount(const std::vector<int>& dungeonIDs);
    int GetCurrentStarCountSideStory(int sideStoryID) const;
    int GetCurrentStarCountEventDungeon(int areaID) const { return GetCurrentStarCount(areaID); }

    /// The steps already taken, counted from 0.
    const std::vector<int>* GetAreaRewardData(int areaID) const { return m_dicAreaClearReward.Find(areaID); }
    void SetAreaRewardData(const WSAreaRewardData& data);
    void SetRewardData(int areaID, int step);
    bool CanGetAreaRewardData(int areaID) const;
    bool IsStarRewardEventDungeon(int areaID) const { return CanGetAreaRewardData(areaID); }
    void UpdateAdventureStartRewardList(int areaID);
    void UpdateEventStarRewardList(int areaID);

    /// Leaves out the steps that need no stars.
    bool IsAreaRedDot(int areaID) const;
    bool IsAreaGroupRedDot(AREA_GROUP_TYPE group, int seasonID) const;
    bool IsNoticeNewMainStory() const { return !NewAreaStarRewardList.empty(); }
    bool IsNoticeOriginStory() const { return !AreaStarRewardList.empty(); }
    bool IsNoticeAdventureLobbyCheck() const { return IsNoticeNewMainStory() || IsNoticeOriginStory(); }
    bool IsNoticeCategoryEventDungdonStarReward() const { return !EventDungeonStarRewardList.empty(); }
    /// Single events carry no such mark.
    bool IsNoticeCategoryEventDungdonStarReward(int) const { return false; }
    bool IsNoticeCategoryEventDungdonAreaStarReward(int areaID) const;

    // Side stories

    void InitializeSideStory(bool manual = false, Callback onEnd = {});
    /// Takes the list that the side-story scheduler delivered.
    void SetSideStoryItems(const std::vector<Shared<ISimpleSchedulerData>>& items);
    bool IsOpenSideStory(int sideStoryID);
    bool IsSideStoryAllClear(int sideStoryID);
    bool IsSideStoryAllClear(int sideStoryID, int& maxStars, int& stars);
    int GetSideStoryRewardData(int sideStoryID) const { return m_dicSideStoryStarReward.ValueOr(sideStoryID); }
    void SetSideStroyRewardData(int sideStoryID);
    void UpdateSideStoryStarRewardList(int sideStoryID);
    /// Side stories give no rewards for stars.
    bool IsStarRewardSideStory(int) const { return false; }

    bool IsNoticeSideStoryStarReward(int sideStoryID) const;
    bool IsNoticeNewOpenSideStory(int sideStoryID) const;
    bool IsNoticeNewImgRedDotSideStory(int sideStoryID) const;
    bool IsNoticeCategorySideStoryStarReward(int category) const;
    bool IsNoticeCategorySideStoryImgReward(int category) const;
    bool IsNoticeSideStoryLobbyCheck() const;
    Row<CSideStoryTemplet> GetFirstOpenSideStory() const;

    void LoadNewOpenSideStory();
    void SaveNewOpenSideStory(const std::vector<int>& sideStoryIDs);
    void DeleteOpenSideStory(int sideStoryID);
    void LoadSideStoryRewarded();
    void SaveRewardedSideStory(int sideStoryID);
    void DeleteRewardedSideStory(int sideStoryID);

    static void LobbyCheckNewSideStoryOpen(Callback onEnd = {}) { RecruitCheckNewSideStoryOpen(0, std::move(onEnd)); }
    static void ResultCheckNewSideStoryOpen(Callback onEnd = {}) { RecruitCheckNewSideStoryOpen(0, std::move(onEnd)); }
    static void RecruitCheckNewSideStoryOpen(float delay, Callback onEnd = {});

    // The levels of the repeatable modes

    void InitializePve(bool manual = false, Callback onEnd = {});
    /// Takes the list that the scheduler of these modes delivered.
    void SetPveItems(const std::vector<Shared<ISimpleSchedulerData>>& items);
    WSPveInfo* GetDungeonPveData(DUNGEON_MODE mode, int subType = 0);
    static int GetDungeonPveLevel(const Shared<CDungeonData>& dungeon);
    static int GetPveMaxLevel(DUNGEON_MODE mode, int subType = 0);
    int GetFarmingSharedClearLevel() const;
    int GetFarmingSharedClearLevel(const Shared<CUIDungeonPveData>& holder) const;
    void SyncFarmingDungeonData();

    int GetPveDailyClearCount(DUNGEON_MODE mode) const;
    int GetPveDailyBonusCount(DUNGEON_MODE mode, int subType = 0) const;
    int GetPveDailyBonusRemainCount(DUNGEON_MODE mode, int subType = 0) const;
    int UpdateTopMenuDailyBonusCount(DUNGEON_MODE mode, int subType = 0) const;
    bool IsOpenWeek(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) const;

    static int GetPveTurnLimit(int dungeonID);
    static PveTurnBonus GetPveTurnBonusReward(int dungeonID, int turnCount);
    /// The best rank that the player has reached there.
    Row<CGuildDungeonLevelTemplet> GetGuildDungeonClearRankTemplet(int dungeonID);
    static int GetSupportSurveyPoint(Row<CDungeonTemplet> dungeon);

    // Towers

    static int GetSweepCostByDungeonMode(DUNGEON_MODE mode);
    static int GetTowerElementalMaxQuantity();
    /// Story scenes between the floors take no number. 0 for such a level.
    int GetFloorNumberPveTower(int level) const { return m_PveTowerFloorIdDic.ValueOr(level); }

    bool IsMonthlyResetTime() const;
    bool ISTowerResetTimeDayAgo() const;
    /// Fetches the month's enemies if they are due. The callback runs only after a fetch.
    void InitTowerSpawnInfo(Callback onEnd = {});
    void SetTowerSpawnList(OrderedMap<int, WSTowerSpawnData> spawns) { PveTowerSpawnList = std::move(spawns); }

    /// The text of the countdown. `lockTicks` is how far the lock after a reset has run, and 0 outside it.
    std::string GetTowerResetTime(TimeSpan& remaining, int64_t& lockTicks);
    /// Keeps a window's countdown current through the lock, and through the last hour before a reset.
    Routine TowerUpdateResetTime(std::function<void(const std::string& text, bool locked)> onUpdate, Callback onInfo);

    // The monsters of a dungeon, bosses first. With `combine` a monster is listed once, at its first level.

    std::vector<Shared<CUIMonsterSlotData>> GetDungeonMonsters(Row<CDungeonTemplet> dungeon, bool combine);
    /// The name of the dungeon's first monster of a boss kind, or nothing.
    static std::string GetDungeonBossName(Row<CDungeonTemplet> dungeon);
    std::vector<Shared<CUIMonsterSlotData>> GetMultipleDungeonMonsters(const std::vector<int>& dungeonIDs,
                                                                       bool combine);
    void GetDungeonMonstersFromSpawnGroupID(int dungeonID, int spawnGroupID,
                                            std::vector<Shared<CUIMonsterSlotData>>& monsters, bool combine,
                                            bool sortType);
    void GetDungeonMonstersFromSpawnID(Row<CDungeonTemplet> dungeon, int spawnID,
                                       std::vector<Shared<CUIMonsterSlotData>>& monsters, bool combine);
    /// Every monster of the group as it stands, unmerged and unordered.
    static void GetMonstersFromSpawnID(int spawnGroupID, std::vector<Shared<CUIMonsterSlotData>>& monsters);
    /// Null until the server has sent the month's enemies of that tower.
    const std::vector<OrderedMap<uint8_t, std::vector<int>>>* GetTowerSpawInDataList(int dungeonID) const;
    /// Shown veiled wherever it appears.
    static bool IsHidden(Row<CCharacterTemplet> character);

    // Event dungeons

    void SetEventDungeonData(const std::optional<std::vector<WSDungeonEventData>>& list);
    WSDungeonEventData* GetEventDungeonData(int groupID) { return m_EventDungeonDataDic.Find(groupID); }
    WSDungeonEventData* GetEventDungeonDataByEventID(int eventID);
    /// The hard battles left today.
    int GetCurrentEventPlayCount(int groupID);
    int GetCurrentEventPlayCountByEventID(int eventID);
    void SetEventChallengReward(std::optional<WSRewardData> reward) { m_ChallengeRewardData = std::move(reward); }
    bool IsEventRankChallengeRedDot(int eventID) const;
    bool IsEventRankChallengeRedDotByGroupID(int groupID, Row<CEventDungeonTemplet> event = nullptr) const;
    bool IsAnyEventRankChallengeRedDot() const;

    // Piece dungeons. The choices are kept on the device, for each account.

    static constexpr auto DUNGEON_SELECT_RARE_CHARACTER_ID_LIST_FORMAT =
        "DUNGEON_SELECT_RARE_CHARACTER_ID_LIST_{0}_{1}";
    static constexpr auto DUNGEON_SELECT_NORMAL_CHARACTER_ID_LIST_FORMAT =
        "DUNGEON_SELECT_NORMAL_CHARACTER_ID_LIST_{0}_{1}";
    static constexpr auto SIDE_STORY_MAX_PIECE_NOTICE_POPUP_FORMAT = "MAX_PIECE_NOTICE_POPUP_{0}_{1}";
    static constexpr auto DUNGEON_SWEEP_SELECT_RARE_CHARACTER_ID_LIST_FORMAT =
        "DUNGEON_SWEEP_SELECT_RARE_CHARACTER_ID_LIST_{0}";
    static constexpr auto DUNGEON_SWEEP_SELECT_NORMAL_CHARACTER_ID_LIST_FORMAT =
        "DUNGEON_SWEEP_SELECT_NORMAL_CHARACTER_ID_LIST_{0}";

    static int GetPieceDungeonMaxQuantity();
    /// Where nothing is stored, a default is made and stored.
    CPieceDungeonSelectData GetPieceDungeonSelectData(int dungeonID);
    CPieceDungeonSelectData GetPieceDungeonSweepSelectData();
    static void SavePieceDungeonSelectData(int dungeonID, const std::vector<int>& rareIDs, int normalID);
    static void SavePieceDungeonSweepSelectData(const std::vector<int>& rareIDs, int normalID);
    /// Negative when the first character comes first: those whose pieces are still of use do.
    static int SortPieceDungeonPieceList(int firstID, int secondID);
    static bool CheckPieceDungeonIgnore(int characterID);
    /// What the groups give of the chosen characters, the rare ones first. The rate is in percent.
    static std::vector<PieceReward> ChosenPieceRewards(const std::vector<int>& rewardGroupIDs,
                                                       const CPieceDungeonSelectData& choice, int bonusRate);
    /// Both put the chosen pieces at the front of `slots`, and say how many they are.
    int InsertPieceRewardSlotData(Row<CDungeonTemplet> dungeon, std::vector<Shared<CUIRewardItemSlotData>>& slots);
    int InsertPieceSweepRewardSlotData(const std::vector<int>& rewardGroupIDs,
                                       std::vector<Shared<CUIRewardItemSlotData>>& slots);
    static bool CheckPieceDungeonNotiMax(int dungeonID);
    static void SavePieceDungeonNoti(int dungeonID, int value);

    // For developers

    const OrderedMap<int, Shared<CDungeonData>>& GetDungeonDataEditor() const { return m_dicDungeonInfo; }
    void AllPveOpen();
    void AllCreateDungeonPveData();
    void CreateDungeonPveData(DUNGEON_MODE mode, int subType);

    bool IsInitialized = false;
    bool IsPveInitialized = false;
    bool IsSideStoryInitialized = false;
    bool IsWeekAllOpen = false;
    bool IsTowerResetLock = false;
    int NormalTowerLastDungeonID = 0;
    /// The characters whose pieces the piece dungeons never offer, read from the game constants at first use.
    std::optional<std::vector<int>> m_PieceDungeonIgnoreList;

    /// Areas with a reward to take: of the origin story, of the main story, and of events.
    std::vector<int> AreaStarRewardList;
    std::vector<int> NewAreaStarRewardList;
    std::vector<int> EventDungeonStarRewardList;

    std::vector<int> NewSideStoryOpenList;
    /// Side stories held back from their opening notice; the openings themselves are read from the device, so it
    /// stays empty.
    std::vector<int> m_ReadySideStoryOpenList;
    std::vector<int> NewSideStoryImgList;  ///< Completed, with the picture not yet viewed.
    std::vector<int> SideStoryStarRewardList;

    std::optional<OrderedMap<int, WSTowerSpawnData>> PveTowerSpawnList;
    std::optional<WSRewardData> m_ChallengeRewardData;  ///< Waits here for the window that shows it.
    OrderedMap<int, int> m_PveTowerFloorIdDic;
    OrderedMap<int, int> m_PveTowerHardFloorIdDic;
    DateTime m_TowerResetTime;
    DateTime m_TowerElementalWeekBuffTime;

private:
    void NumberTowerFloors();
    void OpenIfClosed(int dungeonID);
    void OpenFollowers();
    bool IsRecordedClear(int dungeonID) const;
    int KnownClearLevel(Row<CDungeonPVEGroupTemplet> group) const;
    /// Opens or clears one farming level as the shared level says, when it is asked for.
    void ApplyFarmingLevel(Row<CDungeonPVEGroupTemplet> group, int sharedLevel);
    /// A level at or below the shared one counts as cleared; when asked for, a record without mission flags gets
    /// empty ones.
    void ClearFarmingLevel(Row<CDungeonPVEGroupTemplet> group, bool giveMissionFlags);
    void OpenEventDungeons();
    void RaisePveProgress(const Shared<CDungeonData>& dungeon, bool levelUp, int bonusCount, bool createEntry);
    void CountEventHardPlays(const CDungeonData& dungeon, int count);
    int PiecePlaysOfSweep(const CDungeonData& dungeon);
    bool HasReadyStep(int areaID, bool onlyStarSteps) const;
    Shared<CUIDungeonPveData> FindPveHolder(DUNGEON_MODE mode) const;

    OrderedMap<int, Shared<CDungeonData>> m_dicDungeonInfo;
    OrderedMap<int, std::vector<int>> m_dicAreaClearReward;
    OrderedMap<int, std::vector<int>> m_dicDungeonConditionList;
    std::vector<Shared<CUIDungeonPveData>> m_CUIDungeonPveDataList;
    OrderedMap<int, int> m_dicSideStoryStarReward;
    OrderedMap<int, std::vector<WSDungeonClearDeckData>> m_dicClearDeckData;
    OrderedMap<int, WSDungeonEventData> m_EventDungeonDataDic;
};
