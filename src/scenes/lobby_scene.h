#pragma once

#include "base/reflect.h"
#include "data/battle/world_boss_records.h"
#include "data/characters/voice_enums.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/enums/item_kind_enums.h"
#include "data/items/item_records.h"
#include "data/modes/irregular_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "player/lobby_custom_data.h"
#include "scenes/scene_type.h"
#include "scenes/special_lobby.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class Camera;
class CEffect;
class CLobbyCameraController;
class CLobbyCharacterController;
class CPostBloom;
class CWorldRender;
class CBattlePosition;
class RectTransform;
struct CBattlePassTemplet;
struct CCostumeTemplet;
struct CEventBossDungeonTemplet;
struct CIrregularChaseTemplet;
struct CWorldBossTemplet;
enum class RECRUIT_CUTSCENE_TYPE : int;
class MeshRenderer;
class Material;
struct CLobbyCustomResourceTemplet;

/// The steps of the lobby's start, reported to the loading screen as step / `LOAD_MAX`.
enum class UI_LOADING_LOBBYSCENE {
    LOAD_NONE = 0,
    LOAD_STEP_1,
    LOAD_STEP_2,
    LOAD_STEP_3,
    LOAD_STEP_4,
    LOAD_STEP_5,
    LOAD_STEP_6,
    LOAD_STEP_7,
    LOAD_STEP_8,
    LOAD_STEP_9,
    LOAD_STEP_10,
    LOAD_STEP_11,
    LOAD_STEP_12,
    LOAD_STEP_13,
    LOAD_STEP_14,
    LOAD_STEP_15,
    LOAD_STEP_16,
    LOAD_STEP_LOBBY_UI = 17,
    LOAD_MAX = 18,
};

/// What the second additive slot of the lobby holds.
enum class ADDITIVE_SCENE_TYPE { NONE = 0, LOBBY = 1, RUIN_ISLAND = 2 };

/// A race's symbol behind the character windows: it turns in and fades up to a faint glow.
class CLobbySceneSymbolItem : public Behaviour {
public:
    void Show();
    void Hide();

private:
    void OnDestroy() override { StopTweens(); }
    void StopTweens();

    Handle<MeshRenderer> m_Renderer;
    Tween m_TweenRotate;
    Tween m_TweenDelay;

    REFLECT(CLobbySceneSymbolItem, Optional(m_Renderer))
};

/// The component inside each lobby background scene; it hands the scene's scenery to the lobby.
class CLobbyBGScene : public Behaviour {
public:
    static Handle<CLobbyBGScene> Instance() { return s_Instance; }

    Handle<Node> m_WorldRender;

private:
    void OnCreated() override;
    void OnDestroy() override;

    static inline Handle<CLobbyBGScene> s_Instance;

    REFLECT(CLobbyBGScene, Optional(m_WorldRender))
};

/// The lobby, the hub between battles: it brings the account's content up to date behind the loading screen, shows
/// the player's background and characters, opens the lobby window, and lends its stage to the windows over it.
class CLobbyScene : public Behaviour {
public:
    /// Null outside the lobby.
    static Handle<CLobbyScene> Instance() { return s_Instance; }

    /// How long the start waits for one piece of content before it goes on without it.
    static constexpr float ContentWaitLimit = 15;

    // Backdrops of the content windows: a picture on a plane of the stage, from the texture bundle of its kind.
    void SetRaidBG(const std::string& name);
    void SetWorldBossBG(const std::string& name);
    void SetEventBossBG(const std::string& name);
    void SetChaseBossBG(const std::string& name);
    void SetBattlePassBG(const std::string& name);
    void SetDrawLotBG(const std::string& name);
    void ReleseRaidBG();
    void ReleseWorldBossBG();
    void ReleseEventBossBG();
    void ReleseDrawLotBG();
    /// The bosses' backdrops of the running seasons, decoded off the frame while the lobby loads: a large drawing takes
    /// several frames to paint, and its window would stall that long at its first opening.
    static void PrepareBossBackdrops();
    /// The world boss's and the chase boss's views are each lit by a light of their own, without the lobby's fog, while
    /// they are shown: the bosses stand far from the lobby's stage, whose fog and light would wash them out.
    enum class BossView { None, WorldBoss, ChaseBoss };
    void LightBossView(BossView shown);

