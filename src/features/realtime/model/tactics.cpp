/*
 * Builds characters and their gear from the preset tables, and keeps the player's decks and chosen
 * equip sets. Init fills the decks and then one CPVPRealTimeEquipPresetData for each row of the
 * character table. Chosen sets become items in CreateItemFromPresetEquipTemplet, and these are put
 * on the character that the preset holds. Decks store only character ids; CreateDeckByIndex joins
 * them with the preset characters, so the presets have to be filled before it is called. Deck
 * names are plain text in memory and base64 in requests.
 */
#include "features/realtime/model/tactics.h"

#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "data/pvp/pvp_tables.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "player/items/item.h"

namespace {

constexpr int TrustExpLevel = 100;
constexpr int HighestBreakLimit = 4;
constexpr int SubOptionCount = 4;
constexpr int PresetSubOptionLevel = 5;

bool IsSeasonBanned(int characterID, const OrderedSet<int>& bans) {
    // An id of 0 marks an empty slot, which can't be banned.
    if (characterID == 0) return false;
    return bans.contains(characterID) || CPVPRealTimeManager::PRMInstance().IsElementOrClassBanned(characterID);
}

/// The character's own id, or its fused form's when the preset is fused and the game has one.
int OwnOrFusedID(const CPVPPresetCharacterTemplet& preset) {
    if (!preset.Is_Fusion) return preset.Char_ID;
    const auto fusion = CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(preset.Char_ID);
    return fusion ? fusion->ChangeCharID : preset.Char_ID;
}

bool HasSet(const EquipSets& sets, const Row<CPVPPresetEquipTemplet>& set) {
    return std::ranges::any_of(sets, [&](const auto& worn) { return worn->ID == set->ID; });
}

}  // namespace

// Building from the tables

Shared<CItem> CPvPRealtimeTactics::CreateItem(int itemID, int grade, int breakLimit) {
    const auto templet = ItemTables::Instance().GetItemTemplet(itemID);
    if (!templet || templet->ItemType != ITEM_TYPE::IT_EQUIP) return nullptr;

    WSItemData data;
    data.ItemID = itemID;
    data.Quantity = 1;
    const std::vector<int> exps = ItemGrowthTables::Instance().GetEnchantExpList(templet, true);
    // Grades count from 1: with five entries, grade 2 reads exps[1]. Grade 0 and a grade above 5
    // both take the last entry, so 0 serves as "no grade given".
    if (grade >= 1 && size_t(grade) <= exps.size())
        data.Exp = exps[size_t(grade - 1)];
    else
        data.Exp = exps.empty() ? 0 : exps.back();

    const int slot = int(templet->ItemSubType);
    const bool worn = slot >= int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) && slot <= int(ITEM_SUB_TYPE::ITS_EQUIP_SHOES);
    // A negative limit means that none was given: the parts from weapon to shoes then get 4, and
    // others 0.
    data.BreakLimitLevel = uint8_t(breakLimit >= 0 ? breakLimit : worn ? HighestBreakLimit : 0);

    for (const int group : templet->MainOptionGroupIDList) {
        const auto options = ItemTables::Instance().GetItemOptionTempletFromGroup(group);
        if (!options.empty()) data.OptionList.push_back(options.front()->ID);
    }
    std::vector<WSSubOption>& subOptions = data.SubOptionList.emplace();
    for (const int group : templet->SubOptionGroupIDList) {
        for (const auto& option : ItemTables::Instance().GetItemOptionTempletFromGroup(group)) {
            // Leaves only the inner loop, but a full list stops each later group at its first
            // option too. Groups of 3 and 2 options give 3 + 1 = 4 sub options.
            if (subOptions.size() >= SubOptionCount) break;
            subOptions.push_back({option->ID, PresetSubOptionLevel, 0});
        }
    }
    return MakeShared<CItem>(data);
}

