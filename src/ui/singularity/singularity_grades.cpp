/*
 * Shows the grades of the current singularity season as a list of cells, with a bar filled up to
 * the rewarded grade and the player's best score beside it. Open copies the season's rows and the
 * rewarded grade from the player's data, and goes on to open the popup only when there are rows.
 * OnOpen then fills the list, the bar and the texts from those copies and the current best score.
 * Cells and bar both go by SingularityRules, so without a score no grade is marked and the bar is
 * empty.
 */
#include "ui/singularity/singularity_grades.h"

#include "data/dungeons/challenge_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

// A grade counts when its Rank is not above the reached one: with Rank 3 reached, ranks 0 to 3 are
// marked and 4 is not.
bool SingularityRules::IsGradeReached(int highScore, const CSingularityGradeTemplet* reached,
                                      const CSingularityGradeTemplet& grade) {
    return highScore > 0 && reached && reached->Rank >= grade.Rank;
}

float SingularityRules::GradeProgress(int highScore, const CSingularityGradeTemplet* reached, size_t gradeCount) {
    // Rank counts from 0, hence the + 1: Rank 3 of 8 grades fills 4 / 8 = 0.5. A count of 0 leaves
    // before the division.
    if (highScore <= 0 || !reached || gradeCount == 0) return 0;
    return std::min(float(reached->Rank + 1) / float(gradeCount), 1.0f);
}

void CUISingularityBossRankCell::UpdateContent(const Row<CSingularityGradeTemplet>& grade) {
    if (!grade) return;
    const CSingularity& singularity = CPlayer::Singularity();
    const bool reached =
        SingularityRules::IsGradeReached(singularity.m_nHighScore, singularity.m_GradeRewardedTemplet.Get(), *grade);
    OnObject->SetActive(reached);
    OffObject->SetActive(!reached);
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(grade->RewardID);
    // Only the first item of the reward is shown. The slot is switched on as well as off, since a
    // reused cell may have been hidden by its last grade.
    m_CUIItemThumbnailSlot->GetNode()->SetActive(!items.empty() && items.front());
    if (!items.empty() && items.front()) {
        m_CUIItemThumbnailSlot->SetData(items.front());
        m_CUIItemThumbnailSlot->SetRewardComplete(reached);
    }
    m_RankImage->SetSprite(CUICommonSprites::GetIcon(grade->RankGrade()));
    m_RankNameText->SetText(grade->RankName);
}

void CUISingularityBossRank::Open() {
    const CSingularity& singularity = CPlayer::Singularity();
    const int season = singularity.m_CurrentSingularityTemplet ? singularity.m_CurrentSingularityTemplet->ID : 0;
    const auto grades = ChallengeTables::Instance().GetSingularityGradeTempletList(season);
    m_DataList.assign(grades.begin(), grades.end());
    m_MyGradeTemplet = singularity.m_GradeRewardedTemplet;
    if (!m_SliderRect) m_SliderRect = RectTransform::Of(m_Slider->GetNode());
    if (!m_ContentRect)
        if (const auto scroll = m_ScrollView->GetNode()->GetComponent<ScrollRect>()) m_ContentRect = scroll->Content;
    // The bar's place beside an unscrolled list is taken once, on the first opening.
    if (m_SliderBasePos == Vec2(0, 0) && m_SliderRect) m_SliderBasePos = m_SliderRect->AnchoredPosition();
    if (m_DataList.empty()) return CDebug::LogError("The singularity season has no grades");
    OpenUI();
}

void CUISingularityBossRank::OnOpen() {
    // One cell's width for each grade: 8 grades make a bar of 928.
    if (m_SliderRect)
        m_SliderRect->SetSizeDelta({float(m_DataList.size()) * SLIDER_WIDTH_PER_CELL, SLIDER_HEIGHT_PER_CELL});
    m_ScrollView->SetData(m_DataList);
    InitSliderPos();
    const int high = CPlayer::Singularity().m_nHighScore;
    // The grade table shows the plain figure; the hub groups its digits.
    m_MaxDamageText->SetText(GetML("SYS_SINGULARITY_RANKING_SCORE", std::to_string(high)));
    m_Slider->SetValue(SingularityRules::GradeProgress(high, m_MyGradeTemplet.Get(), m_DataList.size()));
    m_BestRankImage->GetNode()->SetActive(high != 0 && m_MyGradeTemplet);
    if (high != 0 && m_MyGradeTemplet)
        m_BestRankImage->SetSprite(CUICommonSprites::GetIcon(m_MyGradeTemplet->RankGrade()));
}

void CUISingularityBossRank::InitSliderPos() {
    // Rank serves as the cell's index here, so the rows must be in rank order and already handed
    // to the list.
    if (m_MyGradeTemplet) m_ScrollView->GotoCell(m_MyGradeTemplet->Rank, JumpOffset::Center);
    UpdateSliderPos();
}

void CUISingularityBossRank::UpdateSliderPos() {
    if (!m_SliderRect || !m_ContentRect) return;
    // Only x follows the list: a base x of 20 with the content at -116 puts the bar at -96.
    m_SliderRect->SetAnchoredPosition({m_ContentRect->AnchoredPosition().x + m_SliderBasePos.x, m_SliderBasePos.y});
}

void CUISingularityBossRank::OnClose() {
    m_DataList.clear();
    m_ScrollView->Release();
}
