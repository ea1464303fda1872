/*
 * Sets a unit up for battle and keeps its changing values: hit points, shield, AP, action points,
 * remaining turns and the records of the skills it used. AddHP, SetAP and SetActionPoint apply the
 * buffs that alter a gain and keep the values in range; the first two also refresh the head UI or
 * boss gauge. UpdateTick feeds speed into AddActionPoint, which puts the unit in the battle
 * manager's turn queue once its gauge is full. InitFromOldCharacter builds a changed form by
 * running Initialize first and then carrying over the old unit's state.
 */
#include "battle/units/character_battle.h"

#include "base/format.h"
#include "base/numeric.h"
#include "battle/buffs/buff.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/node.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "net/wire/character_records.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"

#include <algorithm>

using CCommonDefine::MulPermille;

namespace {

bool IsRealtimeMatchStarted(const CDungeonScene& scene) {
    // The order of the tests matters: the real-time manager is asked for its match only once it is
    // known to exist.
    return scene.IsPvpRealtime() && !CPVPRealTimeManager::IsNull() &&
           CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().IsMatchStarted;
}

}  // namespace

CCharacterBattle::CCharacterBattle() : m_RageManager(MakeShared<CRageManager>()) {}

void CCharacterBattle::OnCreated() { CCharacter::OnCreated(); }

// Set-up

void CCharacterBattle::Initialize(Shared<CCharacterData> data, TEAM_TYPE teamType, float scale, bool isBattle,
                                  float hpRate, int currentHP, int maxHP, bool ignoreCharacterDefaultScale,
                                  int shieldHP) {
    CCharacter::Initialize(data, teamType, scale, isBattle, hpRate, currentHP, maxHP, ignoreCharacterDefaultScale,
                           shieldHP);
    // Outside a battle the base class's set-up is enough, and the battle values below are left as
    // they are.
    if (!isBattle || !CharacterData) return;

    CharacterData->RemoveStatPremiumTeamBuff();
    // The product is taken in single precision, as the gauge shows it.
    const float full = float(CharacterData->MaxHP()) * hpRate;
    m_nHP = RoundToInt(full);
    // -1 means not given, and both values are needed to override the rate. With a maximum of 1000
    // and a rate of 0.5 the unit starts at 500; passing 300 and 1200 makes it 300 of 1200.
    if (maxHP != -1 && currentHP != -1) {
        CDebug::Log("_nCurrentHP : " + std::to_string(currentHP));
        m_nHP = currentHP;
        CharacterData->SetMaxHP(maxHP);
    }
    m_nShieldHP = 0;
    HPRateChargeCP = 1;
    SetAP(0);
    LoadHeadUI();
    // Comes after LoadHeadUI, because SetShieldHP draws the shield on the head UI.
    if (shieldHP > 0) SetShieldHP(shieldHP);
    if (IsOverNamed())
        if (const Handle<CUIHud> hud = HudAccess::Hud()) {
            BossGauge = hud->GetBossGauge(CharacterData->Type());
            if (BossGauge) BossGauge->SetBossData(this);
        }

    IsNotDie =
        IsBoss() &&
        (UnitScene::IsMode(DUNGEON_MODE::DM_GUILD_DUNGEON) || UnitScene::IsMode(DUNGEON_MODE::DM_EVENT_CHALLENGE) ||
         UnitScene::IsMode(DUNGEON_MODE::DM_WORLD_BOSS) || UnitScene::IsMode(DUNGEON_MODE::DM_MONAD_BATTLE_2));

    m_MovingProcess.Initialize();
    MovingState = MOVING_STATE::NONE;
    SetReservedSkillType(SKILL_TYPE::SKT_NONE);
    UsingSkill = nullptr;
    SetActionPoint(0);
    TurnCount = 0;
    TurnEffect = {};
    TargetCharacter = {};
    SubTargetCharacter = {};
    ResetSkillRecordList();

    // Only enemies below boss rank in a gold or experience dungeon get a turn limit; other units
    // get 0, which SetRemainTurnCount does not show.
    const bool escapes = TeamType == TEAM_TYPE::ENEMY && !IsBoss() && UnitScene::IsGoldOrExp();
    SetRemainTurnCount(
        escapes ? GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EXP_DUNGEON_MONSTER_TURN_COUNT) : 0);

    if (CSkillManager* skills = SkillManager()) skills->Reset();
    m_RageManager->Initialize(this);
}

