#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/guild/guild_enums.h"
#include "data/guild/guild_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <vector>

class Image;
class RawImage;
class RectTransform;
class Text;
enum class SEVER_CONTENT_LOCK_CONDITION_TYPE : int;

/// Whether a guild dungeon opens on that day: every day, or the day of the week listed.
bool IsGuildDungeonOpenOn(const CGuildDungeonTemplet& dungeon, DateTime day);

/// The guild hall's board: the guild dungeons open today, the guild's mark, and the raid season that runs, with the
/// ways into both.
class CUIGuildBoard : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void OnClickMoveGuildDungeon();
    void OnClickMoveGuildRaid();
    void UpdateBackGround();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnOpen() override;

private:
    void ShowSeason();
    Routine SetRemainTime();
    void ShowRemainTime();
    void ShadeRaidPicture(float shade);

    std::vector<Handle<Text>> m_OpenGuildDungeonNameTexts;
    Handle<RectTransform> m_BGRootRectTransform;
    Handle<Node> m_RaidRootObject;
    Handle<Node> m_RaidOpenRootObject;
    Handle<Node> m_RaidCloseRootObject;
    Handle<Image> m_GuildMarkImage;
    Handle<RawImage> m_RaidBGRawImage;
    Handle<RawImage> m_RaidGrayScaleBGRawImage;
    Handle<Text> m_RaidTitleText;
    Handle<Text> m_RaidPhaseText;
    Handle<Text> m_RaidRemainTimeText;
    Handle<Node> m_GuildDungeonRedDot;
    Handle<Node> m_GuildRaidRedDot;
    bool m_bEnableSeason = false;
    bool m_bCalcTime = false;
    TimeSpan m_GuildRaidRemainTimeSpan;
    Row<CGuildRaidTemplet> m_GuildRaidTemplet;
    /// The server's hold on the raid: none (-1), locked or hidden.
    SEVER_CONTENT_LOCK_CONDITION_TYPE m_eContentLockCondtionType = SEVER_CONTENT_LOCK_CONDITION_TYPE(-1);
    RoutineHandle m_CoRemainTime;

    REFLECT(CUIGuildBoard, m_OpenGuildDungeonNameTexts, m_BGRootRectTransform, m_RaidRootObject, m_RaidOpenRootObject,
            m_RaidCloseRootObject, m_GuildMarkImage, m_RaidBGRawImage, m_RaidGrayScaleBGRawImage, m_RaidTitleText,
            m_RaidPhaseText, m_RaidRemainTimeText, m_GuildDungeonRedDot, m_GuildRaidRedDot, OnClickMoveGuildDungeon,
            OnClickMoveGuildRaid)
};