    // Bosses of the content windows, at their places of the stage.
    void SetWorldBoss(const CWorldBossTemplet& boss);
    void SetEventBoss(const CEventBossDungeonTemplet& boss);
    void SetChaseBoss(const CIrregularChaseTemplet& boss);
    /// Adds the offset to the slot's place; nothing when the slot already shows that character.
    void SetWorldBoss(int bossId, Vec3 offset, Vec3 scale, float rotationY);
    /// The day's character of the draw of lots, standing at `position` of its stage; hidden when it cannot be shown.
    void ShowDrawLotCharacter(int characterId, Vec3 position);
    void HideDrawLotCharacter();
    void SetEventBoss(int bossId, Vec3 offset, Vec3 scale, float rotationY);
    /// Puts the boss at that place, turned by all three angles.
    void SetChaseBoss(int bossId, Vec3 position, Vec3 scale, Vec3 rotation);

    // The battle pass's season costume, worn by its own character in front of the season's backdrop.
    void ActivateBattlePassCharacter();
    /// Loads the costume's character in it, standing where the season places it.
    void SetBattlePassCostume(const CBattlePassTemplet& season, const CCostumeTemplet& costume);
    void SetBattlePassCostumeShown(bool shown);
    void ReleaseBattlePassCharacter();

    // The character views

    void SetCharTrustMode(bool open);
    void SetCharTrustQuarterTurn(bool on);
    void ReleaseCharTrustMode();
    void OnClickCharacter(Handle<Node> clicked);
    void SetCraftingCharacter(bool show, const Handle<CLobbyCharacterController>& controller,
                              const Handle<RectTransform>& screenRect);
    /// The detail view shows the character whose framing the camera treats apart.
    static bool IsBell();
    void UpdateLoabbyCharacterExpression(int characterId, EXPRESSION_TYPE expression);

    // Race symbols

    void ChangeRaceSymbol(int race);
    void HideRaceSymbol();
    Handle<CLobbySceneSymbolItem> CurrentSymbolItem;
    /// One a race, by its value; a race without a symbol has an empty one.
    std::vector<Handle<CLobbySceneSymbolItem>>& RaceSymbolItems() { return m_RaceSymbolItems; }

    // The stage's visibility

    void SetVisibleWorldRender(bool show);
    void SetActiveForCutScene(bool active);
    void SetActiveCharacterForCutScene(bool active);
    void SetPlayWorldEffect(bool play);
    void ResetLobbyCharacterShaderEffect();
    /// The adventure's figures are not the lobby's to show.
    void ShowAdventureCharacters() {}
    /// The recruit's cut scene over the hidden lobby, which comes back when it ends.
    Routine PlayGachaCoroutine(std::function<void()> onFinished, std::function<void()> onLoaded,
                               RECRUIT_CUTSCENE_TYPE type);
    /// The lobby as it was before a recruit's cut scene hid it.
    void ShowStageAfterGacha();
    Routine UnLoadAdditiveScene(SCENE_TYPE scene);

    // The start

    void NotifyLoadingProgress(UI_LOADING_LOBBYSCENE step);
    /// The scene manager calls it when the lobby is left.
    void Release();
    /// Sends away the two figures that stand for the sides of a real-time draft.
    void RemovePvpDraftCharacters();

    // Background and characters

    /// Re-creates the background and restarts the characters; with the black panel, behind it.
    void InitBG(bool showBlackPanel = false, std::function<void()> onChange = {});
    Routine LoadBG(std::function<void()> onEnd, std::function<void()> onChange);
    std::string GetLoadedBGSceneName() const { return m_LoadedBGScene; }
    Handle<CBattlePosition> ScenarioPosition() const { return m_ScenarioPosition; }

    void InitLobbyCharacters() { StartLobbyCharacters(); }
    void StartLobbyCharacters();
    Routine RunLobbyCharacters();
    Routine EnsureLobbyCharacters();
    void RefreshLobbyCharacterVisiblity();
    bool LobbyCharactersInitialized() const { return m_bLobbyCharactersInitialized; }

    const LobbyCharacterDefaultData& GetDefaultPosition(int characterCount) const;
    void UpdateLoabbyCharacterCostume(int64_t uid, int characterId);

    void SetSideStoryTexture(const CLobbyCustomResourceTemplet* record);
    void RestoreSideStoryBG();
    void RefreshSidestoryRendererInCamera(bool enable);
    void SetEnableDetailViewEffect(bool enable);

    const std::vector<Handle<CLobbyCharacterController>>& LobbyCharacters() const { return m_LobbyCharacters; }
    const std::vector<Handle<CLobbyCharacterController>>& SpecialCharacters() const { return m_LobbyCharactersSpecial; }
    LobbyCustomResourceType LatestLobbyType() const { return m_latestLobbyType; }

    // The special lobby

