/*
 * Fills the result window's panels for modes scored by boss damage or boss health, and handles the
 * buttons that save a team or a score. The Show methods set up a panel and then animate a figure;
 * where a rank follows, it is revealed from that count's completion, so the tween decides the
 * order on screen. Battle figures come from CBattleManager, and the state of each mode from
 * CPlayer or the irregular data. The save handlers may ask the player first, then send a request
 * and do their follow-up in the answer's callback.
 */
#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/guild/guild_records.h"
#include "data/guild/guild_tables.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/messages/singularity_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "ui/battle/contribution_window.h"
#include "ui/battle/result_defeat_info.h"
#include "ui/battle/result_mode_panels.h"
#include "ui/battle/result_window.h"
#include "ui/chase/chase_deck_record.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/controls/tween_group.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/raids/world_boss_team_info.h"
#include "ui/singularity/singularity_records.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

// The score and boss modes' panels of the result, and what their buttons save.

namespace {

using enum DUNGEON_MODE;

/// The boss damage of the battle.
int BossDamage() {
    // Without a battle manager the damage reads as 0, so a panel still fills in and counts to 0.
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager ? manager->BossTotalDamage : 0;
}

int BossLastHP() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager ? manager->BossLastHP : 0;
}

/// Counts a text from 0 in 1 s with thousands separators; `onEnd` follows.
void CountUp(Handle<Object> owner, Handle<Text> text, int64_t end, std::function<void()> onEnd = {}) {
    // The handle is tested on every step: a text that is gone is skipped, while the count still
    // finishes and `onEnd` still runs.
    CUtilUI::TweenInt(owner, 0, end, 1, [text](int64_t value) {
        if (text) text->SetText(CExtension::ToCurrency(value));
    }).OnComplete([onEnd = std::move(onEnd)] {
        // Calling an empty std::function throws, and callers may leave `onEnd` out.
        if (onEnd) onEnd();
    });
}

// The key joins the user and the league's dungeon: user 42 with DungeonID 7 gives
// "WorldBossSaveDeck_42_7". Without a current league the last part is 0. OnBtnWorldBossSave and
// OnClickWorldBossSaveDeck must build the same key, since one reads what the other stores.
std::string WorldBossDeckKey() {
    const CWorldBoss& boss = CPlayer::WorldBoss();
    return Format("WorldBossSaveDeck_{0}_{1}", CPlayer::UserUID(),
                  boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->DungeonID : 0);
}

}  // namespace

// Adds a percentage of the base to the base, dropping any fraction. A base of 1,055 with a rate of
// 15 gives 15,825 / 100 = 158, so 1,213 points.
int64_t CUIResultWindow::EventBossResultPoints(int base, int bonusRate) {
    return int64_t(base) + int64_t(bonusRate) * base / 100;
}

namespace {

std::string Percent(int rate) { return Format("+{0}%", rate); }

// Returns the first row of this condition type whose ConditionValue1 equals `value` exactly, with
// no fallback to a nearby value. Null means that no bonus applies, and callers have to test for
// it.
Row<CEventBossBonusTypeTemplet> BonusRow(CEnums::EventBossBonusConditionType type, int value) {
    for (const Row<CEventBossBonusTypeTemplet> row : EventDungeonTables::Instance().GetEventBossBonusTypeTemplets())
        if (row->ConditionType == type && row->ConditionValue1 == value) return row;
    return nullptr;
}

}  // namespace

// --- Total damage: event challenge and world boss

