#pragma once

#include "base/reflect.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <functional>
#include <vector>

struct CItemOptionTemplet;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Image;
class Sprite;
class Text;

/// One abrasive of the abrasive choice: its picture, held count, name and description, and a mark when chosen.
class CUIItemAbrasiveCell : public Component {
public:
    /// Hides the cell for an unknown record.
    void Set(int itemID);
    void SetSelect(bool selected);
    /// Marks the cell when it shows that record.
    void SetSelect(int itemID) { SetSelect(itemID != 0 && itemID == m_ItemID); }
    void OnClickSelect(bool on);

    int ItemID() const { return m_ItemID; }
    std::function<void(int itemID)> m_SelectAction;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Text> m_ItemNameText;
    Handle<Text> m_ItemDescText;
    Handle<Node> m_SelectedObjs;
    int m_ItemID = 0;

    REFLECT(CUIItemAbrasiveCell, m_ItemThumbnail, m_ItemNameText, m_ItemDescText, m_SelectedObjs)
};

/// The abrasive of a craft below the unique grade. The answer is the chosen abrasive's record, 0 for none, and -1 when
/// the player cancels. Cells keep their places: an abrasive that is not held leaves a gap.
class CUIAbrasiveSelectPopup : public Behaviour {
public:
    Shared<WindowResult<int>> Open(int currentItemID);
    void OnClickSelectItem(int index);
    void OnClickConfirm();
    void OnClickCancel();
    void Close();

    bool IsShown() const;
    int SelectedItemID() const { return m_SelectedItemID; }
    /// Heard after the popup is closed.
    std::function<void()> OnClosed;

private:
    std::vector<Handle<CUIItemAbrasiveCell>> m_AbrasiveCells;
    Shared<WindowResult<int>> m_Result = MakeShared<WindowResult<int>>();
    int m_SelectedItemID = 0;

    REFLECT(CUIAbrasiveSelectPopup, m_AbrasiveCells, OnClickSelectItem, OnClickConfirm, OnClickCancel)
};

/// The option a unique craft aims at: for weapons and charms a main option of the piece's group that has several, for
/// armour a piece of the set. The answer is the option's or piece's record, 0 for none, -1 when the player cancels.
class CUIOptionSelectPopup : public Behaviour {
public:
    /// One row of the choice, as the template lays it out.
    struct CUIItemOption {
        Handle<Node> m_Root;
        Handle<Image> m_IconImage;
        Handle<Text> m_NameText;
        int OptionID = 0;

        void SetIcon(const Shared<Sprite>& sprite);
        void SetName(const std::string& name);
        REFLECT(CUIItemOption, m_Root, Optional(m_IconImage), m_NameText)
    };

    Shared<WindowResult<int>> Open(int craftItemID, int currentOption, int abrasiveItemID,
                                   const std::vector<int>& itemIDs, int needCount);
    void Init();
    void OnClickOptionID(int index);
    void OnClickConfirm();
    void OnClickCancel();
    void Close();

    bool IsShown() const;
    /// Heard after the popup is closed.
    std::function<void()> OnClosed;
    int SelectedIndex() const { return m_nSelectedIndex; }
    int SelectedOptionID() const { return m_SelectedOptionID; }
    const std::vector<CUIItemOption>& Options() const { return m_ItemOptionList; }

private:
    void SetToggles();
    void FillOptionRows(const RowList<CItemOptionTemplet>& options, int currentOption);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Text> m_TextItemName;
    Handle<Text> m_TextItemDesc;
    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<CUIItemOption> m_ItemOptionList;
    bool m_isInit = false;
    Shared<WindowResult<int>> m_Result = MakeShared<WindowResult<int>>();
    int m_nSelectedIndex = -1;
    int m_SelectedOptionID = 0;

    REFLECT(CUIOptionSelectPopup, m_ItemThumbnailSlot, m_TextItemName, m_TextItemDesc, m_ToggleGroup, m_ItemOptionList,
            OnClickOptionID, OnClickConfirm, OnClickCancel)
};

/// The special options that a recipe's results may carry, to look at only.
class CUIOptionDetailPopup : public Behaviour {
public:
    struct CUIItemOptionDetail {
        Handle<Node> m_Root;
        Handle<Image> m_IconImage;
        Handle<Text> m_NameText;
        Handle<Text> m_DescText;

        void Set(int specialOptionID);
        void SetActive(bool active);
        REFLECT(CUIItemOptionDetail, m_Root, m_IconImage, m_NameText, m_DescText)
    };

    void Open(const std::vector<int>& specialOptionIDs);
    void Close();
    bool IsShown() const;
    /// Heard after the list is closed.
    std::function<void()> OnClosed;

private:
    std::vector<CUIItemOptionDetail> m_ItemOptionDetails;

    REFLECT(CUIOptionDetailPopup, m_ItemOptionDetails, Close)
};

/// The window that holds the three choices for crafting screens that do not embed them, such as the raid workshop.
/// Each call opens the window and then its popup; closing the window closes all three.
class CUICraftingOptionPopup : public CUIWindow {
public:
    Shared<WindowResult<int>> OpenOptionSelectPopup(int craftItemID, int currentOption, int abrasiveItemID,
                                                    const std::vector<int>& itemIDs, int needCount);
    Shared<WindowResult<int>> OpenAbrasiveSelectPopup(int currentItemID);
    void OpenOptionDetailPopup(const std::vector<int>& specialOptionIDs);

    Handle<CUIOptionSelectPopup> OptionSelect() const { return m_CUIOptionSelectPopup; }
    Handle<CUIAbrasiveSelectPopup> AbrasiveSelect() const { return m_CUIAbaiveSelectPopup; }
    Handle<CUIOptionDetailPopup> OptionDetail() const { return m_CUIDetailPopup; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    bool OnTopSubMenuBackStep() override;

private:
    /// A popup closed: the window goes with it unless another is still shown.
    void OnPopupClosed();
    /// Shows only the popup just asked for; the window's opening hides the others.
    void ShowOnly(const Handle<Behaviour>& popup);

    Handle<Behaviour> m_Requested;
    bool m_bClosing = false;
    Handle<CUIOptionDetailPopup> m_CUIDetailPopup;
    Handle<CUIAbrasiveSelectPopup> m_CUIAbaiveSelectPopup;
    Handle<CUIOptionSelectPopup> m_CUIOptionSelectPopup;

    REFLECT(CUICraftingOptionPopup, m_CUIDetailPopup, m_CUIAbaiveSelectPopup, m_CUIOptionSelectPopup)
};
