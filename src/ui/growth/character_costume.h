#pragma once

#include "base/pointers.h"
#include "ui/character/character_info_page.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CCostumeTemplet;
class CCharacterData;
class CTween;
class CTweenGroupPlayer;
class CUIButton;
class Image;
class Text;

/// One costume of the list, 0 being the hero's own outfit: its name, whether it is owned, and whether it is the one
/// looked at.
class CUICharacterCostumeScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& costumeID) override;
    /// The cell looked at is outlined, and its costume is no longer new.
    void UpdateSelection() override;
    /// Plays the cell's opening after that many seconds.
    void StartFade(float delay);

    /// The thumbnail of a costume, 0 being the outfit of the model that the hero stands in without one.
    static std::string IconNameOf(int costumeID, const CCharacterData* character);

    /// Set by the list: whether the entry at that index is the costume looked at.
    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

private:
    Handle<Image> m_CoustumeImage;
    Handle<Text> m_CoustumeNameText;
    Handle<CTween> m_TweenFade;
    Handle<Text> m_StateText;
    Handle<Node> m_SelectLineObject;
    Handle<Node> m_CurrentSkinObjects;
    Handle<Node> m_LockObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_NotOwnObject;
    Handle<Node> m_DimObject;
    Handle<Node> m_RedDotObject;
    int m_CostumeID = -1;

    REFLECT(CUICharacterCostumeScrollCell, m_CoustumeImage, m_CoustumeNameText, Optional(m_TweenFade), m_StateText,
            m_SelectLineObject, m_CurrentSkinObjects, Optional(m_LockObject), Optional(m_TweenGroupPlayer),
            m_NotOwnObject, m_DimObject, m_RedDotObject)
};

class CUICharacterCostumeScrollView : public CUIReuseScrollView<int> {
public:
    using CUIReuseScrollView::SetData;
    /// Fills the list; the shown cells fade in a line after another, a tenth of a second apart.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    /// Outlines the costume's cell; a costume that is not listed outlines none.
    void SelectCell(int costumeID);
    void Release() override;

    /// The entry of the costume looked at; -1 for none.
    int m_CurrentSelectIndex = -1;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUICharacterCostumeScrollView)
};

/// When a costume can be had: its sale's dates, its event's dates.
namespace CostumeSale {
/// False for no product; true for a product that is not in the table; otherwise whether its sale has ended (a sale
/// without an end date never ends).
bool IsProductTimeEnd(int productID);
/// Whether the sale has still to begin: false for no product or a sale without an end date; true for a product
/// that is not in the table.
bool IsProductTimeStart(int productID);
/// For an unowned costume: its sale is over (or it names none), or has not begun.
bool IsCostumeEndText(int costumeID);
bool IsCostumeStartText(int costumeID);
/// The event dungeon whose missions give it is within its dates; false when there is no such dungeon.
bool IsEnableGetEventMission(int eventDungeonID);
/// Some event of the group that gives it for attendance is open now.
bool IsEnableGetAttendance(int eventUIGroupID);
/// An unowned costume that the player can go and get now.
bool IsCostumeShopButton(int costumeID);
}  // namespace CostumeSale

/// The costume tab of the hero information window: the hero's outfits, the chosen one's way to be had, and the
/// button that puts an owned one on.
class CUICharacterCostume : public CUICharacterInfoPage {
public:
    void OpenPage(int64_t characterUID) override;
    void ClosePage() override;
    void OnClickCostumeApply();
    /// Leads to where the chosen costume is had: its shop, the battle pass or its event.
    void OnClickCostumeShop();

    /// The costumes that the hero can wear, its own outfit (0) first, then by the table's order.
    static std::vector<int> CostumesOf(int characterID);

private:
    /// The list's click, wired at the first opening.
    void OnInitialize();
    void OnClickSelectCostume(int costumeID);
    void DoOnClickSelectCostume(int costumeID);
    /// The model that the costume is seen on: the hero's, or its fused form's.
    int GetSelectCostumeCharacterID(int costumeID) const;
    void HideSaleLines();
    /// Hides the shop button and the sale lines, then draws them again for the costume looked at.
    void Refresh();
    /// The apply button for the hero's own outfit and an owned costume, then the shop button.
    void UpdateButtons();
    /// The chosen costume's sale ended, not begun, its event's way closed for now, or its attendance event open.
    void UpdateTexts();
    void SetCostumeShopButton();
    Routine CoApply(int64_t uid, int costumeID);
    void OnApplied(int64_t uid, int costumeID, const Shared<CCharacterData>& other);

    Handle<CUICharacterCostumeScrollView> m_CostumeScrollView;
    Handle<Text> m_CostumeNameText;
    Handle<Node> m_CostumeUnableText;
    Handle<Text> m_CostumeEndText;
    Handle<Text> m_CostumeStartText;
    /// Said while an attendance event that gives the costume is open.
    Handle<Node> m_CostumeEventAttendanceInfoText;
    Handle<CUIButton> m_CostumeApplyButton;
    Handle<Node> m_CostumeShopButton;
    Handle<Text> m_CostumeShopLabel;
    int64_t m_nCurCharacterUID = 0;
    int m_nCurrentCostumeID = 0;
    /// The record of the costume looked at; none for the hero's own outfit.
    Row<CCostumeTemplet> m_CurrentCostumeTemplet;
    /// The costume ids listed, the hero's own outfit (0) first.
    std::vector<int> m_DisplayCostumeList;
    bool m_bInit = false;

    REFLECT(CUICharacterCostume, m_CostumeScrollView, m_CostumeNameText, m_CostumeUnableText, m_CostumeEndText,
            m_CostumeStartText, m_CostumeEventAttendanceInfoText, m_CostumeApplyButton, m_CostumeShopButton,
            m_CostumeShopLabel, OnClickCostumeApply, OnClickCostumeShop)
};
