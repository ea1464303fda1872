/*
 * Names the choices of the item filters, converts item properties into those choices, tests items
 * against a selection, and supplies sort keys and the character list's red dot. `FilterStats` ties
 * a stat to its filter options and is read both ways: `GetItemTypeToFilterStatOption` goes from
 * stat to option, `GetStatNameByFilterStatOption` from option back to stat. `CheckStatOption`
 * works differently, matching by position in `CUIFilterPopUp::MainOptionOrderList`, so its numbers
 * are not filter option values. Nothing here changes an item or a character.
 */
#include "ui/display/filter_options.h"

#include "data/characters/growth_tables.h"
#include "data/items/item_growth_tables.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/system_names.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "ui/filters/older_filter_popup.h"

#include <algorithm>
#include <map>

using CUIEnums::UI_FILTER_STAT_OPTION;

namespace {

// Shared by the stat, set and ooparts names, so that "no restriction" reads the same in each. The
// spelling is part of the lookup key.
constexpr auto FilterAllKey = "SYS_FILETR_ALL";

// `added` is the option for a flat bonus and `rate` the one for a percentage. `ALL` under `rate`
// means that the stat has no separate rate filter.
struct FilterStat {
    STAT_TYPE stat;
    UI_FILTER_STAT_OPTION added;
    UI_FILTER_STAT_OPTION rate;
};

/// Each stat that the filter offers, by the way that it is applied.
constexpr std::array<FilterStat, 15> FilterStats{{
    {STAT_TYPE::ST_HP, UI_FILTER_STAT_OPTION::HP_ADD, UI_FILTER_STAT_OPTION::HP_RATE},
    {STAT_TYPE::ST_SPEED, UI_FILTER_STAT_OPTION::SPEED_ADD, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_ATK, UI_FILTER_STAT_OPTION::ATK_ADD, UI_FILTER_STAT_OPTION::ATK_RATE},
    {STAT_TYPE::ST_DEF, UI_FILTER_STAT_OPTION::DEF_ADD, UI_FILTER_STAT_OPTION::DEF_RATE},
    {STAT_TYPE::ST_DMG_REDUCE_RATE, UI_FILTER_STAT_OPTION::DAMAGE_REDUCE, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_CRITICAL_RATE, UI_FILTER_STAT_OPTION::CRITICAL_RATE_OAT_ADD, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_CRITICAL_DMG_RATE, UI_FILTER_STAT_OPTION::CRITICAL_DMG_RATE_OAT_ADD, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_PIERCE_POWER_RATE, UI_FILTER_STAT_OPTION::PIERCE_POWER_RATE, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_HIT_HP_RECOVERY, UI_FILTER_STAT_OPTION::HIT_HP_RECOVERY, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_ACCURACY, UI_FILTER_STAT_OPTION::ACCURACY_ADD, UI_FILTER_STAT_OPTION::ACCURACY_RATE},
    {STAT_TYPE::ST_AVOID, UI_FILTER_STAT_OPTION::AVOID_ADD, UI_FILTER_STAT_OPTION::AVOID_RATE},
    {STAT_TYPE::ST_BUFF_CHANCE, UI_FILTER_STAT_OPTION::BUFF_CHANCE_ADD, UI_FILTER_STAT_OPTION::BUFF_CHANCE_RATE},
    {STAT_TYPE::ST_BUFF_RESIST, UI_FILTER_STAT_OPTION::BUFF_RESIST_ADD, UI_FILTER_STAT_OPTION::BUFF_RESIST_RATE},
    {STAT_TYPE::ST_DMG_BOOST, UI_FILTER_STAT_OPTION::DAMAGE_BOOST, UI_FILTER_STAT_OPTION::ALL},
    {STAT_TYPE::ST_E_CRI_DMG_REDUCE, UI_FILTER_STAT_OPTION::ENEMY_CRITICAL_DAMAGE_REDUCE, UI_FILTER_STAT_OPTION::ALL},
}};

// Stat and applying type must both match, so a flat and a percentage bonus to one stat have
// different positions. Positions start at 0; -1 stands for an option without a record or one that
// is not in the list.
int MainOptionPosition(const CItemOption& option) {
    if (!option.Templet) return -1;
    const std::pair pair{option.Templet->StatType, option.Templet->ApplyingType};
    const auto found = std::ranges::find(CUIFilterPopUp::MainOptionOrderList, pair);
    return found == CUIFilterPopUp::MainOptionOrderList.end()
               ? -1
               : int(found - CUIFilterPopUp::MainOptionOrderList.begin());
}

}  // namespace

