#pragma once

#include "base/color.h"
#include "ui/lists/reuse_cell.h"

#include <vector>

class Text;

/// One entry of the guide's entry list, by its guide id. An entry of type 1 is a sub-title: it heads the entries below
/// it in a larger font and never looks selected.
class CUIGuideSubTabScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& guideID) override;
    void UpdateSelection() override;

    bool IsSubTitle() const { return m_bSubTitle; }

private:
    Handle<Node> m_SubTitleObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_NormalObject;
    std::vector<Handle<Text>> m_NameTextS;
    Color m_SelectColor = Color::White;  ///< The template's; the entry's looks come from its objects.
    int m_nGuideType = 0;
    bool m_bSubTitle = false;

    REFLECT(CUIGuideSubTabScrollCell, m_SubTitleObject, m_SelectObject, m_NormalObject, m_NameTextS, m_SelectColor)
};

/// One category of the guide, by its category id.
class CUIHelpTabScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& categoryID) override;
    void UpdateSelection() override;

private:
    Handle<Node> m_SelectObject;
    Handle<Node> m_NormalObject;
    std::vector<Handle<Text>> m_NameTexts;

    REFLECT(CUIHelpTabScrollCell, m_SelectObject, m_NormalObject, m_NameTexts)
};
