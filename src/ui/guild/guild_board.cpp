/*
 * Draws the guild hall's board and keeps its raid countdown running. OnOpen lights the names of
 * the dungeons open today, shows the guild's mark and then calls ShowSeason, which works out the
 * raid's state from the season record, the server clock and the content lock. The countdown
 * routine starts only after that, because it reads the span, the stage and the season flag
 * ShowSeason has stored. When the span runs out the routine calls OnOpen again, so a change of
 * stage passes through the same path as a fresh opening. The click handlers also read that stored
 * state.
 */
#include "ui/guild/guild_board.h"
#include "scenes/guild_agit_scene.h"

#include "assets/bundle_names.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/dungeon_tables.h"
#include "data/guild/guild_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_info.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_dungeon.h"

#include <algorithm>

namespace {

using Condition = SEVER_CONTENT_LOCK_CONDITION_TYPE;

// Season dates and open days are compared with the server's time, so the board does not depend on
// the clock of the device.
DateTime BoardClock() { return CPlayer::ServerTime_RealTime(); }

// With no notice manager the raid counts as Normal, so a missing manager neither locks nor hides
// it.
Condition RaidCondition() {
    const auto notices = CNoticeManager::Instance();
    return notices ? notices->GetConditionLockCondition(CONTENT_LOCK_TYPE::GUILD_RAID) : Condition::Normal;
}

// Phase 1 has a fixed name; any other phase takes the name of the season's main boss, looked up at
// grade 1. A missing grade or character gives an empty string, which leaves the phase line without
// a boss name.
std::string RaidBossName(int seasonID, int phase) {
    if (phase == 1) return GetML("SYS_GUIDE_GUILD_RAID_03_NAME");
    const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(seasonID, GuildRaidBossType::MainBoss, 1);
    if (!grade) return {};
    const auto boss = CGuildRaidInfo::GetCharacterDataByDungeonID(grade, 0);
    return boss ? boss->Name() : std::string();
}

}  // namespace

bool IsGuildDungeonOpenOn(const CGuildDungeonTemplet& dungeon, DateTime day) {
    // DayOfWeek counts from 0 for Sunday, the listed days from 1, hence the added one: a Wednesday
    // is 3 and becomes 4.
    const auto today = GUILD_DUNGEON_OPEN_DAY_OF_WEEK(int(day.DayOfWeek()) + 1);
    return std::ranges::any_of(dungeon.DayOfWeekList, [&](GUILD_DUNGEON_OPEN_DAY_OF_WEEK listed) {
        return listed == GUILD_DUNGEON_OPEN_DAY_OF_WEEK::DOW_ALL || listed == today;
    });
}

TextHash CUIGuildBoard::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_GUILD_BOARD"); }

void CUIGuildBoard::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK,
                            TT_ALL_MENU,
                            TT_TITLE,
                            TT_MAIL,
                            TT_CHAT,
                            TT_GUILD_COIN,
                            TT_GUILD_MEDAL,
                            TT_TICKET_GUILD_DUNGEON,
                            TT_TICKET_GUILD_RAID};
    const auto& raid = CPlayer::Guild().m_RaidInfo;
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    // The special ticket joins the top bar when either the raid information or the guild says free
    // play; both may be null and are tested first.
    if ((raid && raid->IsFreePlay) || (guild && guild->m_IsFreePlay))
        m_maskTopMenuHashSet.insert(TT_SPECIAL_TICKET_GUILD_RAID);
}

// Enlarges the background until it covers the canvas. With a canvas of 2400x1080 and a picture of
// 2000x1000 the ratios are 1.2 and 1.08; the larger plus 0.05 gives a scale of 1.25 on both axes,
// which keeps the proportions.
void CUIGuildBoard::UpdateBackGround() {
    const auto canvas = CUIRoot::CanvasRect;
    if (!canvas || !m_BGRootRectTransform) return;
    const Vec2 own = m_BGRootRectTransform->Size();
    // A picture without size would make the divisions below meaningless.
    if (own.x <= 0 || own.y <= 0) return;
    const float rw = canvas->Size().x / own.x;
    const float rh = canvas->Size().y / own.y;
    // A picture that already covers the canvas keeps the scale it has.
    if (rw <= 1 && rh <= 1) return;
    const float scale = std::max(rw, rh) + 0.05f;
    m_BGRootRectTransform->GetNode()->SetLocalScale(Vec3(scale, scale, 1));
}

