/*
 * Fills the icons and labels of three small widgets: a stat line, a unique option block and a gem
 * place. In the stat line, most public calls start with Initialize, which shows the usual parts
 * again, then use SetHead for icon, name and value, and SetComparison for the difference from
 * another option list. An option without a record goes to SetMainRandom instead. The unique option
 * block picks which option to describe from the item's enchant level and passes it to
 * SetTextUniqueOptionDesc. Widgets are refilled in place, so what one call hides or writes stays
 * until a later call changes it.
 */
#include "ui/thumbnails/option_lines.h"

#include "assets/resource_manager.h"
#include "base/strings.h"
#include "data/battle/buff_records.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/display/description_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/sub_options.h"
#include "ui/display/text_colors.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

// An empty handle is skipped, so parts that a template leaves out need no check by the caller. A
// Node is switched directly, while for a component the node that carries it is switched.
template <class T>
void SetShown(const Handle<T>& target, bool shown) {
    if (!target) return;
    if constexpr (std::is_same_v<T, Node>)
        target->SetActive(shown);
    else
        target->GetNode()->SetActive(shown);
}

/// Writes the words as they are, unlike the house setter, which turns a written "\n" into a line break; nothing for a
/// label that the template leaves out.
void SetLabel(const Handle<Text>& label, std::string_view words) {
    if (label) label->SetText(std::string(words));
}

/// The enchant level at which a locked gem place opens.
constexpr int GemSlotOpenEnchantLevel = 5;

}  // namespace

// --- CUIItemStatText

void CUIItemStatText::Initialize() {
    // Undoes what SetMainRandom hides, so a line that last showed a random option can show a
    // normal one. The level label, the change value and the change objects are not reset here;
    // methods that use them set them themselves.
    SetShown(m_RandomOptionObj, false);
    SetShown(Icon, true);
    SetShown(m_StatName, true);
    SetShown(m_Value, true);
    SetShown(m_SubValue, true);
}

// The option must have its record, which is read without a check. On false nothing was drawn, so
// icon, name and value still hold their earlier content and the caller has to fill them or accept
// that.
bool CUIItemStatText::SetHead(const CItemOption& option, bool withValue) {
    const CItemOptionTemplet& record = *option.Templet;
    switch (record.OptionType) {
        case ITEM_OPTION_TYPE::IOT_CHAIN_DAMAGE:
            if (Icon) Icon->SetSprite(CUICommonSprites::GetIcon(record.OptionType));
            SetLabel(m_StatName, GetML(CSystemString::SYS_STAT_SKILLCHAIN_DMG));
            break;
        case ITEM_OPTION_TYPE::IOT_STAT:
            if (Icon) Icon->SetSprite(CUICommonSprites::GetIcon(record.StatType));
            SetLabel(m_StatName, CUtilUI::GetStatTypeText(record.StatType, OPTION_APPLYING_TYPE::OAT_NONE));
            break;
        default: return false;
    }
    // Left out for a range, where the caller writes two values into the same label.
    if (withValue) SetLabel(m_Value, CUtilUI::GetStatValue(option));
    return true;
}

// Looks for the first origin option with the same stat and the same applying type, so a flat and a
// percent bonus to one stat are never set against each other. With 120 here and 100 there the
// difference is 20 and `upFormat` is used; with 80 it is -20, and the value keeps its sign, so
// `downFormat` adds none.
void CUIItemStatText::SetComparison(const CItemOption& option, const std::optional<Options>& originOptions,
                                    const std::string& upFormat, const std::string& downFormat,
                                    std::optional<Color> color) {
    // No list means no comparison was asked for. An empty list ends the same way, through a
    // difference of zero.
    if (!originOptions) return SetShown(m_SubValue, false);
    SetShown(m_SubValue, true);
    const CItemOptionTemplet& record = *option.Templet;
    const auto same = std::ranges::find_if(*originOptions, [&](const Shared<CItemOption>& origin) {
        return origin && origin->Templet && origin->Templet->StatType == record.StatType &&
               origin->Templet->ApplyingType == record.ApplyingType;
    });
    // A stat the other item lacks counts as no difference, not as a gain of the full value, so the
    // label is hidden.
    const int difference = same == originOptions->end() ? 0 : option.OptionValue() - (*same)->OptionValue();
    if (difference == 0) return SetShown(m_SubValue, false);
    const std::string value = CUtilUI::GetStatValue(record.StatType, record.ApplyingType, difference);
    m_SubValue->SetText(Format(difference > 0 ? upFormat : downFormat, value));
    // A colour given by the caller replaces both the up and the down colour.
    m_SubValue->SetColor(color            ? *color
                         : difference > 0 ? CUtilUI::EQUIPITEM_STAT_UP_COLOR
                                          : CUtilUI::EQUIPITEM_STAT_DOWN_COLOR);
}

