/*
 * Checks a typed hero name or birthday, asks for it in one of three panels and sends it to the
 * server. The rule functions touch no widget, though the name check also reads the player's
 * current name, account ID and crystals. On confirm a panel runs the rules first and starts a
 * coroutine only for input that passes. Each opening makes a new result, which is finished when
 * the panel closes. The coroutines set its value to true after the request has succeeded and
 * before closing, so a cancelled panel finishes without that mark.
 */
#include "ui/lobby/name_entry.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "base/unicode.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "foundation/conversions.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/description_texts.h"
#include "ui/display/input_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// A leap year, so that 29 February, which DaysInMonth lets through, can be built as a date.
constexpr int BirthdayYear = 2000;

// These marks are excused from CheckBadUnicode only; the bad word, special character and length
// rules in Check still apply to them.
bool IsAllowedMark(char32_t c) { return c == 0x30FC || c == 0x30A0 || c == 0x30FB || c == 0x309D || c == 0x309E; }

void Refuse(const std::string& key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

// Works byte by byte, which suits UTF-8: the bytes of a character outside ASCII are never in the
// range '0' to '9'. "-1a2" becomes "12".
std::string Digits(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}

/// After a rename the chat shows the new name, and the player hears of it.
void AfterRename() {
    CChattingManager::Instance().RequestChatInfoUpdate(CPlayer::HeroName(), 0, 0,
                                                       CPlayer::CharacterInventory().GetFavoriteCharacterCostumeID());
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_CHANGED_HERONAME"));
}

// The parameters are taken by value because the coroutine goes on after Close has returned. The
// result is finished last, so whoever waits for it resumes with the panel already hidden. Without
// a tween player or a "Close" group the panel is hidden at once.
Routine PlayAndHide(Handle<CTweenGroupPlayer> tweens, Handle<Node> panel, Shared<WindowResult<bool>> result) {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    if (tweens) {
        const auto group = tweens->Play("Close");
        if (group) co_await Until([group] { return !group->IsPlaying; });
    }
    if (panel) panel->SetActive(false);
    result->Done();
}

void PlayOpen(Handle<CTweenGroupPlayer> tweens) {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (tweens) tweens->Play("Open");
}

}  // namespace

// The rules

std::optional<std::string> HeroNameRules::Check(std::string_view name, const std::vector<char32_t>& specialCharacters) {
    // The order of the tests decides which message the player sees, since the first failure
    // returns. Crystals come last, so a malformed name is reported as such even when the player
    // could not pay.
    if (CUtilUI::CheckBadWordName(name, false)) return "SYS_INPUT_NAME_FAIL";
    const std::u32string characters = ToUtf32(name);
    for (const char32_t c : characters) {
        // Letters, digits and the Japanese marks; the base check knows the first two.
        std::string one;
        // Each code point is encoded again on its own because the base check takes a string.
        AppendUtf8(one, c);
        if (!IsAllowedMark(c) && CUtilUI::CheckBadUnicode(one)) return "SYS_INPUT_NAME_FAIL";
    }
    // The range 0x3130 to 0x318F is the block of lone Korean letters: ㄱ (0x3131) is refused, while
    // the full syllable 가 (0xAC00) passes this test.
    const bool special = std::ranges::any_of(characters, [&specialCharacters](char32_t c) {
        return c == U' ' || std::ranges::count(specialCharacters, c) > 0 || (c >= 0x3130 && c <= 0x318F);
    });
    // Length is counted in UTF-16 units, not bytes: 가 takes three bytes in UTF-8 but counts as 1
    // and is refused.
    if (Utf16Length(name) < 2 || special) return "SYS_INPUT_NAME_FAIL";
    // The name panels open with the current name in the field, so confirming it untouched ends
    // here.
    if (name == CPlayer::HeroName()) return "SYS_CHANGE_HERONAME_FAIL_02";
    if (name == COption::ID()) return "SYS_CHANGE_HERONAME_FAIL_03";
    // A player who still has the default name skips the crystal test. The price is read afresh
    // here, not taken from the panel.
    if (!CPlayer::IsDefaultHeroName() && !CPlayer::IsEnoughCrystal(NameChangeCost())) return "SYS_ERROR_TOOLTIP003";
    return std::nullopt;
}

