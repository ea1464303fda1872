#pragma once

#include "base/color.h"
#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "data/enums/character_enums.h"
#include "data/guild/guild_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CGuildMemberInfo;
class CLobbyCameraController;
class CLobbyCharacterController;
class MeshRenderer;
struct CGuildRaidTemplet;
struct WSGuildRaidMemberRankingData;

/// The places of the guild base that its hall window sends the camera to.
REFLECT_ENUM(GuildAgitMenuType, int, Manage = 0, Dungeon = 1, Shop = 2, Monolith = 3, Raid = 4, TopRanker = 5)

/// The guild's home base: the members sit about the hall, two residents keep the management desk and the shop, and the
/// raid's boss and best fighters stand in its arena. The guild's windows move the camera from place to place.
class CGuildAgitScene : public Behaviour {
public:
    static Handle<CGuildAgitScene> Instance() { return s_Instance; }

    /// Moves the camera there and opens that place's window when it arrives.
    void OpenGuildType(GuildAgitMenuType type, bool bMoveImmediately = false);
    GuildAgitMenuType MenuType() const { return m_eMenuType; }
    /// Turns the camera back to the hall at once.
    void ReturnToHall();
    /// A place whose window could not open: the camera goes back to the window still shown, the hall's or the guild
    /// window's, and the hall shows its buildings again.
    void ReturnFromClosedPlace();
    /// The back key in a place: back to the guild window that its shortcut was taken from, with the camera on that
    /// window's desk, or else to the hall.
    void LeavePlace();
    /// Lights one monolith for a moment.
    Routine ShowEffect(int nIndex);
    /// The monoliths in building order, each with its collider on the "UI" layer.
    const std::vector<Handle<Node>>& MonolithTransforms() const { return m_GuildMonolithTrans; }
    /// A building not yet raised stands dimmed.
    void SetMonolithBuilt(int nIndex, bool built);
    const Handle<Node>& BuffCrystalLoopEffect() const { return m_BuffCrystalLoofEffect; }
    const Handle<Node>& BuffCrystalRewardEffect() const { return m_BuffCrystalGetRewardEffect; }
    const std::vector<Handle<CLobbyCharacterController>>& TopRankers() const { return m_RaidMTopRankerCharacters; }

    void InitRaidMainBossCharacter(int characterId);
    void InitRaidTopRankerCostumeIDs(const std::vector<WSGuildRaidMemberRankingData>& rankers);
    void SetRaid(const CGuildRaidTemplet& raid);
    void SetRaidBG(const std::string& textureName);
    void SetRaidBoss(const CGuildRaidTemplet& raid, ANIMATION_TYPE animation = ANIMATION_TYPE::LOBBY_STAND);

    /// The model to show for a member: that of the costume, or 0 when its record is missing.
    static int GetMemberCharacterID(const CGuildMemberInfo& member);
    /// Nothing to let go: the scene's models go with it.
    void Release() {}

    /// The guild's windows take the back key only while the camera is not travelling.
    bool IsBackEnabled = false;
    /// How many members load at the same time.
    int maxLoadingCount = 2;

    const std::vector<Handle<CLobbyCharacterController>>& GuildCharacters() const { return m_GuildCharacters; }
    const Handle<CLobbyCharacterController>& RaidMainBoss() const { return m_RaidMainBossCharacter; }
    const Handle<CLobbyCameraController>& CameraController() const { return m_CameraController; }
    const Handle<Node>& LookAtDungeon() const { return m_LookAtDungeon; }

private:
    struct GuildPlace;
    static const GuildPlace* FindGuildPlace(GuildAgitMenuType type);

    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoStart();
    Routine LoadMembers();
    Routine LoadMember(Handle<CLobbyCharacterController> slot, Shared<CGuildMemberInfo> member);
    void OnCameraArrived();
    void MoveThroughDoor(int mode, Handle<Node> target, std::string window);
    static void OpenPlaceWindow(std::string_view window);

    Handle<CLobbyCameraController> m_CameraController;
    Handle<Node> m_LookAtGuildAgit;
    Handle<Node> m_LookAtManagement;
    Handle<Node> m_LookAtDungeon;
    Handle<Node> m_LookAtShop;
    Handle<Node> m_LookAtMonolithDoor;
    Handle<Node> m_LookAtTopRanker;
    Handle<Node> m_LookAtGuildRaid;
    Handle<Node> m_LookAtMonolith;
    Handle<Node> m_LookAtTopRankerDoor;
    std::vector<Handle<Node>> m_GuildMonolithTrans;
    std::vector<Handle<Node>> m_GuildMonolithEffects;
    Handle<Node> m_BuffCrystalLoofEffect;
    Handle<Node> m_BuffCrystalGetRewardEffect;
    Handle<CLobbyCharacterController> m_GuildManagementCharacter;
    Handle<CLobbyCharacterController> m_GuildShopCharacter;
    std::vector<Handle<CLobbyCharacterController>> m_GuildCharacters;
    Handle<CLobbyCharacterController> m_RaidMainBossCharacter;
    std::vector<Handle<CLobbyCharacterController>> m_RaidMTopRankerCharacters;
    Handle<MeshRenderer> m_GuildRaidBGRenderer;
    GuildAgitMenuType m_eMenuType = GuildAgitMenuType::Manage;

    static inline Handle<CGuildAgitScene> s_Instance;

    REFLECT(CGuildAgitScene, Optional(m_CameraController), Optional(m_LookAtGuildAgit), Optional(m_LookAtManagement),
            Optional(m_LookAtDungeon), Optional(m_LookAtShop), Optional(m_LookAtMonolithDoor),
            Optional(m_LookAtTopRanker), Optional(m_LookAtGuildRaid), Optional(m_LookAtMonolith),
            Optional(m_LookAtTopRankerDoor), Optional(m_GuildMonolithTrans), Optional(m_GuildMonolithEffects),
            Optional(m_BuffCrystalLoofEffect), Optional(m_BuffCrystalGetRewardEffect),
            Optional(m_GuildManagementCharacter), Optional(m_GuildShopCharacter), Optional(m_GuildCharacters),
            Optional(m_RaidMainBossCharacter), Optional(m_RaidMTopRankerCharacters), Optional(m_GuildRaidBGRenderer),
            maxLoadingCount)
};

/// One guide of the affinity screen: the effect that shows which touch the character wants.
struct TouchActionGuideTypeItem {
    TouchActionGuideType m_Type = TouchActionGuideType::NONE;
    Handle<Node> m_Object;

    void SetActive(bool active) const {
        if (m_Object) m_Object->SetActive(active);
    }

    REFLECT(TouchActionGuideTypeItem, m_Type, Optional(m_Object))
};
