/*
 * Shows both sides' health in battles between players, with one gauge for the arena and one for
 * real-time matches, both built from the same part for a single side. Initialize hides a gauge,
 * Show fills it from the match data, and UpdateHP then moves the bars, with side 0 as the user's.
 * The arena gauge adds a penalty skill that counts turns; the real-time one adds field skills,
 * team buffs and a command countdown that Update refreshes. Each gauge has one tooltip, shared by
 * its different buffs, so a handler must fill it anew when showing it.
 */
#include "ui/battle/hud_pvp_gauge.h"

#include "base/format.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/arena_records.h"
#include "data/pvp/pvp_tables.h"
#include "data/pvp/realtime_records.h"
#include "engine/ui/image.h"
#include "features/arena/match_data.h"
#include "features/arena/pvp_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/controls/text.h"
#include "ui/controls/tween.h"
#include "ui/display/icons.h"
#include "ui/team/skill_tooltip.h"

#include <algorithm>
#include <cmath>

namespace {

// The stage marks and the arena gauge take turns: Show hides the marks at once, and Hide brings
// them back when its slide has finished.
void ShowStageMarks(bool show) {
    const auto hud = HudAccess::Hud();
    if (hud && hud->m_HudStage) hud->m_HudStage->SetVisible(show);
}

void HidePvpEntryBanner() {
    const auto hud = HudAccess::Hud();
    if (hud && hud->m_HudPvpEntry) hud->m_HudPvpEntry->GetNode()->SetActive(false);
}

}  // namespace

// A side's gauge

void CPvpTeamGauge::Initialize(const std::string& name, const std::string& tierIcon) {
    // A new battle starts from full health, so the values left by the last one must be overwritten
    // before the gauge is seen.
    m_HpText->SetText("100%");
    m_HpGauge->SetFillAmount(1);
    m_NameText->SetText(name);
    // Without a tier row there is no icon to ask for; the last battle's must not stay.
    if (tierIcon.empty())
        Release();
    else
        CUtilUI::SetPvpTierIcon(m_TierImg, tierIcon);
}

void CPvpTeamGauge::UpdateHp(float rate, bool roundUp) {
    m_HpGauge->SetFillAmount(rate);
    // The cast cuts the fraction off. A rate of 0.004 becomes 0.4 and then 0, which would read as
    // dead; with roundUp it shows 1%, and only a rate of zero or less can then show 0%. The bar
    // itself keeps the exact rate.
    int percent = int(rate * 100);
    if (roundUp && rate > 0 && percent == 0) percent = 1;
    m_HpText->SetText(Format("{0}%", percent));
}

void CPvpTeamGauge::Release() { CUtilUI::ReleasePvpIcon(m_TierImg); }

// The arena gauge

void CHudPvpGauge::Initialize() {
    // Parks the gauge at its hidden height, from which the slide in Show starts. Only y is
    // changed, so the horizontal place stays as laid out.
    m_RectTransform->SetAnchoredPosition({m_RectTransform->AnchoredPosition().x, HIDE_POSITION_Y});
    GetNode()->SetActive(false);
    m_PenaltySkill->GetNode()->SetActive(false);
    m_PenaltySkillToolTip->GetNode()->SetActive(false);
    // The league buff is the one widget here that may be missing, hence the check here and again
    // in Show.
    if (m_LeagueBuffSkill) m_LeagueBuffSkill->GetNode()->SetActive(false);
}

