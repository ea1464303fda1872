/*
 * Builds the guild hall in steps spread over several frames, then moves the camera between its
 * places. OpenGuildType finds the place in one table, sends the camera off and leaves
 * OnCameraArrived as the end callback, which opens the window directly or, behind a door, after a
 * jump under the black panel. m_eMenuType carries the chosen place from one to the other, and
 * IsBackEnabled is false in between. The raid methods fill the arena from the records their
 * callers hand in.
 */
#include "scenes/guild_agit_scene.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/loader/table_loader.h"
#include "engine/render/texture.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "features/guild/guild.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/waits.h"
#include "net/wire/guild_records.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_placement.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_agit.h"
#include "ui/guild/guild_board.h"
#include "ui/guild/guild_joined.h"
#include "ui/guild/guild_monolith.h"
#include "ui/guild/guild_shop.h"
#include "ui/guild/guild_top_ranker.h"

namespace {

using Mode = CLobbyCameraController::CAMERA_MODE;

constexpr int ManagementCharacterID = 2000031;
constexpr int ShopCharacterID = 3000013;
constexpr std::string_view RaidTexture = "_MainTex";

}  // namespace

/// Where the camera goes for each place, and the window that opens there.
struct CGuildAgitScene::GuildPlace {
    GuildAgitMenuType Type;
    Mode CameraMode;
    // A pointer to member, so that one static table serves whichever scene instance applies it
    // with this->*.
    Handle<Node> CGuildAgitScene::* Target;
    const char* Window;
};

void CGuildAgitScene::OnCreated() { s_Instance = this; }

void CGuildAgitScene::OnDestroy() {
    // Clears the shared handle only while it still points here; a scene created in the meantime
    // keeps its own.
    if (s_Instance == this) s_Instance = nullptr;
}

void CGuildAgitScene::Start() { Run(CoStart()); }

Routine CGuildAgitScene::CoStart() {
    // Options and tables come before the first wait, since LoadMember further down looks up
    // character and costume records.
    COption::Load();
    TableLoader::Instance().LoadAllData();
    co_await NextFrame();

    if (m_CameraController) {
        m_CameraController->SetUseAcc(true);
        m_CameraController->SetCameraMode(Mode::GUILD_AGIT, m_LookAtGuildAgit, true);
    }
    IsBackEnabled = true;
    // With an action waiting, the hall opens at once; otherwise it asks for the guild first, once.
    CUIManager::Instance().GetUI<CUIGuildAgit>()->Open(
        !CSceneManager::Instance().IsLoadAfterAction(SCENE_TYPE::GUILD_AGIT));
    // The panel fades out from black; the hall window is not marked to open through it.
    if (const auto root = CUIRoot::Instance(); root && root->BlackPanel())
        root->BlackPanel()->GetNode()->SetActive(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);
    co_await NextFrame();

    // Comes after the hall window was opened and a frame has passed. The question asked above,
    // before the opening, only decided how that window opens.
    CSceneManager::Instance().CheckLoadAfterAction(SCENE_TYPE::GUILD_AGIT);
    // The hall has no floor to catch a body that falls: its residents and members take no part in the physics, or
    // they sink out of sight.
    if (m_GuildManagementCharacter && StagePlacement::CanShow(ManagementCharacterID)) {
        m_GuildManagementCharacter->LoadCharacterByID(ManagementCharacterID);
        m_GuildManagementCharacter->CharacterColliderEnable(false);
    }
    // The waits keep the two residents and the members from starting to load in the same frame.
    co_await NextFrame();
    if (m_GuildShopCharacter && StagePlacement::CanShow(ShopCharacterID)) {
        m_GuildShopCharacter->LoadCharacterByID(ShopCharacterID);
        m_GuildShopCharacter->CharacterColliderEnable(false);
    }
    co_await NextFrame();

    // Awaited before the loading scene is taken down, so the seats are dealt with while it still
    // covers the hall.
    co_await LoadMembers();

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_Guild");
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
    // The arena's holders start out empty; InitRaidTopRankerCostumeIDs puts figures into them once
    // it is given a ranking.
    for (const Handle<CLobbyCharacterController>& ranker : m_RaidMTopRankerCharacters)
        if (ranker) ranker->RemoveCharacter();
}

// The members

