#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "data/enums/home_base_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "presentation/camera/lobby_camera_controller.h"

#include <vector>

class Animator;
class CLobbyCharacterController;
class RectTransform;
struct WSItemData;

/// The home base: the facilities stand about one yard, two residents keep it, and the camera flies from the overview
/// to the facility that the hub window picks and opens that facility's window when it gets there.
class CAgitScene : public Behaviour {
public:
    using Mode = CLobbyCameraController::CAMERA_MODE;

    static Handle<CAgitScene> Instance() { return s_Instance; }

    /// Flies to a facility and opens its window on arrival; a facility not open yet is left alone. Whether the camera
    /// set off.
    bool OpenFacility(FACILITY_CATEGORY_TYPE category);
    /// The camera's arrival at the facility chosen last.
    void CamEnd();
    /// Back from a facility's window to the overview that the player left.
    void BackToAgit();
    /// The facility management window on a category; whether it opened.
    bool OpenFacilityMain(FACILITY_CATEGORY_TYPE category);
    /// Points the camera at a facility without opening anything.
    void SetFacilityCam(FACILITY_CATEGORY_TYPE category, bool immediately);
    void SetLock(FACILITY_CATEGORY_TYPE category, bool locked);
    /// The lock falls away and the facility lights up.
    Routine SetUnLockEffect(FACILITY_CATEGORY_TYPE category);
    void SetAetherEffectState(bool locked, bool rewardReady);
    /// The camera controller's word that it switched to one of the two overviews.
    void SetAgitCameraMode(Mode mode);
    void ShowCustomCraftResultAnimation(const WSItemData& item);
    /// The anchor of a facility's label, or null past the end.
    Handle<Node> GetAgitTransform(int index) const;
    int AgitTransformCount() const { return int(m_ButtonObjects.size()); }
    /// Shows or hides the crafting character, centred under the rectangle when one is given.
    void SetCraftingNPC(bool show, Handle<RectTransform> rect = {});
    void Release();

    /// False while the camera travels to a facility: the hub takes no back key then.
    bool IsBackEnabled = false;
    Mode LastCameraMode() const { return m_LastCameraMode; }
    FACILITY_CATEGORY_TYPE CurrentType() const { return m_eType; }

    const Handle<CLobbyCameraController>& CameraController() const { return m_CameraController; }
    const Handle<CLobbyCharacterController>& FacilityCharacter() const { return m_FacilityCharacter; }
    const Handle<CLobbyCharacterController>& CraftingCharacter() const { return m_CraftingCharacter; }
    const Handle<CLobbyCharacterController>& GiftCharacter() const { return m_GiftCharacter; }
    const Handle<CLobbyCharacterController>& LimitedShopCharacter() const {
        return m_LimitedPersonalShopPopupCharacter;
    }
    const Handle<Node>& LookAtShop() const { return m_LookAtShop; }
    const Handle<Node>& LookAtAgit() const { return m_LookAtAgit; }
    const Handle<Node>& LookAtAgit2() const { return m_LookAtAgit2; }
    const Handle<Node>& LookAtCraft() const { return m_LookAtCraft; }
    const Handle<Node>& LookAtCraftCharacter() const { return m_LookAtCraftCharacter; }
    const Handle<Node>& LookAtGiftCharacter() const { return m_LookAtGiftCharacter; }
    const std::vector<Handle<Node>>& LockObjects() const { return m_LockObjects; }

    /// The residents' characters and the crafting character's.
    static constexpr int FacilityCharacterID = 2000084;
    static constexpr int CraftingCharacterID = 2000030;

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoStart();
    Routine CoTurnFacilityCharacter(Vec3 euler);
    Routine CoCustomCraftResult(Shared<WSItemData> item);
    Routine CoUnlock(FACILITY_CATEGORY_TYPE category);
    void ShowOpenEffect(FACILITY_CATEGORY_TYPE category);
    /// The windows of these facilities move the camera elsewhere; the way back starts from the facility again.
    void SnapToVisitedView();
    void MoveCamera(Mode mode, Handle<Node> target, bool immediately, bool arrive);
    static void ShowIf(const Handle<Node>& node, bool show);
    static bool OpenFacilityWindow(FACILITY_CATEGORY_TYPE category);

