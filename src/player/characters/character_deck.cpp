/*
 * Keeps a team as parallel slot lists, UIDs in MemberList and character objects in
 * UseCharacterDataList, where 0 and null mark an empty slot. Players' edits and decks read from
 * the server both go through the two-argument AddCharactrer, which looks up the UID, tracks the
 * borrowed supporter and loads the chain order once the team is full. NPC and monad gate decks are
 * built by factories that fill the slots more directly. Queries mostly work on Members(), which
 * leaves out the empty slots. IsModified is raised by edits and lowered again by loading a deck or
 * by packing it with GetDeckData.
 */
#include "player/characters/character_deck.h"

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "engine/log.h"
#include "features/friends/friends.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/wire/arena_records.h"
#include "net/wire/realtime_records.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/supporter_data.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

namespace {

// NPCs come from a table and have no UID of their own, so FromNPCs numbers them upwards from here.
constexpr int64_t FirstNpcUID = 100;

Shared<CCharacterData> MakeNpcCharacter(const CNPCCharacterTemplet& npc, int64_t uid) {
    // Setup fields not named here, such as experience, trust and costume, keep the defaults of
    // CharacterSetup.
    auto character = MakeShared<CCharacterData>(CharacterSetup{.UID = uid,
                                                               .ID = npc.CharacterID,
                                                               .Level = npc.Level,
                                                               .Star = npc.TransStar,
                                                               .SkillLevels = npc.SkillLevelList,
                                                               .SpawnAdvantageRateAtk = npc.SpawnAdvantageRate_Atk,
                                                               .SpawnAdvantageRateDef = npc.SpawnAdvantageRate_Def,
                                                               .SpawnAdvantageRateHP = npc.SpawnAdvantageRate_HP,
                                                               .SpawnAdvantageRateSpd = npc.SpawnAdvantageRate_Spd});
    // CharacterSetup has no field for this, so it is set once the character exists.
    character->OriginalCharacterID = npc.OriginalCharacterID;
    return character;
}

// 0 stands for an empty slot and gives null without asking the monad gate data.
Shared<CCharacterData> FindMonadGateCharacter(int64_t uid) {
    return uid != 0 ? CDataManager::MonadGateData()->GetCharacterData(uid) : nullptr;
}

// Gives null unless the inventory knows the UID as a supporter's; only then is the friends' data
// asked for the lending user.
Shared<CSupporterData> FindRecommendedSupporter(int64_t uid) {
    if (!CPlayer::CharacterInventory().GetSupporterCharacter(uid)) return nullptr;
    return CPlayer::Friends().GetSupporterData(uid);
}

// IncreaseValue is text whose meaning depends on the type: a decimal character ID, as in
// "2000001", or the name of a class enumerator. An increase of another type applies to nobody.
bool IncreaseAppliesTo(const CSideDungeonIncreaseTemplet& increase, const CCharacterData& character) {
    switch (increase.IncreaseType) {
        case INCREASE_REWARD_TYPE::IRT_CHARACTER: return increase.IncreaseValue == std::to_string(character.ID());
        case INCREASE_REWARD_TYPE::IRT_CLASS: return increase.IncreaseValue == EnumName(character.Class());
        default: return false;
    }
}

}  // namespace

// The new deck has slot lists of its own but shares the character objects, so a change to a
// character shows in both decks. Deck name, blind slots, battle power and the NPC mark are not
// taken over.
CCharacterDeck::CCharacterDeck(const Shared<CCharacterDeck>& source)
    : Num(source->Num),
      MemberList(source->MemberList),
      UseCharacterDataList(source->UseCharacterDataList),
      SupporterUserUID(source->SupporterUserUID),
      SupporterCharUID(source->SupporterCharUID) {
    if (!source->ChainSequenceList.empty()) ChainSequenceList = source->GetChainSequenceList();
}

Shared<CCharacterDeck> CCharacterDeck::FromNPCs(const std::vector<int>& npcIDs) {
    auto deck = MakeShared<CCharacterDeck>();
    deck->m_IsNPCDeck = true;
    // The lists are as long as the input, not SlotCount, and stay aligned with it: an ID of 0 or
    // one without a record leaves its slot empty.
    deck->MemberList.assign(npcIDs.size(), 0);
    deck->UseCharacterDataList.assign(npcIDs.size(), nullptr);

    int64_t nextUID = FirstNpcUID;
    for (size_t i = 0; i < npcIDs.size(); ++i) {
        const auto npc = npcIDs[i] != 0 ? CharacterTables::Instance().GetNPCharacterCTemplet(npcIDs[i]) : nullptr;
        if (!npc) continue;
        deck->UseCharacterDataList[i] = MakeNpcCharacter(*npc, nextUID);
        // The UID advances only for an NPC that was found. With IDs {5, 0, 7}, and records for 5
        // and 7, MemberList becomes {100, 0, 101}.
        deck->MemberList[i] = nextUID++;
    }
    return deck;
}

