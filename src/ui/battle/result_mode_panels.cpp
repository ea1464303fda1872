/*
 * Fills the result panels of the guild raid and the chase: fixed texts are set at once, and the
 * counts follow from coroutines after two seconds. For the raid, Set stores the counts as pending
 * values, and PlayCounts starts them once the node is active in the tree, called either by Set
 * itself or later by OnEnable. The chase panel is filled in two steps, and the second starts its
 * count directly. Both panels use one tween helper, and both read their damage tally from shared
 * battle or player data, taking 0 when that data is absent.
 */
#include "ui/battle/result_mode_panels.h"

#include "assets/sound_manager.h"
#include "battle/rules/battle_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/guild/guild_records.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/irregular_data.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <cmath>

// The panels of the guild raid and the chase in the result window.

namespace {

std::string CharacterName(int characterID) {
    const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return templet ? GetML(templet->NameIDSymbol) : "";
}

std::string Amount(int64_t value) { return CExtension::ToCurrency(value); }

/// The battle's own tally of the damage dealt to the raid boss.
int BattleRaidDamage() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager ? manager->GuildRaidBossTotalDamage : 0;
}

int ChaseDamage() {
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    return irregular ? irregular->m_BossTotalDamage : 0;
}

/// Counts a text up over 0.7 s, in whole amounts.
void CountText(Handle<Object> owner, Handle<Text> text, float from, float to, std::function<void()> onEnd) {
    // The handle is tested on each tick, so an empty one is skipped while the tween still reaches
    // onEnd. The cast drops the fraction: 12.9 shows as 12.
    CUtilUI::TweenFloat(owner, from, to, 0.7f, [text](float value) {
        if (text) text->SetText(Amount(int64_t(value)));
    }).OnComplete([onEnd = std::move(onEnd)] {
        if (onEnd) onEnd();
    });
}

}  // namespace

// --- The guild raid

void CUIResultGuildRaid::TweenTextValue(Handle<Text> text, float from, float to, std::function<void()> onEnd) {
    CountText(GetNode(), text, from, to, std::move(onEnd));
}

void CUIResultGuildRaid::Set(Row<CDungeonTemplet> dungeon, int playSeconds, int mvpCharacterID, int totalDamage,
                             int finishPoint, int totalPoints, int remainHP) {
    const int battle = BattleRaidDamage();
    // The server reports less than the battle tallied when the boss had less left than was dealt.
    if (totalDamage != battle) CUIManager::Instance().MessageBox(GetML("SYS_GUILD_RAID_OVER_POINT_GET_FAILED_MES"));

    CExtension::SetActiveAll(m_KillEffectObjects, false);
    // A null dungeon row leaves this false, so the panel then takes the main boss's layout.
    const bool sub = dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS;
    m_SubBossObject->SetActive(sub);
    m_MainBossObject->SetActive(!sub);
    m_PointRateObject->SetActive(!sub);

    CGuild& guild = CPlayer::Guild();
    const Shared<CGuildRaidInfo>& raid = guild.m_RaidInfo;
    const Shared<CGuildRaidBossInfo> boss = raid ? raid->m_SelectBoss : nullptr;
    const int grade = boss ? boss->Grade : 0;
    m_DungeonNameText->SetText(dungeon ? Format(dungeon->FullName(), grade) : "");
    m_MVPNameText->SetText(CharacterName(mvpCharacterID));
    m_TimeText->SetText(CUtilUI::GetTimeTextFromSecond(playSeconds));
    // When the two figures differ, the gap follows in brackets: 900 reported against a tally of
    // 1000 gives 900 and -100. The subtraction is done in 64 bits, so it cannot overflow.
    m_TotalDamageText->SetText(totalDamage == battle
                                   ? Amount(totalDamage)
                                   : Format("{0}({1})", Amount(totalDamage), Amount(int64_t(totalDamage) - battle)));
    m_FinishPotinText->SetText(Amount(finishPoint));
    m_TotalPointText->SetText("");
    std::string title = GetML("SYS_GUILD_RAID_TOTAL_POINT");
    if (guild.m_bExerciseDungeon) title += GetML("SYS_PRACTICE_BATTLE");
    m_TotalPointTitleText->SetText(title);
    // Only stored here; the text stays blank until CoDelayedPoints counts it up. A second Set
    // before the panel shows replaces the value.
    m_PendingPoints = totalPoints;
    // Drops a health count left from an earlier sub boss, so that a main boss's result cannot play
    // it.
    m_PendingHp.reset();
    guild.m_KillSubBossInfo = nullptr;

    if (!sub) {
        if (raid) raid->SetGeisPointRateText(m_GeisRateText);
        m_SelectGeisScrollView->SetData(raid ? raid->m_SelectGeisIDs() : std::vector<int>());
        PlayCounts();
        return;
    }
    const int maxHP = boss && boss->m_GradeTemplet ? boss->m_GradeTemplet->BossMonsterHP : 0;
    // Read before the kill branch below writes 0 to the same field; the bar needs the old health
    // as its starting point.
    const int start = boss ? boss->m_nRemainHP : 0;
    // A difference in damage counts as a kill even when remainHP is not 0.
    const bool killed = remainHP == 0 || totalDamage != battle;
    if (boss) m_BossThumbnail->SetData(boss->m_nCharacterID, boss->m_nCharacterLevel, 0, 0);
    const float startRate = maxHP > 0 ? float(start) / float(maxHP) : 0;
    m_CurrentHpRateImage->SetValue(startRate);
    m_HPText->SetText(Format("{0}/{1}", Amount(start), Amount(maxHP)));
    const int gradeNumber = boss && boss->m_GradeTemplet ? boss->m_GradeTemplet->Grade : 0;
    m_SubBossNameGradeText->SetText(
        Format("{0}({1})", boss ? boss->m_strCharacterName : "", GetML("SYS_GUILD_RAID_GRADE", gradeNumber)));
    // 250 left of 1000 gives 0.25. A kill or an unknown maximum gives 0, which also avoids
    // dividing by zero.
    const float endRate = killed || maxHP <= 0 ? 0 : float(remainHP) / float(maxHP);
    if (killed && boss) {
        // The guild shares the same boss record, so the 0 written next is seen through both. A sub
        // boss that survives is not changed here.
        guild.m_KillSubBossInfo = boss;
        boss->m_nRemainHP = 0;
    }
    m_PendingHp = HpCount{startRate, endRate, maxHP, killed};
    PlayCounts();
}

