#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <array>
#include <functional>
#include <vector>

class CUIButton;
class CUIMonadGateArtifactIcon;
class CUIMonadGateNode;
class Image;
class ScrollRect;
class Text;

/// One artifact of a list: its row, dimmed when it is not collected or not in play.
struct CUIMonadGateArtifactListScrollCellData {
    Row<CMonadGateArtifactTemplet> m_Templete;
    bool m_Dim = false;
};

class CUIMonadGateArtifactListScrollCell : public CUIReuseCell<Shared<CUIMonadGateArtifactListScrollCellData>>,
                                           public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CUIMonadGateArtifactListScrollCellData>& data) override;
    void UpdateSelection() override;
    void Release() override;

private:
    Handle<CUIMonadGateArtifactIcon> m_Icon;
    int m_ArtifactID = 0;

    REFLECT(CUIMonadGateArtifactListScrollCell, m_Icon)
};

class CUIMonadGateArtifactListScrollView : public CUIReuseScrollView<Shared<CUIMonadGateArtifactListScrollCellData>> {
public:
    int m_SelectGradeID = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIMonadGateArtifactListScrollCellData>>> cell) override;

    REFLECT(CUIMonadGateArtifactListScrollView)
};

/// The artifacts the run holds, each at its highest level; the one tapped shows what each of its levels does.
class CUIMonadGateNodeArtifactListPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void OnClickCellItem(const Shared<CUIMonadGateArtifactListScrollCellData>& data);
    void UpdateUI();
    void OnClickToggleSelelct(int) { UpdateUI(); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    void ShowDesc(Row<CMonadGateArtifactTemplet> artifact);

    Handle<CUIMonadGateArtifactListScrollView> m_ScrollView;
    Handle<Text> m_SelectArtifactName;
    std::vector<Handle<Text>> m_SelectArtifactDescList;
    Handle<Node> m_None;
    std::vector<Shared<CUIMonadGateArtifactListScrollCellData>> m_Data;

    REFLECT(CUIMonadGateNodeArtifactListPopup, m_ScrollView, m_SelectArtifactName, m_SelectArtifactDescList, m_None,
            OnClickToggleSelelct)
};

/// The door of an artifact node: its name, and exploring it, which shows the artifacts on offer.
class CUIMonadGateArtifactNodePopup : public PopupWindow {
public:
    void Open(Handle<CUIMonadGateNode> node, std::function<void(bool)> rollback, std::function<void(bool)> showNodeUI);
    void OnClickExplore();

    bool OnTopMenuBackStep() override { return false; }
    bool OnTopSubMenuBackStep() override { return true; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<Text> m_textNodeName;
    Handle<CUIMonadGateNode> m_Node;
    std::function<void(bool)> m_ActionRollback;
    std::function<void(bool)> m_ActionShowNodeUI;
    bool m_rollback = true;

    REFLECT(CUIMonadGateArtifactNodePopup, m_textNodeName, OnClickExplore)
};

/// A card of the artifacts on offer.
struct CUIMonadGateNodeArtifactData {
    int ID = 0;
    bool m_select = false;
};

/// One offered artifact: its picture in its grade's colours, its name, the level the run would reach and what the
/// levels around it do; marked new if it was never collected.
class CUIMonadGateNodeArtifactSelectScrollCell : public CUIReuseCell<CUIMonadGateNodeArtifactData> {
public:
    void UpdateContent(const CUIMonadGateNodeArtifactData& data) override;
    void ScrollOn(bool on);
    /// The card itself takes no tap: the popup's buttons over the cards pick them.
    void OnClick() {}
    void ShowConfirm() { m_confirmFX->SetActive(true); }
    int ID() const { return m_ID; }

private:
    std::vector<Color> m_colorsFrame;
    std::vector<Color> m_colorsBG;
    Handle<Text> m_textName, m_textLevel, m_textDesc1, m_textDesc2;
    Handle<Node> m_objLevelChangeRoot;
    Handle<Text> m_textLevelBefore, m_textLevelAfter;
    Handle<RectTransform> m_transformRoot;
    Handle<Node> m_confirmFX, m_selectedFXGreen, m_selectedFXBlue, m_selectedFXRed;
    Handle<Node> m_CharacterArtifactBGObj, m_ArtifactBGObj;
    Handle<Image> m_imgArtifact, m_imgCharacterArtifact, m_imgArtifactType, m_imgArtifactBackground, m_imgArtifactFrame,
        m_imgArtifactDeco1;
    Handle<Node> m_objNewTag;
    Handle<ScrollRect> m_ScrollRect;
    Vec2 m_offset{0, 0};
    Vec2 m_offsetSelect{0, 30};
    int m_ID = 0;

    REFLECT(CUIMonadGateNodeArtifactSelectScrollCell, m_colorsFrame, m_colorsBG, m_textName, m_textLevel, m_textDesc1,
            m_textDesc2, m_objLevelChangeRoot, m_textLevelBefore, m_textLevelAfter, m_transformRoot, m_confirmFX,
            m_selectedFXGreen, m_selectedFXBlue, m_selectedFXRed, m_CharacterArtifactBGObj, m_ArtifactBGObj,
            m_imgArtifact, m_imgCharacterArtifact, m_imgArtifactType, m_imgArtifactBackground, m_imgArtifactFrame,
            m_imgArtifactDeco1, m_objNewTag, Optional(m_ScrollRect), m_offset, m_offsetSelect, OnClick)
};

/// A list of artifact cards, for a template that scrolls them.
class CUIMonadGateNodeArtifactSelectView : public CUIReuseScrollView<CUIMonadGateNodeArtifactData> {
    REFLECT(CUIMonadGateNodeArtifactSelectView)
};
/// The artifacts an artifact node offers, of which the player takes one; the server records the choice.
class CUIMonadGateArtifactNodeChoicePopup : public PopupWindow {
public:
    void Open(Handle<CUIMonadGateNode> node, std::function<void(bool)> rollback, std::function<void(bool)> showNodeUI);
    void OnChangeIndex(int index);
    void OnClickSelect();
    void OnClickCharacters();
    void OnClickNodeArtifact();

    bool OnTopMenuBackStep() override { return false; }
    bool OnTopSubMenuBackStep() override { return true; }

    const std::vector<int>& Offered() const { return m_IDs; }
    int Selected() const { return m_selectedID; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoSelect();
    Routine coSelectArtifact();
    void ShowButtons(bool shown);

    Handle<CUIMonadGateNode> m_Node;
    std::vector<Handle<CUIMonadGateNodeArtifactSelectScrollCell>> m_Cells;
    Handle<CUIButton> m_button;
    Handle<CUIButton> m_buttonCharacter;
    Handle<CUIButton> m_buttonArtifactsList;
    float m_selectArtifactScale = 1.1f;
    std::vector<int> m_IDs;
    int m_selectedID = 0;
    /// The artifacts that the gate offered, of every theme: one alone skips the wait before the card moves.
    size_t m_OfferedCount = 0;
    std::vector<Vec2> m_positions;
    std::function<void(bool)> m_ActionRollback;
    std::function<void(bool)> m_ActionShowNodeUI;
    bool m_rollback = true;

    REFLECT(CUIMonadGateArtifactNodeChoicePopup, m_Cells, m_button, m_buttonCharacter, m_buttonArtifactsList,
            m_selectArtifactScale, OnChangeIndex, OnClickSelect, OnClickCharacters, OnClickNodeArtifact)
};