Routine CGuildAgitScene::LoadMembers() {
    const Shared<CGuildInfo>& guild = CPlayer::Guild().m_MyGuildInfo;
    // Without a guild the list is empty, and every seat below is cleared.
    const GuildMembers members = guild ? guild->m_MyGuildMemberList : GuildMembers();
    std::vector<Routine> jobs;
    // Members take seats by index. With 20 seats and 12 members, the first 12 load and seats 12 to
    // 19 are emptied; with more members than seats, the rest are not shown. A missing slot still
    // uses up its index, so the member at that index is left out.
    for (size_t index = 0; index < m_GuildCharacters.size(); ++index) {
        const Handle<CLobbyCharacterController>& slot = m_GuildCharacters[index];
        if (!slot) continue;
        if (index < members.size())
            jobs.push_back(LoadMember(slot, members[index]));
        else
            slot->RemoveCharacter();
    }
    // The jobs were only collected so far; the throttle takes them with maxLoadingCount as its
    // limit, and CoStart goes on after this await.
    co_await CUtils::CoroutineThrottle(this, maxLoadingCount, std::move(jobs));
}

// Seats one member, or empties the seat when the model cannot be shown. Both parameters are taken
// by value because the routine outlives the call that made it: LoadMembers only stores it, and the
// coroutine needs its own slot handle and its own share of the member across the waits.
Routine CGuildAgitScene::LoadMember(Handle<CLobbyCharacterController> slot, Shared<CGuildMemberInfo> member) {
    if (!member || !slot) co_return;
    const int model = GetMemberCharacterID(*member);
    const int wearer = member->FusionCharID != 0 ? member->FusionCharID : member->FavoriteCharacterID;
    // The model's bundles decide; the wearer needs only its record, which the load reads.
    if (model == 0 || !CharacterTables::Instance().GetCharacterTemplet(wearer) ||
        !CUtils::IsCharacterTestBundlesReady(model)) {
        // Also takes away a figure that an earlier load left in this seat.
        slot->RemoveCharacter();
        co_return;
    }
    // Without a costume, model and wearer are the same id. With one, the model id is passed on as
    // text, and its record is sure to exist: a missing costume gave model 0 and left above.
    if (member->CostumeID == 0) {
        co_await slot->AsyncLoadCharacterByID(wearer, ANIMATION_TYPE::LOBBY_SIT, false);
    } else if (CharacterTables::Instance().GetCostumeTemplet(member->CostumeID)) {
        co_await slot->AsyncLoadCharacterCostumeByID(member->FavoriteCharacterID, std::to_string(model),
                                                     ANIMATION_TYPE::LOBBY_SIT, false);
    }
    // The slot can be destroyed during a wait, so its handle is tested again after each one.
    if (slot) slot->CharacterColliderEnable(false);
    co_await NextFrame();
    if (slot) slot->SetRenderObjectActive(true);
}

// A fusion character takes the place of the favourite one: with FavoriteCharacterID 1001, a
// FusionCharID of 0 gives 1001 and one of 2002 gives 2002. A costume then turns that id into the
// id of its own model for this wearer. LoadMember uses the same choice, and the two must agree.
int CGuildAgitScene::GetMemberCharacterID(const CGuildMemberInfo& member) {
    const int wearer = member.FusionCharID != 0 ? member.FusionCharID : member.FavoriteCharacterID;
    if (member.CostumeID == 0) return wearer;
    const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(member.CostumeID);
    return costume ? costume->GetModelNameID(wearer) : 0;
}

// The camera

const CGuildAgitScene::GuildPlace* CGuildAgitScene::FindGuildPlace(GuildAgitMenuType type) {
    using enum GuildAgitMenuType;
    // For the two doors, the row holds the view in front of the door; the view of the room behind
    // it is chosen in OnCameraArrived. The window names must match those that OpenPlaceWindow
    // compares.
    static const GuildPlace places[] = {
        {Manage, Mode::GUILD_AGIT_MANAGEMENT, &CGuildAgitScene::m_LookAtManagement, "CUIGuildJoined"},
        {Dungeon, Mode::GUILD_AGIT_DUNGEON, &CGuildAgitScene::m_LookAtDungeon, "CUIGuildBoard"},
        {Shop, Mode::GUILD_AGIT_SHOP, &CGuildAgitScene::m_LookAtShop, "CUIGuildShop"},
        {Monolith, Mode::GUILD_AGIT_MONOLITH_DOOR, &CGuildAgitScene::m_LookAtMonolithDoor, "CUIGuildMonolith"},
        {Raid, Mode::GUILD_AGIT_RAID, &CGuildAgitScene::m_LookAtGuildRaid, "CUIGuildRaid"},
        {TopRanker, Mode::GUILD_AGIT_TOP_RANKER_DOOR, &CGuildAgitScene::m_LookAtTopRankerDoor, "CUIGuildTopRanker"},
    };
    const auto found = std::ranges::find(places, type, &GuildPlace::Type);
    // A type without a row gives null, and both callers then stop.
    return found == std::end(places) ? nullptr : found;
}