void CCharacterBattle::InitializeActionPoint() {
    SetActionPoint(0);
    const int speed = CharacterData ? CharacterData->Speed() : 0;
    // The roll is in thousandths of the speed, so a roll of 30 on a speed of 200 adds 6 to each
    // tick. SetActionPoint drops this extra when the gauge first fills.
    RandomAdditiveActionSpeed = MulPermille(speed, CFormula::GetBattleRandomRange(0, 50));
    // A unit whose gauge was just emptied must not keep a place in the queue.
    if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->RemoveTurnQueue(this);
}

void CCharacterBattle::InitFromOldCharacter(CCharacterBattle* oldCharacter, int changeTargetID, int costumeID) {
    if (!oldCharacter || !oldCharacter->CharacterData) return;
    CCharacterData& old = *oldCharacter->CharacterData;
    // A missing table entry is only logged; the change goes on with the id passed in.
    if (CharacterTables::Instance().GetCharacterChangeTargetID(oldCharacter->ID(),
                                                               CHARACTER_CHANGE_TYPE::ON_ACTIVE_SKILL_2, false) == 0)
        CDebug::LogError("invalid target character : " + std::to_string(oldCharacter->ID()));

    // The changed form keeps the old one's identity, growth and equipment.
    WSCharacterData record;
    record.CharID = changeTargetID;
    record.CharUID = oldCharacter->UID();
    record.Exp = old.Exp();
    if (const CSkillManager* skills = oldCharacter->SkillManager()) record.SetSkillLevel(skills->GetSkillLevelList());
    record.CreateTime = CPlayer::ServerTime_RealTime().ToString();
    record.TransStar = old.Star();
    record.CostumeID = costumeID;
    record.LevelMaxStep = old.LevelMaxStep();
    const auto data = MakeShared<CCharacterData>(record);
    data->SetEquips(old.GetEquipItems());
    data->SetExp(old.Exp());
    data->SetLevel(old.Level());
    data->SetEvolutionLevel(old.EvolutionLevel());

    // Giving both the current and the maximum hit points makes Initialize use them instead of the
    // rate, so the new form keeps its wounds and its shield. The skill data is copied only after
    // this call, since Initialize resets the skill manager.
    Initialize(data, oldCharacter->TeamType, 1, true, old.MaxHPRate, oldCharacter->HP(), old.MaxHP(), false,
               oldCharacter->ShieldHP());

    data->SetAwakeningNodes(old.AwakeningNodeList);
    data->SetMonadGateEnchantNodeNodes(old.MonadGateEnchantNodeList);
    data->ArchiveStatID = old.ArchiveStatID;
    data->CopyStatBuffList(old, this);
    data->RemoveStatPremiumTeamBuff();
    if (CSkillManager* skills = SkillManager()) {
        const CSkillManager* previous = oldCharacter->SkillManager();
        skills->InitItemBuffCool(previous);
        if (previous) {
            skills->SetMonadGateBuffTempletList(previous->m_MonadGateBuffTempletList);
            skills->SetPVPRealTimeLeaderBuffTempletList(previous->m_PVPRealTimeLeaderBuffTempletList);
        }
    }
    data->InitStatPremiumBuff();
    data->RemoveStatPremiumTeamBuff();
    data->SetStatDirty();

    BattleTransform = oldCharacter->BattleTransform;
    if (Node* node = GetNode(); node && oldCharacter->GetNode()) {
        const Node& from = *oldCharacter->GetNode();
        node->SetPosition(from.Position());
        // The old unit's scale takes the place of the factor 1 given to Initialize, so the new
        // form stands exactly where and as the old one did.
        node->SetLocalScale(from.LocalScale());
        node->SetLocalRotation(from.LocalRotation());
    }
}

