/*
 * Puts pictures on the planes of the lobby's stage and hands them back to the resource manager.
 * Each setter picks the texture bundle for its kind of content and goes through one helper, which
 * reads the picture now on the plane's material, returns it if it differs and sets the new one. No
 * separate record is kept, so the material itself tells what has to be returned. Decoding ahead
 * works from the open seasons instead and touches no plane.
 */
#include "scenes/lobby_scene.h"

#include "assets/bundle_names.h"
#include "assets/prepared_textures.h"
#include "assets/resource_manager.h"
#include "data/battle/world_boss_records.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "engine/render/texture.h"
#include "engine/world/renderer.h"
#include "features/progression/unlock/content_manager.h"
#include "player/contents/world_boss.h"
#include "player/player.h"

#include <set>

namespace {

constexpr std::string_view MainTex = "_MainTex";

// Reads through the shared material, while changes go through OwnMaterial. The result is empty
// when the renderer has no material or its material has no picture.
Shared<Texture> ShownPicture(MeshRenderer& renderer) {
    const Shared<Material> material = renderer.SharedMaterial();
    return material ? material->GetTexture(MainTex) : Shared<Texture>();
}

// The picture shown before goes back to the resource manager unless it is the one asked for again.
void SetBackdrop(const Handle<MeshRenderer>& renderer, std::string_view bundle, const std::string& name) {
    if (!renderer) return;
    const Shared<Material> material = renderer->OwnMaterial();
    if (!material) return;
    if (const Shared<Texture> shown = ShownPicture(*renderer); shown && shown->Name() != name)
        CResourceManager::Instance()->ReturnTexture(shown);
    material->SetTexture(MainTex, CResourceManager::Instance()->GetTexture(bundle, name));
}

// Without a picture it returns early, so a second release in a row does nothing. The material lets
// go of the texture before the manager gets it back, so the plane never draws a returned picture.
void ReleaseBackdrop(const Handle<MeshRenderer>& renderer) {
    if (!renderer) return;
    const Shared<Texture> shown = ShownPicture(*renderer);
    if (!shown) return;
    renderer->OwnMaterial()->SetTexture(MainTex, Shared<Texture>());
    CResourceManager::Instance()->ReturnTexture(shown);
}

// Challenge pictures are addressed by a bundle path per picture: a picture named "A" is looked up
// as "A" in the bundle whose path ends in "/A". The other kinds keep their pictures together in
// one bundle.
std::string ChallengeBundle(const std::string& name) { return std::string(BundleNames::Tex_Challenge) + "/" + name; }

}  // namespace

void CLobbyScene::PrepareBossBackdrops() {
    CWorldBoss& worldBoss = CPlayer::WorldBoss();
    // IsOpen is asked first because the current templet is dereferenced right after it.
    if (worldBoss.IsOpen() && !worldBoss.m_CurrentWorldBossTemplet->BGName.empty()) {
        const std::string& name = worldBoss.m_CurrentWorldBossTemplet->BGName;
        // The same bundle and name that SetWorldBossBG will ask for; the two have to stay in step.
        PreparedTextures::DecodeAhead(ChallengeBundle(name), name);
    }

    // Leaves the whole function, so work for other modes has to go above this line.
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::IRREGULAR_CHASE)) return;
    // Chase bosses share a few backdrops between them.
    std::set<std::string> chaseBackdrops;
    // Three open chases with the backdrops A, B and A leave two names in the set, hence two
    // decodes.
    for (const auto& chase : IrregularTables::Instance().GetOpenIrregularChaseDungeonTemplets())
        if (!chase->BGName.empty()) chaseBackdrops.insert(chase->BGName);
    for (const std::string& name : chaseBackdrops) PreparedTextures::DecodeAhead(BundleNames::Tex_Chase, name);
}

// At most one of the two lights is on; BossView::None turns both off.
void CLobbyScene::LightBossView(BossView shown) {
    if (m_WorldBossLighting) m_WorldBossLighting->SetActive(shown == BossView::WorldBoss);
    if (m_ChaseBossLighting) m_ChaseBossLighting->SetActive(shown == BossView::ChaseBoss);
}

// The raid's picture stands in the detail view, which other windows use without it.
void CLobbyScene::SetRaidBG(const std::string& name) {
    SetBackdrop(m_PveRaidBGRenderer, ChallengeBundle(name), name);
    if (m_PveRaidBGRenderer) m_PveRaidBGRenderer->GetNode()->SetActive(true);
}

// An empty name leaves the picture that is already on the plane, here and in the setters below.
void CLobbyScene::SetWorldBossBG(const std::string& name) {
    if (!name.empty()) SetBackdrop(m_WorldBossBGRenderer, ChallengeBundle(name), name);
}

void CLobbyScene::SetEventBossBG(const std::string& name) {
    if (!name.empty()) SetBackdrop(m_EventBossBGRenderer, BundleNames::Tex_EventDungeon, name);
}

void CLobbyScene::SetChaseBossBG(const std::string& name) {
    if (!name.empty()) SetBackdrop(m_ChaseBossBGRenderer, BundleNames::Tex_Chase, name);
}

void CLobbyScene::SetBattlePassBG(const std::string& name) {
    if (!name.empty()) SetBackdrop(m_BattlePassBGRenderer, BundleNames::Tex_BattlePass, name);
}

void CLobbyScene::SetDrawLotBG(const std::string& name) {
    if (!name.empty()) SetBackdrop(m_DrawLotBGRenderer, BundleNames::Tex_EventDungeon, name);
}

void CLobbyScene::ReleseRaidBG() {
    ReleaseBackdrop(m_PveRaidBGRenderer);
    if (m_PveRaidBGRenderer) m_PveRaidBGRenderer->GetNode()->SetActive(false);
}
// Unlike the raid's, these planes stay active; they just lose their picture.
void CLobbyScene::ReleseWorldBossBG() { ReleaseBackdrop(m_WorldBossBGRenderer); }
void CLobbyScene::ReleseEventBossBG() { ReleaseBackdrop(m_EventBossBGRenderer); }
void CLobbyScene::ReleseDrawLotBG() { ReleaseBackdrop(m_DrawLotBGRenderer); }