void CGuildAgitScene::OpenGuildType(GuildAgitMenuType type, bool bMoveImmediately) {
    m_eMenuType = type;
    const GuildPlace* place = FindGuildPlace(type);
    if (!place) return;
    // Set only after the place was found, so an unknown type cannot leave the back key switched
    // off with no arrival to switch it on again.
    IsBackEnabled = false;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_Normal(Whoosh)");
    // Without a camera there is no journey to wait for, and the window still has to open.
    if (!m_CameraController) return OnCameraArrived();
    m_CameraController->SetCameraMode(place->CameraMode, this->*place->Target, bMoveImmediately);
    m_CameraController->m_EndCallback = Guard([this] { OnCameraArrived(); });
}

// Takes no parameter and reads m_eMenuType, so it serves the place chosen last.
void CGuildAgitScene::OnCameraArrived() {
    IsBackEnabled = true;
    const GuildPlace* place = FindGuildPlace(m_eMenuType);
    if (!place) return;
    // Behind the two doors the camera jumps to the room under the black panel.
    if (m_eMenuType == GuildAgitMenuType::Monolith)
        return MoveThroughDoor(int(Mode::GUILD_AGIT_MONOLITH), m_LookAtMonolith, place->Window);
    if (m_eMenuType == GuildAgitMenuType::TopRanker)
        return MoveThroughDoor(int(Mode::GUILD_AGIT_TOP_RANKER), m_LookAtTopRanker, place->Window);
    OpenPlaceWindow(place->Window);
}

void CGuildAgitScene::ReturnToHall() {
    if (m_CameraController) m_CameraController->SetCameraMode(Mode::GUILD_AGIT, m_LookAtGuildAgit, true);
}

void CGuildAgitScene::ReturnFromClosedPlace() {
    CUIManager& ui = CUIManager::Instance();
    // OpenGuildType may have switched the back key off for a journey whose window then did not
    // open.
    IsBackEnabled = true;
    if (ui.IsOpen<CUIGuildJoined>()) {
        m_eMenuType = GuildAgitMenuType::Manage;
        if (!m_CameraController) return;
        // The guild window is already open. A callback left from the journey would end in
        // OnCameraArrived, which with Manage as the place would open that window again.
        m_CameraController->m_EndCallback = {};
        return m_CameraController->SetCameraMode(Mode::GUILD_AGIT_MANAGEMENT, m_LookAtManagement, true);
    }
    if (ui.IsOpen<CUIGuildAgit>()) return ui.GetUI<CUIGuildAgit>()->ShowHall();
    ReturnToHall();
}

void CGuildAgitScene::LeavePlace() {
    CUIManager& ui = CUIManager::Instance();
    // The history entry at index 1 tells whether the place was reached from the guild window. If
    // not, MoveWindow leads to the hall and the camera is not touched here.
    if (ui.History().At(1) != "CUIGuildJoined") return ui.MoveWindow(MENU_STATE::GUILD_AGIT);
    m_eMenuType = GuildAgitMenuType::Manage;
    if (m_CameraController) {
        m_CameraController->m_EndCallback = {};
        m_CameraController->SetCameraMode(Mode::GUILD_AGIT_MANAGEMENT, m_LookAtManagement, true);
    }
    ui.BackUsedWindow();
}

// Turns a window's name into a call on its class. The raid goes through the player's guild instead
// of opening a window here, and an unknown name is logged with nothing opened.
void CGuildAgitScene::OpenPlaceWindow(std::string_view window) {
    if (window == "CUIGuildJoined") return CUIManager::Instance().GetUI<CUIGuildJoined>()->Open();
    if (window == "CUIGuildMonolith") return CUIManager::Instance().GetUI<CUIGuildMonolith>()->Open();
    if (window == "CUIGuildShop") return CUIManager::Instance().GetUI<CUIGuildShop>()->Open();
    if (window == "CUIGuildRaid") return CPlayer::Guild().OpenGuildRaid();
    if (window == "CUIGuildBoard") return CUIManager::Instance().GetUI<CUIGuildBoard>()->Open();
    if (window == "CUIGuildTopRanker") return CUIManager::Instance().GetUI<CUIGuildTopRanker>()->Open();
    CDebug::LogError(std::string("No guild window is named ") + std::string(window));
}

// The mode travels as an int because the header only forward-declares the camera controller and so
// cannot name its nested enum. Target and window are copied, as the callback may run after this
// call has returned.
void CGuildAgitScene::MoveThroughDoor(int mode, Handle<Node> target, std::string window) {
    CUIManager::Instance().SetVisibleBlackPanel(true, Guard([this, mode, target, window] {
                                                    // The camera changes place before the window opens,
                                                    // both inside the panel's callback, so the jump
                                                    // itself is hidden.
                                                    if (m_CameraController)
                                                        m_CameraController->SetCameraMode(Mode(mode), target, true);
                                                    OpenPlaceWindow(window);
                                                }));
}

