/*
 * Keeps a map from name to lent object, so that a second request for a name hands back the same
 * node, hung on the new summoner. SummonObject finds or fetches the node and passes it to
 * SummonObjectInit for placement, animation and look; UnSummonObject and UnSummonAll give mapped
 * nodes back to the resource manager. In the lobby the two special names bypass the map, so this
 * class keeps no record of those nodes. Summoning enemy units is a separate path that fills a
 * spawn pack and hands it to the dungeon scene.
 */
#include "presentation/character/summon_manager.h"

#include "assets/resource_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "battle/units/unit_scene.h"
#include "data/dungeons/stage_tables.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "presentation/character/face_controller.h"
#include "presentation/character/jiggle_bone.h"
#include "scenes/scene_manager.h"

bool CSummonManager::IsIgnoreObjectName(std::string_view name) {
    return name == m_str2000095_OBJ || name == m_str2000121_OBJ;
}

bool CSummonManager::IsIsolateSummon(std::string_view name) {
    // The scene is read at the time of the call, so a special name is shared through the map in a
    // dungeon and isolated in the lobby.
    return IsIgnoreObjectName(name) && CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY;
}

void CSummonManager::SummonObjectInit(const Handle<Node>& object, CCharacter* summoner, std::string_view triggerName,
                                      bool useDissolve, Vec3 offset, bool moveToCenter) {
    if (!object || !summoner) return;
    // A special object stays where it is while its summoner is hidden.
    if (IsIgnoreObjectName(object->Name()) && summoner->m_Render && !summoner->m_Render->IsVisible) return;

    object->SetParent(summoner->GetNode(), false);
    // A shared node may still carry the placement of its last summon. Since the offset further
    // down is added to the local position, skipping this reset would let offsets pile up from one
    // summon to the next.
    object->SetLocalScale(Vec3(1));
    object->SetLocalPosition(Vec3(0));
    object->SetLocalRotation(IdentityRotation);
    if (!triggerName.empty()) {
        if (const Handle<Animator> animator = object->GetComponent<Animator>())
            animator->SetTrigger(AnimatorId(triggerName));
    }
    if (const Handle<CCharacterRender> render = object->GetComponent<CCharacterRender>()) {
        render->SetVisible(true);
        if (useDissolve) render->EnableDissolveSpwan();
    }
    if (const Handle<CFaceController> face = object->GetComponent<CFaceController>()) face->UseBlink = true;
    // This sets a world position, so it has to follow the parenting and come before the offset.
    // Without a dungeon scene or a centre node the object stays at the summoner's origin.
    if (moveToCenter && CDungeonScene::Instance()) {
        if (const CBattlePosition* position = UnitScene::CurrentBattlePosition();
            position && position->m_CenterTransform)
            object->SetPosition(position->m_CenterTransform->Position());
    }
    // The offset is in the parent's space and counts from the origin or from the centre set above.
    // A length under 0.00001 (squared, 1e-10) is taken as zero.
    if (SqrLength(offset) >= 1e-10f) object->SetLocalPosition(object->LocalPosition() + offset);
    const Handle<CJiggleBoneManager> jiggle = object->GetComponent<CJiggleBoneManager>();
    // The qualified call is needed because CJiggleBoneManager has a bool field named IsEnabled
    // that hides the inherited method.
    if (jiggle && jiggle->Component::IsEnabled() && summoner->TeamType == TEAM_TYPE::ENEMY) jiggle->SetMirror(true);
}

Handle<Node> CSummonManager::SummonObject(CCharacter* summoner, std::string_view name, std::string_view triggerName,
                                          bool useDissolve, Vec3 offset, bool moveToCenter) {
    const bool isolated = IsIsolateSummon(name);
    const std::string key(name);
    Handle<Node> object;
    if (!isolated) {
        // A name mapped to an empty handle ends the call with an error. The fetch below is for
        // names that are isolated or not in the map.
        if (const Handle<Node>* stored = m_dicSummonObjectList.Find(key)) {
            if (!*stored) {
                CDebug::LogErrorFormat("Failed to Load Object : [{0}]", key);
                return nullptr;
            }
            object = *stored;
        }
    }
    if (!object) {
        object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_DIRECTED_OBJECT, key, false);
        if (!object) {
            CDebug::LogErrorFormat("Failed to Load Object : [{0}]", key);
            return nullptr;
        }
        // Stored after the null check, so a failed load leaves no entry and the next request tries
        // to load again.
        if (!isolated) m_dicSummonObjectList[key] = object;
    }
    // This may return early, for instance for a special object whose summoner is hidden. The node
    // is still returned and stays in the map.
    SummonObjectInit(object, summoner, triggerName, useDissolve, offset, moveToCenter);
    return object;
}

bool CSummonManager::UnSummonObject(CCharacter* summoner, std::string_view name) {
    const std::string key(name);
    const Handle<Node>* stored = m_dicSummonObjectList.Find(key);
    if (!stored) {
        if (summoner && summoner->m_SummonedObject && summoner->m_SummonedObject->Name() == name)
            CDebug::LogWarning("summoned object is isolate");
        return false;
    }
    const Handle<Node> object = *stored;
    // The reset walks the map, so it must run before the entry is erased. It covers all mapped
    // objects, not just the one going back.
    RestoreRenderQueueSummonObject();
    CResourceManager::Instance()->ReturnObject(object, RESOURCE_TYPE::RT_DIRECTED_OBJECT, true);
    m_dicSummonObjectList.erase(key);
    return true;
}

void CSummonManager::UnSummonAll() {
    if (m_dicSummonObjectList.empty()) return;
    RestoreRenderQueueSummonObject();
    for (const auto& [name, object] : m_dicSummonObjectList)
        CResourceManager::Instance()->ReturnObject(object, RESOURCE_TYPE::RT_DIRECTED_OBJECT, true);
    m_dicSummonObjectList.clear();
}

// Isolated objects are not in the map and keep their own queue.
void CSummonManager::SetRenderQueueSummonObject(int threshold) {
    for (const auto& [name, object] : m_dicSummonObjectList) {
        if (!object) continue;
        if (const Handle<CCharacterRender> render = object->GetComponent<CCharacterRender>())
            render->SetRenderQueue(threshold);
    }
}

void CSummonManager::RestoreRenderQueueSummonObject() {
    for (const auto& [name, object] : m_dicSummonObjectList) {
        if (!object) continue;
        if (const Handle<CCharacterRender> render = object->GetComponent<CCharacterRender>())
            render->SetDefaultRenderQueue();
    }
}

void CSummonManager::SummonCharacter(CCharacter* summoner, int spawnID) {
    const Row<CDungeonSpawnTemplet> group = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(spawnID);
    if (!group) {
        CDebug::LogErrorFormat("SpawnTemplet not Found!! [{0}]", spawnID);
        return;
    }
    CSpawnPack pack;
    pack.Initialize(*group);
    // The summoner's level replaces the level of each spawn in the pack; with no summoner or no
    // character data it is 1.
    const uint8_t level = summoner && summoner->CharacterData ? summoner->CharacterData->Level() : uint8_t{1};
    for (const Shared<CSpawnData>& spawn : pack.m_SpawnDataList) {
        if (spawn) spawn->m_Level = level;
    }
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    std::vector<CCharacterBattle*> summoned;
    // The cast gives null when the summoner is null or is not a battle character. The list of
    // summoned units is dropped on return.
    scene->SummonEnemy(dynamic_cast<CCharacterBattle*>(summoner), pack, summoned);
}
