#pragma once

#include "base/reflect.h"
#include "data/modes/remains_records.h"
#include "engine/scene/routine.h"
#include "net/wire/remains_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CUIButton;
class Image;
class Text;

/// One artifact as a card: its icon, name and description on the background of its kind and grade.
class CUIRemainArtifactCell : public CUIReuseCell<WSArtifactData>, public IReuseCellSelect {
public:
    void UpdateContent(const WSArtifactData& artifact) override;
    void UpdateSelection() override;
    void Release() override;
    Routine ShowSelectedEffect();
    Routine ShowPopupEffect();
    /// For the template's animations.
    void ShowOpenEffect();
    void OnClickCard() { OnCellClick(); }
    void SetSelectMark(bool shown);

private:
    Handle<Image> Icon;
    std::vector<Handle<Node>> m_ArtifactCardBgList;  ///< A curse, a normal, magic and rare artifact, a field curse.
    Handle<Text> NameText;
    Handle<Text> DescText;
    Handle<Node> SelectObj;
    Handle<Node> m_PopupEffect;
    Handle<Node> m_SelectEffect;
    Handle<Node> m_SelectedEffect;

    REFLECT(CUIRemainArtifactCell, Icon, m_ArtifactCardBgList, NameText, DescText, SelectObj, m_PopupEffect,
            m_SelectEffect, m_SelectedEffect, OnClickCard)
};

/// Artifacts in a row, one of which may be marked.
class CUIRemainArtifactSelectScroll : public CUIReuseScrollView<WSArtifactData> {
public:
    /// The same entry of the list, or none.
    void SelectItem(const std::optional<WSArtifactData>& artifact);
    void ShowPopupEffect();
    Routine ShowSelectedEffect(std::optional<WSArtifactData> artifact);
    void Release() override;
    int CurrentSelectIndex() const { return m_CurrentSelectIndex; }

    std::function<void(const WSArtifactData&)> m_OnClickAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<WSArtifactData>> cell) override;

private:
    void RedrawCells();

    int m_CurrentSelectIndex = -1;

    REFLECT(CUIRemainArtifactSelectScroll)
};

/// The curses that lie over a floor.
class CUIRemainArtifactField : public Component {
public:
    void Open(int floorID);
    void Release();

private:
    Handle<CUIRemainArtifactCell> ArtifactSlot_0;
    Handle<CUIRemainArtifactCell> ArtifactSlot_1;

    REFLECT(CUIRemainArtifactField, ArtifactSlot_0, ArtifactSlot_1)
};

/// A curse just received.
class CUIRemainArtifactCurse : public Component {
public:
    void Open(std::optional<WSArtifactData> first, std::optional<WSArtifactData> second);
    void Release();

private:
    Handle<CUIRemainArtifactCell> ArtifactSlot_0;
    Handle<CUIRemainArtifactCell> ArtifactSlot_1;

    REFLECT(CUIRemainArtifactCurse, ArtifactSlot_0, ArtifactSlot_1)
};

/// What an artifact cell offers: one is taken, or with the bag full one is left or traded.
class CUIRemainArtifactSelect : public Component {
public:
    void Open(std::vector<WSArtifactData> offered, int nodeID);
    void Confirm(std::function<void()> callback);
    void Cancle(std::function<void()> callback);
    void OnSelect(const WSArtifactData& artifact);
    void OnCancle();
    void OnShowChangeList(int nodeID, const WSArtifactData& artifact);
    void SelectEndEffect(const std::string& message);
    void Release();

    Handle<CUIRemainArtifactSelectScroll> m_SelectScroll;
    std::optional<WSArtifactData> m_SelectData;
    bool m_bSelectComplete = false;

    /// The list's tap, once the window is made.
    void Initialize();

private:
    Routine ShowSelectEndEffect(std::string message);

    Handle<Text> m_TitleText;
    Handle<Text> m_CancleBtnText;
    Handle<Text> m_ConfirmBtnText;
    Handle<Node> m_ListDescText;
    Handle<CUIButton> m_SelectButton;
    int m_nRewardNodeID = 0;
    int m_nRewardCount = 0;
    std::function<void()> m_CallBack;

    REFLECT(CUIRemainArtifactSelect, m_SelectScroll, m_TitleText, Optional(m_CancleBtnText), Optional(m_ConfirmBtnText),
            Optional(m_ListDescText), m_SelectButton)
};

