#pragma once

#include "ui/framework/window.h"

#include <functional>
#include <string>

class CCharacterDeck;
class InputField;

/// Renames a deck. A player's deck is renamed on the service at once; a tactics deck of the real-time arena hands its
/// new name back to its screen, which keeps it.
class CUITeamNameEditPopup : public PopupWindow {
public:
    void Open(Shared<CCharacterDeck> deck, std::function<void()> onChangeName);
    void OepnTacticsDeck(Shared<CCharacterDeck> deck, std::function<void(const std::string&)> onChangeName);
    void OnClickConfirm();
    void OnClickClose() { Close(); }

    Handle<InputField> m_NameInputField;
    Shared<CCharacterDeck> m_Deck;
    std::function<void()> m_OnChangeName;
    std::function<void(const std::string&)> m_OnChangeTacticsDeckName;
    bool IsTacticsDeck = false;

private:
    Routine CoRename(std::string name);

    REFLECT(CUITeamNameEditPopup, m_NameInputField, OnClickConfirm, OnClickClose)
};
