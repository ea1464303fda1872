#pragma once

#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"

class Slider;
class Text;

/// The name and the health left of the chase's current boss, beside the deck editor.
class CUITeamSettingChaseBossInfoItem : public Behaviour {
public:
    void Init();

    Handle<Text> m_NameText;
    Handle<Text> m_HPText;
    Handle<Slider> m_HPSlider;

    REFLECT(CUITeamSettingChaseBossInfoItem, m_NameText, m_HPText, m_HPSlider)
};

/// The same for the guild raid's chosen sub-boss.
class CUITeamSettingGuildRaidSubBossInfoItem : public Behaviour {
public:
    void Init();

    Handle<Text> m_NameText;
    Handle<Text> m_HPText;
    Handle<Slider> m_HPSlider;

    REFLECT(CUITeamSettingGuildRaidSubBossInfoItem, m_NameText, m_HPText, m_HPSlider)
};

/// Points a player who is short of tickets to the home base, where more are made.
class CUITicketLackAction : public PopupWindow {
public:
    void OnClickMoveBtn();
    /// Plays "Close" silently: the closing sound belongs to `OnClose`, however the popup is closed.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

    Handle<Text> m_InfoText;
    Handle<Text> m_PlaceText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< Its "Open" and "Close" groups.

    REFLECT(CUITicketLackAction, Optional(m_InfoText), Optional(m_PlaceText), m_TweenGroupPlayer, OnClickMoveBtn)

protected:
    void OnOpen() override;
    void OnClose() override;
};

namespace BossStrips {

/// "1,234,567/2,000,000", and the share of it that is left.
std::pair<std::string, float> HealthOf(int64_t remaining, int64_t maximum);

}  // namespace BossStrips
