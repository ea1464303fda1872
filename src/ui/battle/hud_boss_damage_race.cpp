/*
 * Drives the boss gauge in the modes that score damage dealt instead of the boss's remaining HP. A
 * set-up method takes the first damage range from the boss's data, and SetBossDamage then counts
 * the shown damage up to the new total. A step that passes the top of the range calls
 * SetBossGaugeLevelUp, which finds the level's row for the current mode and replaces the range.
 * m_nStartDamage and m_nEndDamage are shared by all of them and have to be set before
 * SetBossDamageText draws a fill. A top below 1 marks the last level.
 */
#include "base/format.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/guild/guild_records.h"
#include "data/guild/guild_tables.h"
#include "data/items/reward_tables.h"
#include "engine/tween/tweens.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/monster_data.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/controls/text.h"
#include "ui/display/display_lists.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a scene or a dungeon record the mode counts as DM_NORMAL, for which SetBossGaugeLevelUp
// returns before it changes anything.
DUNGEON_MODE RaceMode() {
    const auto* scene = HudAccess::Scene();
    return scene && scene->DungeonTemplet ? scene->DungeonTemplet->DungeonMode : DUNGEON_MODE::DM_NORMAL;
}

// Null both for a missing boss and for one whose data is of another class; the set-up methods stop
// at that point.
const CCustomBossData* BossDataOf(const CCharacterBattle* boss) {
    return boss ? dynamic_cast<const CCustomBossData*>(boss->CharacterData.Get()) : nullptr;
}

/// The share of a level's damage dealt so far. A level without width is full once reached. The last level, whose
/// top is 0, comes out below nothing and so leaves the delayed bar empty.
float LevelFill(int value, int start, int end) {
    // Tested first, because a range without width would divide by zero below.
    if (end == start) return value >= end ? 1.f : 0.f;
    // In a range from 1000 to 3000 a value of 1500 gives 500 / 2000 = 0.25. The clamp holds the
    // bar at full when SetBossDamage passes a total that lies beyond the current level.
    return std::clamp(float(double(value - start) / double(end - start)), 0.f, 1.f);
}

// The row can be null, so callers test it before they read the league's ID.
Row<CWorldBossLeagueTemplet> League() { return CPlayer::WorldBoss().m_CurrentLeagueTemplet; }

/// The box that a guild dungeon level gives: the first item among the display items of the group of the first entry
/// of the reward's first fixed group, counted as that entry's most. Nothing when the group shows no item.
void ShowLevelRewardBox(CHudGuildDungeonInfo& panel, int rewardID) {
    const Row<CRewardTemplet> reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    // Each early return here comes before the call to the panel, which then keeps the reward it
    // showed.
    if (!reward || reward->StaticGroupIDList.empty()) return;
    const CRewardGroupData& groups = CRewardGroupData::Instance();
    const RowList<CRewardGroupTemplet>& entries = groups.GetAllRewardItems(reward->StaticGroupIDList.front());
    if (entries.empty()) return;
    const Row<CRewardGroupTemplet> first = entries.front();
    DisplayItemList items;
    for (const Row<CRewardGroupTemplet> entry : groups.GetAllRewardItems(first->GroupID))
        CUtilUI::GetDisplayItemsFromRewardType(entry->Type, entry->TypeID, entry->MaxCount, items,
                                               entry->RewardGroupExpansionID);
    const auto box = std::ranges::find(items, UI_REWARD_ITEM_TYPE::UIT_ITEM, &CUIDisplayItem::m_eRewardItemType);
    if (box == items.end()) return;
    CDebug::LogWarning(Format("rewardGroupTemplet.MaxCount : {0}", first->MaxCount));
    panel.ShowReward((*box)->m_nTempletID, first->MaxCount);
}

}  // namespace

// The text is built in a member string that is cleared first, so its buffer serves again at each
// step of the count; the caller gets a copy.
std::string CHudBossGauge::GetDamageText(int _nCurr, int _nMax) {
    m_DamageGageString.clear();
    m_DamageGageString += CExtension::ToCurrency(_nCurr);
    m_DamageGageString += '/';
    m_DamageGageString += CExtension::ToCurrency(_nMax);
    return m_DamageGageString;
}