std::string CUtilUI::GetStatNameByFilterStatOption(UI_FILTER_STAT_OPTION option) {
    using enum UI_FILTER_STAT_OPTION;
    // The rates have names of their own; the rest are named after their stat.
    static const std::map<UI_FILTER_STAT_OPTION, std::string_view> rateKeys{
        {ALL, FilterAllKey},
        {HP_RATE, "SYS_FILTER_OPTION_HP"},
        {ATK_RATE, "SYS_FILTER_OPTION_ATK"},
        {DEF_RATE, "SYS_FILTER_OPTION_DEF"},
        {AVOID_RATE, "SYS_FILTER_OPTION_AVOID"},
        {BUFF_CHANCE_RATE, "SYS_FILTER_BUFF_CHANCE_RATE"},
        {BUFF_RESIST_RATE, "SYS_FILTER_BUFF_RESIST_RATE"},
        {ACCURACY_RATE, "SYS_FILTER_OPTION_ACCURACY"},
        {PIERCE_POWER_RATE, "SYS_FILTER_PIERCE_POWER_RATE"}};
    // Must come before the table search. `PIERCE_POWER_RATE` is also an `added` entry in
    // `FilterStats`, and would otherwise be named after its stat. `ALL` is settled here too.
    if (const auto key = rateKeys.find(option); key != rateKeys.end()) return GetML(key->second);

    // Only `added` needs comparing. `HP_ADD`, for example, is not among the keys above, so it is
    // found in the `ST_HP` row and takes that stat's name.
    for (const FilterStat& entry : FilterStats) {
        if (entry.added == option) return GetML(CSystemString::STAT_TYPE_NAMES[entry.stat]);
    }
    return "";
}

std::string CUtilUI::GetSetNameByFilter(CUIEnums::UI_FILTER_SET set) {
    if (set == CUIEnums::UI_FILTER_SET::ALL) return GetML(FilterAllKey);
    // The enum's number doubles as the id of the special option record, so the two must stay in
    // step. `ALL` is handled first because it stands for no set.
    const Row<CItemSpecialOptionTemplet> option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(int(set));
    return option ? GetML(option->NameIDSymbol) : "";
}

std::string CUtilUI::GetOopartsOptionText(CUIEnums::UI_FILTER_OOPARTS_OPTION option) {
    switch (option) {
        case CUIEnums::UI_FILTER_OOPARTS_OPTION::ALL: return GetML(FilterAllKey);
        case CUIEnums::UI_FILTER_OOPARTS_OPTION::BT_CP_CHARGE: return GetML("SYS_FILETR_TALISMAN_CP");
        case CUIEnums::UI_FILTER_OOPARTS_OPTION::BT_AP_CHARGE: return GetML("SYS_FILETR_TALISMAN_AP");
        default: return "";
    }
}

// `ST_HP` with `OAT_RATE` gives `HP_RATE`, while `ST_SPEED` with `OAT_RATE` gives `ALL`. With any
// other applying type the loop runs on, finds no second row for the stat and ends at `ALL` as
// well.
UI_FILTER_STAT_OPTION CUtilUI::GetItemTypeToFilterStatOption(STAT_TYPE stat, OPTION_APPLYING_TYPE applying) {
    for (const FilterStat& entry : FilterStats) {
        if (entry.stat != stat) continue;
        if (applying == OPTION_APPLYING_TYPE::OAT_ADD) return entry.added;
        if (applying == OPTION_APPLYING_TYPE::OAT_RATE) return entry.rate;
    }
    return UI_FILTER_STAT_OPTION::ALL;
}

CUIEnums::UI_FILTER_POPUP_TYPE CUtilUI::GetItemSubTypeToPopupType(ITEM_SUB_TYPE subType) {
    using CUIEnums::UI_FILTER_POPUP_TYPE;
    switch (subType) {
        case ITEM_SUB_TYPE::ITS_EQUIP_WEAPON: return UI_FILTER_POPUP_TYPE::EQUIP_WEAPON;
        case ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY: return UI_FILTER_POPUP_TYPE::EQUIP_ACCESSORY;
        // The four armour pieces share one popup, as do exclusive equipment and ooparts below.
        case ITEM_SUB_TYPE::ITS_EQUIP_HELMET:
        case ITEM_SUB_TYPE::ITS_EQUIP_ARMOR:
        case ITEM_SUB_TYPE::ITS_EQUIP_GLOVES:
        case ITEM_SUB_TYPE::ITS_EQUIP_SHOES: return UI_FILTER_POPUP_TYPE::EQUIP_ARMOR;
        case ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE:
        case ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS: return UI_FILTER_POPUP_TYPE::EQUIP_SPECIAL;
        default: return UI_FILTER_POPUP_TYPE::EQUIP_ALL;
    }
}

