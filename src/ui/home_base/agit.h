#pragma once

#include "base/reflect.h"
#include "data/enums/home_base_enums.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/routine.h"
#include "engine/ui/pointer.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class CUICustomCraftAgitButtonItem;
class CUILobbyLimitedPersonalShop;

class CUILobbyButton;
class Text;
struct CFacilityTemplet;

/// The home base's taps that miss the hub's controls: a ray into the scene finds the facility that was touched.
class CUIAgitTouch : public Behaviour, public ClickHandler {
public:
    void OnPointerClick(const PointerEvent& event) override;

    /// The facility whose collider has this name; "CustomCraft" is tried before "Craft".
    static std::optional<FACILITY_CATEGORY_TYPE> FacilityOfName(std::string_view colliderName);

    std::function<void(FACILITY_CATEGORY_TYPE)> OnFacility;

    REFLECT(CUIAgitTouch)
};

/// The hub's corner for the limited stall: the lobby's stall panel, shown while the stall has a schedule and is built.
class CUIAgitLimitedPersonalShop : public Behaviour {
public:
    void Open();
    void Refresh();
    void Close();

protected:
    void OnOpen();
    void OnClose();

private:
    Handle<CUILobbyLimitedPersonalShop> m_CUILobbyLimitedPersonalShop;

    REFLECT(CUIAgitLimitedPersonalShop, m_CUILobbyLimitedPersonalShop)
};

/// The window over the home base scene: its facility buttons and the scene's facilities send the camera to a facility,
/// or offer to build one that is not there yet; two buttons turn the camera between the two halves of the base.
class CUIAgit : public CUIWindow, public IEventHandler {
public:
    /// The content lock that a facility carries of its own, `NONE` for the others.
    static CONTENT_LOCK_TYPE ConvertConetsType(FACILITY_CATEGORY_TYPE category);
    /// The facility that a hub button of this destination enters.
    static FACILITY_CATEGORY_TYPE CategoryOfMenu(MENU_STATE state) {
        return FACILITY_CATEGORY_TYPE(int(state) - int(MENU_STATE::FACILITY));
    }

    void OpenFacility(FACILITY_CATEGORY_TYPE category);
    void OnClickFacility(int category) { OpenFacility(FACILITY_CATEGORY_TYPE(category)); }
    void OnClickRotationLeft();
    void OnClickRotationRight();
    void UpdateRotationButtonActive();
    /// The facility buttons, hidden while the camera is away at a facility.
    void SetMenuVisible(bool visible);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Agitpunkt"; }
    bool OnTopMenuBackStep() override;
    /// The hub listens to the window manager while it is open, and has nothing of its own to do with what it hears.
    void HandleEvent(IEventType, const EventArgs&) override {}

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void LateUpdate() override;
    Routine CoBuild(int facilityID, FACILITY_CATEGORY_TYPE category);
    Routine CoOpeningPresentation(FACILITY_CATEGORY_TYPE category);
    Routine CoCheckAether();
    void AskToBuild(FACILITY_CATEGORY_TYPE category);
    void UpdateDetachmentNotice();

    std::vector<Handle<CUILobbyButton>> m_BtnGroups;
    Handle<Node> m_MenuButtonRoot;
    Handle<Node> m_CraftHotTimeObject;
    Handle<Node> m_LeftRotationButton;
    Handle<Node> m_RightRotationButton;
    Handle<Node> m_LeftRotationRedDot;
    Handle<Node> m_RightRotationRedDot;
    std::vector<Handle<RectTransform>> m_HudTexts;
    Handle<Node> m_DetachmentNotiObject;
    Handle<Text> m_DeatchmentNotiText;
    Handle<CUIAgitTouch> m_Touch;
    Handle<CUICustomCraftAgitButtonItem> m_CustomCraftButtonItem;
    Handle<CUIAgitLimitedPersonalShop> m_AgitLimitedPersonalShop;

    REFLECT(CUIAgit, Optional(m_BtnGroups), m_MenuButtonRoot, Optional(m_CraftHotTimeObject), m_LeftRotationButton,
            m_RightRotationButton, m_LeftRotationRedDot, m_RightRotationRedDot, Optional(m_HudTexts),
            m_DetachmentNotiObject, m_DeatchmentNotiText, m_Touch, Optional(m_CustomCraftButtonItem),
            Optional(m_AgitLimitedPersonalShop), OnClickFacility, OnClickRotationLeft, OnClickRotationRight)
};
