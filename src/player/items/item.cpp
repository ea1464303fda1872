/*
 * Holds an item's identity and state, and answers what may be done with it. Initialize copies a
 * server record, finds the item's table record through SetID, derives the enchant level from
 * experience and only then builds the options, which depend on that level. GetWSItemData goes the
 * other way. The rules for selling, dissolving, option changes and gems read the table record
 * together with that state, so they need a non-null `Templet`.
 */
#include "player/items/item.h"

#include "data/items/item_tables.h"
#include "features/arena/pvp_manager.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/stat_texts.h"

CItem::CItem(int id, int quantity) : Quantity(quantity) { SetID(id); }

CItem::CItem(const WSItemData& data) { Initialize(data); }

Shared<CItem> CItem::FromUID(int64_t uid) { return CPlayer::ItemInventory().GetItem(uid); }

void CItem::Initialize(const WSItemData& data) {
    UID = data.ItemUID;
    CharacterUID = data.CharUID;
    SetID(data.ItemID);
    EnchantExp = data.Exp;
    Quantity = data.Quantity;
    SmeltingCount = data.SmeltingCount;
    BreakLimitCount = data.BreakLimitLevel;
    SelectSubOptionNum = data.SelectSubOptionNum;
    SingularityStep = data.SingularityStep;
    SingularityLevel = data.SingularityLevel;
    IsLock = data.IsLock;
    // Without a table record the plain fields above are still filled, but there is no level to
    // derive and there are no options to build.
    if (!Templet) return;

    // A special item that cannot be enchanted keeps the level it had, 0 for a new object. The
    // level has to be set before the options, whose factors and unlocks use it.
    if (!GetIsSpecialItem() || IsSpecialItemEnchantable()) EnchantLevel = GetEnchantLevel(data.Exp);
    InitializeOptionData(data);
}

// The copy constructor copies the option pointers, so the clone's main, sub and unique lists hold
// the same option objects as the original. The exclusive stat and the singularity option get
// objects of their own.
Shared<CItem> CItem::Clone() const {
    const auto copy = MakeShared<CItem>(*this);
    if (m_ExclusiveStatOption) {
        copy->m_ExclusiveStatOption = MakeShared<CItemSubOptionData>(
            m_ExclusiveStatOption->ID(), m_ExclusiveStatOption->m_nBaseLevel, m_ExclusiveStatOption->m_nLevel);
    }
    if (m_SingularityOption) {
        copy->m_SingularityOption =
            CItemSpecialOption::AtBuffLevel(m_SingularityOption->ID(), m_SingularityOption->BuffLevel);
    }
    return copy;
}

WSItemData CItem::GetWSItemData() const {
    WSItemData data;
    data.ItemUID = UID;
    data.CharUID = CharacterUID;
    data.ItemID = ID();
    data.Exp = EnchantExp;
    data.Quantity = Quantity;
    data.SmeltingCount = SmeltingCount;
    data.BreakLimitLevel = BreakLimitCount;
    data.SelectSubOptionNum = SelectSubOptionNum;
    data.SingularityStep = SingularityStep;
    data.SingularityLevel = SingularityLevel;
    data.IsLock = IsLock;
    for (const auto& option : m_MainOptionList) data.OptionList.push_back(option->ID());
    // The optional list is created even when there are no sub options, so the record carries an
    // empty list and not an absent one.
    std::vector<WSSubOption>& subOptions = data.SubOptionList.emplace();
    for (const auto& option : m_SubOptionList)
        subOptions.push_back({option->ID(), uint8_t(option->m_nLevel), uint8_t(option->m_nBaseLevel)});
    return data;
}

void CItem::SetID(int id) {
    Templet = ItemTables::Instance().GetItemTemplet(id);
    if (!Templet) CDebug::LogErrorFormat("Not found Item : {0}", id);
}

std::string CItem::Name() const { return GetML(Templet->NameIDSymbol); }

std::string CItem::Desc() const { return GetML(Templet->DescIDSymbol); }

bool CItem::IsOrdinaryEquipment() const {
    // A range test, so it relies on the enum keeping the sub types between weapon and shoes
    // together.
    return ItemSubType() >= ITEM_SUB_TYPE::ITS_EQUIP_WEAPON && ItemSubType() <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES;
}