std::vector<Shared<CItem>> CPvPRealtimeTactics::CreateItemFromPresetEquipTemplet(
    const CPVPPresetCharacterTemplet& preset, const EquipSets& sets) {
    std::vector<Shared<CItem>> items;
    const auto add = [&](int id, int grade, int breakLimit) {
        if (auto item = CreateItem(id, grade, breakLimit)) items.push_back(std::move(item));
    };

    for (const auto& set : sets) {
        for (const int id : set->GetItemIDList()) {
            const auto templet = ItemTables::Instance().GetItemTemplet(id);
            // Exclusive items are held back, since the steps after the loop add at most one for
            // the character, however many sets are worn.
            if (!templet || templet->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) continue;
            const int grade = std::max(set->NormalEquipGrade, 0);
            // TalismanGrade goes before the normal grade here: 3 with a NormalEquipGrade of 5
            // gives 3, and 0 gives 5. For the other parts a NormalEquipBreakLimit of 0 becomes -1,
            // which leaves the limit to CreateItem.
            if (templet->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS)
                add(id, set->TalismanGrade >= 1 ? set->TalismanGrade : grade, -1);
            else
                add(id, grade, set->NormalEquipBreakLimit >= 1 ? set->NormalEquipBreakLimit : -1);
        }
    }

    // The exclusive item comes from the first set that names one in ExclusiveID. Failing that, the
    // id of the character or its fused form serves as the item id, with the grade of the first
    // PET_EXCLUSIVE set. If there is no such set either, 0 and -1 leave grade and limit to
    // CreateItem.
    const auto named = std::ranges::find_if(sets, [](const auto& set) { return set->ExclusiveID != 0; });
    if (named != sets.end())
        return add((*named)->ExclusiveID, (*named)->ExclusiveGrade, (*named)->NormalEquipBreakLimit), items;
    const auto exclusive =
        std::ranges::find_if(sets, [](const auto& set) { return set->PresetType == PRESET_EQUIP_TYPE::PET_EXCLUSIVE; });
    if (exclusive != sets.end())
        add(OwnOrFusedID(preset), (*exclusive)->ExclusiveGrade, (*exclusive)->NormalEquipBreakLimit);
    else
        add(OwnOrFusedID(preset), 0, -1);
    return items;
}

Shared<CCharacterData> CPvPRealtimeTactics::CreateCharacter(Row<CPVPPresetCharacterTemplet> preset,
                                                            const EquipSets& sets, int uid) {
    // The row is tested first, as the next line reads it. Without sets no character is built, so
    // callers have to allow for null.
    if (!preset || sets.empty()) return nullptr;
    if (!CharacterTables::Instance().GetCharacterTemplet(preset->Char_ID)) return nullptr;

    CharacterSetup setup;
    setup.UID = uid;
    setup.ID = preset->Char_ID;
    setup.Level = preset->LV;
    setup.Star = preset->TransStar;
    // The four skills share one level: a Skill_LV of 5 gives {5, 5, 5, 5}.
    setup.SkillLevels = std::vector<uint8_t>(4, uint8_t(preset->Skill_LV));
    if (preset->Is_Fusion) {
        if (const auto fusion =
                CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(preset->Char_ID)) {
            // setup.ID stays the original Char_ID; the fused form goes only into these two fields.
            setup.FusionCharID = fusion->ChangeCharID;
            setup.FusionLevel = preset->Fusion_LV;
        }
    }
    for (const auto& row : GrowthTables::Instance().GetExpTempletList(TrustExpLevel)) {
        if (row->Level == TrustExpLevel) {
            setup.TrustExp = row->TrustExp;
            break;
        }
    }

    const auto character = MakeShared<CCharacterData>(setup);
    character->SetEquips(CreateItemFromPresetEquipTemplet(*preset, sets));
    return character;
}

// Ids without a row in the table drop out, so the result can be shorter than the choice, or empty.
EquipSets CPvPRealtimeTactics::SetsOf(const WSPVPRealTimeEquipPresetData& choice) {
    return PvpTables::Instance().GetPVPPresetEquipTemplets().Where([&](const CPVPPresetEquipTemplet& set) {
        return std::ranges::find(choice.PresetIDList, set.ID) != choice.PresetIDList.end();
    });
}

EquipSets CPvPRealtimeTactics::DefaultSetsOf(const CPVPPresetCharacterTemplet& preset) {
    return PvpTables::Instance().GetPVPPresetEquipTemplets().Where(&CPVPPresetEquipTemplet::GroupID,
                                                                   preset.Default_Equip_Preset_G_ID);
}

// One preset character

void CPVPRealTimeEquipPresetData::Init(Row<CPVPPresetCharacterTemplet> character, EquipSets sets) {
    m_ChracterTemplet = character;
    m_OwnedEquipPresetList = std::move(sets);
    // The preset characters all get the same UID, so they have to be told apart by character id,
    // as FindPreset does.
    m_CharacterData =
        CPvPRealtimeTactics::CreateCharacter(character, m_OwnedEquipPresetList, CCommonDefine::CHARACTER_TEMP_UID);
}

