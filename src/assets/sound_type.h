#pragma once

#include "base/reflect.h"

#include <string>

/// The kind of a sound decides its bundle and which of the options gives its volume.
REFLECT_ENUM(SOUND_TYPE, int, EFFECT = 0, VOICE = 1, UI = 2, AMBIENT = 3, BGM = 100)

REFLECT_ENUM(UI_SOUND_TYPE, int, NONE = -1, NORMAL = 0, BACK, YES, NO, BEEP, PLUS, QUESTION, TAB, BTN_SUCCESS,
             POPUP_OPEN = 100, POPUP_CLOSE, POPUP_OPEN_2, POPUP_CLOSE_2)

namespace CUtilUI {

/// Empty for `NONE`, and with a warning for a number that is no sound.
std::string GetUISoundFileName(UI_SOUND_TYPE type);

}  // namespace CUtilUI
