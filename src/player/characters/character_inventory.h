#pragma once

#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "player/characters/character_data.h"

/// The account's characters and pieces, the borrowed supporters, and the stand-ins of the battle being prepared.
/// Teams point at the same objects, so a change here shows in all of them. A lookup that finds nothing gives null.
class CCharacterInventory {
public:
    using Equipment = std::optional<std::vector<WSItemData>>;
    using Pieces = std::vector<WSCharacterPieceData>;

    /// From this grade on, the chat hears of a new character.
    static constexpr int TAREGET_NOTICE_STAR = 3;

    /// Updates those that are owned and adds the others. Gives only the added ones.
    CharacterList CreateCharacters(const std::vector<WSCharacterData>& records, bool announce = true);

    /// Null, with an error, when the UID is already owned or the id has no record.
    Shared<CCharacterData> CreateCharacter(const WSCharacterData& record, bool announce = true);
    Shared<CCharacterData> CreateCharacter(const CharacterSetup& setup);

    /// A record with UID 0 stands for pieces.
    CharacterList RewardCharacterList(const std::vector<WSCharacterData>& records);

    // These two make a character that the inventory does not keep.
    static Shared<CCharacterData> CreateCharacterData(const WSCharacterData& record, const Equipment& equipment = {});
    static Shared<CCharacterData> CreateTempCharacterData(int id);

    /// Null for one of the player's own characters. Without `equipment`, a known supporter keeps what it wears.
    Shared<CCharacterData> CreateCharacterSupporter(const WSCharacterData& record, const Equipment& equipment = {});
    Shared<CCharacterData> CreateCharacterSupporter(const CharacterSetup& setup, const Equipment& equipment = {});

    void RemoveSupporters() { SupporterDatas.clear(); }
    void RemoveCharacter(int64_t uid, bool removeFromDecks = true);

    /// The pieces and the stand-ins stay.
    void RemoveAll();

    // Pieces. `Create` takes a new total, and `Add` a gain.

    void CreateCharacterPiece(const WSCharacterPieceData& piece) { PieceDataDic[piece.CharID] = piece; }
    void CreateCharacterPiece(const Pieces& pieces);
    void RewardCharacterPieceList(const Pieces& pieces) { CreateCharacterPiece(pieces); }
    void AddCharacterPiece(const WSCharacterPieceData& piece);
    void RemoveCharacterPiece() { PieceDataDic.clear(); }
    std::optional<WSCharacterPieceData> GetPieceData(int id) const;
    int GetPieceCount(int id) const { return PieceDataDic.ValueOr(id).Quantity; }

    void CreateCharacterBreakPiece(const WSCharacterPieceData& piece) { BreakPieceDataDic[piece.CharID] = piece; }
    void CreateCharacterBreakPiece(const Pieces& pieces);
    void AddCharacterBreakPiece(const WSCharacterPieceData& piece);
    void RemoveCharacterBreakPiece() { BreakPieceDataDic.clear(); }
    std::optional<WSCharacterPieceData> GetBreakPieceData(int id) const;
    int GetBreakPieceCount(int id) const { return BreakPieceDataDic.ValueOr(id).Quantity; }

    // Lookups

    Shared<CCharacterData> GetCharacter(int64_t uid, bool checkSupporter = false) const;
    Shared<CCharacterData> GetCharacterByID(int id) const { return DatasByTempleyID.ValueOr(id); }
    Shared<CCharacterData> GetSupporterCharacter(int64_t uid) const { return SupporterDatas.ValueOr(uid); }
    Shared<CCharacterData> GetRandomCharacter() const;
    CharacterList GetCharacterListFromElement(CHARACTER_ELEMENT_TYPE element) const;
    int64_t FavoriteCharacterUID() const;
    int GetFavoriteCharacterCostumeID() const;

    /// The first character who wears it.
    Shared<CCharacterData> IsUsedCostume(int costumeID) const;

    /// Whether it is the favourite or in the current team.
    bool IsReUsedId(int id) const;

    // These count a character's own levels, not those that the synchro room lends.
    int GetMyCharacterCountWithLevel(int level) const;
    int GetMyCharacterCountWithEvolutionLevel(int level) const;
    int GetMyCharacterSkillLevelCount(int level) const;

    bool IsAnyCharacterUseAntiBody(bool showMessage) const;
    bool GetIsAnyCharacterEnableTranscendent() const;
    bool GetIsAnyCharacterEnableEquipExclusiveItem() const;

    // Battle power

    int GetBattlePowerAllCharacter() const;
    int GetBattlePower(const std::vector<int>& ids) const;
    Shared<CCharacterData> GetHighestBattlePointCharacter() const;
    void SetBattlePower(int value);

    /// Whether the total has changed and it is time to tell the server.
    bool IsRefreshData() const;

    // Stand-ins

    void SetTempCharacter(int position, const Shared<CCharacterData>& character);
    Shared<CCharacterData> GetTempCharacters(int position) const { return TempCharacterDatas.ValueOr(position); }
    Shared<CCharacterData> GetTempCharacterByUID(int64_t uid) const { return TempCharacterDatasByUID.ValueOr(uid); }
    void ClearTempCharacter();

    // Today's talks and gifts

    /// Read from the game constants once, and kept while it is above 0.
    int DailyCommunicationCharacterMax() const;
    bool HasDailyGiftCharacter() const { return !DailyGiftCharacterUIDList.empty(); }
    bool IsDailyGiftCharacter(int64_t uid) const;
    void AddDailyGiftCharacterUID(int64_t uid);

    // Characters who may not all stand in one team

    static constexpr std::array IncompatibleCharacters = {2000097, 2000121};
    static constexpr const char* IncompatibleCharactersMessageKey = "SYS_TEAM_CONDITION_COLLABO_BAN";
    static bool IsIncompatibleCharacterCombination(const CharacterList& team,
                                                   const Shared<CCharacterData>& candidate = nullptr);
    static void NotifyIncompatibleCharacters();

    // The synchro room

    bool InSynchroRoom(const CCharacterData& character) const;
    bool InSynchroRoom(const Shared<CCharacterData>& character) const { return character && InSynchroRoom(*character); }

    /// Lends the room's levels again to a seated character who has just been given its own.
    void SetSynchroCharacter(const Shared<CCharacterData>& character);

    /// It does not restore those who left.
    void SetSynchroCharacter(const std::vector<WSSynchroData>& slots, bool saveOwnLevels);

    OrderedMap<int64_t, Shared<CCharacterData>> Datas;
    OrderedMap<int, Shared<CCharacterData>> DatasByTempleyID;
    OrderedMap<int64_t, Shared<CCharacterData>> SupporterDatas;
    OrderedMap<int, Shared<CCharacterData>> TempCharacterDatas;
    OrderedMap<int64_t, Shared<CCharacterData>> TempCharacterDatasByUID;
    OrderedMap<int, WSCharacterPieceData> PieceDataDic;
    OrderedMap<int, WSCharacterPieceData> BreakPieceDataDic;
    std::vector<int> InSynchroCharacterIDs;
    std::vector<int64_t> DailyCommunicationCharacterUIDList;
    std::vector<int64_t> DailyGiftCharacterUIDList;
    int FavoriteCharacterID = 0;
    int UserBattlePower = 0;  ///< As the server knows it.

private:
    static constexpr int m_CheckMinutes = 1;

    DateTime m_BattlePowerResetTime;
    mutable int m_nDailyCommunicationCharacterMax = 0;
};
