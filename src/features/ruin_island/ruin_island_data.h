#pragma once

#include "base/ordered_map.h"
#include "data/enums/display_enums.h"
#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/data_manager.h"
#include "net/network_request.h"
#include "player/messages/exploration_messages.h"

/// A battle of a spot, of an event, against a sub-boss or against a main boss.
struct CRuinIslandBattleData {
    /// Whether the sub-boss is still there, with a try left. With `isMessage`, the player is told why not.
    bool IsSubBossCheckPlay(bool isMessage) const;

    int ID = 0;  ///< The spot's id, `GetSpotBossBattleID`, or a main boss's dungeon.
    int DungeonID = 0;
    int RewardID = 0;
    bool IsClear = false;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    bool IsForcus = false;                      ///< The scene goes to this battle when it next starts.
    Shared<CRuinIslandSpotData> SpotData = {};  ///< Null for a main boss.
    int MainBossIndex = -1;
};

struct CRuinIslandOrderData {
    int m_ExplorationOrderTempletID = 0;
    DateTime m_StartDateTime;
    DateTime m_ResetDateTime;
};

/// The ruin island as the server last reported it: the grade, the running exploration, its spots and their battles.
class CRuinIslandData : public CBaseData, public IEventHandler {
public:
    REFLECT(CRuinIslandData)

    using Spots = std::vector<WSExplorationSpotData>;
    using Bosses = std::vector<WSExplorationBossData>;

    static constexpr int BOSS_ID_MODIFIER = 100000;
    /// An explorer's option value is in tenths of a percent: times this ratio, over the buff manager's base of 100,
    /// it is whole percent.
    static constexpr int64_t m_TeamRewardBuffRatio = 10;
    static constexpr auto m_EmptySpotSpriteName = "IG_Island_Spot";

    // Preferences that all accounts of the device share.
    static constexpr auto m_SpotPosKey = "SpotPosKey";
    static constexpr auto m_SpotBossPosKey = "SpotBossPosKey";
    static constexpr auto m_FirstSpawnProductionSpotKey = "FirstSpawnProductionSpotKey";
    static constexpr auto m_FirstSpawnProductionEmptySpotKey = "FirstSpawnProductionEmptySpotKey";
    static constexpr auto m_SpawnedBossSpotKey = "SpawnedBossSpotKey";
    static constexpr auto m_ActiveMainBossKey = "ActiveMainBossKey";
    static constexpr auto m_FirstWeatherEffectKey = "FirstWeatherEffectKey";

    static const OrderedMap<EXPLORATION_SPOT_STATE, std::string> m_SpotStateByGlowSpriteNames;
    static const OrderedMap<EXPLORATION_SPOT_STATE, std::string> m_SpotStateByAreaSpriteNames;

    void Initialize() override;
    void Release() override { Clear(); }
    void HandleEvent(IEventType type, const EventArgs& args) override;
    /// The grade, points, positions, orders and explorers stay.
    void Clear();
    /// Lets the first presentations of spots and weather play again.
    static void ResetKeyData();

    // From the answers. A record that is absent, or a list that is empty, changes nothing.

    void SetInfo(const std::optional<WSExplorationData>& info);
    void SetExplorationCount();
    static int RemainCount(int dailyCount, int addEntryCount);
    void SetProgress(const std::optional<WSExplorationProgressData>& progress);
    void SetOrderData(const std::vector<WSExplorationOrderData>& orders);
    /// A battle that is known keeps its identity, its focus and how it last ended.
    void SetRuinIslandBattleData(const CRuinIslandBattleData& battle);
    void AddSpotData(int spotID, const CRuinIslandSpotDataBuilder& spot) { m_SpotDataDic.emplace(spotID, spot); }
    void AddSpotBossData(int spotID, const CRuinIslandSpotDataBuilder& spot) {
        m_SpotBossDatatDic.emplace(spotID, spot);
    }
    void SettingSpots(const Spots& spots, const Bosses& bosses, bool refreshScene = true);
    EXPLORATION_SPOT_STATE ServerSpotStateToClientSpotState(const WSExplorationSpotData& spot,
                                                            const WSExplorationBossData* boss) const;
    /// Drawn once within `range` of `base`, and then kept.
    Vec2 GetSpotPos(int spotID, EXPLORATION_SPOT_TYPE type, Vec2 base, float range);
    static bool IsValidBossSpotData(const WSExplorationBossData& boss) { return boss.DungeonID > 0 && boss.BossID > 0; }

