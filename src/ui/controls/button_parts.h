#pragma once

// Small components that sit on or beside a button.

#include "data/enums/item_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/ui/image.h"

#include <functional>
#include <string_view>

class CUIButton;
class Text;

/// Tints the listed graphics, or without a list every graphic at and below its node. A graphic whose template colour
/// must stay is left out of the list.
class CUIColorController : public Component {
public:
    void SetColor(float grey, float alpha);
    void SetColor(Color color);
    void SetAlpha(float alpha);

    float m_fColorValue = 1;
    float m_fAlphaValue = 1;

private:
    const std::vector<Handle<Graphic>>& TintedGraphics();

    std::vector<Handle<Graphic>> m_AllImageList;

    REFLECT(CUIColorController, m_AllImageList, m_fColorValue, m_fAlphaValue)
};

/// A button that shows a price; the template `PriceButton` has it all.
class CUIPriceButton : public Component {
public:
    /// The list price shows, struck through, when it is above the price. An empty caption keeps the present one.
    void Set(ASSET_TYPE assetType, int64_t price, std::string_view buttonText = {}, int64_t originPrice = 0,
             bool isIconObj = true);
    void SetButtonText(std::string_view words);
    void SetInteractable(bool interactable);
    /// Colours the price by whether the player can pay it.
    void SetTextPuchase(bool affordable);
    void OnClickButton();

    std::function<void()> onClickButton;

private:
    Handle<CUIButton> GetButton();

    Handle<CUIButton> m_Button;
    Handle<Image> m_IconImage;
    Handle<Text> m_PriceText;
    Handle<Node> m_IconObj;
    Handle<Node> m_OriginPriceObj;
    Handle<Text> m_OriginPriceText;

    REFLECT(CUIPriceButton, Optional(m_Button), Optional(m_IconImage), m_PriceText, Optional(m_IconObj),
            Optional(m_OriginPriceObj), Optional(m_OriginPriceText), OnClickButton)
};

/// A number drawn with one picture for each digit, from the first image on.
class CUIImageNumber : public Component {
public:
    /// Clamped to what the images can show.
    void SetNumber(int value);
    /// -1 before the first number.
    int Value() const { return m_Value; }
    int MaxDigitCount() const { return int(m_DigitImages.size()); }

    static int GetMaxValue(int digitCount);
    static int GetDigitCount(int value);
    Shared<Sprite> GetDigitSprite(int digit) const;

    std::vector<Shared<Sprite>> m_DigitSprites;
    std::vector<Handle<Image>> m_DigitImages;
    bool m_UseNativeSize = false;

private:
    int m_Value = -1;

    REFLECT(CUIImageNumber, m_DigitSprites, m_DigitImages, m_UseNativeSize)
};

/// Tags a node with a dungeon's element.
class OnClickEnums : public Component {
public:
    DUNGEON_SUB_MODE subMode = DUNGEON_SUB_MODE::DSM_NONE;

    REFLECT(OnClickEnums, subMode)
};
