/*
 * Runs the singularity hub from the player's CSingularity state and the challenge tables. Opening
 * the hub hides its content and starts a routine that refreshes that state when the server's day
 * has changed, shows and collects rewards one popup after another, and only then fills the screen.
 * UpdateUI passes control to the information panel, which in turn fills the banners for today's
 * and tomorrow's boss. The banners also serve battle records, through a separate entry that starts
 * no countdown. Release follows the same chain down, and it has to reach the banners because they
 * own running routines and a borrowed boss picture.
 */
#include "ui/singularity/singularity_main.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/singularity/singularity_grades.h"
#include "ui/singularity/singularity_mock_battle.h"
#include "ui/singularity/singularity_ranking.h"
#include "ui/singularity/singularity_records.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

namespace {

// Several banner texts are optional in the layout, so a missing one is passed over.
void ShowNodeOf(const Handle<Text>& text, bool shown) {
    if (text) text->GetNode()->SetActive(shown);
}

// A dungeon without a boss among its monsters leaves the name that was there.
void ShowBossName(const Handle<Text>& text, Row<CDungeonTemplet> dungeon) {
    const std::string name = SingularityRules::BossName(dungeon);
    if (text && !name.empty()) text->SetText(name);
}

void OpenBossInfo(Row<CDungeonTemplet> dungeon) {
    // With no dungeon, or none of its monsters a boss, the click does nothing.
    const Shared<CUIMonsterSlotData> boss = dungeon ? ClearDeckHistory::FindBoss(dungeon) : nullptr;
    if (!boss) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(boss->MonsterId, uint8_t(boss->MonsterLevel), 0, {},
                                                                dungeon);
}

}  // namespace

// A null dungeon gives an empty name, which ShowBossName takes as a reason to leave the text
// alone, so callers need no check of their own.
std::string SingularityRules::BossName(Row<CDungeonTemplet> dungeon) {
    return dungeon ? CDungeonDataManager::GetDungeonBossName(dungeon) : std::string();
}

Row<CSingularityGradeTemplet> SingularityRules::NextGrade(int seasonID, int highScore) {
    const auto grade = ChallengeTables::Instance().GetSingularityGradeTempletByDamage(seasonID, highScore);
    // Without a score the grade found is itself the next one to reach, so it is returned
    // unchanged. With a score that reaches rank 3, the lookup below asks for rank 4. A null grade
    // also leaves here, before its rank is read.
    if (!grade || highScore <= 0) return grade;
    return ChallengeTables::Instance().GetSingularityGradeTempletByRank(seasonID, grade->Rank + 1);
}

// --- The boss banner

void CUISingularityBossBanner::SetBanner(const CSingularityDungeonGroupTemplet& group) {
    // A group that names no banner keeps the picture already shown.
    if (!m_BannerImage || group.BossBanner.empty()) return;
    // The load runs over several frames, so an earlier one is stopped first; otherwise the older
    // picture could arrive last and replace the newer.
    m_CoBanner.Stop();
    m_CoBanner =
        CExtension::SetTextureOffFrame(*this, m_BannerImage, std::string(BundleNames::Tex_MonadGate), group.BossBanner);
}

void CUISingularityBossBanner::ShowBoss(Row<CDungeonTemplet> dungeon) {
    if (!m_BossPictureRoot) return;
    const Shared<CUIMonsterSlotData> boss = dungeon ? ClearDeckHistory::FindBoss(dungeon) : nullptr;
    // Without a boss the bust is handed back, so the ring does not go on showing the previous one.
    if (!boss) return CUIFaceIcon::Return(m_BossPicture);
    m_BossPicture =
        CUIFaceIcon::GetFaceIcon(m_BossPicture, boss->MonsterId, FACE_TYPE::LONGTHUMBNAIL, m_BossPictureRoot);
}

// Emptying the handle as well as stopping the routine makes a second call harmless; both
// SetInfoData and Release rely on that.
void CUISingularityBossBanner::StopTimer() {
    if (m_CoSingularityTimer) m_CoSingularityTimer.Stop();
    m_CoSingularityTimer = {};
}