// Names and icons are filled in before the slide begins, while the skill buttons wait until it has
// ended. A missing tier row gives an empty icon name, which makes the side's gauge release its old
// icon.
void CHudPvpGauge::Show() {
    ShowStageMarks(false);
    HidePvpEntryBanner();
    GetNode()->SetActive(true);
    const auto& arena = CPVPManager::Instance();
    const auto myTier = PvpTables::Instance().GetPvpTemplet(arena.Tier());
    m_MyTeam.Initialize(CPlayer::HeroName(), myTier ? myTier->RankingIcon : std::string());
    const auto match = arena.GetMatchData(arena.CurrentMatchUID, arena.IsRevengeMatch);
    const auto theirTier = match ? PvpTables::Instance().GetPvpTemplet(match->Tier) : nullptr;
    std::string opponent;
    // Whether the opponent's name is hidden depends on the player's own tier, and this test comes
    // before the match data. Otherwise an opponent without a hero name is shown by ID, so that
    // UserUID 1234 becomes SS_1234. Without match data the name stays empty.
    if (myTier && myTier->NickNameBlind == 1)
        opponent = GetML("SYS_ARENA_BLIND_NICK_NAME");
    else if (match)
        opponent = match->HeroName.empty() ? "SS_" + match->UserUID : match->HeroName;
    m_EnumyTeam.Initialize(opponent, theirTier ? theirTier->RankingIcon : std::string());
    HudAccess::SlideY(m_RectTransform, 0, DURATION_SLIDE).OnComplete(Guard([this] {
        // Has to come first, because it works out the CoolTime that is handed to the button just
        // below.
        UpdatePenaltySkill();
        const auto* scene = HudAccess::Scene();
        m_PenaltySkill->InitializeCustomBuff(PVP_PENALTY_SKILL_ICON, scene ? scene->PvpPenaltyMaxTurnCount : 0,
                                             CoolTime);
        m_PenaltySkill->GetNode()->SetActive(true);
        if (!m_LeagueBuffSkill) return;
        const auto& arena = CPVPManager::Instance();
        // Both conditions are needed. The button is switched either way, so one shown in an
        // earlier battle disappears when the league buff does not apply.
        const bool league = arena.IsEnableLeagueBattle() && arena.IsEnableLeagueBuff();
        m_LeagueBuffSkill->GetNode()->SetActive(league);
        if (league) arena.SetLeagueBuffIcon(*m_LeagueBuffSkill.Get());
    }));
}

void CHudPvpGauge::Hide() {
    // The node is switched off only when the slide is over, or the gauge would vanish at once. The
    // callback holds the node and does not use the gauge object.
    HudAccess::SlideY(m_RectTransform, HIDE_POSITION_Y, DURATION_SLIDE).OnComplete([node = GetNode()] {
        node->SetActive(false);
        ShowStageMarks(true);
    });
}

void CHudPvpGauge::UpdateHP(int _eType, float _fHpRate) { (_eType == 0 ? m_MyTeam : m_EnumyTeam).UpdateHp(_fHpRate); }

void CHudPvpGauge::UpdatePenaltySkill() {
    const auto* scene = HudAccess::Scene();
    if (!scene) return;
    // With a user turn count of 12, a maximum of 10 and a penalty count of 15 this gives 12 + 10 -
    // 15 = 7. Each further user turn raises it by one, and each step of the penalty count lowers
    // it by one. Without a scene the earlier value is kept.
    CoolTime = scene->UserTurnCount() + scene->PvpPenaltyMaxTurnCount - scene->PvpPenaltyTurnCount;
    m_PenaltySkill->SetCool(CoolTime, scene->PvpPenaltyMaxTurnCount);
    m_PenaltySkill->SetCoolColor(CoolTime, scene->PvpPenaltyMaxTurnCount);
}

std::pair<int, int> CHudPvpGauge::PenaltyRates(int damageRate, int healReduceRate, int baseHealReduce,
                                               int addHealReduce) {
    // Rates come in tenths and are rounded to whole numbers, so 250 turns into 25. The attack rate
    // has no upper limit here, unlike the healing rate.
    const int attack = int(std::lround(damageRate * 0.1));
    double heal = healReduceRate * 0.1;
    // Before any reduction has built up, the base rate stands in and the addition is left out: 0
    // with base 300 and addition 50 gives 30. After that the base is ignored: 300 with addition 50
    // gives 35. The result is capped, so 980 with 50 comes to 103 and is returned as 100.
    if (heal == 0)
        heal = baseHealReduce * 0.1;
    else
        heal += addHealReduce * 0.1;
    return {attack, int(std::lround(std::min(heal, 100.0)))};
}

