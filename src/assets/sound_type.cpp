/*
 * Finds the file name of a UI sound by searching a fixed table from the top; PlayUISound hands the
 * result to PlaySound, which plays nothing for an empty name.
 */
#include "assets/sound_type.h"

#include "base/format.h"
#include "foundation/debug.h"

std::string CUtilUI::GetUISoundFileName(UI_SOUND_TYPE type) {
    using enum UI_SOUND_TYPE;
    static constexpr std::pair<UI_SOUND_TYPE, std::string_view> Names[] = {
        {NONE, ""},
        {NORMAL, "UI_Button_Normal"},
        {BACK, "UI_Button_Back"},
        {YES, "UI_Button_Yes"},
        {NO, "UI_Button_No"},
        {BEEP, "UI_Button_Beep"},
        {PLUS, "UI_Button_Plus"},
        {QUESTION, "UI_Button_Question"},
        {TAB, "UI_Button_Tab"},
        {BTN_SUCCESS, "UI_Button_Success"},
        {POPUP_OPEN, "UI_PopUp_Open_01"},
        {POPUP_CLOSE, "UI_PopUp_Close_01"},
        {POPUP_OPEN_2, "UI_PopUp_Open_02"},
        {POPUP_CLOSE_2, "UI_PopUp_Close_02"},
    };
    for (const auto& [listed, name] : Names) {
        if (listed == type) return std::string(name);
    }
    // NONE is listed, so it returns above without a warning. Only unlisted numbers get here, such
    // as 9.
    CDebug::LogWarning(Format("Not Found UI Sound Type : {0}", type));
    return {};
}
