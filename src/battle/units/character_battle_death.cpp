/*
 * Takes a battle unit through its fall, its possible return and its removal from the field. SetDie
 * starts the fall: a unit with a revival buff only becomes DYING, and CheckRevival can then bring
 * it back, while any other goes on to the base class. SetDead does the final cleanup of buffs,
 * team, turn order and markers, and stores the action point that SetResurrection later reads. The
 * methods share LiveType, the HP, the action point and the buff list, so the order of steps
 * matters, above all around the clearing of buffs.
 */
#include "battle/units/character_battle.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "engine/scene/node.h"
#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/common_define.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_turn_sequence.h"

#include <algorithm>

using CCommonDefine::MulPermille;

namespace {

/// The share of its action point that a unit keeps when it comes back.
int ResurrectionActionPointRate() {
    return UnitScene::IsPvpBattle() ? CCommonDefine::RESURRECTION_ACTION_POINT_RATE_PVP_PERMILLE()
                                    : CCommonDefine::RESURRECTION_ACTION_POINT_RATE_PVE_PERMILLE();
}

// The amount healed, not the final HP: with a maximum of 5000, a rate of 300 gives 1500, while a
// flat value is taken as it is. CheckRevival adds it to the 1 HP it sets first.
int ReviveHeal(const CBuff& buff, int maxHP) {
    return buff.ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE ? MulPermille(maxHP, buff.Value()) : buff.Value();
}

}  // namespace

// With bReturnEscape an enemy leaves without being beaten, so neither a kill nor a drop is
// recorded. In practice mode enemies do not fall at all.
void CCharacterBattle::SetDie(bool bReturnEscape) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && scene->IsSkillPracticeMode && TeamType == TEAM_TYPE::ENEMY) return;
    // A second lethal hit in the same action ends here, so the death count rises once per fall.
    // That count goes up before the revival test, so a fall that ends in a revival is included.
    if (!IsAlive()) return;

    if (CTeam* team = GetTeam()) ++team->DeathCount;
    if (FindBuffByType(BUFF_TYPE::BT_REVIVAL)) {
        // It comes back at the end of the action: no kill, no drop, no fall.
        LiveType = CHARACTER_LIVE_TYPE::DYING;
        return;
    }
    if (TeamType == TEAM_TYPE::ENEMY && !bReturnEscape) {
        // The kill is recorded whether or not a HUD exists; only the drops need one, as they are
        // shown there.
        if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->AddKillEnemy(this);
        if (const Handle<CUIHud> hud = HudAccess::Hud()) {
            if (UnitScene::IsMode(DUNGEON_MODE::DM_GOLD) && CDungeonScene::IsPveGoldHiddenMonster(ID()))
                hud->DropItem(DROP_ITEM_TYPE::DIT_GOLD, GetNode()->Position());
            if (UnitScene::IsMode(DUNGEON_MODE::DM_EXP)) hud->DropItem(DROP_ITEM_TYPE::DIT_EXP, GetNode()->Position());
        }
    }
    if (BossGauge) BossGauge->StartTweenHPGauge();
    // The base class takes over last, after the drops have read the position of the node.
    CCharacter::SetDie(bReturnEscape);
}

void CCharacterBattle::SetDead() {
    if (TeamType == TEAM_TYPE::ENEMY && COption::AutoMode() && !CAIManager::IsNull())
        CAIManager::Instance()->RemoveAutoTarget(this);
    // The order around ClearBuff matters. Buffs made before the death come first, so those that
    // land on this unit are cleared with the rest; buffs made on death come after the clearing and
    // are not swept away by it.
    if (const CSkillManager* skills = SkillManager())
        CBuffManager::Instance().CreateBuffList(skills->GetBuffListOnPreDie(), this, TargetCharacter.Get(), false);
    ClearBuff();
    // Takes away what this unit has cast, on whichever units it sits; ClearBuff only empties the
    // unit's own list.
    CBuffManager::Instance().ClearBuffByCaster(UID());
    if (const CSkillManager* skills = SkillManager())
        CBuffManager::Instance().CreateBuffList(skills->GetBuffListOnDie(), this, TargetCharacter.Get(), false);
    const bool reviveChange = RegisterReviveChangeCharacter();

    if (CDungeonScene::Instance()) {
        if (CTeam* team = GetTeam()) {
            // Must precede the removal from the team: the team keeps the action point of the
            // fallen unit, and SetResurrection asks for it later.
            team->SetDeathActionPoint(this, m_nActionPoint);
            team->Remove(this);
        }
    }
    if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->RemoveTurnQueue(this);
    if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->RemoveIcon(UID());
    SetTurnEffect(false);
    SetTurnTargetEffect(false, nullptr);
    RemoveHeadUI();

    // A unit that will change into another character skips the base step and keeps its body, but
    // only after it has left the team, the turn queue and the turn display.
    if (reviveChange) {
        CDebug::LogWarningFormat("[ReviveChange] SET_DEAD_SKIP_DISSOLVE UID={0}, ID={1}, OriginalID={2}", UID(), ID(),
                                 CharacterData ? CharacterData->OriginalCharacterID : 0);
        return;
    }
    // The world boss keeps its body on the field.
    if (IsBoss() && UnitScene::IsMode(DUNGEON_MODE::DM_WORLD_BOSS)) return;
    CCharacter::SetDead();
}

