/*
 * Lets the player pick a year, month and day from three folding lists and stores the result as the
 * birth date for the purchase limit. The picks are held as strings, shared by the labels, the
 * lists and the final date. Each change of year or month passes through KeepDayInMonth, so the
 * three always form a real date. Confirming and closing run as coroutines, because both wait for
 * the player's answer in a message box.
 */
#include "ui/shop/birthday_popup.h"

#include "base/date_time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/shop/model/purchase_limit.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/simple_lists.h"
#include "ui/shop/general_shop.h"

namespace {

// Both ends are listed, so the year list has 2023 - 1950 + 1 = 74 entries.
constexpr int FirstYear = 1950;
constexpr int LastYear = 2023;
constexpr float ListHeight = 150;
constexpr float ListSeconds = 0.2f;

void SetListHeight(const Handle<CUIStringScrollView>& list, float height) {
    // The popup's column lays the list out by the height it asks for.
    if (const Handle<LayoutElement> element = list->GetNode()->GetComponent<LayoutElement>()) {
        element->SetMinHeight(height);
        element->SetPreferredHeight(height);
    }
    // The rect is sized directly as well, with its width kept, so the height also takes effect on
    // a list without a LayoutElement.
    if (const Handle<RectTransform> rect = list->GetNode()->GetComponent<RectTransform>())
        rect->SetSizeDelta(Vec2{rect->SizeDelta().x, height});
}

// The tween is returned so that FoldList can attach its completion step. The list is tested at
// every step, as it may be gone before the tween ends.
Tween TweenListHeight(const Handle<CUIStringScrollView>& list, float from, float to) {
    return Tweens::Value(list->GetNode(), from, to, ListSeconds, [list](float height) {
        if (list) SetListHeight(list, height);
    });
}

/// A list folds up, then its content is set back down a little and the list put away.
void FoldList(const Handle<CUIStringScrollView>& list) {
    TweenListHeight(list, ListHeight, 0).OnComplete([list] {
        if (!list) return;
        const Handle<ScrollRect> scroll = list->GetNode()->GetComponent<ScrollRect>();
        if (scroll && scroll->Content)
            scroll->Content->SetAnchoredPosition(scroll->Content->AnchoredPosition() - Vec2{0, 10});
        // Put away only at the end, since the fold would not be seen on an inactive node. Until
        // then the list still counts as open in ShowList.
        list->GetNode()->SetActive(false);
    });
}

// Includes both ends and writes no leading zeros, the same form as the starting picks such as "1",
// so that a pick can be found again in its list.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> numbers;
    for (int number = from; number <= to; ++number) numbers.push_back(std::to_string(number));
    return numbers;
}

int ToInt(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

std::string CUIShopUserBirthDaySelectPopup::KeptDay(int year, int month, const std::string& day) {
    // From 29 February 2000, a change of the year to 2001 leaves 28 days, so "29" becomes "1";
    // "28" would stay.
    return ToInt(day) > DateTime::DaysInMonth(year, month) ? "1" : day;
}

void CUIShopUserBirthDaySelectPopup::Open(std::function<void()> onEnd) {
    // Called only after a confirmed date, not when the popup is closed without one. It may be
    // empty.
    m_OnEnd = std::move(onEnd);
    OpenUI();
}

void CUIShopUserBirthDaySelectCell::UpdateContent(const std::string& text) {
    GetNode()->SetName(text);
    m_Text->SetText(text);
    UpdateSelection();
}

void CUIShopUserBirthDaySelectCell::UpdateSelection() { m_SelectedObject->SetActive(IsSelected()); }

void CUIShopUserBirthDaySelectPopup::OnAwake() {
    PopupWindow::OnAwake();
    m_YearScrollView->OnClickAction = Guard([this](const std::string& year) { OnClickYearCell(year); });
    m_MonthScrollView->OnClickAction = Guard([this](const std::string& month) { OnClickMonthCell(month); });
    m_DayScrollView->OnClickAction = Guard([this](const std::string& day) { OnClickDayCell(day); });
}

void CUIShopUserBirthDaySelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    // The labels come from the stored picks, so a popup opened again shows what was last chosen in
    // it, and 2000, 1, 1 at first.
    m_YearText->SetText(m_strSelectYear);
    m_MonthText->SetText(m_strSelectMonth);
    m_DayText->SetText(m_strSelectDay);
}

