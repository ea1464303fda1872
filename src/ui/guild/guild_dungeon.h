#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/guild/guild_enums.h"
#include "data/guild/guild_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CUIItemThumbnailSlot;
class Image;
class Text;

/// When an expedition can be fought, seen at one moment of the server's clock.
struct GuildDungeonOpening {
    bool AlwaysOpen = false;
    bool OpenToday = false;
    int DaysInARow = 0;  ///< Open today: the open days that follow it without a gap.
    DateTime ActiveEnd;  ///< Open today: the end of the last open day in a row.
    DateTime NextOpen;   ///< Closed today: the start of the next open day.
};

/// The opening of an expedition open on `days` (put in order here), at `now`; `forceOpen` opens it whatever the
/// day. Every day of the week in the list counts as always open.
GuildDungeonOpening GuildDungeonOpeningAt(std::vector<GUILD_DUNGEON_OPEN_DAY_OF_WEEK>& days, DateTime now,
                                          bool forceOpen);
/// A damage band as "20000~60000", or "150000~" for the band that never ends.
std::string GuildDungeonDamageBandText(const CCustomBossLevelTemplet& band);

/// One expedition of the building: its days, the time to its closing or opening, whether it can be swept, and the
/// way in.
class CUIGuildDungeonEnterItem : public Behaviour {
public:
    using EnterCallback = std::function<void(const Row<CGuildDungeonTemplet>&)>;

    void SetData(Row<CGuildDungeonTemplet> dungeon, EnterCallback onClickEnter, bool forceOpen);
    void OnClickEnterButton();

    static DateTime GetSeverTime();
    DateTime GetRemainDateTime(int days) const;
    void UpdateActiveRemainTimeText();
    void UpdateOpenRemainTimeText();
    void UpdateSweepObject();

    bool IsOpenDay() const { return m_IsOpneDay; }
    const Row<CGuildDungeonTemplet>& Templet() const { return m_GuildDungeonTemplet; }

private:
    Routine ActiveRemainTimeSetter();
    Routine OpenRemainTimeSetter();
    void StopSetters();

    Handle<Text> m_TimeText;
    Handle<Node> m_LockObject;
    Handle<Image> m_BGImage;
    Handle<Image> m_ElementIconImage;
    std::vector<Handle<Image>> m_BGSprites;
    Handle<Node> m_SweepObject;
    Handle<Node> m_NoneSweepObject;
    Handle<Text> m_NameText;
    DateTime m_RemainActiveDateTime;
    DateTime m_RemainOpenDateTime;
    Row<CGuildDungeonTemplet> m_GuildDungeonTemplet;
    EnterCallback m_OnClickEnter;
    bool m_IsOpneDay = false;
    bool m_bForceOpen = false;
    bool m_bEnableSweep = false;
    RoutineHandle m_ActiveRemainTimeSetter;
    RoutineHandle m_OpenRemainTimeSetter;

    REFLECT(CUIGuildDungeonEnterItem, m_TimeText, m_LockObject, m_BGImage, m_ElementIconImage, m_BGSprites,
            m_SweepObject, m_NoneSweepObject, m_NameText, OnClickEnterButton)
};

/// One damage band of an expedition: its damage, its rank and what it pays.
class CUIGuildDungeonRewardScrollCell : public CUIReuseCell<Row<CGuildDungeonLevelTemplet>> {
public:
    void UpdateContent(const Row<CGuildDungeonLevelTemplet>& band) override;
    void Release() override;

private:
    Handle<Text> m_DamageText;
    Handle<Image> m_RankImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemThumbnailSlots;

    REFLECT(CUIGuildDungeonRewardScrollCell, m_DamageText, m_RankImage, m_RewardItemThumbnailSlots)
};

class CUIGuildDungeonRewardScrollView : public CUIReuseScrollView<Row<CGuildDungeonLevelTemplet>> {
    REFLECT(CUIGuildDungeonRewardScrollView)
};

/// The damage bands of each expedition, a tab for each.
class CUIGuildDungeonRewardPopup : public Behaviour {
public:
    void Open(int tab);
    void Init();
    void OnClickTabButton(int tab);
    void OnClickConfirm();
    void Release();

    int CurrentTab() const { return m_CurrentTabButtonIndex; }

private:
    void ShowSelectedLook(size_t tab);

    Handle<CUIGuildDungeonRewardScrollView> m_RewardScrollView;
    std::vector<Handle<Text>> m_TabButtonNameTexts;
    std::vector<Handle<Text>> m_SelectTabButtonNameTexts;
    int m_CurrentTabButtonIndex = 0;
    std::vector<int> m_DungeonIdList;
    std::map<int, std::vector<Row<CGuildDungeonLevelTemplet>>> m_GroupLevelTempletDic;

    REFLECT(CUIGuildDungeonRewardPopup, m_RewardScrollView, m_TabButtonNameTexts, m_SelectTabButtonNameTexts,
            OnClickTabButton, OnClickConfirm)
};

/// The guild hall's expedition building: an entry for each expedition, their reward bands, and the way to the raid.
class CUIGuildDungeon : public CUIWindow {
public:
    void Open();
    void OnClickEnterItem(const Row<CGuildDungeonTemplet>& dungeon);
    void OnClickRewardInfoButton(int tab);
    void OnClickGuildRaidButton();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void Release() override;
    bool OnTopMenuBackStep() override;

    const std::vector<Handle<CUIGuildDungeonEnterItem>>& EnterItems() const { return m_GuildDungeonEnterItems; }
    const Handle<CUIGuildDungeonRewardPopup>& RewardPopup() const { return m_RewardPopup; }

protected:
    void OnOpen() override;
    void OnClose() override {}

private:
    std::vector<Handle<CUIGuildDungeonEnterItem>> m_GuildDungeonEnterItems;
    Handle<CUIGuildDungeonRewardPopup> m_RewardPopup;

    REFLECT(CUIGuildDungeon, m_GuildDungeonEnterItems, m_RewardPopup, OnClickRewardInfoButton, OnClickGuildRaidButton)
};
