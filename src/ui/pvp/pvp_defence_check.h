#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

class CUICharacterThumbnail;
class Text;

/// The player's arena defence team as others meet it: its power and characters, each to look at, and the way to edit
/// it.
class CUIPvpDefenceDeckCheckPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void OnClickCharacterSlot(int slot);
    void OnClickEdit();
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;

private:
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    Handle<Text> m_BattlePowerText;

    REFLECT(CUIPvpDefenceDeckCheckPopup, m_CharacterThumbnails, m_BattlePowerText, OnClickCharacterSlot, OnClickEdit,
            OnClickClose)
};