bool CItem::GetIsSpecialItem() const {
    return ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

bool CItem::IsSpecialItemEnchantable() const {
    return GetIsSpecialItem() && ItemGrade() == ITEM_GRADE::IG_UNIQUE && BasicStar() == 6;
}

bool CItem::IsExclusiveEnchantable() const {
    return ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE && IsSpecialItemEnchantable();
}

bool CItem::IsEquippingItem() const { return ItemType() == ITEM_TYPE::IT_EQUIP && CharacterUID > 0; }

bool CItem::IsPVPEquip() const { return CPVPManager::Instance().IsPVPDefenceDeckEquiped(UID); }

// Shared by selling and dissolving: a worn item, a locked one or one in the arena's defence team
// stays.
bool CItem::IsFreeToGiveUp() const { return CharacterUID <= 0 && !IsLock && !IsPVPEquip(); }

// Any enchant experience rules out a sale, even when it is too little for a level.
bool CItem::CanSell() const { return Templet->CanSell && EnchantExp == 0 && IsFreeToGiveUp(); }

bool CItem::CanDissolve() const {
    if (ItemSubType() != ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS) return Templet->CanDissolve && IsFreeToGiveUp();

    // Ooparts can be dissolved whatever their record says, once their gems are out. The record is told so too, so
    // that the windows which read it directly agree from now on.
    const_cast<CItemTemplet&>(*Templet).CanDissolve = true;
    // A slot past the end of the gem list reads as 0, so it counts as empty.
    for (int slot = 0, slots = GetGemSlotCount(); slot < slots; ++slot) {
        if (GetEquipGemID(slot) > 0) return false;
    }
    return Templet->CanDissolve && IsFreeToGiveUp();
}

// Needs exactly four sub options. Six stars qualify from magic to unique, five stars from rare to
// unique.
bool CItem::GetIsEnableOptionChange() const {
    if (m_SubOptionList.size() != 4 || (BasicStar() != 5 && BasicStar() != 6)) return false;

    const ITEM_GRADE lowest = BasicStar() == 6 ? ITEM_GRADE::IG_MAGIC : ITEM_GRADE::IG_RARE;
    return ItemGrade() >= lowest && ItemGrade() <= ITEM_GRADE::IG_UNIQUE;
}

bool CItem::GetIsEnableEquipExclusiveItem(int64_t characterUID) const {
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (!character) return false;
    // A limit of 0 passes without trust data; with a limit, a character that has no trust data is
    // refused.
    if (TrustLevelLimit() == 0) return true;

    const auto trust = CTrust::GetData(characterUID);
    return trust && trust->Level() >= TrustLevelLimit();
}

int CItem::GetEquipGemID(int slot) const {
    return slot >= 0 && slot < std::ssize(m_SubOptionListForGemIndex) ? m_SubOptionListForGemIndex[slot] : 0;
}

// The grade's enum value plus one is the base. An enchantable special item adds the slots that the
// table gives for its present level, so enchanting can open more.
int CItem::GetGemSlotCount() const {
    return IsSpecialItemEnchantable() ? GetSpecialGemSlotCount(EnchantLevel) : int(ItemGrade()) + 1;
}

int CItem::GetSpecialGemSlotCount(int enchantLevel) const {
    return int(ItemGrade()) + 1 +
           ItemGrowthTables::Instance().GetSpecialEquipEnchantGemSlotCount(ItemSubType(), enchantLevel);
}

int CItem::GetMaxSlotCount() const {
    // Uses the table's highest slot gain in place of the one for the present level; other items
    // earn none.
    const int earned = IsSpecialItemEnchantable() ? ItemGrowthTables::Instance().GetMaxGetSlotCount(ItemSubType()) : 0;
    return int(ItemGrade()) + 1 + earned;
}

int CItem::GetTotalGemLevel() const {
    int total = 0;
    for (const int id : m_SubOptionListForGemIndex) {
        if (id == 0) continue;
        // A gem's stars count as its level: gems of 3 and 5 stars total 8. An id without a record
        // adds nothing.
        if (const auto gem = ItemTables::Instance().GetItemTemplet(id)) total += gem->BasicStar;
    }
    return total;
}

int CItem::GetGemEmptySlotCount() const {
    // Counts ids other than 0, not the list's length, since empty places are listed too: 4 slots
    // with the list 501, 0, 502 leave 2 empty.
    return GetGemSlotCount() - int(std::ranges::count_if(m_SubOptionListForGemIndex, [](int id) { return id != 0; }));
}

// Reads the option from the gem's own table record, so it works for a gem that is not set in
// anything. Without an option the text is empty.
std::string CItem::GetGemOptionStr() const {
    if (Templet->SubOptionGroupIDList.empty()) return {};
    const auto option = ItemTables::Instance().GetItemOptionTemplet(Templet->SubOptionGroupIDList.front());
    if (!option) return {};

    return Format("{0} +{1}", CUtilUI::GetStatTypeText(option->StatType),
                  CUtilUI::GetStatValue(option->StatType, option->ApplyingType, option->OptionValue));
}
