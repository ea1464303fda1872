#include "ui/pvp/pvp_result.h"

#include "assets/sound_manager.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "scenes/scene_manager.h"
#include "ui/display/icons.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_main.h"

namespace {

int64_t ValueOfLine(const RewardInfoList& lines, UI_REWARD_ITEM_TYPE type) {
    for (const auto& line : lines)
        if (line && line->m_eType == type) return line->m_nValue;
    return 0;
}

std::string SignedText(int64_t value) { return value >= 0 ? Format("+{0}", value) : Format("{0}", value); }

void SetTier(Handle<Image> image, Handle<Text> text, int tier) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    CUtilUI::SetPvpTierIcon(image, row ? row->RankingIcon : CUtilUI::UnrankedIconName);
    if (text) text->SetText(row ? row->Name() : std::string());
}

}  // namespace

std::string CUIPvpResultWindow::PointChangeText(int change) {
    if (change < 0) return Format("<color=#fa5a2c>({0}{1})</color>", GetML("SYS_POINT_DOWN"), change);
    return Format("<color=#6495ed>({0}{1})</color>", GetML("SYS_POINT_UP"), change);
}

void CUIPvpResultWindow::SetPvpRewardData(const CWebRES_PVPFinish& answer) {
    const CPVPManager& arena = CPVPManager::Instance();
    const int after = answer.PVPRanking ? answer.PVPRanking->Tier : arena.Tier();
    const int pointsBefore = (answer.PVPRanking ? answer.PVPRanking->TierPoint : arena.TierPoint()) - answer.MyGetPoint;
    const int rank = arena.RankingData ? arena.RankingData->Rank : 0;
    const auto before = PvpTables::Instance().GetPvpTemplet(pointsBefore, rank);
    const int beforeID = before ? before->ID : after;
    m_bChangeTier = beforeID != after;
    m_bChangeTierUp = after < beforeID;
    m_nChangeTierPoint = answer.MyGetPoint;
    m_nChangePvpAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_PVP);
    m_nChangeCristalAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE);
    if (m_bChangeTier) {
        SetTier(m_CurrentTierImg, m_CurrentTierText, beforeID);
        SetTier(m_ResultTierImg, m_ResultTierText, after);
    }
}

void CUIPvpResultWindow::SetPvpArenaRewardData(const CWebRES_PVPFinishArena& answer) {
    m_nChangeTierPoint = 0;
    m_nChangePvpAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_PVP);
    m_nChangeCristalAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE);
}

void CUIPvpResultWindow::Open(FINISH_TYPE finish, bool npcArena) {
    m_eBattleFinishType = finish;
    m_bNpcArena = npcArena;
    for (const auto& node : {m_Reward, m_Defeat, m_Victory, m_Draw, m_RankResult}) node->SetActive(false);
    OpenUI();
}

void CUIPvpResultWindow::OnOpen() {
    CUIWindow::OnOpen();
    m_bReturnClick = false;
    Run(ShowResult());
}

Routine CUIPvpResultWindow::ShowResult() {
    m_ResultRoot->SetActive(true);
    const bool won = m_eBattleFinishType == FINISH_TYPE::CLEAR;
    m_Defeat->SetActive(m_eBattleFinishType == FINISH_TYPE::FAIL || m_eBattleFinishType == FINISH_TYPE::GIVE_UP);
    m_Draw->SetActive(m_eBattleFinishType == FINISH_TYPE::DRAW);
    m_Victory->SetActive(won);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, won ? "UI_Effect_PVP_Win" : "UI_Effect_PVP_Lose");
    co_await WaitSeconds(won ? 2.f : 0.5f);

    m_Defeat->SetActive(false);
    m_Draw->SetActive(false);
    m_Victory->SetActive(false);
    m_Reward->SetActive(true);
    const CPVPManager& arena = CPVPManager::Instance();
    const auto tier = PvpTables::Instance().GetPvpTemplet(arena.Tier());
    m_TierText->SetText(GetML("SYS_PVP_GRADE_PREV") + " : " + (tier ? tier->Name() : std::string()));
    CUtilUI::SetPvpTierIcon(m_RewardTierImg, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    const bool npcTab = CPVPManager::SelectMatchTab == CPVPManager::NpcTab;
    m_AssetPvp->SetActive(true);
    m_AssetCristal->SetActive(npcTab);
    m_PointText->SetText(PointChangeText(m_nChangeTierPoint));
    m_AssetPvpText->SetText(SignedText(m_nChangePvpAsset));
    m_AssetCristalText->SetText(SignedText(m_nChangeCristalAsset));
    const auto [share, points] = CUIPvpMain::TierPointGauge(arena.Tier(), arena.TierPoint());
    m_PointGauge->SetValue(share);
    m_PointGaugeText->SetText(points);
}

void CUIPvpResultWindow::OnClickRewardOK() {
    if (m_bChangeTier && CPVPManager::SelectMatchTab == CPVPManager::PlayerTab) {
        Run(OnStartChandedTierResult());
        return;
    }
    OnExit();
}

Routine CUIPvpResultWindow::OnStartChandedTierResult() {
    m_bReturnClick = true;
    m_Reward->SetActive(false);
    m_RankResult->SetActive(true);
    m_ChangeTierBox->SetActive(true);
    co_await WaitSeconds(2);
    m_bReturnClick = false;
}

void CUIPvpResultWindow::OnClickResultBG() {
    if (m_bReturnClick || !m_RankResult->IsActive()) return;
    OnExit();
}

bool CUIPvpResultWindow::OnTopSubMenuBackStep() {
    // The back key leaves as the buttons do, once the outcome has been shown.
    if (m_Reward->IsActive())
        OnClickRewardOK();
    else if (m_RankResult->IsActive())
        OnClickResultBG();
    return true;
}

void CUIPvpResultWindow::OnExit() {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    if (tutorial.IsTutorial && tutorial.IsLobbyExit) {
        tutorial.IsTutorial = false;
        Close();
        CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
        return;
    }
    if (tutorial.IsTutorial && tutorial.IsClearDungeonTutorial()) {
        tutorial.SaveInDungeonResultExit(CPVPManager::PVP_ARENA_DUNGEON_ID, Handle<CUIWindow>(this));
        return;
    }
    // Outside those two steps of the tutorial, and always elsewhere, the result leads back to the arena.
    Close();
    CUIManager::MoveWindow(MENU_STATE::PVP);
}
