/*
 * Collects items to sell or dissolve, previews what they yield and sends them to the server in
 * parts. Each change of the selection goes through Refresh, which recalculates the preview for the
 * current state and drops items that can no longer go. CoGiveUp takes the confirmations and copies
 * the selection into the request list, which CoRequestParts works through part by part. The
 * selection is held twice, as a set for membership and as a list for order, and both must change
 * together.
 */
#include "ui/inventory/item_clear.h"

#include "engine/ui/layout.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/number_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"

namespace {

// Both conditions must hold: a five-star item at IG_MAGIC is not high, and neither is a four-star
// item above it. The result only adds a warning to the confirmation.
bool IsHigh(const CItem& item) { return item.BasicStar() >= 5 && item.ItemGrade() > ITEM_GRADE::IG_MAGIC; }

}  // namespace

Shared<WindowResult<>> CUIItemClear::Open(INVENTORY_STATE state) {
    // The exchange returns the old flag, so the handler is attached on the first Open and skipped
    // on later ones.
    if (!std::exchange(m_bInit, true)) {
        // A tap on a line of the yield shows that thing's card.
        m_ScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& entry) {
            // The action is read when the tap happens, so one assigned after Open still works. The
            // local copy keeps it alive if the member is replaced during the call.
            if (const auto action = m_OnClickClearResultItem) action(entry);
        });
    }
    const auto result = NewResult();
    // Activated first because Refresh, reached through ClearSelectItem, hands data to the list
    // only while its node is active in the tree.
    GetNode()->SetActive(true);
    m_eInventoryState = state;
    const bool selling = state == INVENTORY_STATE::SELL;
    m_SellObj->SetActive(selling);
    m_SellButton->GetNode()->SetActive(selling);
    m_DissolveButton->GetNode()->SetActive(state == INVENTORY_STATE::DISSOLVE);
    // Showing or hiding the sell parts changes the layout, so the parent is rebuilt before
    // ClearSelectItem passes data to the list.
    if (const auto parent = RectTransform::Of(m_ScrollView->GetNode()->Parent())) RebuildLayoutNow(parent);
    ClearSelectItem();
    return result;
}

bool CUIItemClear::IsOpen() const { return GetNode()->IsActive(); }

// The selection is left in place here, and the next Open clears it.
void CUIItemClear::Close() {
    m_ScrollView->Release();
    m_Result->Done();
    GetNode()->SetActive(false);
}

// Works as a toggle and returns true when the UID was newly added. Passing 7, 9 and 7 again leaves
// only 9. A UID of 0 is refused without a redraw.
bool CUIItemClear::SelectItem(int64_t uid) {
    if (uid == 0) return false;
    const bool added = m_UIDList.insert(uid).second;
    if (added) {
        m_Order.push_back(uid);
    } else {
        m_UIDList.erase(uid);
        std::erase(m_Order, uid);
    }
    Refresh();
    return added;
}

// Replaces the whole selection. Repeated UIDs are kept once, at their first position, so 4, 4, 6
// becomes 4, 6, with a single refresh at the end.
void CUIItemClear::SelectItems(const std::vector<int64_t>& uids) {
    m_UIDList.clear();
    m_Order.clear();
    for (const int64_t uid : uids) {
        if (m_UIDList.insert(uid).second) m_Order.push_back(uid);
    }
    Refresh();
}

void CUIItemClear::ClearSelectItem() {
    m_UIDList.clear();
    m_Order.clear();
    Refresh();
}

void CUIItemClear::Refresh() {
    if (!m_UIDList.empty()) {
        if (m_eInventoryState == INVENTORY_STATE::SELL)
            CalcutateSell();
        else if (m_eInventoryState == INVENTORY_STATE::DISSOLVE)
            CalculateDisassembly();
        else
            return;
        // The calculation drops what can no longer go.
        const Handle<CUIButton>& button = m_eInventoryState == INVENTORY_STATE::SELL ? m_SellButton : m_DissolveButton;
        button->SetInteractable(!m_UIDList.empty());
        return;
    }
    // An empty selection resets the figures and the list. The two warning flags keep their old
    // values, which does no harm because CoGiveUp stops on an empty selection before reading them.
    m_SellButton->SetInteractable(false);
    m_DissolveButton->SetInteractable(false);
    m_nAsset = 0;
    m_PriceText->SetText("0");
    m_CountText->SetText("0");
    m_DisplayItemList.clear();
    if (m_ScrollView->GetNode()->IsActiveInTree()) m_ScrollView->SetData(m_DisplayItemList, true, true);
}

