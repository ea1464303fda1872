#pragma once

#include "base/ordered_map.h"
#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"

#include <vector>

class CUIAutoSellDecompositionSettingButton;
class CUIButton;
class CUISweepRaid;
class CUITeamScrollView;
struct TeamSlotInfo;
class CUITeamSettingCharacterItem;
class Text;

/// One boss of the special request: its highest level cleared with every mission that has plays left today.
class CUIRaidSweepElement : public Behaviour {
public:
    /// 0 when no level qualifies.
    int GetLastLevel() const;
    int GetPveDailyBonusRemainCount() const;
    void SetData();
    void UpdateSelection();
    void OnClickToggle();

    bool IsSelected = false;
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_RAID_1;
    DUNGEON_SUB_MODE m_eSubMode = DUNGEON_SUB_MODE::DSM_EARTH;
    /// Set when the banner sits in the sweep popup's raid page rather than in the special request.
    Handle<CUISweepRaid> m_SweepPage;

private:
    Handle<Node> m_SelectObj;
    Handle<Node> m_NotClearObj;
    Handle<Text> m_NameText;
    Handle<Text> m_LevelText;
    Handle<Text> m_BonusText;

    REFLECT(CUIRaidSweepElement, m_eMode, m_eSubMode, m_SelectObj, m_NotClearObj, m_NameText, m_LevelText, m_BonusText,
            OnClickToggle)
};

/// Sweeps several bosses of one raid in one run, each at its last level cleared with every mission.
class CUIRaidSpecialRequestSweep : public PopupWindow {
public:
    void SetRaidMode(DUNGEON_MODE mode);
    void RefreshUI();
    void RecalculateTicket() { RefreshUI(); }
    bool InProgress() const { return m_InProgress; }

    void OnClickSweepButton();
    void OnClickTeam();
    void OnClickTeamScrollCell(const TeamSlotInfo& slot);
    /// Hides the view of the team's levels gained.
    void CloseLevelUp();
    /// Every way out, the refusals too, sounds as the popup goes.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }
    /// The cross goes through the window manager, so the list of teams is let go and the sound plays once.
    void OnClickCloseButton() { Close(); }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoSweepMultiple();
    /// Each member of the team who gained levels over the run shows it once.
    void ShowLevelUp(const OrderedMap<int64_t, int>& gains);
    void ShowTeam();

    bool m_InProgress = false;
    bool m_bAutoSelectEnable = false;
    int m_TicketNeed = 0;
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_RAID_1;

    std::vector<Handle<CUIRaidSweepElement>> m_banners;
    Handle<Text> m_TicketText;
    Handle<Text> m_TeamText;
    Handle<CUITeamScrollView> m_TeamScrollView;
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItem;
    Handle<CUIAutoSellDecompositionSettingButton> m_AutoSellDecompositionSettingButton;
    Handle<CUIButton> m_SweepButton;
    /// The team's levels gained over the run, over the popup.
    Handle<Node> m_LevelUpPopup;
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItemInPopup;

    REFLECT(CUIRaidSpecialRequestSweep, m_banners, m_TicketText, m_TeamText, m_TeamScrollView,
            m_TeamSettingCharacterItem, m_AutoSellDecompositionSettingButton, m_SweepButton, m_LevelUpPopup,
            m_TeamSettingCharacterItemInPopup, OnClickSweepButton, OnClickTeam, OnClickCloseButton, CloseLevelUp)
};