void CCharacterBattle::LoadHeadUI() {
    if (const Handle<CUIHud> hud = HudAccess::Hud()) HeadUI = hud->LoadHeadUI(this);
}

void CCharacterBattle::RemoveHeadUI() {
    // The head UI was made for this unit and is told to remove itself, while the boss gauge comes
    // from the HUD and only its handle is dropped. With both handles empty, later value changes
    // skip the display.
    if (HeadUI) HeadUI->Remove();
    HeadUI = {};
    BossGauge = {};
}

// Derived values

bool CCharacterBattle::IsBoss() const { return CharacterData && int(CharacterData->Type()) > 3; }
bool CCharacterBattle::IsNamed() const { return CharacterData && int(CharacterData->Type()) == 3; }
// The three tests rest on the numeric order of the types: 3 is named, higher numbers are bosses,
// and this one covers both.
bool CCharacterBattle::IsOverNamed() const { return CharacterData && int(CharacterData->Type()) > 2; }

float CCharacterBattle::HPRate() const {
    const int maxHP = CharacterData ? CharacterData->MaxHP() : 0;
    return maxHP > 0 ? float(m_nHP) / float(maxHP) : 0.0f;
}

int CCharacterBattle::HPRateInt() const {
    const int maxHP = CharacterData ? CharacterData->MaxHP() : 0;
    // In ten-thousandths: 300000 of 400000 gives 7500. The product is taken in 64 bits because
    // 300000 times 10000 no longer fits an int.
    return maxHP < 1 ? 0 : int(int64_t(m_nHP) * 10000 / maxHP);
}

bool CCharacterBattle::IsFullHP() const { return CharacterData && m_nHP == CharacterData->MaxHP(); }

int CCharacterBattle::GetLostHPRateValue(int value) const { return GetLostHPRateValue(m_nHP, value); }

int CCharacterBattle::GetLostHPRateValue(int hp, int value) const {
    const int maxHP = CharacterData ? CharacterData->MaxHP() : 0;
    // Scales the value by the share of hit points lost: at 250 of 1000, a value of 200 gives 150,
    // and at full hit points it gives 0.
    return maxHP < 1 ? 0 : int((int64_t(maxHP) - hp) * value / maxHP);
}

SKILL_TYPE CCharacterBattle::ReservedSkillType() const {
    // The reserved skill is stored in the skill manager, so without one it reads as SKT_NONE and
    // setting it has no effect.
    const CSkillManager* skills = SkillManager();
    return skills ? skills->CurrentSkillType : SKILL_TYPE::SKT_NONE;
}

void CCharacterBattle::SetReservedSkillType(SKILL_TYPE type) {
    if (CSkillManager* skills = SkillManager()) skills->CurrentSkillType = type;
}

// Action point

void CCharacterBattle::SetActionPoint(int value) {
    // A unit that is not alive keeps its points here; ZeroActionPoint and SetActionPointDirect do
    // not make this test.
    if (!IsAlive()) return;
    const int maximum = CCommonDefine::MAX_ACTION_POINT();
    const int current = m_nActionPoint;
    if (value > current) {
        // A gauge that has overflowed takes no further gain, while one exactly at the maximum
        // still does. The gain itself is not cut at the maximum, so the overflow is kept.
        if (current > maximum) return;
        // Poison lets through 80 percent of a gain: going from 300 to 500 ends at 460. Losses are
        // not altered.
        if (FindBuffByType(BUFF_TYPE::BT_DOT_POISON)) value = current + MulPermille(value - current, 800);
        m_nActionPoint = value;
        if (m_nActionPoint >= maximum) {
            RandomAdditiveActionSpeed = 0;
            // A unit that passes its turn loses the full gauge at once, so AddActionPoint then
            // finds it below the maximum and does not queue it.
            if (IsPassTurn) m_nActionPoint = 0;
        }
    } else if (value < current) {
        // A unit with a full gauge may be waiting in the queue, and a loss takes it out. With a
        // maximum of 1000, a drop from 1200 to 900 is a loss of 300 and leaves 700, so the gauge
        // always ends below full.
        if (current >= maximum) {
            if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->RemoveTurnQueue(this);
            // The loss is taken from a full gauge, not from what overflowed it.
            value = value + maximum - current;
        }
        m_nActionPoint = std::clamp(value, 0, maximum);
    }
}