void CUIResultWindow::ShowTotalDamageInfo(DUNGEON_MODE mode) {
    CExtension::SetActive(m_RankInfo, true);
    // The rank stays hidden until the count below has finished.
    CExtension::SetActive(m_RankImageRoot, false);
    CWorldBoss& worldBoss = CPlayer::WorldBoss();
    if (mode == DM_WORLD_BOSS) {
        // An exercise run gets the next button and no saving; a recorded run gets the save, delete
        // and team buttons instead. In the event challenge these nodes are left as they are.
        CExtension::SetActive(m_ExerciseObject, worldBoss.m_bExerciseDungeon);
        CExtension::SetActive(m_InfoNextButton, worldBoss.m_bExerciseDungeon);
        for (const Handle<Node> button : {m_WorldBossSaveDataButton, m_WorldBossDeleteDataButton, m_WorldBossSaveDeck})
            CExtension::SetActive(button, !worldBoss.m_bExerciseDungeon);
    }
    // Read once and captured, so the rank is looked up with the same figure that the text counts
    // to.
    const int damage = BossDamage();
    CountUp(GetNode(), m_TotalDamageText, damage, Guard([this, mode, damage] {
                CExtension::SetActive(m_RankImageRoot, true);
                int index = 0;
                if (mode == DM_EVENT_CHALLENGE) {
                    const auto rank = EventTables::Instance().GetEventRankChallengeTempletByDamageByEventID(
                        CPlayer::CurrentEventID, damage);
                    // Ranks here start at 1 and images at 0, so rank 3 picks image 2. A missing
                    // row gives 0 - 1, which is raised to image 0.
                    index = std::max((rank ? rank->EventDungeonRank : 0) - 1, 0);
                } else {
                    const CWorldBoss& boss = CPlayer::WorldBoss();
                    const int league = boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->ID : 0;
                    const auto grade = WorldBossTables::Instance().GetWorldBossGradeTemplet(league, damage);
                    // Unlike the event rank, the grade's Rank is used as the image index
                    // unchanged: Rank 3 picks image 3, and no grade picks image 0.
                    index = std::max(grade ? grade->Rank : 0, 0);
                    // Wraps the finished number in the record text, so it has to come after the
                    // count's last write to the same text.
                    if (boss.m_bIsNewRecord)
                        m_TotalDamageText->SetText(GetML("SYS_WORLD_BOSS_NEW_RECORD", m_TotalDamageText->GetText()));
                }
                // Visits every image, so a previously shown one is switched off. An index past the
                // end of the list leaves them all hidden.
                for (size_t i = 0; i < m_RankImages.size(); ++i)
                    CExtension::SetActive(m_RankImages[i], int(i) == index);
            }));
}

// --- The event boss

void CUIResultWindow::ShowEventBossInfo() {
    const int dungeonID = CPlayer::CurrentDungeonID;
    const int maxHP = EventDungeonTables::Instance().GetOpenEventBossMaxHPByDungeonID(dungeonID);
    // The base is the health taken off the boss: 10,000 at most with 2,500 left gives 7,500. A
    // dungeon without a known maximum scores 0, and no negative base arises from it.
    const int base = maxHP < 1 ? 0 : maxHP - BossLastHP();
    const int difficulty = EventDungeonTables::Instance().GetOpenEventBossDifficultyByDungeonID(dungeonID);
    const CDungeonScene* scene = CDungeonScene::Instance();

    CExtension::SetActive(m_EventBossInfo, true);
    m_EventBossDungeonName->SetText(m_DungeonTemplet ? GetML(m_DungeonTemplet->NameIDSymbol) : "");
    m_EventBossTimeText->SetText(CUtilUI::GetTimeTextFromSecond(GetPlaySecond()));
    m_EventBossTurnText->SetText(std::to_string(scene ? scene->UserTurnCount() : 0));
    m_EventBasePointText->SetText(CExtension::ToCurrency(base));
    // All slots are hidden first, because the loop below switches on just the ones it fills.
    CExtension::SetActiveAll(m_EventBossTeamBonusObj, false);

    using enum CEnums::EventBossBonusConditionType;
    // Rates are summed as plain percentages and applied once at the end. Two characters at 10, a
    // difficulty at 20 and a clear at 5 make 45, not a product of separate factors.
    int bonus = 0;
    const auto bossDungeon = EventDungeonTables::Instance().GetEventBossDungeonTemplet(CPlayer::EventBoss().m_EventID);
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    size_t slot = 0;
    if (deck && bossDungeon) {
        for (const Shared<CCharacterData>& character : deck->GetCharacterDataList()) {
            // The filter and the slot's title go by ShowStarUI(), while the bonus row is looked up
            // by Star(); keep the two apart when changing either.
            if (!character || character->ShowStarUI() < 3) continue;
            if (std::ranges::find(bossDungeon->CharIDList, character->ID()) == bossDungeon->CharIDList.end()) continue;
            // The panel has a slot for each bonus character it can show; more are counted without a slot.
            const Row<CEventBossBonusTypeTemplet> row = BonusRow(DBT_BONUS_CHARACTER_STAR, character->Star());
            if (row) bonus += row->BonusRate;
            if (slot >= m_EventBossTeamBonusObj.size()) continue;
            CExtension::SetActive(m_EventBossTeamBonusObj[slot], true);
            // The title and value lists are checked separately, as either may be shorter than the
            // list of slot objects.
            if (slot < m_EventBossTeamBonusTitle.size())
                m_EventBossTeamBonusTitle[slot]->SetText(
                    GetML("SYS_EVENT_BOSS_BONUS_TEXT_CHARACTER_RESULT", character->ShowStarUI(), character->Name()));
            if (slot < m_EventBossTeamBonusValue.size())
                m_EventBossTeamBonusValue[slot]->SetText(row ? Percent(row->BonusRate) : "");
            ++slot;
        }
    }

    // A difficulty below 1 has neither an entrance nor a clear bonus, so both blocks are hidden
    // and character bonuses alone remain.
    if (difficulty < 1) {
        CExtension::SetActive(m_EventBossEntrance, false);
        CExtension::SetActive(m_EventBossClear, false);
    } else {
        CExtension::SetActive(m_EventBossEntrance, true);
        // This text stays when no row fits the difficulty, and no rate is added for it.
        m_EventBossDifficultyTitle->SetText("Level Not Found!");
        if (const auto row = BonusRow(DBT_DUNGEON_MODE, difficulty)) {
            m_EventBossDifficultyTitle->SetText(row->Text());
            m_EventBossDifficultyValue->SetText(Percent(row->BonusRate));
            bonus += row->BonusRate;
        }
        // The clear bonus needs both a boss with no health left and a row for this difficulty; if
        // either is missing the block is hidden.
        const auto clear = BossLastHP() < 1 ? BonusRow(DBT_DUNGEON_MODE_CLEAR, difficulty) : nullptr;
        CExtension::SetActive(m_EventBossClear, bool(clear));
        if (clear) {
            m_EventBossClearTitle->SetText(clear->Text());
            m_EventBossClearValue->SetText(Percent(clear->BonusRate));
            bonus += clear->BonusRate;
        }
    }
    CExtension::SetActive(m_EventBossTotalBonusPoint, bonus >= 1);
    if (bonus >= 1) m_EventBossTotalBonusPointValue->SetText(Percent(bonus));
    // A big boss's points times the bonus go past 32 bits, so the product is taken in 64.
    CountUp(GetNode(), m_EventBossResultPointText, EventBossResultPoints(base, bonus));
}