// Draws in three steps: a missing record means the option is still random, SetHead covers stats
// and chain damage, and a main option of any other kind is drawn from its buff record. The
// comparison comes last and runs for the buff case too.
void CUIItemStatText::SetMainData(const Shared<CItemOption>& option, const std::optional<Options>& originOptions,
                                  std::optional<Color> color) {
    Initialize();
    if (!option->Templet) return SetMainRandom(option);
    // SetHead stands first because it does the drawing; the class matters only when it has drawn
    // nothing.
    if (!SetHead(*option) && option->ClassType == CItemOption::ITEM_OPTION_CLASS::MAIN) {
        const Shared<CItemMainOption> own = option.As<CItemMainOption>();
        // The buff record is reached through CItemMainOption. If the option is not of that class,
        // a temporary one is built from its id, with zero values, just to look up the record.
        const Shared<CItemMainOption> main = own ? own : MakeShared<CItemMainOption>(option->ID(), 0.f, 0.f);
        if (const Row<CBuffTemplet> buff = main->BuffTemplet) {
            if (Icon) Icon->SetSprite(CUICommonSprites::GetIcon(buff->StatType));
            SetLabel(m_StatName, CUtilUI::GetStatTypeBuffText(buff, OPTION_APPLYING_TYPE::OAT_NONE));
            SetLabel(m_Value, CUtilUI::GetStatBuffValue(buff, true));
        }
    }
    SetComparison(*option, originOptions, "+{0}", "{0}", color);
}

// Draws the line as SetMainData does, then adds the level. An option that is not a sub option, has
// no record or hides its level gets the label hidden, so no level from an earlier option remains.
void CUIItemStatText::SetSubOptionLevelData(const Shared<CItemOption>& option,
                                            const std::optional<Options>& originOptions, std::optional<Color> color) {
    SetMainData(option, originOptions, color);
    if (!m_StatLV) return;
    const Shared<CItemSubOptionData> sub = option.As<CItemSubOptionData>();
    const bool shown = sub && sub->Templet && !sub->Templet->IsHideLevel();
    SetShown(m_StatLV, shown);
    if (shown) m_StatLV->SetText(CUtilUI::GetSubOptionLevelText(sub->m_nLevel, true));
}

// Unlike SetMainData, this shows the value with a plus sign, writes the level in its own format
// and puts the difference in brackets, such as "(+20)".
void CUIItemStatText::SetSubData(const Shared<CItemOption>& option, const std::optional<Options>& originOptions) {
    Initialize();
    const Shared<CItemSubOptionData> sub = option.As<CItemSubOptionData>();
    // Without its record there is no stat to compare.
    if (!sub || !sub->Templet) return SetShown(m_SubValue, false);
    const CItemOptionTemplet& record = *sub->Templet;
    if (Icon) Icon->SetSprite(CUICommonSprites::GetIcon(record.StatType));
    SetLabel(m_StatName, CUtilUI::GetStatTypeText(record.StatType, OPTION_APPLYING_TYPE::OAT_NONE));
    SetLabel(m_Value, "+" + CUtilUI::GetStatValue(*sub));
    // Emptied first, so an option that hides its level does not keep the text of the one before.
    CExtension::SetText(m_StatLV, "");
    if (m_StatLV && !record.IsHideLevel()) {
        SetShown(m_StatLV, true);
        // The stored level counts from zero: `m_nLevel` 0 reads "LV 1" and 4 reads "LV 5".
        CExtension::SetText(m_StatLV, Format("LV {0}   ", sub->m_nLevel + 1));
        // Coloured as changed once the level is at least one above its base: base 2 and level 3
        // count as raised, base 2 and level 2 do not.
        const bool raised = sub->m_nLevel - sub->m_nBaseLevel >= 1;
        m_StatLV->SetColor(raised ? CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK : CUtilUI::TEXT_ENABLE_COLOR);
    }
    SetComparison(*sub, originOptions, "(+{0})", "({0})", std::nullopt);
}

