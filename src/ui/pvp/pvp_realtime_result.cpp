#include "ui/pvp/pvp_realtime_result.h"

#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "ui/display/icons.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

CPVPRealTimeManager& ResultManager() { return CPVPRealTimeManager::PRMInstance(); }

Row<CPVPRealTimeRankTemplet> TierOf(const CPvpRealtimeUserData& user) {
    return PvpTables::Instance().GetPvpRealtimeRankTemplet(user.TierPoint(), user.Rank());
}

void ShowTier(const Handle<Image>& image, const Handle<Text>& text, Row<CPVPRealTimeRankTemplet> tier) {
    CUtilUI::SetPvpTierIcon(image, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    if (text) text->SetText(tier ? tier->NameIDSymbol.GetText() : std::string());
}

}  // namespace

std::string CUIPvpRealtimeResultWindow::ChangePointText(int change, bool win) {
    const bool up = change > 0 || (change == 0 && win);
    return Format("<color={0}>({1}{2})</color>", win ? "#6495ed" : "#fa5a2c",
                  GetML(up ? "SYS_POINT_UP" : "SYS_POINT_DOWN"), change);
}

void CUIPvpRealtimeResultWindow::Open(bool win, bool giveUp) {
    m_bWin = win;
    m_bGiveUp = giveUp;
    m_nChangePvpRealAsset = ResultManager().PvpRealtimeMatch().ChangePvpRealPoint;
    OpenUI();
}

void CUIPvpRealtimeResultWindow::OnOpen() {
    CUIWindow::OnOpen();
    m_Closing = false;
    m_IsChangeTier = false;
    Run(ShowResult());
}

Routine CUIPvpRealtimeResultWindow::ShowResult() {
    for (const auto& node : {m_ResultRootObj, m_AssetPvpReal, m_TierChangeObj, m_TouchTextObj, m_ButtonRoot})
        node->SetActive(false);
    co_await CoFinish();
    if (ResultManager().MatchType() != MATCH_TYPE::NORMAL || ResultManager().SeasonID() < 1) co_return CloseResult();
    ShowBattleResult();
}

Routine CUIPvpRealtimeResultWindow::CoFinish() {
    m_Victory->SetActive(false);
    m_Defeat->SetActive(false);
    if (!m_bWin) {
        m_Defeat->SetActive(true);
        co_await WaitSeconds(2);
        m_Defeat->SetActive(false);
        co_return;
    }
    if (m_bGiveUp) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_GIVE_UP_MSG"), 1);
        co_await WaitSeconds(1);
    }
    m_Victory->SetActive(true);
    co_await WaitSeconds(2);
    m_Victory->SetActive(false);
}

void CUIPvpRealtimeResultWindow::ShowBattleResult() {
    m_ResultRootObj->SetActive(true);
    m_TitleText->SetText(GetML("SYS_PVP_RESULT"));
    const auto mine = ResultManager().PvpRealtimeMatch().GetMatchInfoByUID(ResultManager().MyMatchUserUID);
    const auto after = ResultManager().GetMyUserData();
    if (!mine || !after) return CloseResult();
    const CPvpRealtimeUserData& before = mine->UserData();

    const bool placement = before.IsPlacement();
    m_PlacementText->GetNode()->SetActive(placement);
    m_CurrentPointText->GetNode()->SetActive(!placement);
    m_PointGaugeSlider->GetNode()->SetActive(!placement);
    m_ChangePointText->GetNode()->SetActive(!placement);
    if (placement) {
        ShowTier(m_CurrentTierImg, m_CurrentTierText, nullptr);
        m_PlacementText->SetText(Format("{0}\n{1}/{2}", GetML("SYS_REALTIME_ARENA_PLACEMENT_MES"),
                                        after->Win() + after->Lose(), ResultManager().PLACEMENT_COUNT()));
    } else {
        const auto tierBefore = TierOf(before);
        const auto tierAfter = TierOf(*after);
        m_IsChangeTier = tierBefore && tierAfter && tierBefore->ID != tierAfter->ID;
        m_nChangeTierPoint = after->TierPoint() - before.TierPoint();
        ShowTier(m_CurrentTierImg, m_CurrentTierText, tierAfter);
        // The gauge spans the band that the points now stand in.
        const bool closed = tierAfter && tierAfter->Max < CPVPRealTimeManager::MAX_RANKING_POINT;
        m_PointGaugeSlider->SetMinValue(0);
        m_PointGaugeSlider->SetMaxValue(closed ? float(tierAfter->Max - tierAfter->Min) : 1.f);
        m_PointGaugeSlider->SetValueWithoutNotify(closed ? float(after->TierPoint() - tierAfter->Min) : 1.f);
        m_CurrentPointText->SetText(closed ? Format("{0:N0}/{1:N0}", after->TierPoint(), tierAfter->Max)
                                           : Format("{0:N0}", after->TierPoint()));
        m_ChangePointText->SetText(ChangePointText(m_nChangeTierPoint, m_bWin));
        if (m_IsChangeTier) {
            ShowTier(m_PrevTierImg, m_PrevTierText, tierBefore);
            ShowTier(m_ResultTierImg, m_ResultTierText, tierAfter);
        }
    }
    const bool showAsset = !placement && m_nChangePvpRealAsset != 0;
    m_AssetPvpReal->SetActive(showAsset);
    if (showAsset)
        m_AssetPvpRealText->SetText(m_nChangePvpRealAsset > 0 ? Format("+{0}", m_nChangePvpRealAsset)
                                                              : Format("{0}", m_nChangePvpRealAsset));
    m_ButtonRoot->SetActive(true);
}

void CUIPvpRealtimeResultWindow::OnClickConfirm() {
    if (m_IsChangeTier) {
        // The change of tier gets a panel of its own; a touch then closes.
        m_IsChangeTier = false;
        m_ButtonRoot->SetActive(false);
        m_ResultRootObj->SetActive(false);
        m_TierChangeObj->SetActive(true);
        m_TouchTextObj->SetActive(true);
        return;
    }
    CloseResult();
}

void CUIPvpRealtimeResultWindow::OnClickDim() {
    if (m_TouchTextObj->IsActive()) CloseResult();
}

bool CUIPvpRealtimeResultWindow::OnTopSubMenuBackStep() {
    // Until its buttons show, the back key does nothing; the window never steps back to the draft or the battle.
    if (m_ButtonRoot->IsActive() || m_TouchTextObj->IsActive()) OnClickConfirm();
    return true;
}

void CUIPvpRealtimeResultWindow::CloseResult() {
    if (m_Closing) return;
    m_Closing = true;
    CloseUI();
    ResultManager().ReEnterPvpRealtime(false);
}
