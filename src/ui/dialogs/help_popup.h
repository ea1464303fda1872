/*
 * Declares the guide popup, which keeps the chosen entry and its page position between clicks.
 * Callers open it with an entry id or move an open one with SetTabPage. The category and entry
 * lists report taps through callbacks set in OnAwake, while the page and close buttons are bound
 * by name through REFLECT.
 */
#pragma once

#include "data/missions/mission_records.h"
#include "foundation/language.h"
#include "ui/framework/window.h"

#include <string>

class CTweenGroupPlayer;
class CUIButton;
class CUITabScrollView;
class RawImage;
class ScrollRect;
class Text;
class Texture;

/// The in-game guide: categories as main tabs, their entries as sub-tabs, and the chosen entry's pages, each a
/// picture and a text.
class CUIHelpPopup : public PopupWindow {
public:
    /// 0 opens the guide's default entry.
    void Open(int _nGuideID = 0);

    void OnClickMainTab(int _nID);
    void OnClickSubTab(int _nID);
    void OnClickPrevPage();
    void OnClickNextPage();
    void OnClickClose() { Close(); }
    // Moves to the category and row of the given entry without opening the popup, so it expects
    // one that is already open.
    void SetTabPage(int _nID);

    void Close() override;

    /// The bundle's name for the player's language.
    static std::string GetBundleNameWithLanguageSuffix(const std::string& src);
    static std::string GetBundleNameWithLanguageSuffix(const std::string& src, COption::LANGUAGE_TYPE language);

    // Counts from 0, while the label on screen counts from 1.
    int CurrentPage() const { return m_nCurrentPage; }
    // A count, not an index: the last page is one less. It is 0 while no entry is chosen.
    int MaxPage() const { return m_nMaxPage; }
    Row<CGuideTemplet> CurrentGuideTemplet() const { return m_CurrentGuideTemplet; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetMainTab(const CGuideTemplet& _GuidTemplet, bool isClickMainTab);
    void SetSubTab(int _nID);
    void SetGuidePage();
    void ReleasePageTexture();

    Handle<CUITabScrollView> m_MainScrollView;
    Handle<CUITabScrollView> m_SubScrollView;
    Handle<ScrollRect> m_DescScrollRect;
    Handle<RawImage> m_PageRawImage;
    Handle<Text> m_PageTitleText;
    Handle<Text> m_PageDescText;
    Handle<Text> m_PageCountText;
    Handle<Node> m_PageObj;
    Handle<CUIButton> m_PagePrevButton;
    Handle<CUIButton> m_PageNextButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    bool m_bInit = false;
    // The entry asked for by Open, read by OnOpen. It does not follow later tab clicks;
    // m_CurrentGuideTemplet does.
    int m_CurrentGuideID = 0;
    int m_nCurrentPage = 0;
    int m_nMaxPage = 0;
    // Empty from each opening until an entry is found, and SetGuidePage draws nothing while it is.
    Row<CGuideTemplet> m_CurrentGuideTemplet;

    REFLECT(CUIHelpPopup, m_MainScrollView, m_SubScrollView, m_DescScrollRect, m_PageRawImage, m_PageTitleText,
            m_PageDescText, m_PageCountText, m_PageObj, m_PagePrevButton, m_PageNextButton,
            Optional(m_TweenGroupPlayer), OnClickPrevPage, OnClickNextPage, OnClickClose)
};