// Level 7 needs bucket 2, for example. A level below 0 or above 10 fails even with every bucket
// chosen, and an empty selection matches nothing.
bool CUtilUI::CheckEnchantLevel(const std::set<int>& buckets, int level) {
    if (level == 0) return buckets.contains(0);
    if (level >= 1 && level <= 5) return buckets.contains(1);
    if (level >= 6 && level <= 10) return buckets.contains(2);
    return false;
}

bool CUtilUI::CheckStatOption(const std::set<int>& positions, const CItem& item) {
    // Empty option slots are skipped. An option outside the order list yields -1, which matches
    // only if the selection itself contains -1.
    const auto selected = [&](const auto& option) { return option && positions.contains(MainOptionPosition(*option)); };
    return std::ranges::any_of(item.m_MainOptionList, selected) || std::ranges::any_of(item.m_SubOptionList, selected);
}

int64_t CUtilUI::GetFilterSort(const CCharacterData& character, CUIEnums::FILTER_SORT_ORDER order) {
    switch (order) {
        case CUIEnums::FILTER_SORT_ORDER::BATTLEPOWER: return character.BattlePower();
        case CUIEnums::FILTER_SORT_ORDER::LEVEL: return character.Level();
        case CUIEnums::FILTER_SORT_ORDER::STAR: return character.Star();
        // Characters have no key for the other orders; they all get 0 and so compare as equal.
        default: return 0;
    }
}

int64_t CUtilUI::GetFilterSort(const CItem& item, CUIEnums::FILTER_SORT_ORDER order) {
    switch (order) {
        // For an item, "level" means its enchant level.
        case CUIEnums::FILTER_SORT_ORDER::LEVEL: return item.EnchantLevel;
        case CUIEnums::FILTER_SORT_ORDER::STAR: return item.BasicStar();
        case CUIEnums::FILTER_SORT_ORDER::GRADE: return int(item.ItemGrade());
        // UID 5 gives 2147483642 and UID 6 gives 2147483641. Unsigned arithmetic avoids signed
        // overflow: once the low half passes 2147483647 the keys turn negative but keep falling,
        // so the order holds among UIDs with the same upper half.
        case CUIEnums::FILTER_SORT_ORDER::GET:
            // A later item has a larger UID; its low half, wrapped, puts the newest first.
            return int32_t(uint32_t(INT32_MAX) - uint32_t(item.UID));
        default: return 0;
    }
}

// Any one reason is enough, and the first that applies ends the check: transcendence, exclusive
// equipment, enough pieces for the next star, or a new costume.
bool CUtilUI::IsActiveRedDotCharacterList(const Shared<CCharacterData>& character) {
    if (!character) return false;
    if (CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT) && character->IsEnableTrnascendent()) {
        return true;
    }
    if (character->IsEnableEquipExclusiveItem()) return true;

    if (const Row<CCharacterTranscendentTemplet> current = character->GetCharacterTranscendentTemplet()) {
        // The next step is found through the current record's `NextStar`. Without a record for it
        // the piece test is skipped and only the costume check remains.
        const Row<CCharacterTranscendentTemplet> next = GrowthTables::Instance().GetCharacterTranscendent(
            character->BasicStar(), current->NextStar, character->ID());
        if (next) {
            const int pieces = CPlayer::CharacterInventory().GetPieceCount(character->ID());
            // The count is tested first, which keeps the division from a zero divisor; a step that
            // needs no material counts as ready. Otherwise 30 pieces of 50 give 0.6 and no dot,
            // and 50 of 50 give 1.0 and light it.
            if (next->MaterialCount < 1 || float(pieces) / float(next->MaterialCount) >= 1.0f) return true;
        }
    }
    return CPlayer::CharacterCostume().IsNewCostumeByCharacterID(character->ID());
}
