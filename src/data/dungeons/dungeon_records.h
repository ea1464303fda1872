#pragma once

#include "data/battle/battle_enums.h"
#include "data/battle/custom_boss_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/stage_enums.h"
#include "data/record.h"

/// A map with three rewards for gathered stars.
struct IAreaReward {
    std::array<int, 3> NeedStarList{};
    std::array<int, 3> RewardIDList{};
    REFLECT(IAreaReward, As("Star_#0", NeedStarList), As("RewardID_#0", RewardIDList))
};

/// One chapter of a story map.
struct CAreaTemplet : IAreaReward {
    int ID = 0;
    int SeasonID = 0;
    AREA_GROUP_TYPE AreaGroupType{};
    int EpisodeNum = 0;  ///< The same in every difficulty of one episode.
    Symbol ShortNameIDSymbol;
    Symbol NameIDSymbol;
    std::string BGImage;
    std::string StageBGImage;
    std::string SpotPositionStr;  ///< "x,y/x,y/...", in stage order.
    float MapWithd = 0;
    bool SpecialReward = false;
    REFLECT(CAreaTemplet, ID, SeasonID, AreaGroupType, EpisodeNum, As("ShortName", ShortNameIDSymbol), NameIDSymbol,
            BGImage, StageBGImage, SpotPositionStr, MapWithd, SpecialReward)

    /// Empty for the event and tutorial areas, and for a season whose text is "0".
    std::string SeasonName() const;
};

struct CAreaRewardTemplet {
    int ID = 0;
    int AreaID = 0;
    int StarStackValue = 0;
    int RewardID = 0;
    REFLECT(CAreaRewardTemplet, ID, AreaID, StarStackValue, RewardID)
};

/// One battle stage.
struct CDungeonTemplet : ISpawnAdventageRate {
    int ID = 0;
    int AreaID = 0;
    Symbol ShortNameIDSymbol;
    bool FriendSupportUse = false;
    bool IsExDungeon = false;
    Symbol NameIDSymbol;
    int SceneID = 0;
    int ClearDungeonID = 0;  ///< Must be cleared before this one opens.
    int NextOpenDungeonID = 0;
    int RecommendBattlePower = 0;
    uint8_t RecommandLevel = 0;
    int LimitType = 0;  ///< 0 for none, else the number of the limit's label.
    int LimitValue = 0;
    int LimitCount = 0;
    TICKET_TYPE RequireTicket{};
    int RequireValue = 0;  ///< The base cost: see GetRequireValue.
    std::vector<int> ClearMissionIDList;
    std::vector<int> StoryTeamSpawnList;        ///< A fixed team in place of a deck; 0 is an empty slot.
    std::vector<std::vector<int>> SpawnIDList;  ///< The spawn groups of each wave.
    int RewardID = 0;
    int SweepRewardID = 0;
    int FirstRewardID = 0;
    bool MoveToField = false;  ///< The result leads back to the map.
    std::vector<int> ScenarioIDList;
    int SideStoryID = 0;
    int PieceBonusID = 0;
    DUNGEON_PLAY_MODE DungeonPlayMode{};
    DUNGEON_MODE DungeonMode{};
    std::string BGImage;
    bool IsSweep = false;
    int FarmingTargetItemID = 0;
    std::vector<std::string> BGMList;  ///< Battle intro, battle main, boss intro, boss main.
    bool ClearHistory = false;
    Symbol DungeonClearTipSymbol;
    Symbol DungeonClearTip_02Symbol;
    int DungeonClearInfoGroupID = 0;
    REFLECT(CDungeonTemplet, ID, AreaID, ShortNameIDSymbol, FriendSupportUse, IsExDungeon, NameIDSymbol, SceneID,
            ClearDungeonID, NextOpenDungeonID, RecommendBattlePower, RecommandLevel, LimitType, LimitValue, LimitCount,
            RequireTicket, RequireValue, ClearMissionIDList, StoryTeamSpawnList, Setter("SpawnID_Pos0", AddWave),
            Setter("SpawnID_Pos1", AddWave), Setter("SpawnID_Pos2", AddWave), RewardID, SweepRewardID, FirstRewardID,
            MoveToField, ScenarioIDList, SideStoryID, PieceBonusID, DungeonPlayMode, DungeonMode, BGImage, IsSweep,
            FarmingTargetItemID, BGMList, ClearHistory, DungeonClearTipSymbol, DungeonClearTip_02Symbol,
            DungeonClearInfoGroupID)

    /// "1-2. Name", or the bare name of a stage without a number.
    std::string FullName() const;
    /// The same behind the season of its area.
    std::string SeasonFullName() const;

    bool IsPieceReward() const { return PieceBonusID != 0; }
    bool IsPVE() const;
    bool IsMonsterLevelQuestionMark() const { return DungeonMode == DUNGEON_MODE::DM_ZIVODO_DUNGEON; }

    /// The tickets that entering costs the player now.
    int GetRequireValue() const;

    void AddWave(std::string_view groups);

    // The spawn groups of a wave as the table writes them; empty for a wave that the row lacks.
    std::string SpawnID_Pos0() const { return WaveText(0); }
    std::string SpawnID_Pos1() const { return WaveText(1); }
    std::string SpawnID_Pos2() const { return WaveText(2); }

private:
    std::string WaveText(size_t wave) const;
};

/// The condition of one star.
struct CDungeonMissionTemplet {
    int ID = 0;
    DUNGEON_MISSION_TYPE Type{};
    int TypeValue = 0;  ///< A character for DMT_ADD_CHARACTER, else the "{0}" of the text.
    int RewardID = 0;
    Symbol TextIDSymbol;
    Symbol TitleTextIDSymbol;
    REFLECT(CDungeonMissionTemplet, ID, Type, TypeValue, RewardID, TextIDSymbol, TitleTextIDSymbol)
};

/// One enemy pack of four slots.
struct CDungeonSpawnTemplet {
    int ID = 0;
    int GroupID = 0;
    std::array<int, 4> IDs{};  ///< 0 is an empty slot.
    std::array<Vec2, 4> Offsets{};
    std::array<float, 4> Scales{};
    std::array<uint8_t, 4> Levels{};
    BATTLE_FORMATION_TYPE BattleFormationType{};
    int HPLineCount = 0;  ///< The bars of a boss's health gauge.
    REFLECT(CDungeonSpawnTemplet, ID, GroupID, As("ID#0", IDs), Setter("Offset0", SetOffset<0>),
            Setter("Offset1", SetOffset<1>), Setter("Offset2", SetOffset<2>), Setter("Offset3", SetOffset<3>),
            As("Scale#0", Scales), As("Level#0", Levels), BattleFormationType, HPLineCount)

    /// "x,y", where a number that does not read is 0.
    template <size_t Slot>
    void SetOffset(std::string_view text) {
        Offsets[Slot] = ParseSpawnOffset(text);
    }
    static Vec2 ParseSpawnOffset(std::string_view text);
};
