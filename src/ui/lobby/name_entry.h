#pragma once

#include "base/date_time.h"
#include "ui/framework/window.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class InputField;
class Text;

/// What a name must be. Each rule that fails names the text that says why.
namespace HeroNameRules {
/// The characters that a name may not hold; the percent sign comes twice, as it always has.
inline constexpr std::u32string_view SPECIALCHARS = U"%!@#$%^&*()?/>.<,:;'\\|}]{[_~`+=-\"";

/// The key of the first rule that `name` breaks, or nothing; `specialCharacters` are those it may not hold.
std::optional<std::string> Check(std::string_view name, const std::vector<char32_t>& specialCharacters);
inline std::optional<std::string> Check(std::string_view name) {
    return Check(name, {SPECIALCHARS.begin(), SPECIALCHARS.end()});
}
/// The price of a rename in crystals; 0 without a product for it.
int NameChangeCost();
}  // namespace HeroNameRules

/// The month and day of a birthday, as the player types them.
namespace BirthdayRules {
/// Days of the month in a leap year; 0 for no month.
int DaysInMonth(int month);
/// A typed number. One too long to read counts as larger than any limit.
int ReadNumber(std::string_view digits);
/// The date to send, in the year 2000; nothing for an incomplete entry or a day that the month lacks.
std::optional<DateTime> DateOf(std::string_view month, std::string_view day);
}  // namespace BirthdayRules

/// The rename panel of the profile: free while the player has the game's name for him, else for crystals.
class CUIInputPopup : public Behaviour, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open();
    void SetActive(bool active) { GetNode()->SetActive(active); }
    void Close();
    void OnClickConfirm();
    void OnClickCancel() { Close(); }

    int Cost() const { return m_nNameChangeCost; }

private:
    Routine CoRename(std::string name);

    Handle<InputField> m_InputField;
    Handle<CUIButton> m_ConfirmButton;
    Handle<Text> m_CostText;
    Handle<Text> m_DescText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_isInit = false;
    int m_nNameChangeCost = 0;
    static constexpr std::u32string_view SPECIALCHARS = HeroNameRules::SPECIALCHARS;
    std::vector<char32_t> m_SpecialCharactersArray{SPECIALCHARS.begin(), SPECIALCHARS.end()};

    REFLECT(CUIInputPopup, m_InputField, m_ConfirmButton, Optional(m_CostText), Optional(m_DescText),
            Optional(m_TweenGroupPlayer), OnClickConfirm, OnClickCancel)
};

/// The first name, which the tutorial asks for; the back key cannot dismiss it.
class CUIInputTutorialPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open();
    void OnClickConfirm();
    void Close() override;
    bool OnTopSubMenuBackStep() override { return true; }
    bool OnTopMenuBackStep() override { return false; }

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    Routine CoRename(std::string name);

    Handle<InputField> m_InputField;
    Handle<CUIButton> m_ConfirmButton;
    int m_nNameChangeCost = 0;
    static constexpr std::u32string_view SPECIALCHARS = HeroNameRules::SPECIALCHARS;
    std::vector<char32_t> m_SpecialCharactersArray{SPECIALCHARS.begin(), SPECIALCHARS.end()};

    REFLECT(CUIInputTutorialPopup, m_InputField, m_ConfirmButton, OnClickConfirm)
};

/// The birthday panel of the profile: a month and a day, no year.
class CUIDaySettingPopup : public Behaviour, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open();
    void SetActive(bool active) { GetNode()->SetActive(active); }
    void Close();
    void OnClickConfirm();
    void OnClickCancel() { Close(); }

private:
    void Setup();
    void OnMonthChanged(const std::string& text);
    void OnDayChanged(const std::string& text);
    Routine CoConfirm(DateTime date);

    Handle<InputField> m_MonthInputField;
    Handle<InputField> m_DayInputField;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_isInit = false;

    REFLECT(CUIDaySettingPopup, m_MonthInputField, m_DayInputField, Optional(m_TweenGroupPlayer), OnClickConfirm,
            OnClickCancel)
};
