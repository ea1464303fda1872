/*
 * Puts items on a character, takes them off and answers what is worn or may be worn. The slot map
 * has a fixed set of keys, with null for an empty slot, and an item finds its slot by its subtype.
 * Each change of a slot marks the stats dirty; wearing and taking off also rebuild the buffs that
 * come from equipment. Loading a whole set does that rebuild once at the end.
 */
#include "battle/rules/skill_manager.h"
#include "engine/log.h"
#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"

namespace {

// Relies on the order of the enum: subtypes declared after the shoes do not count as ordinary.
bool IsOrdinarySlot(ITEM_SUB_TYPE slot) { return slot <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES; }

/// The slots whose items may carry a buff of their own.
bool HasUniqueBuffs(ITEM_SUB_TYPE slot) {
    using enum ITEM_SUB_TYPE;
    return slot == ITS_EQUIP_WEAPON || slot == ITS_EQUIP_ACCESSORY || slot == ITS_EQUIP_EXCLUSIVE ||
           slot == ITS_EQUIP_OOPARTS;
}

/// An armour piece's singularity option is an equipment buff too: wearing or taking off such a piece, or
/// replacing one, must rebuild the list, or its buff stays missing or outlives the piece.
bool ChangesEquipBuffs(ITEM_SUB_TYPE slot, const CItem* worn, const CItem* replaced) {
    if (HasUniqueBuffs(slot)) return true;
    return (worn && worn->IsSingularityOption()) || (replaced && replaced->IsSingularityOption());
}

/// Logs what cannot be worn at all.
bool HasSlotFor(const EquipMap& slots, const CItem& item) {
    // The changing methods call this first, because they then reach the slot with at(), which
    // throws for an unknown key.
    if (item.Templet && slots.contains(item.ItemSubType())) return true;
    Log::Warning("The item {} is no equipment", item.UID);
    return false;
}

}  // namespace

void CCharacterData::SetSlot(ITEM_SUB_TYPE slot, Shared<CItem> item) {
    m_EquipDic.at(slot) = std::move(item);
    SetStatDirty();
}

void CCharacterData::Equip(const Shared<CItem>& item) {
    if (!item || !HasSlotFor(m_EquipDic, *item)) return;
    // Taken before the slot is overwritten: the old piece's singularity option decides, along with
    // the new one's, whether the buff list must be rebuilt.
    const Shared<CItem> replaced = m_EquipDic.at(item->ItemSubType());
    SetSlot(item->ItemSubType(), item);
    if (ChangesEquipBuffs(item->ItemSubType(), item.Get(), replaced.Get())) InitItemUniqueBuff();
    InitStatPremiumBuff();
}

// The item must not be null. It is taken by value, so it stays alive for the lines after the slot
// has let go of it.
void CCharacterData::UnEquip(Shared<CItem> item) {
    if (!HasSlotFor(m_EquipDic, *item)) return;
    SetSlot(item->ItemSubType(), nullptr);
    item->CharacterUID = 0;
    if (ChangesEquipBuffs(item->ItemSubType(), item.Get(), nullptr)) InitItemUniqueBuff();
    InitStatPremiumBuff();
}

void CCharacterData::SetEquips(const std::vector<WSItemData>& items) {
    std::vector<Shared<CItem>> made;
    for (const WSItemData& item : items) made.push_back(MakeShared<CItem>(item));
    SetEquips(made);
}

void CCharacterData::SetEquips(const std::vector<Shared<CItem>>& items) {
    // Slots that no item names keep what they hold, so a caller who wants exactly this set calls
    // ClearEquips first. Of two items for one slot, the later one stays.
    for (const auto& item : items) {
        if (item && HasSlotFor(m_EquipDic, *item)) SetSlot(item->ItemSubType(), item);
    }
    InitItemUniqueBuff();
    InitStatPremiumBuff();
    // Marks the stats dirty even when the list placed nothing, and after the buffs have been
    // rebuilt.
    SetStatDirty();
}

void CCharacterData::InitItemUniqueBuff() { m_SkillManager->InitializeItemUniqueBuff(*this); }