Shared<CCharacterDeck> CCharacterDeck::FromMonadGate(const std::vector<int64_t>& uids) {
    auto deck = MakeShared<CCharacterDeck>();
    deck->m_IsNPCDeck = true;
    deck->Num = MonadGateDeckNum;
    for (int i = 0; i < SlotCount && i < std::ssize(uids); ++i) {
        // The overload that takes the character skips the inventory lookup and the compatibility
        // check, and leaves the deck unmodified.
        if (const auto character = FindMonadGateCharacter(uids[i])) deck->AddCharactrer(i, uids[i], character);
    }
    if (uids.size() == SlotCount) deck->LoadChainSequence();
    return deck;
}

// Slots

bool CCharacterDeck::CheckIndex(int index) const {
    // The length of MemberList is tested too, because an NPC deck can have fewer slots than
    // SlotCount and a released deck has none.
    if (index >= 0 && index < SlotCount && index < std::ssize(MemberList)) return true;
    Log::Error("Invalid index [{}]", index);
    return false;
}

// Puts a character into a slot, replacing its occupant; a UID of 0 empties the slot. An unknown
// UID or a refused combination returns before anything is written, so the old member stays.
void CCharacterDeck::AddCharactrer(int index, int64_t uid) {
    if (!CheckIndex(index)) return;

    auto character = CPlayer::CharacterInventory().GetCharacter(uid, true);
    if (!character) character = FindMonadGateCharacter(uid);
    if (!character && uid != 0) {
        Log::Error("Invalid Character UID[{}]", uid);
        return;
    }

    // The occupant of this slot is about to leave, so the newcomer is checked only against the
    // other slots.
    CharacterList others = UseCharacterDataList;
    others[index].Reset();
    // An incompatible combination is refused only while the team window is open. Otherwise, as
    // when a deck is loaded, the character is placed all the same.
    if (character && CCharacterInventory::IsIncompatibleCharacterCombination(others, character) &&
        CUIManager::Instance().IsOpen("CUIDungeonTeam")) {
        CCharacterInventory::NotifyIncompatibleCharacters();
        return;
    }

    const int64_t replaced = std::exchange(MemberList[index], uid);
    UseCharacterDataList[index] = character;
    IsModified = true;

    // The supporter is forgotten only if no other slot still holds it. This has to come before the
    // new supporter is recorded, or swapping one supporter for another would erase the newcomer's
    // UIDs.
    if (IsSupporterUID(replaced) && GetPosition(replaced) < 0) ForgetSupporter();
    if (const auto supporter = FindRecommendedSupporter(uid)) {
        SupporterUserUID = supporter->UserUID;
        SupporterCharUID = supporter->CharUID;
    }
    if (MemberCount() == SlotCount) LoadChainSequence();
}

// Takes the pair as given: no lookup, no compatibility check, no supporter or chain handling. The
// caller answers for the UID and the character belonging together.
void CCharacterDeck::AddCharactrer(int index, int64_t uid, Shared<CCharacterData> character) {
    if (!CheckIndex(index)) return;
    MemberList[index] = uid;
    UseCharacterDataList[index] = std::move(character);
    IsModified = false;
}

void CCharacterDeck::RemoveCharacter(int index) {
    if (!CheckIndex(index)) return;

    if (IsSupporterUID(std::exchange(MemberList[index], 0))) ForgetSupporter();
    UseCharacterDataList[index].Reset();
    IsModified = true;
    // With one slot short of a full team, the chain order stored under this deck number no longer
    // fits and is dropped.
    if (MemberCount() == SlotCount - 1) COption::RemoveChainSequence(Num);
}

// Also restores the lists to SlotCount entries, which makes a deck usable again after Release.
void CCharacterDeck::RemoveAll() {
    MemberList.assign(SlotCount, 0);
    UseCharacterDataList.assign(SlotCount, nullptr);
    BlindDeck.assign(SlotCount, 0);
    ForgetSupporter();
    IsModified = true;
}

void CCharacterDeck::RemoveSupporter() {
    for (size_t i = 0; i < MemberList.size(); ++i) {
        // Goes by the inventory lookup, not by the supporter's UID: a slot whose UID is not found
        // there is emptied. IsModified stays as it was.
        if (CPlayer::CharacterInventory().GetCharacter(MemberList[i])) continue;
        MemberList[i] = 0;
        UseCharacterDataList[i].Reset();
    }
    ForgetSupporter();
}