void CHudPvpGauge::OnPenaltySkillToolTip(bool _bEnable) {
    m_PenaltySkillToolTip->GetNode()->SetActive(_bEnable);
    const auto* scene = HudAccess::Scene();
    // Hiding needs no data and ends here; the figures are worked out only when the tooltip is
    // shown.
    if (!_bEnable || !scene) return;
    const auto [attack, heal] =
        PenaltyRates(scene->PvpPenaltyDmgRate, scene->PvpHealReduceRate,
                     GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_RATE),
                     GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_ADD_RATE));
    m_PenaltySkillToolTip->SetDataCustomBuff(
        PVP_PENALTY_SKILL_ICON, GetML("SKILL_PVP_PENALTY_ATK_NAME"),
        GetML("SKILL_PVP_PENALTY_ATK_DES", Format("{0:N0}", attack), Format("{0:N0}", heal)), scene->PvpPenaltyLevel,
        scene->PvpPenaltyMaxTurnCount, true);
}

void CHudPvpGauge::OnPvpLeagueSkillToolTip(bool _bEnable) {
    // The league buff borrows the penalty skill's tooltip, so showing one replaces the other's
    // content and switching either off hides both.
    m_PenaltySkillToolTip->GetNode()->SetActive(_bEnable);
    if (!_bEnable) return;
    const PvpBuffInfo league = CPVPManager::Instance().GetPvpLeagueBuffInfo();
    m_PenaltySkillToolTip->SetDataCustomBuff(league.Icon, league.Name, league.Desc, 1, 0, true);
}

void CHudPvpGauge::Release() {
    m_PenaltySkill->Release();
    m_PenaltySkillToolTip->Release();
    m_MyTeam.Release();
    m_EnumyTeam.Release();
}

// The real-time gauge

void CHudPvpRealtimeGauge::Initialize() {
    // UpdateFieldSkill writes this flag only after finding the current skill among the schedule's
    // rows, so a value from the last match would otherwise survive into the new one.
    IsLastFieldSkill = false;
    GetNode()->SetActive(false);
    m_FieldSkill->GetNode()->SetActive(false);
    m_FieldSkillToolTip->GetNode()->SetActive(false);
    for (const auto& buff : {m_UserLeaderBuff, m_UserDissonanceBuff, m_EnemyLeaderBuff, m_EnemyDissonanceBuff})
        buff->GetNode()->SetActive(false);
}

void CHudPvpRealtimeGauge::Show() {
    GetNode()->SetActive(true);
    auto& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    // The first gauge belongs to the user and any other to the enemy, the same order that UpdateHP
    // relies on.
    for (size_t i = 0; i < m_TeamGauges.size(); ++i) {
        const auto info = match.GetMatchInfo(i == 0 ? TEAM_TYPE::USER : TEAM_TYPE::ENEMY);
        std::string tier = "PVP_Rank_Unrank";
        const auto rank = info ? PvpTables::Instance().GetPvpRealtimeRankTemplet(info->Tier()) : nullptr;
        // The unranked icon is the default. A rank icon needs a row for the tier, placement
        // matches completed and a rank other than 0; failing any of these the default stays.
        if (rank && !info->IsPlacement() && info->Rank() != 0) tier = rank->RankingIcon;
        m_TeamGauges[i].Initialize(info ? info->UserData().GetHeroName() : std::string(), tier);
    }
    // These are only starting values for the button; UpdateFieldSkill later sets the turns from
    // the schedule.
    m_FieldSkill->InitializeCustomBuff("Skill_PVP_RealTimeBuff_01", 8, 0);
    m_FieldSkill->GetNode()->SetActive(true);
    SetTeamBuffs(TEAM_TYPE::USER);
    SetTeamBuffs(TEAM_TYPE::ENEMY);
    m_RootTween->Play(true);
}

