/*
 * Fills the row of one transcendence step, either for an owned hero or for a bare hero record.
 * Each drawing method returns before it touches a widget when a row it needs is missing, then sets
 * star, count and texts, and the layouts are rebuilt last because they depend on those texts. Both
 * ways to look up the passive meet in one helper that turns skill level records into text. The
 * resizing form draws first and then measures the result, and the next-step form draws the coming
 * step and adds the present rate beside it.
 */
#include "ui/growth/transcendent_info.h"

#include "engine/ui/layout.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/level_indexes.h"
#include "data/characters/character_records.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "ui/display/icons.h"

namespace {

Shared<Sprite> StepStarSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name);
}

// The clamp comes before the cast: a negative StarPlus would otherwise become a huge string
// length. StarPlus 2 gives "++", 0 gives an empty string.
std::string PlusSigns(const CCharacterTranscendentTemplet& step) {
    return std::string(size_t(std::max(0, int(step.StarPlus))), '+');
}

// Uses the first level record whose SkillLevel equals the step's. The result is empty without a
// step, with an ID of 0 or less, or when the step unlocks no skill level.
std::string PassiveText(const Row<CCharacterTranscendentTemplet>& step, int passiveID) {
    if (!step || passiveID <= 0 || !GrowthTables::Instance().IsSkillUnlockedAtLevel(step)) return {};
    std::string text;
    for (const auto& level : CSkillLevelTempletContainer::Instance().GetAllSkillLevelData(passiveID)) {
        if (!level || level->SkillLevel != step->SkillLevel) continue;
        for (const auto& key : level->DescIDSymbolList) text += (text.empty() ? "" : "\n") + GetML(key);
        break;
    }
    return text;
}

/// The record's unique passive stands eighth among its skills.
constexpr size_t UniquePassiveSlot = 7;

}  // namespace

// The rate is rounded to whole percents: 54 becomes 5.4 and reads "+5%".
std::string CUICharacterTranscendentInfo::RateText(int rate) { return Format("+{0:F0}%", rate * 0.1); }

std::string CUICharacterTranscendentInfo::StarCountText(const CCharacterTranscendentTemplet& step) {
    return Format("{0}{1}", step.ShowUIStar, PlusSigns(step));
}

std::string CUICharacterTranscendentInfo::GradeText(const CCharacterTranscendentTemplet& step) {
    return Format("{0}{1}", GetML("SYS_CHARACTER_GRADE_VALUE", int(step.ShowUIStar)), PlusSigns(step));
}

// Asks the hero's own skill manager for the passive, so a hero without one gets an empty text.
std::string CUICharacterTranscendentInfo::SkillText(const Row<CCharacterTranscendentTemplet>& step,
                                                    const CCharacterData& character) {
    const auto passive = character.SkillManager().GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE);
    return passive ? PassiveText(step, passive->ID()) : std::string();
}

// Needs a record with at least eight skill entries; an entry of 0 or less ends as an empty text in
// PassiveText.
std::string CUICharacterTranscendentInfo::SkillText(const Row<CCharacterTranscendentTemplet>& step,
                                                    const CCharacterTemplet& character) {
    return PassiveText(step, character.SkillIDs[UniquePassiveSlot]);
}

void CUICharacterTranscendentInfo::SetDataUIArchiveCharacterInfo(const Row<CCharacterTranscendentTemplet>& step,
                                                                 const Row<CCharacterTemplet>& character) {
    if (!step || !character) return;
    m_Star1->SetSprite(StepStarSprite(CUtilUI::GetStarColorImageName(step->StarColor)));
    m_StartCount1->SetText(GradeText(*step));
    m_Desc1->SetText(SkillText(step, *character));
    m_Desc2->SetText(RateText(step->RewardHPRate));
    RebuildLayouts();
}

// The row goes before the list around it, so that the list is laid out with the row's new size.
void CUICharacterTranscendentInfo::RebuildLayouts() {
    if (m_rect) RebuildLayoutNow(m_rect);
    if (m_List) RebuildLayoutNow(m_List);
}

void CUICharacterTranscendentInfo::SetDataUICharacterTranscendent(const Row<CCharacterTranscendentTemplet>& step,
                                                                  const CCharacterData& character, bool compare) {
    if (!step) return;
    // Only a comparing row can show the uncoloured star: with TransStar 5, a hero at 4 gets it and
    // a hero at 5 gets the step's colour.
    const bool reached = character.Star() >= step->TransStar;
    m_Star1->SetSprite(
        StepStarSprite(compare && !reached ? "CM_icon_star_w" : CUtilUI::GetStarColorImageName(step->StarColor)));
    m_StartCount1->SetText(StarCountText(*step));
    m_Desc1->SetText(SkillText(step, character));
    // Set before the layouts are rebuilt; FitSkillText also reads this state and leaves a hidden
    // text alone.
    m_Desc1->GetNode()->SetActive(GrowthTables::Instance().IsSkillUnlockedAtLevel(step));
    m_Desc2->SetText(RateText(step->RewardHPRate));
    RebuildLayouts();
}

void CUICharacterTranscendentInfo::SetDataUICharacterTranscendentTextResize(
    const Row<CCharacterTranscendentTemplet>& step, const CCharacterData& character, bool compare) {
    // Checked here as well, because FitSkillText would otherwise still run on the text of an
    // earlier step.
    if (!step) return;
    SetDataUICharacterTranscendent(step, character, compare);
    FitSkillText();
}

// Works on a row that may have been held before, so it first takes off best fit and both height
// limits. A preferred height of 100 or less then stays natural, while 140 is held at 100 with
// smaller letters.
void CUICharacterTranscendentInfo::FitSkillText() {
    const auto limit = m_Desc1->GetNode()->GetOrAddComponent<LayoutElement>();
    // Measured at its own size first; only a text that would stand taller is held and shrunk.
    if (m_TextContentSizeFilter) m_TextContentSizeFilter->SetEnabled(true);
    m_Desc1->SetBestFit(false);
    limit->SetPreferredHeight(-1);
    limit->SetMinHeight(-1);
    // The width and preferred height are read right below, so the layout has to be current by now.
    RebuildLayoutNow(GetNode()->GetComponent<RectTransform>());
    // A text not laid out yet has no width to be measured at.
    if (!m_Desc1->GetNode()->IsActive() || m_Desc1->GetRect()->Width() <= 0 ||
        m_Desc1->PreferredHeight() <= MaxSkillTextHeight)
        return;
    // The fitter goes off before the fixed height is set, or it would keep sizing the text to its
    // content.
    if (m_TextContentSizeFilter) m_TextContentSizeFilter->SetEnabled(false);
    m_Desc1->SetBestFit(true);
    limit->SetPreferredHeight(MaxSkillTextHeight);
    limit->SetMinHeight(MaxSkillTextHeight);
}

// Needs both steps and draws nothing with only one. With rates of 50 now and 100 next,
// m_CurrentStat reads "+5%" and the inherited rate text "+10%".
void CUICharacterTranscendentNextInfo::SetDataUICharacterTranscendentNext(
    const Row<CCharacterTranscendentTemplet>& current, const Row<CCharacterTranscendentTemplet>& next,
    const CCharacterData& character, bool compare) {
    if (!current || !next) return;
    SetDataUICharacterTranscendent(next, character, compare);
    m_CurrentStat->SetText(RateText(current->RewardHPRate));
}