void CUISingularityBossBanner::SetInfoData(bool bNowBoss, Row<CDungeonTemplet> dungeon) {
    // A null dungeon changes nothing: the previous boss, its texts and a running countdown all
    // stay.
    if (!dungeon) return CDebug::LogError("The singularity banner has no dungeon");
    // Kept for the boss information button, which has no other source for its dungeon.
    m_DungeonTemplet = dungeon;
    if (const auto group = ChallengeTables::Instance().GetSingularityDungeonGroupTempletByDungeonID(dungeon->ID))
        SetBanner(*group);
    ShowBoss(dungeon);
    // This comes before the early return for tomorrow's boss, so a banner that changes from
    // today's to tomorrow's does not keep the old countdown. It also keeps two countdowns from
    // writing to the same text when today's boss is set again.
    StopTimer();
    ShowBossName(m_BossNameText, dungeon);
    if (m_TitleText)
        m_TitleText->SetText(
            GetML(bNowBoss ? "SYS_SINGULARITY_CONTENTS_NOW_INFO" : "SYS_SINGULARITY_CONTENTS_NEXT_INFO"));
    ShowNodeOf(m_RemainTimeText, bNowBoss);
    if (!bNowBoss || !m_RemainTimeText) return;

    const DateTime now = CPlayer::ServerTime_RealTime();
    // The end is the start of the server's next day: at 21:30 it lies two and a half hours ahead.
    m_SingularityEndTime = now.Date().AddDays(1);
    if (m_SingularityEndTime > now)
        m_CoSingularityTimer = Run(SingularityTimeChecker());
    else
        m_RemainTimeText->SetText(GetML("SYS_SINGULARITY_PERIOD_END"));
}

Routine CUISingularityBossBanner::SingularityTimeChecker() {
    // Each pass asks the server clock again instead of subtracting a second, so late wake-ups do
    // not add up to a wrong remaining time.
    while (m_SingularityEndTime > CPlayer::ServerTime_RealTime()) {
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText(m_SingularityEndTime - CPlayer::ServerTime_RealTime()));
        co_await WaitSeconds(1);
    }
    // The day has turned: the boss is another one, which the next opening of the hub shows.
    m_RemainTimeText->SetText(GetML("SYS_SINGULARITY_PERIOD_END"));
    // The routine ends by itself here, so its handle is emptied and a later StopTimer finds
    // nothing to stop.
    m_CoSingularityTimer = {};
}

// The record's boss id leads to the group, and the group to both the dungeon and the grade, so one
// missing group leaves all three null.
void CUISingularityBossBanner::SetRankData(const WSSingularityRecordData& record) {
    // A record of a boss that the tables no longer hold still shows its turns and score.
    const auto group = ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(record.BossID);
    const auto dungeon = group ? StageTables::Instance().GetDungeonTemplet(group->DungeonID) : nullptr;
    const auto grade =
        group ? ChallengeTables::Instance().GetSingularityGradeTempletByDamage(group->GroupID, record.Score) : nullptr;
    ShowBossName(m_BossNameText, dungeon);
    if (m_TurnText) m_TurnText->SetText(GetML("SYS_SINGULARITY_BATTLE_TURN", record.Turn));
    // A dash stands in when no grade is found for the score.
    if (m_RankText) m_RankText->SetText(GetML("SYS_SINGULARITY_SCORE_RANK", grade ? grade->RankName : "-"));
    if (m_ScoreText) m_ScoreText->SetText(CExtension::ToCurrency(record.Score));
    // The banner and the bust both come from the group; without it they stay as they were.
    if (!group) return;
    SetBanner(*group);
    ShowBoss(dungeon);
}

void CUISingularityBossBanner::OnClickBossInfoButton() { OpenBossInfo(m_DungeonTemplet); }

void CUISingularityBossBanner::Release() {
    // Once the dungeon is dropped, a click on the boss button finds no boss and opens nothing.
    m_DungeonTemplet = nullptr;
    CUIFaceIcon::Return(m_BossPicture);
    StopTimer();
    m_CoBanner.Stop();
    m_CoBanner = {};
}

// --- The information panel