// --- The guild dungeon and the singularity

Routine CUIResultWindow::RevealRank(Handle<CTweenGroupPlayer> player, Handle<Node> rankBlock, Handle<Image> rankIcon) {
    CExtension::SetActive(rankBlock, true);
    // Play can return no group; the reveal then moves straight on to its next step without
    // waiting.
    if (const Shared<CTweenGroup> text = player->Play("RankText")) co_await text->WaitForCompletion();
    CExtension::SetActive(rankIcon, true);
    if (const Shared<CTweenGroup> icon = player->Play("RankIcon")) co_await icon->WaitForCompletion();
}

void CUIResultWindow::ShowGuildDungeonInfo() {
    CExtension::SetActive(m_InfoRoot, false);
    CExtension::SetActive(m_NextButton, false);
    CExtension::SetActive(m_RetryButton, true);
    CExtension::SetActive(m_GuildDungeonInfo, true);
    CExtension::SetActive(m_GuildDungeonRankImage, false);
    CExtension::SetActive(m_GuildDungeonRankObject, false);
    m_GuildDungeonTitleText->SetText(m_DungeonTemplet ? m_DungeonTemplet->FullName() : "");
    // RevealRank plays these two groups by name later, so they are reset while the rank is still
    // hidden.
    m_GuildDungeonTweenGroupPlayer->Reset("RankText", true);
    m_GuildDungeonTweenGroupPlayer->Reset("RankIcon", true);
    const int damage = BossDamage();
    // The icon is set while its image is hidden, so it is ready when the reveal switches it on.
    // Without a matching level the image keeps the sprite it had.
    if (const auto level =
            GuildTables::Instance().GetGuildDungeonLevelTempletByDamage(CPlayer::GuilDungeonLevelGorupID, damage))
        m_GuildDungeonRankImage->SetSprite(CUICommonSprites::GetIcon(level->RankGrade()));
    // The rank coroutine starts from the count's completion, which keeps the score ahead of the
    // rank.
    CountUp(GetNode(), m_GuildDungeonScoreText, damage, Guard([this] { Run(CoGuildDungeonRank()); }));
}

