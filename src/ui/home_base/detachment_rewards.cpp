/*
 * Draws the rows for running dispatch categories, collects the finished ones and sends the same
 * parties out again, one category at a time or all together. Each row copies the party members and
 * the cost out of the dispatch records when it is drawn, and a resend is built from that copy, not
 * from the live records. The window therefore draws its rows first and asks for the rewards
 * second, and after the answer it only adds up the total again. The popup at the end sends nothing
 * itself: it hands a yes or no to whoever opened it.
 */
#include "ui/home_base/detachment_rewards.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_records.h"
#include "data/modes/home_base_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum DETACHMENT_CATEGORY_TYPE;

/// The colour of a cost that the player's stamina does not cover.
const Color ShortColor = Color::FromRgb(0xFF3C28);

CFacilityManager::CDetachment& RewardsDispatchPart() { return CFacilityManager::Detachment(); }

std::vector<Row<CDetachmentTemplet>> LevelsOf(DETACHMENT_CATEGORY_TYPE category) {
    const auto rows = HomeBaseTables::Instance().GetDetachmentTempletList(category);
    // The sort works on a copy, so the table's own order is left alone; the front of the result is
    // the lowest level.
    std::vector<Row<CDetachmentTemplet>> sorted(rows.begin(), rows.end());
    std::ranges::stable_sort(sorted, {}, [](const auto& row) { return row->Level; });
    return sorted;
}

bool HasStamina(int count) { return CPlayer::IsEnoughTicket(TICKET_TYPE::TICKET_STAMINA, count); }

/// Every recorded hero still exists at the level that the mission asks for.
bool StillFit(const WSDetachmentData& party) {
    // A mission without a table row has no level to compare with, so its party counts as unfit.
    const auto row = HomeBaseTables::Instance().GetDetachmentTemplet(party.DetachmentID);
    if (!row) return false;
    return std::ranges::all_of(party.CharList, [&](const std::string& text) {
        const auto hero = CPlayer::CharacterInventory().GetCharacter(AnswerSteps::ParseUID(text));
        // A hero who has left the inventory comes back empty, and the test stops there before the
        // level is read.
        return hero && hero->Level() >= row->NeedLevel;
    });
}

}  // namespace

// A row

const char* CUIDetachmentAllRewardItem::ItemTypeKey(DETACHMENT_CATEGORY_TYPE category) {
    switch (category) {
        case DCT_GOLD: return "SYS_DISC_REWARD_ASSET";
        case DCT_EXP: return "SYS_ITS_MATERIAL_CHAR_LEVEL";
        case DCT_ENCHANT:
        case DCT_SMELTING: return "SYS_ITS_MATERIAL_EQUIP_ENCHANT";
        case DCT_EVOLUTION: return "SYS_ITS_MATERIAL_CHAR_PRESENT";
        default: return nullptr;
    }
}