void CUIGuildBoard::OnOpen() {
    // The board is reached when the camera has come to it: the black panel of a door is no longer wanted.
    CUIManager::Instance().SetVisibleBlackPanel(false);
    UpdateBackGround();
    // The former countdown is stopped before the fields it reads are worked out anew, so that two
    // of them never write the same text.
    m_CoRemainTime.Stop();
    // The loop below only switches names on, so those shown by an earlier opening must go first.
    for (const auto& text : m_OpenGuildDungeonNameTexts) text->GetNode()->SetActive(false);
    size_t index = 0;
    for (const auto& dungeon : GuildTables::Instance().GetGuildDungeonTemplets()) {
        // The slot advances for closed dungeons too, so each dungeon keeps its own text: if only
        // the third is open, the third text lights and the first two stay dark.
        const size_t slot = index++;
        if (!IsGuildDungeonOpenOn(*dungeon, BoardClock()) || slot >= m_OpenGuildDungeonNameTexts.size()) continue;
        const auto record = DungeonTables::Instance().GetDungeonTemplet(dungeon->DungeonID);
        const Handle<Text> text = m_OpenGuildDungeonNameTexts[slot];
        text->GetNode()->SetActive(true);
        // Without a dungeon record the name comes from the guild dungeon's own entry.
        text->SetText(record ? record->NameIDSymbol.GetText() : GetML(dungeon->NameID));
    }
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    m_GuildMarkImage->SetSprite(guild ? guild->GuildMarkIconSprite() : nullptr);
    m_GuildDungeonRedDot->SetActive(guild && guild->IsNotiGuildDungeonBattle());
    ShowSeason();
    if (m_bEnableSeason) m_CoRemainTime = Run(SetRemainTime());
}

void CUIGuildBoard::ShowSeason() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    const int seasonID = guild ? guild->m_nCurrentGuildRaidID : 0;
    // Season id 0, or no guild, means no season and leaves the template null.
    m_GuildRaidTemplet = seasonID ? GuildTables::Instance().GetGuildRaidTemplet(seasonID) : nullptr;
    m_bEnableSeason = bool(m_GuildRaidTemplet);
    if (m_GuildRaidTemplet) {
        const DateTime now = BoardClock();
        // The season has two stages: until RewardDateTime the countdown runs to that moment, from
        // then on to EndDateTime. With rewards at 10:00 and the end at 12:00, at 11:00 the flag is
        // true and one hour is left.
        m_bCalcTime = now >= m_GuildRaidTemplet->RewardDateTime;
        m_GuildRaidRemainTimeSpan =
            (m_bCalcTime ? m_GuildRaidTemplet->EndDateTime : m_GuildRaidTemplet->RewardDateTime) - now;
        // A season whose end has come counts as none, although its record still exists.
        m_bEnableSeason = m_GuildRaidRemainTimeSpan > TimeSpan();
    }
    const Condition condition = RaidCondition();
    // Kept for OnClickMoveGuildRaid, which must tell a lock from a season that is not running.
    m_eContentLockCondtionType = condition;
    m_RaidRootObject->SetActive(condition != Condition::Hide);
    m_RaidBGRawImage->GetNode()->SetActive(condition != Condition::Hide);
    m_RaidGrayScaleBGRawImage->GetNode()->SetActive(condition == Condition::Hide);
    if (condition != Condition::Lock && m_bEnableSeason) {
        m_GuildRaidRedDot->SetActive(guild && (guild->IsNotiGuildRaidBattle() || guild->GetIsEnableRaidReward()));
        ShadeRaidPicture(1);
        m_RaidOpenRootObject->SetActive(true);
        m_RaidCloseRootObject->SetActive(false);
        m_RaidTitleText->SetText(GetML(m_GuildRaidTemplet->TitleStr));
        // The phase line is shown while the raid is fought and hidden in the reward stage.
        m_RaidPhaseText->GetNode()->SetActive(!m_bCalcTime);
        const int phase = guild ? guild->m_nCurrentGuildPhase : 1;
        m_RaidPhaseText->SetText(GetML("SYS_GUILD_RAID_TITLE_PHASE", phase, RaidBossName(seasonID, phase)));
        // A season without a picture name leaves the texture that is already there.
        if (!m_GuildRaidTemplet->GuildBoardBGName.empty())
            CExtension::SetTexture(m_RaidBGRawImage, BundleNames::Tex_GuildRaid, m_GuildRaidTemplet->GuildBoardBGName);
        m_RaidRemainTimeText->SetText(CUtilUI::GetRemainTimeText(m_GuildRaidRemainTimeSpan));
        return;
    }
    // A lock outweighs a running season: with the flag cleared, OnOpen starts no countdown.
    if (condition == Condition::Lock) m_bEnableSeason = false;
    m_GuildRaidRedDot->SetActive(false);
    ShadeRaidPicture(0.5f);
    m_RaidOpenRootObject->SetActive(false);
    m_RaidCloseRootObject->SetActive(true);
}

