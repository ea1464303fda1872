// What the client loads after signing in. A feature adds its own part with AFTER.

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/menu_enums.h"
#include "engine/io/crypto.h"
#include "foundation/conversions.h"
#include "foundation/dungeon_modes.h"
#include "net/account/login_messages.h"
#include "player/user/user_info_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/event_calendar.h"
#include "server/states.h"

HANDLE(CWebREQ_UserInfo) {
    answer.ResetInfo = ServerClock::ResetInfo();
    for (const auto rule : DungeonGroupTables::Instance().m_dicTicketRestoreTemplet)
        answer.TicketList.push_back(account.Ticket(rule->TicketType));
    answer.UserInfo = account.Info();
    answer.UserInfo->ServerLocalTime = ServerClock::NowText();
    answer.ServerGroupUID = LocalServerGroup;
    answer.ReturnTime = account.Get<ReturnRecord>().ReturnTime;
    answer.LinkRedDotRewardList = EventCalendar::LinksVisited(account);
}

HANDLE(CWebREQ_UserAsset) {
    // The client keeps what it held of a currency that is left out.
    for (int type = 0; type < int(ASSET_TYPE::AT_MAX); ++type)
        answer.AssetList.push_back(account.Asset(ASSET_TYPE(type)));
}

HANDLE(CWebREQ_UserCharacter) {
    const RosterRecord& roster = account.Get<RosterRecord>();
    answer.CharList = roster.Characters;
    answer.CharPieceList = roster.Pieces;
    answer.CharBreakPieceList = roster.BreakPieces;
    answer.DeckList = roster.Decks;
    answer.SlotList = roster.Slots;
}

HANDLE(CWebREQ_UserItem) { answer.ItemList = account.Get<InventoryRecord>().Items; }

// The furthest story stage and tower floor cleared, as a profile shows them; taken from the clears themselves, so
// that no path that records a clear can leave them behind.
static WSUserHistoryInfo ClearHistory(Account& account) {
    WSUserHistoryInfo history = account.Get<ProfileRecord>().History;
    for (const WSDungeonData& clear : account.Get<DungeonRunRecord>().Clears) {
        if (clear.ClearCount <= 0) continue;
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(clear.DungeonID);
        if (!dungeon) continue;
        if (dungeon->DungeonMode == DUNGEON_MODE::DM_NORMAL) {
            history.AdventureID = std::max(history.AdventureID, dungeon->ID);
        } else if (CExtension::IsTowerModes(dungeon->DungeonMode)) {
            history.SkywardTowerID = std::max(history.SkywardTowerID, dungeon->ID);
        }
    }
    return history;
}

HANDLE(CWebREQ_UserEtc) {
    const WardrobeRecord& wardrobe = account.Get<WardrobeRecord>();
    answer.FrameList = wardrobe.Frames;
    answer.UserTitleInfo = wardrobe.Titles;
    answer.CharacterCostumeList = wardrobe.Costumes;
    answer.UserOptionList = account.Get<ProfileRecord>().Options;
    answer.UserHistoryInfo = ClearHistory(account);
    answer.AdMobInfo = account.Get<AdvertRecord>().Views;
}

HANDLE(CWebREQ_UserLobby) {
    const WardrobeRecord& wardrobe = account.Get<WardrobeRecord>();
    answer.LobbyList = wardrobe.Lobbies;
    answer.LobbyFigureList = wardrobe.LobbyFigures;
    answer.LobbyResourceList = wardrobe.LobbyResources;
}

HANDLE(CWebREQ_TutorialInfo) { answer.TutorialList = account.Get<ProfileRecord>().Tutorials; }

namespace {

/// What the operators broadcast to an account: nothing, unless a developer state below has put something there.
struct ServiceNoticeRecord {
    std::vector<WSNoticeData> Notices;
    std::vector<WSContentLockData> Locks;
    std::vector<WSMatchOpenData> MatchOpenings;
    REFLECT(ServiceNoticeRecord, Notices, Locks, MatchOpenings)
};

std::string UtcText(DateTime time) { return time.ToString("yyyy-MM-dd HH:mm:ss") + "Z"; }

/// A maintenance of the friends list: it is closed for a day, and a notice in three languages says so twice, five
/// seconds each time.
const AccountState s_ServiceNotices("lobby-service-notices", "road", [](Account& account) {
    ServiceNoticeRecord& record = account.Get<ServiceNoticeRecord>();
    const DateTime now = ServerClock::Now();
    const std::pair<int, const char*> texts[] = {
        {0, "친구 목록은 내일까지 점검으로 닫혀 있습니다."},
        {1, "The friends list is closed for maintenance until tomorrow."},
        {6, "La liste d'amis est fermée pour maintenance jusqu'à demain."},
    };
    for (const auto& [language, text] : texts) {
        record.Notices.push_back({.NoticeUID = 501,
                                  .Message = CExtension::EncodeBase64(text),
                                  .RepeatCount = 2,
                                  .RepeatTime = 60,
                                  .StartTime = UtcText(now.AddHours(-1)),
                                  .EndTime = UtcText(now.AddDays(1)),
                                  .Language = language,
                                  .LifeTime = 5});
    }
    record.Locks.push_back({.ContentLockID = int(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND),
                            .StartTime = UtcText(now.AddHours(-1)),
                            .EndTime = UtcText(now.AddDays(1)),
                            .Status = 0});
});

}  // namespace

HANDLE(CWebREQ_NotifyInfo) {
    const ServiceNoticeRecord& record = account.Get<ServiceNoticeRecord>();
    answer.NoticeInfo = record.Notices;
    answer.ContentLockInfo = record.Locks;
    answer.MatchOpenInfo = record.MatchOpenings;
}

namespace {

/// A profile with a greeting, frames in every state (owned, running for a month, expired but shown, expired and
/// hidden) and two titles, one for good and one for the festival's week. The frames and titles that the player lacks
/// come from the tables alone.
const AccountState s_Profile("social-profile", "road", [](Account& account) {
    const DateTime now = ServerClock::Now();
    auto& frames = account.Get<WardrobeRecord>().Frames;
    frames.push_back({8300002, now.AddDays(-20).ToString(), ""});
    frames.push_back({8300003, now.AddDays(-1).ToString(), now.AddDays(29).ToString()});
    frames.push_back({8300004, now.AddDays(-10).ToString(), now.AddDays(-3).ToString()});
    frames.push_back({8300005, now.AddDays(-10).ToString(), now.AddDays(-7).ToString()});
    auto& titles = account.Get<WardrobeRecord>().Titles;
    titles.push_back({7987301, now.AddDays(-20).ToString(), ""});
    titles.push_back({7987302, now.AddDays(-1).ToString(), now.AddDays(6).ToString()});
    account.Info().Introduce = Crypto::ToBase64("Hello from the lobby!");
});

}  // namespace
