#pragma once

#include "data/dungeons/challenge_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUIItemThumbnailSlot;
class Image;
class Slider;
class Text;

namespace SingularityRules {
/// Whether a grade counts as reached: only once there is a score, up to the grade that it reaches.
bool IsGradeReached(int highScore, const CSingularityGradeTemplet* reached, const CSingularityGradeTemplet& grade);
/// How far the bar under the grades is filled.
float GradeProgress(int highScore, const CSingularityGradeTemplet* reached, size_t gradeCount);
}  // namespace SingularityRules

/// One grade of the season: its icon and reward, marked once reached.
class CUISingularityBossRankCell : public CUIReuseCell<Row<CSingularityGradeTemplet>> {
public:
    void UpdateContent(const Row<CSingularityGradeTemplet>& grade) override;

private:
    Handle<CUIItemThumbnailSlot> m_CUIItemThumbnailSlot;
    Handle<Image> m_RankImage;
    Handle<Text> m_RankNameText;
    Handle<Node> OnObject;
    Handle<Node> OffObject;

    REFLECT(CUISingularityBossRankCell, m_CUIItemThumbnailSlot, m_RankImage, m_RankNameText, OnObject, OffObject)
};

class CUISingularityBossRankScrollView : public CUIReuseScrollView<Row<CSingularityGradeTemplet>> {
    REFLECT(CUISingularityBossRankScrollView)
};

/// The season's grades, with a bar filled up to the one that the player's best score reaches.
class CUISingularityBossRank : public PopupWindow {
public:
    void Open();
    void InitSliderPos();
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<Image> m_BestRankImage;
    Handle<Text> m_MaxDamageText;
    Handle<CUISingularityBossRankScrollView> m_ScrollView;
    Handle<Slider> m_Slider;
    std::vector<Row<CSingularityGradeTemplet>> m_DataList;
    Row<CSingularityGradeTemplet> m_MyGradeTemplet;

    REFLECT(CUISingularityBossRank, m_BestRankImage, m_MaxDamageText, m_ScrollView, m_Slider, OnClickClose)
};
