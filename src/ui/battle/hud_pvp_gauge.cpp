#include "ui/battle/hud_pvp_gauge.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "engine/ui/image.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/controls/text.h"
#include "ui/controls/tween.h"

#include <algorithm>
#include <cmath>

namespace {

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
    m_HpText->SetText("100%");
    m_HpGauge->SetFillAmount(1);
    m_NameText->SetText(name);
    if (tierIcon.empty()) return;
    if (const auto& old = m_TierImg->GetSprite(); old && old->Name() == tierIcon) return;
    Release();
    m_TierImg->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_PVP, tierIcon, false));
}

void CPvpTeamGauge::UpdateHp(float rate, bool roundUp) {
    m_HpGauge->SetFillAmount(rate);
    int percent = int(rate * 100);
    if (roundUp && rate > 0 && percent == 0) percent = 1;
    m_HpText->SetText(Format("{0}%", percent));
}

void CPvpTeamGauge::Release() {
    if (!m_TierImg->GetSprite()) return;
    CResourceManager::Instance()->ReturnSprite(m_TierImg->GetSprite());
    m_TierImg->SetSprite(nullptr);
}

// The arena gauge

void CHudPvpGauge::Initialize() {
    GetRect()->SetAnchoredPosition({GetRect()->AnchoredPosition().x, HIDE_POSITION_Y});
    GetNode()->SetActive(false);
    m_PenaltySkill->GetNode()->SetActive(false);
    m_PenaltySkillToolTip->SetActive(false);
    if (m_LeagueBuffSkill) m_LeagueBuffSkill->GetNode()->SetActive(false);
}

void CHudPvpGauge::Show() {
    ShowStageMarks(false);
    HidePvpEntryBanner();
    GetNode()->SetActive(true);
    m_MyTeam.Initialize(CPlayer::HeroName(), {});
    Pending("the arena's current match, whose opponent and tiers the gauge names");
    m_EnumyTeam.Initialize({}, {});
    const Handle<RectTransform> rect = RectTransform::Of(GetNode());
    HudAccess::SlideY(rect, 0, DURATION_SLIDE).OnComplete(Guard([this] {
        UpdatePenaltySkill();
        const auto* scene = HudAccess::Scene();
        m_PenaltySkill->InitializeCustomBuff(PVP_PENALTY_SKILL_ICON, scene ? scene->PvpPenaltyMaxTurnCount : 0,
                                             CoolTime);
        m_PenaltySkill->GetNode()->SetActive(true);
        if (m_LeagueBuffSkill) m_LeagueBuffSkill->GetNode()->SetActive(false);
    }));
}

void CHudPvpGauge::Hide() {
    const Handle<RectTransform> rect = RectTransform::Of(GetNode());
    HudAccess::SlideY(rect, HIDE_POSITION_Y, DURATION_SLIDE).OnComplete([node = GetNode()] {
        node->SetActive(false);
        ShowStageMarks(true);
    });
}

void CHudPvpGauge::UpdateHP(int _eType, float _fHpRate) { (_eType == 0 ? m_MyTeam : m_EnumyTeam).UpdateHp(_fHpRate); }

void CHudPvpGauge::UpdatePenaltySkill() {
    const auto* scene = HudAccess::Scene();
    if (!scene) return;
    CoolTime = scene->UserTurnCount() + scene->PvpPenaltyMaxTurnCount - scene->PvpPenaltyTurnCount;
    m_PenaltySkill->SetCool(CoolTime, scene->PvpPenaltyMaxTurnCount);
    m_PenaltySkill->SetCoolColor(CoolTime, scene->PvpPenaltyMaxTurnCount);
}

std::pair<int, int> CHudPvpGauge::PenaltyRates(int damageRate, int healReduceRate, int baseHealReduce,
                                               int addHealReduce) {
    const int attack = int(std::lround(damageRate * 0.1));
    double heal = healReduceRate * 0.1;
    if (heal == 0)
        heal = baseHealReduce * 0.1;
    else
        heal += addHealReduce * 0.1;
    return {attack, int(std::lround(std::min(heal, 100.0)))};
}

