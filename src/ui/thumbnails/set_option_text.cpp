/*
 * Fills the set block from set records: icon, name with counts, stat and buff rows for two and
 * four pieces, and the info button. The item path works out which set level the worn pieces reach
 * and hands each bonus to SetOptionText, which picks a stat row or a buff row. The custom craft
 * path goes through SetUI, which fills the rows from a single record with nothing active. Both
 * share m_bIsCustomCraft, which has to be set before the rest runs, because the counting, the buff
 * lookup and the info button read it. A completed fill ends in FitScroll, after the texts are
 * written, since it measures the laid-out content.
 */
#include "ui/thumbnails/set_option_text.h"

#include <map>

#include "assets/resource_manager.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/description_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

using Templet = Row<CItemSpecialOptionTemplet>;

// The tables write "no buff" either as an empty ID or as "0", so both count as none.
bool HasBuff(const std::string& buffID) { return !buffID.empty() && buffID != "0"; }
bool HasStat2(const CItemSpecialOptionTemplet& set) {
    return set.OptionType_2P == ITEM_OPTION_TYPE::IOT_STAT && set.StatType_2P != STAT_TYPE::ST_NONE;
}
bool HasStat4(const CItemSpecialOptionTemplet& set) {
    return set.OptionType_4P == ITEM_OPTION_TYPE::IOT_STAT && set.StatType_4P != STAT_TYPE::ST_NONE;
}
// The option type decides which fields count: a stat type or buff ID left in a record of the other
// type is not taken for a bonus.
bool HasBonus2(const CItemSpecialOptionTemplet& set) {
    return HasStat2(set) || (set.OptionType_2P == ITEM_OPTION_TYPE::IOT_BUFF && HasBuff(set.BuffID_2P));
}
bool HasBonus4(const CItemSpecialOptionTemplet& set) {
    return HasStat4(set) || (set.OptionType_4P == ITEM_OPTION_TYPE::IOT_BUFF && HasBuff(set.BuffID_4P));
}

// The row lights up once enough pieces are active: 1 of 2 is disabled, 2 of 2 or 3 of 2 is
// enabled.
Color RowColor(int activeCount, int pieces) {
    return activeCount < pieces ? CUtilUI::TEXT_DISABLE_COLOR : CUtilUI::TEXT_ENABLE_COLOR;
}

std::string SetLevelText(const CItemSpecialOptionTemplet& set, bool isLevelUp) {
    const std::string text = GetML("SYS_COMMON_LEVELTXT", set.Level);
    return isLevelUp ? CUtilUI::WrapTextWithColorTag(text, CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK) : text;
}

// A missing label is skipped, which the second buff row needs because its labels are optional.
void SetColoredText(const Handle<Text>& label, const std::string& text, Color color) {
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
}

Templet SetAtLevel(int group, int level) {
    return ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(group, level);
}

}  // namespace

// The four-piece bonus is tested first, so a set with both gives 4, one with just the two-piece
// bonus gives 2, and a null or empty record gives 0.
int CUIEquipmentSetText::MaxSetCount(Templet templet) {
    if (!templet) return 0;
    return HasBonus4(*templet) ? 4 : HasBonus2(*templet) ? 2 : 0;
}

void CUIEquipmentSetText::SetIcon(const CItemSpecialOptionTemplet& templet) {
    // Without an icon name the image keeps the sprite it already has.
    if (templet.IconName.empty()) return;
    m_SetOptionImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, templet.IconName));
}

// Fills one stat row and then shows it. `pieces` chooses both the widgets and the record's fields:
// 2 means row 01 and the _2P fields, any other value means row 02 and the _4P fields.
void CUIEquipmentSetText::SetStatRow(const CItemSpecialOptionTemplet& set, int activeCount, int pieces,
                                     bool isLevelUp) {
    const bool two = pieces == 2;
    const Color color = RowColor(activeCount, pieces);
    const Handle<Image> icon = two ? m_OptionIcon01 : m_OptionIcon02;
    icon->SetSprite(CUICommonSprites::GetIcon(two ? set.StatType_2P : set.StatType_4P));
    icon->SetColor(color);
    SetColoredText(
        two ? m_OptionDesc01 : m_OptionDesc02,
        CUtilUI::GetOptionText(two ? set.StatType_2P : set.StatType_4P, two ? set.ApplyingType_2P : set.ApplyingType_4P,
                               two ? set.OptionValue_2P : set.OptionValue_4P, isLevelUp),
        color);
    // Both rows take their size from the first row's number label, so the levels match: with a
    // font size of 20 the level is written at 18.
    const std::string level = CUtilUI::WrapTextWithSize(SetLevelText(set, isLevelUp), m_OptionNumber01->FontSize() - 2);
    SetColoredText(two ? m_OptionNumber01 : m_OptionNumber02, GetML("SYS_EQUIP_SET_COUNT", pieces) + "  " + level,
                   color);
    CExtension::SetActive(two ? m_OptionRoot01 : m_OptionRoot02, true);
}

