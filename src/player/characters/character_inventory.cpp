/*
 * Holds the player's characters, their pieces and the supporters borrowed from others, and answers
 * questions about them. Server records become setups, and the setups become characters kept in two
 * maps, by UID and by character ID, which are filled and erased together. Supporters have a map of
 * their own and never share a UID with an owned character when they are added. Characters in the
 * synchro room are remembered by ID, and the shared level has to be applied again after a record
 * has reinitialized one.
 */
#include "player/characters/character_inventory.h"

#include "base/numeric.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/log.h"
#include "features/archive/archive_manager.h"
#include "features/chat/chatting_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "player/characters/deck.h"
#include "player/characters/synchro.h"
#include "player/player.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

using PieceMap = OrderedMap<int, WSCharacterPieceData>;

// Adds the two values that only an owned character takes from its record. Supporters and loose
// characters are built with CharacterSetup::From alone.
CharacterSetup OwnedSetup(const WSCharacterData& record) {
    CharacterSetup setup = CharacterSetup::From(record);
    setup.AdventurePlayCount = record.AdventurePlayCount;
    setup.UsedAntiBody = record.IrregularAntiBody;
    return setup;
}

bool CheckCharacterRecord(int id) {
    if (CharacterTables::Instance().GetCharacterTemplet(id)) return true;
    Log::Error("CharacterTemplet not found!! [{}]", id);
    return false;
}

void AnnounceRareCharacters(const CharacterList& characters) {
    std::vector<int> ids;
    for (const auto& character : characters) {
        // The list holds IDs of high basic star only, and no request goes out when it is empty.
        if (character->BasicStar() >= CCharacterInventory::TAREGET_NOTICE_STAR) ids.push_back(character->ID());
    }
    if (!ids.empty()) CChattingManager::Instance().RequestGachaNotice(false, ids);
}

void GainPieces(PieceMap& held, const WSCharacterPieceData& gain) {
    // The right side is evaluated first, so the old count is read before the entry is written.
    // Holding 20 and gaining 10 gives 30; a sum beyond the range of int wraps.
    held[gain.CharID] = {gain.CharID, WrappingAdd(held.ValueOr(gain.CharID).Quantity, gain.Quantity)};
}

std::optional<WSCharacterPieceData> FindPieces(const PieceMap& held, int id) {
    // An empty result means there is no entry at all, which differs from an entry whose quantity
    // is 0.
    return held.contains(id) ? std::optional(held.at(id)) : std::nullopt;
}

}  // namespace

CharacterList CCharacterInventory::CreateCharacters(const std::vector<WSCharacterData>& records, bool announce) {
    CharacterList created;
    for (const WSCharacterData& record : records) {
        // An owned character is updated in place, so decks and other holders of the pointer see
        // the new values. With an unknown character ID it keeps its old state.
        if (const auto owned = GetCharacter(record.CharUID)) {
            if (!CheckCharacterRecord(record.CharID)) continue;
            owned->Initialize(OwnedSetup(record));
            // Initialize has just put the record's own values in, so a character in the synchro
            // room needs its shared level again.
            SetSynchroCharacter(owned);
        } else if (const auto character = CreateCharacter(record, false)) {
            // Only new characters are returned and announced. They are created silently, so that
            // one notice can cover them all.
            created.push_back(character);
        }
    }
    if (announce) AnnounceRareCharacters(created);
    return created;
}

Shared<CCharacterData> CCharacterInventory::CreateCharacter(const WSCharacterData& record, bool announce) {
    auto character = CreateCharacter(OwnedSetup(record));
    // Null means the UID was taken or the character ID has no table row; nothing has been
    // registered then.
    if (!character) return nullptr;

    character->SetCreateTime(record.CreateTime);
    character->m_nResetTrustLevel = record.ResetTrustLevel;
    character->SetAwakeningNodes(CDataManager::AwakeningData()->UserAwakeningNodeDataList());
    if (announce) AnnounceRareCharacters({character});
    // Comes last, when the character is registered and has its awakening nodes.
    CArchiveManager::Instance().CheckArchiveRewardID(*character);
    return character;
}

Shared<CCharacterData> CCharacterInventory::CreateCharacter(const CharacterSetup& setup) {
    // A duplicate UID is refused here and not updated; CreateCharacters handles owned characters
    // before it gets this far.
    if (Datas.contains(setup.UID)) {
        Log::Error("Character already exist!! [{}]", setup.UID);
        return nullptr;
    }

    auto character = MakeShared<CCharacterData>(setup);
    // Checked before either map is touched, so a character without a table row is never
    // registered.
    if (!character->Templet) return nullptr;

    Datas.emplace(setup.UID, character);
    DatasByTempleyID.emplace(setup.ID, character);
    return character;
}