void CUIDetachmentAllRewardItem::UpdateUI(DETACHMENT_CATEGORY_TYPE category) {
    m_type = category;
    // Rows are reused for other categories, so the old parties go first; left in place, Parties()
    // would send them under the new category.
    m_DetachmentIDList.clear();
    m_CharacterDic.clear();
    const auto levels = LevelsOf(category);
    if (levels.empty()) return;

    auto records = RewardsDispatchPart().GetDetachmentDatas(category);
    // Lowest level first: the front record decides the state and the countdown below, and the
    // reward slots fill in this order.
    std::ranges::stable_sort(records, {}, [](const auto& record) { return record->Templet()->Level; });
    m_TicketCount = 0;
    for (const auto& record : records) {
        m_DetachmentIDList.push_back(record->DetachmentID);
        // With two records that ask 10 and 20 the row ends at 30, shown as "-30".
        m_TicketCount += record->Templet()->RequireValue;
        // Only a full record gets an entry in m_CharacterDic, and Parties() skips an id without
        // one, so a party with empty slots is never sent again.
        if (!record->IsFull()) continue;
        auto& members = m_CharacterDic[record->DetachmentID];
        // The ids are kept as text because Parties() copies them as they are into the request;
        // StillFit parses them back.
        for (const int64_t uid : record->CharList) members.push_back(std::to_string(uid));
    }

    // The first item of the lowest level's reward stands for the whole category.
    const DisplayItemList icons = CUtilUI::GetDisplayItemListFromRewardID(levels.front()->RewardID);
    if (!icons.empty()) {
        // The icon falls back to the one for the reward's kind when the item has no table record
        // or its record names no icon.
        const auto record = ItemTables::Instance().GetItemTemplet(icons.front()->m_nTempletID);
        const std::string name = record && !record->IconName.empty()
                                     ? record->IconName
                                     : CUtilUI::GetFixedRewardIconName(icons.front()->m_eRewardItemType);
        m_ItemImage->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name));
    }
    m_NameText->SetText(levels.front()->Name());
    // An event category names no kind of yield; a reused row must not keep another category's.
    const char* yieldKey = ItemTypeKey(category);
    m_ItemTypeText->SetText(yieldKey ? GetML(yieldKey) : std::string());
    m_ItemTypeText->GetNode()->SetActive(yieldKey != nullptr);

    m_MaterialCountText->SetText(Format("-{0}", m_TicketCount));
    // A reused row may still carry the short colour from its last drawing, so it is reset before
    // the check below.
    m_MaterialCountText->SetColor(Color::White);
    m_FindButton->m_UseDisableClick = false;
    if (!records.empty() && records.front()->IsCompleted()) {
        const bool enough = HasStamina(m_TicketCount);
        if (!enough) m_MaterialCountText->SetColor(ShortColor);
        m_ProgressText->SetText(GetML("SYS_DETACHMENT_COMPLETED"));
        m_FindText->SetText(GetML("SYS_DETACH_AGAIN"));
        m_FindButton->SetInteractable(enough);
        m_FindButton->m_UseDisableClick = !enough;
    } else {
        // Without any record the time shown is zero.
        const TimeSpan remaining = records.empty() ? TimeSpan::Zero() : records.front()->RemainTime();
        m_ProgressText->SetText(
            GetML("SYS_REMAIN_TIME_HMS", remaining.Hours(), remaining.Minutes(), remaining.Seconds()));
        m_FindButton->SetInteractable(false);
        m_FindText->SetText(GetML("SYS_DETACHING"));
    }

    // The rewards of all levels are strung together without merging, so an item that two levels
    // give takes two slots.
    DisplayItemList rewards;
    for (const auto& record : records)
        for (const auto& item : CUtilUI::GetDisplayItemListFromRewardID(record->Templet()->RewardID))
            rewards.push_back(item);
    // The slots are fixed by the layout: spare ones are hidden, and rewards past the last slot are
    // not shown. Five rewards on three slots show the first three.
    for (size_t place = 0; place < m_RewardItem.size(); ++place) {
        const bool shown = place < rewards.size();
        m_RewardItem[place]->GetNode()->SetActive(shown);
        if (shown) m_RewardItem[place]->SetData(rewards[place]);
    }
}

std::vector<WSDetachmentData> CUIDetachmentAllRewardItem::Parties() const {
    std::vector<WSDetachmentData> parties;
    // Going by the id list, not the map, keeps the parties in level order.
    for (const int id : m_DetachmentIDList) {
        const auto members = m_CharacterDic.find(id);
        if (members == m_CharacterDic.end()) continue;
        WSDetachmentData party;
        party.DetachmentID = id;
        party.CharList = members->second;
        parties.push_back(std::move(party));
    }
    return parties;
}

bool CUIDetachmentAllRewardItem::IsDetachmentCheck() const {
    // A row hidden by the window stays in its list with its old parties, so an inactive row must
    // not count. The category is looked up live, which lets a row become ready without being
    // redrawn.
    if (!GetNode()->IsActive() || RewardsDispatchPart().ProgressDetachmentDic.contains(m_type)) return false;
    return std::ranges::all_of(Parties(), StillFit);
}