void CCharacterBattle::AddActionPoint(int point, bool addTurnQueue) {
    SetActionPoint(m_nActionPoint + point);
    // Tests the stored points and not the sum, since SetActionPoint may have cut the gain, refused
    // it or emptied the gauge.
    if (!addTurnQueue || m_nActionPoint < CCommonDefine::MAX_ACTION_POINT() || !UnitScene::BattleState()) return;
    if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->InsertTurnQueue(this, false);
}

void CCharacterBattle::ZeroActionPoint() {
    // Written directly, so it also works on a unit that is not alive and the unit leaves the queue
    // whatever its points were.
    m_nActionPoint = 0;
    if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->RemoveTurnQueue(this);
}

void CCharacterBattle::FullChargeActionPoint() { AddActionPoint(CCommonDefine::MAX_ACTION_POINT(), true); }

// Sets the raw value without limits, buffs or a change to the turn queue, so a caller that needs
// those must use SetActionPoint or AddActionPoint.
void CCharacterBattle::SetActionPointDirect(int value) { m_nActionPoint = value; }

void CCharacterBattle::UpdateTick(bool addTurnQueue) {
    if (!IsAlive() || !CharacterData) return;
    // With a speed of 200, an extra of 6 and a maximum of 1000, the fifth tick reaches 1030 and
    // fills the gauge.
    AddActionPoint(CharacterData->Speed() + RandomAdditiveActionSpeed, addTurnQueue);
}

// AP and remaining turns

void CCharacterBattle::SetAP(int value) {
    // Lightning halves a gain but not a loss: going from 2 to 6 ends at 4. The range is applied
    // afterwards, to the reduced value.
    if (value > m_nAP && FindBuffByType(BUFF_TYPE::BT_DOT_LIGHTNING)) value = m_nAP + MulPermille(value - m_nAP, 500);
    m_nAP = std::clamp(value, 0, CCommonDefine::MAX_AP());
    if (HeadUI) HeadUI->SetBP(m_nAP, CCommonDefine::MAX_AP());
}

void CCharacterBattle::SetRemainTurnCount(int value) {
    m_RemainTurnCount = std::max(value, 0);
    if (HeadUI && TeamType == TEAM_TYPE::ENEMY && !IsBoss() && UnitScene::IsGoldOrExp())
        HeadUI->SetRemainTurnCount(m_RemainTurnCount);
}

// Hit points and shield