void CPVPRealTimeEquipPresetData::InitPPresetEquip(EquipSets sets) {
    m_OwnedEquipPresetList = std::move(sets);
    // The character from Init is changed in place rather than built again, so its level, skills
    // and trust stay.
    PutOnSets();
}

void CPVPRealTimeEquipPresetData::PutOnSets() {
    // Init leaves m_CharacterData null when the character can't be built. The sets are then
    // recorded, but nothing is put on.
    if (!m_CharacterData || !m_ChracterTemplet) return;
    for (const auto& item :
         CPvPRealtimeTactics::CreateItemFromPresetEquipTemplet(*m_ChracterTemplet, m_OwnedEquipPresetList))
        m_CharacterData->Equip(item);
}

PresetEquipResult CPVPRealTimeEquipPresetData::CalculatePresetEquipResult(EquipSet set) const {
    return set ? GetPresetOverlapResult(set) : PresetEquipResult{};
}

PresetEquipResult CPVPRealTimeEquipPresetData::GetPresetOverlapResult(EquipSet set) const {
    PresetEquipResult result;
    result.m_EquiptList = {set};
    // For each slot that the new set fills, the first worn set that fills it too has to go as a
    // whole. If the new set has a weapon and shoes, worn set A a weapon and worn set B only an
    // OOPARTS item, A goes to m_UnEquiptList and m_TotalEquiptList becomes the new set and B.
    for (int slot = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON); slot <= int(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS); ++slot) {
        if (set->GetItemID(ITEM_SUB_TYPE(slot)) == 0) continue;
        const auto worn = std::ranges::find_if(
            m_OwnedEquipPresetList, [&](const auto& other) { return other->GetItemID(ITEM_SUB_TYPE(slot)) != 0; });
        if (worn == m_OwnedEquipPresetList.end()) continue;
        if (!HasSet(result.m_UnEquiptList, *worn)) result.m_UnEquiptList.push_back(*worn);
        result.m_Result = false;
    }
    result.m_TotalEquiptList = {set};
    for (const auto& worn : m_OwnedEquipPresetList) {
        if (!HasSet(result.m_UnEquiptList, worn) && worn->ID != set->ID) result.m_TotalEquiptList.push_back(worn);
    }
    return result;
}

void CPVPRealTimeEquipPresetData::SetPVPPresetEquip(const PresetEquipResult& change) {
    // Removing has to come first. A set that is worn already can be in both lists; adding it first
    // would be refused as a duplicate, and the removal would then lose it.
    for (const auto& set : change.m_UnEquiptList) RemoveOwnedEquipPresetList(set);
    for (const auto& set : change.m_EquiptList) AddOwnedEquipPresetList(set);
    PutOnSets();
}

void CPVPRealTimeEquipPresetData::SetPVPPresetEquip(EquipSet set) {
    if (set && !HasSet(m_OwnedEquipPresetList, set)) SetPVPPresetEquip(GetPresetOverlapResult(set));
}

void CPVPRealTimeEquipPresetData::UnsetPVPPresetEquip(EquipSet set) {
    if (!set || !RemoveOwnedEquipPresetList(set)) return;
    // PutOnSets fills only the slots of the sets that remain, so the items of the removed set have
    // to go first. Even with no set left, it still tries to put on the exclusive item.
    if (m_CharacterData) m_CharacterData->ClearEquips();
    PutOnSets();
}

bool CPVPRealTimeEquipPresetData::AddOwnedEquipPresetList(EquipSet set) {
    if (!set || HasSet(m_OwnedEquipPresetList, set)) return false;
    m_OwnedEquipPresetList.push_back(set);
    return true;
}

// Teams

void CPvPRealtimeTactics::Init(DeckRecords decks, const PresetRecords& presets) {
    InitDeck(std::move(decks));
    InitCharacterPreset(presets);
}

void CPvPRealtimeTactics::InitDeck(DeckRecords decks) {
    m_DeckList = std::move(decks);
    // Three empty decks, numbered 0 to 2, stand in for none. This also keeps front() below valid.
    if (m_DeckList.empty()) {
        for (uint8_t num = 0; num < 3; ++num) m_DeckList.push_back(WSPVPReaTimeTacticsDeckData::Empty(num));
    }
    for (auto& deck : m_DeckList) deck.DeckName = CExtension::DecodeBase64(deck.DeckName);
    if (std::ranges::none_of(m_DeckList, [](const auto& deck) { return deck.DefaultSet == 1; }))
        m_DeckList.front().DefaultSet = 1;

    const OrderedSet<int> bans = CPVPRealTimeManager::PRMInstance().GetTotalBan();
    for (auto& deck : m_DeckList) {
        for (int& id : deck.CharIDList) {
            // Writes 0 instead of erasing, so the others keep their places: with 12 banned, {11,
            // 12, 13} becomes {11, 0, 13}.
            if (IsSeasonBanned(id, bans)) id = 0;
        }
        if (IsSeasonBanned(deck.AceCharID, bans)) deck.AceCharID = 0;
    }
}

