#pragma once

#include "base/pointers.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <vector>

class CUIDisplayItem;
class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class Text;

/// The presents that a hero likes, each with how many the player holds; a tap shows the present's information.
class CUITrustPresentLikePopup : public PopupWindow {
public:
    void Open(std::vector<Shared<CUIDisplayItem>> items, int64_t characterUID);

    /// Every present of the hero's liked kind that any hero may take, lowest grade first, with the count held.
    static std::vector<Shared<CUIDisplayItem>> LikedPresents(int64_t characterUID);

    /// It comes and goes by its tweens alone, without the popup sounds.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

protected:
    void OnOpen() override { PlayOpenTween(UI_SOUND_TYPE::NONE); }

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_itemThumbnailSlots;
    Handle<Text> m_presentLikeText;
    // Plays its "Open" and "Close" groups; the popup's own player, which opening and closing use.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUITrustPresentLikePopup, m_itemThumbnailSlots, m_presentLikeText, Optional(m_TweenGroupPlayer))
};