void CCharacterBattle::ClearBuff() {
    // The former flag is saved and put back, so a clearing that starts inside another one does not
    // switch the flag off too early.
    const bool clearing = m_bClearingBuffs;
    m_bClearingBuffs = true;
    for (size_t i = 0; i < m_BuffList.size();) {
        // One removal may take several buffs along, so the size decides how to go on. If three
        // buffs shrink to one, the index stays and meets the one that is left; if the size does
        // not shrink, the index moves on and the loop still ends.
        const size_t before = m_BuffList.size();
        RemoveBuff(m_BuffList[i], true);
        if (m_BuffList.size() >= before) ++i;  // a buff that stays is stepped over, never met twice
    }
    m_bClearingBuffs = clearing;
    UpdateBuffIcon();
}

// Returns true when the character table names a change target for death, which tells SetDead to
// leave the body. Units without a UID or character data are never registered.
bool CCharacterBattle::RegisterReviveChangeCharacter() {
    if (UID() == 0 || !CharacterData) return false;
    const int target =
        CharacterTables::Instance().GetCharacterChangeTargetID(ID(), CHARACTER_CHANGE_TYPE::ON_DIE, false);
    const bool hasTarget = target != 0;
    CBattleManager* manager = CBattleManager::Instance().Get();
    if (!manager) return false;
    std::vector<int64_t>& list = manager->ReviveCharacterUIDList;
    // Keeps each UID in the list once. A repeated call still answers by the table, so SetDead acts
    // the same way both times.
    if (std::ranges::find(list, UID()) != list.end()) {
        CDebug::LogWarningFormat(
            "[ReviveChange] REGISTER_ALREADY_IN_LIST UID={0}, ID={1}, HasChangeTarget={2}, ChangeTargetID={3}", UID(),
            ID(), hasTarget, target);
        return hasTarget;
    }
    if (hasTarget) {
        list.push_back(UID());
        CDebug::LogWarningFormat(
            "[ReviveChange] REGISTER_ADD UID={0}, ID={1}, OriginalID={2}, ChangeTargetID={3}, ListCount={4}", UID(),
            ID(), CharacterData->OriginalCharacterID, target, list.size());
        return true;
    }
    CDebug::LogWarningFormat("[ReviveChange] REGISTER_FAIL_NO_CHANGE_TARGET UID={0}, ID={1}, OriginalID={2}", UID(),
                             ID(), CharacterData->OriginalCharacterID);
    return false;
}

void CCharacterBattle::SetTurnEffect(bool on) {
    if (on) {
        // One marker at most: switching on twice keeps the first, and a second Play would lose the
        // handle needed to return it.
        if (TurnEffect || CEffectManager::IsNull()) return;
        const Handle<CEffect> marker =
            CEffectManager::Instance()->Play(TeamType == TEAM_TYPE::USER ? "FX_Turn_Blue" : "FX_Turn_Red", this);
        if (!marker) return;
        TurnEffect = marker->GetNode();
        if (BattleTransform) TurnEffect->SetPosition(BattleTransform->Position());
        return;
    }
    // If the effect manager is already gone, the marker cannot be returned and only the handle is
    // dropped.
    if (TurnEffect && !CEffectManager::IsNull()) CEffectManager::Instance()->Return(TurnEffect);
    TurnEffect = {};
}

void CCharacterBattle::SetTurnTargetEffect(bool on, CCharacterBattle* actor) {
    // Only switching on is refused for a unit that is neither alive nor a ghost. Switching off
    // passes, which SetDead needs to remove the marker of a fallen unit.
    if (on && !IsAlive() && !IsGhost()) return;
    Color colour = Color::White;
    if (on) {
        // A unit on the actor's side gets one fixed colour; against the other side the colour
        // tells how the elements compare.
        if (actor && actor->TeamType == TeamType) {
            colour = Color::FromRgb(0x2974BF);
        } else {
            switch (CheckElementWin(actor)) {
                case ELEMENT_SUPERIORITY_TYPE::ATTACKER_WIN: colour = Color::FromRgb(0x008226); break;
                case ELEMENT_SUPERIORITY_TYPE::EQUAL: colour = Color::FromRgb(0xEEAF08); break;
                case ELEMENT_SUPERIORITY_TYPE::ATTACKER_LOSE: colour = Color::FromRgb(0xCB2B00); break;
            }
        }
    }
    if (!HeadUI) return;
    const CBattleManager* manager = CBattleManager::Instance().Get();
    HeadUI->SetTurnTarget(on, colour, manager ? manager->GetMySequence(this) : 0);
}