void CUIEquipmentSetText::SetBuffText(const CItemSpecialOption& _itemSpecialOption, int _nCurrCount, int _nMaxCount) {
    // Without a second buff row the four-piece buff takes the first.
    const bool second = _nMaxCount == 4 && m_OptionRootBuff02;
    const Color color = RowColor(_nCurrCount, _nMaxCount);
    SetColoredText(second ? m_OptionNumberBuff02 : m_OptionNumberBuff, GetML("SYS_EQUIP_SET_COUNT", _nMaxCount), color);
    // With an empty buff list just the piece count is written and the description label is left
    // alone.
    if (!_itemSpecialOption.BuffTempletList.empty()) {
        // The numbers inside the description carry their own colour tags, so the label colour does
        // not reach them and they need their own inactive and active shades.
        const std::string numbers = _nCurrCount < _nMaxCount ? "c8c8c8" : "28d9ed";
        SetColoredText(
            second ? m_OptionDescBuff02 : m_OptionDescBuff,
            CUtilUI::GetUniqueNameOptionDescReplaceText(_itemSpecialOption, {numbers, numbers, numbers}, _nMaxCount)
                .Desc,
            color);
    }
    CExtension::SetActive(second ? m_OptionRootBuff02 : m_OptionRootBuff, true);
}

// Redraws the bonus for one piece count. Both kinds of row are hidden first, then at most one is
// shown again, so a set that changes from a stat to a buff leaves no old row behind. Call it for 2
// before 4: the call for 2 hides the first buff row, which the four-piece buff may be using.
void CUIEquipmentSetText::SetOptionText(Templet templet, int setCount, int targetSet, bool isLevelUp) {
    if (!templet) return;
    const bool two = targetSet == 2;
    CExtension::SetActive(two ? m_OptionRoot01 : m_OptionRoot02, false);
    // A template without the second buff row keeps the two-piece buff that the first row may already show.
    CExtension::SetActive(two ? m_OptionRootBuff : m_OptionRootBuff02, false);
    const ITEM_OPTION_TYPE type = two ? templet->OptionType_2P : templet->OptionType_4P;
    if (type == ITEM_OPTION_TYPE::IOT_STAT) {
        if (two ? HasStat2(*templet) : HasStat4(*templet)) SetStatRow(*templet, setCount, targetSet, isLevelUp);
        return;
    }
    if (type != ITEM_OPTION_TYPE::IOT_BUFF || !HasBuff(two ? templet->BuffID_2P : templet->BuffID_4P)) return;
    SetBuffText(*CItemSpecialOption::ForSet(templet->ID, targetSet, m_bIsCustomCraft), setCount, targetSet);
}