    // Records and battles

    static int GetExplorationTeamHash(CHARACTER_ELEMENT_TYPE element, int baseStar, int star) {
        return int(element) * 961 + baseStar * 31 + star;
    }
    static Row<CExplorationTeamTemplet> GetExplorationTeamTemplet(CHARACTER_ELEMENT_TYPE element, int baseStar,
                                                                  int star);
    static Row<CExplorationEventTemplet> GetExplorationStartEventTemplet(int stageID, int actionGroupID);
    static int GetSpotBossBattleID(int bossID, int spotID);
    Shared<CRuinIslandBattleData> GetRuinIslandBattleData(int id) const {
        return m_RuinIslandBattleDataDic.ValueOr(id);
    }
    Shared<CRuinIslandBattleData> GetCurrentRuinIslandBattleData() const {
        return GetRuinIslandBattleData(CurrentSelectedBattleID);
    }
    std::vector<Shared<CRuinIslandBattleData>> RuinIslandBattleDatas() const {
        return m_RuinIslandBattleDataDic.Values();
    }

    // Skipping and sweeping

    bool DungeonSkip() const;
    bool IsSweepUnlocked() const;
    bool CanSweep() const { return IsSpotNoti() && IsSweepUnlocked() && GetSweepableSpotCount() > 0; }
    /// 0 away from the island.
    int GetSweepableSpotCount() const;

    // Red dots

    bool IsNotice() const;
    bool IsRemainCountNoti() const { return m_RemainExplorationCount > 0 && !m_IsPlayExploration; }
    /// The explorers are back.
    bool IsSpotNoti() const;
    bool IsMainBossNoti() const;
    bool IsBossSpotNoti() const;

    // The steps of the grade

    bool IsActiveMainBoss(int index) const;
    bool IsClearMainBoss(int index) const { return IsActiveMainBoss(index) && m_CurProgress > index; }
    bool IsBattleableMainBoss(int index) const { return IsActiveMainBoss(index) && !IsClearMainBoss(index); }
    bool IsCompleteLastReward() const { return IsActiveMainBoss(StepCount() - 1); }
    bool IsClearLastReward() const { return Grade() && m_CurProgress >= StepCount(); }
    bool IsReceivableLastReward() const { return IsCompleteLastReward() && !IsClearLastReward(); }
    bool IsFirstClear() const;

    // Rewards with the bonuses of explorers and orders

    static bool IsGiftItem(int itemID);
    int64_t GetAddGiftRewardCount(int itemID, int64_t base, bool teamBuffIgnore) const;
    static bool IsEffection(UI_REWARD_ITEM_TYPE type) { return type == UI_REWARD_ITEM_TYPE::UIT_EFFECTION; }
    int64_t GetAddCraftRewardCount(UI_REWARD_ITEM_TYPE type, int64_t base, bool teamBuffIgnore) const;
    /// The explorers' second and third option values, each summed.
    std::pair<int64_t, int64_t> GetRuinIslandTeamRewardBuffValue() const;
    static int64_t GetAddRuinIslandTeamRewardBuffCount(int64_t base);
    /// What a team of these characters would gain.
    std::vector<std::string> GetExplorationCharEfcDescs(const std::vector<int64_t>& characterUIDs) const;

    // Requests. One that fails ends its routine.