void CUIDetachmentAllRewardItem::OnClickRewardItem() {
    // A category with a record still out has not been collected, but the row asks all the same: the server answers
    // for parties that have not come back.
    if (!HasStamina(m_TicketCount)) return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_STAMINA")));
    // The parties are built once, so the ones checked are the ones sent.
    std::vector<WSDetachmentData> parties = Parties();
    if (!std::ranges::all_of(parties, StillFit)) {
        if (const auto box = CUIMessageBox::OpenMessage("", GetML("SYS_DETACHMENT_CONDITION_CHECK_TOOTIP")))
            box->SetYes(GetML("SYS_OK"));
        return;
    }
    Run(CoResend(std::move(parties)));
}

// The parties are taken by value because the coroutine outlives the click that started it; a
// reference to the caller's list would dangle at the first wait.
Routine CUIDetachmentAllRewardItem::CoResend(std::vector<WSDetachmentData> parties) {
    CWebREQ_DetachmentStart request;
    request.DetachmentList = std::move(parties);
    // When the request fails the row keeps its parties, so the player can press again.
    if (!co_await CNetwork::Request(request)) co_return;
    // The row is redrawn before the action runs, because the window's total reads the cost that
    // this sets.
    UpdateUI(m_type);
    CUIManager::Instance().UpdateTopMenuProperty();
    // The action is copied before the call, so replacing it on the row meanwhile does not destroy
    // the function that is running.
    if (const auto action = m_RewardAction) action();
}

// The window

void CUIDetachmentAllReward::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

// This item is only the pattern that UpdateUI clones, never a row itself.
void CUIDetachmentAllReward::OnAwake() { m_originItem->GetNode()->SetActive(false); }

void CUIDetachmentAllReward::OnOpen() {
    // The rows must take down their parties before the request goes out: once the answer has
    // cleared the records there is nothing left to copy.
    UpdateUI();
    ReqAllReward();
}

void CUIDetachmentAllReward::UpdateUI() {
    std::vector<DETACHMENT_CATEGORY_TYPE> categories = RewardsDispatchPart().ProgressDetachmentDic.Keys();
    // Sorted by enum value, so a category's place does not depend on the dictionary's order.
    std::ranges::stable_sort(categories);
    // Rows are never removed. After four categories, an update with two leaves the last two rows
    // hidden and out of the total.
    for (const auto& row : m_ItemList) row->GetNode()->SetActive(false);
    if (m_EmptyObject) m_EmptyObject->SetActive(categories.empty());
    for (size_t index = 0; index < categories.size(); ++index) {
        if (index >= m_ItemList.size()) {
            const Handle<Node> copy = Clone(m_originItem->GetNode(), m_ItemParent);
            m_ItemList.push_back(copy->GetComponent<CUIDetachmentAllRewardItem>());
        }
        const auto& row = m_ItemList[index];
        row->GetNode()->SetActive(true);
        // The action is set again at each update; it lets a row that was resent on its own bring
        // the window's total up to date.
        row->SetReward(Guard([this] { UpdateTotalTicketCountUI(); }));
        row->UpdateUI(categories[index]);
    }
    UpdateTotalTicketCountUI();
}

void CUIDetachmentAllReward::ReqAllReward() {
    std::vector<int> ids;
    for (const auto& [category, records] : RewardsDispatchPart().ProgressDetachmentDic) {
        // One party still away keeps its whole category out of the request.
        if (records.empty() || !std::ranges::all_of(records, &CDetachmentData::IsCompleted)) continue;
        for (const auto& record : records) ids.push_back(record->DetachmentID);
    }
    if (!ids.empty()) Run(CoAllReward(std::move(ids)));
}

