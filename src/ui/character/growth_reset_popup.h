#pragma once

#include "base/ordered_map.h"
#include "data/enums/display_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CCharacterData;
class CUIDisplayItem;
class CUIButton;
class CUIItemScrollView;
class CUIItemThumbnailSlot;
class CTweenGroupPlayer;

/// What undoing a hero's growth gives back, as the tables tell it: an item or an asset and how many.
struct GrowthReturn {
    bool Asset = false;
    int ID = 0;
    int64_t Count = 0;
};

/// A line of what comes back: the item or asset id and its kind.
using GrowthReturnKey = std::pair<int, UI_REWARD_ITEM_TYPE>;

struct GrowthReturnKeyHash {
    size_t operator()(const GrowthReturnKey& key) const {
        return std::hash<int64_t>()((int64_t(key.first) << 8) ^ int64_t(key.second));
    }
};

/// Undoes a hero's growth for one recall item, after listing what comes back. Its answer is true after a reset.
class CUICharacterGrowthResetPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(int64_t characterUID);
    void OnClickResetGrowth();
    /// Plays the closing tween first.
    void OnClickCancel() { CloseAfterTween(); }
    /// Closes at once; the answer is what the popup came to.
    void Close() override { CUIWindow::Close(); }

    /// Whether anything of the hero's growth can be undone.
    static bool CanResetGrowth(const CCharacterData& character);
    /// Gold and other assets first, then the rest in the order they were first added.
    static std::vector<GrowthReturn> ReturnsOf(const CCharacterData& character);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoReset(int64_t uid);
    int HeldRecallMaterials() const;

    Handle<CUIItemScrollView> m_ItemScrollView;
    /// The popup's own "Open" and "Close" groups.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIItemThumbnailSlot> m_MaterialItem;
    Handle<CUIButton> m_ResetButton;
    Handle<Node> m_RecallEffect;
    int m_RecallMaterialID = 0;
    Shared<CCharacterData> m_CurrentCharacterData;
    /// What the shown hero's reset gives back, in the order the lines show it.
    OrderedMap<GrowthReturnKey, Shared<CUIDisplayItem>, GrowthReturnKeyHash> m_ReturnItemDic;

    REFLECT(CUICharacterGrowthResetPopup, m_ItemScrollView, m_TweenGroupPlayer, m_MaterialItem, m_ResetButton,
            m_RecallEffect, OnClickResetGrowth, OnClickCancel)
};
