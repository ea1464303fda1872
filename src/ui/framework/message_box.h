#pragma once

#include "data/enums/item_enums.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "ui/framework/window.h"
#include "ui/framework/wording.h"

#include <functional>

class CPersonalShopProductData;
class CUIButton;
class CUIDisplayItem;
class CUIItemThumbnailSlot;
class Text;

/// The shared dialogue, toast and busy indicator. A question is asked one way, and waited for:
///
///     if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_SELL_CONFIRM"))->ResultButton()) co_return;
///
/// Code that is not a routine hears the same answer with `SetButton`; the `CUIManager::MessageBox*` shortcuts are
/// these openers with that callback on top, and toasts are `CUIManager::SimpleMessage*`.
///
/// A box is used once: closing destroys it at the end of the frame, so a handle that is kept reads null and can never
/// reach a later dialogue.
class CUIMessageBox : public CUIWindow {
public:
    using SIMPLE_MESSAGE_POS = ::SIMPLE_MESSAGE_POS;
    using Box = Handle<CUIMessageBox>;
    using Action = std::function<void()>;

    enum class MESSAGEBOX_TYPE { NONE, POPUP, SIMPLE, INDICATOR };

    /// The least sorting order of the connection's own notices, above every other window.
    static constexpr int NetworkOrder = 100;

    /// An empty box; each setter shows the part that it fills.
    static Box OpenMessage();
    static Box OpenMessage(Wording title, Wording message);
    static Box NotifyMessage(Wording message);
    static Box QuestionMessage(Wording message);
    static Box QuestionMessage(Wording title, Wording message);
    /// Leaves the busy indicator.
    static void CloseMessages();

    /// An empty title gives the usual one.
    Box SetTitle(Wording title);
    Box SetMessage(Wording message);
    Box SetYes(Wording label);
    Box SetNo(Wording label);
    /// Takes the confirm button's place, and answers true as well.
    Box SetMove(Wording label);
    Box SetSample(Wording title, Wording message);
    Box SetSampleYesNo(Wording title, Wording message);
    Box SetBasicButton();
    Box SetYesButtonRed(bool useRed = true);

    /// Hears the answer that `ResultButton` gives, at the moment it is given and before the box closes; not called for
    /// a box that is closed without one.
    Box SetButton(std::function<void(bool confirmed)> callback);
    /// While this gives false, confirming does nothing.
    Box SetConfirmCheck(std::function<bool()> check);
    Box SetCloseAction(Action action);
    void SetSimpleCloseAction(Action action) { m_SimpleCloseAction = std::move(action); }
    /// Plays it at once.
    Box SetSound(std::string fileName);
    /// Neither a touch outside nor the back key cancels.
    Box DimBlock();

    /// Shows a copy of `original` under the message.
    Box SetObject(Handle<Node> original);
    Box SetInputField(std::string placeholder = {}, InputContent content = InputContent::Standard);
    Box SetItem(const CUIDisplayItem& item);
    Box SetItem(const std::vector<Shared<CUIDisplayItem>>& items = {});
    /// One material, with how many the player holds against how many are needed.
    Box SetNeedItem(int itemID, int needCount);
    Box SetPrice(ASSET_TYPE asset, int64_t price, bool shortString = false);
    Box SetPrice(const CPersonalShopProductData& product);
    /// Shows "owned/price".
    Box SetConsumptionPrice(int itemId, int64_t price);
    Box SetConsumptionPrice(Shared<Sprite> icon, int64_t price);
    Box SetOnlyPrice(ASSET_TYPE asset, int64_t price);
    Box SetPriceTextColor(Color color);

    /// The answer to wait for; false when the box goes without one.
    Shared<WindowResult<bool>> ResultButton();
    std::string InputString() const { return m_InputField->Text(); }
    MESSAGEBOX_TYPE MessageBoxType() const { return m_eMessageBoxType; }

