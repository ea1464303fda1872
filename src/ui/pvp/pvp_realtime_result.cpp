/*
 * Presents the end of a real-time match and then returns the player to the league. Open stores the
 * outcome and OnOpen starts ShowResult, which waits for the victory or defeat picture in CoFinish
 * before CoBattleResult shows points or placement progress. The state before the match comes from
 * the match's own entry for the player, the state after it from m_MyUserData. CoBattleResult sets
 * the flags that decide whether confirming first shows a finished placement or a tier change.
 * m_Stepping holds off further confirms meanwhile, m_Closing lets the window be left only once,
 * and Lock brackets the timed presentations.
 */
#include "ui/pvp/pvp_realtime_result.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "data/pvp/pvp_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "ui/battle/contribution_window.h"
#include "ui/display/icons.h"
#include "ui/display/number_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_tactics.h"

namespace {

CPVPRealTimeManager& ResultManager() { return CPVPRealTimeManager::PRMInstance(); }

/// The tier record of a user's tier, or the one that its points and position fall in.
Row<CPVPRealTimeRankTemplet> TierOf(const CPvpRealtimeUserData& user) {
    const PvpTables& tables = PvpTables::Instance();
    if (const auto tier = tables.GetPvpRealtimeRankTemplet(user.Tier())) return tier;
    return tables.GetPvpRealtimeRankTemplet(user.TierPoint(), user.Rank());
}

// Only a band ranked by points with an upper end below the ranking maximum has a length that a
// gauge can show. A missing tier is not closed either.
bool IsClosedBand(const CPVPRealTimeRankTemplet* tier) {
    return tier && tier->RankMethodType == RANK_METHOD_TYPE::RMT_POINT &&
           tier->Max < CPVPRealTimeManager::MAX_RANKING_POINT;
}

// A rank of 0 gives the unranked icon even when the tier is known.
std::string TierIcon(const Row<CPVPRealTimeRankTemplet>& tier, int rank) {
    return tier && rank != 0 ? tier->RankingIcon : std::string(CUtilUI::UnrankedIconName);
}

}  // namespace

std::string CUIPvpRealtimeResultWindow::ChangePointText(int change, bool win) {
    // The colour follows the result, the wording the direction of the change. A change of 0 goes
    // with the result: up after a win, down after a loss.
    const bool up = change > 0 || (change == 0 && win);
    return Format("<color={0}>({1}{2})</color>", win ? TEXT_POINTUP_COLOR : TEXT_POINTDOWN_COLOR,
                  GetML(up ? "SYS_POINT_UP" : "SYS_POINT_DOWN"), change);
}

CUIPvpRealtimeResultWindow::GaugeLine CUIPvpRealtimeResultWindow::GaugeOf(const CPVPRealTimeRankTemplet* tier,
                                                                          int points) {
    // An open band shows the points alone with a full gauge, 1 of 1. In a closed band from 1000 to
    // 1200, 1050 points give a gauge length of 200 filled to 50, while the text keeps the absolute
    // numbers 1050 and 1200.
    if (!IsClosedBand(tier)) return {Format("{0:N0}", points), 1, 1};
    return {Format("{0:N0}/{1:N0}", points, tier->Max), float(tier->Max - tier->Min), float(points - tier->Min)};
}

void CUIPvpRealtimeResultWindow::Open(bool win, bool giveUp) {
    m_bWin = win;
    m_bGiveUp = giveUp;
    // Everything that the presentation reads is stored before OpenUI, because OnOpen starts it at
    // once.
    m_MyUserData = ResultManager().GetMyUserData();
    m_nChangePvpRealAsset = ResultManager().PvpRealtimeMatch().ChangePvpRealPoint;
    OpenUI();
}

void CUIPvpRealtimeResultWindow::OnAwake() {
    if (m_Contribution) m_Contribution->GetNode()->SetActive(false);
}

void CUIPvpRealtimeResultWindow::OnOpen() {
    CUIWindow::OnOpen();
    // Reset on opening and not in OnClose, so that clicks arriving while the window goes away are
    // still ignored. Without the reset a reopened window would not react to its buttons.
    m_Closing = false;
    m_Stepping = false;
    Run(ShowResult());
}

