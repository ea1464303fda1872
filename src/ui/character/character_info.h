#pragma once

#include "ui/framework/window.h"

/// One character's full-screen window, a page for each tab. The pages themselves are still to come; the menu
/// destinations already name the tab that they open on.
class CUICharacterInfo : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(CHARACTER_TAB_TYPE, int, NONE = -1, INFO, EQUIPMENT, SPECIALEQUIPMENT, SKILL, TRANSCENDENT,
                        TRUST, COSTUME)

    /// The special equipment is shown on the equipment page; no toggle leads to a page of its own.
    static CHARACTER_TAB_TYPE GetEquipmentTabType(CHARACTER_TAB_TYPE tab) {
        return tab == CHARACTER_TAB_TYPE::SPECIALEQUIPMENT ? CHARACTER_TAB_TYPE::EQUIPMENT : tab;
    }

    REFLECT(CUICharacterInfo)
};