void CUIItemClear::CalcutateSell() {
    m_bExistHigh = false;
    m_bIncludePreset = false;
    m_nAsset = 0;
    const CItemInventory& inventory = CPlayer::ItemInventory();
    m_DisplayItemList.clear();
    // Loops over a copy because the body erases from m_Order.
    for (const int64_t uid : std::vector(m_Order)) {
        const Shared<CItem> item = inventory.GetItem(uid);
        // Items that are gone, assigned to a character or not sellable leave the selection here,
        // so the total, the count and the later request cover the same items.
        if (!item || item->CharacterUID != 0 || !item->CanSell()) {
            m_UIDList.erase(uid);
            std::erase(m_Order, uid);
            continue;
        }
        m_nAsset += item->SellPrice();
        // Once one item belongs to a preset the answer is fixed, and the remaining lookups are
        // skipped.
        if (!m_bIncludePreset) m_bIncludePreset = inventory.IsIncludePreset(uid);
        if (IsHigh(*item)) m_bExistHigh = true;
        const auto entry = CUIDisplayItem::OfOwned(item->ID(), uid, false, false);
        entry->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
        m_DisplayItemList.push_back(entry);
    }
    if (m_ScrollView->GetNode()->IsActiveInTree()) m_ScrollView->SetData(m_DisplayItemList, true, false);
    m_PriceText->SetText(Format("{0:N0}", m_nAsset));
    m_CountText->SetText(std::to_string(m_DisplayItemList.size()));
}

void CUIItemClear::CalculateDisassembly() {
    m_bExistHigh = false;
    m_bIncludePreset = false;
    const CItemInventory& inventory = CPlayer::ItemInventory();
    DisplayItemList materials, sprites, rewards;
    // Adds the count to a held entry with the same key, or appends the new one. Two items that
    // each refund 3 of the same material end up as one line of 6.
    const auto merge = [](DisplayItemList& list, const Shared<CUIDisplayItem>& entry, auto key) {
        const auto found = std::ranges::find_if(list, [&](const auto& held) { return key(*held) == key(*entry); });
        if (found != list.end())
            (*found)->m_nCount += entry->m_nCount;
        else
            list.push_back(entry);
    };
    for (const int64_t uid : std::vector(m_Order)) {
        const Shared<CItem> item = inventory.GetItem(uid);
        if (!item || item->CharacterUID != 0 || !item->CanDissolve()) {
            m_UIDList.erase(uid);
            std::erase(m_Order, uid);
            continue;
        }
        // Only items with enchant experience give a refund. Refunds with a template ID are merged
        // by that ID, those with just a sprite by its name, and those with neither are left out.
        if (item->EnchantExp > 0) {
            for (const auto& refund : item->GetMaterialReduction()) {
                if (!refund) continue;
                if (refund->m_nTempletID > 0) {
                    refund->m_bEnchant = true;
                    merge(materials, refund, [](const CUIDisplayItem& entry) { return entry.m_nTempletID; });
                } else if (!refund->m_SpriteName.empty()) {
                    merge(sprites, refund, [](const CUIDisplayItem& entry) { return entry.m_SpriteName; });
                }
            }
        }
        if (item->Templet->DissolveRewardID > 0) {
            for (const auto& entry : CUtilUI::GetDisplayItemListFromRewardID(item->Templet->DissolveRewardID)) {
                if (!entry) continue;
                // Rewards are merged by template ID, so entries without one would all fall into a
                // single line. They are logged and skipped.
                if (entry->m_nTempletID == 0) {
                    CDebug::LogError("Item Dissolve Reward Result - TempletID = 0");
                    continue;
                }
                merge(rewards, entry, [](const CUIDisplayItem& held) { return held.m_nTempletID; });
            }
        }
        if (!m_bIncludePreset) m_bIncludePreset = inventory.IsIncludePreset(uid);
        if (IsHigh(*item)) m_bExistHigh = true;
    }
    // Refunded materials come first, then sprite entries, then dissolve rewards. The lists are
    // merged separately, so a material that is both refunded and rewarded appears on two lines.
    m_DisplayItemList = std::move(materials);
    m_DisplayItemList.insert(m_DisplayItemList.end(), sprites.begin(), sprites.end());
    m_DisplayItemList.insert(m_DisplayItemList.end(), rewards.begin(), rewards.end());
    if (m_ScrollView->GetNode()->IsActiveInTree()) m_ScrollView->SetData(m_DisplayItemList, true, false);
}

void CUIItemClear::OnClickSell() { Run(CoGiveUp(false)); }
void CUIItemClear::OnClickDissolve() { Run(CoGiveUp(true)); }