void CUIEquipmentSetText::SetData(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, int breakLimitCount,
                                  bool isEnchant) {
    const int set = item->SetOptionID();
    // Set ID 0 means the item has no set. The widgets keep their earlier content, so hiding the
    // block is left to the caller.
    if (set == 0) return;
    m_bIsCustomCraft = false;
    int level = 1;
    // Finds the set level that this break limit count gives. Level 1 stands if no record lists the
    // count, and the last matching record wins if several do.
    for (const Templet& record : ItemGrowthTables::Instance().GetItemSpecialOptionTemplets(set))
        if (std::ranges::count(record->BreakLimitCountList, breakLimitCount) > 0) level = record->Level;
    const Templet shown = SetAtLevel(set, level);
    const Templet own = SetAtLevel(set, item->SetOptionLevel());
    if (!shown) return;

    SetIgnoreSetOpitonText(shown);
    SetIcon(*shown);

    Shared<CCharacterData> character = wearer;
    // A wearer passed in takes precedence over the character the item is equipped on. With
    // neither, `levels` stays empty and the active counts come out as 0.
    if (!character && item->CharacterUID != 0)
        character = CPlayer::CharacterInventory().GetCharacter(item->CharacterUID);
    std::vector<int> levels;
    if (character)
        for (const Shared<CItem>& piece : character->GetSetOptionDataFromCurrentID(set))
            levels.push_back(piece->SetOptionLevel());

    // How many pieces stand at each level or above, and the best level that two and four of them reach.
    std::map<int, int> reaching;
    // Worn levels 1, 2, 2 and 4 give reaching[1] = 4, reaching[2] = 3 and reaching[4] = 1. Two
    // pieces then reach level 2 and four reach level 1, so the two rows can show different levels.
    for (const int l : levels) reaching[l] = int(std::ranges::count_if(levels, [&](int other) { return other >= l; }));
    int level2 = 0, level4 = 0;
    for (const auto& [l, count] : reaching) {
        if (count >= 2) level2 = std::max(level2, l);
        if (count >= 4) level4 = std::max(level4, l);
    }
    // Level 0, left over when too few pieces are worn, normally has no entry and counts as 0; `at`
    // would throw on the missing key without the check.
    const auto countAt = [&](int l) { return reaching.contains(l) ? reaching.at(l) : 0; };

    // Null records make both rows fall back to `shown` below. That covers enchanting, and also a
    // level for which the table has no record.
    Templet record2 = isEnchant ? nullptr : SetAtLevel(set, level2);
    const Templet record4 = isEnchant ? nullptr : SetAtLevel(set, level4);
    // When the active four-piece record replaces the lower bonus, the two-piece row gets a count
    // of 0 and is drawn disabled although enough pieces are worn.
    const bool override = record4 && record4->IgnoreLowSet;
    const bool levelUp = level != item->SetOptionLevel();
    SetOptionText(record2 ? record2 : shown, override ? 0 : countAt(level2), 2, levelUp);
    SetOptionText(record4 ? record4 : shown, countAt(level4), 4, levelUp);

    std::string name = GetML(shown->NameIDSymbol);
    if (!isEnchant) {
        const int max = MaxSetCount(shown);
        // The total is highlighted when the level shown offers a different number of pieces than
        // the item's own level. A missing own record counts as 0.
        const Color color =
            max == MaxSetCount(own) ? CUtilUI::UNIQUE_OPTION_COLOR_DARK : CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK;
        // The first number counts the worn pieces of the set whatever their level, so three worn
        // pieces of a four-piece set read " (3/4)".
        name += Format(" ({0}/{1})", levels.size(), CUtilUI::WrapTextWithColorTag(std::to_string(max), color));
    }
    m_SetOptionName->SetText(name);
    FitScroll(true);
}

void CUIEquipmentSetText::SetData(Templet templet) {
    m_bIsCustomCraft = true;
    SetUI(templet, {}, false);
}

void CUIEquipmentSetText::SetUI(Templet templet, const std::vector<int>& _setLevels, bool isLevelUp) {
    // A null record leaves the old content in place and just refits the scroll area.
    if (!templet) return FitScroll(false);
    SetIgnoreSetOpitonText(templet);
    SetIcon(*templet);
    // A piece counts if its set level is at least the record's: levels 1, 3 and 3 against a level
    // 2 record give 2.
    const int active =
        m_bIsCustomCraft ? 0 : int(std::ranges::count_if(_setLevels, [&](int l) { return l >= templet->Level; }));

    // Assigned inside the calls below, so the piece number handed to a row is also kept for the
    // name. It stays 0 if no row is filled.
    int shownCount = 0;
    CExtension::SetActive(m_OptionRoot01, HasStat2(*templet));
    if (HasStat2(*templet)) SetStatRow(*templet, active, shownCount = 2, isLevelUp);
    CExtension::SetActive(m_OptionRoot02, HasStat4(*templet));
    if (HasStat4(*templet)) SetStatRow(*templet, active, shownCount = 4, isLevelUp);
    // Both buff rows are hidden before filling, because SetBuffText shows rows but does not hide
    // them.
    CExtension::SetActive(m_OptionRootBuff, false);
    CExtension::SetActive(m_OptionRootBuff02, false);
    if (templet->OptionType_2P == ITEM_OPTION_TYPE::IOT_BUFF || templet->OptionType_4P == ITEM_OPTION_TYPE::IOT_BUFF) {
        if (HasBuff(templet->BuffID_2P))
            SetBuffText(*CItemSpecialOption::ForSet(templet->ID, shownCount = 2, m_bIsCustomCraft), active, 2);
        if (HasBuff(templet->BuffID_4P))
            SetBuffText(*CItemSpecialOption::ForSet(templet->ID, shownCount = 4, m_bIsCustomCraft), active, 4);
    }
    const Color color = isLevelUp ? CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK : CUtilUI::UNIQUE_OPTION_COLOR_DARK;
    m_SetOptionName->SetText(Format("{0} ({1}/{2})", GetML(templet->NameIDSymbol), active,
                                    CUtilUI::WrapTextWithColorTag(std::to_string(shownCount), color)));
    FitScroll(false);
}

