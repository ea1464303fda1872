// What the use button of the inventory's card does: sell, open, or choose from a box.

#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "features/shop/model/popup_package_manager.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/items/item.h"
#include "player/lobby_custom.h"
#include "player/messages/item_messages.h"
#include "player/messages/synchro_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/character/grow_item.h"
#include "ui/display/growth_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/recruit/recruit_directing.h"

namespace {

using enum ITEM_SUB_TYPE;

// Heroes and pieces are grouped because both checks that use this go on to ask IsMaxPiece about
// the entry's TypeID.
bool IsCharacterEntry(const CRewardGroupTemplet& entry) {
    return entry.Type == REWARD_ITEM_TYPE::RIT_CHARACTER || entry.Type == REWARD_ITEM_TYPE::RIT_PIECE;
}

/// Every character or piece that the box's random groups give is at its maximum, so opening it gives nothing.
bool IsExhausted(const CRewardTemplet& reward) {
    // Keeps a box whose random groups hold no entries from counting as exhausted: the loops would
    // find nothing against it, and this flag turns that into false.
    bool metCharacter = false;
    for (const int group : reward.RandomGroupIDList) {
        for (const auto entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group)) {
            // One entry that is not a character, or one character below the maximum, settles the
            // answer, so the remaining groups are not read.
            if (!IsCharacterEntry(*entry) || !CPlayer::IsMaxPiece(entry->TypeID)) return false;
            metCharacter = true;
        }
    }
    return metCharacter;
}

// One owned figure among the fixed entries is enough. CoUse pairs this with CanSell, so a box that
// can't be sold is still opened.
bool GivesOwnedFigure(const CRewardTemplet& reward) {
    for (const int group : reward.StaticGroupIDList) {
        for (const auto entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group)) {
            if (CPlayer::LobbyCustom().HasFigure(entry->TypeID)) return true;
        }
    }
    return false;
}

/// Some fixed entry can still be given.
bool IsSelectable(const CRewardTemplet& reward) {
    // An entry that is neither hero nor piece always counts as available. Three maxed heroes and
    // one material make the box selectable through the material, while a box without fixed entries
    // is not selectable.
    for (const int group : reward.StaticGroupIDList) {
        for (const auto entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group)) {
            if (!IsCharacterEntry(*entry) || !CPlayer::IsMaxPiece(entry->TypeID)) return true;
        }
    }
    return false;
}

// The same walk as IsSelectable with the caller's own test, stopping at the first match. No fixed
// entries means false, which sends CoUse down its path for boxes with nothing to choose.
bool AnyFixedEntry(const CRewardTemplet& reward, const std::function<bool(const CRewardGroupTemplet&)>& test) {
    for (const int group : reward.StaticGroupIDList) {
        for (const auto entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group)) {
            if (test(*entry)) return true;
        }
    }
    return false;
}

// These types skip CoUse's quantity handling and need a reward record. ItemUse has its own list of
// the character boxes among them, so a new choice type has to be considered in both places.
bool IsChoiceBox(ITEM_SUB_TYPE type) {
    return type == ITS_BOX_TYPE_CHOICE_ITEM || type == ITS_BOX_TYPE_CHOICE_CHAR ||
           type == ITS_BOX_TYPE_CHOICE_CHAR_MAX || type == ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE;
}