// An index out of range or an empty entry ends the routine with nothing shown.
Routine CGuildAgitScene::ShowEffect(int nIndex) {
    if (nIndex < 0 || size_t(nIndex) >= m_GuildMonolithEffects.size() || !m_GuildMonolithEffects[size_t(nIndex)])
        co_return;
    const Handle<Node> effect = m_GuildMonolithEffects[size_t(nIndex)];
    effect->SetActive(true);
    co_await WaitSeconds(1.5f);
    // The effect can be destroyed during the wait, hence the second test.
    if (effect) effect->SetActive(false);
}

// Sets the colour in both directions, so a call after the building is raised brings it back from
// grey to full white.
void CGuildAgitScene::SetMonolithBuilt(int nIndex, bool built) {
    if (nIndex < 0 || size_t(nIndex) >= m_GuildMonolithTrans.size() || !m_GuildMonolithTrans[size_t(nIndex)]) return;
    const auto mesh = m_GuildMonolithTrans[size_t(nIndex)]->GetComponentInChildren<MeshRenderer>(true);
    const auto material = mesh ? mesh->OwnMaterial() : nullptr;
    if (!material) return;
    // A building not yet raised stands greyed.
    material->SetMainColor(built ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1));
}

// The raid's arena

void CGuildAgitScene::InitRaidMainBossCharacter(int characterId) {
    if (m_RaidMainBossCharacter && StagePlacement::CanShow(characterId))
        m_RaidMainBossCharacter->LoadCharacterByID(characterId);
}

void CGuildAgitScene::InitRaidTopRankerCostumeIDs(const std::vector<WSGuildRaidMemberRankingData>& rankers) {
    for (size_t index = 0; index < m_RaidMTopRankerCharacters.size(); ++index) {
        const Handle<CLobbyCharacterController>& holder = m_RaidMTopRankerCharacters[index];
        if (!holder) continue;
        // Holders pair with the ranking by index: with three holders and two rankers, the third
        // gets 0 and is emptied. A figure that fails to load empties its holder as well, so no
        // earlier fighter stays in a place that is not his.
        const int character = index < rankers.size() ? rankers[index].GetCharacterID() : 0;
        if (character == 0 || !StagePlacement::LoadFigure(holder, character)) holder->RemoveCharacter();
    }
    // MoveThroughDoor leaves the panel up. It is lifted here, once the holders are settled, and
    // also when the ranking is empty.
    CUIManager::Instance().SetVisibleBlackPanel(false);
}

void CGuildAgitScene::SetRaid(const CGuildRaidTemplet& raid) {
    SetRaidBG(raid.BGName);
    if (m_CameraController) m_CameraController->SetCameraMode(Mode::GUILD_AGIT_RAID, m_LookAtGuildRaid, true);
}

void CGuildAgitScene::SetRaidBG(const std::string& textureName) {
    if (!m_GuildRaidBGRenderer) return;
    const Shared<Material> material = m_GuildRaidBGRenderer->OwnMaterial();
    if (!material) return;
    // The old texture is given back before the new one is set, because afterwards the material no
    // longer leads to it.
    if (const Shared<Texture> shown = material->GetTexture(RaidTexture); shown && shown->Name() != textureName)
        CResourceManager::Instance()->ReturnTexture(shown);
    material->SetTexture(RaidTexture,
                         CResourceManager::Instance()->GetTexture(BundleNames::Tex_Challenge, textureName));
}

void CGuildAgitScene::SetRaidBoss(const CGuildRaidTemplet& raid, ANIMATION_TYPE animation) {
    // A boss that already stands there is left alone, together with its position and its current
    // animation.
    if (!m_RaidMainBossCharacter || StagePlacement::ShowsCharacter(m_RaidMainBossCharacter, raid.BossModelID)) return;
    // The second arguments are the neutral transform: no shift and full size.
    const Vec3 position = StagePlacement::ParseVector(raid.BossLocalPositionStr, Vec3(0));
    const Vec3 scale = StagePlacement::ParseVector(raid.BossLocalScaleStr, Vec3(1));
    if (!StagePlacement::LoadFigure(m_RaidMainBossCharacter, raid.BossModelID, animation)) return;
    const Handle<CCharacter> character = m_RaidMainBossCharacter->Character();
    if (!character) return;
    const Handle<Node> boss = character->GetNode();
    // Applied to the character's node and not to the holder, so the holder keeps its place in the
    // scene. This has to follow the load, which brings the node.
    boss->SetLocalPosition(position);
    boss->SetLocalScale(scale);
    boss->SetLocalEulerAngles(Vec3(0, raid.BossRotationY, 0));
}