void CCharacterData::ClearEquips() {
    // Empties the values but keeps the keys, since a missing key would make the slot unusable. The
    // buffs are not rebuilt here; a following SetEquips does that.
    for (auto& [slot, item] : m_EquipDic) item.Reset();
    SetStatDirty();
}

void CCharacterData::NoneItemUnEquip() {
    // Walks a copy of the worn items, so UnEquip can empty slots during the loop.
    for (const auto& item : GetEquipItems()) {
        if (!CPlayer::ItemInventory().GetItem(item->UID)) UnEquip(item);
    }
}

Shared<CItem> CCharacterData::GetEquipItem(ITEM_SUB_TYPE slot) const {
    const auto found = m_EquipDic.find(slot);
    return found == m_EquipDic.end() ? nullptr : found->second;
}

std::vector<Shared<CItem>> CCharacterData::GetEquipItems() const {
    std::vector<Shared<CItem>> items;
    for (const auto& [slot, item] : m_EquipDic) {
        if (item) items.push_back(item);
    }
    return items;
}

std::vector<int64_t> CCharacterData::GetEquipUIDs() const {
    std::vector<int64_t> uids;
    // Gives one entry per slot in map order, with 0 for an empty one, so a position in the result
    // always means the same slot.
    for (const auto& [slot, item] : m_EquipDic) uids.push_back(item ? item->UID : 0);
    return uids;
}

std::vector<Shared<CItem>> CCharacterData::GetSetOptionDataFromCurrentID(int setID) const {
    auto items = GetEquipItems();
    std::erase_if(items, [&](const auto& item) { return item->SetOptionID() != setID; });
    return items;
}

bool CCharacterData::IsEquiped(const Shared<CItem>& item) const {
    return item && IsEquiped(item->ItemSubType(), item->UID);
}

bool CCharacterData::IsEquiped(ITEM_SUB_TYPE slot, int64_t uid) const {
    const auto worn = GetEquipItem(slot);
    // Compares UIDs and not pointers: another object made from the same item's record still counts
    // as worn.
    return worn && worn->UID == uid;
}

bool CCharacterData::IsEmptyEquipParts() const {
    return std::ranges::any_of(m_EquipDic, [](const auto& slot) { return IsOrdinarySlot(slot.first) && !slot.second; });
}

bool CCharacterData::IsEnchantAbleEquipParts() const {
    return std::ranges::any_of(
        GetEquipItems(), [](const auto& item) { return IsOrdinarySlot(item->ItemSubType()) && item->EnchantEnable(); });
}

bool CCharacterData::IsEnableEquip(const Shared<CItem>& item) const {
    if (!item || item->ItemType() != ITEM_TYPE::IT_EQUIP || !m_EquipDic.contains(item->ItemSubType())) return false;
    if (!MeetsCharacterLimit(item->CharacterLimit())) return false;
    if (item->ClassLimit() != CHARACTER_CLASS_TYPE::CCT_NONE && item->ClassLimit() != Class()) return false;
    if (item->LevelLimit() > m_byLevel) return false;
    // Trust is looked up last, and only for items that ask for it. A character without trust data
    // cannot wear those.
    if (item->TrustLevelLimit() <= 0) return true;

    const auto trust = GetTrust();
    return trust && trust->Level() >= item->TrustLevelLimit();
}

Shared<CTrustData> CCharacterData::GetTrust() const { return CTrust::GetData(SourceUID); }

bool CCharacterData::IsEnableEquipExclusiveItem() const {
    return CPlayer::ItemInventory().GetIsEnableEquipExclusiveItem(ID());
}

bool CCharacterData::IsEnableCharacterLimit(const Shared<CCharacterData>& character, int limitID) {
    // With no character, only an item without a limit passes.
    return character ? character->MeetsCharacterLimit(limitID) : limitID == 0;
}

bool CCharacterData::MeetsCharacterLimit(int limitID) const {
    if (limitID == 0 || limitID == ID()) return true;
    // A fusion character may also wear what is limited to either of the two characters named by
    // these IDs. If they are 11 and 12, limits 11 and 12 both pass, as do its own ID and 0.
    return IsFusion() && (limitID == FusionCharID || limitID == OriginalCharacterID);
}