void CHudPvpGauge::OnPenaltySkillToolTip(bool _bEnable) {
    m_PenaltySkillToolTip->SetActive(_bEnable);
    const auto* scene = HudAccess::Scene();
    if (!_bEnable || !scene) return;
    const auto& config = CTempletManager::Instance();
    const auto [attack, heal] = PenaltyRates(scene->PvpPenaltyDmgRate, scene->PvpHealReduceRate,
                                             config.GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_RATE),
                                             config.GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_ADD_RATE));
    Pending(Format("CUISkillToolTip::SetDataCustomBuff, the penalty of {0}% and {1}%", attack, heal));
}

void CHudPvpGauge::OnPvpLeagueSkillToolTip(bool _bEnable) {
    m_PenaltySkillToolTip->SetActive(_bEnable);
    if (_bEnable) Pending("CUISkillToolTip::SetDataCustomBuff, the league buff");
}

void CHudPvpGauge::Release() {
    m_PenaltySkill->Release();
    m_MyTeam.Release();
    m_EnumyTeam.Release();
}

// The real-time gauge

void CHudPvpRealtimeGauge::Initialize() {
    IsLastFieldSkill = false;
    GetNode()->SetActive(false);
    m_FieldSkill->GetNode()->SetActive(false);
    m_FieldSkillToolTip->SetActive(false);
    for (const auto& buff : {m_UserLeaderBuff, m_UserDissonanceBuff, m_EnemyLeaderBuff, m_EnemyDissonanceBuff})
        buff->GetNode()->SetActive(false);
}

void CHudPvpRealtimeGauge::Show() {
    GetNode()->SetActive(true);
    Pending("the real-time match's two sides, whose names and tiers the gauge shows");
    for (auto& team : m_TeamGauges) team.Initialize({}, "PVP_Rank_Unrank");
    m_FieldSkill->InitializeCustomBuff("Skill_PVP_RealTimeBuff_01", 8, 0);
    m_FieldSkill->GetNode()->SetActive(true);
    m_RootTween->Play(true);
}

void CHudPvpRealtimeGauge::Hide() { m_RootTween->Play(false); }

void CHudPvpRealtimeGauge::UpdateHP(int _eType, float _fHpRate) {
    const size_t index = _eType == 0 ? 0 : 1;
    if (index < m_TeamGauges.size()) m_TeamGauges[index].UpdateHp(_fHpRate, true);
}

void CHudPvpRealtimeGauge::Update() { UpdateCountdown(); }

void CHudPvpRealtimeGauge::UpdateCountdown() {
    const auto* state = HudAccess::BattleState();
    if (state && state->CurSubState != CStateBattle::SUB_STATE::COMMAND) {
        m_UserTurnObject->SetActive(false);
        m_EnemyTurnObject->SetActive(false);
    }
    // Whose order it is and the seconds left come from the real-time match, which does not tell them yet.
}

void CHudPvpRealtimeGauge::UpdateFieldSkill() {
    Pending("the real-time season's field skills, whose turns the field-skill button counts");
}

void CHudPvpRealtimeGauge::ShowTooltip(bool enable, const char* what) {
    m_FieldSkillToolTip->SetActive(enable);
    if (enable) Pending(what);
}

void CHudPvpRealtimeGauge::OnFieldSkillToolTip(bool _bEnable) {
    ShowTooltip(_bEnable, "CUISkillToolTip::SetDataCustomBuff, the field skill");
}
void CHudPvpRealtimeGauge::OnUserLeaderBuff(bool _bEnable) {
    ShowTooltip(_bEnable, "CUISkillToolTip::SetDataCustomBuff, the leader buff");
}
void CHudPvpRealtimeGauge::OnEnemyLeaderBuff(bool _bEnable) {
    ShowTooltip(_bEnable, "CUISkillToolTip::SetDataCustomBuff, the leader buff");
}
void CHudPvpRealtimeGauge::OnUserDissonanceBuff(bool _bEnable) {
    ShowTooltip(_bEnable, "CUISkillToolTip::SetDataCustomBuff, the dissonance buff");
}
void CHudPvpRealtimeGauge::OnEnemyDissonanceBuff(bool _bEnable) {
    ShowTooltip(_bEnable, "CUISkillToolTip::SetDataCustomBuff, the dissonance buff");
}

void CHudPvpRealtimeGauge::HideSkillTooltip() { m_FieldSkillToolTip->SetActive(false); }

void CHudPvpRealtimeGauge::Release() {
    for (auto& team : m_TeamGauges) team.Release();
}