// The present value goes through SetHead, or SetMainRandom without a record, and the changed value
// gets its own label. The objects around the change follow `changed`, so a null one hides them.
void CUIItemStatText::SetChangeData(const Shared<CItemOption>& option, const Shared<CItemMainOption>& changed) {
    Initialize();
    if (option->Templet)
        SetHead(*option);
    else
        SetMainRandom(option);
    // A line drawn again without a change must not keep the last preview's value.
    SetLabel(m_ChangeValue, changed ? CUtilUI::GetStatValue(*changed) : std::string());
    for (const Handle<Node>& object : m_ChangeObjs) SetShown(object, bool(changed));
}

// Icon and name come from `lowest` alone; `highest` gives only the upper number, so both should be
// of the same stat. Values of 100 and 150 read "100~150".
void CUIItemStatText::SetMainOptionMinMaxData(const Shared<CItemMainOption>& lowest,
                                              const Shared<CItemMainOption>& highest) {
    Initialize();
    if (!lowest->Templet) {
        SetMainRandom(lowest);
    } else if (!SetHead(*lowest, false)) {
        return SetShown(m_SubValue, false);
    } else {
        SetLabel(m_Value, Format("{0}~{1}", CUtilUI::GetStatValue(*lowest), CUtilUI::GetStatValue(*highest)));
    }
    // Initialize has shown this label, but a range has nothing to compare with.
    SetShown(m_SubValue, false);
}

// Shows what a random option may become. If any candidate is a buff, a general text with "-" as
// its value stands for all of them; otherwise each candidate gives the icon of its stat. The
// callers here run Initialize first, which hides the icon row that the buff case does not touch.
void CUIItemStatText::SetMainRandom(const Shared<CItemOption>& option) {
    SetShown(Icon, false);
    SetShown(m_StatName, false);
    SetShown(m_Value, false);
    SetShown(m_SubValue, false);
    const Shared<CItemMainOption> main = option.As<CItemMainOption>();
    if (!main) return;
    const auto& candidates = main->RandomOptionList;
    const bool anyBuff = std::ranges::any_of(candidates, [](const Row<CItemOptionTemplet>& choice) {
        return choice->OptionType == ITEM_OPTION_TYPE::IOT_BUFF;
    });
    if (anyBuff) {
        SetShown(m_StatName, true);
        CExtension::SetText(m_StatName, GetML("SYS_ITEM_RANDOM_OPTION"));
        SetShown(m_Value, true);
        SetLabel(m_Value, "-");
        return;
    }
    SetShown(m_RandomOptionObj, true);
    // Spare icons are hidden, so none remain from a longer list. Three candidates on five icons
    // light the first three; candidates beyond the number of icons are not shown.
    for (size_t i = 0; i < m_RandomOptionIcons.size(); ++i) {
        const bool shown = i < candidates.size();
        SetShown(m_RandomOptionIcons[i], shown);
        if (shown) m_RandomOptionIcons[i]->SetSprite(CUICommonSprites::GetIcon(candidates[i]->StatType));
    }
}

// Writes given texts without any option behind them. The icon and, in this form, the name are
// shown but keep their earlier content.
void CUIItemStatText::SetCommonBeforeAfter(std::string_view before, std::string_view after) {
    Initialize();
    CExtension::SetText(m_Value, before);
    CExtension::SetText(m_ChangeValue, after);
}

void CUIItemStatText::SetCommonBeforeAfter(std::string_view title, std::string_view before, std::string_view after) {
    SetCommonBeforeAfter(before, after);
    CExtension::SetText(m_StatName, title);
}

void CUIItemStatText::SetShowEffect() { Run(CoShowEffect()); }

// Runs across frames: the highlight goes on, the routine waits 1.5 seconds, then switches it off.
// SetShowEffect returns without waiting for that.
Routine CUIItemStatText::CoShowEffect() {
    m_ChangeEffectObject->SetActive(true);
    co_await WaitSeconds(1.5f);
    m_ChangeEffectObject->SetActive(false);
}

// --- CUIItemUniqueOptionText

