/*
 * Applies the server's answers on account requests to the player's local state, and decides which
 * error codes get their own message. On success an `OnApply` combines the answer's fields with the
 * request it belongs to, since many answers do not repeat what was asked; `request.As` gives the
 * typed request back. On failure an `OnError` claims a range of codes by returning true and passes
 * other codes to the base class. The results land in shared places such as `CPlayer`, the ticket
 * manager and the event manager.
 */
#include "player/user/user_messages.h"

#include "base/json.h"
#include "base/numeric.h"
#include "features/chat/chatting_manager.h"
#include "features/events/total_event_manager.h"
#include "features/home_base/crafting.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/system_string.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/ticket_manager.h"
#include "player/user/report_messages.h"
#include "scenes/event_log_manager.h"
#include "ui/framework/message_box.h"

namespace {

// Both ends count, so passing the same code twice, as the greeting's handler does, matches exactly
// that code.
bool HasCodeIn(const CWebResponseBase& answer, SYSTEM_LOG first, SYSTEM_LOG last) {
    return answer.ErrorCode() >= first && answer.ErrorCode() <= last;
}

/// Tells the player of a code in the range, and leaves any other to the general handling.
bool NotifyOfCodes(CWebResponseBase& answer, const CWebRequestBase& request, SYSTEM_LOG first, SYSTEM_LOG last,
                   TextHash text) {
    // The qualified name calls the base version directly. A plain `OnError` call would dispatch
    // back to the override that called this helper and never end.
    if (!HasCodeIn(answer, first, last)) return answer.CWebResponseBase::OnError(request);
    CUIMessageBox::NotifyMessage(text);
    return true;
}

}  // namespace

bool CWebRES_UserTicketRestore::OnError(const CWebRequestBase& request) {
    // Runs before the code is looked at, so the callback of this ticket type is reset on any
    // error, not just for the range below.
    CTicketManager::Instance()->ResetCallBack(TICKET_TYPE(request.As<CWebREQ_UserTicketRestore>().TicketType));
    // A code in the range counts as handled without a message; the base class sees the others
    // only.
    return HasCodeIn(*this, SYSTEM_LOG::SL_USER_TICKET_RESTORE_1, SYSTEM_LOG::SL_USER_TICKET_RESTORE_5) ||
           CWebResponseBase::OnError(request);
}

void CWebRES_UserLevelUp::OnApply(const CWebRequestBase& request) {
    // An answer without ticket data leaves the manager's tickets as they are.
    if (TicketData) CTicketManager::Instance()->SetSyncTicketData(*TicketData, true);
    const auto& asked = request.As<CWebREQ_UserLevelUp>();
    CEventLogManager::Event(Format("Lv_{0}", asked.Level), {"PrevLv", asked.PrevLevel, "CurLv", asked.Level});

    // The answer does not repeat the level, so the mission progress takes it from the request.
    CTaskContents task;
    task.CustomTask[CONTENT_TASK_TYPE::CTT_USER_LEVEL] = request.As<CWebREQ_UserLevelUp>().Level;
    CContentTaskManager::Instance().ProcessMission(task);
}

bool CWebRES_UserLevelUp::OnError(const CWebRequestBase& request) {
    return NotifyOfCodes(*this, request, SYSTEM_LOG::SL_USER_LEVELUP_1, SYSTEM_LOG::SL_USER_LEVELUP_3,
                         Symbol::GetCustomHashCode("SYS_USER_LEVELUP_FAIL"));
}

void CWebRES_UserHeroName::OnApply(const CWebRequestBase& request) {
    // With a price of 0 the balances must not be stored: left at their defaults, they would set
    // both crystal counts to 0.
    if (useAsset > 0) {
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, Asset_1);
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, Asset_2);
    }
    // The name travels as Base64 and is not in the answer, so it is decoded from the request.
    CPlayer::SetHeroName(CExtension::DecodeBase64(request.As<CWebREQ_UserHeroName>().HeroName));
}

// The greeting comes back as it travels; the profile that sent it holds what was typed once the answer is in.
void CWebRES_UserIntroduce::OnApply(const CWebRequestBase&) { CPlayer::Introduction = Introduce; }

bool CWebRES_UserIntroduce::OnError(const CWebRequestBase& request) {
    return NotifyOfCodes(*this, request, SYSTEM_LOG::SL_USER_INTRODUCE_1, SYSTEM_LOG::SL_USER_INTRODUCE_1,
                         Symbol::GetCustomHashCode("SYS_INTRIDUCE_SAVE_FAIL"));
}

bool CWebRES_UserBirthday::OnError(const CWebRequestBase& request) {
    return NotifyOfCodes(*this, request, SYSTEM_LOG::SL_USER_BIRTHDAY_1, SYSTEM_LOG::SL_USER_BIRTHDAY_2,
                         CSystemString::SYS_BDAY_SAVE_FAIL);
}

void CWebRES_FrameUpdate::OnApply(const CWebRequestBase& request) {
    CPlayer::SelectedFrameID = request.As<CWebREQ_FrameUpdate>().FrameID;
    // The frame goes in the second argument and the third stays 0; a change of the favourite
    // character passes them the other way round.
    CChattingManager::Instance().RequestChatInfoUpdate({}, CPlayer::SelectedFrameID, 0,
                                                       CPlayer::CharacterInventory().GetFavoriteCharacterCostumeID());
}

