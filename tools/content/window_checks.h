#pragma once

#include "engine/template/template.h"

#include <string>
#include <vector>

/// A class deriving from PopupWindow stands on a template whose root is <Popup>, or on one built on it; a <Popup> names
/// such a class. The packer runs it on every interface template.
std::vector<std::string> CheckPopupForm(const Template& source);

/// A lobby button below the root (a `<LobbyButton>`, a `<SlideButton>` or a `CUILobbyButton`) names the menu
/// destination that it opens with `state`, and has no click handler of its own: the lobby moves to that state.
std::vector<std::string> CheckLobbyButtons(const Template& source);
