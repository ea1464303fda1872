#pragma once

#include "engine/ui/canvas_behaviour.h"

class CUIButton;
class Image;

/// Opens the automatic sale and dissolving settings, and shows by its icon and colours which of the two is set.
class CUIAutoSellDecompositionSettingButton : public CanvasBehaviour {
public:
    void RefreshButtonState();
    void OnClickButton();
    void OnCloseSettingPopup() { RefreshButtonState(); }

protected:
    void OnEnable() override { RefreshButtonState(); }

private:
    Handle<Image> m_ImageSell;
    Handle<Image> m_ImageDecomposition;
    Handle<CUIButton> button;
    Color ColorActive{1, 1, 1, 1};
    Color ColorDisable{1, 1, 1, 0.4f};
    Color ColorActiveButton{1, 1, 1, 1};
    Color ColorDisableButton{1, 1, 1, 1};

    REFLECT(CUIAutoSellDecompositionSettingButton, m_ImageSell, m_ImageDecomposition, button, ColorActive, ColorDisable,
            ColorActiveButton, ColorDisableButton, OnClickButton)
};