void CUISingularityInfo::Open() {
    CSingularity& singularity = CPlayer::Singularity();
    m_DungeonTemplet = singularity.DungeonTemplet();
    if (m_nowBossBanner && m_DungeonTemplet) m_nowBossBanner->SetInfoData(true, m_DungeonTemplet);
    if (m_nextBossBanner) {
        const auto next = singularity.NextDungeonTemplet();
        // Tomorrow's banner is hidden when no next dungeon is known, while today's is merely left
        // unfilled.
        m_nextBossBanner->GetNode()->SetActive(bool(next));
        if (next) m_nextBossBanner->SetInfoData(false, next);
    }
    if (m_BossThumbnail) CExtension::SetBossThumbnail(m_BossThumbnail, m_DungeonTemplet);

    const int high = singularity.m_nHighScore;
    // Season 0 stands for having no current season in the lookups below.
    const int season = singularity.m_CurrentSingularityTemplet ? singularity.m_CurrentSingularityTemplet->ID : 0;
    const auto grade = ChallengeTables::Instance().GetSingularityGradeTempletByDamage(season, high);
    const auto next = SingularityRules::NextGrade(season, high);
    // At the top grade there is no next row, so the slots get reward id 0, as the hub's daily
    // slots do on a day without a boss.
    if (next)
        CExtension::SetSlots(m_NextRankRewardSlots, next->RewardID);
    else
        CExtension::SetSlots(m_NextRankRewardSlots, 0);

    m_NowRankText->SetText(GetML("SYS_SINGULARITY_RANKING", singularity.GetMyServerRankingText()));
    m_NowScoreText->SetText(GetML("SYS_SINGULARITY_RANKING_SCORE", CExtension::ToCurrency(high)));
    // The score is tested as well as the grade because the lookup can find a grade for a score of
    // 0, which NextGrade relies on. Without that test, a player who has not scored would appear to
    // hold it already.
    m_NowRankImage->GetNode()->SetActive(high > 0 && grade);
    if (high > 0 && grade) m_NowRankImage->SetSprite(CUICommonSprites::GetIcon(grade->RankGrade()));
    // With no next grade the current grade's sprite is repeated, so the current image has to be
    // set first.
    m_NextRankImage->SetSprite(next ? CUICommonSprites::GetIcon(next->RankGrade()) : m_NowRankImage->GetSprite());
    // The player's own row in the rankings shows the favourite hero, as it is dressed, in the chosen frame.
    if (m_BestUserFrame)
        m_BestUserFrame->SetData(CPlayer::CharacterInventory().FavoriteCharacterUID(), CPlayer::SelectedFrameID);
}

void CUISingularityInfo::Release() {
    if (m_BestUserFrame) m_BestUserFrame->Release();
    if (m_nowBossBanner) m_nowBossBanner->Release();
    if (m_nextBossBanner) m_nextBossBanner->Release();
    if (m_BossThumbnail) m_BossThumbnail->Release();
    CExtension::Release(m_NextRankRewardSlots);
}

// Today's boss, as the banner's button shows it.
void CUISingularityInfo::OnClickBossInfoButton() { OpenBossInfo(m_DungeonTemplet); }

// --- The hub

void CUISingularityMain::Open() {
    // The content stays hidden until CheckRankAndReward ends, so figures from the last visit do
    // not show behind the reward popups.
    m_ContentRoot->SetActive(false);
    OpenUI();
}

void CUISingularityMain::OnOpen() { Run(CheckRankAndReward()); }

std::string CUISingularityMain::GetBgmGroupSound() { return CUIMonadGate::MusicOf(true); }

TextHash CUISingularityMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_SINGULARITY_MAIN_TITLE"); }

void CUISingularityMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_BG};
}

void CUISingularityMain::Release() {
    // The panel passes this on to its banners, which stops the countdown and any picture still
    // loading.
    if (m_SingularityInfo) m_SingularityInfo->Release();
}

// Each wait suspends the routine until the answer or the popup's result is there, so the popups
// come one at a time. The state is refreshed first because the reward checks below read it.
Routine CUISingularityMain::CheckRankAndReward() {
    CSingularity& singularity = CPlayer::Singularity();
    CUIManager& ui = CUIManager::Instance();

    // While the kept day equals the server's, the request is skipped and the state in hand is
    // used.
    if (singularity.m_nCheckDay != CPlayer::ServerTime_RealTime().Day()) {
        CWebREQ_SingularityInfo request;
        request.UseRequestLock = false;
        co_await CNetwork::Request(std::move(request));
    }

    // This reward is already in the player's state, so it needs no request, unlike the two below.
    if (!singularity.GetRankReward().empty()) {
        const auto grade = singularity.GetNowGradeTemplet();
        co_await ui.OpenReward(singularity.GetRankReward())
            ->SetTitle(GetML("SYS_SINGULARITY_RANK_TITLE_02", grade ? grade->RankName : std::string()))
            ->RewardResult();
        // Cleared once the popup has given its result, so the next opening does not show the same
        // reward again.
        singularity.ClearRankReward();
    }

    // One step of the daily reward a visit: the next one waits for the next opening.
    if (singularity.IsEnableGetDailyReward()) {
        const auto answer = co_await CNetwork::Request(CWebREQ_SingularityRewardDaily());
        // No answer, or an empty list, shows no popup, and the routine carries on to the next
        // step.
        if (answer && !answer->ResultInfoList.empty())
            co_await ui.OpenReward(answer->ResultInfoList)
                ->SetTitle(GetML("SYS_SINGULARITY_DAILY_REWARD"))
                ->RewardResult();
    }

    if (singularity.IsEnableRankingReward()) {
        const auto answer = co_await CNetwork::Request(CWebREQ_SingularityRewardRanking());
        if (answer && !answer->ResultInfoList.empty())
            co_await ui.OpenReward(answer->ResultInfoList)
                ->SetTitle(GetML("SYS_SINGULARITY_DAILY_RANKING_REWARD"))
                ->RewardResult();
    }

    // No branch above returns early, so the hub appears even when a reward request brings back
    // nothing.
    m_ContentRoot->SetActive(true);
    UpdateUI();
}

