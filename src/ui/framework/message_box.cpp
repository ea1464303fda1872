/*
 * Runs one window that can be a dialogue, a toast or a busy indicator, with m_eMessageBoxType
 * telling which. The static openers take a box from the window manager, and chained setters then
 * switch on the parts they fill. A click goes through Answer, which tells the callback, finishes
 * the shared result and closes the box; a close without an answer finishes the result too, so a
 * waiting routine goes on. Open, OpenSimple, Indicator and Close each begin from ResetParts, so no
 * face of the box shows through another. Timed steps run as routines, whose handles are stopped
 * before a new one starts or the box closes.
 */
#include "ui/framework/message_box.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "engine/template/clone.h"
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "features/home_base/personal_shop_product.h"
#include "foundation/node_helpers.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_item.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

constexpr float ToastLeastTime = 0.2f;
constexpr float ToastDimDelay = 0.5f;
// The one item whose icon ConsumedItemIcon takes from the common sprites without looking it up in
// the item table.
constexpr int SweepTicketItemId = 1000000;

// Switches the label on as well as filling it, because HideOptionalParts has left it hidden.
void ShowLabel(Handle<Text> label, const Wording& wording) {
    label->GetNode()->SetActive(true);
    CExtension::SetText(label, wording.Words);
}

void ShowButton(Handle<CUIButton> button, const Wording& label) {
    button->GetNode()->SetActive(true);
    button->SetButtonText(label.Words);
}

// Empties the slot before calling, so an action that closes the box, and so comes back here, finds
// nothing to run a second time. The local copy also keeps the action alive while it runs, even if
// it stores a new one in the same slot.
void RunOnce(std::function<void()>& action) {
    if (const auto taken = std::exchange(action, nullptr)) taken();
}

Shared<Sprite> ConsumedItemIcon(int itemId) {
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    if (itemId == SweepTicketItemId)
        return resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, "CM_TopMenu_Ticket_Sweep");

    const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(itemId);
    // An item without a template gives a null icon, and ShowPrice then hides the image and shows
    // the amount alone.
    return item ? resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, item->IconName) : nullptr;
}

}  // namespace

CUIMessageBox::Box CUIMessageBox::OpenMessage() { return CUIManager::Instance().OpenMessage(); }

// The one way to build a box with words: the window manager's shortcuts are these with a callback on top.

CUIMessageBox::Box CUIMessageBox::OpenMessage(Wording title, Wording message) {
    const Box box = OpenMessage();
    // When the manager gives no box, null is passed on and nothing is filled.
    return box ? box->SetSample(title, message) : nullptr;
}

CUIMessageBox::Box CUIMessageBox::NotifyMessage(Wording message) {
    return OpenMessage(CSystemString::SYS_DEFAULT_NOTIFY, message);
}

CUIMessageBox::Box CUIMessageBox::QuestionMessage(Wording message) {
    return QuestionMessage(CSystemString::SYS_DEFAULT_NOTIFY, message);
}

CUIMessageBox::Box CUIMessageBox::QuestionMessage(Wording title, Wording message) {
    const Box box = OpenMessage();
    return box ? box->SetSampleYesNo(title, message) : nullptr;
}

// Closes from the end of the manager's list to its start. Each box goes through Close, so a
// pending toast action still runs, while a question's callback is dropped without being called and
// its waiting routine gets false. Notices that are not message boxes fail the cast and are left
// open.
void CUIMessageBox::CloseMessages() {
    CUIManager::WindowList popups = CUIManager::Instance().GetAllNotiWindows();
    std::ranges::reverse(popups);
    for (const Handle<CUIWindow>& popup : popups) {
        const Box box = popup.As<CUIMessageBox>();
        if (box && box->m_eMessageBoxType != MESSAGEBOX_TYPE::INDICATOR) box->Close();
    }
}