// The common result steps start after the whole reveal. StartResultInfo is started and not
// awaited, so UpdateAutoContinue is called without waiting for it to end.
Routine CUIResultWindow::CoGuildDungeonRank() {
    co_await RevealRank(m_GuildDungeonTweenGroupPlayer, m_GuildDungeonRankObject, m_GuildDungeonRankImage);
    Run(StartResultInfo());
    UpdateAutoContinue();
}

// Hides the usual ways on (retry, next and next area) and leaves the singularity's own buttons.
// The rank, the record mark and the total are hidden as well, for CoSingularityRank to bring in
// one after the other.
void CUIResultWindow::ShowSingularityInfo() {
    const CSingularity& singularity = CPlayer::Singularity();
    const bool exercise = singularity.m_bExerciseDungeon;
    for (const Handle<Node> node : {m_InfoRoot, m_RetryButtonTicketObject, m_NextButtonTicketObject})
        CExtension::SetActive(node, false);
    CExtension::SetActive(m_NextAreaButton, false);
    CExtension::SetActive(m_NextButton, false);
    CExtension::SetActive(m_RetryButton, false);
    CExtension::SetActive(m_InfoNextButton, false);
    CExtension::SetActive(m_SingularityInfo, true);
    CExtension::SetActive(m_SingularitySaveDeck, true);
    CExtension::SetActive(m_SingularitySaveDataButton, true);
    // OnClickSingularitySave sends no request and ends in OnBtnExit, hence the exit label on this
    // button.
    if (const Handle<CUIButton> save =
            m_SingularitySaveDataButton ? m_SingularitySaveDataButton->GetComponent<CUIButton>() : Handle<CUIButton>())
        save->SetButtonText(GetNetML("SYS_EXIT"));
    for (const Handle<Node> node : {m_SingularityNewRecord, m_SingularityDeleteDataButton, m_SingularityRankObject})
        CExtension::SetActive(node, false);
    CExtension::SetActive(m_SingularityRankImage, false);
    CExtension::SetActive(m_SingularityTotalScoreText, false);
    m_SingularityTitleText->SetText(
        GetML("SYS_SINGULARITY_MAIN_TITLE", m_DungeonTemplet ? m_DungeonTemplet->FullName() : ""));
    m_SingularityTweenGroupPlayer->Reset("RankText", true);
    m_SingularityTweenGroupPlayer->Reset("RankIcon", true);

    const int damage = BossDamage();
    const int singularityID = singularity.m_CurrentSingularityTemplet ? singularity.m_CurrentSingularityTemplet->ID : 0;
    if (const auto grade = ChallengeTables::Instance().GetSingularityGradeTempletByDamage(singularityID, damage))
        m_SingularityRankImage->SetSprite(CUICommonSprites::GetIcon(grade->RankGrade()));
    // An exercise run is not in the stored total.
    const int total = singularity.m_nTotalScore + (exercise ? damage : 0);
    CountUp(GetNode(), m_SingularityScoreText, damage,
            Guard([this, total, damage] { Run(CoSingularityRank(total, total - damage)); }));
}

Routine CUIResultWindow::CoSingularityRank(int total, int startTotal) {
    const CSingularity& singularity = CPlayer::Singularity();
    // An exercise run never counts as a record, even when the record flag is set. The result is
    // kept in a local, so the mark at the start and the message at the end agree.
    const bool newRecord = !singularity.m_bExerciseDungeon && singularity.m_bIsNewRecord;
    if (newRecord) {
        CExtension::SetActive(m_SingularityNewRecord, true);
        co_await WaitSeconds(0.3f);
    }
    co_await RevealRank(m_SingularityTweenGroupPlayer, m_SingularityRankObject, m_SingularityRankImage);
    CExtension::SetActive(m_SingularityTotalScoreText, true);
    m_SingularityTotalScoreText->SetText(std::to_string(startTotal));
    // The common result steps, the auto continue and the record message all wait for the total to
    // finish counting.
    CountUp(GetNode(), m_SingularityTotalScoreText, total, Guard([this, newRecord] {
                Run(StartResultInfo());
                UpdateAutoContinue();
                if (newRecord) CUIManager::Instance().SimpleMessage(GetML("SYS_SINGULARITY_SCORE_NEW_RECORD_MSG"), 2);
            }));
}

// --- The chase

