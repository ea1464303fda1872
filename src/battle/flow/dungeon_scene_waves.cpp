#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/story_records.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "engine/scene/node.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "foundation/dungeon_modes.h"
#include "player/characters/character_data.h"

// The waves of a battle: the packs of each position in turn, and the story scenarios due between them.

namespace {

bool HasPacks(const Handle<CBattlePosition>& position) { return position && !position->m_SpawnPackList.empty(); }

// The repeat battle's run state lives with the heads-up display's repeat controls.
bool IsRepeatBattle() {
    Pending("CRepeatBattleManager::IsRepeatBattle");
    return false;
}

bool IsRepeatBattleEndCall() {
    Pending("CRepeatBattleManager::IsRepeatBattleEndCall");
    return false;
}

}  // namespace

bool CDungeonScene::IsExistNextBattle() const {
    if (BattlePositionIndex < 0 || BattlePositionIndex >= static_cast<int>(m_BattlePositons.size())) return false;
    const Handle<CBattlePosition>& current = m_BattlePositons[BattlePositionIndex];
    if (current && BattleSequenceIndex + 1 < static_cast<int>(current->m_SpawnPackList.size())) return true;
    for (size_t i = BattlePositionIndex + 1; i < m_BattlePositons.size(); ++i)
        if (HasPacks(m_BattlePositons[i])) return true;
    return false;
}

bool CDungeonScene::NextBattle() {
    if (BattlePositionIndex < 0 || BattlePositionIndex >= static_cast<int>(m_BattlePositons.size())) return false;
    const Handle<CBattlePosition>& current = m_BattlePositons[BattlePositionIndex];
    if (current && BattleSequenceIndex + 1 < static_cast<int>(current->m_SpawnPackList.size())) {
        ++BattleSequenceIndex;
    } else {
        size_t next = BattlePositionIndex + 1;
        while (next < m_BattlePositons.size() && !HasPacks(m_BattlePositons[next])) ++next;
        if (next >= m_BattlePositons.size()) return false;
        BattlePositionIndex = static_cast<int>(next);
        BattleSequenceIndex = 0;
    }
    IsLastBattle = !IsExistNextBattle();
    return true;
}

bool CDungeonScene::CheckScenarioRepeatBattle() const {
    if (!IsRepeatBattle()) return true;
    if (DungeonTemplet && CExtension::IsTowerModes(DungeonTemplet) && IsRepeatBattleEndCall()) return true;
    if (DungeonTemplet && CExtension::IsStoryAutoContinueModes(DungeonTemplet)) return true;
    auto* self = const_cast<CDungeonScene*>(this);
    self->ScenarioID = 0;
    self->NextStateAfterScenario = BATTLE_STATE::NONE;
    return false;
}

bool CDungeonScene::PrepareNextScenarioMode() {
    const size_t count = DungeonTemplet ? DungeonTemplet->ScenarioIDList.size() : 0;
    if (count == 0 || m_nScenarioSequenceIndex < 0 || m_nScenarioSequenceIndex >= static_cast<int>(count)) {
        ScenarioID = 0;
        NextStateAfterScenario = BATTLE_STATE::NONE;
        return false;
    }
    ScenarioID = DungeonTemplet->ScenarioIDList[m_nScenarioSequenceIndex++];
    NextStateAfterScenario =
        m_nScenarioSequenceIndex < static_cast<int>(count) ? BATTLE_STATE::SCENARIO : BATTLE_STATE::RESULT;
    return true;
}

