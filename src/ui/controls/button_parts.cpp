/*
 * Implements the small parts beside a button: tinting a group of graphics, showing a price, and
 * drawing a number from digit pictures. The price part passes caption and interactable state on to
 * the button it finds on its own node.
 */
#include "ui/controls/button_parts.h"

#include "engine/ui/image.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "foundation/text_setters.h"
#include "ui/controls/button.h"
#include "ui/display/text_colors.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

const std::vector<Handle<Graphic>>& CUIColorController::TintedGraphics() {
    // The search runs once and its result is kept, so graphics added below the node later are not
    // tinted.
    if (m_AllImageList.empty()) m_AllImageList = GetComponentsInChildren<Graphic>(true);
    return m_AllImageList;
}

void CUIColorController::SetColor(float grey, float alpha) {
    m_fColorValue = grey;
    SetColor(Color{grey, grey, grey, alpha});
}

void CUIColorController::SetColor(Color color) {
    for (const Handle<Graphic>& graphic : TintedGraphics()) CExtension::SetColor(graphic, color);
}

void CUIColorController::SetAlpha(float alpha) {
    m_fAlphaValue = alpha;
    for (const Handle<Graphic>& graphic : TintedGraphics()) CExtension::SetAlpha(graphic, alpha);
}

void CUIPriceButton::Set(ASSET_TYPE assetType, int64_t price, std::string_view buttonText, int64_t originPrice,
                         bool isIconObj) {
    if (const auto icon = m_IconImage ? CUICommonSprites::GetIcon(assetType) : nullptr) m_IconImage->SetSprite(icon);
    CExtension::SetUnitText(m_PriceText, price);
    CExtension::SetActive(m_IconObj, isIconObj);
    // With a price of 80, a list price of 100 shows, while 80 or the default 0 stays hidden.
    CExtension::SetActive(m_OriginPriceObj, originPrice > 0 && originPrice > price);
    CExtension::SetUnitText(m_OriginPriceText, originPrice);
    if (!buttonText.empty()) SetButtonText(buttonText);
}

Handle<CUIButton> CUIPriceButton::GetButton() {
    if (!m_Button) m_Button = GetComponent<CUIButton>();
    return m_Button;
}

void CUIPriceButton::SetButtonText(std::string_view words) {
    if (GetButton()) m_Button->SetButtonText(words);
}

void CUIPriceButton::SetInteractable(bool interactable) {
    if (GetButton()) m_Button->SetInteractable(interactable);
}

void CUIPriceButton::SetTextPuchase(bool affordable) {
    CExtension::SetColor(m_PriceText, affordable ? CUtilUI::TEXT_NORMAL_COLOR : CUtilUI::PURCHASE_LACK_COLOR);
}

void CUIPriceButton::OnClickButton() {
    // Called through a copy, so the action may replace `onClickButton` while it runs.
    if (const auto action = onClickButton) action();
}

int CUIImageNumber::GetMaxValue(int digitCount) {
    int nines = 0;
    // Nine nines still fit an `int` and ten would not, hence the cap. Three digits give 999, and
    // none gives 0.
    for (int i = 0; i < std::min(digitCount, 9); ++i) nines = nines * 10 + 9;
    return nines;
}

int CUIImageNumber::GetDigitCount(int value) {
    // Zero still takes one digit; 100 goes to 10 and then 1, which makes three.
    int count = 1;
    for (; value >= 10; value /= 10) ++count;
    return count;
}

Shared<Sprite> CUIImageNumber::GetDigitSprite(int digit) const {
    return digit >= 0 && digit < std::ssize(m_DigitSprites) ? m_DigitSprites[digit] : nullptr;
}

void CUIImageNumber::SetNumber(int value) {
    if (m_DigitImages.empty()) return;
    value = std::clamp(value, 0, GetMaxValue(MaxDigitCount()));
    // The start value -1 lies outside the clamped range, so a first 0 is drawn too.
    if (std::exchange(m_Value, value) == value) return;

    const int digits = GetDigitCount(value);
    // Digits are split off from the right while the index falls. With four images and 57, images 3
    // and 2 are hidden, image 1 gets 7 and image 0 gets 5.
    for (int i = MaxDigitCount() - 1; i >= 0; --i) {
        const Handle<Image> image = m_DigitImages[i];
        CExtension::SetActive(image, i < digits);
        if (!image || i >= digits) continue;

        image->SetSprite(GetDigitSprite(value % 10));
        if (m_UseNativeSize) image->SetNativeSize();
        value /= 10;
    }
}
