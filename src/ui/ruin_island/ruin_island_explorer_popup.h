#pragma once

#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>

class CFilterResult;
class CUIButton;
class CUICharacterThumbnail;
class CUIToolTipTexts;
class Image;
class Text;

/// The option icons of an explorer: each tells, when pressed, what it brings; dimmed unless the weather suits it.
void ShowExplorerBuffIcons(int64_t uid, const std::vector<Handle<Image>>& icons,
                           const std::vector<Handle<CUIButton>>& buttons, const std::vector<Handle<Node>>& inactive);

/// One character of the list, marked while it is one of the explorers.
class CUIRuinIslandExplorerCharacterScrollCell : public CUIReuseCell<int64_t> {
public:
    void UpdateContent(const int64_t& uid) override;
    /// Set by the list: whether the entry at that index is one of the explorers.
    std::function<bool(int dataIndex)> IsSelectFunc;

private:
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<Node> m_SelectIconImage;
    std::vector<Handle<Image>> m_BuffIconImages;
    std::vector<Handle<CUIButton>> m_BuffIconBtnList;
    std::vector<Handle<Node>> m_BuffDeActiveImge;
    int64_t m_nCharacterUID = 0;  ///< The character the cell shows.

    REFLECT(CUIRuinIslandExplorerCharacterScrollCell, m_CharacterThumbnail, m_SelectIconImage, m_BuffIconImages,
            m_BuffIconBtnList, m_BuffDeActiveImge)
};

class CUIRuinIslandExplorerCharacterScrollView : public CUIReuseScrollView<int64_t> {
public:
    std::vector<int64_t> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<int64_t>> cell) override;

    REFLECT(CUIRuinIslandExplorerCharacterScrollView)
};

/// One place of the team of explorers.
class CUIRuinIslandExplorerSelectedCharacterItem : public Behaviour {
public:
    void SetData(int64_t uid);
    void SetEmpty();
    void OnClickDeSelect();

private:
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<Text> m_NameText;
    Handle<Node> m_DeselecteBtn;
    Handle<Node> m_BuffBGObject;
    std::vector<Handle<Image>> m_BuffIconImages;
    std::vector<Handle<CUIButton>> m_BuffIconBtnList;
    std::vector<Handle<Node>> m_BuffDeActiveImge;
    int64_t m_CharUID = 0;

    REFLECT(CUIRuinIslandExplorerSelectedCharacterItem, m_CharacterThumbnail, m_NameText, Optional(m_DeselecteBtn),
            Optional(m_BuffBGObject), m_BuffIconImages, m_BuffIconBtnList, m_BuffDeActiveImge, OnClickDeSelect)
};

/// The explorers of the next exploration, picked by hand or by the auto button; the weather says which element does
/// best. The start goes to the main window, which sends it.
class CUIRuinIslandExplorerPopup : public PopupWindow, public IEventHandler {
public:
    void Open() { OpenUI(); }
    void Refresh() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;
    /// Counter element first, then base star, then star; at most `count`.
    static std::vector<int64_t> AutoTeam(CHARACTER_ELEMENT_TYPE counter, size_t count);

    void OnClickAutoSettingButton();
    void OnClickSettingClearButton();
    void OnClickExplorerButton();
    void OnClickFilterButton();
    void OnClickInfoButton();
    void OnClickCellItem(int64_t uid);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateSelected();
    void RefreshList();
    int NeedStamina() const;

    Handle<CUIRuinIslandExplorerCharacterScrollView> m_ScrollView;
    std::vector<Handle<CUIRuinIslandExplorerSelectedCharacterItem>> m_SelectedCharacterItems;
    Handle<Text> m_RecommendText;
    Handle<Text> m_TimeDescText;
    Handle<Text> m_CountText;
    Handle<Text> m_StaminaCountText;
    Handle<CUIButton> m_ExplorerButton;
    Handle<Node> m_FilterOnImage;
    Handle<CUIToolTipTexts> m_Tooltip;
    Shared<CFilterResult> m_FilterResult;

    std::vector<int64_t> m_SettingCharacterUIDs;
    CHARACTER_ELEMENT_TYPE m_WeatherCounterElement = CHARACTER_ELEMENT_TYPE(-1);
    int m_NeedCount = 0;

    REFLECT(CUIRuinIslandExplorerPopup, m_ScrollView, m_SelectedCharacterItems, m_RecommendText, m_TimeDescText,
            m_CountText, m_StaminaCountText, m_ExplorerButton, Optional(m_FilterOnImage), Optional(m_Tooltip),
            OnClickAutoSettingButton, OnClickSettingClearButton, OnClickExplorerButton, OnClickFilterButton,
            OnClickInfoButton)
};