int CPvPRealtimeTactics::GetDeckAce(int deckNum) const {
    const int index = GetDeckIndex(deckNum);
    return index < 0 ? 0 : m_DeckList[size_t(index)].AceCharID;
}

int CPvPRealtimeTactics::GetDeckIndex(int deckNum) const {
    const auto found = std::ranges::find_if(m_DeckList, [&](const auto& deck) { return deck.Num == deckNum; });
    return found == m_DeckList.end() ? -1 : int(found - m_DeckList.begin());
}

// Gives the deck's Num, not its position. CreateDeckByIndex takes a position, which GetDeckIndex
// finds from the Num.
int CPvPRealtimeTactics::GetCurrentDefaultDeckNum() const {
    const auto found = std::ranges::find_if(m_DeckList, [](const auto& deck) { return deck.DefaultSet == 1; });
    return found == m_DeckList.end() ? -1 : found->Num;
}

Shared<CCharacterDeck> CPvPRealtimeTactics::CreateDeckByIndex(int index) const {
    if (index < 0 || size_t(index) >= m_DeckList.size()) return nullptr;
    const auto deck = MakeShared<CCharacterDeck>();
    deck->SetDeckData(m_DeckList[size_t(index)], GetCharacterDataList());
    return deck;
}

std::vector<TeamSlotInfo> CPvPRealtimeTactics::GetTeamSlotInfoList() const {
    std::vector<TeamSlotInfo> slots;
    for (size_t i = 0; i < m_DeckList.size(); ++i) slots.push_back({int(i), m_DeckList[i].DeckName});
    return slots;
}

namespace {

std::vector<int> DeckCharacterIDs(const CCharacterDeck& deck) {
    std::vector<int> ids;
    // A slot without a usable character is written as 0, so that positions match those of
    // CharIDList.
    for (const auto& character : deck.UseCharacterDataList)
        ids.push_back(character && character->Templet ? character->ID() : 0);
    return ids;
}

}  // namespace

bool CPvPRealtimeTactics::IsDeckCharacterChanged(const CCharacterDeck& deck) const {
    const int index = GetDeckIndex(deck.Num);
    // Order counts: {11, 12} against {12, 11} is a change. A deck whose Num isn't stored is
    // reported as unchanged.
    return index >= 0 && DeckCharacterIDs(deck) != m_DeckList[size_t(index)].CharIDList;
}

CHARACTER_CLASS_TYPE CPvPRealtimeTactics::GetCurrentDeckAceClassType(const Shared<CCharacterDeck>& deck) const {
    if (!deck) return {};
    // The ace is read from the stored deck and then looked for in the one passed in, so an ace
    // that was taken out while editing gives the default class.
    const int ace = GetDeckAce(deck->Num);
    if (ace == 0 || !deck->IsExistCharacter(ace)) return {};
    const auto character = GetCharacterData(ace);
    return character && character->Templet ? character->Class() : CHARACTER_CLASS_TYPE{};
}

// The arguments are taken by value, so that they outlive the wait for the reply. The edit goes
// into copies of all decks, and m_DeckList isn't changed here. A null deck or an unknown Num ends
// it without a request or a callback.
Routine CPvPRealtimeTactics::ReqDeckUpdate(Shared<CCharacterDeck> deck, std::function<void(bool saved)> callback,
                                           int aceCharID) {
    if (!deck) co_return;
    DeckRecords copies;
    for (const auto& stored : m_DeckList) {
        WSPVPReaTimeTacticsDeckData copy = stored.Copy();
        // Cleared on each copy, so that the edited deck, marked below, is the only default that is
        // sent.
        copy.DefaultSet = 0;
        copies.push_back(std::move(copy));
    }
    const auto edited = std::ranges::find_if(copies, [&](const auto& copy) { return copy.Num == deck->Num; });
    if (edited == copies.end()) co_return;

    // -1 keeps the stored ace, while 0 takes it away.
    if (aceCharID != -1) edited->AceCharID = aceCharID;
    edited->DeckName = deck->DeckName;
    edited->CharIDList = DeckCharacterIDs(*deck);
    edited->DefaultSet = 1;
    // Comes after the edited name is in place, so that it is encoded along with the others.
    for (auto& copy : copies) copy.DeckName = CExtension::EncodeBase64(copy.DeckName);

    CPvpWebRequest_TacticsDeckUpdate request;
    request.TacticsDeckList = std::move(copies);
    const auto sent = CPVPRealTimeManager::PRMInstance().Request(std::move(request));
    co_await sent;
    if (callback) callback(sent->IsSucceeded);
}

