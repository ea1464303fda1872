#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "engine/scene/behaviour.h"

#include <cstdint>
#include <functional>

class CCharacterData;
class CItem;
class CUIButton;
class CUIDisplayItem;
class CUIItemThumbnail;
class Text;

/// The card of one item: its picture, name, kind, stats and description, its lock, and the buttons for what may be
/// done with it. The window that holds it says what the buttons do.
class CUIItemToolTip : public Behaviour {
public:
    /// An owned item by its UID; 0 empties the card.
    void Open(int64_t uid, bool showButtons, bool showLock);
    void Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool showLock);
    /// Something that is not owned, or not an item at all: a reward, an asset, a record.
    void Open(const Shared<CUIDisplayItem>& item, bool showLock);
    void Close();

    /// Hides the buttons that act on the item; the lock stays as it was asked for.
    void ChangeInteractable(bool interactable);
    void SetActiveButtonRoot(bool active);
    /// In the sale and dissolve states the lock may not change.
    void SetLockAble(bool lockAble);

    int64_t ItemUID() const { return m_ItemUID; }

    /// Sub types whose use button offers the stack for sale.
    static bool IsMaterialSellType(ITEM_SUB_TYPE type);
    /// Whether a box's contents may be looked at before it is opened: not when every outcome is a character whose
    /// pieces are already full.
    static bool ShowsPreview(int itemTempletID);

    std::function<void(int64_t uid)> OnClickUseAction;
    std::function<void(int64_t uid)> OnClickEnchantAction;
    std::function<void(int64_t uid)> OnClickReleaseAction;
    std::function<void(int64_t uid)> OnClickEquipLockAction;
    std::function<void(int itemID, REWARD_ITEM_TYPE type)> OnClickShortcutAction;
    /// Offered for a material of a family that combines; it gets the material's templet.
    std::function<void(int itemID)> OnClickMergeAction;
    /// Heard after the item's growth was taken back.
    std::function<void(int64_t uid)> OnEnchantResetAction;

    /// Whether the growth of the item may be taken back: owned six-star gear of rare grade or better, of the
    /// ordinary slots, that is not arena gear and has no singularity.
    static bool ShowsEnchantReset(const CItem& item);

    void OnClickUse();
    void OnClickEnchant();
    void OnClickRelease();
    void OnClickLock();
    void OnClickShortcut();
    void OnClickPreview();
    void OnClickMerge();
    void OnClickEnchantReset();

private:
    void ShowItem(const CItem& item);
    void ShowButtons(const CItem* item);
    void SetThumbnail(const std::function<void(CUIItemThumbnail&)>& fill);
    Routine CoLock(int64_t uid, bool lock);
    Routine CoEnchantReset(int64_t uid);

    Handle<Node> m_ThumbnailParent;
    Handle<Text> m_NameText;
    Handle<Text> m_TypeText;
    Handle<Text> m_StatText;
    Handle<Text> m_DescText;
    Handle<Text> m_CountText;
    Handle<Node> m_EmptyObj;
    Handle<Node> m_ContentObj;
    Handle<Node> m_ButtonRoot;
    Handle<CUIButton> m_UseButton;
    Handle<CUIButton> m_EnchantButton;
    Handle<CUIButton> m_ReleaseButton;
    Handle<CUIButton> m_LockButton;
    Handle<Text> m_LockText;
    Handle<CUIButton> m_ShortcutButton;
    Handle<CUIButton> m_PreviewButton;
    Handle<CUIButton> m_MergeButton;
    Handle<CUIButton> m_ResetButton;
    Handle<CUIItemThumbnail> m_Thumbnail;

    int64_t m_ItemUID = 0;
    int m_TempletID = 0;
    REWARD_ITEM_TYPE m_RewardType = REWARD_ITEM_TYPE::RIT_ITEM;
    bool m_ShowButtons = false;
    bool m_ShowLock = false;
    bool m_LockAble = true;

    REFLECT(CUIItemToolTip, m_ThumbnailParent, m_NameText, m_TypeText, m_StatText, m_DescText, m_CountText, m_EmptyObj,
            m_ContentObj, m_ButtonRoot, m_UseButton, m_EnchantButton, m_ReleaseButton, m_LockButton, m_LockText,
            m_ShortcutButton, m_PreviewButton, m_MergeButton, m_ResetButton, OnClickUse, OnClickEnchant, OnClickRelease,
            OnClickLock, OnClickShortcut, OnClickPreview, OnClickMerge, OnClickEnchantReset)
};