// Brings a dying unit back and tells whether it did. Given a buff, it uses that one; otherwise it
// searches the unit's own list. A resurrection sealed through SetSealedResurrection stops it
// before anything changes.
bool CCharacterBattle::CheckRevival(Shared<CBuff> buff) {
    if (!IsDying()) return false;
    if (CTeam* team = GetTeam(); team && team->IsSealedResurrection(team->GetIndex(this))) return false;
    const int maxHP = CharacterData ? CharacterData->MaxHP() : 0;

    if (buff) {
        m_nHP = 1;
        AddHP(ReviveHeal(*buff.Get(), maxHP));
        if (m_Animator) m_Animator->SetBool(m_HashIsDead, false);
    } else {
        // With remaining turns of 3, -1 and 2 in list order, the choice starts at 3, passes over
        // the endless one and ends at 2. If the endless one comes first, it stays, as no other
        // count is below -1.
        for (const Shared<CBuff>& candidate : m_BuffList) {
            if (!candidate || candidate.Get()->Type() != BUFF_TYPE::BT_REVIVAL) continue;
            // The revival that runs out first is used, but one without end found first stays chosen.
            if (!buff ||
                (candidate.Get()->RemainTurnCont != -1 && candidate.Get()->RemainTurnCont < buff.Get()->RemainTurnCont))
                buff = candidate;
        }
        if (!buff) return false;
        m_nHP = 1;
        AddHP(ReviveHeal(*buff.Get(), maxHP));
    }
    buff.Get()->PlayActivateEffect();

    LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    // Saved before ZeroActionPoint wipes it, since the unit keeps a share of its old value: 800 at
    // a rate of 500 returns as 400.
    const int actionPoint = m_nActionPoint;
    ZeroActionPoint();
    SetActionPoint(MulPermille(actionPoint, ResurrectionActionPointRate()));
    SkillRecord().ReviveHP = m_nHP;
    // Runs last, because it can remove the very buff used above; the shared pointer keeps that
    // object alive until the end.
    ClearBuffRevival(buff);
    return true;
}

// Strips a revived unit of its timed buffs, the used revival included, but keeps its other
// revivals. Buffs with a count of 0 or below, endless ones among them, are left alone.
void CCharacterBattle::ClearBuffRevival(const Shared<CBuff>& usedBuff) {
    // By index, reading the list again after each removal: a removed buff may take others with it, and one taken
    // that way must not be removed and released a second time.
    for (size_t i = 0; i < m_BuffList.size(); ++i) {
        // A copy of the pointer, so that the buff stays valid while its place in the list
        // disappears.
        const Shared<CBuff> buff = m_BuffList[i];
        if (!buff || buff.Get()->RemainTurnCont <= 0) continue;
        if (buff == usedBuff || buff.Get()->Type() != BUFF_TYPE::BT_REVIVAL) {
            RemoveBuff(buff, true);
            // Steps back so that the loop's increment lands on the same place again. At index 0
            // the unsigned value wraps round and the increment brings it back to 0. If index 4 is
            // left with a list of 2, it becomes 1, then 2, and the loop ends.
            i = std::min(i, m_BuffList.size()) - 1;
        } else {
            // A spare revival gains a turn: one with 2 turns left goes to 3.
            ++buff.Get()->RemainTurnCont;
        }
    }
}

// Applies the shared damage waiting in the skill record, then sets it to 0 so that it cannot
// strike twice. Invincibility uses up the waiting amount without any loss of HP.
void CCharacterBattle::OnRevivalMultiSharedDamage() {
    CSkillRecord& record = SkillRecord();
    const int pending = record.MultiSharedDamage;
    if (pending < 1) return;
    if (FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
        record.MultiSharedDamage = 0;
        PlayBuffEffect({}, this, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 0);
        return;
    }
    // Shared among several units, it never takes a living one below 1 HP.
    const int damage = IsAlive() && pending >= m_nHP ? m_nHP - 1 : pending;
    // With 300 HP and 500 waiting, a living unit loses 299 and keeps 1. The number shown on the
    // HUD is still the full 500.
    AddHP(-damage);
    if (const Handle<CUIHud> hud = HudAccess::Hud()) hud->PlayHudTextDamage(pending, false, false, m_CameraTarget);
    PlaySharedHitLook();
    SkillRecord().MultiSharedDamage = 0;
}

