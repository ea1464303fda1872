/*
 * Applies the server's answers about recruiting to the player's data and sends some of the
 * requests. A draw's answer first works out what was spent, then adds the rewards, updates the
 * used items and assets, and finally reports to missions and, for the two paid draws, to
 * analytics. That order matters, because the cost is the difference between the old stock and the
 * quantities in the answer. Answers about selections and pick-ups go to CRecruitManager, which
 * holds that state.
 */
#include "features/recruit/recruit_messages.h"

#include "base/format.h"
#include "base/strings.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/recruit/recruit_analytics.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/model/condition_package_checker.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/ui_manager.h"

namespace {

// Draws that missions count for a buy type; an invalid type counts as 0.
int DrawCountOf(RECRUIT_BUY_TYPE type) {
    switch (type) {
        case RECRUIT_BUY_TYPE::RBT_CRYSTAL:
        case RECRUIT_BUY_TYPE::RBT_RECRUIT_1:
        case RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY: return 1;
        case RECRUIT_BUY_TYPE::RBT_RECRUIT_10: return 10;
        default: return 0;
    }
}

void ReceiveNewCharacters(const WSRewardData& total) {
    const auto created = CPlayer::CharacterInventory().CreateCharacters(total.CharList);
    // The package check runs only when characters were really created, so a reward of pieces or
    // items alone does not start it.
    if (!created.empty()) CConditionPackageChecker::Instance().CheckPackageShowLobbyCharactersGet(created);
}

void ReceiveCharacters(const WSRewardData& total) {
    ReceiveNewCharacters(total);
    CPlayer::CharacterInventory().CreateCharacterPiece(total.PieceList);
}

/// A character draw makes its heroes before its items; an equipment draw, its items first.
enum class DrawKind { Characters, Equipment };

void ReceiveDraw(const std::vector<WSRewardData>& rewards, RewardInfoList& lines, DrawKind kind) {
    // Found without naming a type, unlike the RT_RECRUIT entry that DrawnCharacters reads. If it
    // is missing, nothing is created and the lines stay as they were.
    const WSRewardData* total = FindReward(rewards);
    if (!total) return;
    // The lines are made before any reward is created, while the inventories still stand as they
    // did before the draw.
    CUtilUI::GetRewardInfoList(*total, lines, true);
    if (kind == DrawKind::Equipment) CPlayer::ItemInventory().CreateItems(total->ItemList);
    ReceiveNewCharacters(*total);
    if (kind == DrawKind::Characters) CPlayer::ItemInventory().CreateItems(total->ItemList);
    CPlayer::CharacterInventory().CreateCharacterPiece(total->PieceList);
}

/// One that was drawn twice is listed twice.
CharacterList DrawnCharacters(const std::vector<WSRewardData>& rewards) {
    // Looks each character up in the inventory by its ID, so it must run after the rewards were
    // received. One that is not found there is left out.
    CharacterList characters;
    if (const WSRewardData* drawn = FindReward(rewards, REWARD_TYPE::RT_RECRUIT)) {
        for (const WSCharacterData& record : drawn->CharList) {
            if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(record.CharID))
                characters.push_back(owned);
        }
    }
    return characters;
}

bool OnDrawError(CWebResponseBase& answer, const CWebRequestBase& request) {
    // The qualified call reaches the base version directly. A plain OnError call would dispatch to
    // the override, which calls this function again without end.
    if (answer.ErrorCode() != SYSTEM_LOG::SL_RECRUIT_INVALID_DATE) return answer.CWebResponseBase::OnError(request);
    CUIManager::Instance().SimpleMessage(GetML("SYS_RECRUIT_INVALID_DATE"));
    return true;
}

// Shared by the two requests that send just a group ID. The answer type comes from the request, so
// the callback cannot be paired with the wrong one.
template <class Request>
void SendGroupChoice(int groupID, OnAnswer<typename Request::Answer> callback) {
    Request request;
    request.UseRequestLock = false;
    request.GroupID = groupID;
    CNetwork::Request(request, std::move(callback));
}

}  // namespace