// Works out both buffs of one side and stores the leader's class and the number of limited
// characters at the end. The tooltip handlers read those stored values, so they describe the team
// as it was when the gauge was shown.
void CHudPvpRealtimeGauge::SetTeamBuffs(TEAM_TYPE side) {
    const bool user = side == TEAM_TYPE::USER;
    const auto info = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().GetMatchInfo(side);
    const auto leader = info ? CharacterTables::Instance().GetCharacterTemplet(info->m_nLeaderCharacterID) : nullptr;
    const CHARACTER_CLASS_TYPE leaderClass = leader ? leader->Class : CHARACTER_CLASS_TYPE::CCT_NONE;
    const auto& leaderButton = user ? m_UserLeaderBuff : m_EnemyLeaderBuff;
    // A missing match entry or leader leads to the lookup with CCT_NONE. If no buff row is found
    // the button is not touched and keeps the hidden state that Initialize gave it.
    if (const auto buff = PvpTables::Instance().GetPVPRealTimeLeaderBuffTemplet(leaderClass)) {
        leaderButton->InitializeCustomBuff(buff->Icon, 0, 0);
        leaderButton->GetNode()->SetActive(true);
    }

    int limited = 0;
    if (const auto* scene = HudAccess::Scene())
        for (const auto& unit : (user ? scene->m_UserTeam : scene->m_EnemyTeam).MemberList())
            if (unit && unit->CharacterData && unit->CharacterData->IsLimitCharacter()) ++limited;
    const auto schedule = CPVPRealTimeManager::PRMInstance().PVPRealTimeScheduleTemplet();
    const int level = schedule ? schedule->GetDissonanceBuffLevel(limited) : 0;
    const auto& dissonance = user ? m_UserDissonanceBuff : m_EnemyDissonanceBuff;
    // Only levels 3 and 4 have a buff. Without a schedule the level is 0, so the icon lookup below
    // does not touch a null schedule.
    dissonance->GetNode()->SetActive(level == 3 || level == 4);
    if (level == 3 || level == 4)
        dissonance->InitializeCustomBuff(level == 3 ? schedule->Dissonance3BuffIcon : schedule->Dissonance4BuffIcon, 0,
                                         0);
    (user ? m_eUserLeaderClass : m_eEnemyLeaderClass) = leaderClass;
    (user ? m_eUserLimitCharacterCount : m_eEnemyLimitCharacterCount) = limited;
}

// Plays the opening tween backwards; the node itself is not switched off here.
void CHudPvpRealtimeGauge::Hide() { m_RootTween->Play(false); }

void CHudPvpRealtimeGauge::UpdateHP(int _eType, float _fHpRate) {
    const size_t index = _eType == 0 ? 0 : 1;
    // Passing true keeps a side with a sliver of health from being shown at 0%. The bound is
    // checked because the number of gauges is not fixed in this code.
    if (index < m_TeamGauges.size()) m_TeamGauges[index].UpdateHp(_fHpRate, true);
}

void CHudPvpRealtimeGauge::Update() { UpdateCountdown(); }

