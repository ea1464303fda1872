/*
 * Drives the guide popup from an entry id to a drawn page. Open stores the id, OnOpen fills the
 * category list and hands the id to SetTabPage, and from there SetMainTab fills the entry list,
 * SetSubTab chooses the entry and SetGuidePage draws it. A tap on a category or an entry joins
 * this chain partway, and the page buttons only move the page index and draw again. The chosen
 * entry, the page index and the page count are shared by these steps, so SetSubTab sets all three
 * before drawing. The page picture is borrowed from the resource manager and handed back before
 * the next one and on closing.
 */
#include "ui/dialogs/help_popup.h"

#include "ui/dialogs/help_tab_cells.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/missions/mission_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/lists/tab_scroll_view.h"

#include <algorithm>

namespace {

// Entries the sub-tabs list but that cannot be opened, and those that open when their category does.
constexpr uint8_t GuideTypeLocked = 1;
constexpr uint8_t GuideTypeDefault = 2;

}  // namespace

// An id of 0 is replaced by the top menu's entry, and stays 0 when the tables have none.
void CUIHelpPopup::Open(int _nGuideID) {
    if (_nGuideID == 0) {
        const Row<CGuideTemplet> top = MissionTables::Instance().GetTopMenuGuideTemplet();
        _nGuideID = top ? top->ID : 0;
    }
    // Stored before OpenUI, because OnOpen takes the entry to show from this member.
    m_CurrentGuideID = _nGuideID;
    OpenUI();
}

void CUIHelpPopup::OnAwake() {
    // The click handlers are set once, however often the popup is woken.
    if (m_bInit) return;
    m_bInit = true;
    if (m_MainScrollView) {
        m_MainScrollView->OnClickAction = Guard([this](const int& id) { OnClickMainTab(id); });
    }
    if (m_SubScrollView) {
        m_SubScrollView->OnClickAction = Guard([this](const int& id) { OnClickSubTab(id); });
    }
}

void CUIHelpPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    std::vector<int> categories;
    for (const Row<CGuideCategoryTemplet> category : MissionTables::Instance().GetGuideCaetgoryTemplets())
        categories.push_back(category->ID);
    // The categories must be in the list before SetTabPage selects one of them.
    if (m_MainScrollView) m_MainScrollView->SetData(std::move(categories), false, true);
    // The popup comes back from the pool with its last entry: an entry that cannot be found must not show that one.
    m_CurrentGuideTemplet = {};
    m_nCurrentPage = m_nMaxPage = 0;
    if (m_PageObj) m_PageObj->SetActive(false);
    if (m_SubScrollView) m_SubScrollView->SetData(std::vector<int>{}, false, true);
    // Comes last, since it fills again what was just emptied. If the id is unknown, the popup
    // stays with its categories and an empty entry list.
    SetTabPage(m_CurrentGuideID);
}

void CUIHelpPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CloseUI();
}

// A closed popup holds no page picture; the next opening loads its own.
void CUIHelpPopup::OnClose() { ReleasePageTexture(); }

void CUIHelpPopup::OnClickMainTab(int _nID) {
    // A category without a default entry still lists its entries.
    const RowList<CGuideTemplet> guides = MissionTables::Instance().GetGuideTemplets(_nID);
    const auto isDefault = [](const Row<CGuideTemplet>& guide) { return guide->Type == GuideTypeDefault; };
    const auto found = std::ranges::find_if(guides, isDefault);
    // The search gives an iterator to a row, so one dereference reaches the row and the second the
    // entry. When no default entry exists, the first entry only serves to name the category:
    // SetMainTab fills the list from it but finds no page to open.
    if (found != guides.end())
        SetMainTab(**found, true);
    else if (!guides.empty())
        SetMainTab(*guides.front(), true);
}

void CUIHelpPopup::OnClickSubTab(int _nID) {
    const Row<CGuideTemplet> guide = MissionTables::Instance().GetGuideTemplet(_nID);
    // Locked entries are the ones the entry list draws as sub-titles, so tapping a heading does
    // nothing.
    if (!guide || guide->Type == GuideTypeLocked) return;
    SetSubTab(_nID);
}

void CUIHelpPopup::OnClickPrevPage() {
    // Stops at the first page, index 0.
    m_nCurrentPage = std::max(m_nCurrentPage - 1, 0);
    SetGuidePage();
}

void CUIHelpPopup::OnClickNextPage() {
    // The index counts from 0, so with three pages it stops at 2.
    m_nCurrentPage = std::min(m_nCurrentPage + 1, m_nMaxPage - 1);
    SetGuidePage();
}

// Shows the category of the given entry and the page for its row. An unknown id is logged and
// leaves the tabs and the page as they are.
void CUIHelpPopup::SetTabPage(int _nID) {
    const Row<CGuideTemplet> guide = MissionTables::Instance().GetGuideTemplet(_nID);
    if (!guide) {
        CDebug::LogError("NotFound Templet : " + std::to_string(_nID));
        return;
    }
    SetMainTab(*guide, false);
}

