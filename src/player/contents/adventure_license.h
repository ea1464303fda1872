#pragma once

#include "base/handle.h"
#include "data/dungeons/challenge_records.h"
#include "data/table.h"
#include "net/wire/dungeon_records.h"
#include "player/player.h"

class Text;
struct CAdventureDungeonTemplet;
struct CAdventureLevelTemplet;
struct CAdventureTemplet;

struct CAdventureDungeonInfo {
    int m_nAdventureDungeonID = 0;
    int m_nRemainHP = 0;  ///< The boss's; it is kept from one entry to the next.
    int m_nEnterCount = 0;
};

/// The player's adventure, its licence level and its present set of dungeons: `CPlayer::AdventureLicense()`.
class CAdventureLicense {
public:
    /// Keeps only the dungeons of the adventure's present set. Without a record nothing changes.
    void Init(const std::optional<WSAdventureData>& data, const std::vector<WSAdventureDungeonData>& dungeons);
    void Init(const WSAdventureData& data);

    // The spot that was selected before a battle

    void SetSelectSpotData(int adventureDungeonID, int missionID, bool dungeonClear);
    /// Forgets only the selection.
    void Clear();
    /// Whether the adventure or the level has moved on since the selection.
    bool IsChangeData() const;

    // Entries. A dungeon without a state has never been entered.

    Shared<CAdventureDungeonInfo> GetDungeonInfo(int adventureDungeonID) const {
        return m_DungeonInfoDic.ValueOr(adventureDungeonID);
    }
    bool GetIsEnableEnterDungeonCount(int adventureDungeonID) const;
    /// Of the selected dungeon.
    int GetRemainEnterCount() const;
    /// -1 for a character that the player does not own.
    int GetCharacterRemainEnterCount(int64_t characterUID) const;

    // Progress

    /// Whether the challenge's entries are used up with its boss still standing.
    bool IsFailChallenge() const;
    bool IsAllClear() const;
    /// Also needs a challenge's missions to be done.
    bool GetIsAllClearLevel() const;
    int GetNeedRefreshSpotCount() const;
    bool GetIsMaxDungeonLevel() const;
    bool GetIsMaxLevel() const;
    /// Whether a new set of dungeons is due.
    bool IsCheckNewDungeon() const;

    /// Whether a level's reward waits. Gives the level missions their values if they have none yet.
    bool IsEnableGetReward() const;
    int GetAdventureLevelMissionValue() const;

    /// "30/100" within the present level.
    std::string GetStrEXPText() const;
    /// The title that the player wears.
    void SetTitleText(Handle<Text> text) const;
    static void SetAdventureLicenseTitleText(Handle<Text> text, int titleID);

    int m_nAdventureID = 0;
    int m_nLevel = 0;
    int m_nEXP = 0;
    int m_nDungeonLevel = 0;
    bool m_bIsWeekPlay = false;
    Row<CAdventureTemplet> m_Templet;
    Row<CAdventureLevelTemplet> m_LevelTemplet;

    std::vector<int> m_SelectDungeonIDList;  ///< The present set.
    OrderedMap<int, Shared<CAdventureDungeonInfo>> m_DungeonInfoDic;
    int m_nCharacterEnterDungeonLimitCount = 0;

    Row<CAdventureDungeonTemplet> m_SelectDungeonTemplet;
    int m_nSelectAdventureID = 0;
    int m_nSelectAdventureLevel = 0;
    int m_nSelectedAdventureDungeonID = 0;
    int m_nSelectedMissionID = 0;
    bool m_bDungeonClear = false;

private:
    bool IsChallenge() const;

    /// The dungeons of the adventure's group whose boss still stands.
    RowList<CAdventureDungeonTemplet> UnbeatenDungeons() const;
};
