#pragma once

#include "base/reflect.h"
#include "data/enums/item_kind_enums.h"
#include "player/lobby_custom_data.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lobby/lobby_custom.h"

class CTweenGroupPlayer;

/// The lobby backgrounds of one kind as a grid over the customisation window; a tap on one puts it in use.
class CUIGridBGOPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(Handle<CUILobbyCustom> window, LobbyCustomResourceType type);
    void Close() override;
    LobbyCustomResourceType ResourceType() const { return m_LobbyCustomResourceType; }
    void Refresh() override;

    Handle<CUILobbyCustomBGOScrollView> m_BGOScrollView;

protected:
    void OnOpen() override;
    /// Also when the manager closes it, so that the opener never waits for good.
    void OnClose() override { m_Result->Done(); }

private:
    void OnClickSelect(const LobbyResource& record);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUILobbyCustom> m_LobbyCustom;
    LobbyCustomResourceType m_LobbyCustomResourceType = LobbyCustomResourceType::LRT_BACKGROUND;

    REFLECT(CUIGridBGOPopup, m_BGOScrollView, Optional(m_TweenGroupPlayer))
};
