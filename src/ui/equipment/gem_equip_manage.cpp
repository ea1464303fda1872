/*
 * Sets gems into the sockets of one item, takes them out again, and fills the popup of crystal
 * balances. CUIGemEquipManage::Open fixes the item and its socket count, and Init then fills the
 * gem list, the item's card and the sockets. A click on a gem goes to AskInsert and one on a
 * socket to AskRemove; both ask the player, send the request and then call Init again through
 * their callback. Release drops the item, after which Init does nothing.
 */
#include "ui/equipment/gem_equip_manage.h"

#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "ui/display/display_item.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/filters/gem_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// Null nodes are allowed, so a layout may leave a part out.
void ShowGemPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

/// "Name\nStat+value" of a gem kind, by its record ID, which is also its option's.
std::string GemLine(int gemID) {
    const auto gem = ItemTables::Instance().GetItemTemplet(gemID);
    const auto option = ItemTables::Instance().GetItemOptionTemplet(gemID);
    if (!gem || !option) return {};
    return Format("{0}\n{1}+{2}", GetML(gem->NameIDSymbol), CUtilUI::GetStatTypeText(option->StatType),
                  CUtilUI::GetStatValue(option->StatType, option->ApplyingType, option->OptionValue));
}

}  // namespace

// The six costs are read from consecutive keys, so grade 3 reads GEM_REMOVE_COST_1 + 2 and the
// keys must keep their order. A grade outside 1 to 6 gives 0.
int GemRules::RemoveCost(int basicStar) {
    if (basicStar < 1 || basicStar > 6) return 0;
    return GameConfigTables::Instance().GetGameConfigValue(
        GAME_CONFIG(int(GAME_CONFIG::GEM_REMOVE_COST_1) + basicStar - 1));
}

// 99,999,999 itself is written without the plus, while 100,000,000 and 250,000,000 both give
// 99,999,999+.
std::string CUIGemInfoPopup::SetCountText(int64_t count) {
    constexpr int64_t Most = 100'000'000;
    return count >= Most ? CUtilUI::GetNumberText(Most - 1) + "+" : CUtilUI::GetNumberText(count);
}

// The socket search only decides whether to ask: the request names the item and the gem but no
// socket. When none is free, the player gets a message and done does not run.
void GemRules::AskInsert(const Shared<CItem>& item, const Shared<CItem>& gem, std::function<void()> done, int sockets) {
    if (!gem || !item) return;
    if (sockets < 0) sockets = item->GetGemSlotCount();
    bool free = false;
    for (int socket = 0; socket < sockets && !free; ++socket) free = item->GetEquipGemID(socket) == 0;
    if (!free) {
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_ITEM_GEM_EQUIP_TOOLTIP_01"), {}, 2,
                                                     SIMPLE_MESSAGE_POS::CENTER);
        return;
    }
    // The callbacks capture the two UIDs, so a waiting question does not depend on these objects
    // staying alive.
    const int64_t itemUID = item->UID;
    const int64_t gemUID = gem->UID;
    // The question shows the stack the gem comes from.
    const auto stack = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, gem->ID(), gem->Quantity);
    stack->m_bVisibleCount = true;
    CUIMessageBox::QuestionMessage(gem->Name(), GetML("SYS_ITEM_EQUIP_CONFIRM_01"))
        ->SetItem({stack})
        ->SetButton([itemUID, gemUID, done = std::move(done)](bool yes) {
            if (!yes) return;
            CWebREQ_ItemGemInsert request;
            request.ItemUID = std::to_string(itemUID);
            request.ItemUIDGem = std::to_string(gemUID);
            CNetwork::Request(request, [done](auto) {
                if (done) done();
            });
        });
}