/// After a box: new heroes are presented first; lobby pictures, music and figures are announced; all else goes to
/// the reward popup, after which the top bar comes back and a new hero brings the package offer.
Routine RewardProcess(Handle<CUIWindow> window, RewardInfoList list, std::string strEnhanceCharacterName,
                      std::string strAlternativeRewardName) {
    CUIManager& ui = CUIManager::Instance();
    // A hero chosen to be grown to the full is only named: the box gave nothing else to show.
    if (!strEnhanceCharacterName.empty()) {
        ui.SimpleCommonMessage(GetML("SYS_MSG_FULLGROWTH_CHARACTER_SELECT_COMPLETE", strEnhanceCharacterName), {}, 2,
                               SIMPLE_MESSAGE_POS::CENTER);
        co_return;
    }
    // Gives the first line of a type, or null when the list has none, so the branches below can
    // test and use it in one step.
    const auto first = [&](UI_REWARD_ITEM_TYPE type) {
        const auto found = std::ranges::find(list, type, [](const auto& line) { return line->m_eType; });
        return found == list.end() ? nullptr : *found;
    };
    std::vector<int> heroes;
    for (const auto& line : list)
        if (line->m_eType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER) heroes.push_back(line->m_nItemID);
    const bool getNewCharacter = !heroes.empty();
    if (getNewCharacter) {
        // Waits until the presentation of all new heroes has finished, so later messages don't
        // appear over it. If the window can't be had, the routine simply goes on.
        if (const auto directing = ui.GetUI<CUIRecruitDirecting>()) co_await directing->Open(heroes, true);
    }
    if (const auto resource = first(UI_REWARD_ITEM_TYPE::UIT_LOBBY_CUSTOM_RESOURCE)) {
        // Without its record there is nothing to name, and the announcement is dropped.
        const auto record = ItemTables::Instance().GetLobbyCustomResourceTemplet(resource->m_nItemID);
        if (!record) co_return;
        // Backgrounds and special resources share the picture text, and every other record type is
        // announced with the BGM text.
        const bool picture = record->Type == LobbyCustomResourceType::LRT_BACKGROUND ||
                             record->Type == LobbyCustomResourceType::LRT_SPECIAL;
        co_await CUIMessageBox::NotifyMessage(
            Format(GetML(picture ? "LOBBY_CUSTOM_GET_BACKGROUND" : "LOBBY_CUSTOM_GET_BGM"), GetML(record->NAME)))
            ->ResultButton();
        co_return;
    }
    if (const auto figure = first(UI_REWARD_ITEM_TYPE::UIT_LOBBY_CUSTOM_FIGURE)) {
        // A figure's item ID is a character ID, so its name comes from the character table.
        const auto character = CharacterTables::Instance().GetCharacterTemplet(figure->m_nItemID);
        if (!character) co_return;
        co_await CUIMessageBox::NotifyMessage(Format(GetML("LOBBY_CUSTOM_GET_FIGURE"), GetML(character->NameIDSymbol)))
            ->ResultButton();
        co_return;
    }
    if (!list.empty()) {
        // The list is moved into the popup and must not be read after this. Whether a hero was new
        // was settled earlier for that reason.
        const auto popup = ui.OpenReward(std::move(list))->SetTitle(GetML("SYS_RECEIVED_REWARD"));
        if (!strAlternativeRewardName.empty()) popup->SetMessage(strAlternativeRewardName);
        co_await popup->RewardResult();
    }
    // The waits above can outlast the inventory window, so it is checked again before the top bar
    // is attached to it.
    if (window && window->IsOpen) ui.OpenTopMenu(window);
    if (getNewCharacter) co_await CPopupPackageManager::Instance().OpenPackagePopup();
}

/// A hero grown to the full by a box leaves the synchro room, whose levels would otherwise stand over its own.
void FreeSynchroSlotOf(int characterID) {
    const auto room = CDataManager::SynchroData();
    if (!room) return;
    for (const WSSynchroData& slot : room->m_SynchroList) {
        // A slot stores the UID of the character seated in it, while the caller knows the
        // character ID, so each UID is resolved first. Slots that resolve to nobody are passed
        // over.
        const auto seated = CPlayer::CharacterInventory().GetCharacter(slot.CharUID);
        if (!seated || seated->ID() != characterID) continue;
        CWebREQ_SynchroRemove request;
        request.ID = slot.ID;
        // Sent without waiting for the answer. The search ends with the first match, so at most
        // one slot is freed per call.
        CNetwork::Request(request);
        return;
    }
}

}  // namespace

void CUIInventory::OnClickUse(int64_t uid) {
    if (CPlayer::ItemInventory().GetItem(uid)) Run(CoUse(uid));
}

