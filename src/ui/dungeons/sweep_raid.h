#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <vector>

class CUIButton;
class CUIChallengeSweapPopup;
class CUIRaidSweepElement;
class CUITeamScrollView;
class CUITeamSettingCharacterItem;
class Text;
struct TeamSlotInfo;

/// The raid tabs of the sweep popup: the bosses of one raid as banners, those that still pay today's bonus and fit
/// the stamina chosen first, each swept at its highest level cleared with every mission, once or up to six times.
class CUISweepRaid : public Behaviour {
public:
    static constexpr int RAID_SWEEP_COUNT = 6;

    void Open(DUNGEON_MODE mode);
    void UpdateRaid();
    void RecalculateTicket() { UpdateRaid(); }
    void Release();
    bool InProgress() const { return m_InProgress; }
    DUNGEON_MODE Mode() const { return m_eMode; }
    int TicketNeed() const { return m_TicketNeed; }

    void OnClickSweap();
    void OnClickSweap6();
    void OnClickAddStamina();
    void OnClickTeam();
    void OnClickAutoSellDecomposition();
    void OnClickClose();
    void OnClickTeamScrollCell(const TeamSlotInfo& slot);

    /// The dungeon of the level-th level of the banner's raid, counting from 1 in table order.
    Row<CDungeonTemplet> GetLastClearDungeonTemplet(const CUIRaidSweepElement& banner, int level) const;
    /// The runs left today of that dungeon, at most six; six without a daily limit.
    static int GetRaidSweepCount(const Row<CDungeonTemplet>& dungeon);
    /// The stamina of sweeping each chosen raid as often as it may, up to `most` runs.
    int CalculateTotalTicketNeed(int most) const;

    Handle<CUIChallengeSweapPopup> m_SweepMain;
    /// The member row of the popup's level-up panel.
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItemInPopup;

private:
    void InitContent();
    /// The checks before any stamina is asked for; false stops the sweep.
    bool CheckSweepable();
    void SweapRaid(int most);
    Routine CoSweepRaidMultiple(int most);
    void SetInProgress(bool on);
    void ShowTeam();
    bool IsSweepable(const CUIRaidSweepElement& banner) const;

    Handle<CUITeamScrollView> m_TeamScrollView;
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItem;
    Handle<Node> m_RaidList1;
    Handle<Node> m_RaidList2;
    Handle<Text> m_TicketText;
    std::vector<Handle<CUIRaidSweepElement>> m_banners;
    Handle<CUIButton> m_SweepButton;
    Handle<CUIButton> m_SweepButton6;
    bool m_InProgress = false;
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_RAID_1;
    bool m_bAutoSelectEnable = false;
    int m_TicketNeed = 0;
    bool m_bFirstOpen = true;

    REFLECT(CUISweepRaid, m_TeamScrollView, m_TeamSettingCharacterItem, m_RaidList1, m_RaidList2, m_TicketText,
            m_banners, m_SweepButton, Optional(m_SweepButton6), OnClickSweap, OnClickSweap6, OnClickAddStamina,
            OnClickTeam, OnClickAutoSellDecomposition, OnClickClose)
};