void CUIResultWindow::ShowChaseInfo() {
    // Each lookup depends on the one before it: no irregular data means no boss, and no boss means
    // no chase row. Whatever is missing leaves its part of the panel unfilled.
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
    const auto chase = boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
    CExtension::SetActive(m_ChaseInfo, true);
    if (chase)
        CExtension::SetBossThumbnail(m_ChaseBossThumbnail, StageTables::Instance().GetDungeonTemplet(chase->DungeonID));
    if (boss) {
        const CUIChaseBoardData board(*boss);
        // The panel opens with the health held locally; CoChaseDecreaseHp later drains the text
        // and the gauge from this figure to the refreshed one.
        m_ChaseBossHpTextProgress->SetText(board.FormatBossHPString(irregular->m_CurrentBossHP));
        m_ChaseBossHpSlider->SetValue(board.GetBossHPNormalized(irregular->m_CurrentBossHP));
    }
    CExtension::SetActive(m_ChaseBossKill, false);
    // The first step takes what is known locally. The second, with the tries left and the ranking,
    // follows in CoChaseDecreaseHp once the server has answered.
    m_ResultChase->SetStep1(m_DungeonTemplet, GetPlaySecond(), MVPCharacterID());
    Run(CoChaseDecreaseHp());
}

Routine CUIResultWindow::CoChaseDecreaseHp() {
    // Retrying stays hidden until the play count is known, so each early return below also leaves
    // it hidden.
    CExtension::SetActive(m_RetryButton, false);
    CExtension::SetActive(m_RetryButtonLimitCountObject, false);
    // Each step waits for its answer. A failed one has told the player; the figures stay as they are and the exit
    // buttons remain, so the result never hangs on the server.
    if (!co_await CNetwork::Request(CWebREQ_IrregularChaseSaveDeckInfo())) co_return;
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    const auto before = irregular->GetChaseBossData(irregular->m_CurrentBossUID);
    if (!before) co_return;
    CUIChaseBoardData board(*before);
    const auto chase = IrregularTables::Instance().GetIrregularChaseTemplet(before->ChaseID);
    // Read ahead of the refreshing requests, because the drain animation starts from this value.
    const int previous = irregular->m_CurrentBossHP;
    co_await irregular->RequestIrregularInfo();

    CWebREQ_IrregularChaseBossList list;
    list.GroupID = uint8_t(irregular->m_nCurrentGroupID);
    list.UseRequestLock = false;
    if (!co_await CNetwork::Request(list)) co_return;
    CWebREQ_IrregularChaseBossInfo info;
    info.BossUID = std::to_string(irregular->m_CurrentBossUID);
    info.UseRequestLock = false;
    // The request is kept in a variable, since its result is read again further down for the
    // ranking.
    const auto answer = CNetwork::Request(info);
    if (!co_await answer) co_return;

    // Looked up anew after the requests; `before` still describes the boss as it was.
    const auto boss = irregular->GetChaseBossData(irregular->m_CurrentBossUID);
    if (!boss) co_return;
    // Without a chase row the limit is 0, which rules out a retry.
    const int limit = chase ? chase->MaxJoinCnt : 0;
    const int played = irregular->GetChasePlayCount(before->BossUID);
    const int hp = boss->BossHP;
    // With a limit of 3, 2 plays and health left, the button shows with "1/3". A third play or a
    // dead boss hides both the button and its count.
    const bool retry = played < limit && hp > 0;
    CExtension::SetActive(m_RetryButton, retry);
    CExtension::SetActive(m_RetryButtonLimitCountObject, retry);
    m_RetryButtonLimitCountText->SetText(Format("{0}/{1}", limit - played, limit));
    const std::string me = std::to_string(CPlayer::UserUID());
    const std::vector<WSIrregularUserRankingData>& ranking = answer.Result()->RankingList;
    // The ranking holds user IDs as text, so the player's own ID is converted before the search.
    const auto mine = std::ranges::find(ranking, me, &WSIrregularUserRankingData::UserUID);
    CExtension::SetActive(m_ResultChase, true);
    // A player who is not in the ranking is passed as rank 0, and an empty ranking is passed with
    // a size of 1.
    m_ResultChase->SetStep2(limit - played, limit, mine == ranking.end() ? 0 : mine->Ranking,
                            ranking.empty() ? 1 : int(ranking.size()));
    board.BossHP = hp;
    CDebug::Log(Format("prevHP = {0}  m_boardData.BossHP = {1} , newBossHP = {2}", previous, board.BossHP, hp));
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Infiltrate_Result");
    co_await WaitSeconds(1.2f);

    // Stored before the tween, so the shared data is already current if the animation is cut
    // short.
    irregular->m_CurrentBossHP = hp;
    const int maxHP = board.BossHPMax;
    // Local copies of the handles are captured, so the tween's callback does not go through
    // `this`.
    const Handle<CUIText> text = m_ChaseBossHpTextProgress;
    const Handle<Slider> gauge = m_ChaseBossHpSlider;
    // The flag is shared because the completion callback and the waiting coroutine each hold it,
    // and either may end first.
    const Shared<bool> done = MakeShared<bool>(false);
    CUtilUI::TweenInt(GetNode(), previous, hp, 1, [text, gauge, maxHP](int64_t value) {
        text->SetText(CExtension::ToCurrency(value) + "/" + CExtension::ToCurrency(maxHP));
        // The gauge takes a fraction, so 2,500 of 10,000 sets 0.25; a maximum of 0 empties it and
        // avoids the division.
        gauge->SetValue(maxHP > 0 ? float(value) / float(maxHP) : 0);
    }).OnComplete([done] { *done = true; });
    co_await Until([done] { return *done; });
    // The kill mark and its sound wait for the gauge to finish its fall.
    if (hp == 0) {
        CExtension::SetActive(m_ChaseBossKill, true);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Infiltrate_Result_02");
    }
}