void CCharacterBattle::PlaySharedHitLook() {
    const Row<CDamageTypeTemplet> look = BattleTables::Instance().GetDamageTypeTemplet(DAMAGE_TYPE::DT_HIT);
    if (!look) return;
    // Falls back to the unit's own node when it has no camera target.
    const Vec3 at = m_CameraTarget ? m_CameraTarget->Position() : GetNode()->Position();
    if (const std::string sound = look->SoundName(); !sound.empty() && !CSoundManager::IsNull())
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, sound, m_CameraTarget);
    if (!look->ParticleNameList.empty() && !CEffectManager::IsNull())
        CEffectManager::Instance()->Play(look->ParticleNameList.front(), at, 1);
}

void CCharacterBattle::SetGhost() { CCharacter::SetGhost(); }

// Returns a unit after SetDead has run, where CheckRevival deals with one that is still dying. It
// therefore has to rebuild what the cleanup took away: action point, buff sources, passive buffs
// and its place in the turn display.
void CCharacterBattle::SetResurrection(int hp) {
    CCharacter::SetResurrection(hp);
    LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    AddHP(hp);
    SkillRecord().ReviveHP = m_nHP;
    const CTeam* team = GetTeam();
    // Reads the value that SetDead left with the team and keeps only the resurrection share of it;
    // without a team the unit starts from 0.
    SetActionPoint(MulPermille(team ? team->GetDeathActionPoint(this) : 0, ResurrectionActionPointRate()));
    if (CSkillManager* skills = SkillManager()) {
        // The battle-wide sources were dropped with the unit's fall; it takes them again.
        const CBuffManager& buffs = CBuffManager::Instance();
        skills->SetArtifactBuffTempletList(buffs.ArtifactBuffTempletList);
        skills->SetGuildRaidBuffTempletList(buffs.GuildRaidBuffTempletList);
        skills->SetPvpLeagueBuffTempletList(buffs.PvpLeagueBuffTempletList);
        skills->SetAwakeningNodeBuffTempletList(CharacterData->GetAwakeningBuffTempletList());
        skills->SetInfiltrateBuffTemplet(CPlayer::Infiltrate().GetApplyBuffByCharacter(this));
        skills->SetMonadGateBuffTempletList(CDataManager::MonadGateData()->GetApplyBuffByCharacter(this, false));
    }

    // The unit's own passives go to itself first, then those of the other units go to it. The
    // others are not given this unit's passives again here.
    CreatePassiveBuffToTarget(this);
    if (CBattleManager* manager = CBattleManager::Instance().Get()) {
        for (const auto& entry : manager->m_dicCharacterList) {
            // The cast gives null for an empty entry or a character that is not a battle unit, and
            // both are passed over.
            auto* other = dynamic_cast<CCharacterBattle*>(entry.second.Get());
            if (other && other != this) other->CreatePassiveBuffToTarget(this);
        }
    }
    if (CDungeonScene::Instance()) {
        if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->Initialize();
        // Sent last, so that listeners find the HP, action point and buffs already restored.
        CDungeonScene::Instance()->Notify(IEventType::CHARACTER_RESURRECTION, EventArgs{int64_t(UID())});
    }
}

void CCharacterBattle::RemoveGhost() {
    if (CDungeonScene::Instance())
        if (CTeam* team = GetTeam()) team->Remove(this);
    CCharacter::RemoveGhost();
}

void CCharacterBattle::SetSealedResurrection() {
    // A seal is accepted only while the unit is dying, and must be set before CheckRevival runs to
    // have an effect.
    if (!IsDying()) return;
    if (CTeam* team = GetTeam()) team->SetSealedResurrection(this);
}

void CCharacterBattle::CreatePassiveBuffToTarget(CCharacterBattle* target) {
    if (!target) return;
    const CSkillManager* skills = SkillManager();
    if (!skills) return;
    const CSkillManager::Buffs buffs = skills->GetPassiveBuffList();
    if (!buffs.empty()) CBuffManager::Instance().CreateBuffListToTarget(buffs, this, target);
}

// Takes the unit off the field for good, and needs no death before it. Buffs and markers go while
// the unit's parts still exist, and the base class finishes.
void CCharacterBattle::Remove() {
    m_MovingProcess.Initialize();
    MovingState = MOVING_STATE::NONE;
    ClearBuff();
    // Emptied after ClearBuff, so that any effect queued while buffs are being removed is dropped
    // as well.
    m_BuffEffectDataQueue.clear();
    RemoveHeadUI();
    SetTurnEffect(false);
    SetTurnTargetEffect(false, nullptr);
    m_RageManager->Release();
    if (CSkillManager* skills = SkillManager()) skills->Reset();
    IsTurnOwner = false;
    CCharacter::Remove();
}