void CHudPvpRealtimeGauge::UpdateCountdown() {
    const auto* state = HudAccess::BattleState();
    // Outside the command phase nobody is choosing, so both marks go out. If there is no battle
    // state at all, the match data below decides instead.
    if (state && state->CurSubState != CStateBattle::SUB_STATE::COMMAND) {
        m_UserTurnObject->SetActive(false);
        m_EnemyTurnObject->SetActive(false);
        return;
    }
    const auto& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    if (!match.IsMatchStarted) return;
    const auto mine = match.GetMatchInfo(TEAM_TYPE::USER), theirs = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    const bool myOrder = mine && match.CurrentOrderUserUID == mine->MatchUserUID();
    const bool theirOrder = theirs && match.CurrentOrderUserUID == theirs->MatchUserUID();
    // When the order belongs to neither side the marks keep their last state instead of flickering
    // off. Otherwise exactly the side to move is marked, and only its text is written, with
    // fractions cut off, so 9.8 reads as 9.
    if (!myOrder && !theirOrder) return;
    m_UserTurnObject->SetActive(myOrder);
    m_EnemyTurnObject->SetActive(theirOrder);
    (myOrder ? m_UserTurnCountText : m_EnemyTurnCountText)->SetText(std::to_string(int(match.CommandCountdown)));
}

void CHudPvpRealtimeGauge::UpdateFieldSkill() {
    auto& manager = CPVPRealTimeManager::PRMInstance();
    const auto schedule = manager.PVPRealTimeScheduleTemplet();
    if (!schedule) return;
    const auto rows = PvpTables::Instance().GetPVPRealTimeFieldSkillTemplets(schedule->FieldSkillGroupID);
    const auto current =
        PvpTables::Instance().GetPVPRealTimeFieldSkillTemplet(manager.PvpRealtimeMatch().CurrentFieldSkillID());
    if (!current) return;
    m_CurrentFieldSkillTemplet = current;
    const auto at = std::ranges::find(rows, current);
    // A current skill outside the schedule's group has no known successor, so the next one is
    // cleared and the button keeps its last numbers.
    if (at == rows.end()) {
        m_NextFieldSkillTemplet = nullptr;
        return;
    }
    IsLastFieldSkill = std::next(at) == rows.end();
    // The last row becomes its own successor, which keeps the pointer usable and makes the span 0.
    m_NextFieldSkillTemplet = IsLastFieldSkill ? *at : *std::next(at);
    const auto* scene = HudAccess::Scene();
    // Despite its name this counts the turns gone by since the current skill began. With rows at
    // turns 1, 5 and 9, the second one current and turn index 7, it is 7 - 5 = 2 out of a span of
    // 9 - 5 = 4.
    m_RemainFieldSkillTurnIndex = (scene ? scene->TurnIndex() : 0) - m_CurrentFieldSkillTemplet->Turn;
    const int span = m_NextFieldSkillTemplet->Turn - m_CurrentFieldSkillTemplet->Turn;
    m_FieldSkill->SetCool(m_RemainFieldSkillTurnIndex, span);
    m_FieldSkill->SetCoolColor(m_RemainFieldSkillTurnIndex, span);
}

// Returns its argument, so that a handler can switch the tooltip and leave early in a single
// condition.
bool CHudPvpRealtimeGauge::ShowTooltip(bool enable) {
    m_FieldSkillToolTip->GetNode()->SetActive(enable);
    return enable;
}

void CHudPvpRealtimeGauge::OnFieldSkillToolTip(bool _bEnable) {
    if (!ShowTooltip(_bEnable) || !m_CurrentFieldSkillTemplet) return;
    auto& manager = CPVPRealTimeManager::PRMInstance();
    const std::string now = CPvpRealtimeMatch::GetFieldSkillText(m_CurrentFieldSkillTemplet->ID);
    // On the last skill the successor points to the current one itself, so the flag must be
    // checked or the same skill would be announced again as the next.
    const std::string next = IsLastFieldSkill || !m_NextFieldSkillTemplet
                                 ? GetML("SYS_EMPTY")
                                 : CPvpRealtimeMatch::GetFieldSkillText(m_NextFieldSkillTemplet->ID);
    const std::string body = GetML("SYS_PVP_REALTIME_FIELD_SKILL_BEFORE", now) + "\n" +
                             GetML("SYS_PVP_REALTIME_FIELD_SKILL_NEXT", next) + "\n\n" +
                             GetML("SYS_PVP_REALTIME_FIELD_SKILL_PASSIVE");
    int turns = m_NextFieldSkillTemplet ? m_NextFieldSkillTemplet->Turn : 0;
    std::string icon = "Skill_PVP_RealTimeBuff_01";
    std::string name;
    if (const auto schedule = manager.PVPRealTimeScheduleTemplet()) {
        auto rows = PvpTables::Instance().GetPVPRealTimeFieldSkillTemplets(schedule->FieldSkillGroupID);
        std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->Turn; });
        const auto at = std::ranges::find(rows, m_NextFieldSkillTemplet);
        // Turns the next skill's starting turn into a length by subtracting that of the row before
        // it: 9 - 5 = 4. If the next skill is the first row, or is not found, its starting turn
        // stands as it is. The sort above is needed so that the row before is also the one earlier
        // in time.
        if (at != rows.end() && at != rows.begin()) turns -= (*std::prev(at))->Turn;
        icon = schedule->BuffIcon;
        name = GetML(schedule->BuffName);
    }
    m_FieldSkillToolTip->SetDataCustomBuff(icon, name, body, 0, turns, true);
}