int CCharacterBattle::AddHP(int value, bool, bool bIgnoreUndead, bool bIgnoreHealModifier) {
    // A positive value heals and a negative one damages. The steps build on each other: heal
    // modifiers, then the shield, then the limits, then the undead rule, and the displays last.
    if (!CharacterData) return 0;
    if (value > 0 && !bIgnoreHealModifier) {
        // One pass over the buffs tells whether a heal modifier exists at all before the searches
        // by type. A seal cancels the heal outright, and an increase takes precedence over a
        // reduction, so the two are not combined.
        if (FindBuffeReceiveHeal()) {
            if (FindBuffByType(BUFF_TYPE::BT_SEALED_RECEIVE_HEAL)) return 0;
            const int base = value;
            if (const Shared<CBuff> increase = FindBuffByType(BUFF_TYPE::BT_INCREASE_RECEIVE_HEAL))
                value += MulPermille(base, increase.Get()->Value());
            else if (const Shared<CBuff> reduce = FindBuffByType(BUFF_TYPE::BT_REDUCE_RECEIVE_HEAL))
                value -= MulPermille(base, reduce.Get()->Value());
        }
        if (UnitScene::IsMode(DUNGEON_MODE::DM_PVP_REALTIME) && !CPVPRealTimeManager::IsNull())
            value -=
                MulPermille(value, CPVPRealTimeManager::Instance()->CurrentMatchInfo().FieldSkillReduceReceiveHeal());
        // The modifiers act in turn on the running value. A heal of 1000 raised by 200 thousandths
        // is 1200, a field reduction of 100 thousandths makes it 1080, and bleeding halves that to
        // 540.
        if (FindBuffByType(BUFF_TYPE::BT_DOT_BLEED)) value = MulPermille(value, 500);
    }
    if (value < 0) {
        if (m_nShieldHP > 0) {
            const int damage = -value;
            // A shield larger than the damage takes all of it: 300 against a shield of 500 leaves
            // 200 and no loss of hit points.
            if (damage < m_nShieldHP) {
                m_nShieldHP -= damage;
                value = 0;
            } else {
                // The amount is saved before the shield is cleared, because the rest of the damage
                // depends on it: 500 against a shield of 200 leaves -300. Damage equal to the
                // shield uses it up, removes its buff and leaves 0.
                const int oldShield = m_nShieldHP;
                m_nShieldHP = 0;
                RemoveBuffShield();
                value += oldShield;
            }
        }
        // The value now holds only what got past the shield, so a boss that absorbed the whole hit
        // reports 0 damage.
        if (IsBoss()) {
            if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->SetBossDamage(this, -value);
            // The value is not positive here, so subtracting it makes LoseHP grow. The sum stands
            // still while the boss is in rage.
            if (!m_RageManager->IsRage()) LoseHP -= value;
        }
    }

    const int maxHP = CharacterData->MaxHP();
    // Added in 64 bits, so a very large heal or hit cannot overflow before it is limited.
    m_nHP = int(std::clamp<int64_t>(int64_t(m_nHP) + value, 0, maxHP));

    // Works on the limited result, so a hit of whatever size leaves 1 hit point unless the caller
    // asks to ignore the buff.
    if (m_nHP == 0 && !bIgnoreUndead) {
        if (const Shared<CBuff> undead = FindBuffByType(BUFF_TYPE::BT_UNDEAD)) {
            m_nHP = 1;
            // The flag lives on the buff, so its effect is shown the first time it saves the unit
            // and not on later hits.
            if (!undead.Get()->IsShowFirstEffect) {
                PlayBuffEffect(undead.Get()->ActivateEffect(), this, undead.Get()->Templet->ActivateTextSymbol,
                               undead.Get()->IsDebuff(), undead.Get()->IsEquip(), undead.Get()->IsEquipDebuff(),
                               undead.Get()->StackCount);
                undead.Get()->IsShowFirstEffect = true;
            }
        }
    }

    // Comes after the undead rule, so the gauges and the rage check see the final hit points, 1
    // and not 0 for a unit that was saved.
    if (IsOverNamed()) {
        if (BossGauge) BossGauge->SetHP(m_nHP, m_nShieldHP, m_nShieldMax);
        m_RageManager->CheckRageHP(m_nHP, maxHP);
    } else if (HeadUI) {
        HeadUI->SetHP(m_nHP, maxHP, m_nShieldHP);
    }
    if (IsBoss()) {
        if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->SetLastBossHP(this, m_nHP);
        const CDungeonScene* scene = CDungeonScene::Instance();
        if (BossGauge && scene && (scene->IsGuildRaid() || UnitScene::IsMode(DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS)))
            BossGauge->SetGuildRiadHPString(m_nHP, maxHP);
    }
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && (scene->IsPvp() || IsRealtimeMatchStarted(*scene)))
        scene->UpdatePvpTeamHp(TeamType);
    // The amount after modifiers and shield but before the limits: an unmodified heal of 500 at
    // 900 of 1000 returns 500, although only 100 was added.
    return value;
}