void CHudBossGauge::SetBossDamageText(int _nCurrentDamage) {
    const std::string digits = CExtension::ToCurrency(_nCurrentDamage);
    // The last level has no top to measure against, so the text is the bare number and the line's
    // fill is left alone. After SetBossGaugeLevelUp that fill is full.
    if (m_nEndDamage < 1) {
        if (m_GuildDungeonDamageText) m_GuildDungeonDamageText->SetText(digits);
    } else {
        if (CurrentHPIndex >= 0 && CurrentHPIndex < int(m_HPGaugeList.size()))
            m_HPGaugeList[CurrentHPIndex]->SetFillAmount(LevelFill(_nCurrentDamage, m_nStartDamage, m_nEndDamage));
        if (m_GuildDungeonDamageText) m_GuildDungeonDamageText->SetText(GetDamageText(_nCurrentDamage, m_nEndDamage));
    }
    if (m_GuildDungeonInfo) m_GuildDungeonInfo->DamageText(digits);
    if (m_EventChallengeInfo) m_EventChallengeInfo->DamageText(digits);
    // Needs no test of the mode, since the call returns at once while the change gauge is
    // inactive.
    SetChangeWorldBossGauge(_nCurrentDamage, m_nChangeWorldBossMaxDamage);
}

void CHudBossGauge::SetGuildDungeonBoss(bool) {
    const auto* data = BossDataOf(m_Boss.Get());
    if (!data) return;
    // The range is read first because the text below is made from it.
    std::tie(m_nStartDamage, m_nEndDamage) = data->GetDamageRange();
    // Cleared even for a boss that starts on its last level: its range ends at 0, so the first
    // damage above 0 passes the top and SetBossGaugeLevelUp sets the flag.
    m_bLastLevelReached = false;
    if (m_GuildDungeonDamageText) {
        m_GuildDungeonDamageText->GetNode()->SetActive(true);
        // A boss that starts on its last level shows what the battle has dealt it so far.
        const auto manager = CBattleManager::Instance();
        const int dealt = manager ? manager->BossTotalDamage : 0;
        m_GuildDungeonDamageText->SetText(m_nEndDamage < 1 ? CExtension::ToCurrency(dealt)
                                                           : GetDamageText(m_nStartDamage, m_nEndDamage));
    }
    // A race starts with empty bars that fill with the damage, the reverse of an HP gauge.
    if (CurrentHPIndex >= 0 && CurrentHPIndex < int(m_HPGaugeList.size()))
        m_HPGaugeList[CurrentHPIndex]->SetFillAmount(0);
    m_HPGaugeDelay->SetFillAmount(0);
    if (m_GuildDungeonInfo) m_GuildDungeonInfo->SetRank(0, true, RANK_GRADE::C);
}

void CHudBossGauge::SetEventChllangeBoss() {
    const auto* data = BossDataOf(m_Boss.Get());
    if (!data) return;
    std::tie(m_nStartDamage, m_nEndDamage) = data->GetDamageRange();
    m_bLastLevelReached = false;
    m_HPGaugeDelay->SetFillAmount(0);
    if (m_GuildDungeonDamageText) m_GuildDungeonDamageText->GetNode()->SetActive(true);
    // Drawing the start of the range empties the line and, for a level with a top, writes start
    // and top as the text.
    SetBossDamageText(m_nStartDamage);
    if (m_EventChallengeInfo)
        m_EventChallengeInfo->SetRank(0, true,
                                      RaceMode() == DUNGEON_MODE::DM_MONAD_BATTLE_2 ? RANK_GRADE::E : RANK_GRADE::NONE);
    if (RaceMode() != DUNGEON_MODE::DM_WORLD_BOSS) return;
    const auto league = League();
    if (!league) return;
    // The grade for a damage of 0 gives the first maximum; SetBossGaugeLevelUp replaces it as the
    // grades change.
    if (const auto grade = WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, 0))
        WorldBossMaxHP = grade->MaxHP;
    // Kept in a member because SetBossDamageText passes it on with every new damage.
    m_nChangeWorldBossMaxDamage = league->ChangeTargetDamage;
    SetChangeWorldBossGaugeActive(league->IsChangeBoss(), 0, m_nChangeWorldBossMaxDamage);
    if (m_EventChallengeInfo)
        m_EventChallengeInfo->SetSpecialAttackInfo(league->AttackerCharacterID,
                                                   CPlayer::WorldBoss().m_nSpecialAttackDamage);
}

