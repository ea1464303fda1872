/*
 * Turns item, grade and character values into what the UI displays: localized texts, title
 * colours, names wrapped in colour tags, icon names and piece counts. Many text keys are built
 * from the enumerator's own name, so renaming an enumerator also changes the key that is looked
 * up. Values without a case of their own fall back to an empty text, the normal colour or the
 * first piece count, depending on the function.
 */
#include "ui/display/item_names.h"

#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/config/game_config_tables.h"
#include "foundation/system_string.h"
#include "player/items/item.h"
#include "ui/display/text_colors.h"

#include <set>

namespace {

// Each pattern takes the name at {0}. Items choose among the four by grade and characters among
// the first three by basic star.
constexpr std::string_view WhiteName = "<color=#FFFFFF>{0}</color>";
constexpr std::string_view YellowName = "<color=#f5eb89>{0}</color>";
constexpr std::string_view VioletName = "<color=#BF3FFF>{0}</color>";
constexpr std::string_view PinkName = "<color=#FF0F7A>{0}</color>";

/// The sub types named after themselves, as in "SYS_ITS_SWEEP_TICKET".
bool HasOwnSubTypeName(ITEM_SUB_TYPE subType) {
    using enum ITEM_SUB_TYPE;
    // Built once, on the first call. A sub type belongs here only if a text exists under "SYS_"
    // and its full enumerator name; one left out gets an empty name, unless the caller handles it
    // separately.
    static const std::set<ITEM_SUB_TYPE> named{ITS_MATERIAL_CHAR_LEVEL,
                                               ITS_MATERIAL_CHAR_SKILL,
                                               ITS_MATERIAL_CHAR_CLASS,
                                               ITS_MATERIAL_EQUIP_ENCHANT,
                                               ITS_MATERIAL_EQUIP_TRANSCEND,
                                               ITS_MATERIAL_EQUIP_SET,
                                               ITS_MATERIAL_EQUIP_MAKE,
                                               ITS_SWEEP_TICKET,
                                               ITS_PRESENT_01,
                                               ITS_PRESENT_02,
                                               ITS_PRESENT_03,
                                               ITS_PRESENT_04,
                                               ITS_PRESENT_05,
                                               ITS_MATERIAL_EQUIP_BREAKLIMIT,
                                               ITS_RECRUIT_TICKET,
                                               ITS_MATERIAL_CHAR_EVO_EARTH,
                                               ITS_MATERIAL_CHAR_EVO_FIRE,
                                               ITS_MATERIAL_CHAR_EVO_WATER,
                                               ITS_MATERIAL_CHAR_EVO_LIGHT,
                                               ITS_MATERIAL_CHAR_EVO_DARK,
                                               ITS_PRESENT_MAX,
                                               ITS_MATERIAL_ARMOR_BREAKLIMIT};
    return named.contains(subType);
}

// Basic stars 2 and 3 have their own config entries. Every other value, not just 1, uses the first
// entry.
int PieceCount(int basicStar, GAME_CONFIG one, GAME_CONFIG two, GAME_CONFIG three) {
    const GAME_CONFIG id = basicStar == 2 ? two : basicStar == 3 ? three : one;
    return GameConfigTables::Instance().GetGameConfigValue(id);
}

}  // namespace

std::string CUtilUI::GetItemSubTypeName(ITEM_SUB_TYPE subType) {
    using enum ITEM_SUB_TYPE;
    switch (subType) {
        case ITS_EQUIP_WEAPON:
        case ITS_EQUIP_ACCESSORY:
        case ITS_EQUIP_HELMET:
        case ITS_EQUIP_ARMOR:
        case ITS_EQUIP_GLOVES:
        // Equipment goes through the shortened key, so a weapon is looked up as
        // "SYS_EQUIP_WEAPON", without the "ITS_" that the materials below keep.
        case ITS_EQUIP_SHOES: return GetItemSubTypeText(subType);
        case ITS_MATERIAL_CRAFT:
        case ITS_MATERIAL_CRAFT_ADDTION_1:
        case ITS_MATERIAL_CRAFT_ADDTION_2:
        // All four craft materials share one text, so the name does not tell them apart.
        case ITS_MATERIAL_CRAFT_ADDTION_3: return GetML("SYS_IT_EMATERIALMAKE");
        default: return HasOwnSubTypeName(subType) ? GetML(Format("SYS_{0}", EnumName(subType))) : "";
    }
}