/// The artifacts held, alone or beside an offered one that may take the place of one of them.
class CUIRemainArtifactInven : public Component {
public:
    void OpenChangeList(const WSArtifactData& offered, std::vector<WSArtifactData> owned, int nodeID);
    void OpenMyList(std::vector<WSArtifactData> owned);
    void OnListSelect(const WSArtifactData& artifact);
    void OnNewSelect(int);
    void OnClickChange(std::function<void()> callback);
    void OnClickCancleChange(std::function<void()> callback);
    void Release();

    Handle<Text> m_CountDescriptionText;
    std::optional<WSArtifactData> m_NewData;
    std::optional<WSArtifactData> m_SelectData;

    /// The change list's tap, once the window is made.
    void Initialize();

private:
    void ShowCount();

    Handle<Text> m_TitleText;
    Handle<Text> m_CountText;
    Handle<Node> m_MyListObj;
    Handle<Node> m_ChangeListObj;
    Handle<CUIRemainArtifactSelectScroll> m_SelectScroll;
    Handle<CUIRemainArtifactSelectScroll> m_ChangeScroll;
    Handle<CUIRemainArtifactCell> m_NewArtifactCell;
    Handle<Node> m_ChangeBtn;
    Handle<Node> m_ChangeCancleBtn;
    int m_nRewardNodeID = 0;

    REFLECT(CUIRemainArtifactInven, m_TitleText, m_CountText, m_CountDescriptionText, m_MyListObj, m_ChangeListObj,
            m_SelectScroll, m_ChangeScroll, m_NewArtifactCell, m_ChangeBtn, m_ChangeCancleBtn)
};

/// The remains' artifacts: the curses of a floor, an offer to take one, the trade of one when the bag is full, the
/// bag itself, and a curse just received.
class CUIRemainArtifact : public PopupWindow {
public:
    enum class ARTIFACT_VIEW_TYPE { FIELD_ARTIFACT, SELECT_ARTIFACT, CHANGE_ARTIFACT, INVEN_ARTIFACT, CURSE_ARTIFACT };
    using enum ARTIFACT_VIEW_TYPE;

    void OpenFieldArtifact(ARTIFACT_VIEW_TYPE view, int floorID, std::function<void()> onClose);
    void OpenSelectArtifact(ARTIFACT_VIEW_TYPE view, int nodeID);
    void OpenCurrentArtifact(ARTIFACT_VIEW_TYPE view);
    void OpenSkipArtifact(ARTIFACT_VIEW_TYPE view);
    void OpenChangeArtifact(ARTIFACT_VIEW_TYPE view, int nodeID, const WSArtifactData& offered);
    void OpenCurseArtifact(ARTIFACT_VIEW_TYPE view, const WSArtifactData& curse);

    void OnClickSelectConfirm();
    void OnClickSelectCancle();
    void OnClickChange();
    void OnClickCancleChange();
    void OnClickBackSelectList();
    void OnClickClose() { Close(); }

    /// Held artifacts, without repeats or unknown ones: field curses, curses, then the others, the higher grades
    /// first, in the order held within a grade.
    static std::vector<WSArtifactData> GetSortArtifactData();
    /// Whether a floor's board is loaded.
    static bool IsRemainAlive();

    ARTIFACT_VIEW_TYPE CurrentType() const { return m_CurrType; }
    const Handle<CUIRemainArtifactSelect>& SelectView() const { return m_ArtifactSelect; }
    const Handle<CUIRemainArtifactInven>& InvenView() const { return m_ArtifactInven; }

    bool OnTopSubMenuBackStep() override;

protected:
    void OnLoad() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<CUIRemainArtifactField> m_ArtifactField;
    Handle<CUIRemainArtifactSelect> m_ArtifactSelect;
    Handle<CUIRemainArtifactInven> m_ArtifactInven;
    Handle<CUIRemainArtifactCurse> m_ArtifactCurse;
    ARTIFACT_VIEW_TYPE m_CurrType = FIELD_ARTIFACT;
    int m_nFloorID = 0;
    int m_nRewardNodeID = 0;
    std::optional<WSArtifactData> m_SelectArtifact;
    std::function<void()> m_CloseAction;

    REFLECT(CUIRemainArtifact, m_ArtifactField, m_ArtifactSelect, m_ArtifactInven, m_ArtifactCurse,
            OnClickSelectConfirm, OnClickSelectCancle, OnClickChange, OnClickCancleChange, OnClickBackSelectList,
            OnClickClose)
};