// The one value goes to red, green and blue, so 1 shows the picture as it is and 0.5 at half
// brightness; alpha stays 1.
void CUIGuildBoard::ShadeRaidPicture(float shade) { m_RaidBGRawImage->SetColor(Color(shade, shade, shade, 1)); }

void CUIGuildBoard::ShowRemainTime() {
    m_RaidRemainTimeText->SetText(
        GetML(m_bCalcTime ? "SYS_GUILD_RAID_REWARD_DATE_DISPLAY" : "SYS_GUILD_RAID_PROCEED_DATE_DISPLAY",
              CUtilUI::GetRemainTimeText(m_GuildRaidRemainTimeSpan)));
}

// The first pass draws the span ShowSeason has just computed; the later ones take it again from
// the server clock, so delays between passes do not add up.
Routine CUIGuildBoard::SetRemainTime() {
    for (bool first = true;; first = false) {
        if (!first && m_GuildRaidTemplet) {
            m_GuildRaidRemainTimeSpan =
                (m_bCalcTime ? m_GuildRaidTemplet->EndDateTime : m_GuildRaidTemplet->RewardDateTime) - BoardClock();
            // The season moves on to its rewards or ends: the board is drawn again for what comes.
            if (m_GuildRaidRemainTimeSpan <= TimeSpan()) {
                // OnOpen chooses the stage again and starts a new countdown if one is needed, so
                // this one has to end here.
                OnOpen();
                co_return;
            }
        }
        ShowRemainTime();
        co_await WaitRealSeconds(1);
    }
}

void CUIGuildBoard::OnClickMoveGuildDungeon() { CUIManager::Instance().GetUI<CUIGuildDungeon>()->Open(); }

void CUIGuildBoard::OnClickMoveGuildRaid() {
    // The lock is tested first because it also clears m_bEnableSeason, and the player would
    // otherwise read the message about the season.
    if (m_eContentLockCondtionType == Condition::Lock)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENTS_CLOSE_BY_TOOL")));
    if (m_bEnableSeason) return CPlayer::Guild().OpenGuildRaid();
    CUIMessageBox::OpenMessage("", GetML("SYS_GUILD_NOT_AVAILABLE_SEASON"));
}

bool CUIGuildBoard::OnTopSubMenuBackStep() {
    const auto scene = CGuildAgitScene::Instance();
    // Inside the hall the scene handles the way back; without it the window manager goes to the
    // hall's menu state.
    scene ? scene->LeavePlace() : CUIManager::Instance().MoveWindow(MENU_STATE::GUILD_AGIT);
    return true;
}