// Opens one list and folds the others, so that a single one stays open. A tap on a list that is
// open, or still folding, does nothing.
void CUIShopUserBirthDaySelectPopup::ShowList(const Handle<CUIStringScrollView>& list) {
    if (list->GetNode()->IsActive()) return;
    list->GetNode()->SetActive(true);
    std::string selected;
    if (list == m_YearScrollView) {
        list->SetData(Numbers(FirstYear, LastYear));
        selected = m_strSelectYear;
    } else if (list == m_MonthScrollView) {
        list->SetData(Numbers(1, 12));
        selected = m_strSelectMonth;
    } else {
        // Built at each opening from the year and month chosen by then: February gives 29 days for
        // 2000 and 28 for 2001.
        list->SetData(Numbers(1, DateTime::DaysInMonth(ToInt(m_strSelectYear), ToInt(m_strSelectMonth))));
        selected = m_strSelectDay;
    }
    list->SelectCell(selected);
    // The index is negative when the pick is not in the list, and then there is no cell to scroll
    // to.
    if (list->CurrentSelectIndex() >= 0) list->GotoCell(list->CurrentSelectIndex(), JumpOffset::First);
    // Set to 0 before the tween starts, so the list does not appear at its former height for a
    // moment.
    SetListHeight(list, 0);
    TweenListHeight(list, 0, ListHeight);
    for (const auto& other : {m_YearScrollView, m_MonthScrollView, m_DayScrollView}) {
        if (other != list && other->GetNode()->IsActive()) FoldList(other);
    }
}

void CUIShopUserBirthDaySelectPopup::OnClickYearCell(const std::string& year) {
    m_strSelectYear = year;
    m_YearText->SetText(year);
    m_YearScrollView->GetNode()->SetActive(false);
    KeepDayInMonth();
}

void CUIShopUserBirthDaySelectPopup::OnClickMonthCell(const std::string& month) {
    m_strSelectMonth = month;
    m_MonthText->SetText(month);
    m_MonthScrollView->GetNode()->SetActive(false);
    KeepDayInMonth();
}

// The day needs no check against the month here, as its list was built for the chosen year and
// month.
void CUIShopUserBirthDaySelectPopup::OnClickDayCell(const std::string& day) {
    m_strSelectDay = day;
    m_DayText->SetText(day);
    m_DayScrollView->GetNode()->SetActive(false);
}

void CUIShopUserBirthDaySelectPopup::KeepDayInMonth() {
    m_strSelectDay = KeptDay(ToInt(m_strSelectYear), ToInt(m_strSelectMonth), m_strSelectDay);
    m_DayText->SetText(m_strSelectDay);
}

void CUIShopUserBirthDaySelectPopup::OnClickConfirm() { Run(CoConfirm()); }

Routine CUIShopUserBirthDaySelectPopup::CoConfirm() {
    const DateTime birth(ToInt(m_strSelectYear), ToInt(m_strSelectMonth), ToInt(m_strSelectDay));
    // With m_YearMin at 13, a birth date of 10 May 2012 is refused until the server's clock
    // reaches 10 May 2025, and accepted from that moment on. After a refusal the popup stays open
    // with its picks.
    if (CPlayer::ServerTime_RealTime() < birth.AddYears(m_YearMin)) {
        co_await CUIMessageBox::NotifyMessage(GetML("SYS_PURCHASE_LIMIT_NO_BIRTHDAY_JPN"))->ResultButton();
        co_return;
    }
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_PURCHASE_LIMIT_NOTICE_SAVE_CONFIRM"))->ResultButton())
        co_return;
    // Stored before the callback and the shop's update run, so both can already read the date.
    CPlayer::PurchaseLimit().m_UserBirthDateTime = birth;
    // Called through a copy, which stays alive even if the callback opens this popup again and
    // replaces m_OnEnd.
    if (const auto onEnd = m_OnEnd) onEnd();
    Close();
    // The shop behind it may now show its first-purchase offer.
    if (const auto shop = CUIManager::Instance().FindLoaded("CUIGeneralShop").As<CUIGeneralShop>())
        shop->UpdateFirstBuyUI();
}

void CUIShopUserBirthDaySelectPopup::OnClickClose() { Run(CoClose()); }

// The back step asks the same question as the close button. It returns true at once, before the
// player has answered.
bool CUIShopUserBirthDaySelectPopup::OnTopSubMenuBackStep() {
    OnClickClose();
    return true;
}

Routine CUIShopUserBirthDaySelectPopup::CoClose() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_PURCHASE_LIMIT_NOTICE_CLOSE_CONFIRM"))->ResultButton())
        co_return;
    // Without a birth date the shop cannot be used, so the player is taken out of it.
    if (CUIManager::Instance().IsShopOpen()) CUIManager::MoveToHome();
    Close();
}
