#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer.h"
#include "scenes/guild_agit_scene.h"
#include "ui/framework/window.h"

#include <functional>
#include <string_view>

class Text;
class CGuildInfo;

/// The window over the guild hall scene: it loads the guild, takes the day's guild attendance and tells of a changed
/// master, and sends the camera to the building that the player taps.
class CUIGuildAgit : public CUIWindow, public ClickHandler {
public:
    /// The hall's buildings; the scene that moves between them knows them by the same names.
    using GuildAgitMenuType = ::GuildAgitMenuType;

    /// The handler of each collider's name part, in the order that they are tried.
    static const std::vector<std::pair<std::string_view, GuildAgitMenuType>>& Buildings();

    /// With `loadGuild` the guild is asked for first, once for this window.
    void Open(bool loadGuild);
    /// Asks for the guild again and runs the opening checks again.
    void InitGuildInfo() { RunDetached(CoLoadGuild(Handle<CUIGuildAgit>(this), true)); }
    void InitGuildInfoInit(bool loaded) { m_bInitGuildInfo = loaded; }
    /// The camera back over the hall, with the buildings to tap.
    void ShowHall();

    void OnClickManageButton() { MoveTo(GuildAgitMenuType::Manage); }
    void OnClickDungeonButton() { MoveTo(GuildAgitMenuType::Dungeon); }
    void OnClickShopButton() { MoveTo(GuildAgitMenuType::Shop); }
    void OnClckMonolithButton() { MoveTo(GuildAgitMenuType::Monolith); }
    void OnClickTopRanker() { MoveTo(GuildAgitMenuType::TopRanker); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Guild_Agit"; }
    bool OnTopSubMenuBackStep() override;
    /// A tap that misses the hall's buttons: a ray into the scene finds the building that was touched.
    void OnPointerClick(const PointerEvent& event) override;

    bool IsTouchBlocked() const;

protected:
    void OnOpen() override;
    void OnClose() override { m_CoCheckGuildRaid.Stop(); }

private:
    static Routine CoLoadGuild(Handle<CUIGuildAgit> self, bool reopen);
    Routine CoOpeningChecks();
    Routine CheckAttend();
    Routine CheckChangeMaster();
    /// Starts the guild's tutorial when it is due; whether the checks go on, which they do only without it.
    bool CheckGuildTutorial();
    Routine CheckGuildRaidSeason();
    void CheckGuildRaidStart(const CGuildInfo& guild);
    /// The banner over the hall while a raid season is fought or counted.
    void CheckGuildRaidTime();
    Routine RunCheckGuildRaid();
    void ShowRaidBanners(bool battle, bool calc);
    void ShowRaidBannerText(const Handle<Text>& text, std::string_view key);
    void MoveCameraToHall();
    void UpdateRedDots();
    void MoveTo(GuildAgitMenuType type);

    Handle<Node> m_TouchBlockObject;
    Handle<Node> m_NamesObject;
    Handle<Node> m_BuffBoardRedDotObject;
    Handle<Node> m_BuffRoomRedDotObject;
    Handle<Node> m_GuildRaidBattleObject;
    Handle<Text> m_GuildRaidBattleText;
    Handle<Node> m_GuildRaidCalcObject;
    Handle<Text> m_GuildRaidCalcText;
    /// A call that waits its time over the hall; leaving the hall drops it.
    Tween m_DelayCallTween;
    bool m_bInitGuildInfo = false;
    Row<CGuildRaidTemplet> m_GuildRaidTemplet;
    RoutineHandle m_CoCheckGuildRaid;
    bool m_bLeaving = false;

    REFLECT(CUIGuildAgit, m_TouchBlockObject, m_NamesObject, m_BuffBoardRedDotObject, m_BuffRoomRedDotObject,
            m_GuildRaidBattleObject, m_GuildRaidBattleText, m_GuildRaidCalcObject, m_GuildRaidCalcText,
            OnClickManageButton, OnClickDungeonButton, OnClickShopButton, OnClckMonolithButton, OnClickTopRanker)
};
