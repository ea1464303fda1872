#pragma once

#include "battle/rules/team_type.h"
#include "data/enums/character_enums.h"
#include "data/pvp/realtime_records.h"
#include "data/table.h"
#include "engine/ui/canvas_behaviour.h"

#include <string>
#include <vector>

class CHudSkillButton;
struct CPVPRealTimeFieldSkillTemplet;
class CUISkillToolTip;
class CUIText;
class CTween;
class Image;

/// One side's HP, name and tier on a gauge of a battle against another player.
class CPvpTeamGauge {
public:
    void Initialize(const std::string& name, const std::string& tierIcon);
    /// `roundUp` shows a sliver of HP as 1% rather than 0%.
    void UpdateHp(float rate, bool roundUp = false);
    void Release();

    Handle<Image> m_HpGauge;
    Handle<CUIText> m_HpText;
    Handle<CUIText> m_NameText;
    Handle<Image> m_TierImg;

    REFLECT(CPvpTeamGauge, m_HpGauge, m_HpText, m_NameText, m_TierImg)
};

/// The arena against a stored team: both sides' HP and the turn penalty that counts down to the turn from which it
/// applies.
class CHudPvpGauge : public CanvasBehaviour {
public:
    using CTeamGauge = CPvpTeamGauge;
    static constexpr const char* PVP_PENALTY_SKILL_ICON = "Skill_PVP_Penalty";
    static constexpr float HIDE_POSITION_Y = 130;
    static constexpr float DURATION_MOVE = 0.2f;
    static constexpr float DURATION_SLIDE = 0.4f;

    void Initialize();
    void Show();
    void Hide();
    /// `_eType` 0 is the player's side.
    void UpdateHP(int _eType, float _fHpRate);
    void UpdatePenaltySkill();
    void OnPenaltySkillToolTip(bool _bEnable);
    void OnPvpLeagueSkillToolTip(bool _bEnable);
    void Release();

    /// The attack and heal rates of the penalty, in whole percent, as its tooltip shows them.
    static std::pair<int, int> PenaltyRates(int damageRate, int healReduceRate, int baseHealReduce, int addHealReduce);

    int CoolTime = 0;

private:
    /// Slid down to show the gauges and up to hide them.
    Handle<RectTransform> m_RectTransform;
    CTeamGauge m_MyTeam;
    CTeamGauge m_EnumyTeam;
    Handle<CHudSkillButton> m_PenaltySkill;
    Handle<CUISkillToolTip> m_PenaltySkillToolTip;
    Handle<CHudSkillButton> m_LeagueBuffSkill;

    REFLECT(CHudPvpGauge, m_RectTransform, m_MyTeam, m_EnumyTeam, m_PenaltySkill, m_PenaltySkillToolTip,
            Optional(m_LeagueBuffSkill), OnPenaltySkillToolTip, OnPvpLeagueSkillToolTip)
};

/// The real-time battle against a live player: both sides' HP, whose command time runs, the field skill and each
/// side's leader and dissonance buffs.
class CHudPvpRealtimeGauge : public CanvasBehaviour {
public:
    using CTeamGauge = CPvpTeamGauge;

    void Initialize();
    void Show();
    void Hide();
    void UpdateHP(int _eType, float _fHpRate);
    void UpdateCountdown();
    void UpdateFieldSkill();
    void OnFieldSkillToolTip(bool _bEnable);
    void OnUserLeaderBuff(bool _bEnable);
    void OnUserDissonanceBuff(bool _bEnable);
    void OnEnemyLeaderBuff(bool _bEnable);
    void OnEnemyDissonanceBuff(bool _bEnable);
    void HideSkillTooltip();
    void Release();

    bool IsLastFieldSkill = false;

protected:
    void Update() override;

private:
    /// Shows or hides the shared tooltip; false when hidden.
    bool ShowTooltip(bool enable);
    void ShowLeaderBuffTooltip(bool enable, CHARACTER_CLASS_TYPE leaderClass);
    void ShowDissonanceTooltip(bool enable, int limitedCount);
    /// The leader and dissonance buttons of one side, from its leader's class and its limited characters.
    void SetTeamBuffs(TEAM_TYPE side);

    std::vector<CTeamGauge> m_TeamGauges;
    Handle<CTween> m_RootTween;
    Handle<Node> m_UserTurnObject;
    Handle<Node> m_EnemyTurnObject;
    Handle<CUIText> m_UserTurnCountText;
    Handle<CUIText> m_EnemyTurnCountText;
    Handle<CHudSkillButton> m_FieldSkill;
    Handle<CUISkillToolTip> m_FieldSkillToolTip;
    Handle<CHudSkillButton> m_UserLeaderBuff;
    Handle<CHudSkillButton> m_UserDissonanceBuff;
    Handle<CHudSkillButton> m_EnemyLeaderBuff;
    Handle<CHudSkillButton> m_EnemyDissonanceBuff;
    int m_RemainFieldSkillTurnIndex = 0;
    Row<CPVPRealTimeFieldSkillTemplet> m_CurrentFieldSkillTemplet;
    Row<CPVPRealTimeFieldSkillTemplet> m_NextFieldSkillTemplet;
    CHARACTER_CLASS_TYPE m_eUserLeaderClass{};
    CHARACTER_CLASS_TYPE m_eEnemyLeaderClass{};
    int m_eUserLimitCharacterCount = 0;
    int m_eEnemyLimitCharacterCount = 0;

    REFLECT(CHudPvpRealtimeGauge, m_TeamGauges, m_RootTween, m_UserTurnObject, m_EnemyTurnObject, m_UserTurnCountText,
            m_EnemyTurnCountText, m_FieldSkill, m_FieldSkillToolTip, m_UserLeaderBuff, m_UserDissonanceBuff,
            m_EnemyLeaderBuff, m_EnemyDissonanceBuff, OnFieldSkillToolTip, OnUserLeaderBuff, OnUserDissonanceBuff,
            OnEnemyLeaderBuff, OnEnemyDissonanceBuff)
};