// An empty socket, or a gem without a record, ends this quietly, so a click on an empty socket may
// come here too.
void GemRules::AskRemove(const Shared<CItem>& item, int socket, std::function<void()> done) {
    if (!item) return;
    const int gemID = item->GetEquipGemID(socket);
    const auto gem = gemID != 0 ? ItemTables::Instance().GetItemTemplet(gemID) : nullptr;
    if (!gem) return;
    const int cost = RemoveCost(gem->BasicStar);
    const int64_t itemUID = item->UID;
    CUIMessageBox::QuestionMessage(GetML("SYS_ITEM_TOOLTIP_RELEASE"), GetML("SYS_ITEM_GEM_EQUIP_TOOLTIP_02"))
        ->SetPrice(ASSET_TYPE::AT_GOLD, cost)
        ->SetButton([itemUID, socket, cost, done = std::move(done)](bool yes) {
            if (!yes) return;
            // Gold is compared when the player answers, not when the question opens, so what was
            // spent or earned meanwhile counts. The cost is the one that the question showed.
            if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < cost) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
                return;
            }
            CWebREQ_ItemGemRemove request;
            request.ItemUID = std::to_string(itemUID);
            request.SocketNum = std::to_string(socket);
            CNetwork::Request(request, [done](auto) {
                CUIManager::Instance().UpdateTopMenuProperty();
                if (done) done();
            });
        });
}

// --- List

void CUIGemInfoScrollCell::UpdateContent(const Shared<CItem>& gem) {
    // An entry that only fills the view's last line is a blank card, whatever gem the cell showed before.
    m_Thumbnail->GetNode()->SetActive(gem != nullptr);
    m_NameText->GetNode()->SetActive(gem != nullptr);
    // The mark goes too, since UpdateSelection is not reached for a blank card.
    if (!gem) return ShowGemPart(m_SelectObject, false);
    m_Thumbnail->SetData(gem, nullptr);
    CExtension::SetText(m_NameText, Format("{0}\n{1}", gem->Name(), gem->GetGemOptionStr()));
    UpdateSelection();
}

void CUIGemInfoScrollCell::UpdateSelection() { ShowGemPart(m_SelectObject, IsSelected()); }

void CUIGemInfoScrollCell::Release() { m_Thumbnail->Release(); }

// Gives the cell a test that looks up its list index in m_SelectedItems. The flag is read only
// here, so a later change of it does not reach cells already set up.
void CUIGemInfoScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CItem>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<IReuseCellSelect> ours = cell.As<IReuseCellSelect>(); ours && m_bIsMultiSelect)
        ours->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(index); });
}

// A null gem becomes a list with one null, which matches no entry, so the marks are cleared.
void CUIGemInfoScrollView::SelectItem(const Shared<CItem>& gem) {
    const std::vector<Shared<CItem>> one{gem};
    SelectItem(&one);
}

// Marks are kept as positions in the current list, so this must run again once SetData has given
// the view another list.
void CUIGemInfoScrollView::SelectItem(const std::vector<Shared<CItem>>* gems) {
    if (!gems) return;
    m_SelectedItems.clear();
    const auto& listed = *CellData();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i] && std::ranges::find(*gems, listed[i]) != gems->end()) m_SelectedItems.insert(int(i));
    }
    UpdateCells();
}

// --- Socket

void CUIGemEquipSlotInfoItem::SetData(const Shared<CItem>& item, int index, std::function<void(int)> onClick) {
    m_nIndex = index;
    m_OnClickEquipedItem = std::move(onClick);
    // All parts go off first, because the same view is filled again after each change; the
    // branches below turn on only what their state needs.
    ShowGemPart(m_EquipedObject, false);
    ShowGemPart(m_EmptyObject, false);
    ShowGemPart(m_LockObject, false);
    m_Thumbnail->GetNode()->SetActive(false);
    // An empty socket shows only its plus sign; the text is for a set gem or a socket still locked.
    if (m_Text) m_Text->GetNode()->SetActive(false);
    if (!item) return;
    // With 2 open sockets, index 1 goes on (2 < 2 is false) and index 2 is locked (2 < 3).
    if (item->GetGemSlotCount() < index + 1) {
        ShowGemPart(m_LockObject, true);
        if (m_Text) m_Text->GetNode()->SetActive(true);
        CExtension::SetText(m_Text, GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", 5));
        return;
    }
    const int gemID = item->GetEquipGemID(index);
    if (gemID == 0) {
        ShowGemPart(m_EmptyObject, true);
        return;
    }
    ShowGemPart(m_EquipedObject, true);
    if (m_Text) m_Text->GetNode()->SetActive(true);
    m_Thumbnail->GetNode()->SetActive(true);
    m_Thumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, gemID, 1);
    CExtension::SetText(m_Text, GemLine(gemID));
}

