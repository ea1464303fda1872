#pragma once

#include "features/realtime/messages/battle_server_records.h"
#include "net/wire/realtime_records.h"
#include "player/characters/character_data.h"

/// One user of the battle server.
class CPvpRealtimeUserData {
public:
    CPvpRealtimeUserData() = default;
    explicit CPvpRealtimeUserData(const WSPvpUserBaseData& data);

    /// Takes all but the identity.
    void UpdateUserData(const WSPvpUserBaseData& data);
    WSPvpRealtimeUserData ToWSData() const;

    /// Of the league that has been entered. Without one it is null, and the values below are 0.
    const WSPvpUserPlayHistoryData* CurrentLeagueData() const;
    int Rank() const { return League().Rank; }
    int Tier() const { return League().Tier; }
    int TierPoint() const { return League().TierPoint; }
    float MMRPoint() const { return League().MMRPoint; }
    int Win() const { return League().Win; }
    int Lose() const { return League().Lose; }
    int WeekPlay() const { return League().WeekPlay; }
    bool IsPlacement() const { return League().IsPlacement(); }

    const std::string& GetHeroName() const { return HeroName; }
    int GetFavoriteModelID() const;

    int64_t MatchUserUID = 0;
    int64_t UserUID = 0;
    SERVER_GROUP_UID ServerGroupUID{};
    std::string HeroName;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int BattlePower = 0;
    int ArchiveCompleteCount = 0;
    WSPvpUserPlayHistoryData RankDataMaster;
    WSPvpUserPlayHistoryData RankDataTactics;

private:
    WSPvpUserPlayHistoryData League() const;
};

/// One side of a match: its user, its draft and its team.
class CPvpUserMatchInfo {
public:
    explicit CPvpUserMatchInfo(const WSPvpUserBaseData& data) : m_UserData(data) {}

    /// As it stood when the game was entered.
    const CPvpRealtimeUserData& UserData() const { return m_UserData; }
    CPvpRealtimeUserData& UserData() { return m_UserData; }
    int64_t MatchUserUID() const { return m_UserData.MatchUserUID; }
    int64_t UserUID() const { return m_UserData.UserUID; }
    SERVER_GROUP_UID ServerGroupUID() const { return m_UserData.ServerGroupUID; }
    int FrameID() const { return m_UserData.FrameID; }
    int FavoriteCharID() const { return m_UserData.FavoriteCharID; }
    int Rank() const { return m_UserData.Rank(); }
    int Tier() const { return m_UserData.Tier(); }
    int TierPoint() const { return m_UserData.TierPoint(); }
    bool IsPlacement() const { return m_UserData.IsPlacement(); }

    void SetMatchData(const WSPvpMatchUserData& data);
    void InitTacticsDeck(const WSPVPRealTimeTacticsMatchUserData& data);
    void SetSynchroData(const std::vector<int>& facilityIDs, const std::vector<WSSynchroData>& slots);
    void SetCharData(CharacterList characters) { m_CharacterList = std::move(characters); }
    void SetGameReady() { IsGameReady = true; }

    void AddPickCharacter(const std::vector<int>& ids);
    void AddBanCharacter(const std::vector<int>& ids);
    int GetBanCharacterID(int index) const;
    int GetPrebanCharacterID() const { return GetBanCharacterID(0); }
    /// The pick that this user took away from the other.
    int GetLastbanCharacterID() const { return GetBanCharacterID(1); }

    /// Each character is used at most once, and an id without one is skipped.
    void SetBattleCharacterList(const std::vector<int>& ids);
    void SetDeckCharacter(const std::vector<int>& ids) { SetBattleCharacterList(ids); }
    const CharacterList& GetBattleCharacters() const { return m_BattleCharacterList; }
    Shared<CCharacterData> GetCharacterData(int id) const;
    Shared<CCharacterData> GetBattleCharacter(int id) const;
    CharacterList GetPickCharacterList() const;

    bool IsGameReady = false;
    bool IsGameEnter = false;
    std::vector<int> m_PickCharacterIDList;
    std::vector<int> m_BanCharacterList;
    std::vector<int> m_BeforeBanList;
    CharacterList m_CharacterList;  ///< All that the user brings.
    std::vector<WSItemData> ItemDataList;
    std::vector<WSGiftData> GiftNodeDataList;
    int m_CurrentSelectIndex = 0;
    int m_nLeaderCharacterID = 0;

private:
    CPvpRealtimeUserData m_UserData;
    CharacterList m_BattleCharacterList;
};
