/*
 * Plays the end of an arena match in steps: the MVP if there is one, the outcome, the rewards with
 * a moving points gauge, and on a tier change the new tier and its first reward. The two reward
 * setters store the changes that ShowResult and the later steps read, so they must run before the
 * result is shown. Timed steps are coroutines, while clicks move from one step to the next by
 * checking which panel is active. The points and tier now come from the arena manager, and the
 * values before are worked out by taking the change off. In the tier numbers a smaller one is the
 * better tier.
 */
#include "ui/pvp/pvp_result.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "player/characters/character_data.h"
#include "scenes/scene_manager.h"
#include "ui/battle/contribution_window.h"
#include "ui/display/icons.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_main.h"
#include "ui/thumbnails/item_slot.h"

#include <cmath>

namespace {

// Takes the first line of the type and doesn't add up several; empty entries are skipped and a
// missing type counts as 0.
int64_t ValueOfLine(const RewardInfoList& lines, UI_REWARD_ITEM_TYPE type) {
    for (const auto& line : lines)
        if (line && line->m_eType == type) return line->m_nValue;
    return 0;
}

// Zero reads "+0"; a negative value brings its own minus.
std::string SignedText(int64_t value) { return value >= 0 ? Format("+{0}", value) : Format("{0}", value); }

void SetTier(Handle<Image> image, Handle<Text> text, int tier) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    CUtilUI::SetPvpTierIcon(image, row ? row->RankingIcon : CUtilUI::UnrankedIconName);
    if (text) text->SetText(row ? row->Name() : std::string());
}

/// A point tier with an upper end: the open-ended top and the tiers by ranking have no range on the gauge.
Row<CPVPRankTemplet> BoundedPointTier(int tier) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    if (!row || row->RankMethodType != RANK_METHOD_TYPE::RMT_POINT || row->Max >= CUIPvpMain::m_nMaxRankingPoint)
        return {};
    return row;
}

// A range of 0 or less gives a full gauge instead of a division by zero. Otherwise 150 of 200
// gives 0.75, and values outside the range are held at the ends.
float ShareOf(double value, int range) { return range > 0 ? std::clamp(float(value / range), 0.f, 1.f) : 1.f; }

/// Runs `step` over the values from `from` to `to` for `seconds`, and last on `to`.
Routine TweenResultValue(int from, int to, float seconds, std::function<void(double)> step) {
    // Progress follows the clock, not the number of frames, so the duration stays the same at any
    // frame rate.
    const double start = Time::Now();
    for (double elapsed = 0; elapsed < seconds; elapsed = Time::Now() - start) {
        step(double(from) + double(to - from) * elapsed / seconds);
        co_await NextFrame();
    }
    // The loop stops short of the end value, so this call is what puts the exact final number on
    // screen.
    step(to);
}

/// A tween's value as its texts show it: cut to a whole number, so a falling count steps down as soon as it leaves one.
int64_t Whole(double value) { return int64_t(std::trunc(value)); }

}  // namespace

// For a tier from 400 to 600, 550 points give a share of 150/200 = 0.75 and the text "550/600".
// Without a bounded range the gauge is full and the points stand alone.
std::pair<float, std::string> CUIPvpResultWindow::GaugeOf(int tier, int points) {
    const auto row = BoundedPointTier(tier);
    if (!row) return {1.f, Format("{0}", points)};
    return {ShareOf(points - row->Min, row->Max - row->Min), Format("{0}/{1:N0}", points, row->Max)};
}

// No change at all takes the colour and label of a gain.
std::string CUIPvpResultWindow::PointChangeText(int change) {
    if (change < 0) return Format("<color=#fa5a2c>({0}{1})</color>", GetML("SYS_POINT_DOWN"), change);
    return Format("<color=#6495ed>({0}{1})</color>", GetML("SYS_POINT_UP"), change);
}

// The tier before the match is rebuilt from the points: 610 now after winning 25 means looking up
// the tier for 585. A loss is negative, so taking it off adds the points back. If no tier is found
// for them, the tier counts as unchanged.
void CUIPvpResultWindow::SetPvpRewardData(const CWebRES_PVPFinish& answer) {
    const CPVPManager& arena = CPVPManager::Instance();
    const int after = answer.PVPRanking ? answer.PVPRanking->Tier : arena.Tier();
    const int pointsBefore = (answer.PVPRanking ? answer.PVPRanking->TierPoint : arena.TierPoint()) - answer.MyGetPoint;
    const int rank = arena.RankingData ? arena.RankingData->Rank : 0;
    const auto before = PvpTables::Instance().GetPvpTemplet(pointsBefore, rank);
    const int beforeID = before ? before->ID : after;
    m_bChangeTier = beforeID != after;
    // Going from tier 5 to tier 4 is a rise.
    m_bChangeTierUp = after < beforeID;
    m_nChangeTierPoint = answer.MyGetPoint;
    m_nChangePvpAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_PVP);
    m_nChangeCristalAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE);
    // Must be cleared before SetChangeTier, which only ever raises it and may return early.
    m_bFirstTierReward = false;
    if (m_bChangeTier) SetChangeTier(beforeID, after, m_nChangeCristalAsset);
}

