/*
 * Writes one character stat, or the singularity line of an item, into text labels. The stat
 * methods share m_eType, which chooses the value looked up, its format and its title, so it must
 * be set by the overload taking a stat or by the component's own data. Character values pass
 * through SetStat to the private SetTextStat, while the comparison view and plain numbers write
 * the labels directly. The singularity part keeps its item so that a later click can open the
 * details for it.
 */
#include "ui/thumbnails/stat_lines.h"

#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/system_names.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "ui/character/character_tooltips.h"
#include "ui/display/description_texts.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/singularity/singularity_options.h"

namespace {

// Missing nodes are skipped, because most of the stat line's widgets are optional.
void SetShown(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetShown(const Handle<Text>& text, bool shown) {
    if (text) text->GetNode()->SetActive(shown);
}

/// A stat whose preview is held back by its cap.
constexpr Color CappedTitleColor = CUtilUI::HexToColor(0xFFA49CFF);
/// Critical rate reads 1000 at its cap.
constexpr int CriticalRateCap = 1000;

}  // namespace

// --- CUICharacterStatText

std::string CUICharacterStatText::ValueText(int value) const {
    return CUtilUI::GetStatValue(m_eType, OPTION_APPLYING_TYPE::OAT_NONE, value);
}

// Tints the title while the preview is capped, and otherwise puts its own colour back.
void CUICharacterStatText::UpdateTitleTextColor(const Shared<CCharacterData>& character) {
    if (!m_TitleText) return;
    // std::exchange returns the old flag, so the colour is read on the first call alone, before
    // any tint. Reading it again later could store the capped colour as the default.
    if (!std::exchange(m_IsCachedDefaultTitleColor, true)) m_DefaultTitleColor = m_TitleText->GetColor();
    const bool capped = character && character->IsPreviewStatCapApplied(m_eType);
    m_TitleText->SetColor(capped ? CappedTitleColor : m_DefaultTitleColor);
}

void CUICharacterStatText::SetTitleText() { CExtension::SetText(m_TitleText, CSystemString::STAT_TYPE_NAMES[m_eType]); }

void CUICharacterStatText::SetStat(STAT_TYPE stat, const Shared<CCharacterData>& character,
                                   const Shared<CCharacterData>& next, bool showEquipValue) {
    // Stored first, because the overload below and the long press tooltip both read it.
    m_eType = stat;
    SetStat(character, next, showEquipValue);
}

void CUICharacterStatText::SetStat(const Shared<CCharacterData>& character, const Shared<CCharacterData>& next,
                                   bool showEquipValue) {
    // Without a stat type nothing is touched, so the labels keep what they show.
    if (m_eType == STAT_TYPE::ST_NONE) return;
    CExtension::SetActive(m_StatToolTip, false);
    const StatPair stat = character->GetFinalStatAndIncrementValue(m_eType);
    // No next state becomes a pair of zeros, which makes SetTextStat hide the result.
    const StatPair nextStat = next ? next->GetFinalStatAndIncrementValue(m_eType) : StatPair(0, 0);
    UpdateTitleTextColor(character);
    SetTitleText();
    SetTextStat(stat, nextStat, showEquipValue);
}

void CUICharacterStatText::SetTextStat(StatPair stat, StatPair next, bool showEquipValue) {
    const auto [value, increment] = stat;
    std::string text = ValueText(value);
    // The test is for equality, so 999 keeps the normal colour and 1000 turns red.
    if (m_eType == STAT_TYPE::ST_CRITICAL_RATE && value == CriticalRateCap)
        text = "<color=#ec4b4d>" + text + "</color>";
    CExtension::SetText(m_InfoText, text);

    // The added part shows if it was asked for and is not zero. The plus sign is written here: an
    // increment of 5 gives "(+", then the formatted value and ")", while a negative one gets a
    // bare bracket.
    SetShown(m_InfoAddText, showEquipValue && increment != 0);
    if (showEquipValue && increment != 0)
        CExtension::SetText(m_InfoAddText, (increment >= 0 ? "(+" : "(") + ValueText(increment) + ")");

    SetShown(m_ResultRoot, next.first != 0);
    CExtension::SetText(m_ResultText, ValueText(next.first));
}

// Uses plain number formatting and ignores m_eType, so it also works while no stat type is set.
// The title is left as it is.
void CUICharacterStatText::SetTextStat(int value, int resultValue) {
    CExtension::SetText(m_InfoText, CUtilUI::GetNumberText(value));
    if (resultValue == 0) return SetShown(m_ResultRoot, false);
    SetShown(m_ResultRoot, true);
    CExtension::SetText(m_ResultText, CUtilUI::GetNumberText(resultValue));
}

// Shows the value with its distance from the compared character. It clears the result and the
// added part, which SetStat may have left visible on the same line.
void CUICharacterStatText::SetEquipManageStat(const Shared<CCharacterData>& character,
                                              const Shared<CCharacterData>& compared) {
    if (m_eType == STAT_TYPE::ST_NONE) return;
    const int value = character->GetFinalStat(m_eType);
    UpdateTitleTextColor(character);
    SetTitleText();

    SetShown(m_ResultRoot, false);
    CExtension::SetText(m_ResultText, "");
    // Without a compared character the difference is 0, which gives the plain, uncoloured value,
    // just like two equal stats.
    const int difference = compared ? value - compared->GetFinalStat(m_eType) : 0;
    if (difference == 0) {
        CExtension::SetText(m_InfoText, ValueText(value));
    } else {
        const bool up = difference > 0;
        // A value of 120 against 100 is blue with the "up" word and 20; 80 against 100 is orange
        // with the "down" word and 20. The word carries the direction, so the number is made
        // absolute.
        CExtension::SetText(
            m_InfoText,
            Format(up ? "<color=#6495ed>{0}({1}{2})</color>" : "<color=#fa5a2c>{0}({1}{2})</color>", ValueText(value),
                   GetML(up ? "SYS_POINT_UP" : "SYS_POINT_DOWN"), ValueText(std::abs(difference))));
    }
    SetShown(m_InfoAddText, false);
}

void CUICharacterStatText::OnBtnLongPress() {
    if (!m_StatToolTip) return;
    CExtension::SetActive(m_StatToolTip, true);
    m_StatToolTip->SetData(m_eType);
}

void CUICharacterStatText::OnBtnUp() { CExtension::SetActive(m_StatToolTip, false); }

// --- CUISingularityStatText

void CUISingularityStatText::SetData(const Shared<CItem>& item) {
    // Kept even when the line is hidden, since the click handler works from it. It holds a shared
    // reference until the next SetData or Release.
    m_TargetItem = item;
    const bool shown = item && item->SingularityStep != 0;
    GetNode()->SetActive(shown);
    if (!shown) return;
    // An item with a singularity step may have no option yet; it then gets the hint text in blue
    // instead of a description.
    if (item->m_SingularityOption) {
        const std::string desc = CUtilUI::GetUniqueNameOptionDescReplaceText(*item->m_SingularityOption).Desc;
        CExtension::SetText(m_StatDesc, "<color=#FFFFFF>" + desc + "</color>");
    } else {
        CExtension::SetText(m_StatDesc,
                            "<color=#0BABF5>" + GetML("SYS_SINGULAR_ENHANCE_SPECIAL_OPTION_03") + "</color>");
    }
}

void CUISingularityStatText::OnClickMaxEnchantOption() {
    if (m_TargetItem) CUIManager::Instance().GetUI<CUISingularityOptionInfo>()->Open(m_TargetItem);
}