// The order of the tests decides the outcome. Boxes with nothing worth giving and types that are
// only sold come first, then sellable materials, then growth items, then everything used by count.
// Only choice boxes reach the last part, where the path depends on what can still be chosen.
Routine CUIInventory::CoUse(int64_t uid) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) co_return;
    const ITEM_SUB_TYPE type = item->ItemSubType();
    // Looked up for every type, so null is normal here for items that aren't boxes. Each use below
    // checks it first.
    const auto reward = RewardTables::Instance().GetRewardTemplet(item->MaterialValue());

    // A box without its reward record has nothing to weigh it by, and is opened as any other.
    if (type == ITS_BOX_TYPE_RANDOM && reward &&
        (IsExhausted(*reward) || (GivesOwnedFigure(*reward) && item->CanSell())))
        co_return co_await SellCommonItem(uid);
    // CanSell isn't asked here because SellCommonItem checks it itself.
    if (type == ITS_SWEEP_TICKET || type == ITS_PRESENT_MAX) co_return co_await SellCommonItem(uid);
    // An unsellable material is labelled "use" on its card, and is used, not offered for sale.
    if (CUIItemToolTip::IsMaterialSellType(type) && item->CanSell()) {
        co_await CUIManager::Instance().GetUI<CUIItemSell>()->Open(uid, [this] { UpdateScrollViewAfterItemSell(); });
        co_return;
    }
    if (type == ITS_MATERIAL_CHAR_LEVEL_SPECIAL || type == ITS_MATERIAL_CHAR_EVO_SPECIAL) {
        // When GetUseGrowItem finds nothing, the player gets a message in place of the growth
        // window.
        if (CUtilUI::GetUseGrowItem(type).empty()) {
            CUIMessageBox::NotifyMessage(GetML(type == ITS_MATERIAL_CHAR_LEVEL_SPECIAL ? "SYS_MAX_LV_ITEM_CASE_02"
                                                                                       : "SYS_MAX_EVO_ITEM_CASE_02"));
            co_return;
        }
        // Nothing waits for this window, so the list is redrawn through the callback, after this
        // routine has ended.
        if (const auto window = CUIManager::Instance().GetUI<CUIGrowItem>())
            window->Open(item, Guard([this] { ResetScrollView(false); }));
        co_return;
    }
    if (!IsChoiceBox(type)) {
        // A single item is used at once and a larger stack asks for a count first. A quantity of 1
        // goes straight to ItemUse, 5 opens the count popup, and 0 does nothing.
        if (item->Quantity == 1) co_return co_await ItemUse(uid, 0, 1);
        if (item->Quantity < 1) co_return;
        co_return co_await OpenUsePopup(uid);
    }

    if (!reward) co_return;
    bool selectable = IsSelectable(*reward);
    // IsSelectable accepts any entry that is not a plain hero or piece, so it would pass every
    // RIT_CHARACTER_MAX entry. This answer replaces it and asks about the character itself.
    if (type == ITS_BOX_TYPE_CHOICE_CHAR_MAX)
        selectable = AnyFixedEntry(*reward, [](const CRewardGroupTemplet& entry) {
            return entry.Type != REWARD_ITEM_TYPE::RIT_CHARACTER_MAX ||
                   CPlayer::IsEnableMaxSelectCharacter(entry.TypeID);
        });
    if (type == ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE) {
        // Break pieces need their own limit check for the same reason. Unlike the other choice
        // boxes, one with nothing left ends in a message and is not offered for sale.
        selectable = AnyFixedEntry(*reward, [](const CRewardGroupTemplet& entry) {
            return entry.Type != REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE ||
                   !CPlayer::IsMaxCharBreakPiece(entry.TypeID);
        });
        if (!selectable) {
            CUIManager::Instance().SimpleMessage(GetML("SYS_CHARACTER_BREAK_PIECE_GET_FAIL_MSG"), 2);
            co_return;
        }
    }
    if (selectable) co_return co_await OpenSelectPopup(uid);
    // Nothing can be chosen from here on. A character box with an alternative group offers that
    // reward, and whatever remains is offered for sale.
    if (type == ITS_BOX_TYPE_CHOICE_CHAR && reward->AlternativeGroupID > 0)
        co_return co_await OpenAlternativeRewardPopup(uid);
    co_await SellCommonItem(uid);
}

Routine CUIInventory::OpenAlternativeRewardPopup(int64_t uid) {
    const bool yes = co_await CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_ALTERNATIVE_REWARD_TITLE"),
                                                             GetML("SYS_POPUP_ALTERNATIVE_REWARD_DESC"))
                         ->ResultButton();
    // No choice asks the server for the box's other reward.
    if (yes) co_await ItemUse(uid, 0, 1);
}

Routine CUIInventory::OpenSelectPopup(int64_t uid) {
    const ItemSelectPopupData choice = co_await CUIManager::Instance().GetUI<CUIItemSelectPopup>()->OpenItem(uid);
    // An item ID of 0 or less means nothing was chosen and nothing is sent. A missing count is
    // raised to 1, so ID 30 with count 0 uses one box.
    if (choice.itemID > 0) co_await ItemUse(uid, choice.itemID, std::max(choice.itemCount, 1));
}