void CUIPvpResultWindow::SetChangeTier(int before, int after, int64_t crystals) {
    SetTier(m_CurrentTierImg, m_CurrentTierText, before);
    SetTier(m_ResultTierImg, m_ResultTierText, after);
    // Only a best tier reached for the first time pays its first reward, in free crystals.
    const CPVPManager& arena = CPVPManager::Instance();
    const int bestBefore = arena.PrevRankingData ? arena.PrevRankingData->MaxTier : 0;
    // Passes only when the best tier now has a smaller number than the best before: 4 after 5 goes
    // on, while returning to 5 after a drop does not.
    if (arena.MaxTier() >= bestBefore) return;
    m_FirstTierRewardItem->GetNode()->SetActive(crystals > 0);
    if (crystals <= 0) return;
    m_FirstTierRewardItem->SetData(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), crystals);
    // OnStartFristRewardResult uses this grade as the index of the effect to play.
    RewardEffectType = ITEM_GRADE::IG_NORMAL;
    m_bFirstTierReward = true;
}

// A point change of 0 makes ShowGauge draw the gauge once, without a tween.
void CUIPvpResultWindow::SetPvpArenaRewardData(const CWebRES_PVPFinishArena& answer) {
    m_nChangeTierPoint = 0;
    m_nChangePvpAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_PVP);
    m_nChangeCristalAsset = ValueOfLine(answer.ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE);
}

// Panels are switched off before the window opens, so nothing from an earlier result shows
// through. The MVP has to be stored by then too, because OnOpen chooses the first step by it.
void CUIPvpResultWindow::Open(FINISH_TYPE finish, bool npcArena, Shared<CCharacterData> mvp) {
    m_eBattleFinishType = finish;
    m_bNpcArena = npcArena;
    m_MVP = std::move(mvp);
    HideGradeEffects();
    for (const auto& node :
         {m_MVPResult, m_Reward, m_Defeat, m_Victory, m_Draw, m_RankResult, Handle<Node>(m_Contribution->GetNode())})
        node->SetActive(false);
    OpenUI();
}

// With an MVP the window stops at that panel until OnStartResult is called; without one the result
// starts right away.
void CUIPvpResultWindow::OnOpen() {
    CUIWindow::OnOpen();
    m_bReturnClick = false;
    if (!m_MVP) return void(Run(ShowResult()));
    m_MvpNameText->SetText(m_MVP->Name());
    m_MVPResult->SetActive(true);
}

// The active MVP panel doubles as the guard: the first call hides it, so a second call cannot
// start ShowResult again.
void CUIPvpResultWindow::OnStartResult() {
    if (!m_MVPResult->IsActive()) return;
    m_MVPResult->SetActive(false);
    Run(ShowResult());
}

void CUIPvpResultWindow::OnClose() {
    m_FirstTierRewardItem->Release();
    HideEffects();
    CUIWindow::OnClose();
}

void CUIPvpResultWindow::HideEffects() {
    for (const auto& node :
         {m_VictoryEffectObj, m_RewardEffectObj, m_RankChangeEffectObj, m_RankUpdEffectObj, m_RankDownEffectObj})
        node->SetActive(false);
    HideGradeEffects();
}

void CUIPvpResultWindow::HideGradeEffects() {
    for (const Handle<Node>& effect : m_EffectObjects)
        if (effect) effect->SetActive(false);
}

// ShowContribution hides the reward panel while it waits, so further clicks are ignored until the
// contribution view is done.
void CUIPvpResultWindow::OnClickContribution() {
    if (m_Reward->IsActive()) Run(ShowContribution());
}

Routine CUIPvpResultWindow::ShowContribution() {
    m_Reward->SetActive(false);
    const Handle<CUIContribution> contribution = m_Contribution;
    co_await contribution->Open();
    m_Reward->SetActive(true);
}

