/*
 * Builds the popup that lists a hero's equipment effects and sizes the list to fit them. Open
 * shows the window and SetData then fills it: fixed rows take the unique options, while set
 * effects use rows cloned from a template and kept for later openings. m_SetLevelList carries the
 * worn levels of the set in hand from SetData to SetSetOption and GetSetTemplet, so it must be
 * filled and sorted before they run. Each filled line adds to a count that decides whether the
 * empty note appears.
 */
#include "ui/character/equipment_effect_popup.h"

#include "assets/resource_manager.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/character/equipment_effects.h"
#include "ui/controls/button.h"
#include "ui/display/description_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"

#include <algorithm>

namespace {

constexpr std::string_view InactiveTextDigits = "c8c8c8";

// Both an empty ID and "0" stand for no buff.
bool IsEffectBuff(const std::string& id) { return !id.empty() && id != "0"; }

}  // namespace

void CEquipmentEffectRow::SetData(const std::string& iconName, const std::string& name, const std::string& effect1,
                                  const std::string& effect2) {
    // Brings back a row that was hidden earlier, and switches on a clone of the hidden template.
    GetNode()->SetActive(true);
    if (m_IconImage) {
        m_IconImage->SetSprite(iconName.empty() ? nullptr
                                                : CResourceManager::Instance()->GetSprite(
                                                      RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, iconName));
        // Without an icon name the sprite is cleared and its node hidden, so a reused row does not
        // keep the previous picture.
        m_IconImage->GetNode()->SetActive(!iconName.empty());
    }
    m_NameText->SetText(name);
    m_EffectText1->SetText(effect1);
    m_EffectText2->SetText(effect2);
    CExtension::SetActive(m_EffectText2, !effect2.empty());
    // Comes last because it measures the texts set above.
    FitHeight();
}

void CEquipmentEffectRow::FitHeight() {
    // The rect is not among the reflected fields, so it is looked up on first use and kept.
    if (!m_Root) m_Root = GetNode()->GetComponent<RectTransform>();
    if (!m_Root) return;
    // A tallest text of 50 gives 74 with the padding and is raised to the least height of 88; one
    // of 100 gives 124.
    const float tallest =
        std::max({m_NameText->PreferredHeight(), m_EffectText1->PreferredHeight(), m_EffectText2->PreferredHeight()});
    // A least height only: the layout still makes room for the texts stacked in the row.
    m_Root->GetNode()->GetOrAddComponent<LayoutElement>()->SetMinHeight(
        std::max(MIN_HEIGHT, tallest + VERTICAL_PADDING));
}

void CUICharacterEquipmentEffectPopup::OnAwake() {
    PopupWindow::OnAwake();
    // The template serves just as the source of clones and must not appear as a row of its own.
    CExtension::SetActive(m_SetOptionTemplate, false);
}

void CUICharacterEquipmentEffectPopup::Open(const Shared<CCharacterData>& character) {
    // A null hero leaves the popup as it is, neither opened nor refilled.
    if (!character) return;
    OpenUI();
    SetData(*character);
}

