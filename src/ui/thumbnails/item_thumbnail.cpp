/*
 * Fills and clears the picture of an item: its icon, grade frame, stars, count, enchant level and
 * small marks. Each fill ends in SetDefaultData, whether it starts from an owned item, a display
 * entry, a template, an id or a bare sprite name. That method resets the marks and then takes
 * either the equipment branch or the stack branch. A display entry may recolour the count; the
 * replaced colour is held in m_QuantityColor until the next fill or Release puts it back. At the
 * end of use, ReturnObject runs Release before the node goes back to the pool.
 */
#include "ui/thumbnails/item_thumbnail.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/graphic.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/number_texts.h"

namespace {

// SetFrameImage does nothing unless m_FrameImages holds exactly this many entries, so the two must
// change together.
constexpr int ThumbnailFrameCount = 5;
// Above this an enchant level is drawn in the gradient, and up to it with a shadow and an outline.
constexpr int PlainEnchantLevel = 10;

void SetIcon(const Handle<Image>& image, const std::string& name) {
    if (image) image->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name));
}

// Gives the sprite back and clears the image, so a second Release finds no sprite and doesn't
// return the same one twice.
void ReturnIcon(const Handle<Image>& image) {
    if (!image || !image->GetSprite()) return;
    CResourceManager::Instance()->ReturnSprite(image->GetSprite());
    image->SetSprite(nullptr);
}