void CUIPvpRealtimeResultWindow::OnClose() {
    m_bGiveUp = false;
    m_nChangePvpRealAsset = 0;
    // CoBattleResult sets the tier flag only outside placement and the placement flag only during
    // it, so a value left from one match would otherwise survive into the next.
    m_IsPlacementEnd = m_IsChangeTier = m_bWin = false;
    m_TitleEffectObj->SetActive(false);
    m_RankUpEffectObj->SetActive(false);
    m_RankDownEffectObj->SetActive(false);
    CUIWindow::OnClose();
}

void CUIPvpRealtimeResultWindow::Lock(bool lock) {
    // The lock is not counted here: a single unlock frees all windows, however many locks came
    // before. Message popups stay usable, which the penalty message in CoFinish relies on to be
    // answered.
    lock ? CUIManager::Instance().LockWindowsExceptMessagePopup(true) : CUIManager::Instance().UnLockAllWindows();
}

Routine CUIPvpRealtimeResultWindow::ShowResult() {
    // Hides whatever the previous result left visible, so that nothing shows behind the victory or
    // defeat picture.
    if (m_Contribution) m_Contribution->GetNode()->SetActive(false);
    for (const auto& node : {m_ResultRootObj, m_TierChangeObj, m_TouchTextObj, m_ButtonRoot}) node->SetActive(false);
    if (m_AssetPvpReal) m_AssetPvpReal->SetActive(false);
    co_await CoFinish();
    // The penalty branch of CoFinish closes the window itself; going on from there would send a
    // player who has logged out back into the league.
    if (!IsOpen) co_return;
    // Only a normal match within a season goes on to the points; the others leave right after the
    // finish picture.
    if (ResultManager().MatchType() != MATCH_TYPE::NORMAL || ResultManager().SeasonID() < 1) co_return CloseResult();
    co_await CoBattleResult();
}

