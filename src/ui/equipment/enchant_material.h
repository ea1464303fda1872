#pragma once

#include "engine/scene/behaviour.h"

class CPointerDownUpHandler;
class CUIButton;
class CUIDisplayItem;
class CUIItemThumbnail;

/// One material's slot: its picture and, when asked, how many of those held would be spent. Made up in the
/// template, so it finds its parts among its children.
class CUIEnchantMaterial : public Behaviour {
public:
    void Reset();
    void Set(const Shared<CUIDisplayItem>& item);
    void UpdateText(const Shared<CUIDisplayItem>& item);
    void Release();
    /// None held: the picture turns grey.
    void CheckDim(const Shared<CUIDisplayItem>& item);

    bool IsSet() const { return m_bSet; }

private:
    Handle<CUIButton> m_Button;
    Handle<CPointerDownUpHandler> m_PressHandler;
    Handle<CUIItemThumbnail> m_ItemThumbnail;
    bool m_bSet = false;

    REFLECT(CUIEnchantMaterial)
};