// Selects the entry's category, lists all entries of that category and opens one of them. After a
// category tap that is the first default entry; otherwise it is the default entry with the same
// Sort as the one given, so asking for an entry with Sort 3 passes over a default entry with Sort
// 1.
void CUIHelpPopup::SetMainTab(const CGuideTemplet& _GuidTemplet, bool isClickMainTab) {
    if (m_MainScrollView) m_MainScrollView->SelectTab(_GuidTemplet.GroupID);

    const RowList<CGuideTemplet> guides = MissionTables::Instance().GetGuideTemplets(_GuidTemplet.GroupID);
    std::vector<int> ids;
    for (const Row<CGuideTemplet>& guide : guides) ids.push_back(guide->ID);
    if (m_SubScrollView) {
        m_SubScrollView->SetData(std::move(ids), false, true);
        // Sort counts from 1 and cells from 0: the entry with Sort 4 is in cell 3.
        m_SubScrollView->GotoCell(_GuidTemplet.Sort - 1, JumpOffset::Center, false);
    }

    // A category without a default entry of that row has no page to show; the popup keeps what it showed.
    Row<CGuideTemplet> shown;
    for (const Row<CGuideTemplet>& guide : guides) {
        if (guide->Type != GuideTypeDefault) continue;
        if (!isClickMainTab && guide->Sort != _GuidTemplet.Sort) continue;
        shown = guide;
        break;
    }
    if (shown) SetSubTab(shown->ID);
}

// Makes an entry the current one and starts it at its first page. If the id is not in the tables,
// the page count becomes 0, the page object is hidden and SetGuidePage returns without drawing.
void CUIHelpPopup::SetSubTab(int _nID) {
    if (_nID == 0) return;
    if (m_SubScrollView) m_SubScrollView->SelectTab(_nID);
    m_CurrentGuideTemplet = MissionTables::Instance().GetGuideTemplet(_nID);
    m_nCurrentPage = 0;
    // The page count comes from the description ids alone. The picture and text lists may be
    // shorter, so SetGuidePage checks each of them before reading.
    m_nMaxPage = m_CurrentGuideTemplet ? int(m_CurrentGuideTemplet->DescriptionNameIDList.size()) : 0;
    if (m_PageObj) m_PageObj->SetActive(m_nMaxPage > 0);
    SetGuidePage();
}

void CUIHelpPopup::SetGuidePage() {
    if (!m_CurrentGuideTemplet) return;
    const CGuideTemplet& guide = *m_CurrentGuideTemplet;
    // Back to the top, or a new page would start where the last one was scrolled to.
    if (m_DescScrollRect && m_DescScrollRect->Content) m_DescScrollRect->Content->SetAnchoredPosition({0, 0});

    // A page without a picture of its own leaves the previous picture in place.
    if (m_nCurrentPage < int(guide.ImageNameList.size())) {
        const COption::LANGUAGE_TYPE language = COption::LanguageType();
        std::string picture = guide.ImageNameList.at(m_nCurrentPage);
        // Spanish and French take the picture name without a suffix, while their bundle is the
        // English one.
        if (language != COption::LANGUAGE_TYPE::SPANISH && language != COption::LANGUAGE_TYPE::FRENCH)
            picture += CLanguageTable::GetAssetSuffix(language);
        // Must come before the new picture is set, because the image holds the only reference used
        // to return the old one.
        ReleasePageTexture();
        CExtension::SetTexture(m_PageRawImage, GetBundleNameWithLanguageSuffix("texture/guide"), picture);
    }

    if (m_PageTitleText) m_PageTitleText->SetText(GetML(guide.NameIDSymbol));
    if (m_PageDescText && m_nCurrentPage < int(guide.DescriptionNameIDSymbolList.size()))
        m_PageDescText->SetText(GetML(guide.DescriptionNameIDSymbolList.at(m_nCurrentPage)));
    // The label counts from 1: index 1 of 4 pages reads "2/4".
    if (m_PageCountText) m_PageCountText->SetText(Format("{0}/{1}", m_nCurrentPage + 1, m_nMaxPage));
    if (m_PagePrevButton) m_PagePrevButton->SetInteractable(m_nCurrentPage > 0);
    if (m_PageNextButton) m_PageNextButton->SetInteractable(m_nCurrentPage < m_nMaxPage - 1);
}

// Returns the picture to the resource manager and clears the image, so a second call finds nothing
// and cannot return the same picture twice.
void CUIHelpPopup::ReleasePageTexture() {
    if (!m_PageRawImage) return;
    if (const Shared<Texture> texture = m_PageRawImage->GetTexture())
        CResourceManager::Instance()->ReturnTexture(texture);
    m_PageRawImage->SetTexture(nullptr);
}

std::string CUIHelpPopup::GetBundleNameWithLanguageSuffix(const std::string& src) {
    return GetBundleNameWithLanguageSuffix(src, COption::LanguageType());
}

// Adds the language's suffix to the bundle name: "texture/guide" becomes "texture/guide_ENG" for
// English, Spanish and French alike. A language not listed here gets the plain name.
std::string CUIHelpPopup::GetBundleNameWithLanguageSuffix(const std::string& src, COption::LANGUAGE_TYPE language) {
    using enum COption::LANGUAGE_TYPE;
    switch (language) {
        case KOREAN: return src + "_KOR";
        case ENGLISH:
        case SPANISH:
        case FRENCH: return src + "_ENG";
        case CHINESE_S: return src + "_CHS";
        case CHINESE_T: return src + "_CHT";
        case JAPANESE: return src + "_JPN";
        default: return src;
    }
}