void CUISingularityMain::UpdateUI() {
    CSingularity& singularity = CPlayer::Singularity();
    m_DungeonTemplet = singularity.DungeonTemplet();
    if (m_PlayCountText)
        m_PlayCountText->SetText(
            GetML("SYS_SINGULARITY_ENTRY_COUNT", singularity.RemainPlayCount(), singularity.MaxPlayCount()));
    // A day without a boss hides the panel and the boss image and empties the daily slots. The
    // play count is set before this point, so it shows either way.
    if (!m_DungeonTemplet) {
        m_SingularityInfo->GetNode()->SetActive(false);
        if (m_BossImage) m_BossImage->GetNode()->SetActive(false);
        CExtension::SetSlots(m_DailyRewardSlots, 0);
        m_BossNameText->SetText(GetML("SYS_EMPTY"));
        return;
    }

    m_SingularityInfo->GetNode()->SetActive(true);
    m_SingularityInfo->Open();
    ShowBossName(m_BossNameText, m_DungeonTemplet);
    if (m_BossImage) {
        const auto group = singularity.m_CurrentSingularityDungeonGroupTemplet;
        const auto sprite = group && !group->BossThumbnail.empty()
                                ? CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_MONSTER,
                                                                          group->BossThumbnail, false)
                                : nullptr;
        // A missing sprite hides the image, so the boss of an earlier update does not linger.
        m_BossImage->GetNode()->SetActive(bool(sprite));
        if (sprite) m_BossImage->SetSprite(sprite);
    }
    CExtension::SetSlots(m_DailyRewardSlots, singularity.DailyRewardID());
    // The slots are marked together, not step by step: with two daily rewards left none is marked,
    // and at 0 every active slot is. The slots are filled first because the loop passes over
    // inactive ones.
    const bool allTaken = singularity.RemainDailyRewardCount() == 0;
    for (const Handle<CUIItemThumbnailSlot>& slot : m_DailyRewardSlots)
        if (slot && slot->GetNode()->IsActive()) slot->SetRewardComplete(allTaken);
}

void CUISingularityMain::OnClickBossRank() { CUIManager::Instance().GetUI<CUISingularityBossRank>()->Open(); }

void CUISingularityMain::OnClickRank() {
    // The ranking window opens from the answer's callback, not on the click itself, so the list
    // has been requested and answered before it shows.
    CNetwork::Request(CWebREQ_SingularityRankingList(), Guard([](Shared<CWebRES_SingularityRankingList>) {
                          CUIManager::Instance().GetUI<CUISingularityRanking>()->Open();
                      }));
}

// Equipment grown as far as it goes opens its singularity here, beside the fights that give its materials.
void CUISingularityMain::OnClickEquipGrowth() { CUIManager::MoveWindow(MENU_STATE::MONADGATE_SINGULARITY_EQUIP); }

void CUISingularityMain::OnClickRecord() { CUIManager::Instance().GetUI<CUISingularityBattleRecord>()->Open(); }

void CUISingularityMain::OnClickMockBattle() {
    CUIManager::Instance().GetUI<CUISingularityMockBattle>()->Open(MENU_STATE::MONADGATE_SINGULARITY);
}

void CUISingularityMain::OnClickTeam() {
    // Without today's boss the id is 0, for which the manager keeps and makes no record: nothing opens.
    const int dungeonID = CPlayer::Singularity().DungeonID();
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    auto progress = dungeons.GetDungeonData(dungeonID);
    // Without a record for this boss, one with no mission cleared is stored and then read back. If
    // the manager still has none, the check below leaves the team window closed.
    if (!progress) {
        dungeons.SetDungeonNextData(dungeonID, WSDungeonData{.DungeonID = dungeonID, .MissionClear = {0, 0, 0}});
        progress = dungeons.GetDungeonData(dungeonID);
    }
    if (progress) CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenSingularity(progress, false);
}