std::string CUtilUI::GetItemSubTypeText(ITEM_SUB_TYPE subType) {
    const std::string name = EnumName(subType);
    // Cuts the four characters of the "ITS_" prefix. The length test keeps a name of four
    // characters or fewer whole, so the key never ends up as a bare "SYS_".
    return GetML(Format("SYS_{0}", name.size() > 4 ? name.substr(4) : name));
}

// The prefix stays in the key here, so IT_MATERIAL becomes "SYS_IT_MATERIAL".
std::string CUtilUI::GetItemTypeName(ITEM_TYPE type) { return GetML(Format("SYS_{0}", EnumName(type))); }

std::string CUtilUI::GetItemSortName(CUIItemScrollView_Legacy::UI_ITEM_SORT sort) {
    using UI_ITEM_SORT = CUIItemScrollView_Legacy::UI_ITEM_SORT;
    // The sort names and the text keys do not line up: STAR takes the grade text, while GRADE
    // takes the tier text.
    switch (sort) {
        case UI_ITEM_SORT::STAR: return GetML(CSystemString::SYS_EQUIPMENT_GRADE);
        case UI_ITEM_SORT::GRADE: return GetML(CSystemString::SYS_EQUIPMENT_TIER);
        case UI_ITEM_SORT::ENHANCE: return GetML(CSystemString::SYS_EQUIPMENT_ENCHANT);
        case UI_ITEM_SORT::TIME: return GetML(CSystemString::SYS_EQUIPMENT_GETTIME);
        default: return "";
    }
}

std::string CUtilUI::GetErrorEquipContditionText(CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition) {
    return GetML(Format("SYS_CONDITION_{0}", EnumName(condition)));
}

Color CUtilUI::GetItemTitleColor(ITEM_GRADE grade) {
    switch (grade) {
        case ITEM_GRADE::IG_MAGIC: return ITEM_TITLE_MAGIC_COLOR;
        case ITEM_GRADE::IG_RARE: return ITEM_TITLE_RARE_COLOR;
        case ITEM_GRADE::IG_UNIQUE: return ITEM_TITLE_UNIQUE_COLOR;
        // Any grade without a case above gets the normal colour, matching the white pattern that
        // GetItemColorName falls back to.
        default: return ITEM_TITLE_NORMAL_COLOR;
    }
}

std::string CUtilUI::GetItemColorName(const CItem& item) {
    // White is set beforehand, so a grade without its own case still yields a valid pattern.
    std::string_view pattern = WhiteName;
    switch (item.ItemGrade()) {
        case ITEM_GRADE::IG_MAGIC: pattern = YellowName; break;
        case ITEM_GRADE::IG_RARE: pattern = VioletName; break;
        case ITEM_GRADE::IG_UNIQUE: pattern = PinkName; break;
        default: break;
    }
    return Format(pattern, item.Name());
}

std::string CUtilUI::GetCharacterColorName(int basicStar, std::string_view name) {
    // Three stars give the colour of a rare item and two that of a magic one; all other values
    // give white.
    return Format(basicStar == 3 ? VioletName : basicStar == 2 ? YellowName : WhiteName, name);
}

std::string CUtilUI::GetFaceIconName(int faceIconID) { return Format("FI_{0}", faceIconID); }

std::string CUtilUI::GetFaceIconName(Row<CCharacterTemplet> character) {
    // A missing character gives an empty name instead of an icon name with no ID in it.
    return character ? GetFaceIconName(character->FaceIconID) : "";
}

std::string CUtilUI::GetTurnFaceIconName(int faceIconID, bool enemy) {
    // Monsters from 3000000 on have only the one picture.
    return Format(enemy && faceIconID <= 2'999'999 ? "IG_Turn_{0}_E" : "IG_Turn_{0}", faceIconID);
}

std::string CUtilUI::GetTurnFaceIconName(Row<CCharacterTemplet> character, bool enemy) {
    return character ? GetTurnFaceIconName(character->FaceIconID, enemy) : "";
}

int CUtilUI::GetGradeCharacterPieceCount(int basicStar) {
    return PieceCount(basicStar, GAME_CONFIG::CHARACTER_PIECE_1, GAME_CONFIG::CHARACTER_PIECE_2,
                      GAME_CONFIG::CHARACTER_PIECE_3);
}

// Follows the same star rule as the character's own pieces but reads separate config entries, so
// the two amounts can be tuned independently.
int CUtilUI::GetGradePublicPieceCount(int basicStar) {
    return PieceCount(basicStar, GAME_CONFIG::CHARACTER_PUBLIC_PIECE_1, GAME_CONFIG::CHARACTER_PUBLIC_PIECE_2,
                      GAME_CONFIG::CHARACTER_PUBLIC_PIECE_3);
}