void CCharacterBattle::SetShieldHP(int shieldHP) {
    m_nShieldHP = shieldHP;
    // AddHP lowers only the current shield, so this keeps the full amount for the boss gauge to
    // compare with.
    m_nShieldMax = shieldHP;
    if (IsOverNamed()) {
        if (BossGauge) BossGauge->SetHP(m_nHP, m_nShieldHP, m_nShieldMax);
    } else if (HeadUI && CharacterData) {
        HeadUI->SetHP(m_nHP, CharacterData->MaxHP(), m_nShieldHP);
    }
}

void CCharacterBattle::RemoveBuffShield() {
    if (const Shared<CBuff> shield = FindBuffShield()) RemoveBuff(shield, true);
}

// Buff searches of the vital values

Shared<CBuff> CCharacterBattle::FindBuffeReceiveHeal() const {
    // Returns the first match in list order, which need not be the one that decides the heal;
    // AddHP uses the result only as a yes or no.
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (!buff) continue;
        const BUFF_TYPE type = buff.Get()->Type();
        if (type == BUFF_TYPE::BT_SEALED_RECEIVE_HEAL || type == BUFF_TYPE::BT_INCREASE_RECEIVE_HEAL ||
            type == BUFF_TYPE::BT_REDUCE_RECEIVE_HEAL)
            return buff;
    }
    return nullptr;
}

// Buff texts over the unit

void CCharacterBattle::PlayBuffEffect(std::string buffEffect, CCharacterBattle* effectTarget, const Symbol& text,
                                      bool isDebuff, bool isEquip, bool isEquipDebuff, int stackCount) {
    CBuffEffectData data;
    data.BuffEffect = std::move(buffEffect);
    data.EffectTarget = effectTarget;
    if (text && text.HashCode() != TextHash{0}) data.BuffText = text.GetText();
    // For a buff from equipment its own debuff flag counts, and the general one is ignored.
    data.IsDebuff = isEquip ? isEquipDebuff : isDebuff;
    data.IsEquip = isEquip;
    // Three stacks add "x3" to the text; a single one adds nothing. Without a text the label is
    // the count alone.
    if (stackCount > 1) data.BuffText += "x" + std::to_string(stackCount);
    // Cleared only when nothing is waiting, so entries that join a queue leave the running
    // interval alone.
    if (m_BuffEffectDataQueue.empty()) m_fBuffEffectInterval = 0;
    m_BuffEffectDataQueue.push_back(std::move(data));
}

// Skill-use records

CSkillRecord& CCharacterBattle::SkillRecord() {
    // Makes a record when there is none, so the caller always gets a valid reference. It refers to
    // the shared record and not to a slot of the list, so adding more records does not invalidate
    // it.
    if (SkillRecordList.empty()) {
        CDebug::LogWarning("AddSkillRecord list count is 0 ??");
        SkillRecordList.push_back(MakeShared<CSkillRecord>());
    }
    return *SkillRecordList.back();
}

void CCharacterBattle::ResetSkillRecordList() { SkillRecordList.clear(); }

void CCharacterBattle::AddSkillRecord(CCharacterBattle*) { SkillRecordList.push_back(MakeShared<CSkillRecord>()); }

bool CCharacterBattle::CheckSkillRecord(bool bCheckLast, const std::function<bool(const CSkillRecord&)>& predicate,
                                        bool bCheckReverse) {
    // Looks at the newest record alone. If the list is empty, SkillRecord adds a blank one, so
    // this path can change the list.
    if (bCheckLast) return predicate(SkillRecord());
    // A copy, since a predicate may add records.
    std::vector<Shared<CSkillRecord>> records = SkillRecordList;
    if (bCheckReverse) std::ranges::reverse(records);
    // One match is enough, and an empty list gives false. The reverse flag does not change the
    // answer of a predicate without side effects, only which record is tried first.
    return std::ranges::any_of(records, [&](const Shared<CSkillRecord>& record) { return predicate(*record); });
}