// --- The world boss's saving

void CUIResultWindow::OnBtnWorldBossSave() {
    CWorldBoss& boss = CPlayer::WorldBoss();
    // A battle without damage is turned away before any question, key or request.
    if (boss.m_nBossTempTotalDamage == 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_WORLD_BOSS_RESULT_FAIL_NO_DMG_MSG"), 2);
        return;
    }
    const std::string key = WorldBossDeckKey();
    // True when a team is already saved, or when the offer to save one was made on this device
    // before. Either way the press goes on to the score.
    const bool recorded = boss.GetSaveDeckData() || Preferences().GetInt(key, 0) != 0;
    if (recorded) {
        // With an earlier best damage the score is sent at once; when that is still 0 the player
        // is asked first.
        if (boss.ChallengeMaxDamage != 0) {
            RunSave();
            return;
        }
        CUIMessageBox::QuestionMessage(GetML("SYS_WORLD_BOSS_RESULT_SAVE_TITLE"),
                                       GetML("SYS_WORLD_BOSS_RESULT_SAVE_MSG"))
            ->SetYes(GetML("SYS_WORLD_BOSS_RESULT_SAVE_BTN"))
            ->SetButton(Guard([this](bool yes) {
                if (yes) RunSave();
            }));
        return;
    }
    // The offer to keep the team comes once for each user and league on the device.
    Preferences().SetInt(key, 1);
    const std::string name = boss.m_CurrentWorldBossTemplet ? GetML(boss.m_CurrentWorldBossTemplet->Name) : "";
    // This press ends at the team question whatever the answer is. The key set above makes the
    // next press go on to the score.
    CUIMessageBox::QuestionMessage(GetML("SYS_GUIDE_PVP_07_NAME"), GetML("SYS_POPUP_WORLD_BOSS_SAVE_DECK_01", name))
        ->SetYes(GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN"))
        ->SetButton(Guard([this](bool yes) {
            if (yes) WorldBossSaveDeck();
        }));
}

void CUIResultWindow::RunSave() {
    const CWorldBoss& boss = CPlayer::WorldBoss();
    // Sums over the whole inventory, not just the team. BasicStar decides who counts and
    // ShowStarUI how much: a basic 3 showing 5 adds 5, while a basic 2 showing 5 adds nothing.
    int stars = 0;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character && character->BasicStar() >= 3) stars += character->ShowStarUI();
    CWebREQ_WorldBossComplete request;
    for (const int64_t uid : boss.m_CharacterUIDList) request.Deck.CharList.push_back(std::to_string(uid));
    request.Deck.BattlePower = boss.m_nAllTeamBattlePower;
    request.TotalDamage = boss.m_nBossTempTotalDamage;
    request.TotalStarCount = stars;
    request.ClearTurn = boss.m_nClearTurn;
    // Without a scene the finish type and the auto flag keep the request's own defaults.
    if (const CDungeonScene* scene = CDungeonScene::Instance()) {
        request.FinishType = uint8_t(scene->RequestFinishType);
        request.AutoClear = scene->RequestAutoClear;
    }
    CNetwork::Request(request, Guard([this](Shared<CWebRES_WorldBossComplete>) {
                          // The record flag is read when the answer arrives, not when the request
                          // is sent. For a record, the exit is handed to the message as its
                          // callback; otherwise the window exits directly.
                          if (CPlayer::WorldBoss().m_bIsNewRecord)
                              CUIManager::Instance().SimplePositiveMessage(GetML("SYS_WORLD_BOSS_NEW_RECORD_MSG"),
                                                                           Guard([this] { OnBtnExit(); }), 2);
                          else
                              OnBtnExit();
                      }));
}

