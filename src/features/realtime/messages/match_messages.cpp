/*
 * Applies the battle server's notices and answers to the match that the realtime manager hands
 * out. Each notice changes the match in its Apply, and many then send an event to listeners. The
 * draft notices move the match on through pick, last ban, deck position and complete. Answers do
 * less: those of a turn end the pending action, and that of a give-up sets a flag that silences
 * later errors.
 */
#include "features/realtime/messages/match_messages.h"

#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "player/player.h"

namespace {

// Goes straight to PRMInstance, which makes a manager if there is none. The league lookups for
// records test IsNull first to avoid that.
CPVPRealTimeManager& MatchNoticeManager() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeMatch& NoticedMatch() { return MatchNoticeManager().PvpRealtimeMatch(); }

/// Entry `index` of a list that has one for each user, or an empty one.
template <class T>
T EntryOf(const std::vector<T>& lists, size_t index) {
    // Returned by value so that T{} can stand in for a missing entry: an empty list for lists of
    // ids, 0 for plain ids.
    return index < lists.size() ? lists[index] : T{};
}

}  // namespace

void CPvpMatchNotice::OnNotify() {
    CPvpRealtimeMatch& match = NoticedMatch();
    Apply(match);
    // Comes after Apply, so code that Apply runs still finds the earlier number.
    match.SetMatchNum(Num);
}

void CPvpInMatchAnswer::OnError(const CPvpWebRequestBase& request) {
    // A turn that the battle sent while the player's give-up was on its way is refused, and the result follows.
    const CPvpRealtimeMatch& match = NoticedMatch();
    // The base is called by name, since a plain call would come back to this override.
    if (match.IsMatchStarted && !match.IsGiveUpAccepted) CPvpWebResponseBase::OnError(request);
}

void CPvpWebResponse_GiveUp::OnApply(const CPvpWebRequestBase&) { NoticedMatch().IsGiveUpAccepted = true; }

void CPvpTurnAnswer::OnApply(const CPvpWebRequestBase&) { NoticedMatch().SetActionEnd(); }

void CPvpWebResponse_NotiMatchCatch::Apply(CPvpRealtimeMatch& match) {
    // In a friendly room the room's answer has named the match already.
    if (!MatchNoticeManager().PvpRealtimeRoom().CurrentRoomData) match.SetMatch(MatchUID);
    // The users go in before the event, so its listeners find them in the match.
    match.StartMatch(UserList);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_CATCHED);
}

void CPvpWebResponse_NotiGameEnter::Apply(CPvpRealtimeMatch& match) {
    match.SetGameEnter(*this);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_STARTGAME);
}

void CPvpWebResponse_NotiBanCharacter::Apply(CPvpRealtimeMatch& match) {
    // Both sides are always handled. If BanCharList is {{101}}, side 0 gets 101 and side 1 an
    // empty list.
    for (int index = 0; index < 2; ++index)
        match.BanCharacter(match.GetMatchUserUID(index), EntryOf(BanCharList, size_t(index)));
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_BAN_CHARACTER);
    match.ChangeDraftState(DRAFT_STATE::PICKPHASE);
}

void CPvpWebResponse_NotiPickCharacter::Apply(CPvpRealtimeMatch& match) {
    match.PickCharacter(CharList);
    // Carries the first picked id, or 0 for an empty list. It goes out before ChangeOrder and the
    // READ event after it, so listeners can act on either side of the change of turn.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_PICK_CHARACTER,
                                {CharList.empty() ? 0 : CharList.front(), NextOrderUID, NextStep});
    match.ChangeOrder(NextOrderUID, NextStep);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_PICK_CHARACTER_READ);
}

void CPvpWebResponse_NotiPickCharacterComplete::Apply(CPvpRealtimeMatch& match) {
    // Only the phase changes, as the pick notices have stored the characters.
    match.ChangeDraftState(DRAFT_STATE::LASTBANPHASE);
}

void CPvpWebResponse_NotiLastBanCharacter::Apply(CPvpRealtimeMatch& match) {
    // Each side with a ban entry takes the entries of its own order index; a pick list that lacks one keeps that
    // side's characters.
    for (size_t index = 0; index < BanCharList.size(); ++index) {
        const auto side = match.GetMatchInfoByOrder(int(index));
        if (!side) continue;
        // A list that is present but empty still replaces the side's characters; only a missing
        // one leaves them.
        if (index < PickCharList.size()) side->SetBattleCharacterList(PickCharList[index]);
        side->AddBanCharacter(BanCharList[index]);
    }
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_BAN_CHARACTER);
    match.ChangeDraftState(DRAFT_STATE::DECKPOSITION);
}

void CPvpWebResponse_NotiDeckPosition::Apply(CPvpRealtimeMatch& match) {
    for (size_t index = 0; index < PickCharList.size(); ++index) {
        const auto side = match.GetMatchInfoByOrder(int(index));
        if (!side) continue;
        side->SetDeckCharacter(PickCharList[index]);
        // With no ace entry the leader becomes 0, so an earlier one does not stay.
        side->m_nLeaderCharacterID = EntryOf(AceCharList, index);
    }
    match.ChangeDraftState(DRAFT_STATE::COMPLETE);
}

void CPvpWebResponse_NotiGameReady::Apply(CPvpRealtimeMatch& match) { match.SetGameReady(); }

void CPvpWebResponse_NotiGiveUp::Apply(CPvpRealtimeMatch& match) { match.SetGiveupUser(MatchUserUID, IsPenalty); }

void CPvpWebResponse_NotiResult::Apply(CPvpRealtimeMatch& match) {
    CPVPRealTimeManager& manager = MatchNoticeManager();
    for (const WSPvpNotiReward& reward : Reward) {
        // Only the player's own entry counts, and the loop stops at the first. Without one, the
        // balance and ChangePvpRealPoint stay as they were.
        if (reward.MatchUserUID != manager.MyMatchUserUID) continue;
        match.ChangePvpRealPoint = reward.RewardPoint;
        const int64_t points = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP_REAL);
        CPlayer::SetAsset(ASSET_TYPE::AT_PVP_REAL, points + reward.RewardPoint);
        break;
    }
    // The balance and the user data are updated before the result is set, so whatever
    // SetGameResult starts finds them current.
    manager.SetUserDataList(UserList);
    manager.SetGameResult(WinnerUID);
}

void CPvpWebResponse_NotiSkillTurn::Apply(CPvpRealtimeMatch& match) {
    match.SetSkillTurn(MatchUserUID, TurnIndex);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_SKILLTURN, {MatchUserUID});
}

void CPvpWebResponse_NotiUseSkill::Apply(CPvpRealtimeMatch& match) {
    // Both ids are int64_t, so the compiler would not notice if they were swapped.
    match.SetUseSkill(SrcCharUID, TgtCharUID, SkillType);
    // Sends a copy of the whole notice, so listeners do not depend on how long this object lives.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_USESKILL, {CPvpWebResponse_NotiUseSkill(*this)});
}

void CPvpWebResponse_NotiSkillResult::Apply(CPvpRealtimeMatch& match) {
    match.SetSkillResult();
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_SKILLRESULT);
}