Routine CUIPvpResultWindow::ShowResult() {
    m_ResultRoot->SetActive(true);
    m_RewardEffectObj->SetActive(true);
    const bool won = m_bIsWin();
    m_VictoryEffectObj->SetActive(won);
    // Giving up is presented as a defeat.
    m_Defeat->SetActive(m_bIsDefeat() || m_eBattleFinishType == FINISH_TYPE::GIVE_UP);
    m_Draw->SetActive(m_bIsDraw());
    m_Victory->SetActive(won);
    if (m_VictoryWings) m_VictoryWings->SetActive(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, won ? "UI_Effect_PVP_Win" : "UI_Effect_PVP_Lose");
    co_await WaitSeconds(0.5f);
    if (won && m_VictoryWings) m_VictoryWings->SetActive(true);
    // Together with the half second before the wings appear, the outcome stays up for two seconds.
    co_await WaitSeconds(1.5f);

    m_Defeat->SetActive(false);
    m_Draw->SetActive(false);
    m_Victory->SetActive(false);
    m_VictoryEffectObj->SetActive(false);
    m_Reward->SetActive(true);
    const CPVPManager& arena = CPVPManager::Instance();
    ShowTier(arena.Tier());
    const bool npcTab = CPVPManager::SelectMatchTab == CPVPManager::NpcTab;
    m_AssetPvp->SetActive(true);
    m_AssetCristal->SetActive(npcTab);
    m_PointText->SetText(PointChangeText(m_nChangeTierPoint));
    const bool hotTime = CBuffSystemManager::Instance().CheckPVPPointDropHotTime();
    if (m_MedalObject) m_MedalObject->SetActive(hotTime);
    // Outside hot time the colour is borrowed from the crystal text, which also undoes the
    // highlight of an earlier showing.
    m_AssetPvpText->SetColor(hotTime ? Color::FromRgb(0xFFD732) : m_AssetCristalText->GetColor());
    m_AssetCristalText->SetText(SignedText(m_nChangeCristalAsset));
    const int bonus = arena.WinStreakPoint();
    m_AssetAddPvpText->GetNode()->SetActive(!npcTab && bonus > 0);
    if (!npcTab && bonus > 0) {
        m_AssetAddPvpText->SetText(GetML("SYS_PVP_WINNING_BONUS", bonus));
        // The total already includes the streak bonus. With 30 won and a bonus of 5 the text
        // starts at +25 and climbs to +30. It isn't awaited, so the gauge moves at the same time.
        Run(CoPvpPointAnim(m_nChangePvpAsset - bonus, m_nChangePvpAsset));
    } else {
        m_AssetPvpText->SetText(SignedText(m_nChangePvpAsset));
    }
    co_await ShowGauge();
}

void CUIPvpResultWindow::ShowTier(int tier) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    m_TierText->SetText(GetML("SYS_PVP_GRADE_PREV") + " : " + (row ? row->Name() : std::string()));
    CUtilUI::SetPvpTierIcon(m_RewardTierImg, row ? row->RankingIcon : CUtilUI::UnrankedIconName);
}

// Chooses the movement by the kind of tier: a still gauge without a change, a plain count over a
// full gauge when the tier now has no bounded range, one sweep within the same tier, or two sweeps
// across a change of tier.
Routine CUIPvpResultWindow::ShowGauge() {
    const CPVPManager& arena = CPVPManager::Instance();
    const int tier = arena.Tier();
    const int points = arena.TierPoint();
    const int change = m_nChangeTierPoint;
    const auto show = [this](float share, std::string text) {
        m_PointGauge->SetValue(share);
        m_PointGaugeText->SetText(text);
    };
    const auto plainCount = [show](double value) { show(1.f, Format("{0:N0}", Whole(value))); };
    const auto current = BoundedPointTier(tier);
    if (change == 0) {
        const auto [share, text] = GaugeOf(tier, points);
        co_return show(share, text);
    }
    if (!current) co_return co_await TweenResultValue(points - change, points, 0.5f, plainCount);
    // The values tweened here count from the tier's lower end, so Min is added back for the text.
    // In a tier from 400 to 600, a value of 150 shows 550 over a gauge at 0.75.
    const auto within = [show](Row<CPVPRankTemplet> row) {
        return [show, row](double value) {
            show(ShareOf(value, row->Max - row->Min), Format("{0:N0}/{1:N0}", Whole(row->Min + value), row->Max));
        };
    };
    if (!m_bChangeTier)
        co_return co_await TweenResultValue(points - current->Min - change, points - current->Min, 1.f,
                                            within(current));

    // Out of the tier before, then into the tier now.
    const int beforeID = arena.PrevRankingData ? arena.PrevRankingData->Tier : tier;
    const auto before = PvpTables::Instance().GetPvpTemplet(beforeID);
    ShowTier(beforeID);
    if (before && before->RankMethodType == RANK_METHOD_TYPE::RMT_POINT) {
        // A rise runs the old tier's gauge to its top and a drop runs it down to empty, wherever
        // the real points ended.
        const int to = m_bChangeTierUp ? before->Max - before->Min : 0;
        if (before->Max >= CUIPvpMain::m_nMaxRankingPoint)
            co_await TweenResultValue(points - before->Min - change, to, 0.5f, plainCount);
        else
            co_await TweenResultValue(points - before->Min - change, to, 0.5f, within(before));
    } else {
        co_await TweenResultValue(points - change, points, 0.5f, plainCount);
    }
    ShowTier(tier);
    const int range = current->Max - current->Min;
    // The second sweep enters from the side the first one left by: the bottom after a rise, the
    // top after a drop. With 610 points, 25 of them new, and tiers 400 to 600 and 600 to 800, the
    // gauge goes from 185 to 200, then from 0 to 10.
    co_await TweenResultValue(m_bChangeTierUp ? 0 : range, points - current->Min, 0.5f, within(current));
}