CharacterList CCharacterInventory::RewardCharacterList(const std::vector<WSCharacterData>& records) {
    CharacterList created;
    for (const WSCharacterData& record : records) {
        // UID 0 marks a reward paid in pieces: a record with ID 101 and quantity 30 adds 30 pieces
        // of 101 and returns no character. A positive UID already owned is skipped, as is a
        // negative one.
        if (record.CharUID == 0) {
            CreateCharacterPiece(WSCharacterPieceData{record.CharID, record.Quantity});
        } else if (record.CharUID > 0 && !Datas.contains(record.CharUID)) {
            if (const auto character = CreateCharacter(record, true)) created.push_back(character);
        }
    }
    return created;
}

Shared<CCharacterData> CCharacterInventory::CreateCharacterData(const WSCharacterData& record,
                                                                const Equipment& equipment) {
    // Registered nowhere: the caller holds the only reference, and a lookup by UID will not find
    // this character.
    auto character = MakeShared<CCharacterData>();
    if (equipment) character->SetEquips(*equipment);
    character->Initialize(CharacterSetup::From(record));
    return character;
}

Shared<CCharacterData> CCharacterInventory::CreateTempCharacterData(int id) {
    if (!CheckCharacterRecord(id)) return nullptr;
    const int star = CharacterTables::Instance().GetCharacterTemplet(id)->BasicStar;
    // The character ID serves as the UID too, so ID 101 gives UID 101. The character enters no
    // map, and so cannot displace an owned one.
    return MakeShared<CCharacterData>(CharacterSetup{.UID = id, .ID = id, .Star = star});
}

Shared<CCharacterData> CCharacterInventory::CreateCharacterSupporter(const WSCharacterData& record,
                                                                     const Equipment& equipment) {
    CharacterSetup setup = CharacterSetup::From(record);
    // Trust does not carry over from the supporter's owner.
    setup.TrustExp = 0;
    setup.LimitDailyTrustCount = 0;
    return CreateCharacterSupporter(setup, equipment);
}

Shared<CCharacterData> CCharacterInventory::CreateCharacterSupporter(const CharacterSetup& setup,
                                                                     const Equipment& equipment) {
    // A UID the player owns is refused, since GetCharacter would find the owned character first.
    // Both checks come before the map access below, which would otherwise leave a null entry
    // behind.
    if (Datas.contains(setup.UID) || !CheckCharacterRecord(setup.ID)) return nullptr;

    // A supporter seen before keeps its object, so those who hold it get the new values as well.
    auto& supporter = SupporterDatas[setup.UID];
    if (!supporter) supporter = MakeShared<CCharacterData>();
    // No equipment given leaves the worn items on, while an empty list strips them. Clearing first
    // is needed because SetEquips does not touch slots it has no item for.
    if (equipment) {
        supporter->ClearEquips();
        supporter->SetEquips(*equipment);
    }
    supporter->Initialize(setup);
    return supporter;
}

void CCharacterInventory::RemoveCharacter(int64_t uid, bool removeFromDecks) {
    // This reference keeps the character alive after the first erase, so its ID can still be read
    // for the second map.
    const auto character = GetCharacter(uid);
    if (!character) {
        Log::Error("Character not found!! [{}]", uid);
        return;
    }

    Datas.erase(uid);
    DatasByTempleyID.erase(character->ID());
    if (!removeFromDecks) return;

    // Without this step a deck keeps the UID and its own reference to the character. Callers who
    // pass false take care of the decks themselves.
    for (const auto& deck : CPlayer::Deck().CharacterDeckList) {
        if (const int position = deck->GetPosition(uid); position >= 0) deck->RemoveCharacter(position);
    }
}

void CCharacterInventory::RemoveAll() {
    Datas.clear();
    DatasByTempleyID.clear();
    SupporterDatas.clear();
    InSynchroCharacterIDs.clear();
}

// Pieces

void CCharacterInventory::CreateCharacterPiece(const Pieces& pieces) {
    for (const auto& piece : pieces) CreateCharacterPiece(piece);
}

void CCharacterInventory::AddCharacterPiece(const WSCharacterPieceData& piece) { GainPieces(PieceDataDic, piece); }

std::optional<WSCharacterPieceData> CCharacterInventory::GetPieceData(int id) const {
    return FindPieces(PieceDataDic, id);
}

void CCharacterInventory::CreateCharacterBreakPiece(const Pieces& pieces) {
    for (const auto& piece : pieces) CreateCharacterBreakPiece(piece);
}

void CCharacterInventory::AddCharacterBreakPiece(const WSCharacterPieceData& piece) {
    GainPieces(BreakPieceDataDic, piece);
}

