#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/pending.h"
#include "features/irregular/infiltrate.h"
#include "foundation/option.h"
#include "scenes/scene_manager.h"

CDungeonScene::CDungeonScene() : SatelliteDungeonData(MakeShared<CInfiltrateSatelliteDungeonData>()) {}

void CDungeonScene::OnCreated() {
    s_Instance = Handle<CDungeonScene>(this);
    m_bAutoModeBackUp = COption::AutoMode();
    IsSkillPracticeMode = CSceneManager::Instance().SkillMode;
}

void CDungeonScene::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance = {};
}

void CDungeonScene::Start() { Pending("CDungeonScene::Start"); }

void CDungeonScene::HandleEvent(IEventType, const EventArgs&) { Pending("CDungeonScene::HandleEvent"); }

BATTLE_STATE CDungeonScene::GetCurrentState() const {
    return m_StateMachine ? m_StateMachine->CurStateType() : BATTLE_STATE::NONE;
}

CTeam* CDungeonScene::GetTeam(int64_t matchUserUID) const {
    CTeam* const* team = m_TeamDicByUserUID.Find(matchUserUID);
    return team ? *team : nullptr;
}

bool CDungeonScene::IsMode(DUNGEON_MODE mode) const { return DungeonTemplet && DungeonTemplet->DungeonMode == mode; }

bool CDungeonScene::IsPlayMode(DUNGEON_PLAY_MODE mode) const {
    return DungeonTemplet && DungeonTemplet->DungeonPlayMode == mode;
}