// Sends no save request itself: a yes moves on to OnBtnNextReward, and a no leaves the result as
// it is. OnClickSingularityClear uses it too, so a change here affects both modes.
void CUIResultWindow::OnBtnWorldBossClear() {
    CUIMessageBox::QuestionMessage(GetML("SYS_WORLD_BOSS_RESULT_NO_SAVE_BTN"),
                                   GetML("SYS_WORLD_BOSS_RESULT_NO_SAVE_MSG"))
        ->SetYes(GetML("SYS_WORLD_BOSS_RESULT_NO_SAVE_BTN"))
        ->SetButton(Guard([this](bool yes) {
            if (yes) OnBtnNextReward();
        }));
}

void CUIResultWindow::OnClickWorldBossSaveDeck() {
    if (!m_DungeonTemplet || m_DungeonTemplet->DungeonMode != DM_WORLD_BOSS) return;
    const std::string key = WorldBossDeckKey();
    // Saving the team by hand also uses up the one-time offer, so OnBtnWorldBossSave does not ask
    // about it again.
    if (Preferences().GetInt(key, 0) == 0) Preferences().SetInt(key, 1);
    // A team that is already saved is replaced only through the popup's callback; without one, the
    // save goes out directly.
    if (CPlayer::WorldBoss().GetSaveDeckData()) {
        if (const auto popup = CUIManager::Instance().GetUI<CUIWorldBossTeamSavePopup>())
            popup->Open(true, Guard([this] { WorldBossSaveDeck(); }));
        return;
    }
    WorldBossSaveDeck();
}

void CUIResultWindow::WorldBossSaveDeck() {
    CWorldBoss& boss = CPlayer::WorldBoss();
    CWebREQ_WorldBossSaveDeck request;
    request.LeagueID = boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->ID : 0;
    request.Damage = boss.m_nBossTempTotalDamage;
    request.ChainList = boss.GetChainList();
    CNetwork::Request(request, Guard([](Shared<CWebRES_WorldBossSaveDeck>) {
                          CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_COMPLETE_MSG"),
                                                               2);
                          // The local copy is updated in the answer's callback, so it does not run
                          // ahead of the server.
                          CPlayer::WorldBoss().SaveDeck();
                      }));
}

// --- The singularity's saving

void CUIResultWindow::OnClickSingularitySave() {
    const CSingularity& singularity = CPlayer::Singularity();
    // An exercise run or a new record leaves at once. Any other result asks for confirmation, and
    // a refusal keeps the window open.
    if (singularity.m_bExerciseDungeon || singularity.m_bIsNewRecord) {
        OnBtnExit();
        return;
    }
    CUIManager::Instance().MessageBox(GetML("SYS_POPUP_SINGULARITY_RESULT_TITLE"),
                                      GetML("SYS_POPUP_SINGULARITY_RESULT_DESC"), Guard([this](bool confirmed) {
                                          if (confirmed) OnBtnExit();
                                      }));
}

// The singularity asks the world boss's question about leaving without saving the team.
void CUIResultWindow::OnClickSingularityClear() { OnBtnWorldBossClear(); }

void CUIResultWindow::OnClickSingularitySaveDeck() {
    if (!m_DungeonTemplet || m_DungeonTemplet->DungeonMode != DM_MONAD_BATTLE_2) return;
    // The save is filed under a boss group; a value below 1 means there is none, and the press
    // does nothing.
    const int group = CPlayer::Singularity().GetSaveDeckBossGroupID();
    if (group < 1) return;
    if (CPlayer::Singularity().GetSaveDeckData(group)) {
        // A kept team is replaced only once the player has seen it.
        CUIManager::Instance().GetUI<CUISingularityDeckRecordPopup>()->Open(true,
                                                                            Guard([this] { SingularitySaveDeck(); }));
        return;
    }
    SingularitySaveDeck();
}