// Decides whether the info button appears and prepares the panel it opens. The button is hidden
// first, so a null record or custom crafting leaves it off.
void CUIEquipmentSetText::SetIgnoreSetOpitonText(Templet templet) {
    CExtension::SetActive(m_InfoButton, false);
    if (!templet || m_bIsCustomCraft) return;
    // The panel is the parent node of the tooltip text. Its pivot is pinned to the (1, 1) corner
    // of its own parent, 10 units along x, so it opens beside the block.
    const Handle<RectTransform> panel = m_SetOptionToolTipText->GetNode()->Parent()->GetRect();
    panel->SetPivot({0, 1});
    panel->SetAnchorMin({1, 1});
    panel->SetAnchorMax({1, 1});
    panel->SetAnchoredPosition({10, 0});

    std::vector<Templet> replacing;
    for (const Templet& record : ItemGrowthTables::Instance().m_dicItemSpecialOptionTemplet.All())
        if (record->IgnoreLowSet) replacing.push_back(record);
    // The comparison is by group, so the button shows if a record of this set at another level has
    // the flag. The list itself names the replacing sets from the whole table.
    const bool shown = std::ranges::any_of(replacing, [&](const Templet& r) { return r->GroupID == templet->GroupID; });
    CExtension::SetActive(m_InfoButton, shown);
    if (!shown) return;

    // Three names a line.
    std::string names;
    for (size_t i = 0; i < replacing.size(); ++i) {
        // The separator goes in after each name but the last, before the line break: four names
        // give "A / B / C / ", then "D" on the next line.
        if (i > 0 && i % 3 == 0) names += "\n";
        names += GetML(replacing[i]->NameIDSymbol);
        if (i + 1 < replacing.size()) names += " / ";
    }
    m_SetOptionToolTipText->SetText(GetML("SYS_SET_OPTION_INFO", names));
}

void CUIEquipmentSetText::OnPressSetOptionToolTip() { m_SetOptionToolTipText->GetNode()->Parent()->SetActive(true); }

void CUIEquipmentSetText::OnReleaseSetOptionToolTip() { m_SetOptionToolTipText->GetNode()->Parent()->SetActive(false); }

// Turns scrolling off when the content fits its view. It is turned on first because an earlier,
// shorter text may have disabled it.
void CUIEquipmentSetText::FitScroll(bool moveBack) {
    if (!m_OptionScrollRect) return;
    m_OptionScrollRect->SetEnabled(true);
    const Handle<RectTransform> content = m_OptionScrollRect->Content;
    if (moveBack) content->SetAnchoredPosition({0, 0});
    // The layout has to be rebuilt before measuring; otherwise the size would still be that of the
    // previous texts.
    RebuildLayoutNow(content);
    // Vertical scrolling decides if both directions are on. With neither, -1 ends the method and
    // the scroll area stays enabled.
    const int axis = m_OptionScrollRect->Vertical ? 1 : m_OptionScrollRect->Horizontal ? 0 : -1;
    if (axis < 0) return;
    if (content->Size()[axis] <= m_OptionScrollRect->GetRect()->Size()[axis]) m_OptionScrollRect->SetEnabled(false);
}