void CUICharacterEquipmentEffectPopup::SetData(const CCharacterData& character) {
    int shown = SetUniqueOption(m_WeaponOption, character.GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    shown += SetUniqueOption(m_AccessoryOption, character.GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY));

    // The IDs seen are forgotten on every fill; otherwise the sets of the previous call would be
    // skipped as duplicates.
    m_SetOptionIDSet.clear();
    size_t sets = 0;
    for (const ITEM_SUB_TYPE slot : {ITEM_SUB_TYPE::ITS_EQUIP_HELMET, ITEM_SUB_TYPE::ITS_EQUIP_ARMOR,
                                     ITEM_SUB_TYPE::ITS_EQUIP_GLOVES, ITEM_SUB_TYPE::ITS_EQUIP_SHOES}) {
        const Shared<CItem> item = character.GetEquipItem(slot);
        // The insert stands last so that an empty slot or set 0 is not recorded. It fails for a
        // set already met: with helmet and armour of one set and gloves and shoes of another, the
        // armour and the shoes are passed over and two sets remain.
        if (!item || item->SetOptionID() == 0 || !m_SetOptionIDSet.insert(item->SetOptionID()).second) continue;
        // The record at the level of the first piece met supplies the row's icon and name, and
        // stands in where GetSetTemplet finds no other.
        const auto own =
            ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(item->SetOptionID(), item->SetOptionLevel());
        if (!own) continue;
        m_SetLevelList.clear();
        for (const Shared<CItem>& piece : character.GetSetOptionDataFromCurrentID(item->SetOptionID()))
            m_SetLevelList.push_back(piece->SetOptionLevel());
        if (m_SetLevelList.size() < 2) continue;
        // Ascending order is what GetSetTemplet relies on when it picks a level by position.
        std::ranges::sort(m_SetLevelList);
        // The index advances just for sets that passed the checks above, so the rows fill without
        // gaps.
        const Handle<CEquipmentEffectRow> row = GetSetOption(sets++);
        if (row) SetSetOption(row, item->SetOptionID(), *own);
    }
    // Rows left over from a fill with more sets are hidden, not destroyed: after two sets, a hero
    // with one hides the row at index 1.
    for (size_t i = sets; i < m_SetOptionList.size(); ++i) CExtension::SetActive(m_SetOptionList[i], false);
    CExtension::SetActive(m_SetOptionParent, sets > 0);
    shown += int(sets);

    shown += SetUniqueOption(m_ExclusiveOption, character.GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE));
    shown += SetUniqueOption(m_OOPartsOption, character.GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS));
    CExtension::SetActive(m_EmptyOptionObject, shown == 0);

    if (m_OptionScrollRect) {
        // The height is settled before the scroll position, which is relative to the sizes of the
        // view and its content.
        FitListToEffects();
        m_OptionScrollRect->StopMovement();
        m_OptionScrollRect->SetVerticalNormalizedPosition(1);
    }
}

void CUICharacterEquipmentEffectPopup::FitListToEffects() {
    const Handle<RectTransform> list = m_OptionScrollRect->GetNode()->GetComponent<RectTransform>();
    // A first pass brings the content up to date with the new texts; measuring without it could
    // give the sizes of the previous fill.
    RebuildLayoutNow(list);
    if (!m_OptionScrollRect->Content) return;
    const float effects = QueryLayoutSizes(*m_OptionScrollRect->Content, 1).Preferred;
    // When nothing was measured the list keeps its present height instead of collapsing.
    if (effects <= 0) return;
    // Effects of 300 give a list of 300; effects of 700 are cut to 440 and the rest is reached by
    // scrolling.
    const float height = std::min(effects, MAX_LIST_HEIGHT);
    const auto wishes = m_OptionScrollRect->GetNode()->GetOrAddComponent<LayoutElement>();
    wishes->SetPreferredHeight(height);
    // The least height equals the preferred one, so the surrounding layout has no room to squeeze
    // the list.
    wishes->SetMinHeight(height);
    list->SetSize(RectAxis::Vertical, height);
    // The popup is laid out again from its root so that the parts around the list follow its new
    // height.
    RebuildLayoutNow(GetNode()->GetComponent<RectTransform>());
}

// Returns the number of lines shown, 1 or 0, which SetData adds up. A row missing from the
// template counts as 0 whatever the item has.
int CUICharacterEquipmentEffectPopup::SetUniqueOption(const Handle<CEquipmentEffectRow>& row,
                                                      const Shared<CItem>& item) {
    if (!row) return 0;
    const EquipmentEffects::UniqueLine line = EquipmentEffects::UniqueLineOf(item);
    if (!line.Option || !line.Option->Templet) {
        row->GetNode()->SetActive(false);
        return 0;
    }
    const CItemSpecialOption& option = *line.Option;
    // The first text is coloured as active, while line.Second arrives with its colours already
    // applied by UniqueLineOf.
    row->SetData(option.Templet->IconName, Format("{0} {1}", option.Name(), int(option.BuffLevel)),
                 GetUniqueDescription(option, true), line.Second);
    return 1;
}

std::string CUICharacterEquipmentEffectPopup::GetUniqueDescription(const CItemSpecialOption& option, bool active) {
    return EquipmentEffects::UniqueDescription(option, active);
}

