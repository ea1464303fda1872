#pragma once

#include "engine/ui/image.h"

#include <array>
#include <span>

class CUIToggle;

namespace CUIEnums {

REFLECT_ENUM(UI_TOGGLE_STATE, int, NORMAL, SELECTED, DISABLED)

}  // namespace CUIEnums

/// Restyles one graphic as the toggle or button above it is normal, selected or disabled.
///
///     <Text class="CUIToggleState">
///       <Set field="m_ToggleOptions[0]" Color="muted"/> <Set field="m_ToggleOptions[1]" Color="text"/>
///     </Text>
class CUIToggleState : public Component {
public:
    /// The look of one state.
    struct CUIToggleOption {
        CUIEnums::UI_TOGGLE_STATE State = CUIEnums::UI_TOGGLE_STATE::NORMAL;
        ::Color Color = ::Color::White;
        /// Without these two the graphic keeps its own.
        Shared<::Sprite> Sprite;
        int FontSize = 0;

        REFLECT(CUIToggleOption, State, Color, Sprite, FontSize)
    };

    /// Does nothing without a toggle.
    void OnToggle(bool isOn);
    void OnToggle(bool isOn, bool isInteractable);
    void OnToggle(CUIEnums::UI_TOGGLE_STATE state);
    void SetGraphic(const CUIToggleOption& option);

    Handle<CUIToggle> GetToggle();

    CUIToggleOption& Normal() { return m_ToggleOptions[0]; }
    CUIToggleOption& Selected() { return m_ToggleOptions[1]; }
    CUIToggleOption& Disabled() { return m_ToggleOptions[2]; }

    /// Normal, selected and disabled, in that order.
    std::array<CUIToggleOption, 3> m_ToggleOptions{{{CUIEnums::UI_TOGGLE_STATE::NORMAL},
                                                    {CUIEnums::UI_TOGGLE_STATE::SELECTED},
                                                    {CUIEnums::UI_TOGGLE_STATE::DISABLED}}};

protected:
    void OnCreated() override;

private:
    Handle<Graphic> m_Graphic;
    Handle<CUIToggle> m_Toggle;
    Subscription m_ValueChanged;

    REFLECT(CUIToggleState, m_ToggleOptions, Optional(m_Graphic), Optional(m_Toggle))
};

namespace CExtension {

/// Every one of them.
void SetToggleState(std::span<const Handle<CUIToggleState>> states, CUIEnums::UI_TOGGLE_STATE state);

}  // namespace CExtension

/// Shows one of several pictures.
class CUIToggleImage : public Component {
public:
    /// Ignores an index that has no picture.
    void Set(int index);

private:
    Handle<Image> m_TargetImage;
    std::vector<Shared<Sprite>> m_ToggleSprites;

    REFLECT(CUIToggleImage, m_TargetImage, m_ToggleSprites)
};