Routine CUIDetachmentAllReward::CoAllReward(std::vector<int> ids) {
    CWebREQ_DetachmentFinish request;
    request.Finish = 1;
    request.DetachmentIDList = std::move(ids);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // The rows are deliberately not redrawn here, since they still hold the parties for a resend;
    // only the total changes, as the collected categories now pass IsDetachmentCheck.
    UpdateTotalTicketCountUI();
    CUIManager& ui = CUIManager::Instance();
    ui.OpenReward(answer->ResultInfoList, true);
    ui.UpdateTopMenuProperty();
}

void CUIDetachmentAllReward::UpdateTotalTicketCountUI() {
    int total = 0;
    // Rows that are ready at 20 and 30 give "-50", while a third that is still away adds nothing;
    // the button then needs 50 stamina. A total of 0 keeps it off.
    for (const auto& row : m_ItemList)
        if (row->IsDetachmentCheck()) total += row->GetTicketCount();
    m_AllDetachmenText->SetText(Format("-{0}", total));
    m_AllDetachmenButton->SetInteractable(total >= 1 && HasStamina(total));
}

void CUIDetachmentAllReward::OnClickAllDetachment() {
    std::vector<WSDetachmentData> parties;
    for (const auto& row : m_ItemList) {
        // The rows are tested again at the click with the same check as in the total, as heroes
        // may have changed since it was drawn.
        if (!row->IsDetachmentCheck()) continue;
        for (auto& party : row->Parties()) parties.push_back(std::move(party));
    }
    Run(CoAllDetachment(std::move(parties)));
}

Routine CUIDetachmentAllReward::CoAllDetachment(std::vector<WSDetachmentData> parties) {
    CWebREQ_DetachmentStart request;
    request.DetachmentList = std::move(parties);
    if (!co_await CNetwork::Request(request)) co_return;
    // The full update makes each row read the records anew in place of the parties it held.
    UpdateUI();
    CUIManager& ui = CUIManager::Instance();
    ui.UpdateTopMenuProperty();
    ui.SimplePositiveMessage(GetML("SYS_MSG_DETACHMENT"));
}

void CUIDetachmentAllReward::OnClickAgit() {
    CUIManager::MoveWindow(MENU_STATE::FACILITY);
    Close();
}

// The reward of one category

Shared<WindowResult<bool>> CUIDetachmentRewardPopup::Open(DETACHMENT_CATEGORY_TYPE category,
                                                          const RewardInfoList& lines, const std::vector<int>& ids) {
    // Whoever waited on an earlier opening goes on with its answer.
    m_Result->Done();
    // Each opening gets a result of its own, so an earlier waiter's answer is not overwritten by
    // this one.
    m_Result = MakeShared<WindowResult<bool>>();
    OpenUI();
    nNeedTicket = 0;
    bool titled = false;
    for (const int id : ids) {
        const auto row = HomeBaseTables::Instance().GetDetachmentTemplet(id);
        // Ids of other categories are skipped, so the caller may pass a mixed list.
        if (!row || row->CategoryType != category) continue;
        nNeedTicket += row->RequireValue;
        // std::exchange gives back the old flag, so only the first matching mission sets the
        // title.
        if (!std::exchange(titled, true)) m_TitleText->SetText(row->Name());
    }
    m_TicketText->SetText(Format("-{0}", nNeedTicket));
    m_ScrollView->SetData(lines, false, true);
    m_ScrollView->SetLayoutGroupAnchorMiddle();
    // No is the answer unless OnClickRedetachment changes it, which covers every other way of
    // closing.
    m_Result->Value = false;
    return m_Result;
}

void CUIDetachmentRewardPopup::OnClickRedetachment() {
    // With too little stamina the popup stays open and its answer stays false.
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) < nNeedTicket)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_DUNGEON_TICKET")));
    // The value has to be set before Close(), because OnClose releases the waiter with whatever it
    // holds then.
    m_Result->Value = true;
    Close();
}

void CUIDetachmentRewardPopup::Close() { PopupWindow::Close(); }

void CUIDetachmentRewardPopup::OnClose() { m_Result->Done(); }