void CWebRES_FavoriteCharacterUpdate::OnApply(const CWebRequestBase& request) {
    // Stored first, because the chat update below reads the id back from the inventory. The
    // request carries it as decimal text.
    CPlayer::CharacterInventory().FavoriteCharacterID =
        CExtension::ParseInt(request.As<CWebREQ_FavoriteCharacterUpdate>().CharID);
    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    CChattingManager::Instance().RequestChatInfoUpdate({}, 0, characters.FavoriteCharacterID,
                                                       characters.GetFavoriteCharacterCostumeID());
}

bool CWebRES_FavoriteCharacterUpdate::OnError(const CWebRequestBase& request) {
    return NotifyOfCodes(*this, request, SYSTEM_LOG::SL_USER_FAVORITE_CHARACTER_1,
                         SYSTEM_LOG::SL_USER_FAVORITE_CHARACTER_2, CSystemString::SYS_FAVORITE_CHARACTER_FAIL);
}

void CWebRES_UserDeckUpdate::OnApply(const CWebRequestBase& request) {
    for (const WSDeckData& deck : request.As<CWebREQ_UserDeckUpdate>().DeckList) {
        // The first four slots as a map from "1" to "4"; the analytics take it as its JSON text.
        Json::Object characters;
        // The smaller of 4 and the list's size bounds the loop: three characters give the keys "1"
        // to "3", and a fifth one is left out.
        for (size_t slot = 0; slot < std::min<size_t>(4, deck.CharList.size()); ++slot)
            characters.emplace_back(std::to_string(slot + 1), deck.CharList[slot]);
        CEventLogManager::Event({{"Num", deck.Num}, {"CharList", Json(std::move(characters)).ToString()}}, "deck");
    }
    CDebug::Log("Saved CharacterDeck");
}

bool CWebRES_UserDeckUpdate::OnError(const CWebRequestBase& request) {
    return NotifyOfCodes(*this, request, SYSTEM_LOG::SL_USER_DECK_UPDATE_1, SYSTEM_LOG::SL_USER_DECK_UPDATE_3,
                         CSystemString::SYS_DECK_SAVE_FAIL);
}

void CWebRES_OptionUpdate::OnApply(const CWebRequestBase& request) {
    CPlayer::SetUserOptionList(request.As<CWebREQ_OptionUpdate>().UserOptionTypeList);
}

void CWebRES_UserTutorialStep::OnApply(const CWebRequestBase&) { ReceiveTotalReward(RewardList, ResultInfoList); }

bool CWebRES_UserTutorialStep::OnError(const CWebRequestBase& request) {
    // Codes in the range go to the network layer's own tutorial handling instead of a message, and
    // count as handled.
    if (!HasCodeIn(*this, SYSTEM_LOG::SL_USER_TUTORIAL_1, SYSTEM_LOG::SL_USER_TUTORIAL_3)) {
        return CWebResponseBase::OnError(request);
    }
    CNetwork::ResTutorialStepFail(*this);
    return true;
}

void CWebRES_HotTimeReward::OnApply(const CWebRequestBase& request) {
    auto& records = CTotalEventManager::Instance().m_HotTimeRewardDatas;
    // The list is optional; it has to exist, if only empty, before the loop and the `push_back`
    // below use it.
    if (!records) records.emplace();
    const int id = request.As<CWebREQ_HotTimeReward>().EventTimeRewardID;
    // Read once before the loop, so that records marked together carry the same time.
    const std::string taken = CPlayer::ServerTime_RealTime().ToString("MM/dd/yyyy HH:mm:ss");
    // The loop does not stop at the first match, so duplicates of an id are all marked. Only when
    // none matched is a new record added.
    bool matched = false;
    for (WSHotTimeRewardData& record : *records) {
        if (record.HotTimeID != id) continue;
        record.IsReward = 1;
        record.UpdateTime = taken;
        matched = true;
    }
    if (!matched) records->push_back({.HotTimeID = id, .IsReward = 1, .UpdateTime = taken});
    ReceiveTotalReward(RewardList, ResultInfoList);
    CEventLogManager::Event("Hot_time_event");
}

void CWebRES_UserAdMobReward::OnApply(const CWebRequestBase&) {
    // The rewards come before the check of `AdData`, so an answer without it still pays out and
    // only the counter stays old. If the rewards are not received, the counter is left alone too.
    if (!ReceiveTotalReward(RewardList, ResultInfoList)) return;
    if (!AdData) return CDebug::LogError("user/adMobReward lacks its AdData");

    auto& counters = CPlayer::UserAdMobDataList;
    // Looks the counter up by `AdID` and replaces the whole record, or appends it when the id is
    // new, so this handler adds no second entry for an id.
    if (const auto counter = std::ranges::find(counters, AdData->AdID, &WSAdMobData::AdID); counter != counters.end()) {
        *counter = *AdData;
    } else {
        counters.push_back(*AdData);
    }
}

void CWebRES_UserItemCraftConsume::OnApply(const CWebRequestBase&) {
    CFacilityManager::CraftWorkshop().SetCraftWorkshop(*this);
}

void CWebRES_ReportRankingUser::OnApply(const CWebRequestBase&) {
    // Takes the server's time rather than the device's clock.
    CPlayer::LastRankingReportTime = CPlayer::ServerTime_RealTime();
}