// Hands out an existing row or appends one clone, so the index may be at most the current list
// size; SetData meets this by counting up from 0. Returns null when no clone can be made, and the
// caller then fills nothing.
Handle<CEquipmentEffectRow> CUICharacterEquipmentEffectPopup::GetSetOption(size_t index) {
    if (index < m_SetOptionList.size()) return m_SetOptionList[index];
    if (!m_SetOptionTemplate || !m_SetOptionParent) return nullptr;
    const Handle<Node> node = Clone(m_SetOptionTemplate->GetNode(), m_SetOptionParent);
    const Handle<CEquipmentEffectRow> row = node ? node->GetComponent<CEquipmentEffectRow>() : nullptr;
    if (!row) return nullptr;
    node->SetName(Format("SetEffect{0}", index + 1));
    m_SetOptionList.push_back(row);
    return row;
}

const CItemSpecialOptionTemplet& CUICharacterEquipmentEffectPopup::GetSetTemplet(
    int set, int pieces, const CItemSpecialOptionTemplet& own) const {
    const size_t worn = m_SetLevelList.size();
    if (worn < size_t(pieces)) return own;
    // The level reached by that many pieces is the one at this place in the ascending list. With
    // levels 1, 2, 3, 5, two pieces read index 2 and get level 3, which the pieces at 3 and 5 both
    // meet; four pieces read index 0 and get level 1.
    const auto record = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(set, m_SetLevelList[worn - pieces]);
    return record ? *record : own;
}

void CUICharacterEquipmentEffectPopup::SetSetOption(const Handle<CEquipmentEffectRow>& row, int set,
                                                    const CItemSpecialOptionTemplet& own) {
    const int worn = int(m_SetLevelList.size());
    const CItemSpecialOptionTemplet& two = GetSetTemplet(set, TWO_PIECE_COUNT, own);
    const CItemSpecialOptionTemplet& four = GetSetTemplet(set, FOUR_PIECE_COUNT, own);
    const bool fourActive = worn >= FOUR_PIECE_COUNT;
    // A four-piece effect at work may switch off the two-piece one through IgnoreLowSet; the
    // two-piece text then stays in the row but is greyed.
    const bool twoActive = worn >= TWO_PIECE_COUNT && !(fourActive && four.IgnoreLowSet);
    row->SetData(own.IconName, GetML(own.NameIDSymbol), GetSetDescription(two, TWO_PIECE_COUNT, twoActive),
                 GetSetDescription(four, FOUR_PIECE_COUNT, fourActive));
}

std::string CUICharacterEquipmentEffectPopup::GetSetDescription(const CItemSpecialOptionTemplet& set, int pieces,
                                                                bool active) {
    // A count other than two reads the four-piece fields.
    const bool two = pieces == TWO_PIECE_COUNT;
    const ITEM_OPTION_TYPE type = two ? set.OptionType_2P : set.OptionType_4P;
    const STAT_TYPE stat = two ? set.StatType_2P : set.StatType_4P;
    std::string effect;
    if (type == ITEM_OPTION_TYPE::IOT_STAT && stat != STAT_TYPE::ST_NONE) {
        effect = CUtilUI::GetOptionText(stat, two ? set.ApplyingType_2P : set.ApplyingType_4P,
                                        two ? set.OptionValue_2P : set.OptionValue_4P);
    } else if (type == ITEM_OPTION_TYPE::IOT_BUFF && IsEffectBuff(two ? set.BuffID_2P : set.BuffID_4P)) {
        // A buff effect has its text filled from an option made for this set and piece count;
        // without a record behind it the effect stays empty and just the heading is shown.
        const auto option = CItemSpecialOption::ForSet(set.ID, pieces);
        const std::string digits(active ? "28d9ed" : InactiveTextDigits);
        if (option->Templet)
            effect = CUtilUI::GetUniqueNameOptionDescReplaceText(*option, {digits, digits, digits}, pieces).Desc;
    }
    const std::string text =
        GetML("SYS_EQUIP_SET_COUNT", pieces) + "  " + GetML("SYS_COMMON_LEVELTXT", set.Level) + "\n" + effect;
    // An inactive text is wrapped as a whole, heading included, in the same colour its values were
    // given above.
    return active ? text : CUtilUI::WrapTextWithColorTag(text, InactiveTextDigits);
}