void CUIResultGuildRaid::PlayCounts() {
    // Returning before the exchanges keeps the pending values, so OnEnable can still find them.
    if (!GetNode()->IsActiveInTree()) return;
    // The exchange empties the value before the routine starts, so enabling the panel again does
    // not replay the count.
    if (const auto points = std::exchange(m_PendingPoints, std::nullopt)) Run(CoDelayedPoints(*points));
    if (const auto hp = std::exchange(m_PendingHp, std::nullopt))
        Run(CoSubBossHp(hp->Start, hp->End, hp->MaxHP, hp->Killed));
}

Routine CUIResultGuildRaid::CoDelayedPoints(int totalPoints) {
    co_await WaitRealSeconds(2);
    TweenTextValue(m_TotalPointText, 0, float(totalPoints));
}

Routine CUIResultGuildRaid::CoSubBossHp(float start, float end, int maxHP, bool killed) {
    co_await WaitRealSeconds(2);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Guild_Raid_Sub_Boss_HP");
    const Handle<Slider> bar = m_CurrentHpRateImage;
    const Handle<Text> text = m_HPText;
    const Shared<bool> done = MakeShared<bool>(false);
    CUtilUI::TweenFloat(GetNode(), start, end, 0.7f, [bar, text, maxHP](float value) {
        bar->SetValue(value);
        // The number is worked out from the bar's rate, so the two move together: a rate of 0.5
        // with a maximum of 2000 shows 1000 of 2000.
        text->SetText(Format("{0}/{1}", Amount(int64_t(float(maxHP) * value)), Amount(maxHP)));
    }).OnComplete([done] { *done = true; });
    // The shared flag turns the end of the tween into something the routine can wait for, so the
    // kill effects and their sound come only after the bar has drained.
    co_await Until([done] { return *done; });
    CExtension::SetActiveAll(m_KillEffectObjects, killed);
    if (killed) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Guild_Raid_Sub_Boss_Kill");
}

// --- The chase

void CUIResultChase::TweenTextValue(Handle<Text> text, float from, float to, std::function<void()> onEnd) {
    CountText(GetNode(), text, from, to, std::move(onEnd));
}

void CUIResultChase::SetStep1(Row<CDungeonTemplet> dungeon, int playSeconds, int mvpCharacterID) {
    m_MVPNameText->SetText(CharacterName(mvpCharacterID));
    m_DungeonNameText->SetText(dungeon ? GetML(dungeon->NameIDSymbol) : "");
    m_TimeText->SetText(CUtilUI::GetTimeTextFromSecond(playSeconds));
    m_TotalDamageText->SetText(Amount(ChaseDamage()));
}

void CUIResultChase::SetStep2(int firstCount, int limit, int ranking, int attackers) {
    m_LimitCount->SetText(Format("{0}/{1}", firstCount, limit));
    // A rank is shown only when the server gave one and the player dealt damage; otherwise a fixed
    // text takes its place.
    m_Ranking->SetText(ranking == 0 || ChaseDamage() == 0 ? GetML("SYS_IRR_CHASE_62")
                                                          : Format("{0}/{1}", ranking, attackers));
    Run(CoDelayedDamage());
}

Routine CUIResultChase::CoDelayedDamage() {
    co_await WaitRealSeconds(2);
    // The damage is read again after the wait, and the count starts from 0 over the total that
    // SetStep1 had already put there.
    TweenTextValue(m_TotalDamageText, 0, float(ChaseDamage()));
}