    Handle<CLobbyCameraController> m_CameraController;
    Handle<CLobbyCharacterController> m_FacilityCharacter;
    Handle<CLobbyCharacterController> m_CraftingCharacter;
    Handle<CLobbyCharacterController> m_GiftCharacter;
    Handle<CLobbyCharacterController> m_LimitedPersonalShopPopupCharacter;
    Handle<Node> m_CustomCraftEffectObject;
    Handle<Animator> m_CustomCraftAnimator;
    Handle<Node> m_LookAtAgit;
    Handle<Node> m_LookAtAgit2;
    Handle<Node> m_LookAtFacility;
    Handle<Node> m_LookAtAntiMatter;
    Handle<Node> m_LookAtDispatch;
    Handle<Node> m_LookAtShop;
    Handle<Node> m_LookAtCraftDoor;
    Handle<Node> m_LookAtCraft;
    Handle<Node> m_LookAtCustomCraft;
    Handle<Node> m_LookAtGift;
    Handle<Node> m_LookAtSynchro;
    Handle<Node> m_LookAtCraftCharacter;
    Handle<Node> m_LookAtGiftCharacter;
    std::vector<Handle<Node>> m_LockObjects;
    std::vector<Handle<Node>> m_LockEffectObjects;
    std::vector<Handle<Node>> m_ButtonObjects;
    Handle<Node> m_AetherProgressObject;
    Handle<Node> m_AetherGetObject;
    Handle<Node> m_OpenedShopEffect;
    Handle<Node> m_DetachmentOpenEffect;
    Handle<Node> m_GiftOpenEffect;
    Handle<Node> m_CraftOpenEffect;
    Handle<Node> m_CustomCraftOpenEffect;
    Handle<Node> m_SynchroOpenEffect;
    Vec3 m_FacilityCharacterAgit1Rotation{0};
    Vec3 m_FacilityCharacterAgit2Rotation{0};

    Mode m_LastCameraMode = Mode::AGIT;
    FACILITY_CATEGORY_TYPE m_eType = FACILITY_CATEGORY_TYPE::FCT_NONE;
    RoutineHandle m_TurnRoutine;

    static inline Handle<CAgitScene> s_Instance;

    REFLECT(CAgitScene, Optional(m_CameraController), Optional(m_FacilityCharacter), Optional(m_CraftingCharacter),
            Optional(m_GiftCharacter), Optional(m_LimitedPersonalShopPopupCharacter),
            Optional(m_CustomCraftEffectObject), Optional(m_CustomCraftAnimator), Optional(m_LookAtAgit),
            Optional(m_LookAtAgit2), Optional(m_LookAtFacility), Optional(m_LookAtAntiMatter),
            Optional(m_LookAtDispatch), Optional(m_LookAtShop), Optional(m_LookAtCraftDoor), Optional(m_LookAtCraft),
            Optional(m_LookAtCustomCraft), Optional(m_LookAtGift), Optional(m_LookAtSynchro),
            Optional(m_LookAtCraftCharacter), Optional(m_LookAtGiftCharacter), Optional(m_LockObjects),
            Optional(m_LockEffectObjects), Optional(m_ButtonObjects), Optional(m_AetherProgressObject),
            Optional(m_AetherGetObject), Optional(m_OpenedShopEffect), Optional(m_DetachmentOpenEffect),
            Optional(m_GiftOpenEffect), Optional(m_CraftOpenEffect), Optional(m_CustomCraftOpenEffect),
            Optional(m_SynchroOpenEffect), Optional(m_FacilityCharacterAgit1Rotation),
            Optional(m_FacilityCharacterAgit2Rotation))
};
