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
class CUIButton;
class Image;
class Text;

/// One costume of the list, 0 being the hero's own outfit: its name, and whether it is worn, owned or still to get.
class CUICharacterCostumeScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& costumeID) override;
    /// Fades the cell in after that many seconds.
    void StartFade(float delay);

    /// The thumbnail of a costume, 0 being the outfit of the model that the hero stands in without one.
    static std::string IconNameOf(int costumeID, const CCharacterData* character);

    // Set by the list: the chosen costume, and the one that the hero wears.
    std::function<bool(int costumeID)> IsSelectFunc;
    std::function<bool(int costumeID)> IsCurrentSelectFunc;

private:
    Handle<Image> m_CoustumeImage;
    Handle<Text> m_CoustumeNameText;
    Handle<CTween> m_TweenFade;
    Handle<Text> m_StateText;
    Handle<Node> m_SelectLineObject;
    Handle<Node> m_CurrentSkinObjects;
    Handle<Node> m_NotOwnObject;
    int m_CostumeID = -1;

    REFLECT(CUICharacterCostumeScrollCell, m_CoustumeImage, m_CoustumeNameText, Optional(m_TweenFade), m_StateText,
            m_SelectLineObject, m_CurrentSkinObjects, m_NotOwnObject)
};

class CUICharacterCostumeScrollView : public CUIReuseScrollView<int> {
public:
    /// The shown cells fade in a line after another, a tenth of a second apart.
    void StartFade();

    std::function<bool(int costumeID)> IsSelectFunc;
    std::function<bool(int costumeID)> IsCurrentSelectFunc;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUICharacterCostumeScrollView)
};

/// When a costume can be had: its sale's dates, its event's dates.
namespace CostumeSale {
/// False for no product; true for a product that is not in the table; otherwise whether its sale has ended (a sale
/// without an end date never ends).
bool IsProductTimeEnd(int productID);
/// Whether the sale has still to begin. A product that is not in the table counts as ended, not as both.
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
    /// How an unowned costume is had; empty for one that is owned or the hero's own outfit.
    static std::string HowToGet(int costumeID);

private:
    void OnClickSelectCostume(int costumeID);
    void DoOnClickSelectCostume(int costumeID);
    /// The model that the costume is seen on: the hero's, or its fused form's.
    int GetSelectCostumeCharacterID(int costumeID) const;
    void Refresh();
    void RedrawList();
    /// The chosen costume's sale ended, not begun, or its way closed for now.
    void UpdateTexts();
    void SetCostumeShopButton();
    Routine CoApply(int64_t uid, int costumeID);

    Handle<CUICharacterCostumeScrollView> m_CostumeScrollView;
    Handle<Text> m_CostumeNameText;
    Handle<Text> m_CostumeUnableText;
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

    REFLECT(CUICharacterCostume, m_CostumeScrollView, m_CostumeNameText, m_CostumeUnableText, m_CostumeEndText,
            m_CostumeStartText, m_CostumeEventAttendanceInfoText, m_CostumeApplyButton, m_CostumeShopButton,
            m_CostumeShopLabel, OnClickCostumeApply, OnClickCostumeShop)
};
