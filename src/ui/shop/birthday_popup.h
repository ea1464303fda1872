#pragma once

#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"

#include <functional>

class CUIStringScrollView;
class Text;

/// One year, month or day of the birth date's lists, marked while it is the one chosen.
class CUIShopUserBirthDaySelectCell : public CUIReuseCell<std::string>, public IReuseCellSelect {
public:
    void UpdateContent(const std::string& text) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_Text;
    Handle<Node> m_SelectedObject;

    REFLECT(CUIShopUserBirthDaySelectCell, m_Text, m_SelectedObject)
};

/// Asks a player who plays in Japanese for the birth date that the monthly spending cap of minors needs. The date is
/// given once; closing without one leaves the shop.
class CUIShopUserBirthDaySelectPopup : public PopupWindow {
public:
    void Open(std::function<void()> onEnd);

    void OnClickYear() { ShowList(m_YearScrollView); }
    void OnClickMonth() { ShowList(m_MonthScrollView); }
    void OnClickDay() { ShowList(m_DayScrollView); }
    void OnClickYearCell(const std::string& year);
    void OnClickMonthCell(const std::string& month);
    void OnClickDayCell(const std::string& day);
    void OnClickConfirm();
    void OnClickClose();
    bool OnTopSubMenuBackStep() override;

    /// The day that stays chosen once the month or the year has changed: a day beyond the month's length becomes 1.
    static std::string KeptDay(int year, int month, const std::string& day);

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void ShowList(const Handle<CUIStringScrollView>& list);
    void KeepDayInMonth();
    Routine CoConfirm();
    Routine CoClose();

    Handle<Text> m_YearText;
    Handle<Text> m_MonthText;
    Handle<Text> m_DayText;
    Handle<CUIStringScrollView> m_YearScrollView;
    Handle<CUIStringScrollView> m_MonthScrollView;
    Handle<CUIStringScrollView> m_DayScrollView;
    int m_YearMin = 13;
    std::string m_strSelectYear = "2000";
    std::string m_strSelectMonth = "1";
    std::string m_strSelectDay = "1";
    std::function<void()> m_OnEnd;

    REFLECT(CUIShopUserBirthDaySelectPopup, m_YearText, m_MonthText, m_DayText, m_YearScrollView, m_MonthScrollView,
            m_DayScrollView, OnClickYear, OnClickMonth, OnClickDay, OnClickConfirm, OnClickClose)
};