int HeroNameRules::NameChangeCost() {
    const auto products = ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_ACCOUNT_CHANGE_NAME);
    // The first product of this type sets the price; an empty list or a null entry gives 0.
    return products.empty() || !products.front() ? 0 : products.front()->PriceValue;
}

int BirthdayRules::DaysInMonth(int month) {
    static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 for a month outside 1 to 12 also tells OnDayChanged that there is no limit to apply
    // yet.
    return month >= 1 && month <= 12 ? Days[month - 1] : 0;
}

int BirthdayRules::ReadNumber(std::string_view digits) {
    // Empty text reads as 0, which DateOf accepts neither as month nor as day. Other text that
    // ParseInt cannot read becomes the largest int, so the month and day handlers cut it down to
    // their limits.
    return ParseInt(digits).value_or(digits.empty() ? 0 : std::numeric_limits<int>::max());
}

std::optional<DateTime> BirthdayRules::DateOf(std::string_view monthText, std::string_view dayText) {
    if (monthText.empty() || dayText.empty()) return std::nullopt;
    const int month = ReadNumber(monthText);
    const int day = ReadNumber(dayText);
    // A day of 0, or one past the month's end, is no date.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month)) return std::nullopt;
    // "2" and "29" get here; "2" and "30" or "4" and "31" do not.
    return DateTime(BirthdayYear, month, day);
}

// The rename panel

Shared<WindowResult<bool>> CUIInputPopup::Open() {
    NewResult();
    m_isInit = true;
    SetActive(true);
    PlayOpen(m_TweenGroupPlayer);
    m_nNameChangeCost = HeroNameRules::NameChangeCost();
    m_InputField->SetTextWithoutNotify(CPlayer::HeroName());
    if (CPlayer::IsDefaultHeroName()) {
        if (m_CostText) m_CostText->SetText("0");
        if (m_DescText) m_DescText->SetText(GetML("SYS_USER_INFO_NAME_MES"));
        m_ConfirmButton->SetInteractable(true);
    } else {
        // Judged once, at opening; Check looks at the balance again on confirm.
        m_ConfirmButton->SetInteractable(CPlayer::IsEnoughCrystal(m_nNameChangeCost));
        if (m_CostText) m_CostText->SetText(FormatValue(m_nNameChangeCost, "N0"));
        if (m_DescText)
            m_DescText->SetText(CUtilUI::GetUseCristalDesc(m_nNameChangeCost, GetML("SYS_USER_INFO_NAME_MES")));
    }
    return m_Result;
}

void CUIInputPopup::Close() { Run(PlayAndHide(m_TweenGroupPlayer, GetNode(), m_Result)); }

void CUIInputPopup::OnClickConfirm() {
    const std::string name = m_InputField->Text();
    if (const auto refusal = HeroNameRules::Check(name, m_SpecialCharactersArray)) {
        Refuse(*refusal);
        return;
    }
    Run(CoRename(name));
}

Routine CUIInputPopup::CoRename(std::string name) {
    CWebREQ_UserHeroName request;
    request.HeroName = CExtension::EncodeBase64(name);
    // After a failed request the panel stays open with its text and the result stays unfinished,
    // so the player can confirm again.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    AfterRename();
    // Has to be set before Close, whose routine finishes the result.
    m_Result->Value = true;
    Close();
}

// The first name

Shared<WindowResult<bool>> CUIInputTutorialPopup::Open() {
    // Made before the window opens, because OnClose finishes m_Result.
    const auto result = NewResult();
    m_nNameChangeCost = HeroNameRules::NameChangeCost();
    OpenUI();
    return result;
}

void CUIInputTutorialPopup::OnOpen() {
    m_InputField->SetTextWithoutNotify(CPlayer::HeroName());
    PlayOpenTween();
}

// The result is not finished here but in OnClose.
void CUIInputTutorialPopup::Close() { CloseAfterTween(); }

void CUIInputTutorialPopup::OnClickConfirm() {
    const std::string name = m_InputField->Text();
    if (const auto refusal = HeroNameRules::Check(name, m_SpecialCharactersArray)) {
        Refuse(*refusal);
        return;
    }
    Run(CoRename(name));
}

