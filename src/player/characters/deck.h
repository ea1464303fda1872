#pragma once

#include "player/characters/character_deck.h"

#include <functional>

struct WSMonadGateDeckData;

// clang-format off
/// The kind of battle that a team is being chosen for.
REFLECT_ENUM(DUNGEON_TEAM_TYPE, int,
    None, DeckSetting, Dungeon, SideStory, Remains, PVPAttack, PVPDefence, GuildRaid, GuildDungeon, Event, Temp,
    WorldBoss, RuinIslandBattle, AdventureLicense, Infiltrate, Chase, Zivodo, MonadGateNode, Singularity);
// clang-format on

/// Every team of the account: the saved ones, and those that a kind of battle uses instead.
class CDeck {
public:
    using Decks = std::vector<Shared<CCharacterDeck>>;

    // The saved teams

    /// Null while there is none.
    Shared<CCharacterDeck> CurrentCharacterDeck() const;

    int CurrentSlotCount() const;

    /// Adds empty teams until there is one for each slot.
    void CreateDeckList();

    void SetPlayerDeckList(const std::vector<WSDeckData>& decks);

    /// The teams whose members differ from `baseline`. Changed chain orders are stored on the way.
    std::vector<WSDeckData> GetModifiedDeckData(const Decks& baseline);

    void SaveDeck(Decks decks) { CharacterDeckList = std::move(decks); }
    void RemoveSupporter();
    bool IsExistCharacter(int id) const;
    bool IsExistCharacterCurrentDeck(int id) const;

    // The team of a battle

    Shared<CCharacterDeck> GetDeck();
    Shared<CCharacterDeck> GetDeck(DUNGEON_TEAM_TYPE type);
    void SetTeamType(DUNGEON_TEAM_TYPE type) { m_eDungeonTeamType = type; }
    void MakeSideStoryDeck(const std::vector<int>& npcIDs) { m_SideStoryDeck = CCharacterDeck::FromNPCs(npcIDs); }
    void MakeMonadGateDeck(const WSMonadGateDeckData& data);

    /// Keeps a copy.
    void SetRemainDeck(const Shared<CCharacterDeck>& deck);

    bool IsEmptyRemainsDeck() const { return !m_RemainsDeck; }
    void SetSkillPracticeDeck(Shared<CCharacterDeck> deck) { m_TempSkillPracticeDeck = std::move(deck); }
    Shared<CCharacterDeck> AddPVPNPCEnemyDeck(const std::string& userKey, const std::vector<int>& npcIDs);
    Shared<CCharacterDeck> GetPVPNPCEnemyDeck(const std::string& userKey) const;

    // The arena's defence team. Its editor takes a check point, and then saves or reverts.

    void SetPVPDefenceDeckData(bool updateAll, bool needUpdate, const std::vector<WSPVPDeckData>& decks);
    void UpdatePVPDefenceDeck(bool initial, bool updateAll, bool needUpdate, const WSPVPDeckData& data);
    void CheckPointPVPDefenceDeck();
    bool IsChangedPVPDefenceDeck() const;
    void RevertPVPDefenceDeck();

    /// A team without members is not sent, and the callback is then not called.
    void SavePVPDefenceDeck(bool updateAll, std::function<void()> callback);

    /// Whether its battle power has changed since the last call, and the team's record if there is a team.
    std::pair<bool, std::optional<WSDeckData>> CheckPvpBattlePower();

    static bool IsValidDeck(const WSDeckData& data);
    static bool IsValidDeck(const WSPVPDeckData& data);
    static bool IsValidDeck(const std::vector<WSPVPDeckData>& decks);

    /// The monad gate's team and the arena's computer opponents stay.
    void RemoveAll();

    Decks CharacterDeckList;  ///< Each team's `Num` is its index.
    int CurrentCharacterDeckIndex = 0;
    int64_t CurrentSelectCharUID = 0;
    DUNGEON_TEAM_TYPE m_eDungeonTeamType = DUNGEON_TEAM_TYPE::Dungeon;
    Shared<CCharacterDeck> PVPEnemyDeck;
    Shared<CCharacterDeck> m_PVPDefenceDeck;
    int PVPDefenceDeckBattlePower = 0;
    Decks PvpRealtimeDeckList;  ///< The player's comes first.
    int DungeonStartBattlePower = 0;

private:
    void DropDefenceSnapshot();

    Shared<CCharacterDeck> m_SideStoryDeck;
    Shared<CCharacterDeck> m_TempDefenceDeck;
    Shared<CCharacterDeck> m_RemainsDeck;
    Shared<CCharacterDeck> m_TempSkillPracticeDeck;
    Shared<CCharacterDeck> m_MonadGateDeck;
    OrderedMap<std::string, Shared<CCharacterDeck>> m_NPCPVPEnemyDeckDic;
};