// A display record that leaves its count colour at magenta lets the template's own colour stand.
bool KeepsTemplateColor(Color color) {
    const Color magenta = Color::Magenta;
    const float dr = color.r - magenta.r, dg = color.g - magenta.g, db = color.b - magenta.b, da = color.a - magenta.a;
    // Compares the squared distance over all four channels, alpha included. 1e-10 squared means
    // 1e-5 in distance, which absorbs float rounding but still tells apart a magenta with another
    // alpha.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

// A set option id of 1 or more decides alone: if its record is missing the result is empty, and
// the unique options are not tried instead.
std::string ItemOptionIconName(const CItemTemplet& item) {
    const auto iconOf = [](int optionID) {
        const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(optionID);
        return option ? option->IconName : std::string();
    };
    if (item.SetOptionID >= 1) return iconOf(item.SetOptionID);
    if (!item.UniqueOptionIDList.empty()) return iconOf(item.UniqueOptionIDList.front());
    return {};
}

// Fills

void CUIItemThumbnail::SetData(const Shared<CItem>& item) {
    if (!item || !item->Templet) return;
    SetData(item->Templet, {.EnchantLevel = item->TotalLevel(),
                            .Quantity = item->Quantity,
                            .SmeltingCount = item->SmeltingCount,
                            .BreakLimitCount = item->BreakLimitCount,
                            .IsLock = item->IsLock,
                            .SingularityStep = item->SingularityStep});
    // Both equip marks must follow the fill, because ResetMarks switches them off. The first needs
    // an equipment item that has a character's UID, so an unworn one stays unmarked.
    SetEquip(item->ItemType() == ITEM_TYPE::IT_EQUIP && item->CharacterUID > 0);
    SetPVPEquip(item->IsPVPEquip());
}

// Draws from the template and takes only the count and the lock from the entry, so enchant level,
// smelting and break limit stay at zero. The lock counts for equipment only.
void CUIItemThumbnail::SetData(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(item->m_nTempletID);
    if (!templet) return;
    SetData(templet,
            {.Quantity = item->m_nCount, .IsLock = templet->ItemType == ITEM_TYPE::IT_EQUIP && item->m_bIsLock});
}

void CUIItemThumbnail::SetData(int templetID, const ItemThumbnailState& state) {
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(templetID);
    if (!templet) return;
    // An id names no singularity step: that comes with an owned item.
    ItemThumbnailState shown = state;
    shown.SingularityStep = 0;
    SetData(templet, shown);
}

void CUIItemThumbnail::SetData(Row<CItemTemplet> templet, const ItemThumbnailState& state) {
    // Leaves before anything is touched, so without a record the earlier picture and ItemID both
    // stay.
    if (!templet) return;
    SetIcon(m_ItemImage, templet->IconName);
    ItemID = templet->ID;

    ItemThumbnailState shown = state;
    // A zero quantity makes ShowStack leave the count hidden, so an item that can't stack shows no
    // number whatever the caller passed.
    if (!templet->CanStack) shown.Quantity = 0;
    SetDefaultData({.Type = templet->ItemType,
                    .Grade = templet->ItemGrade,
                    .ClassLimit = templet->ClassLimit,
                    .Star = templet->BasicStar,
                    .OptionIcon = ItemOptionIconName(*templet),
                    .SubType = templet->ItemSubType},
                   shown);
}

void CUIItemThumbnail::SetData(const std::string& spriteName, ITEM_TYPE type, ITEM_GRADE grade) {
    SetData(spriteName, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, type, grade);
}

void CUIItemThumbnail::SetData(const std::string& spriteName, RESOURCE_TYPE atlas, ITEM_TYPE type, ITEM_GRADE grade) {
    m_ItemImage->SetSprite(CResourceManager::Instance()->GetSprite(atlas, spriteName));
    SetDefaultData({.Type = type, .Grade = grade}, {});
}

// Takes the look from the entry itself and looks up no template, so ItemID is left as it was. The
// two levels are added for display: singularity level 2 and enchant level 10 read as +12, which is
// already above PlainEnchantLevel.
void CUIItemThumbnail::SetDataV2(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    SetDefaultData({.Type = item->m_eItemType,
                    .Grade = item->m_eItemGrade,
                    .ClassLimit = item->m_eClassLimit,
                    .Star = item->m_nStar,
                    .OptionIcon = item->m_strSetIcon},
                   {.EnchantLevel = item->m_nSingularityLevel + item->m_nEnchantLevel,
                    .Quantity = item->m_nCount,
                    .SmeltingCount = item->m_nSmeltingCount,
                    .BreakLimitCount = item->m_nBreakLimit,
                    .IsLock = item->m_bIsLock,
                    .SingularityStep = item->m_nSingularityStep},
                   item.Get());
}

void CUIItemThumbnail::SetRewardViewData(const std::string& spriteName, RESOURCE_TYPE atlas, ITEM_TYPE type,
                                         ITEM_GRADE grade, int minStar, int maxStar) {
    SetData(spriteName, atlas, type, grade);
    // The steps from here on undo what the fill may have shown for equipment. The star range must
    // come last, since the fill's ResetMarks hides it.
    DisableStar();
    SetSetOptionIcon(false);
    SetUniqueOptionIcon(false);
    SetMinMaxStar(minStar, maxStar);
}

// The default fill: every mark is reset first, so that nothing of the last user stays.

void CUIItemThumbnail::SetDefaultData(const Look& look, const ItemThumbnailState& state,
                                      const CUIDisplayItem* display) {
    SetFrameImage(look.Grade, state.SingularityStep);
    // An entry brings its sprite ready loaded; the other fills have set the image before they get
    // here.
    if (display) m_ItemImage->SetSprite(display->m_IconSprite);
    // Must come before the branches below, which only switch on what they need. It also puts the
    // count's own colour back before ShowStack may save it again.
    ResetMarks();
    CExtension::SetActive(m_UniqueFrameDisable, look.Grade == ITEM_GRADE::IG_UNIQUE);
    CExtension::SetActive(m_LockObject, state.IsLock);

    if (look.Type == ITEM_TYPE::IT_EQUIP)
        ShowEquipment(look, state);
    else
        ShowStack(state.Quantity, display);

    CExtension::SetActive(m_MonadKeyItemObject, look.SubType == ITEM_SUB_TYPE::ITS_MONAD_GATE);
    CExtension::SetActive(m_NewObject, false);
}

void CUIItemThumbnail::ResetMarks() {
    CExtension::SetActive(m_ItemBgImage, true);
    CExtension::SetActive(m_ItemDisableImage, false);
    CExtension::SetActive(m_EquipImage, false);
    CExtension::SetActive(m_PVPEquipImage, false);
    CExtension::SetActive(m_SetOptionImage, false);
    CExtension::SetActive(m_UniqueOptionImage, false);
    CExtension::SetActive(m_EnchantObject, false);
    CExtension::SetActive(m_QuantityText, false);
    // The parent is switched instead of the text, matching SetMinMaxStar, so whatever else lies
    // under that parent goes with it.
    CExtension::SetActive(m_MinMaxStarText->GetNode()->Parent(), false);
    CExtension::SetActive(m_SelectObject, false);
    CExtension::SetActive(m_CheckImage, false);
    for (const Handle<Node>& mark : m_BreakLimitObjects) CExtension::SetActive(mark, false);
    CExtension::SetActive(m_ItemSlotBGImage, true);
    CExtension::SetActive(m_BonusObject, false);
    // The exchange empties the optional while handing over its colour, so the colour is restored
    // once and a later reset without a new override leaves the text alone.
    if (m_QuantityColor) m_QuantityText->SetColor(*std::exchange(m_QuantityColor, std::nullopt));
}

void CUIItemThumbnail::ShowStack(int64_t quantity, const CUIDisplayItem* display) {
    DisableStar();
    m_ClassImage->SetEnabled(false);
    if (quantity > 0) SetCountText(CUtilUI::GetNumberText(quantity));
    if (display) {
        // An entry's own text replaces the number written above, and shows even when the quantity
        // is zero.
        if (!display->m_CountText.empty()) SetCountText(display->m_CountText);
        if (!KeepsTemplateColor(display->m_CountTextColor)) {
            // The colour is saved before it is overwritten. As ResetMarks has already run, this
            // reads the template's colour and not that of an earlier entry.
            m_QuantityColor = m_QuantityText->GetColor();
            m_QuantityText->SetColor(display->m_CountTextColor);
        }
    }
    SetDimObjEnable(false, false);
}

void CUIItemThumbnail::ShowEquipment(const Look& look, const ItemThumbnailState& state) {
    SetStarGrade(look.Star, state.SmeltingCount, state.SingularityStep);

    const bool hasClass = look.ClassLimit != CHARACTER_CLASS_TYPE::CCT_NONE;
    m_ClassImage->SetEnabled(hasClass);
    if (hasClass) SetIcon(m_ClassImage, CUtilUI::GetFixedClassIconName(look.ClassLimit));

    CExtension::SetActive(m_EnchantObject, state.EnchantLevel > 0);
    if (m_EnchantGradient) {
        // Level 10 still has shadow and outline, and level 11 is the first with the gradient.
        // Without a gradient effect the other two are left as the template has them.
        const bool gradient = state.EnchantLevel > PlainEnchantLevel;
        m_EnchantGradient->SetEnabled(gradient);
        if (m_EnchantShadow) m_EnchantShadow->SetEnabled(!gradient);
        if (m_EnchantOutline) m_EnchantOutline->SetEnabled(!gradient);
    }
    m_EnchantLevelText->SetText(Format("+{0}", state.EnchantLevel));

    // One name feeds both images. With an empty name both stay hidden, as ResetMarks left them.
    if (!look.OptionIcon.empty()) {
        for (const Handle<Image>& icon : {m_SetOptionImage, m_UniqueOptionImage}) {
            CExtension::SetActive(icon, true);
            SetIcon(icon, look.OptionIcon);
        }
    }
    SetBreakLimitMark(state.BreakLimitCount);
}

void CUIItemThumbnail::SetBreakLimitMark(int count) {
    // The marks are alternatives and don't add up: a count of 3 shows only index 2. A count of 0
    // gives -1 and one beyond the list matches no index, so both show none.
    for (int i = 0; i < std::ssize(m_BreakLimitObjects); ++i)
        CExtension::SetActive(m_BreakLimitObjects[i], i == count - 1);
}

// Counts

void CUIItemThumbnail::SetShowCountText(bool show) { CExtension::SetActive(m_QuantityText, show); }

void CUIItemThumbnail::SetCountText(std::string_view text) {
    CExtension::SetActive(m_QuantityText, true);
    m_QuantityText->SetText(std::string(text));
}

void CUIItemThumbnail::SetCountText(int64_t needCount, int64_t haveCount) {
    const bool enough = haveCount >= needCount;
    // The held count goes first and the needed one second, the reverse of the parameters: need 5
    // and have 3 gives 3/5 in the format for too few.
    SetCountText(Format(enough ? m_strEnoughFormat : m_strNotEnoughFormat, Format("{0:N0}", haveCount),
                        Format("{0:N0}", needCount)));
    CExtension::SetActive(m_DimObject, !enough);
}

void CUIItemThumbnail::SetSkipCountText(int64_t count, int64_t skipCount) {
    // With the default of 1, a single item shows no number and two do.
    if (count <= skipCount) return CExtension::SetActive(m_QuantityText, false);
    SetCountText(CUtilUI::GetNumberText(count));
}

// Marks

void CUIItemThumbnail::SetEquip(bool show) { CExtension::SetActive(m_EquipImage, show); }
void CUIItemThumbnail::SetPVPEquip(bool show) { CExtension::SetActive(m_PVPEquipImage, show); }
void CUIItemThumbnail::SetLock(bool show) { CExtension::SetActive(m_LockObject, show); }
void CUIItemThumbnail::SetNewItem(bool show) { CExtension::SetActive(m_NewObject, show); }
void CUIItemThumbnail::SetSlotBGActive(bool show) { CExtension::SetActive(m_ItemSlotBGImage, show); }
void CUIItemThumbnail::SetSetOptionIcon(bool show) { CExtension::SetActive(m_SetOptionImage, show); }
void CUIItemThumbnail::SetUniqueOptionIcon(bool show) { CExtension::SetActive(m_UniqueOptionImage, show); }
void CUIItemThumbnail::SetCheck(bool show) { CExtension::SetActive(m_CheckImage, show); }
void CUIItemThumbnail::SetSelectOnly(bool show) { CExtension::SetActive(m_SelectObject, show); }
void CUIItemThumbnail::SetDimOnly(bool show) { CExtension::SetActive(m_DimObject, show); }

void CUIItemThumbnail::SetDimObjEnable(bool dim, bool selected, bool caption) {
    CExtension::SetActive(m_SelectObject, selected);
    // Selection and caption both need the dim layer, so either one switches it on even when dim is
    // false.
    CExtension::SetActive(m_DimObject, dim || selected || caption);
    CExtension::SetActive(m_DescText, caption);
}

// Swaps the background for the dim layer and leaves selection and caption alone, so false also
// removes a dim that another setter had put on.
void CUIItemThumbnail::SetGray(bool grey) {
    CExtension::SetActive(m_ItemBgImage, !grey);
    CExtension::SetActive(m_DimObject, grey);
}

void CUIItemThumbnail::SetMaterialRefund(bool refund) {
    // The caption is written only when it will be shown; without a refund SetDimObjEnable hides
    // it, and the old text does no harm.
    if (refund && m_DescText) m_DescText->SetText(GetML("SYS_ITEM_THUMBNAIL_MATERIAL_REDUCTION"));
    SetDimObjEnable(true, false, refund);
}

void CUIItemThumbnail::SetSpeicalitemEnchantIcon(int64_t itemUID) {
    if (!m_EnchantLock) return;
    // The UID is looked up in the player's inventory. An item not found there hides the mark, as
    // does failing either of the two checks.
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    CExtension::SetActive(m_EnchantLock,
                          item && item->IsExclusiveEnchantable() && item->GetISEnableSpecialItemEnchant());
}

// Only switches the mark on; ResetMarks takes it away at the next fill.
void CUIItemThumbnail::SetBonus(int percent) {
    CExtension::SetActive(m_BonusObject, true);
    m_BonusPersent->SetText(Format("{0}%", percent));
}

void CUIItemThumbnail::SetFrameImage(ITEM_GRADE grade, int singularityStep) {
    if (m_FrameImages.size() != ThumbnailFrameCount) return;
    // -1 matches no index, so a grade outside the four cases hides all frames, as does a unique
    // item with a negative step.
    int shown = -1;
    switch (grade) {
        case ITEM_GRADE::IG_NORMAL: shown = 0; break;
        case ITEM_GRADE::IG_MAGIC: shown = 1; break;
        case ITEM_GRADE::IG_RARE: shown = 2; break;
        case ITEM_GRADE::IG_UNIQUE: shown = singularityStep == 0 ? 3 : singularityStep > 0 ? 4 : -1; break;
        default: break;
    }
    for (int i = 0; i < ThumbnailFrameCount; ++i) CExtension::SetActive(m_FrameImages.at(i), i == shown);
}

// Falls back to the first frame, the one for a normal grade, whatever the item's grade is.
void CUIItemThumbnail::DisableValue() {
    for (int i = 0; i < int(m_FrameImages.size()); ++i) CExtension::SetActive(m_FrameImages.at(i), i == 0);
}

void CUIItemThumbnail::AllDeactiveAllFrames() {
    for (const Handle<Image>& frame : m_FrameImages) CExtension::SetActive(frame, false);
}

void CUIItemThumbnail::DisableStar() {
    for (const Handle<Node>& row : m_StarObjs) CExtension::SetActive(row, false);
}

void CUIItemThumbnail::SetStarGrade(int star, int smeltingCount, int singularityStep) {
    // The plain and the smelted row are both required; the third is optional and checked further
    // down.
    if (m_StarObjs.size() < 2) return;

    // Each row lies on the others: a smelted star and a singularity star are drawn over the plain one.
    const auto showRow = [star](const Handle<Node>& row, std::optional<int> lit) {
        // DisableStar hides whole rows, so the row must be switched on again before its children
        // can show.
        row->SetActive(true);
        for (int i = 0; i < row->ChildCount(); ++i) {
            const Handle<Node> child = row->Child(i);
            child->SetActive(i < star);
            if (!lit) continue;
            // Only the image is switched here. A star within the grade but not lit keeps its node
            // active and draws nothing, so the row beneath shows through.
            if (const Handle<Image> image = child->GetComponent<Image>()) image->SetEnabled(i < *lit);
        }
    };
    showRow(m_StarObjs.at(0), std::nullopt);
    showRow(m_StarObjs.at(1), smeltingCount);

    if (m_StarObjs.size() < 3 || !m_StarObjs.at(2)) return;
    if (singularityStep < 1) return m_StarObjs.at(2)->SetActive(false);
    // Each smelting beyond the star count lights two stars: with 5 stars, a smelting count of 6
    // lights 2 and 7 lights 4. At or below the star count the result is zero or negative and none
    // is lit.
    showRow(m_StarObjs.at(2), 2 * (smeltingCount - star));
}

void CUIItemThumbnail::SetMinMaxStar(int min, int max) {
    m_MinMaxStarText->SetText(Format("{0}~{1}", min, max));
    CExtension::SetActive(m_MinMaxStarText->GetNode()->Parent(), true);
}

void CUIItemThumbnail::Release() {
    SetEquip(false);
    SetPVPEquip(false);
    SetDimObjEnable(false, false);
    ReturnIcon(m_ItemImage);
    ReturnIcon(m_SetOptionImage);
    CExtension::SetActive(m_EnchantLock, false);
    // The count must go back to the pool in the template's colour, or the next user would save the
    // entry's colour as its own.
    if (m_QuantityColor) m_QuantityText->SetColor(*std::exchange(m_QuantityColor, std::nullopt));
}

namespace CExtension {

void ReturnObject(Handle<CUIItemThumbnail> thumbnail) {
    // A null handle is accepted and ignored. Release comes first because it still needs the
    // images, which belong to the pool once the node is handed back.
    if (!thumbnail) return;
    thumbnail->Release();
    CResourceManager::Instance()->ReturnObject(thumbnail->GetNode(), RESOURCE_TYPE::RT_UI);
}

}  // namespace CExtension