Routine CUIInventory::OpenUsePopup(int64_t uid) {
    const int count = co_await m_ItemUsePopup->Open(uid);
    // A count of 0 or less leaves the stack untouched.
    if (count > 0) co_await ItemUse(uid, 0, count);
}

Routine CUIInventory::ItemUse(int64_t uid, int nSelectID, int count) {
    const Shared<CItem> Item = CPlayer::ItemInventory().GetItem(uid);
    if (!Item) co_return;
    const ITEM_SUB_TYPE type = Item->ItemSubType();
    const bool characterBox = type == ITS_BOX_TYPE_CHOICE_CHAR || type == ITS_BOX_TYPE_CHOICE_CHAR_MAX ||
                              type == ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE;
    // Character boxes are let through with a full inventory, while any other item stops here
    // before a request is made.
    if (!characterBox && CPlayer::ItemInventory().IsInventoryFull()) co_return;

    CWebREQ_ItemUseBox request;
    // This request carries the UID as text, while the sale request in SellCommonItem takes the
    // number.
    request.ItemUID = std::to_string(uid);
    request.SelectID = nSelectID;
    request.Count = count;
    std::string enhanceCharacterName;
    // Fetched before the request, and only for a box that grows a hero to the full. It stays null
    // when the player doesn't own that hero, and then the yield is shown the normal way and no
    // synchro slot is freed.
    const Shared<CCharacterData> grown =
        type == ITS_BOX_TYPE_CHOICE_CHAR_MAX ? CPlayer::CharacterInventory().GetCharacterByID(nSelectID) : nullptr;
    if (grown) enhanceCharacterName = grown->Name();
    // A selection of 0 on this box type comes from OpenAlternativeRewardPopup, since
    // OpenSelectPopup passes on only IDs above 0. The text explains the substitute reward in the
    // popup.
    const std::string strAlternativeRewardName =
        type == ITS_BOX_TYPE_CHOICE_CHAR && nSelectID == 0 ? GetML("SYS_POPUP_ALTERNATIVE_REWARD_DESC_02") : "";

    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // The array can be shorter than the tab's index or hold an empty handle, so both are checked
    // before the dot is touched.
    if (m_RedDots.size() > size_t(INVENTORY_TAB_TYPE::CONSUMABLE) && m_RedDots[int(INVENTORY_TAB_TYPE::CONSUMABLE)])
        m_RedDots[int(INVENTORY_TAB_TYPE::CONSUMABLE)]->SetActive(
            CPlayer::ItemInventory().IsNotiInventoryTab(INVENTORY_TAB_TYPE::CONSUMABLE, true));
    // Started without waiting, so the list is redrawn behind the presentation. RewardProcess takes
    // its list and names by value and doesn't depend on this routine's locals.
    Run(RewardProcess(Handle<CUIWindow>(this), answer->ResultInfoList, enhanceCharacterName, strAlternativeRewardName));
    ResetScrollView(false);
    // Done only after the server has accepted the use, so a failed request leaves the synchro room
    // as it was.
    if (grown) FreeSynchroSlotOf(nSelectID);
}

Routine CUIInventory::SellCommonItem(int64_t uid) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) co_return;
    // CoUse sends some items here without asking whether they can be sold, so this check is what
    // stops them.
    if (!item->CanSell()) {
        CDebug::LogWarning(Format("판매할 수 없는 아이템입니다. {0}", item->ID()));
        co_return;
    }
    // The whole stack is sold at once: a price of 50 and a quantity of 3 ask for 150. The price is
    // widened first so the product is computed in 64 bits.
    const int64_t price = int64_t(item->SellPrice()) * item->Quantity;
    const bool yes =
        co_await CUIMessageBox::QuestionMessage(GetML("SYS_ITEMFIX_SELL"), GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_03"))
            ->SetPrice(item->Templet->PriceType, price)
            ->ResultButton();
    if (!yes) co_return;
    CWebREQ_ItemSellConsumable request;
    request.ItemUID = uid;
    request.Quantity = item->Quantity;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // The sale can be answered without a result to show, and then only the top bar and the list
    // are refreshed.
    if (answer->ResultInfo) CUIManager::Instance().OpenReward(answer->ResultInfo);
    CUITopMenu::UpdateProperties();
    ResetScrollView(false);
}