// The player's preset characters

void CPvPRealtimeTactics::InitCharacterPreset(const PresetRecords& presets) {
    m_CharacterPresetList.clear();
    for (const auto& character : PvpTables::Instance().GetPVPPresetCharacterTemplets()) {
        const auto entry = std::ranges::find_if(presets, [&](const auto& p) { return p.CharID == character->Char_ID; });
        const auto preset = MakeShared<CPVPRealTimeEquipPresetData>();
        const EquipSets defaults = DefaultSetsOf(*character);
        if (entry == presets.end()) {
            preset->Init(character, defaults);
        } else {
            EquipSets worn = SetsOf(*entry);
            preset->Init(character, worn);
            EquipSets missing;
            // Defaults fill in by PresetType: if the player wears a set of type X and the defaults
            // have X and Y, only the one of type Y is added.
            for (const auto& set : defaults) {
                if (std::ranges::none_of(worn, [&](const auto& w) { return w->PresetType == set->PresetType; }))
                    missing.push_back(set);
            }
            if (!missing.empty()) {
                worn.insert(worn.end(), missing.begin(), missing.end());
                preset->InitPPresetEquip(worn);
            }
        }
        m_CharacterPresetList.push_back(preset);
    }
}

// Takes the sets just as the records give them, without adding defaults as InitCharacterPreset
// does. Characters without a record keep theirs, and a record without a preset is skipped.
void CPvPRealtimeTactics::SetCharacterPreset(const PresetRecords& presets) {
    for (const auto& entry : presets) {
        if (const auto preset = FindPreset(entry.CharID)) preset->InitPPresetEquip(SetsOf(entry));
    }
}

Shared<CPVPRealTimeEquipPresetData> CPvPRealtimeTactics::FindPreset(int charID) const {
    const auto found =
        std::ranges::find_if(m_CharacterPresetList, [&](const auto& p) { return p->CharacterID() == charID; });
    return found == m_CharacterPresetList.end() ? nullptr : *found;
}

// Presets without a character are left out, so positions here may differ from those in
// m_CharacterPresetList.
CharacterList CPvPRealtimeTactics::GetCharacterDataList() const {
    CharacterList characters;
    for (const auto& preset : m_CharacterPresetList) {
        if (preset->CharacterData()) characters.push_back(preset->CharacterData());
    }
    return characters;
}

Shared<CCharacterData> CPvPRealtimeTactics::GetCharacterData(int charID) const {
    const auto preset = FindPreset(charID);
    return preset ? preset->CharacterData() : nullptr;
}

EquipSets CPvPRealtimeTactics::GetOwnedPVPPresetEquipTempletList(int charID) const {
    const auto preset = FindPreset(charID);
    return preset ? preset->OwnedEquipPresetList() : EquipSets{};
}

// Only a preview: the worn sets change when the result is passed to SetPVPPresetEquip.
PresetEquipResult CPvPRealtimeTactics::CalculatePresetEquipResult(int charID, EquipSet set) const {
    const auto preset = FindPreset(charID);
    return preset ? preset->CalculatePresetEquipResult(set) : PresetEquipResult{};
}

void CPvPRealtimeTactics::SetPVPPresetEquip(int charID, EquipSet set) {
    if (const auto preset = FindPreset(charID)) preset->SetPVPPresetEquip(set);
}

void CPvPRealtimeTactics::SetPVPPresetEquip(int charID, const PresetEquipResult& change) {
    if (const auto preset = FindPreset(charID)) preset->SetPVPPresetEquip(change);
}

// Does nothing for an id without a preset, or for a set that isn't worn.
void CPvPRealtimeTactics::UnsetPVPPresetEquip(int charID, EquipSet set) {
    if (const auto preset = FindPreset(charID)) preset->UnsetPVPPresetEquip(set);
}
