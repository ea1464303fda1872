#pragma once

#include "data/dungeons/challenge_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class Image;
class RectTransform;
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
    void UpdateSliderPos();
    void OnClickClose() { Close(); }

    static constexpr float SLIDER_WIDTH_PER_CELL = 116.0f;
    static constexpr float SLIDER_HEIGHT_PER_CELL = 10.0f;

protected:
    void OnOpen() override;
    void OnClose() override;
    // The bar lies under the cells it measures, so it follows the list however the list is scrolled.
    void LateUpdate() override { UpdateSliderPos(); }

private:
    /// The popup's own open and close tweens; nothing here plays them by hand.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Image> m_BestRankImage;
    Handle<Text> m_MaxDamageText;
    Handle<CUISingularityBossRankScrollView> m_ScrollView;
    Handle<Slider> m_Slider;
    Handle<RectTransform> m_SliderRect;
    Handle<RectTransform> m_ContentRect;
    Vec2 m_SliderBasePos{0, 0};
    std::vector<Row<CSingularityGradeTemplet>> m_DataList;
    Row<CSingularityGradeTemplet> m_MyGradeTemplet;

    REFLECT(CUISingularityBossRank, Optional(m_TweenGroupPlayer), m_BestRankImage, m_MaxDamageText, m_ScrollView,
            m_Slider, Optional(m_SliderRect), Optional(m_ContentRect), OnClickClose)
};