void CHudPvpRealtimeGauge::ShowLeaderBuffTooltip(bool enable, CHARACTER_CLASS_TYPE leaderClass) {
    if (!ShowTooltip(enable)) return;
    if (const auto buff = PvpTables::Instance().GetPVPRealTimeLeaderBuffTemplet(leaderClass))
        m_FieldSkillToolTip->SetDataCustomBuff(buff->Icon, GetML(buff->Name), GetML(buff->Desc), 1, 0, false);
}

void CHudPvpRealtimeGauge::ShowDissonanceTooltip(bool enable, int limitedCount) {
    if (!ShowTooltip(enable)) return;
    const auto schedule = CPVPRealTimeManager::PRMInstance().PVPRealTimeScheduleTemplet();
    // Only the count is stored, so the level is worked out again here, by the same rule that
    // SetTeamBuffs used for the button.
    const int level = schedule ? schedule->GetDissonanceBuffLevel(limitedCount) : 0;
    if (level == 3) {
        m_FieldSkillToolTip->SetDataCustomBuff(schedule->Dissonance3BuffIcon, GetML(schedule->Dissonance3BuffName),
                                               GetML(schedule->Dissonance3BuffDesc), 0, 0, false);
    } else if (level == 4) {
        m_FieldSkillToolTip->SetDataCustomBuff(schedule->Dissonance4BuffIcon, GetML(schedule->Dissonance4BuffName),
                                               GetML(schedule->Dissonance4BuffDesc), 0, 0, false);
    } else {
        // Levels without a buff have no text to show, so the tooltip that the first line switched
        // on is hidden again.
        ShowTooltip(false);
    }
}

void CHudPvpRealtimeGauge::OnUserLeaderBuff(bool _bEnable) { ShowLeaderBuffTooltip(_bEnable, m_eUserLeaderClass); }
void CHudPvpRealtimeGauge::OnEnemyLeaderBuff(bool _bEnable) { ShowLeaderBuffTooltip(_bEnable, m_eEnemyLeaderClass); }
void CHudPvpRealtimeGauge::OnUserDissonanceBuff(bool _bEnable) {
    ShowDissonanceTooltip(_bEnable, m_eUserLimitCharacterCount);
}
void CHudPvpRealtimeGauge::OnEnemyDissonanceBuff(bool _bEnable) {
    ShowDissonanceTooltip(_bEnable, m_eEnemyLimitCharacterCount);
}

// One node serves field skill, leader and dissonance buffs alike, so this closes whichever of them
// is open.
void CHudPvpRealtimeGauge::HideSkillTooltip() { m_FieldSkillToolTip->GetNode()->SetActive(false); }

void CHudPvpRealtimeGauge::Release() {
    // Gives up the tier icon of each side; the texts and bars are set afresh by the next Show.
    for (auto& team : m_TeamGauges) team.Release();
}