Routine CUIPvpRealtimeResultWindow::CoFinish() {
    Lock(true);
    m_Victory->SetActive(false);
    m_Defeat->SetActive(false);
    const CPvpRealtimeMatch& match = ResultManager().PvpRealtimeMatch();
    if (!m_bWin) {
        // All three conditions are needed: a defeat by giving up without the penalty, or with
        // another player's id on it, takes the ordinary path below.
        if (m_bGiveUp && match.IsPenaltyGiveUp && match.GiveupUID == ResultManager().MyMatchUserUID) {
            // Too many choices left to the clock: the match is lost by penalty, and the player leaves for home.
            co_await CUIMessageBox::OpenMessage(GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_TITLE"),
                                                GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_MSG"))
                ->SetYes(GetML("SYS_OK"))
                ->ResultButton();
            // Unlocked before leaving, since this branch returns early and the home screen would
            // otherwise be reached with its windows still locked.
            Lock(false);
            ResultManager().PvpLogout();
            CloseUI();
            co_return CUIManager::MoveToHome();
        }
        m_Defeat->SetActive(true);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_PVP_Lose");
        co_await WaitSeconds(2);
        m_Defeat->SetActive(false);
        co_return Lock(false);
    }
    if (m_bGiveUp) {
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_PVP_REALTIME_GIVE_UP_MSG"), {}, 1,
                                                     SIMPLE_MESSAGE_POS::CENTER);
        co_await WaitSeconds(1);
    }
    m_Victory->SetActive(true);
    // Hidden first so that the wings follow the picture by half a second. The two waits add up to
    // 2 seconds, as long as the defeat picture stays.
    m_VictoryWings->SetActive(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_PVP_Win");
    co_await WaitSeconds(0.5f);
    m_VictoryWings->SetActive(true);
    co_await WaitSeconds(1.5f);
    m_Victory->SetActive(false);
    Lock(false);
}

// Sets the label, the icon and the gauge's range but not its value, so ShowPoints has to follow
// each call. `next` chooses the wording for a tier reached during the count instead of the one
// held before.
void CUIPvpRealtimeResultWindow::SetTierInfo(Tier tier, int rank, bool next) {
    m_CurrentTierText->SetText(Format("{0} : {1}", GetML(next ? "SYS_PVP_GRADE_NEXT" : "SYS_PVP_GRADE_PREV"),
                                      tier ? tier->NameIDSymbol.GetText() : std::string()));
    CUtilUI::SetPvpTierIcon(m_CurrentTierImg, TierIcon(tier, rank));
    // The gauge spans the band that is shown, and starts again with each new one.
    const GaugeLine line = GaugeOf(tier.Get(), tier ? tier->Min : 0);
    m_PointGaugeSlider->SetMinValue(0);
    m_PointGaugeSlider->SetMaxValue(line.Max);
}

void CUIPvpRealtimeResultWindow::ShowPoints(Tier tier, int points) {
    const GaugeLine line = GaugeOf(tier.Get(), points);
    m_CurrentPointText->SetText(line.Text);
    // The gauge is moved by code and not by the player, so its change listeners are left out.
    m_PointGaugeSlider->SetValueWithoutNotify(line.Value);
}

Routine CUIPvpRealtimeResultWindow::CoBattleResult() {
    Lock(true);
    m_ResultRootObj->SetActive(true);
    m_PlacementText->GetNode()->SetActive(false);
    m_TierChangeObj->SetActive(false);
    m_ButtonRoot->SetActive(false);
    m_TouchTextObj->SetActive(false);
    m_RetryButton->SetActive(ResultManager().MatchType() == MATCH_TYPE::NORMAL);
    m_TitleText->SetText(GetML("SYS_PVP_RESULT"));

    const auto mine = ResultManager().PvpRealtimeMatch().GetMatchInfoByUID(ResultManager().MyMatchUserUID);
    const auto after = m_MyUserData;
    // Without both states there is nothing to compare. The lock taken above must be released
    // before leaving.
    if (!mine || !after) {
        Lock(false);
        co_return CloseResult();
    }
    // A copy, so the starting values stay put while the routine waits for the count.
    const CPvpRealtimeUserData before = mine->UserData();

    // Judged by the state before the match, so the match that completes the placement still shows
    // its count and not a point change.
    if (!before.IsPlacement()) {
        m_CurrentTierText->GetNode()->SetActive(true);
        m_ResultTierObj->SetActive(true);
        m_PointGaugeObj->SetActive(true);
        m_ChangePointText->GetNode()->SetActive(false);
        m_IsChangeTier = before.Tier() != after->Tier();
        m_nChangeTierPoint = after->TierPoint() - before.TierPoint();

        // The callback below changes this variable by reference. That works because it lives in
        // the routine's frame, which stays suspended until the count ends.
        Tier shown = TierOf(before);
        SetTierInfo(shown, before.Rank(), false);
        ShowPoints(shown, before.TierPoint());
        const bool changed = m_IsChangeTier;
        const int rankAfter = after->Rank();
        co_await CUtilUI::TweenInt(
            GetNode(), before.TierPoint(), after->TierPoint(), 0.5f,
            Guard([this, &shown, changed, rankAfter](int64_t value) {
                const int points = int(value);
                const bool byRank = shown && shown->RankMethodType == RANK_METHOD_TYPE::RMT_RNAK;
                // Both ends belong to the band. Counting from 1190 to 1230 in a band from 1000 to
                // 1200 keeps the tier up to 1200; at 1201 the next one is looked up and the gauge
                // takes its range. A count that crosses several bands switches at each.
                const bool left = shown && shown->RankMethodType == RANK_METHOD_TYPE::RMT_POINT &&
                                  (points < shown->Min || points > shown->Max);
                // A tier held by rank has no point limits to leave, so there the lookup depends on
                // whether the tier number changed over the match.
                if ((byRank && changed) || left) {
                    const auto next = PvpTables::Instance().GetPvpRealtimeRankTemplet(points, rankAfter);
                    // With no tier for these points, this step is skipped and the last tier and
                    // points stay on screen.
                    if (!next) {
                        CDebug::LogFormat("Not found templet : {0}, {1}", points, rankAfter);
                        return;
                    }
                    shown = next;
                    SetTierInfo(shown, rankAfter, true);
                }
                ShowPoints(shown, points);
            }));
        m_ChangePointText->GetNode()->SetActive(true);
        m_ChangePointText->SetText(ChangePointText(m_nChangeTierPoint, m_bWin));
        m_PointGaugeObj->SetActive(true);
    } else {
        m_CurrentTierText->GetNode()->SetActive(false);
        m_PointGaugeObj->SetActive(false);
        m_ResultTierObj->SetActive(true);
        CUtilUI::SetPvpTierIcon(m_CurrentTierImg);
        m_PlacementText->GetNode()->SetActive(true);
        // Counted from the state after the match, so this match is included: 3 wins and 2 losses
        // read as 5 out of the placement count.
        m_PlacementText->SetText(Format("{0}\n{1}/{2}", GetML("SYS_REALTIME_ARENA_PLACEMENT_MES"),
                                        after->Win() + after->Lose(), ResultManager().PLACEMENT_COUNT()));
        // The player was still in placement before this match and no longer is, so confirming will
        // show the placed tier first.
        m_IsPlacementEnd = !after->IsPlacement();
    }

    if (m_AssetPvpReal) {
        const bool show = !before.IsPlacement() && m_nChangePvpRealAsset != 0;
        m_AssetPvpReal->SetActive(show);
        // A loss brings its own minus sign, so only a gain needs one added: 30 reads "+30" and -30
        // stays "-30".
        m_AssetPvpRealText->SetText(Format("<color={0}>{1}{2}</color>",
                                           m_nChangePvpRealAsset < 0 ? TEXT_POINTDOWN_COLOR : TEXT_POINTUP_COLOR,
                                           m_nChangePvpRealAsset > 0 ? "+" : "", m_nChangePvpRealAsset));
    }
    m_ContributionButton->SetActive(m_Contribution && CDungeonScene::Instance() != nullptr);
    // Retrying closes the window directly and would skip the presentation of the placed tier, so
    // only confirming is left.
    if (m_IsPlacementEnd) m_RetryButton->SetActive(false);
    m_ButtonRoot->SetActive(true);
    Lock(false);
}

void CUIPvpRealtimeResultWindow::OnClickConfirm() {
    if (m_Stepping || m_Closing) return;
    Run(CoClose());
}

void CUIPvpRealtimeResultWindow::OnClickDim() {
    // The touch text appears at the end of a presentation; until then a tap on the background does
    // nothing.
    if (m_TouchTextObj->IsActive()) CloseResult();
}

Routine CUIPvpRealtimeResultWindow::CoClose() {
    m_Stepping = true;
    if (m_IsPlacementEnd) {
        co_await CoPlacementEnd();
        m_Stepping = false;
        co_return CloseResult();
    }
    // A tier change stays on screen for another input. CoChangeTier clears the flag, so the next
    // confirm, such as the back key, falls through to CloseResult.
    if (m_IsChangeTier) {
        co_await CoChangeTier();
        m_Stepping = false;
        co_return;
    }
    m_Stepping = false;
    CloseResult();
}

Routine CUIPvpRealtimeResultWindow::CoPlacementEnd() {
    Lock(true);
    // Switched off and on again so that the effect is activated anew even if it was already
    // showing.
    m_TitleEffectObj->SetActive(false);
    m_TitleEffectObj->SetActive(true);
    m_IsPlacementEnd = false;
    m_ButtonRoot->SetActive(false);
    m_TouchTextObj->SetActive(false);
    m_TitleText->SetText(GetML("SYS_REALTIME_ARENA_PLACEMENT_END_MES"));
    const auto tier = m_MyUserData ? TierOf(*m_MyUserData) : nullptr;
    m_CurrentTierText->GetNode()->SetActive(true);
    m_CurrentTierText->SetText(
        Format("{0} : {1}", GetML("SYS_PVP_GRADE_PREV"), tier ? tier->NameIDSymbol.GetText() : std::string()));
    // Without user data the rank is taken as 0, which TierIcon turns into the unranked icon.
    CUtilUI::SetPvpTierIcon(m_CurrentTierImg, TierIcon(tier, m_MyUserData ? m_MyUserData->Rank() : 0));
    m_PlacementText->GetNode()->SetActive(false);
    co_await WaitSeconds(1);
    m_TouchTextObj->SetActive(true);
    Lock(false);
}

Routine CUIPvpRealtimeResultWindow::CoChangeTier() {
    Lock(true);
    m_ResultTierObj->SetActive(false);
    m_TitleEffectObj->SetActive(false);
    m_TitleEffectObj->SetActive(true);
    m_TierChangeObj->SetActive(true);
    // Cleared once used; otherwise every confirm would play the change again and the window could
    // not be left that way.
    m_IsChangeTier = false;
    m_ButtonRoot->SetActive(false);
    m_TouchTextObj->SetActive(false);
    const auto mine = ResultManager().PvpRealtimeMatch().GetMatchInfoByUID(ResultManager().MyMatchUserUID);
    SetChangeTier(mine ? mine->UserData().Tier() : 0, m_MyUserData ? m_MyUserData->Tier() : 0);
    co_await WaitSeconds(1);
    m_TouchTextObj->SetActive(true);
    Lock(false);
}

void CUIPvpRealtimeResultWindow::SetChangeTier(int beforeTier, int afterTier) {
    const Tier before = PvpTables::Instance().GetPvpRealtimeRankTemplet(beforeTier);
    const Tier after = PvpTables::Instance().GetPvpRealtimeRankTemplet(afterTier);
    m_TitleText->SetText(GetML("SYS_PVP_GRADE_CHANGE"));
    CUtilUI::SetPvpTierIcon(m_PrevTierImg, before ? before->RankingIcon : std::string(CUtilUI::UnrankedIconName));
    CUtilUI::SetPvpTierIcon(m_ResultTierImg, after ? after->RankingIcon : std::string(CUtilUI::UnrankedIconName));
    m_PrevTierText->SetText(before ? before->NameIDSymbol.GetText() : std::string());
    m_ResultTierText->SetText(after ? after->NameIDSymbol.GetText() : std::string());
    // Tiers are numbered from the top.
    const bool up = afterTier < beforeTier;
    // Going from tier 5 to tier 4 is a rise. Both effects are set so that one replaces the other;
    // equal tiers do not come up, since this runs only after a change.
    m_RankUpEffectObj->SetActive(up);
    m_RankDownEffectObj->SetActive(!up);
}

void CUIPvpRealtimeResultWindow::OnClickContribution() {
    if (m_Contribution) Run(CoContribution());
}

// Expects m_Contribution to be set, which OnClickContribution checks. The result is hidden while
// the contribution window is awaited and then shown again as it was.
Routine CUIPvpRealtimeResultWindow::CoContribution() {
    m_ResultRootObj->SetActive(false);
    const Handle<CUIContribution> contribution = m_Contribution;
    co_await contribution->Open();
    m_ResultRootObj->SetActive(true);
}

void CUIPvpRealtimeResultWindow::OnClickTacticsRetry() {
    if (m_Closing) return;
    const auto again = Guard([this] {
        // Checked again because the tactics league hands this to a popup that may run it later,
        // when the result may already have been left.
        if (m_Closing) return;
        // Set before closing so that no other button or key can leave the window a second time.
        m_Closing = true;
        CloseUI();
        ResultManager().ReEnterPvpRealtime(true);
    });
    if (ResultManager().LeagueType() != PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) return again();
    if (const auto retry = CUIManager::Instance().GetUI<CUIPVPRealtimeTacticsRetryPopup>()) retry->Open(again);
}

bool CUIPvpRealtimeResultWindow::OnTopSubMenuBackStep() {
    // The back key confirms; the window never steps back to the draft or the battle. While a presentation runs the
    // windows are locked and the key does not reach here.
    OnClickConfirm();
    return true;
}

void CUIPvpRealtimeResultWindow::CloseResult() {
    // Confirming, the background and the early exits all end here, and only the first call enters
    // the league again.
    if (m_Closing) return;
    m_Closing = true;
    // The result is no step to come back to: left in the history under the league opened again, the league's back
    // key would bring it back in place of the arena, and the league could not be left.
    CUIManager::Instance().RemoveOpenedWindowStep(this);
    CloseUI();
    ResultManager().ReEnterPvpRealtime(false);
}