    Routine CoRequestInfo();
    Routine CoDailyCheckRequestInfo();
    Routine CoWeeklyCheckRequestInfo();
    Routine CoRequestStart(std::vector<int64_t> characterUIDs);
    Routine CoRequestCompleteSpot(int spotID, int eventID, std::string rewardPopupMsg, bool isSweep, uint8_t finishType,
                                  int autoClear);
    Routine CoRequestCompleteExploration();
    /// For the current battle.
    NetworkRequest<CWebRES_ExplorationSpotBossStart> RequestBossSpotStart() const;
    Routine CoRequestCompleteSpotBoss(int64_t remainHP, bool isReset, uint8_t finishType, int autoClear);
    /// False when no answer came.
    RoutineOf<bool> CoRequestCompleteSpotBoss(Shared<CRuinIslandBattleData> battle, int64_t remainHP, bool isReset,
                                              uint8_t finishType, int autoClear);
    Routine CoRequestRewardSpotBoss(int spotID);
    /// Claims the next step, if there is one. False if that failed.
    RoutineOf<bool> CoRequestProgressComplete();
    Routine CoRequestLastRewardBox(int level);
    Routine CoRequestChangeGrade(int level, bool isNotyMessage);
    /// True when the server took the orders.
    RoutineOf<bool> CoRequestOrderBuy(std::vector<int> orderIDs, CEnums::EXPLORATION_WEATHER_TYPE weather);
    Routine CoRequestSweep(OnAnswer<CWebRES_ExplorationSweep> callback);

    CEnums::EXPLORATION_WEATHER_TYPE m_CurWeatherType{};
    int m_InfoDailyCount = 0;
    int m_InfoAddEntryCount = 0;
    int m_RemainExplorationCount = 0;
    int m_MaxExplorationCount = 0;
    int m_CurGrade = 0;
    int m_MaxGrade = 0;
    int m_CurPoint = 0;     ///< Never past the next step that is not claimed.
    int m_CurProgress = 0;  ///< The steps claimed.
    int m_RemainChangeGradeCount = 0;
    bool m_IsPlayExploration = false;
    int m_SkipPlayCount = 0;
    bool m_IsSweepable = false;
    int m_BossAppearRate = 0;
    DateTime m_DailyRefreshTime;
    DateTime m_WeeklyRefreshTime;
    DateTime m_ExplorationEndDateTime;
    OrderedMap<int, CRuinIslandSpotDataBuilder> m_SpotDataDic;
    OrderedMap<int, CRuinIslandSpotDataBuilder> m_SpotBossDatatDic;
    std::vector<int64_t> m_ExplorationCharUIDList;
    OrderedMap<int, CRuinIslandOrderData> m_ActivedOrderDataDic;
    int CurrentSelectedBattleID = -1;

private:
    Row<CExplorationTemplet> Grade() const;
    int StepCount() const { return Grade() ? int(Grade()->ExplorationAchievementExpList.size()) : 0; }
    static Row<CExplorationEventTemplet> FindEvent(int groupID, int actGroupID, CEnums::EXPLORATION_EVENT_TYPE type);
    static void NotifyScene(IEventType event);

    void LoadPositions();
    void SavePositions() const;
    void SettingSpot(const Spots& spots, const Bosses& bosses);
    void AddExplorerSpot(const WSExplorationSpotData& spot, int index, EXPLORATION_SPOT_STATE state);
    void SettingEmptySpot();
    void SettingBossSpot(const Bosses& bosses);
    void AddBossSpot(const WSExplorationBossData& boss, const CRuinIslandSpotData& plain);

    /// The events of each act of each event group, in table order.
    OrderedMap<int, OrderedMap<int, std::vector<Row<CExplorationEventTemplet>>>>
        m_ExplorationEventTempletByGroupIDAndActGroupID;
    /// The explorers' records by their element and stars (`GetExplorationTeamHash`).
    OrderedMap<int, Row<CExplorationTeamTemplet>> m_ExplorationTeamTempletByHashDic;
    OrderedMap<int, Vec2> m_SpotPosDic;
    OrderedMap<int, Vec2> m_SpotBossPosDic;
    OrderedMap<int, Shared<CRuinIslandBattleData>> m_RuinIslandBattleDataDic;
};