bool CDungeonScene::CheckScenario() {
    const auto reset = [this] {
        ScenarioID = 0;
        NextStateAfterScenario = BATTLE_STATE::NONE;
        return false;
    };
    if (!CheckScenarioRepeatBattle()) return false;
    if (!DungeonTemplet) return reset();
    if (IsScenarioMode()) {
        return PrepareNextScenarioMode();
    }
    const bool tutorial = IsPlayMode(DUNGEON_PLAY_MODE::DPM_TUTORIAL);
    if (DungeonTemplet->ID != 1 && CDungeonDataManager::Instance().IsDungeonClear(DungeonTemplet->ID) && !tutorial)
        return reset();

    for (int id : DungeonTemplet->ScenarioIDList) {
        const Row<CScenarioTemplet> scenario = CTempletManager::Instance().GetScenarioTemplet(id);
        if (!scenario) continue;
        std::optional<BATTLE_STATE> next;
        switch (GetCurrentState()) {
            case BATTLE_STATE::NONE:
                if (scenario->TimingType == SCENARIO_TIMING_TYPE::STT_START) next = BATTLE_STATE::ENTRY;
                break;
            case BATTLE_STATE::MOVE: {
                if (BattleSequenceIndex != 0) break;
                static constexpr SCENARIO_TIMING_TYPE ByPosition[] = {
                    SCENARIO_TIMING_TYPE::STT_POS0, SCENARIO_TIMING_TYPE::STT_POS1, SCENARIO_TIMING_TYPE::STT_POS2};
                if (BattlePositionIndex >= 0 && BattlePositionIndex < 3 &&
                    scenario->TimingType == ByPosition[BattlePositionIndex])
                    next = m_EnemyTeam.GetOverNamed() ? BATTLE_STATE::ENTRY_BOSS : BATTLE_STATE::BATTLE;
                break;
            }
            case BATTLE_STATE::BATTLE:
                if (scenario->TimingType == SCENARIO_TIMING_TYPE::STT_CLEAR) next = BATTLE_STATE::RESULT;
                break;
            default: break;
        }
        if (next) {
            ScenarioID = id;
            NextStateAfterScenario = *next;
            return true;
        }
    }
    return reset();
}

void CDungeonScene::SummonEnemy(CCharacterBattle* summoner, const CSpawnPack& pack,
                                std::vector<CCharacterBattle*>& summoned) {
    summoned.clear();
    CTeam* side = summoner ? summoner->GetTeam() : nullptr;
    if (!side || BattlePositionIndex < 0 || BattlePositionIndex >= static_cast<int>(m_BattlePositons.size())) return;
    const Handle<CBattlePosition>& position = m_BattlePositons[BattlePositionIndex];
    if (!position) return;
    const Handle<CBattleManager> manager = CBattleManager::Instance();

    for (size_t i = 0; i < pack.m_SpawnDataList.size(); ++i) {
        const Shared<CSpawnData>& spawn = pack.m_SpawnDataList[i];
        const int index = static_cast<int>(i);
        if (index >= static_cast<int>(side->MemberList().size())) side->Add(nullptr);
        if (!spawn || spawn->m_ID == 0 || side->IsExist(index)) continue;

        // The dungeon records of this game carry no spawn advantage rates, so summoned monsters have none.
        const Shared<CCharacterData> data = MakeShared<CCharacterData>(
            CharacterSetup{.UID = m_nMonsterUID++, .ID = spawn->m_ID, .Level = spawn->m_Level});
        const CBattlePosition::Slots& slots =
            summoner->TeamType == TEAM_TYPE::USER ? position->UserTransform() : position->EnemyTransform();
        if (index >= static_cast<int>(slots.size())) break;
        if (spawn->m_Offset.x != 0 || spawn->m_Offset.y != 0) {
            position->Reset(BattleSequenceIndex, slots, index);
            if (slots[index])
                slots[index]->SetLocalPosition(slots[index]->LocalPosition() +
                                               Vec3(spawn->m_Offset.x, 0, spawn->m_Offset.y));
        }
        const Awaited<Handle<CCharacterBattle>> loaded =
            LoadCharacter(data, TEAM_TYPE::ENEMY, slots[index], Vec3(0), spawn->m_Scale, 1, -1, -1);
        CCharacterBattle* unit = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
        if (!unit) {
            Log::Error("Failed to load!! [{0}]", spawn->m_ID);
            break;
        }
        side->SetRevivedMember(index, unit);
        if (manager) manager->AddCharacter(unit);
        CreateDungeonSceneBuff(unit);
        unit->PlaySpawnEffect(TOTAL_SPAWN_TIME, true, DISSOLVE_TYPE::SPAWN);
        summoned.push_back(unit);
    }
    CBuffManager::Instance().CreatePassiveBuffSummoned(summoned);
    Pending("CHudTurnSequencePanel::Initialize and CUIHud::SortHeadUI");
}