void CWebRES_Recruit::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_Recruit>();
    const auto buyType = RECRUIT_BUY_TYPE(asked.RecruitBuyType);

    // The spending has to be collected before ReceiveDraw, UpdateItems and SetAssetList change
    // what the player holds.
    auto used = CRecruitAnalyticsEvent::CreateUseData(asked.GroupID, buyType);
    for (const WSItemSimpleData& entry : UseItemList) {
        // The UID arrives as text here. Entries that do not parse, are not held or have no table
        // row are left out of the analytics, but UpdateItems still gets the full list.
        const auto uid = ParseInt64(entry.ItemUID);
        const auto held = uid ? CPlayer::ItemInventory().GetItem(*uid) : nullptr;
        // entry.Quantity is what remains after the draw: with 12 held and 2 in the answer, 10 were
        // used.
        if (held && held->Templet) used.AddItem(held->ID(), int64_t(held->Quantity) - entry.Quantity);
    }
    used.AddAssets(AssetList);

    ReceiveDraw(RewardList, ResultInfoList, DrawKind::Characters);
    CPlayer::ItemInventory().UpdateItems(UseItemList);

    CTaskContents contents;
    contents.ID = asked.GroupID;
    // The first entry counts draws on any banner, the second ties the same count to this group. A
    // ten-draw adds 10 to both.
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_RECRUIT] = DrawCountOf(buyType);
    contents.CustomTaskEx[CONTENT_TASK_TYPE::CTT_RECRUIT_COUNT] = {asked.GroupID, DrawCountOf(buyType)};
    // Valid only after ReceiveDraw, which puts the drawn characters into the inventory.
    contents.GetCharacterList = DrawnCharacters(RewardList);
    // Stores the new asset amounts in the player and hands the result to the missions in one step,
    // so it must not be repeated.
    contents.SetAsset(CPlayer::SetAssetList(AssetList));
    CContentTaskManager::Instance().ProcessMission(contents);

    CRecruitAnalyticsEvent::Send(asked.GroupID, buyType, "character", used);
}

bool CWebRES_Recruit::OnError(const CWebRequestBase& request) { return OnDrawError(*this, request); }

void CWebRES_RecruitEquipmentRecruit::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_RecruitEquipmentRecruit>();
    const auto buyType = RECRUIT_BUY_TYPE(asked.RecruitBuyType);

    auto used = CRecruitAnalyticsEvent::CreateUseData(asked.GroupID, buyType);
    // These are full item records with a numeric UID, so no parsing is needed. The quantity is
    // again what remains, not what was spent.
    for (const WSItemData& entry : UseItemList) {
        if (const auto held = CPlayer::ItemInventory().GetItem(entry.ItemUID))
            used.AddItem(entry.ItemID, int64_t(held->Quantity) - entry.Quantity);
    }
    used.AddAssets(AssetList);

    ReceiveDraw(RewardList, ResultInfoList, DrawKind::Equipment);
    for (const WSItemData& entry : UseItemList) CPlayer::ItemInventory().UpdateItem(entry);

    CTaskContents contents;
    contents.ID = asked.GroupID;
    // Counts the grades in the answer rather than deriving the number from the buy type.
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_RECRUIT_EQUIP_COUNT] = int(RecruitGradeList.size());
    contents.SetAsset(CPlayer::SetAssetList(AssetList));
    // An answer without the list keeps the present choices; an empty list is still passed on.
    if (EquipRecruitSelectList) CRecruitManager::Instance()->SetEquipmentPickupData(*EquipRecruitSelectList, false);
    CContentTaskManager::Instance().ProcessMission(contents);

    CRecruitAnalyticsEvent::Send(asked.GroupID, buyType, "equipment", used);
}

bool CWebRES_RecruitEquipmentRecruit::OnError(const CWebRequestBase& request) { return OnDrawError(*this, request); }