void CCharacterDeck::FillAutomatically(const CDungeonTeamBanInfo* rules, bool monadGate) {
    // Without rules of its own the team is made under empty ones: the strongest characters.
    RemoveAll();
    CDungeonTeamBanInfo team = rules ? *rules : CDungeonTeamBanInfo();
    const auto picked = team.MakeTeam(monadGate);
    // The monad gate's characters are found by their UIDs as the player's own are.
    for (int slot = 0; slot < std::ssize(picked) && slot < SlotCount; ++slot) AddCharactrer(slot, picked[slot]->UID);
}

void CCharacterDeck::SetStatDirty() {
    for (const auto& character : Members()) character->SetStatDirty();
}

// Leaves the lists without slots, so CheckIndex rejects every index until RemoveAll sizes them
// again. Number, name and supporter UIDs remain.
void CCharacterDeck::Release() {
    BlindDeck.assign(SlotCount, 0);
    MemberList.clear();
    UseCharacterDataList.clear();
    UseItemDataList.clear();
    UseAwakeningNodeList.clear();
    m_IsNPCDeck = false;
}

// On the wire

void CCharacterDeck::PlaceAll(const std::vector<std::string>& uids) {
    // Into empty slots, or the old members would pass for a full team and settle its chain order too early.
    for (int i = 0; i < std::ssize(uids) && i < std::ssize(MemberList); ++i) AddCharactrer(i, 0);

    for (int i = 0; i < std::ssize(uids); ++i) {
        const auto uid = ParseInt64(uids[i]);
        if (!uid) {
            Log::Error("Invalid Character UID[{}]", uids[i]);
            // Unreadable text ends the loading; the members placed so far stay and the remaining
            // listed slots are left empty.
            break;
        }
        AddCharactrer(i, *uid);
    }
    // AddCharactrer raised the flag for each placement, but a deck that was just loaded holds no
    // edits of the player.
    IsModified = false;
}

void CCharacterDeck::SetDeckData(const WSDeckData& data) {
    // Set before the members, since placing the last of a full team already loads the chain order.
    Num = data.Num;
    DeckName = CExtension::DecodeBase64(data.DeckName);
    PlaceAll(data.CharList);
}

void CCharacterDeck::SetDeckData(const WSPVPDeckData& data) {
    // An empty list from the server keeps the current blind slots; the resize then pads with 0 or
    // cuts to SlotCount.
    if (!data.BlindDeck.empty()) BlindDeck = data.BlindDeck;
    BlindDeck.resize(SlotCount);
    Num = data.Num;
    PlaceAll(data.CharList);
    BattlePower = data.BattlePower;
}

// Matches by character ID among the presets and fills only UseCharacterDataList. MemberList is
// untouched, so queries by slot UID do not reflect these characters. The name is taken as it is,
// without Base64.
void CCharacterDeck::SetDeckData(const WSPVPReaTimeTacticsDeckData& data, const CharacterList& presetCharacters) {
    Num = data.Num;
    DeckName = data.DeckName;
    for (size_t i = 0; i < data.CharIDList.size() && i < UseCharacterDataList.size(); ++i) {
        const auto found = std::ranges::find_if(presetCharacters, [&](const auto& character) {
            return character && character->ID() == data.CharIDList[i];
        });
        UseCharacterDataList[i] = found == presetCharacters.end() ? nullptr : *found;
    }
}

WSDeckData CCharacterDeck::GetDeckData(bool notSaved) {
    WSDeckData data;
    data.Num = notSaved ? UnsavedDeckNum : Num;
    data.BattlePower = GetAvgLevelAndBattlePower(false).second;
    data.DeckName = CExtension::EncodeBase64(DeckName);

    const bool sideStory = CPlayer::Deck().m_eDungeonTeamType == DUNGEON_TEAM_TYPE::SideStory;
    for (const int64_t uid : MemberList) {
        // A supporter is not the player's own and is sent as "0", as is every member of a side
        // story team. With members {11, 12, 0} and 12 the supporter, the list is "11", "0", "0".
        data.CharList.push_back(std::to_string(sideStory || IsSupporterUID(uid) ? 0 : uid));
    }
    IsModified = false;
    return data;
}

// Queries

CharacterList CCharacterDeck::Members() const {
    // Order is kept but the gaps close up, so a position in the result is not a slot index.
    CharacterList members = UseCharacterDataList;
    std::erase_if(members, [](const auto& character) { return !character; });
    return members;
}