std::optional<WSCharacterPieceData> CCharacterInventory::GetBreakPieceData(int id) const {
    return FindPieces(BreakPieceDataDic, id);
}

// Lookups

Shared<CCharacterData> CCharacterInventory::GetCharacter(int64_t uid, bool checkSupporter) const {
    // UID 0 stands for nobody, as in an empty deck slot. An owned character comes before a
    // supporter.
    if (uid == 0) return nullptr;
    if (auto owned = Datas.ValueOr(uid)) return owned;
    return checkSupporter ? GetSupporterCharacter(uid) : nullptr;
}

Shared<CCharacterData> CCharacterInventory::GetRandomCharacter() const {
    // Needed because an empty map would ask for a random number from 0 to -1.
    if (Datas.empty()) return nullptr;
    return Datas.Values().at(CFormula::GetBattleRandomRange(0, int(Datas.size()) - 1));
}

CharacterList CCharacterInventory::GetCharacterListFromElement(CHARACTER_ELEMENT_TYPE element) const {
    CharacterList characters = Datas.Values();
    std::erase_if(characters, [&](const auto& character) { return character->Element() != element; });
    return characters;
}

int64_t CCharacterInventory::FavoriteCharacterUID() const {
    // The favourite is kept by character ID, so its UID is looked up each time and is 0 when that
    // character is not owned.
    const auto favourite = GetCharacterByID(FavoriteCharacterID);
    return favourite ? favourite->UID : 0;
}

int CCharacterInventory::GetFavoriteCharacterCostumeID() const {
    const auto favourite = GetCharacterByID(FavoriteCharacterID);
    return favourite ? favourite->CostumeID : 0;
}

Shared<CCharacterData> CCharacterInventory::IsUsedCostume(int costumeID) const {
    for (const auto& [uid, character] : Datas) {
        // Returns the first wearer in map order, not a flag; null means nobody wears the costume.
        if (character->CostumeID == costumeID) return character;
    }
    return nullptr;
}

bool CCharacterInventory::IsReUsedId(int id) const {
    return id == FavoriteCharacterID || CPlayer::Deck().IsExistCharacterCurrentDeck(id);
}

int CCharacterInventory::GetMyCharacterCountWithLevel(int level) const {
    return int(std::ranges::count_if(Datas, [&](const auto& entry) { return entry.second->m_byRealLevel >= level; }));
}

int CCharacterInventory::GetMyCharacterCountWithEvolutionLevel(int level) const {
    return int(
        std::ranges::count_if(Datas, [&](const auto& entry) { return entry.second->m_byRealEvolutionLevel >= level; }));
}

int CCharacterInventory::GetMyCharacterSkillLevelCount(int level) const {
    int count = 0;
    for (const auto& [uid, character] : Datas) {
        for (const SKILL_TYPE type : CSkillManager::LevelledSkillTypes) {
            const auto skill = character->SkillManager().GetSkill(type);
            // Counts skills and not characters: one character with three skills at the level adds
            // 3. OriginLevel is compared, not Level.
            if (skill && skill->OriginLevel() >= level) ++count;
        }
    }
    return count;
}

bool CCharacterInventory::IsAnyCharacterUseAntiBody(bool showMessage) const {
    if (std::ranges::any_of(Datas, [](const auto& entry) { return entry.second->UsedAntiBody >= 1; })) return true;
    // The message appears only when nobody qualifies.
    if (showMessage) CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_17_2"));
    return false;
}

bool CCharacterInventory::GetIsAnyCharacterEnableTranscendent() const {
    // While the feature is locked the answer is no, and the characters are not examined.
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT)) return false;
    return std::ranges::any_of(Datas, [](const auto& entry) { return entry.second->IsEnableTrnascendent(); });
}

bool CCharacterInventory::GetIsAnyCharacterEnableEquipExclusiveItem() const {
    return std::ranges::any_of(Datas, [](const auto& entry) { return entry.second->IsEnableEquipExclusiveItem(); });
}

// Battle power

int CCharacterInventory::GetBattlePowerAllCharacter() const {
    int total = 0;
    // The sum wraps on overflow, in the same way as the total for chosen IDs.
    for (const auto& [uid, character] : Datas) total = WrappingAdd(total, character->BattlePower());
    return total;
}

int CCharacterInventory::GetBattlePower(const std::vector<int>& ids) const {
    int total = 0;
    for (const auto& [uid, character] : Datas) {
        // Goes through the characters and not the IDs, so an ID listed twice counts once and an ID
        // not owned adds nothing.
        if (std::ranges::count(ids, character->ID()) > 0) total = WrappingAdd(total, character->BattlePower());
    }
    return total;
}

