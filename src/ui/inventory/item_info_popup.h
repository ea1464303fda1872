#pragma once

#include "ui/framework/window.h"

#include <functional>

class CCharacterData;
class CItem;
class CUIDisplayItem;
class CUIItemShortcutDetailPopup;
class CUIItemToolTip;

/// An item's card on its own, over whatever is open: what any thumbnail of the game opens when it is tapped.
class CUIItemInfoPopup : public PopupWindow {
public:
    void Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool showButtons, bool showLock);
    void Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, std::function<void(int64_t)> onRelease,
              std::function<void(int64_t)> onGrowth, std::function<void(int64_t)> onChange, bool showLock);
    void Open(const Shared<CUIDisplayItem>& item, std::function<void()> onUpdate = {}, bool showLock = false);
    void OpenTemplet(int templetID, bool visibleButton);
    /// The card of a slot that names an item by its record: the player's own piece or stack when the slot names one
    /// or holds that record, else the bare record. Buttons show, unusable, on an owned piece of equipment and are
    /// hidden on a bare one. A material found by its record answers for `itemUID` from then on.
    void OpenItemRecord(int templetID, int64_t count, int64_t& itemUID, bool isMergeMenu, int rewardGroupExpansionID);
    /// The card of the piece that serves any character, with the count held.
    void OpenPublicPiece(int64_t count);
    /// The card of an event game's points; the display item's templet id is the game's type.
    void OpenEventGame(const Shared<CUIDisplayItem>& item);
    void OpenTicket(const Shared<CUIDisplayItem>& item, std::function<void()> onUpdate = {});
    void OpenUserFrame(int frameID);
    void OpenCostume(int costumeID);
    /// A buff reward; its count is the hours it lasts.
    void OpenBuff(const Shared<CUIDisplayItem>& item);
    void OpenAdventureLicenseTitle(const Shared<CUIDisplayItem>& item);
    void OpenInfiltrateItem(const Shared<CUIDisplayItem>& item, int productTempletID, bool showOwnedCount);

    /// The card's growth, release and change close it before the host hears of them.
    void OnClickGrowthItem(int64_t uid) { CloseThen(m_OnGrowthItem, uid); }
    void OnClickReleaseItem(int64_t uid) { CloseThen(m_OnReleaseItem, uid); }
    void OnClickChangeItem(int64_t uid) { CloseThen(m_OnChangeEquipItem, uid); }

    void Close() override;
    void SetActiveButtonRoot(bool active);
    /// The count that the card shows as held.
    void SetItemCount(int count);
    /// After opening: the card's buttons show but cannot be pressed, and the growth button's dot stays off.
    void ShowDisabledButtons();
    /// After opening: the card's change, release, growth and gem buttons are gone.
    void HideButtons();
    /// After opening: the card offers to take its piece off the wearer, and `onRelease` does it.
    void OfferRelease(std::function<void(int64_t)> onRelease);
    /// Whether a slot's card of a held item offers its buttons: only a gem's, while the gem equipment window is on
    /// top, where it can be put on.
    static bool OffersHeldItemButtons(const CItem& item);
    /// After opening: the card offers to merge its material, and `onMerged` hears of each merge.
    void OfferMerge(std::function<void()> onMerged);
    /// After opening: the card offers to look for its material in held boxes.
    void ShowCheckInventory();

    /// Kept from one opening to the next, until it is replaced.
    std::function<void()> m_OnLockEquipItem;

protected:
    void OnAwake() override;
    void OnClose() override;
    void Release() override;

private:
    /// Wires the card's buttons, once for the popup object.
    void Init();
    void Prepare();
    void CloseThen(const std::function<void(int64_t)>& action, int64_t uid);

    Handle<CUIItemToolTip> m_CurrentItemToolTip;
    /// Where the shown thing is found, opened by the card's shortcut button over the card.
    Handle<CUIItemShortcutDetailPopup> m_ItemShortcutPopup;
    std::function<void(int64_t)> m_OnChangeEquipItem;
    std::function<void(int64_t)> m_OnGrowthItem;
    std::function<void(int64_t)> m_OnReleaseItem;
    std::function<void()> m_UpdateUIAction;
    bool m_bInit = false;

    REFLECT(CUIItemInfoPopup, m_CurrentItemToolTip)
};