void CWebRES_RecruitSelectionConfirm::OnApply(const CWebRequestBase&) {
    // The confirmed roll ends the current elemental pick, so the manager goes back to having none
    // and a new period begins.
    CRecruitManager::Instance()->SetElementalDataNotSelected();
    if (const WSRewardData* total = FindReward(RewardList)) ReceiveCharacters(*total);
    // Follows ReceiveCharacters because it looks the characters up in the inventory. The event
    // logged next is named "recruit_recruit_10": the prefix RBT_ is cut from the enum name and the
    // rest is put in lower case.
    CharacterList drawn = DrawnCharacters(RewardList);
    // The selection always takes a whole ten-draw.
    CEventLogManager::Event(
        Format("recruit_{0}", ToLowerAscii(Replace(EnumName(RECRUIT_BUY_TYPE::RBT_RECRUIT_10), "RBT_", ""))));

    CTaskContents contents;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_RECRUIT] = DrawCountOf(RECRUIT_BUY_TYPE::RBT_RECRUIT_10);
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_RECRUIT_SELECTION] = 1;
    contents.GetCharacterList = std::move(drawn);
    CContentTaskManager::Instance().ProcessMission(contents);
}

bool CWebRES_RecruitSelectionConfirm::OnError(const CWebRequestBase& request) { return OnDrawError(*this, request); }

void CWebRES_RecruitSelectGroup::OnApply(const CWebRequestBase&) {
    if (!RecruitGroupSelectData) return;
    // Read before the setter below overwrites the ID. Going from 0 to 5 counts nothing, going from
    // 5 to 7 counts one change.
    const bool hadDemiurge = CRecruitManager::Instance()->m_nDemiurgePickupID != 0;
    CRecruitManager::Instance()->SetRecruitGroupSelectData(RecruitGroupSelectData);

    // The game makes the first demiurge selection itself, so only a change counts.
    const RECRUIT_TYPE type = RecruitGroupSelectData->RecruitType;
    if (type == RECRUIT_TYPE::DEMIURGE && hadDemiurge)
        CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_DEMI_RECRUIT_SELECT, 1);
    // Unlike the demiurge, a seasonal selection counts even when it is the first.
    if (type == RECRUIT_TYPE::SEASONAL_SELECTION)
        CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_SEASONAL_SELECTION_START, 1);
}

void CWebRES_CustomPickUpInfo::OnApply(const CWebRequestBase&) {
    // Passed on even when the answer has no data; SetData takes the empty optional and decides
    // what that means.
    CRecruitManager::Instance()->SetCustomPickupData(CustomPickUpData);
}

void CWebRES_CustomPickUpUpdate::OnApply(const CWebRequestBase&) {
    CRecruitManager::Instance()->SetCustomPickupData(CustomPickUpData);
}

void RequestBuilders::ReqRecruitInfo(OnAnswer<CWebRES_RecruitInfo> callback) {
    CWebREQ_RecruitInfo request;
    request.UseRequestLock = false;
    CNetwork::Request(request, std::move(callback));
}

void RequestBuilders::ReqRecruitSelectGroup(int groupID, OnAnswer<CWebRES_RecruitSelectGroup> callback) {
    SendGroupChoice<CWebREQ_RecruitSelectGroup>(groupID, std::move(callback));
}

void RequestBuilders::ReqRecruitSelectElement(int groupID, OnAnswer<CWebRES_RecruitSelectElement> callback) {
    SendGroupChoice<CWebREQ_RecruitSelectElement>(groupID, std::move(callback));
}

// Gives the request back instead of taking a callback, and leaves the request lock at its default.
// The answer has no fields, so it brings no new choices for the manager.
NetworkRequest<CWebRES_RecruitEquipmentPickupUpdate> RequestBuilders::ReqRecruitEquipmentPickupUpdate(
    int groupID, const std::vector<WSRecruitEquipmentPickupData>& choices) {
    CWebREQ_RecruitEquipmentPickupUpdate request;
    request.GroupID = groupID;
    request.EquipRecruitSelectList = choices;
    return CNetwork::Request(request);
}
