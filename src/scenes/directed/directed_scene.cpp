/*
 * Moves the fighters onto a directed sequence's marks and puts them back afterwards. Start saves
 * and places the acting character and, during the battle state, its opponents, then turns the
 * battle's main light off. ReturnFromScene reverses this, and needs the registered scene object to
 * be alive because the saved transforms live in it.
 */
#include "scenes/directed/directed_scene.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_position.h"
#include "battle/units/character_battle.h"
#include "presentation/world/world_render.h"

namespace {

// Opponents past the fourth are neither saved nor moved.
constexpr int SlotCount = 4;

bool IsBattleState() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->GetCurrentState() == BATTLE_STATE::BATTLE;
}

void SetMainLight(bool on) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && scene->m_WorldRender && scene->m_WorldRender->m_MainLight)
        scene->m_WorldRender->m_MainLight->SetActive(on);
}

void PlaceAt(CCharacterBattle& unit, const Handle<Node>& mark) {
    if (!mark) return;
    unit.SetPosition(mark->Position());
    unit.SetRotation(mark->Rotation());
}

void PutBack(CCharacterBattle& unit, const CTransform& saved) {
    // The saved position goes back as the node's local position, while PlaceAt moves a unit
    // through its own SetPosition.
    unit.GetNode()->SetLocalPosition(saved.Position);
    unit.SetRotation(saved.Rotation);
}

const CDirectedScene::Members& EnemyMembers(const CCharacterBattle& actor) {
    // The function returns a reference, so the empty list must outlive the call; a temporary would
    // dangle.
    static const CDirectedScene::Members none;
    const CTeam* team = actor.GetEnemyTeam();
    return team ? team->MemberList() : none;
}

}  // namespace

void CDirectedScene::OnCreated() { s_Instance = this; }

void CDirectedScene::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

void CDirectedScene::Start() {
    Node::SetSceneOfNewRoots(GetNode()->SceneId());
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    if (CCharacterBattle* actor = scene->GetActiveCharacter()) SetActorPosition(*actor, EnemyMembers(*actor));
    SetMainLight(false);
}

void CDirectedScene::SetActorPosition(CCharacterBattle& actor, const Members& enemies) {
    // Saved before any move, or the mark itself would become the place to return to.
    m_ActorPrevTransform.Set(actor.GetNode());
    if (m_BattlePositons) PlaceAt(actor, m_BattlePositons->m_LeftTransform[0]);
    // Outside the battle state the opponents are not on their slots, so they stay where they are.
    if (!IsBattleState()) return;
    m_EnemyPrevTransformList.clear();
    for (int i = 0; i < SlotCount; ++i) {
        CCharacterBattle* enemy = i < int(enemies.size()) ? enemies[size_t(i)].Get() : nullptr;
        if (!enemy) {
            // An empty entry keeps index and slot equal: with opponents in slots 0 and 2, the list
            // holds saved, empty, saved, empty.
            m_EnemyPrevTransformList.emplace_back();
            continue;
        }
        CTransform saved;
        saved.Set(enemy->GetNode());
        m_EnemyPrevTransformList.emplace_back(saved);
        if (m_BattlePositons) PlaceAt(*enemy, m_BattlePositons->m_RightTransform[size_t(i)]);
    }
}

void CDirectedScene::RestorePosition(CCharacterBattle& actor, const Members& enemies) {
    PutBack(actor, m_ActorPrevTransform);
    if (!IsBattleState()) return;
    for (int i = 0; i < SlotCount; ++i) {
        // The saved list is empty if the battle state began only after the placing, and the loop
        // then stops at once.
        if (i >= int(enemies.size()) || i >= int(m_EnemyPrevTransformList.size())) break;
        CCharacterBattle* enemy = enemies[size_t(i)].Get();
        const std::optional<CTransform>& saved = m_EnemyPrevTransformList[size_t(i)];
        // An opponent that is gone by now, or was absent when the places were saved, is passed
        // over.
        if (enemy && saved) PutBack(*enemy, *saved);
    }
}

void CDirectedScene::ReturnFromScene(CCharacterBattle& actor) {
    if (const Handle<CDirectedScene> scene = s_Instance) scene->RestorePosition(actor, EnemyMembers(actor));
    // The light comes back even when no directed scene is registered any more.
    SetMainLight(true);
}
