#pragma once

#include "data/dungeons/challenge_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

class CItem;
class RectTransform;
class Text;

/// One option that an item of the kind can roll: its effect, where it works, and its least and most.
class CUISingularityOptionScrollCell : public CUIReuseCell<Row<CSingularityOptionPopUpTemplet>> {
public:
    void UpdateContent(const Row<CSingularityOptionPopUpTemplet>& row) override;

private:
    Handle<Text> m_EffectText;
    Handle<Text> m_MinText;
    Handle<Text> m_MaxText;
    Handle<Text> m_AreaText;

    REFLECT(CUISingularityOptionScrollCell, m_EffectText, m_MinText, m_MaxText, m_AreaText)
};

class CUISingularityOptionScrollView : public CUIReuseScrollView<Row<CSingularityOptionPopUpTemplet>> {
    REFLECT(CUISingularityOptionScrollView)
};

/// The singularity option of one item and the table of those that an item of its kind can roll.
class CUISingularityOptionInfo : public PopupWindow {
public:
    void Open(Shared<CItem> item);

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    /// The list grows by this much when no description stands under it.
    static constexpr float SCROLLVIEW_HEIGHT_OFFSET = 112.0f;

    Handle<Text> m_TitleText;
    Handle<Text> m_NowOptionText;
    Handle<Text> m_DescText;
    Handle<Node> m_DescRoot;
    Handle<RectTransform> m_ScrollViewRect;
    Handle<CUISingularityOptionScrollView> m_ScrollView;
    Shared<CItem> m_Item;
    float m_DefaultScrollViewHeight = 0;

    REFLECT(CUISingularityOptionInfo, m_TitleText, m_NowOptionText, m_DescText, m_DescRoot, m_ScrollView)
};