// Calls a copy, so the stored function can be replaced through SetData while the handler runs.
void CUIGemEquipSlotInfoItem::OnClickEquipedButton() {
    if (const auto action = m_OnClickEquipedItem) action(m_nIndex);
}

void CUIGemEquipSlotInfoItem::Release() { m_Thumbnail->Release(); }

// --- Window

void CUIGemEquipManage::Open(int64_t itemUID) {
    m_EquipItem = CPlayer::ItemInventory().GetItem(itemUID);
    if (!m_EquipItem) return;
    m_nGemSlotCount = m_EquipItem->GetGemSlotCount();
    m_ScrollView->OnClickAction = Guard([this](const Shared<CItem>& gem) { OnClickGemAction(gem); });
    OpenUI();
}

TextHash CUIGemEquipManage::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GEM_EQUIP"); }

void CUIGemEquipManage::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE};
}

std::vector<Shared<CItem>> CUIGemEquipManage::GetList() const {
    const auto gems =
        CPlayer::ItemInventory().Where([](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_GEM; });
    return CFilterResult::GetFilterGemItemData(m_FilterResult, gems);
}

// Runs on opening and again after a filter, an insert or a removal. A callback that comes after
// Release finds no item and stops here.
void CUIGemEquipManage::Init() {
    if (!m_EquipItem) return;
    const auto gems = GetList();
    ShowGemPart(m_EmptyListObject, gems.empty());
    m_ScrollView->SetData(gems, false, true);
    // The piece's card only shows it here: its buttons stand greyed.
    m_ItemToolTip->Open(m_EquipItem->UID, false, false);
    m_ItemToolTip->ChangeInteractable(false, true);
    for (size_t i = 0; i < m_EquipSlotItems.size(); ++i)
        m_EquipSlotItems[i]->SetData(m_EquipItem, int(i), Guard([this](int socket) { OnClickEquipedSlot(socket); }));
}

void CUIGemEquipManage::OnClickFilterButton() {
    CUIManager::Instance().GetUI<CUIFilterGemPopup>()->Open(CFilterResult::UI_FILTER_POPUP_TYPE::GEM, m_FilterResult,
                                                            Guard([this](Shared<CFilterResult> result) {
                                                                // A null result keeps the present filter, so OnClose
                                                                // can clear it without a test.
                                                                if (result) m_FilterResult = result;
                                                                Init();
                                                            }));
}

void CUIGemEquipManage::OnClose() { m_FilterResult->Clear(); }

void CUIGemEquipManage::OnClickGemAction(const Shared<CItem>& gem) {
    // The socket count is the one read in Open, so a free socket is looked for among those alone.
    GemRules::AskInsert(m_EquipItem, gem, Guard([this] { Init(); }), m_nGemSlotCount);
}

void CUIGemEquipManage::OnClickEquipedSlot(int socket) {
    GemRules::AskRemove(m_EquipItem, socket, Guard([this] { Init(); }));
}

void CUIGemEquipManage::Release() {
    for (const auto& socket : m_EquipSlotItems) socket->Release();
    m_ScrollView->Release();
    m_EquipItem = nullptr;
}

// --- Crystals

void CUIGemInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    const int64_t free = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const int64_t paid = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    // The limit applies to each figure by itself: 60,000,000 free and 50,000,000 paid are written
    // in full, while their total of 110,000,000 shows as 99,999,999+.
    CExtension::SetText(m_FreeText, SetCountText(free));
    CExtension::SetText(m_PaidText, SetCountText(paid));
    CExtension::SetText(m_TotalText, SetCountText(free + paid));
}