namespace {

bool IsChainStrike(SKILL_TYPE type) {
    return type == SKILL_TYPE::SKT_STRIKE_AERIAL || type == SKILL_TYPE::SKT_STRIKE_GROUND ||
           type == SKILL_TYPE::SKT_STRIKE_FINISH;
}

}  // namespace

bool CCharacterBattle::CheckSkillUsed() {
    // A record whose type is still SKT_NONE does not count as a used skill.
    return CheckSkillRecord(false, [](const CSkillRecord& r) { return r.SkillType != SKILL_TYPE::SKT_NONE; });
}

bool CCharacterBattle::CheckUseAttackSkill(bool bCheckLast) {
    return CheckSkillRecord(
        bCheckLast, [](const CSkillRecord& r) { return r.SkillTargetTeamType == SKILL_TARGET_TEAM_TYPE::ENEMY; });
}

bool CCharacterBattle::CheckUseSkillRange(bool bCheckLast, SKILL_RANGE_TYPE range) {
    return CheckSkillRecord(bCheckLast, [range](const CSkillRecord& r) {
        return r.SkillTargetTeamType == SKILL_TARGET_TEAM_TYPE::ENEMY && r.SkillRangeType == range;
    });
}

bool CCharacterBattle::CheckNoDamage(bool bCheckLast) {
    return CheckSkillRecord(bCheckLast, [](const CSkillRecord& r) {
        using enum SKILL_TARGET_TEAM_TYPE;
        // Judged by whom the skill was aimed at, the unit's own side or itself, and not by the
        // damage it dealt.
        return r.SkillTargetTeamType == TEAM || r.SkillTargetTeamType == TEAM_WITH_DEAD || r.SkillTargetTeamType == ME;
    });
}

bool CCharacterBattle::CheckSkillRangeAllWithOutChain(bool bCheckLast) {
    return CheckSkillRecord(bCheckLast, [](const CSkillRecord& r) {
        // The three chain strikes are left out even when they reach all enemies.
        return r.SkillTargetTeamType == SKILL_TARGET_TEAM_TYPE::ENEMY && r.SkillRangeType == SKILL_RANGE_TYPE::ALL &&
               !IsChainStrike(r.SkillType);
    });
}

bool CCharacterBattle::CheckUseSkillChain(CCharacterBattle* damaged) {
    return CheckSkillRecord(false, [damaged](const CSkillRecord& r) {
        // Both conditions must hold for the same record: a chain strike on someone else together
        // with another skill on this unit does not count.
        return r.IsExistDamagedList(damaged) && IsChainStrike(r.SkillType);
    });
}

bool CCharacterBattle::IsCheckAllSkillRecordHitAttack(bool bCheckLast, SKILL_TARGET_TEAM_TYPE teamType,
                                                      SKILL_RANGE_TYPE range) {
    return CheckSkillRecord(bCheckLast,
                            [&](const CSkillRecord& r) { return r.IsCheckHitAttackType(this, teamType, range); });
}

// Teams

CTeam* CCharacterBattle::GetTeam() const {
    CDungeonScene* scene = CDungeonScene::Instance();
    // Without a dungeon scene there are no teams, so callers must expect null. The pointer leads
    // into the scene and must not outlive it.
    if (!scene) return nullptr;
    switch (TeamType) {
        case TEAM_TYPE::USER: return &scene->m_UserTeam;
        case TEAM_TYPE::ENEMY: return &scene->m_EnemyTeam;
    }
    return nullptr;
}

CTeam* CCharacterBattle::GetEnemyTeam() const {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    // Relative to this unit: for one on the ENEMY side the opponents are the user's team.
    switch (TeamType) {
        case TEAM_TYPE::USER: return &scene->m_EnemyTeam;
        case TEAM_TYPE::ENEMY: return &scene->m_UserTeam;
    }
    return nullptr;
}