    bool IsSpecialLobby() const { return m_latestLobbyType == LobbyCustomResourceType::LRT_SPECIAL; }
    /// Null, with the reason logged, unless the lobby is special and its setting exists.
    const CSpecialLobbyData::CSpecialLobbySettings* GetCurrentSpecialLobbySetting() const;
    void SetSpecialLobbyCharacterSetting();
    void InitSpecialLobbyTouchItem();
    const std::vector<int>& SpecialLobbyCharIDs() const { return m_SpecialLobbyCharIDs; }
    int SpecialLobbySettingIndex() const { return m_SpecialLobbySettingIndex; }
    Handle<CSpecialLobbyData> SpecialLobbyData() const { return m_SpecialLobbyData; }

    bool m_InProgressSpecialLobbyTouch = false;
    int m_nSpecialLobbyCurrentTouchIndex = 0;

    // Additive scene

    ADDITIVE_SCENE_TYPE CurAdditiveScene() const { return m_CurAdditiveScene; }
    void SetAdditiveSceneType(ADDITIVE_SCENE_TYPE type);

    // Flags

    void SetShopIgnoreRequestSucceeded(bool succeeded) { IsShopIgnoreRequestSucceeded = succeeded; }
    /// The camera's glow, which the first entry after a sign-in starts bright; null where the camera has none.
    Handle<CPostBloom> Bloom;
    bool TutorialCheckComplete = false;
    bool IsFriendDataRefreshed = false;
    bool IsShopIgnoreRequestSucceeded = false;
    /// The lobby window shows its full-screen banner: the first entry after sign-in.
    bool IsShowFullBanner = false;
    /// The start has run to its end.
    bool IsStartCompleted() const { return m_bStartCompleted; }
    const Handle<CLobbyCharacterController>& DetailViewCharacter() const { return m_DetailViewCharacter; }
    /// The character and the two bosses of the detail view; any of them may be unset.
    std::array<Handle<CLobbyCharacterController>, 3> DetailViews() const {
        return {m_DetailViewCharacter, m_DetailViewBoss01, m_DetailViewBoss02};
    }
    const Handle<CLobbyCameraController>& CameraController() const { return m_CameraController; }
    const Handle<CLobbyCharacterController>& WorldBossCharacter() const { return m_WorldBossCharacter; }
    const Handle<CLobbyCharacterController>& ChaseBossCharacter() const { return m_ChaseBossCharacter; }
    /// The figures of a real-time draft's two sides, the left one first.
    const std::vector<Handle<CLobbyCharacterController>>& PvpDraftCharacters() const { return m_PvpDraftCharacters; }
    /// The workshop's character, who performs a craft when no home base is loaded.
    const Handle<CLobbyCharacterController>& CraftCharacter() const { return m_LobbyCraftCharacter; }
    const Handle<Node>& LookAtDetailView() const { return m_LookAtDetailView; }
    /// The lobby's own map, and the map of the background that is shown.
    const Handle<Node>& WorldRender() const { return m_WorldRender; }
    const Handle<Node>& BGPrefabWorldRender() const { return m_BGPrefabWorldRender; }

    // The camera, and what it looks at for the backgrounds that the windows ask for; a missing target leaves the
    // camera where it is.

    Handle<CLobbyCameraController> m_CameraController;
    Handle<Node> m_LookAtLobby;
    Handle<Node> m_LookAtWorldMap;
    Handle<Node> m_LookAtDetailView;
    Handle<Node> m_LookAtWorldRaid;
    Handle<Node> m_LookAtPveRemains;
    Handle<Node> m_LookAtAdventure;
    Handle<Node> m_LookAtBattlePass;
    Handle<Node> m_LookAtEventBoss;
    Handle<Node> m_LookAtChaseBoss;
    Handle<Node> m_LookAtCraft;
    Handle<Node> m_LookAtCraftCharacter;
    Handle<Node> m_LookAtDrawLot;
    Handle<Node> m_LookAtWorldBoss;
    Handle<Node> m_LookAtUI;

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoStart();
    Routine CoRequestContents();
    Routine WaitForContent(std::string_view what, std::function<bool()> ready);
    void FinishBG(const CLobbyCustomResourceTemplet* record, const std::function<void()>& onEnd,
                  const std::function<void()>& onChange);

    std::vector<Handle<CLobbyCharacterController>> AllSlots() const;
    void PlaceBoss(const Handle<CLobbyCharacterController>& slot, int bossId, Vec3 offset, Vec3 scale, Vec3 rotation,
                   bool addOffset);