Shared<CCharacterData> CCharacterInventory::GetHighestBattlePointCharacter() const {
    const auto best =
        std::ranges::max_element(Datas, {}, [](const auto& entry) { return entry.second->BattlePower(); });
    // An empty map gives the end iterator, which must not be read. Among equals, the first in map
    // order wins.
    return best == Datas.end() ? nullptr : best->second;
}

void CCharacterInventory::SetBattlePower(int value) {
    // Each new value restarts the waiting time that IsRefreshData measures.
    m_BattlePowerResetTime = CPlayer::ServerTime_RealTime();
    UserBattlePower = value;
}

bool CCharacterInventory::IsRefreshData() const {
    // True only when both hold: the wait is over and the total has changed. With a wait of 10
    // minutes, a value set at 12:00 is not questioned until after 12:10. The time is tested first,
    // which spares the sum over all characters.
    return CPlayer::ServerTime_RealTime() - m_BattlePowerResetTime > TimeSpan::FromMinutes(m_CheckMinutes) &&
           UserBattlePower != GetBattlePowerAllCharacter();
}

// Stand-ins, daily lists and team rules

void CCharacterInventory::SetTempCharacter(int position, const Shared<CCharacterData>& character) {
    TempCharacterDatas[position] = character;
    // A null character empties the position but has no UID to be listed under.
    if (character) TempCharacterDatasByUID[character->UID] = character;
}

void CCharacterInventory::ClearTempCharacter() {
    TempCharacterDatas.clear();
    TempCharacterDatasByUID.clear();
}

int CCharacterInventory::DailyCommunicationCharacterMax() const {
    // Read from the config on first use and then kept; 0 means not read yet.
    if (m_nDailyCommunicationCharacterMax == 0) {
        m_nDailyCommunicationCharacterMax =
            GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::DAILY_DIALOGUE_COUNT_ALL);
    }
    return m_nDailyCommunicationCharacterMax;
}

bool CCharacterInventory::IsDailyGiftCharacter(int64_t uid) const {
    // UIDs below 1 never count, and AddDailyGiftCharacterUID refuses them too, so the list holds
    // valid UIDs without repeats.
    return uid >= 1 && std::ranges::count(DailyGiftCharacterUIDList, uid) > 0;
}

void CCharacterInventory::AddDailyGiftCharacterUID(int64_t uid) {
    if (uid >= 1 && !IsDailyGiftCharacter(uid)) DailyGiftCharacterUIDList.push_back(uid);
}

bool CCharacterInventory::IsIncompatibleCharacterCombination(const CharacterList& team,
                                                             const Shared<CCharacterData>& candidate) {
    // True when every listed ID is present in the team and the candidate taken together. If the
    // list were 7 and 9, a team with 7 would clash with candidate 9 but not with 8. Null entries,
    // such as empty slots, match nothing.
    return std::ranges::all_of(IncompatibleCharacters, [&](int id) {
        const auto hasID = [id](const Shared<CCharacterData>& character) { return character && character->ID() == id; };
        return hasID(candidate) || std::ranges::any_of(team, hasID);
    });
}

void CCharacterInventory::NotifyIncompatibleCharacters() {
    CUIMessageBox::NotifyMessage(GetML(IncompatibleCharactersMessageKey));
}

// The synchro room

bool CCharacterInventory::InSynchroRoom(const CCharacterData& character) const {
    // The UID must be owned as well, because the list holds character IDs and a supporter may have
    // the same ID as a character in the room.
    return character.Templet && Datas.contains(character.UID) &&
           std::ranges::count(InSynchroCharacterIDs, character.ID()) > 0;
}

void CCharacterInventory::SetSynchroCharacter(const Shared<CCharacterData>& character) {
    if (!InSynchroRoom(character)) return;
    // The character's own levels must be saved before the shared level is applied, or they would
    // be lost.
    character->SaveOriginLevel();
    character->ApplySynchroLevel(CSynchroData::SynchroLevel());
    CSynchroData::SetSkillLevelOverride(character->UID);
}

void CCharacterInventory::SetSynchroCharacter(const std::vector<WSSynchroData>& slots, bool saveOwnLevels) {
    // The list is rebuilt from the slots given. A character that is no longer among them leaves
    // it, but its levels are not restored here.
    InSynchroCharacterIDs.clear();
    for (const WSSynchroData& slot : slots) {
        const auto character = GetCharacter(slot.CharUID);
        // A slot whose UID is 0 or unknown is passed over.
        if (!character) continue;

        InSynchroCharacterIDs.push_back(character->ID());
        // Pass true only while the characters still have their own levels; once the shared level
        // is applied, saving would record that one as their own.
        if (saveOwnLevels) character->SaveOriginLevel();
        character->ApplySynchroLevel(CSynchroData::SynchroLevel());
        CSynchroData::SetSkillLevelOverride(slot.CharUID);
    }
}