std::vector<int64_t> CCharacterDeck::AvailableMemberList() const {
    std::vector<int64_t> uids = MemberList;
    std::erase(uids, 0);
    return uids;
}

int64_t CCharacterDeck::GetCharacter(int index) const { return CheckIndex(index) ? MemberList[index] : 0; }

int CCharacterDeck::GetPosition(int64_t uid) const {
    const auto found = std::ranges::find(MemberList, uid);
    return found == MemberList.end() ? -1 : int(found - MemberList.begin());
}

int CCharacterDeck::GetPositionByID(int id) const {
    // An empty slot counts as ID 0, so searching for 0 finds the first empty slot.
    const auto found = std::ranges::find(UseCharacterDataList, id,
                                         [](const auto& character) { return character ? character->ID() : 0; });
    return found == UseCharacterDataList.end() ? -1 : int(found - UseCharacterDataList.begin());
}

Shared<CCharacterData> CCharacterDeck::GetCharacterDataByIndex(int index, bool withSupporter) const {
    if (!CheckIndex(index) || (!withSupporter && IsSupporterUID(MemberList[index]))) return nullptr;
    return UseCharacterDataList[index];
}

Shared<CCharacterData> CCharacterDeck::GetCharacterDataByUID(int64_t uid, bool withSupporter) const {
    if (uid == 0 || (!withSupporter && IsSupporterUID(uid))) return nullptr;
    for (const auto& character : Members()) {
        if (character->UID == uid) return character;
    }
    return nullptr;
}

// The first empty slot, found as the position of UID 0; SlotCount when there is none.
int CCharacterDeck::GetEmptyCharacterSlot() const {
    const int position = GetPosition(0);
    return position < 0 ? SlotCount : position;
}

int CCharacterDeck::GetClassTypeMemberCount(CHARACTER_CLASS_TYPE type) const {
    return int(std::ranges::count(Members(), type, &CCharacterData::Class));
}

int CCharacterDeck::GetElementTypeMemberCount(CHARACTER_ELEMENT_TYPE element) const {
    return int(std::ranges::count(Members(), element, &CCharacterData::Element));
}

int CCharacterDeck::GetIsLimitCharacterCount() const {
    return int(std::ranges::count_if(Members(), &CCharacterData::IsLimitCharacter));
}

std::pair<int, int> CCharacterDeck::GetAvgLevelAndBattlePower(bool withSupporter) const {
    int count = 0;
    int levels = 0;
    int power = 0;
    for (const auto& character : Members()) {
        if (!withSupporter && IsSupporterUID(character->UID)) continue;
        ++count;
        levels += character->Level();
        // The sum wraps around on overflow, which plain signed addition leaves undefined.
        power = WrappingAdd(power, character->BattlePower());
    }
    // The average is cut to a whole number: levels 50, 51 and 53 add up to 154 and give 51. A team
    // without counted members gives 0.
    return {count > 0 ? levels / count : 0, power};
}

// Finds the largest group of members sharing an element. The table starts at a group of one, so
// two fire members and one of another element read entry 1; an empty team gives 0.
int CCharacterDeck::GetChargeCPValue() const {
    int most = 0;
    for (const auto& character : Members()) most = std::max(most, GetElementTypeMemberCount(character->Element()));
    return most > 0 ? CCommonDefine::CHARGE_CP().at(most - 1) : 0;
}

std::string CCharacterDeck::GetShowDeckName() const {
    // Deck numbers start at 0 but are shown from 1, so an unnamed deck 0 is titled with 1.
    return DeckName.empty() ? GetML("SYS_TEAM_NAME", Num + 1) : DeckName;
}

// The result is keyed by character UID and has no entry for a member to whom no increase applies.
// IDs without a record are skipped.
OrderedMap<int64_t, DeckIncreaseRates> CCharacterDeck::GetCharacterIncreaseValue(
    const std::vector<int>& increaseIDs) const {
    OrderedMap<int64_t, DeckIncreaseRates> result;
    for (const int id : increaseIDs) {
        const auto increase = DungeonGroupTables::Instance().GetSideDungeonIncreaseTemplet(id);
        for (const auto& character : Members()) {
            if (!increase || !IncreaseAppliesTo(*increase, *character)) continue;

            DeckIncreaseRates& rates = result[character->UID];
            // Experience rates do not add up: of 100 and 300 the member gets 300.
            rates.ExpRate = std::max(rates.ExpRate, increase->ExpRate);
            if (rates.GoldRate < increase->GoldRate) rates.GoldRate += increase->GoldRate;
            if (rates.StatRate < increase->StatRate) rates.StatRate += increase->StatRate;
        }
    }
    return result;
}