    Handle<Camera> m_Camera;
    std::vector<Handle<CLobbyCharacterController>> m_LobbyCharacters;
    std::vector<Handle<CLobbyCharacterController>> m_LobbyCharactersSpecial;
    Handle<CLobbyCharacterController> m_DetailViewCharacter;
    Handle<CLobbyCharacterController> m_DetailViewBoss01;
    Handle<CLobbyCharacterController> m_DetailViewBoss02;
    Handle<CLobbyCharacterController> m_BattlePassCharacter;
    Handle<CLobbyCharacterController> m_EventBossCharacter;
    Handle<CLobbyCharacterController> m_ChaseBossCharacter;
    std::vector<Handle<CLobbyCharacterController>> m_PvpDraftCharacters;
    Handle<CLobbyCharacterController> m_LobbyCraftCharacter;
    Handle<CLobbyCharacterController> m_WorldBossCharacter;
    Handle<CLobbyCharacterController> m_DrawLotCharacter;
    std::vector<Handle<Node>> m_AdventureCharacterControllers;
    Handle<CEffect> m_DetailViewEffect;
    std::vector<Handle<Node>> m_LookAtSpecial;
    std::vector<Handle<CLobbySceneSymbolItem>> m_RaceSymbolItems;
    std::vector<Handle<Node>> m_FacilityTrans;
    Handle<CSpecialLobbyData> m_SpecialLobbyData;
    int m_SpecialLobbySettingIndex = 0;
    std::vector<int> m_SpecialLobbyCharIDs;
    Handle<Node> m_EffectRoot;
    Handle<Node> m_WorldRender;
    /// Where the lobby's story scenes place their characters.
    Handle<CBattlePosition> m_ScenarioPosition;
    LobbyCharacterDefaultData m_DefaultData1;
    LobbyCharacterDefaultData m_DefaultData2;
    LobbyCharacterDefaultData m_DefaultData3;
    Handle<MeshRenderer> m_WaterObject;
    Shared<Material> m_WaterMaterial;
    Handle<MeshRenderer> m_SideStoryBGRenderer;
    Handle<MeshRenderer> m_PveRaidBGRenderer;
    Handle<MeshRenderer> m_WorldBossBGRenderer;
    Handle<MeshRenderer> m_EventBossBGRenderer;
    Handle<MeshRenderer> m_ChaseBossBGRenderer;
    Handle<MeshRenderer> m_BattlePassBGRenderer;
    Handle<MeshRenderer> m_DrawLotBGRenderer;
    Handle<Node> m_WorldBossLighting;
    Handle<Node> m_ChaseBossLighting;

    std::string m_LoadedBGScene;
    Handle<Node> m_BGPrefabWorldRender;
    LobbyCustomResourceType m_latestLobbyType = LobbyCustomResourceType::LRT_BACKGROUND;
    RoutineHandle m_LobbyCharactersRoutine;
    bool m_bLobbyCharactersInitialized = false;
    /// A background routine is loading or swapping its scene.
    bool m_bBGLoading = false;
    bool m_bStartCompleted = false;
    ADDITIVE_SCENE_TYPE m_CurAdditiveScene = ADDITIVE_SCENE_TYPE::LOBBY;

    static inline Handle<CLobbyScene> s_Instance;

    REFLECT(CLobbyScene, Optional(m_Camera), Optional(m_CameraController), m_LobbyCharacters,
            Optional(m_LobbyCharactersSpecial), Optional(m_DetailViewCharacter), Optional(m_DetailViewBoss01),
            Optional(m_DetailViewBoss02), Optional(m_BattlePassCharacter), Optional(m_EventBossCharacter),
            Optional(m_ChaseBossCharacter), Optional(m_PvpDraftCharacters), Optional(m_LobbyCraftCharacter),
            Optional(m_WorldBossCharacter), Optional(m_DrawLotCharacter), Optional(m_AdventureCharacterControllers),
            Optional(m_DetailViewEffect), Optional(m_LookAtLobby), Optional(m_LookAtWorldMap),
            Optional(m_LookAtDetailView), Optional(m_LookAtWorldRaid), Optional(m_LookAtPveRemains),
            Optional(m_LookAtAdventure), Optional(m_LookAtBattlePass), Optional(m_LookAtEventBoss),
            Optional(m_LookAtChaseBoss), Optional(m_LookAtCraft), Optional(m_LookAtCraftCharacter),
            Optional(m_LookAtDrawLot), Optional(m_LookAtWorldBoss), Optional(m_LookAtUI), Optional(m_LookAtSpecial),
            Optional(m_RaceSymbolItems), Optional(m_FacilityTrans), Optional(m_SpecialLobbyData),
            Optional(m_EffectRoot), Optional(m_WorldRender), Optional(m_ScenarioPosition), m_DefaultData1,
            m_DefaultData2, m_DefaultData3, Optional(m_WaterObject), Optional(m_SideStoryBGRenderer),
            Optional(m_PveRaidBGRenderer), Optional(m_WorldBossBGRenderer), Optional(m_EventBossBGRenderer),
            Optional(m_ChaseBossBGRenderer), Optional(m_BattlePassBGRenderer), Optional(m_DrawLotBGRenderer),
            Optional(m_WorldBossLighting), Optional(m_ChaseBossLighting))
};