Routine CUIItemClear::CoGiveUp(bool dissolving) {
    // Recalculated before asking, since an item may have been equipped or removed after it was
    // selected. This also brings the price and both warning flags up to date.
    Refresh();
    if (m_UIDList.empty()) co_return;
    const std::string title = GetML(dissolving ? "SYS_ITEMFIX_DISSOLVE" : "SYS_ITEMFIX_SELL");
    std::string message = m_bExistHigh ? GetML("SYS_ITEMFIX_TOOLTIP04") + "\n" : "";
    message += GetML(dissolving ? "SYS_ITEMFIX_TOOLTIP03" : "SYS_ITEMFIX_TOOLTIP02");
    const auto box = CUIMessageBox::QuestionMessage(title, message);
    if (!dissolving) box->SetPrice(ASSET_TYPE::AT_GOLD, m_nAsset);
    if (!co_await box->ResultButton()) co_return;
    // Items used in a preset need a second confirmation, and declining either question sends
    // nothing.
    if (m_bIncludePreset) {
        const std::string again = GetML("SYS_PRESET_TOOLTIP_005") + "\n" +
                                  GetML(dissolving ? "SYS_ITEMFIX_TOOLTIP03" : "SYS_ITEMFIX_TOOLTIP02");
        if (!co_await CUIMessageBox::QuestionMessage(title, again)->ResultButton()) co_return;
    }
    // The requests consume this copy, taken after the last confirmation, while the selection
    // itself shrinks only as parts succeed.
    m_RequestUIDList = m_Order;
    // The first answer starts the lines.
    if (dissolving)
        co_await RequestItemDissolve({});
    else
        co_await RequestItemSell({});
}

Routine CUIItemClear::RequestItemSell(RewardInfoList lines) { co_await CoRequestParts(false, std::move(lines)); }

Routine CUIItemClear::RequestItemDissolve(RewardInfoList lines) { co_await CoRequestParts(true, std::move(lines)); }

void CUIItemClear::AddResultItemList(RewardInfoList& lines, const RewardInfoList& newLines) {
    for (const auto& line : newLines) {
        if (!line) continue;
        // Lines without an item ID are matched to the held credit line, the others by ID. A held 3
        // of item 12 and a new 2 become 5. A line seen for the first time is copied, so later
        // additions don't alter the server's answer.
        const bool credit = line->m_nItemID < 1;
        const auto found = std::ranges::find_if(lines, [&](const Shared<CUIRewardInfo>& held) {
            return credit ? held->m_eType == UI_REWARD_ITEM_TYPE::UIT_CREDIT : held->m_nItemID == line->m_nItemID;
        });
        if (found != lines.end())
            (*found)->m_nValue += line->m_nValue;
        else
            lines.push_back(MakeShared<CUIRewardInfo>(*line));
    }
}

Routine CUIItemClear::CoRequestParts(bool dissolving, RewardInfoList lines) {
    std::vector<int64_t>& uids = m_RequestUIDList;
    CUIManager& ui = CUIManager::Instance();
    const bool several = int(uids.size()) > m_nMaxCount;
    if (several) ui.Indicator(true);
    bool gaveUpAny = false;
    bool failed = false;
    while (!uids.empty()) {
        // With a limit of 100, 250 items go out as 100, 100 and 50. The limit must be above zero,
        // since an empty part would never shorten the list.
        const size_t part = std::min<size_t>(uids.size(), size_t(m_nMaxCount));
        std::vector<std::string> texts;
        for (size_t i = 0; i < part; ++i) texts.push_back(std::to_string(uids[i]));
        RewardInfoList newLines;
        if (dissolving) {
            CWebREQ_ItemDissolve request;
            request.ItemList = texts;
            const auto answer = co_await CNetwork::Request(request);
            if (answer) newLines = answer->ResultInfoList;
            failed = !answer;
        } else {
            CWebREQ_ItemSell request;
            request.ItemList = texts;
            const auto answer = co_await CNetwork::Request(request);
            if (answer) newLines = answer->ResultInfoList;
            failed = !answer;
        }
        // Leaves before anything is removed locally, so the items of the failed part stay in the
        // inventory and in the selection.
        if (failed) break;
        for (size_t i = 0; i < part; ++i) {
            CPlayer::ItemInventory().RemoveItem(uids[i]);
            m_UIDList.erase(uids[i]);
            std::erase(m_Order, uids[i]);
        }
        // The part is cut off only after the loop above, which reads the UIDs by index. Shortening
        // the list is also what ends the outer loop.
        uids.erase(uids.begin(), uids.begin() + std::ptrdiff_t(part));
        AddResultItemList(lines, newLines);
        gaveUpAny = true;
        // The last part's top bar follows the window's redraw.
        if (!uids.empty()) CUITopMenu::UpdateProperties();
    }
    // A part that fails keeps what the parts before it did: those items are gone and paid for, so the window is told
    // of them and redraws, and the busy indicator comes down either way.
    m_RequestUIDList.clear();
    // When the very first part fails nothing has changed, so the window is not notified and the
    // selection stays ready for another try.
    if (failed && !gaveUpAny) {
        if (several) ui.Indicator(false);
        co_return;
    }
    if (!failed) {
        m_UIDList.clear();
        m_Order.clear();
    }
    // Gets the merged lines of every part that succeeded, so a split request is reported once.
    // After a partial failure, the Refresh that follows shows the items still selected.
    if (const auto action = m_OnRefresh) action(std::move(lines), false);
    Refresh();
    CUITopMenu::UpdateProperties();
    if (several) ui.Indicator(false);
}