void CUIResultWindow::SingularitySaveDeck() {
    CSingularity& singularity = CPlayer::Singularity();
    CWebREQ_SingularitySaveDeck request;
    request.BossGroupID = singularity.GetSaveDeckBossGroupID();
    request.Damage = singularity.m_nBossTempTotalDamage;
    request.ChainList = singularity.GetChainList();
    // Members are sent as text next to the chain list. Without a deck the member list goes out
    // empty.
    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck())
        for (const int64_t uid : deck->MemberList) request.Deck.CharList.push_back(std::to_string(uid));
    CNetwork::Request(request, Guard([](Shared<CWebRES_SingularitySaveDeck>) {
                          CUIManager::Instance().SimpleMessage(GetML("SYS_MSG_SINGULARITY_TEAM_SET_SAVE"), 2);
                          // As with the world boss, the local record changes after the answer and
                          // not when the request is sent.
                          CPlayer::Singularity().SaveDeck();
                      }));
}

// --- Saved team records

void CUIResultWindow::OnBtnGuildRaidBattleRecord() {
    const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
    const auto open = [] { CUIGuildRaidDeckRecordPopup::OpenForSelectedBoss(true); };
    // A list that is already loaded opens the popup without a request; otherwise the popup opens
    // from the answer's callback, once its data has been asked for.
    if (raid && raid->m_RaidSaveDeckDataList) return open();
    CNetwork::Request(CWebREQ_GuildRaidSaveDeckInfo(),
                      Guard([open](Shared<CWebRES_GuildRaidSaveDeckInfo>) { open(); }));
}

void CUIResultWindow::OnBtnChaseBattleRecord() {
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    const auto open = [] { CUIManager::Instance().GetUI<CUIChaseDeckRecordPopup>()->Open(true); };
    // Follows the guild raid's pattern. Missing irregular data is treated like a deck that is not
    // loaded, and leads to the request.
    if (irregular && irregular->GetCurrentChaseDeck()) return open();
    CNetwork::Request(CWebREQ_IrregularChaseSaveDeckInfo(),
                      Guard([open](Shared<CWebRES_IrregularChaseSaveDeckInfo>) { open(); }));
}

// --- Contribution

void CUIResultWindow::OnClickContribution() { Run(OpenContribution()); }

// Hides the result behind the contribution popup and restores it when the awaited Open has
// completed. Alpha is used for the main parts, so their nodes stay active meanwhile.
Routine CUIResultWindow::OpenContribution() {
    m_ResultInfoRoot->SetAlpha(0);
    if (m_FailMenu->m_CanvasGroup) m_FailMenu->m_CanvasGroup->SetAlpha(0);
    const DUNGEON_MODE mode = m_DungeonTemplet ? m_DungeonTemplet->DungeonMode : DM_NORMAL;
    const std::vector<Handle<Node>>& kills = m_ResultGuildRaid->m_KillEffectObjects;
    // Taken before the effects are hidden, or it would read false every time. The first object
    // stands for the whole group, which is switched on and off together.
    const bool killShown =
        mode == DM_GUILD_RAID_SUB_BOSS && !kills.empty() && kills.front() && kills.front()->IsActive();
    CExtension::SetActiveAll(kills, false);
    CExtension::SetActive(m_ChaseBossKill, false);

    if (mode == DM_WORLD_BOSS)
        co_await m_ContributionScrollPopup->Open();
    else
        co_await m_ContributionPopup->Open();

    CExtension::SetActiveAll(kills, killShown);
    if (mode == DM_IRREGULAR_CHASE) {
        const Handle<CIrregularData> irregular = CDataManager::IrregularData();
        const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
        // The chase's mark is not remembered like the guild raid's but worked out again from the
        // boss's health, so it also appears if the boss's data shows it dead by now.
        if (boss && boss->BossHP <= 0) CExtension::SetActive(m_ChaseBossKill, true);
    }
    m_ResultInfoRoot->SetAlpha(1);
    if (m_FailMenu->m_CanvasGroup) m_FailMenu->m_CanvasGroup->SetAlpha(1);
}