    Box Open();
    /// The last answer: true only after a confirmation.
    bool IsOK() const { return m_isOK; }
    /// Lays the toast out now, so that its size is right in the frame that shows it.
    void RebuildSimpleLayout();
    /// Turns an open box into a toast.
    void OpenSimple(const std::string& message, float closeTime,
                    SIMPLE_MESSAGE_POS position = SIMPLE_MESSAGE_POS::CENTER);
    /// Lowers the toast from where its place hangs it, for a screen that keeps that band for itself.
    Box LowerToast(float by);
    void Indicator(float showTime);

    void OnClickConfirm();
    void OnClickCancel() { Answer(false); }
    void Close() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override { IsUsedOnce = true; }
    void OnClose() override;
    void OnDestroy() override;

private:
    void ResetParts();
    void HideOptionalParts();
    void Answer(bool confirmed);
    Box ShowPrice(Shared<Sprite> icon, const std::string& amount);
    Box ShowDiscount(int rate, int64_t listPrice);
    Routine CoAutoClose(float closeTime);
    Routine CoEnableDim(float delay);
    Routine CoShowIndicator(float showTime);
    Routine CoPlayOpening();

    Handle<Button> m_DimButton;
    Handle<RectTransform> m_SimpleRoot;
    Handle<Text> m_SimpleText;
    Handle<CUISound> m_SimpleSound;
    Handle<Node> m_Indicator;
    Handle<Image> m_IndicatorDimImage;

    Handle<Node> m_CommonMessageBox;
    Handle<Node> m_CommonInfoRoot;
    Handle<Node> m_CommonObjectRoot;
    Handle<Text> m_CommonTitleText;
    Handle<Text> m_CommonMessageText;
    Handle<CUIButton> m_YesButton;
    Handle<CUIButton> m_NoButton;
    Handle<CUIButton> m_MoveButton;
    Shared<Sprite> m_YesButtonRedSprite;
    Shared<Sprite> m_DefaultYesButtonSprite;
    /// The label's own colour, which belongs with the plate's own sprite.
    Color m_DefaultYesButtonSpriteState;
    bool m_HasDefaultYesButtonSprite = false;
    Handle<Node> m_InputFieldRoot;
    Handle<InputField> m_InputField;
    Handle<Node> m_CommonItemRoot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MessageBoxItemSlots;
    Handle<Node> m_MessageBoxPriceRoot;
    Handle<Node> m_PriceDiscountObj;
    Handle<Image> m_PriceIconImage;
    Handle<Text> m_PriceText;
    Handle<Text> m_DiscountRateText;
    Handle<Text> m_DiscountPriceText;
    Handle<Node> m_ConsumptionObject;
    Handle<Node> m_AttachedObj;

    MESSAGEBOX_TYPE m_eMessageBoxType = MESSAGEBOX_TYPE::NONE;
    bool m_isOK = false;
    RoutineHandle m_CoClose;
    RoutineHandle CoIndicator;
    Shared<WindowResult<bool>> m_WindowResultBool = MakeShared<WindowResult<bool>>();
    std::function<bool()> m_ConfirmCheckFunc;
    std::function<void(bool)> m_OnClickButton;
    Action m_SimpleCloseAction;
    Action m_OnCloseAction;

    REFLECT(CUIMessageBox, m_DimButton, m_SimpleRoot, m_SimpleText, m_SimpleSound, m_Indicator, m_IndicatorDimImage,
            m_CommonMessageBox, Optional(m_CommonInfoRoot), m_CommonObjectRoot, m_CommonTitleText, m_CommonMessageText,
            m_YesButton, m_NoButton, m_MoveButton, m_YesButtonRedSprite, m_InputFieldRoot, m_InputField,
            m_CommonItemRoot, m_MessageBoxItemSlots, m_MessageBoxPriceRoot, m_PriceDiscountObj, m_PriceIconImage,
            m_PriceText, m_DiscountRateText, m_DiscountPriceText, m_ConsumptionObject, OnClickConfirm, OnClickCancel)
};