void CHudBossGauge::SetBossDamage(int _nTotalDamage) {
    // The delayed bar jumps to the new total at once, while the line in front follows with the
    // count.
    m_HPGaugeDelay->SetFillAmount(LevelFill(_nTotalDamage, m_nStartDamage, m_nEndDamage));
    // An earlier count may still be running. It is dropped, and the new one goes on from the
    // damage it had reached, so the number does not jump.
    DamageTween.Kill();
    const int from = m_nCurrentBossDamage;
    // The count runs on the share of the way, not on the damage itself: a single-precision damage past sixteen
    // million loses its last digits, and with them the step that passes a level's top.
    DamageTween = Tweens::Value(GetNode(), 0, 1, 1, Guard([this, from, _nTotalDamage](float share) {
                                    // From 1000 to a total of 5000, a share of 0.25 gives 1000 +
                                    // 4000 * 0.25 = 2000. The difference is taken in 64 bits and
                                    // scaled in double precision, which holds every int exactly.
                                    m_nCurrentBossDamage =
                                        int(from + std::llround(double(int64_t(_nTotalDamage) - from) * double(share)));
                                    // A damage equal to the top still belongs to the level and
                                    // shows a full line; only one above it moves on. The change of
                                    // level comes before the text, so that the same step is drawn
                                    // against the new range.
                                    if (m_nCurrentBossDamage > m_nEndDamage && !m_bLastLevelReached)
                                        SetBossGaugeLevelUp(m_nCurrentBossDamage);
                                    SetBossDamageText(m_nCurrentBossDamage);
                                }))
                      .SetEase(Ease::Linear)
                      .OnComplete(Guard([this, _nTotalDamage] { SetBossDamageText(_nTotalDamage); }));
}

// Each mode finds its row in its own table: the guild dungeon by the level that the boss's data
// reports, the others by the damage. Searching by damage lands on the right level even when one
// step of the count skips several. What follows the switch needs only the common part of the row.
void CHudBossGauge::SetBossGaugeLevelUp(int _nCurrentDamage) {
    Row<CCustomBossLevelTemplet> level;
    switch (RaceMode()) {
        case DUNGEON_MODE::DM_GUILD_DUNGEON: {
            const auto* data = BossDataOf(m_Boss.Get());
            // The level of the player's guild dungeon that the boss has reached.
            const auto row = data ? GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(
                                        CPlayer::GuilDungeonLevelGorupID, data->Level())
                                  : nullptr;
            if (row && m_GuildDungeonInfo) {
                ShowLevelRewardBox(*m_GuildDungeonInfo, row->RewardID);
                m_GuildDungeonInfo->SetRank(row->Rank, true, row->RankGrade());
            }
            level = row;
            break;
        }
        case DUNGEON_MODE::DM_EVENT_CHALLENGE: {
            const auto row = EventTables::Instance().GetEventRankChallengeTempletByDamageByEventID(
                CPlayer::CurrentEventID, _nCurrentDamage);
            if (row && m_EventChallengeInfo)
                m_EventChallengeInfo->SetRank(row->EventDungeonRank, true, RANK_GRADE::NONE);
            level = row;
            break;
        }
        case DUNGEON_MODE::DM_WORLD_BOSS: {
            const auto league = League();
            const auto row =
                league ? WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, _nCurrentDamage) : nullptr;
            if (row) {
                if (m_EventChallengeInfo) {
                    // The panel gets one more than the row's rank, so a row with rank 2 sends 3.
                    m_EventChallengeInfo->SetRank(row->Rank + 1, true, RANK_GRADE::NONE);
                    m_EventChallengeInfo->SetSpecialAttackInfo(league->AttackerCharacterID,
                                                               CPlayer::WorldBoss().m_nSpecialAttackDamage);
                }
                WorldBossMaxHP = row->MaxHP;
            }
            level = row;
            break;
        }
        case DUNGEON_MODE::DM_MONAD_BATTLE_2: {
            const auto row = ChallengeTables::Instance().GetSingularityGradeTempletByDamage(
                CPlayer::Singularity().m_nSingularityID, _nCurrentDamage);
            if (row && m_EventChallengeInfo) m_EventChallengeInfo->SetRank(row->Rank + 1, true, row->RankGrade());
            level = row;
            break;
        }
        // Other modes have no levels of damage, so their range, name and bars stay as they are.
        default: return;
    }
    // The old range stays when no row is found, so a later step beyond the same top searches
    // again.
    if (!level) {
        CDebug::LogError(
            Format("Not found rank. event id : {0}, damage : {1}", CPlayer::CurrentEventID, _nCurrentDamage));
        return;
    }
    // The start lies one below the level's least damage, which makes it the top of a level that
    // ends just before. With 1001 to 2000 the range is 1000 to 2000, and a damage of 1500 fills
    // half.
    m_nStartDamage = level->MinDamage - 1;
    m_nEndDamage = level->MaxDamage;
    // With a top of 0 any damage would count as passed; the flag keeps the count from changing
    // level again at every step.
    m_bLastLevelReached = level->MaxDamage < 1;
    if (m_CharName && m_Boss && m_Boss->CharacterData)
        m_CharName->SetText(
            Format("Lv.{0} {1}", level->BaseLevel, GetML(m_Boss->CharacterData->Templet->NameIDSymbol)));
    if (m_BossLvUpEffect) {
        // Switched off first, so that an effect still up from the previous level is activated
        // anew.
        m_BossLvUpEffect->SetActive(false);
        m_BossLvUpEffect->SetActive(true);
    }
    // A tween still moving the delayed bar would write over the fill set below.
    if (m_HPDelayGaugeTween) m_HPDelayGaugeTween.Complete();
    // The last level stays full, as SetBossDamageText no longer moves its line. Other levels start
    // empty and get their share from the text call that follows in the same step.
    const float fill = level->MaxDamage < 1 ? 1.f : 0.f;
    if (CurrentHPIndex >= 0 && CurrentHPIndex < int(m_HPGaugeList.size()))
        m_HPGaugeList[CurrentHPIndex]->SetFillAmount(fill);
    m_HPGaugeDelay->SetFillAmount(fill);
}