namespace {

// Has no leading "#", unlike the colours written straight into tags below. It is handed to the
// wording helpers as the colour of the numbers.
constexpr std::string_view UsualOptionColor = "28d9ed";

std::string LevelText(int level) { return GetML("SYS_COMMON_LEVELTXT", level); }

/// Whether an option has words to show. One that works through buffs has nothing to say without its buff records; one
/// that raises a stat reads its name and description from its own record.
bool HasWording(const Shared<CItemSpecialOption>& option) {
    if (!option) return false;
    const bool stat = option->Templet && option->Templet->OptionType == ITEM_OPTION_TYPE::IOT_STAT;
    return stat || !option->BuffTempletList.empty();
}

}  // namespace

void CUIItemUniqueOptionText::SetIcon(const std::string& name) {
    m_UniqueOptionIconImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name));
}

// Sorts the item's options by level and takes the lowest as base and the second as next. Take a
// next option of level 5. At enchant 3 the base is shown, and the next one below it under a notice
// naming level 5. At enchant 5 it replaces the base, unless it is marked IsAdd; then both are
// shown, without the notice.
void CUIItemUniqueOptionText::SetData(const Shared<CItem>& item, std::string_view color) {
    // Hidden before any return, so only the path that reaches the end shows the enchant block.
    SetShown(m_EnchantUniqueOption, false);
    SetShown(m_ItemOopartsDesc, item->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS);
    if (item->m_UniqueOptionList.empty()) return;

    std::vector<Shared<CItemSpecialOption>> options = item->GetTotalSpecialOption();
    // Stable, so options of equal level keep the order in which the item lists them; that order
    // decides which is base and which is next.
    std::ranges::stable_sort(options, {},
                             [](const Shared<CItemSpecialOption>& option) { return option->Templet->Level; });
    if (options.empty()) return;
    const Shared<CItemSpecialOption>& base = options[0];
    const Shared<CItemSpecialOption> next = options.size() > 1 ? options[1] : nullptr;
    SetIcon(base->Templet->IconName);

    const std::string numbers(color.empty() ? UsualOptionColor : color);
    // An item that is not special has no enchant steps: its first listed option is described at
    // that option's own buff level.
    if (!item->GetIsSpecialItem()) {
        const Shared<CItemSpecialOption>& first = item->m_UniqueOptionList.front();
        return SetTextUniqueOptionDesc(first, numbers, numbers, numbers, false, first->BuffLevel);
    }

    const int enchant = item->EnchantLevel;
    const int level = item->GetSpecialOptionEncahntLevel();
    if (!next) return SetTextUniqueOptionDesc(base, numbers, numbers, numbers, false, level);

    const bool reached = next->Templet->Level == enchant && !next->Templet->IsAdd;
    SetTextUniqueOptionDesc(reached ? next : base, numbers, numbers, numbers, false, level);
    // The next option already fills the main text, so a second block would repeat it.
    if (reached) return;

    // What the next enchant level adds, or awakens once it is reached.
    SetShown(m_EnchantUniqueOption, true);
    // The enchant block keeps the usual colour even when the caller chose another for the main
    // text.
    const std::string usual(UsualOptionColor);
    std::string desc = CUtilUI::GetUniqueNameOptionDescReplaceText(*next, {usual, usual, usual}).Desc;
    if (next->Templet->Level != enchant)
        desc = Format("<color=#e8a111>{0}</color>\n{1}",
                      GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", next->Templet->Level), desc);
    SetLabel(m_EnchantUniqueOptionDescText, desc);
}

// Buff levels lie one above the break count: an item broken twice, with 3 as the next count,
// compares level 3 with level 4.
void CUIItemUniqueOptionText::SetNextData(const Shared<CItem>& item, int nextBreakLimitCount) {
    if (item->m_UniqueOptionList.empty()) return;
    const Shared<CItemSpecialOption>& first = item->m_UniqueOptionList.front();
    SetIcon(first->Templet ? first->Templet->IconName : std::string());
    SetTextUniqueOptionDesc(CItemSpecialOption::AtBuffLevel(first->ID(), item->BreakLimitCount + 1),
                            CItemSpecialOption::AtBuffLevel(first->ID(), nextBreakLimitCount + 1));
}

// Merges the two options, both at buff level 1, into one description. If either id is zero, the
// description stays as it was.
void CUIItemUniqueOptionText::SetMinMaxTextUniqueDesc(int minOptionID, int maxOptionID) {
    if (minOptionID == 0 || maxOptionID == 0) return;
    const std::string usual(UsualOptionColor);
    SetLabel(m_UniqueOptionDescText, CUtilUI::GetUniqueNameOptionDescReplaceText(
                                         *CItemSpecialOption::AtBuffLevel(minOptionID, 1),
                                         *CItemSpecialOption::AtBuffLevel(maxOptionID, 1), {usual, usual, usual})
                                         .Desc);
}

void CUIItemUniqueOptionText::SetOptionFromOptionID(Row<CItemSpecialOptionTemplet> templet, bool customCraft) {
    SetIcon(templet->IconName);
    const std::string usual(UsualOptionColor);
    SetTextUniqueOptionDesc(CItemSpecialOption::AtBuffLevel(templet->ID, 1, customCraft), usual, usual, usual, false,
                            1);
}

// An option without wording clears only the description; the name label keeps its text. The three
// colours go to the wording helper in the order rate, turn, value.
void CUIItemUniqueOptionText::SetTextUniqueOptionDesc(const Shared<CItemSpecialOption>& option,
                                                      const std::string& rateColor, const std::string& turnColor,
                                                      const std::string& valueColor, bool useNameColor,
                                                      int enchantLevel) {
    if (!HasWording(option)) return SetLabel(m_UniqueOptionDescText, "");
    const OptionWording wording =
        CUtilUI::GetUniqueNameOptionDescReplaceText(*option, {rateColor, turnColor, valueColor});
    std::string level = LevelText(enchantLevel), name = wording.Name;
    if (useNameColor) {
        level = "<color=#53DC48>" + level + "</color>";
        name = "<color=#53DC48>" + name + "</color>";
    }
    SetLabel(m_UniqueOptionNameText, level + " " + name);
    SetLabel(m_UniqueOptionDescText, wording.Desc);
}

// Writes "now ▶ then", with only the later half coloured. The current option just has to exist,
// while the next one must have wording, or the description is cleared.
void CUIItemUniqueOptionText::SetTextUniqueOptionDesc(const Shared<CItemSpecialOption>& current,
                                                      const Shared<CItemSpecialOption>& next) {
    if (!current || !HasWording(next)) return SetLabel(m_UniqueOptionDescText, "");
    const std::string now = LevelText(current->BuffLevel) + " " + current->Name();
    const std::string then = CUtilUI::WrapTextWithColorTag(LevelText(next->BuffLevel) + " " + next->Name(),
                                                           CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK);
    SetLabel(m_UniqueOptionNameText, Format("{0} ▶ {1}", now, then));
    SetLabel(m_UniqueOptionDescText, CUtilUI::GetUniqueOptionDescReplaceText(*current, next));
}

// --- CUIGemSlotStatText

void CUIGemSlotStatText::SetData(int gemID, bool locked, bool able) {
    // Every part is reset first, so each early return below leaves a complete state: locked, open,
    // gem without a record, or filled.
    SetShown(m_IconImage, false);
    SetShown(m_LockIconObject, false);
    SetShown(m_ValueText, true);
    SetLabel(m_TitleText, "");
    SetLabel(m_ValueText, "");
    SetShown(m_EnchantActive, false);

    // The lock comes before the gem, so `gemID` is ignored while locked. `able` matters only here:
    // it decides whether the notice about the opening level is visible.
    if (locked) {
        SetShown(m_LockIconObject, true);
        if (!m_EnchantActive) return;
        SetShown(m_EnchantActive, able);
        SetLabel(m_EnchantActive, GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", GemSlotOpenEnchantLevel));
        return;
    }
    // Zero stands for an open place with no gem in it.
    if (gemID == 0) return SetLabel(m_TitleText, GetML("SYS_GEM_SLOT_OPEN"));
    const CItemOption gem(gemID);
    // A gem id without a record leaves the place blank, with neither icon nor text.
    if (!gem.Templet) return;
    SetShown(m_IconImage, true);
    SetLabel(m_TitleText, CUtilUI::GetStatTypeText(gem.Templet->StatType, OPTION_APPLYING_TYPE::OAT_NONE));
    SetLabel(m_ValueText, CUtilUI::GetStatValue(gem));
}

// Works on the text already in the labels, so it has to follow the call that fills them; filling
// them again brings the original wording back.
void CUIItemUniqueOptionText::ReplaceInDescriptions(std::string_view from, std::string_view to) {
    for (const Handle<Text>& text : {m_UniqueOptionDescText, m_EnchantUniqueOptionDescText})
        if (text) text->SetText(Replace(text->GetText(), from, to));
}
