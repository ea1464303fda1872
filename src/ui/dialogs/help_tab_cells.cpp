/*
 * Fills the cells of the guide's two lists from an id and switches their looks with the selection.
 * UpdateContent loads the row and then calls UpdateSelection, which can also run alone when only
 * the selection changes.
 */
#include "ui/dialogs/help_tab_cells.h"

#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "engine/ui/text.h"

namespace {

// The same value keeps the entry from opening when it is tapped in the help popup.
constexpr uint8_t GuideTypeSubTitle = 1;
constexpr int SubTitleFontSize = 20;
constexpr int EntryFontSize = 18;

void ShowHelpPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void CUIGuideSubTabScrollCell::UpdateContent(const int& guideID) {
    const Row<CGuideTemplet> guide = MissionTables::Instance().GetGuideTemplet(guideID);
    // An unknown id leaves the cell as it was, selection included.
    if (!guide) return;
    m_nGuideType = guide->Type;
    m_bSubTitle = m_nGuideType == GuideTypeSubTitle;
    ShowHelpPart(m_SubTitleObject, m_bSubTitle);
    // Both looks are hidden here, because UpdateSelection leaves a sub-title alone and a reused
    // cell may still show one of them.
    if (m_bSubTitle) {
        ShowHelpPart(m_SelectObject, false);
        ShowHelpPart(m_NormalObject, false);
    }
    for (const auto& name : m_NameTextS) {
        if (!name) continue;
        name->SetBestFitMax(m_bSubTitle ? SubTitleFontSize : EntryFontSize);
        name->SetText(guide->NameID());
    }
    UpdateSelection();
}

void CUIGuideSubTabScrollCell::UpdateSelection() {
    if (m_bSubTitle) return;
    const bool selected = IsSelected();
    ShowHelpPart(m_SelectObject, selected);
    ShowHelpPart(m_NormalObject, !selected);
}

void CUIHelpTabScrollCell::UpdateContent(const int& categoryID) {
    // An unknown category keeps the old name but still gets its selection look.
    if (const Row<CGuideCategoryTemplet> category = MissionTables::Instance().GetGuideCaetgoryTemplet(categoryID)) {
        for (const auto& name : m_NameTexts)
            if (name) name->SetText(category->NameID());
    }
    UpdateSelection();
}

void CUIHelpTabScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    ShowHelpPart(m_SelectObject, selected);
    ShowHelpPart(m_NormalObject, !selected);
}