CUIMessageBox::Box CUIMessageBox::SetTitle(Wording title) {
    ShowLabel(m_CommonTitleText, title.Words.empty() ? Wording(CSystemString::SYS_DEFAULT_NOTIFY) : title);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetMessage(Wording message) {
    ShowLabel(m_CommonMessageText, message);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetYes(Wording label) {
    ShowButton(m_YesButton, label);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetNo(Wording label) {
    ShowButton(m_NoButton, label);
    return this;
}

// Order matters when setters are chained: a SetYes after this one shows the confirm button again
// beside the move button.
CUIMessageBox::Box CUIMessageBox::SetMove(Wording label) {
    m_YesButton->GetNode()->SetActive(false);
    ShowButton(m_MoveButton, label);
    return this;
}

// Shows only the confirm button, relying on Open having hidden the others; a cancel button that
// was already set stays.
CUIMessageBox::Box CUIMessageBox::SetSample(Wording title, Wording message) {
    return SetTitle(title)->SetMessage(message)->SetYes(CSystemString::SYS_OK);
}

CUIMessageBox::Box CUIMessageBox::SetSampleYesNo(Wording title, Wording message) {
    return SetTitle(title)->SetMessage(message)->SetBasicButton();
}

CUIMessageBox::Box CUIMessageBox::SetBasicButton() {
    return SetYes(CSystemString::SYS_OK)->SetNo(CSystemString::SYS_CANCEL);
}

// Swaps the plate's sprite and the label's colour together. ResetParts calls this with false
// whenever the box changes its face, so a red button does not carry over.
CUIMessageBox::Box CUIMessageBox::SetYesButtonRed(bool useRed) {
    // The plate that the button tints; a button not yet shown has not looked for it.
    const Handle<Graphic> target =
        m_YesButton->TargetGraphic ? m_YesButton->TargetGraphic : m_YesButton->GetComponent<Graphic>();
    const Handle<Image> plate = target.As<Image>();
    if (!plate) return this;
    // The first call saves the button's own look, and the flag keeps later calls from saving the
    // red one in its place.
    if (!std::exchange(m_HasDefaultYesButtonSprite, true)) {
        m_DefaultYesButtonSprite = plate->GetSprite();
        m_DefaultYesButtonSpriteState = m_YesButton->m_ButtonText->GetColor();
    }
    // Without a red sprite the label keeps its own colour too, so the two never mismatch.
    const bool red = useRed && m_YesButtonRedSprite;
    plate->SetSprite(red ? m_YesButtonRedSprite : m_DefaultYesButtonSprite);
    m_YesButton->m_ButtonText->SetColor(red ? Theme::ColorOf("text") : m_DefaultYesButtonSpriteState);
    return this;
}

// Replaces an earlier callback, so a box has one listener at a time.
CUIMessageBox::Box CUIMessageBox::SetButton(std::function<void(bool)> callback) {
    m_OnClickButton = std::move(callback);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetConfirmCheck(std::function<bool()> check) {
    m_ConfirmCheckFunc = std::move(check);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetCloseAction(Action action) {
    m_OnCloseAction = std::move(action);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetSound(std::string fileName) {
    m_SimpleSound->SetSoundName(std::move(fileName));
    m_SimpleSound->Play();
    return this;
}

// The back key obeys the same flag, since OnTopSubMenuBackStep reads it from this button.
// ResetParts lifts the block, so call this after the box has been opened.
CUIMessageBox::Box CUIMessageBox::DimBlock() {
    m_DimButton->SetInteractable(false);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetObject(Handle<Node> original) {
    if (!original) return this;
    m_CommonObjectRoot->SetActive(true);
    // The box owns the copy and destroys it in HideOptionalParts; the original is left as it was.
    m_AttachedObj = Clone(original, m_CommonObjectRoot);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetInputField(std::string placeholder, InputContent content) {
    m_InputFieldRoot->SetActive(true);
    m_InputField->SetContentType(content);
    m_InputField->SetText("");
    CExtension::SetText(m_InputField->Placeholder.As<Text>(), placeholder);
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetItem(const CUIDisplayItem& item) {
    return SetItem({MakeShared<CUIDisplayItem>(item)});
}

// Fills the slots in order and hides those left over. With three slots, two items hide the third
// slot, and five items show just the first three. The default empty list hides every slot but
// leaves the item area on, which the price-only setters use. Entries that reach a slot must not be
// null, because their count is read.
CUIMessageBox::Box CUIMessageBox::SetItem(const std::vector<Shared<CUIDisplayItem>>& items) {
    m_CommonItemRoot->SetActive(true);
    for (size_t i = 0; i < m_MessageBoxItemSlots.size(); ++i) {
        const Handle<CUIItemThumbnailSlot>& slot = m_MessageBoxItemSlots[i];
        CExtension::SetActive(slot.As<Component>(), i < items.size());
        if (i >= items.size() || !slot) continue;
        slot->SetData(items[i]);
        slot->SetCount(items[i]->m_nCount);
    }
    return this;
}

// Uses the first slot alone and hides the others, so it replaces whatever SetItem showed.
CUIMessageBox::Box CUIMessageBox::SetNeedItem(int itemID, int needCount) {
    m_CommonItemRoot->SetActive(true);
    for (size_t i = 0; i < m_MessageBoxItemSlots.size(); ++i) {
        const Handle<CUIItemThumbnailSlot>& slot = m_MessageBoxItemSlots[i];
        CExtension::SetActive(slot.As<Component>(), i == 0);
        if (i == 0 && slot) slot->SetItemDataWithNeedCount(itemID, needCount);
    }
    return this;
}

CUIMessageBox::Box CUIMessageBox::SetPrice(ASSET_TYPE asset, int64_t price, bool shortString) {
    return ShowPrice(CUICommonSprites::GetIcon(asset),
                     shortString ? CExtension::ToShortString(price) : CExtension::ToCurrency(price));
}

CUIMessageBox::Box CUIMessageBox::SetPrice(const CPersonalShopProductData& product) {
    ShowPrice(product.GetIcon(true), CExtension::ToCurrency(product.Price()));
    // Must follow ShowPrice, which hides the discount. A rate of 20 shows "-20%" with the list
    // price; a rate of 0 keeps that part hidden.
    return ShowDiscount(product.DiscountRate, product.Templet->PriceValue);
}

CUIMessageBox::Box CUIMessageBox::SetConsumptionPrice(int itemId, int64_t price) {
    const Shared<CItem> held = CPlayer::ItemInventory().FindItemByTempletID(itemId);
    // An item that the player does not hold counts as 0, so a price of 50 reads "0/50".
    const int64_t owned = held ? held->Quantity : 0;
    return ShowPrice(ConsumedItemIcon(itemId), Format("{0:N0}/{1:N0}", owned, price));
}

// Shows the price alone, without the owned amount, and is the overload that switches on
// m_ConsumptionObject.
CUIMessageBox::Box CUIMessageBox::SetConsumptionPrice(Shared<Sprite> icon, int64_t price) {
    m_ConsumptionObject->SetActive(true);
    return SetItem()->ShowPrice(icon, CExtension::ToCurrency(price));
}

CUIMessageBox::Box CUIMessageBox::SetOnlyPrice(ASSET_TYPE asset, int64_t price) {
    return SetItem()->SetPrice(asset, price);
}

void CUIMessageBox::RebuildSimpleLayout() { RebuildLayoutNow(m_SimpleRoot); }

CUIMessageBox::Box CUIMessageBox::SetPriceTextColor(Color color) {
    m_PriceText->SetColor(color);
    return this;
}

CUIMessageBox::Box CUIMessageBox::ShowPrice(Shared<Sprite> icon, const std::string& amount) {
    m_MessageBoxPriceRoot->SetActive(true);
    m_PriceDiscountObj->SetActive(false);
    m_PriceIconImage->GetNode()->SetActive(bool(icon));
    m_PriceIconImage->SetSprite(icon);
    m_PriceText->SetText(amount);
    // The new amount may be wider or narrower than the last, so the layout is redone after the
    // text is set.
    RebuildLayoutNow(m_PriceText->GetNode()->GetComponent<RectTransform>());
    return this;
}

CUIMessageBox::Box CUIMessageBox::ShowDiscount(int rate, int64_t listPrice) {
    m_PriceDiscountObj->SetActive(rate != 0);
    m_DiscountRateText->SetText(Format("-{0}%", rate));
    m_DiscountPriceText->SetText(CExtension::ToCurrency(listPrice));
    return this;
}

// Every call hands out the same result object. On an open box it is cleared first, so an older
// answer is not taken for the new one; on a closed box it is left alone, so a late caller still
// finds it finished.
Shared<WindowResult<bool>> CUIMessageBox::ResultButton() {
    if (IsOpen) m_WindowResultBool->Clear();
    return m_WindowResultBool;
}

// Hides all three faces and makes the dim button usable again; the caller then shows the face it
// needs. The box type is left as it is, and OnClose relies on that to choose its sound.
void CUIMessageBox::ResetParts() {
    SetYesButtonRed(false);
    m_SimpleRoot->GetNode()->SetActive(false);
    m_CommonMessageBox->SetActive(false);
    m_Indicator->SetActive(false);
    m_DimButton->GetNode()->SetActive(true);
    m_DimButton->SetInteractable(true);
    m_DimButton->SetEnabled(true);
}

// Returns the dialogue to an empty one. An optional part that is added to the box must be listed
// here too, or it could show in a dialogue that never set it.
void CUIMessageBox::HideOptionalParts() {
    const std::array<Handle<Node>, 10> parts{m_CommonTitleText->GetNode(), m_CommonMessageText->GetNode(),
                                             m_CommonObjectRoot,           m_CommonItemRoot,
                                             m_MessageBoxPriceRoot,        m_InputFieldRoot,
                                             m_ConsumptionObject,          m_YesButton->GetNode(),
                                             m_NoButton->GetNode(),        m_MoveButton->GetNode()};
    for (const Handle<Node>& part : parts) part->SetActive(false);
    m_InputField->SetText("");
    m_ConfirmCheckFunc = nullptr;
    m_PriceText->SetColor(Color(1, 1, 1, 1));
    if (m_AttachedObj) m_AttachedObj->Destroy();
    m_AttachedObj = nullptr;
}

// Setters have to come after this call, because HideOptionalParts switches off what they show and
// drops the confirm check.
CUIMessageBox::Box CUIMessageBox::Open() {
    m_SimpleCloseAction = nullptr;
    ResetParts();
    m_isOK = false;
    // A pooled box forgets the layer that its last opener kept it above.
    LeastSortingOrder = 0;
    OpenUI();
    m_eMessageBoxType = MESSAGEBOX_TYPE::POPUP;
    m_CommonMessageBox->SetActive(true);
    HideOptionalParts();
    Run(CoPlayOpening());
    return this;
}

Routine CUIMessageBox::CoPlayOpening() {
    m_CommonMessageBox->GetComponent<CTweenGroupPlayer>()->Play("Open");

    // By now a box that was meant as a toast has become one, and has its own sound.
    co_await EndOfFrame();
    if (m_eMessageBoxType == MESSAGEBOX_TYPE::POPUP) CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIMessageBox::OpenSimple(const std::string& message, float closeTime, SIMPLE_MESSAGE_POS position) {
    ResetParts();
    // The enum's value is itself the height to hang the toast at. A value outside the enum leaves
    // the toast where it last was.
    if (IsDefined(position)) m_SimpleRoot->SetAnchoredPosition({0, float(position)});
    m_eMessageBoxType = MESSAGEBOX_TYPE::SIMPLE;
    m_SimpleRoot->GetNode()->SetActive(true);
    CExtension::SetText(m_SimpleText, message);

    // A timer from an earlier toast would close this one early: a 3 second toast replaced after 2
    // seconds would take its successor away 1 second later.
    m_CoClose.Stop();
    // A time of 0 or less starts no closing timer, so the toast stays until something closes it.
    m_CoClose = Run(closeTime > 0 ? CoAutoClose(closeTime) : CoEnableDim(ToastDimDelay));
}

// Moves from the current position, so two calls with 10 lower the toast by 20. Call it after
// OpenSimple, which may set the position anew.
CUIMessageBox::Box CUIMessageBox::LowerToast(float by) {
    m_SimpleRoot->SetAnchoredPosition(m_SimpleRoot->AnchoredPosition() - Vec2(0, by));
    return this;
}

// A toast is read in the player's time: a battle at double speed must not halve it.
Routine CUIMessageBox::CoAutoClose(float closeTime) {
    co_await CoEnableDim(ToastLeastTime);
    // The first wait is taken off the total: a 2 second toast waits 0.2 and then 1.8.
    co_await WaitRealSeconds(closeTime - ToastLeastTime);
    // Only the toast's own action and the window's close: the box's close would stop this very routine.
    RunOnce(m_SimpleCloseAction);
    if (IsOpen) CloseUI();
}

Routine CUIMessageBox::CoEnableDim(float delay) {
    co_await WaitRealSeconds(delay);
    m_DimButton->SetInteractable(true);
}

void CUIMessageBox::Indicator(float showTime) {
    ResetParts();
    m_eMessageBoxType = MESSAGEBOX_TYPE::INDICATOR;
    m_Indicator->SetActive(true);
    m_DimButton->GetNode()->SetActive(false);
    // The screen darkens only once showTime has passed, so a short wait shows the indicator
    // without a flash of dimming. With 0 or less there is no wait.
    m_IndicatorDimImage->GetNode()->SetActive(false);
    OpenUI();

    CoIndicator.Stop();
    CoIndicator = Run(CoShowIndicator(showTime));
}

Routine CUIMessageBox::CoShowIndicator(float showTime) {
    if (showTime > 0) co_await WaitSeconds(showTime);
    m_IndicatorDimImage->GetNode()->SetActive(true);
}

void CUIMessageBox::OnClickConfirm() {
    // Works on a copy, so the check may replace or clear m_ConfirmCheckFunc while it runs.
    // Cancelling does not ask it.
    if (const auto check = m_ConfirmCheckFunc; check && !check()) return;
    Answer(true);
}

void CUIMessageBox::Answer(bool confirmed) {
    if (!IsOpen) return;
    m_isOK = confirmed;
    // Taken out before the call, so a callback that answers or closes the box cannot be called
    // again.
    if (const auto callback = std::exchange(m_OnClickButton, nullptr)) callback(confirmed);
    // Has to come before Close, because OnClose finishes the result without an answer and a
    // confirmation would then be lost.
    m_WindowResultBool->Done(confirmed);
    Close();
}

// Counts as a cancel, so the callback hears false. A blocked box reports true as well, but stays
// open.
bool CUIMessageBox::OnTopSubMenuBackStep() {
    if (m_DimButton->Interactable()) OnClickCancel();
    return true;
}

// Closing this way gives no answer: the callback is dropped uncalled, and OnClose finishes the
// result.
void CUIMessageBox::Close() {
    if (!IsOpen) return;
    ResetParts();
    m_CoClose.Stop();
    CoIndicator.Stop();
    RunOnce(m_SimpleCloseAction);
    m_OnClickButton = nullptr;
    m_isOK = false;

    // That action may have closed the box already.
    if (IsOpen) CloseUI();
}

void CUIMessageBox::OnClose() {
    m_WindowResultBool->Done();
    if (m_eMessageBoxType == MESSAGEBOX_TYPE::POPUP) CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Runs for a dialogue, a toast and an indicator alike, after the result is finished.
    RunOnce(m_OnCloseAction);
}

// A box destroyed without being closed still finishes both results, so no routine is left waiting
// on them.
void CUIMessageBox::OnDestroy() {
    m_WindowResultBool->Done();
    m_WindowResult->Done();
}
