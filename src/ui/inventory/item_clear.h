#pragma once

#include "engine/scene/behaviour.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window_result.h"

#include <functional>
#include <set>
#include <vector>

class CUIButton;
class CUIDisplayItemScrollView;
class Text;

/// The inventory's panel for selling or dissolving equipment in bulk: what the chosen items yield, and the button that
/// gives them up, in parts of at most twenty a request.
class CUIItemClear : public Behaviour, public IWindowResult<> {
public:
    using INVENTORY_STATE = CInventoryItem::INVENTORY_STATE;

    Shared<WindowResult<>> Open(INVENTORY_STATE state);
    bool IsOpen() const;
    void Close();

    /// True when the item was added, false when it was taken out again.
    bool SelectItem(int64_t uid);
    /// The selection replaced whole; the yield lists the items in the order given.
    void SelectItems(const std::vector<int64_t>& uids);
    bool IsSelected(int64_t uid) const { return m_UIDList.contains(uid); }
    void ClearSelectItem();
    void Refresh();

    /// Adds the lines of one answer to those gathered so far: gold to the gold line, items to their own.
    static void AddResultItemList(RewardInfoList& lines, const RewardInfoList& newLines);

    void OnClickSell();
    void OnClickDissolve();
    void OnClickCancel() { Close(); }

    const std::set<int64_t>& Selection() const { return m_UIDList; }
    int64_t Price() const { return m_nAsset; }
    bool ExistHigh() const { return m_bExistHigh; }
    const DisplayItemList& Yield() const { return m_DisplayItemList; }

    /// The lines of every part that went through, and whether the list starts again from the top.
    std::function<void(RewardInfoList, bool)> m_OnRefresh;
    std::function<void(const Shared<CUIDisplayItem>&)> m_OnClickClearResultItem;

private:
    void CalcutateSell();
    void CalculateDisassembly();
    Routine CoGiveUp(bool dissolving);
    /// Gives up what is left to send, a part at a time, adding each answer's lines to `lines`.
    Routine RequestItemSell(RewardInfoList lines);
    Routine RequestItemDissolve(RewardInfoList lines);
    Routine CoRequestParts(bool dissolving, RewardInfoList lines);

    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Handle<Node> m_SellObj;
    Handle<CUIButton> m_SellButton;
    Handle<CUIButton> m_DissolveButton;
    Handle<Text> m_PriceText;
    Handle<Text> m_CountText;

    bool m_bInit = false;
    INVENTORY_STATE m_eInventoryState = INVENTORY_STATE::DEFAULT;
    bool m_bExistHigh = false;
    bool m_bIncludePreset = false;
    int64_t m_nAsset = 0;
    /// The most items that one request gives up.
    int m_nMaxCount = 20;
    std::set<int64_t> m_UIDList;
    std::vector<int64_t> m_Order;  ///< The selection in the order in which it was made.
    /// What the running sale or dissolve has still to send.
    std::vector<int64_t> m_RequestUIDList;
    DisplayItemList m_DisplayItemList;

    REFLECT(CUIItemClear, m_ScrollView, m_SellObj, m_SellButton, m_DissolveButton, m_PriceText, m_CountText,
            OnClickSell, OnClickDissolve, OnClickCancel)
};