void CHudBossGauge::SetChangeWorldBossGaugeActive(bool _bActive, int _nCurrent, int _nMax) {
    if (!m_ChangeWorldBossGaugeObject) return;
    // Activated before the values are set, because SetChangeWorldBossGauge ignores an inactive
    // object.
    m_ChangeWorldBossGaugeObject->SetActive(_bActive);
    if (_bActive) SetChangeWorldBossGauge(_nCurrent, _nMax);
}

void CHudBossGauge::SetChangeWorldBossGauge(int _nCurrent, int _nMax) {
    if (!m_ChangeWorldBossGaugeObject || !m_ChangeWorldBossGaugeObject->IsActive()) return;
    // The bar stops at full but the text does not: 1200 of 1000 fills the bar and still reads
    // 1200. A maximum of 0 leaves the bar empty.
    if (m_ChangeWorldBossGaugeImage)
        m_ChangeWorldBossGaugeImage->SetFillAmount(_nMax > 0 ? std::clamp(float(_nCurrent) / float(_nMax), 0.f, 1.f)
                                                             : 0.f);
    if (m_ChangeWorldBossGaugeText)
        m_ChangeWorldBossGaugeText->SetText(
            Format("{0} / {1}", CExtension::ToCurrency(_nCurrent), CExtension::ToCurrency(_nMax)));
}

void CHudBossGauge::SetWorldBossChangeBoss(CCharacterBattle* boss) {
    // The common set-up runs first and resets rank, bars and texts; the lines below then put in
    // the damage that the new boss's data already carries.
    SetBossData(boss);
    const auto* data = BossDataOf(boss);
    if (!data) return;
    std::tie(m_nStartDamage, m_nEndDamage) = data->GetDamageRange();
    m_bLastLevelReached = false;
    m_HPGaugeDelay->SetFillAmount(0);
    if (m_GuildDungeonDamageText) m_GuildDungeonDamageText->GetNode()->SetActive(true);
    const auto league = League();
    const auto row =
        league ? WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, data->m_TotalDamage) : nullptr;
    if (row && m_EventChallengeInfo) m_EventChallengeInfo->SetRank(row->Rank, false, RANK_GRADE::NONE);
    // Sets the range that fits the carried damage, which the next call needs for its fill and
    // text.
    SetBossGaugeLevelUp(data->m_TotalDamage);
    SetBossDamageText(data->m_TotalDamage);
    if (row) WorldBossMaxHP = row->MaxHP;
    Show();
}