Routine CUIPvpResultWindow::CoPvpPointAnim(int64_t start, int64_t target) {
    m_AssetPvpText->SetText(SignedText(start));
    co_await WaitSeconds(0.6f);
    const double begun = Time::Now();
    for (double elapsed = 0; elapsed < 0.3; elapsed = Time::Now() - begun) {
        m_AssetPvpText->SetText(SignedText(Whole(double(start) + elapsed / 0.3 * double(target - start))));
        co_await NextFrame();
    }
    m_AssetPvpText->SetText(SignedText(target));
    m_AssetAddPvpText->GetNode()->SetActive(false);
}

// A real-time match returns to its own menu before any tier step is considered. The tier change is
// presented only for the player tab; other results leave at once.
void CUIPvpResultWindow::OnClickRewardOK() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && scene->IsPvpRealtime()) {
        Close();
        return CUIManager::MoveWindow(MENU_STATE::PVP_REALTIME);
    }
    if (m_bChangeTier && CPVPManager::SelectMatchTab == CPVPManager::PlayerTab) {
        Run(OnStartChandedTierResult());
        return;
    }
    OnExit();
}

// m_bReturnClick blocks background clicks for two seconds, so the presentation can't be skipped by
// accident. The reward box is hidden because OnClickResultBG tells the steps apart by which box is
// active.
Routine CUIPvpResultWindow::OnStartChandedTierResult() {
    m_bReturnClick = true;
    m_Reward->SetActive(false);
    m_RankResult->SetActive(true);
    m_ChangeTierBox->SetActive(true);
    m_RankChangeEffectObj->SetActive(true);
    m_RankUpdEffectObj->SetActive(m_bChangeTierUp);
    m_RankDownEffectObj->SetActive(!m_bChangeTierUp);
    m_FirstTierRewardBox->SetActive(false);
    co_await WaitSeconds(2);
    m_bReturnClick = false;
}

Routine CUIPvpResultWindow::OnStartFristRewardResult() {
    m_bReturnClick = true;
    m_ChangeTierBox->SetActive(false);
    m_FirstTierRewardBox->SetActive(true);
    const size_t grade = size_t(RewardEffectType);
    // A grade beyond the list, or one with an empty entry, just plays no effect.
    if (grade < m_EffectObjects.size() && m_EffectObjects[grade]) m_EffectObjects[grade]->SetActive(true);
    co_await WaitSeconds(2);
    m_bReturnClick = false;
}

// The first click after a rise with a first reward moves on to the reward box; the next one
// leaves. A drop, or a rise without that reward, leaves on the first click.
void CUIPvpResultWindow::OnClickResultBG() {
    if (m_bReturnClick || !m_RankResult->IsActive()) return;
    if (m_ChangeTierBox->IsActive()) {
        if (m_bChangeTierUp && m_bFirstTierReward) return void(Run(OnStartFristRewardResult()));
        return OnExit();
    }
    if (m_FirstTierRewardBox->IsActive()) OnExit();
}

// The result is left by its buttons only.
bool CUIPvpResultWindow::OnTopSubMenuBackStep() { return true; }

void CUIPvpResultWindow::OnExit() {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    if (tutorial.IsTutorial && tutorial.IsLobbyExit) {
        // The tutorial flag is cleared before the lobby loads, so the tutorial no longer counts as
        // running there.
        tutorial.IsTutorial = false;
        Close();
        CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
        return;
    }
    if (tutorial.IsTutorial) {
        // Any other step of the tutorial leads the player on by itself.
        if (tutorial.IsClearDungeonTutorial()) tutorial.SaveInDungeonResultExit(0, Handle<CUIWindow>(this));
        return;
    }
    // Outside a tutorial the window closes first, then the arena menu opens.
    Close();
    CUIManager::MoveWindow(MENU_STATE::PVP);
}
