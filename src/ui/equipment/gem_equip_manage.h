#pragma once

#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>

class CItem;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class Text;

namespace GemRules {
/// The gold that taking a gem of that grade out costs, from the game's settings.
int RemoveCost(int basicStar);
/// Asks whether to set `gem` into the first empty socket of `item`, and sets it; `done` runs after the answer. Only
/// the first `sockets` count, all that the item has open when it is negative.
void AskInsert(const Shared<CItem>& item, const Shared<CItem>& gem, std::function<void()> done, int sockets = -1);
/// Asks whether to take out, for its price, the gem in that socket of `item`; `done` runs after the answer.
void AskRemove(const Shared<CItem>& item, int socket, std::function<void()> done);
}  // namespace GemRules

/// A gem stack of the list, with its option, marked when chosen.
class CUIGemInfoScrollCell : public CUIReuseCell<Shared<CItem>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CItem>& gem) override;
    void UpdateSelection() override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Text> m_NameText;
    Handle<Node> m_SelectObject;

    REFLECT(CUIGemInfoScrollCell, m_Thumbnail, m_NameText, m_SelectObject)
};

class CUIGemInfoScrollView : public CUIReuseScrollView<Shared<CItem>> {
public:
    /// Cells show their selection marks only while this is set.
    bool m_bIsMultiSelect = true;
    std::set<int> m_SelectedItems;

    /// Marks only that stack; one that is not listed marks none.
    void SelectItem(const Shared<CItem>& gem);
    /// Marks only the listed stacks that are these very objects; no list changes nothing, an empty one clears the
    /// marks.
    void SelectItem(const std::vector<Shared<CItem>>* gems);

    /// The cells in use now, a copy.
    std::vector<Handle<CUIGemInfoScrollCell>> GetAtiveCells() const {
        return GetActiveScrollCells<CUIGemInfoScrollCell>();
    }

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CItem>>> cell) override;

    REFLECT(CUIGemInfoScrollView)
};

/// One socket of an item: the gem in it, empty, or not open yet.
class CUIGemEquipSlotInfoItem : public Component {
public:
    void SetData(const Shared<CItem>& item, int index, std::function<void(int)> onClick);
    void OnClickEquipedButton();
    void Release();

private:
    Handle<Node> m_EquipedObject;
    Handle<Node> m_EmptyObject;
    Handle<Node> m_LockObject;
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Text> m_Text;
    int m_nIndex = 0;
    std::function<void(int)> m_OnClickEquipedItem;

    REFLECT(CUIGemEquipSlotInfoItem, m_EquipedObject, m_EmptyObject, m_LockObject, m_Thumbnail, m_Text,
            OnClickEquipedButton)
};

/// The sockets of one piece of special equipment beside the gems owned: a gem goes into the first empty socket, and
/// one taken out costs gold by its grade.
class CUIGemEquipManage : public CUIWindow {
public:
    void Open(int64_t itemUID);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void OnClickFilterButton();

    /// The owned gems that the filter lets through, in its order.
    std::vector<Shared<CItem>> GetList() const;

protected:
    void OnOpen() override { Init(); }
    /// The filter is the window's only while it is open.
    void OnClose() override;
    void Release() override;

private:
    void Init();
    void OnClickGemAction(const Shared<CItem>& gem);
    void OnClickEquipedSlot(int socket);

    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<CUIGemInfoScrollView> m_ScrollView;
    std::vector<Handle<CUIGemEquipSlotInfoItem>> m_EquipSlotItems;
    Handle<Node> m_EmptyListObject;
    Shared<CItem> m_EquipItem;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::GEM);
    int m_nGemSlotCount = 0;

    REFLECT(CUIGemEquipManage, m_ItemToolTip, m_ScrollView, m_EquipSlotItems, m_EmptyListObject, OnClickFilterButton)
};

/// Free, paid and total crystals, from the settings.
class CUIGemInfoPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }

    /// A balance as the popup writes it: grouped digits, and 99,999,999+ from a hundred million on.
    static std::string SetCountText(int64_t count);

protected:
    void OnOpen() override;

private:
    Handle<Text> m_FreeText;
    Handle<Text> m_PaidText;
    Handle<Text> m_TotalText;

    REFLECT(CUIGemInfoPopup, m_FreeText, m_PaidText, m_TotalText)
};