Routine CUIInputTutorialPopup::CoRename(std::string name) {
    const auto question = CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_SET_NAME_TITLE"),
                                                         GetML("SYS_POPUP_SET_NAME_CONFIRM_DESC", name));
    // Answering no leaves the popup open with the typed name still in the field.
    if (!co_await question->ResultButton()) co_return;
    CWebREQ_UserHeroName request;
    request.HeroName = CExtension::EncodeBase64(name);
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    AfterRename();
    if (const auto bar = CUIManager::Instance().m_UITopMenu; bar && bar->m_TopPlayer) bar->m_TopPlayer->SetData();
    m_Result->Value = true;
    Close();
}

// The birthday panel

void CUIDaySettingPopup::Setup() {
    // The handlers below are added, not replaced, so a second run would make each change be
    // handled twice.
    if (m_isInit) return;
    m_isInit = true;
    // The fields' lengths are the template's.
    for (const auto& field : {m_MonthInputField, m_DayInputField}) field->SetContentType(InputContent::Integer);
    m_MonthInputField->OnValueChanged.Add(Guard([this](std::string text) { OnMonthChanged(text); }));
    m_DayInputField->OnValueChanged.Add(Guard([this](std::string text) { OnDayChanged(text); }));
}

void CUIDaySettingPopup::OnMonthChanged(const std::string& text) {
    const std::string digits = Digits(text);
    // Corrections are written without notification, or the handler would call itself.
    if (digits != text) m_MonthInputField->SetTextWithoutNotify(digits);
    // An emptied field is left empty, so that the player can delete and type anew.
    if (digits.empty()) return;
    const int month = std::clamp(BirthdayRules::ReadNumber(digits), 1, 12);
    const std::string day = m_DayInputField->Text();
    // A day typed earlier is only ever lowered: 31 becomes 30 when the month turns to 4, and 29
    // when it turns to 2.
    if (!day.empty() && BirthdayRules::ReadNumber(day) > BirthdayRules::DaysInMonth(month))
        m_DayInputField->SetTextWithoutNotify(std::to_string(BirthdayRules::DaysInMonth(month)));
    // Writes back the limited number: "13" becomes "12" and "07" becomes "7".
    m_MonthInputField->SetTextWithoutNotify(std::to_string(month));
}

void CUIDaySettingPopup::OnDayChanged(const std::string& text) {
    const std::string digits = Digits(text);
    if (digits != text) m_DayInputField->SetTextWithoutNotify(digits);
    if (digits.empty()) return;
    const std::string monthText = m_MonthInputField->Text();
    const int month = monthText.empty() ? 0 : BirthdayRules::ReadNumber(monthText);
    const int days = BirthdayRules::DaysInMonth(month);
    // Without a month there is no limit, and OnMonthChanged lowers the day later. With month 2,
    // "31" becomes "29". A day of 0 is left standing for DateOf to refuse.
    if (days > 0 && BirthdayRules::ReadNumber(digits) > days)
        m_DayInputField->SetTextWithoutNotify(std::to_string(days));
}

Shared<WindowResult<bool>> CUIDaySettingPopup::Open() {
    Setup();
    NewResult();
    SetActive(true);
    PlayOpen(m_TweenGroupPlayer);
    return m_Result;
}

void CUIDaySettingPopup::Close() { Run(PlayAndHide(m_TweenGroupPlayer, GetNode(), m_Result)); }

void CUIDaySettingPopup::OnClickConfirm() {
    // The handlers let empty fields and a day of 0 through, so the pair is judged as a whole here.
    const auto date = BirthdayRules::DateOf(m_MonthInputField->Text(), m_DayInputField->Text());
    if (!date) {
        Refuse("SYS_USER_INFO_BIRTHDAY_FAILED");
        return;
    }
    Run(CoConfirm(*date));
}

Routine CUIDaySettingPopup::CoConfirm(DateTime date) {
    const std::string message = GetML("SYS_USER_INFO_BIRTHDAY_ASK_MES", date.Month(), date.Day()) + "\n" +
                                GetML("SYS_USER_INFO_BIRTHDAY_MES_2");
    if (!co_await CUIMessageBox::QuestionMessage("", message)->ResultButton()) co_return;
    CWebREQ_UserBirthday request;
    // The question names only month and day, but the text sent carries the fixed year, as in
    // "2000-02-29".
    request.Birthday = date.ToString("yyyy-MM-dd");
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The local birthday changes only once the request has succeeded.
    CPlayer::Birthday = date;
    m_Result->Value = true;
    Close();
}
