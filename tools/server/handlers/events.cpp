/*
 * Answers the requests of the event hub from fixed tables, with periods that shift with the
 * server's first day. CalendarStart fixes that day, PeriodOf turns a table row's day offsets into
 * dates, and the IsRunning overloads compare them with the clock. The hub's listing sends the
 * events with their dates whether they run or not, while the lucky box and hot-time handlers call
 * RequireRunning before they touch the account. What a player holds or has taken lives in small
 * records on the account: stamina spent becomes boxes, boxes become rewards, and lists of IDs
 * block a second claim. Account states at the end prepare players for these paths.
 */
#include "data/config/game_config_tables.h"
#include "data/events/event_game_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/conversions.h"
#include "foundation/language.h"
#include "player/mailbox.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/handler.h"
#include "server/handlers/event_calendar.h"
#include "server/mail.h"
#include "server/states.h"

#include <algorithm>
#include <array>
#include <optional>

// The sample game's event hub: a few check-in boards, hot-time rewards, a lucky box and a limited check-in, each with
// a period of its own that counts from the day the server started. Every request of an event is refused outside
// that period.

namespace {

struct HubCategory {
    int64_t UID;
    // Texts pairs these with language numbers by position, so a text in the wrong place is sent
    // under another language. All seven are needed, since a shorter list leaves null pointers at
    // its end.
    std::array<const char*, 7> Title;  ///< English, Korean, French, Japanese, both Chinese, Spanish.
};

struct HubEvent {
    // Finds the event's UI row and is also sent as the UID of its menu entry and of its banner, so
    // a number used twice here would put two entries with one UID in each list.
    int EventID;
    int64_t Category;
    int StartDay;  ///< From the calendar's first day; the end is the start of its day.
    // With -1 and 6 the event covers seven whole days, from the day before the calendar's first
    // day through day 5, and stops as day 6 begins.
    int EndDay;
    std::array<const char*, 7> Title;
    // An empty text means that the event gets a menu entry but no banner. It must not be null,
    // because the listing reads its first character.
    const char* Banner = "";
    uint8_t Status = 1;  ///< 2 hides the event once all its rewards are taken.
    int16_t Sort = 0;
};

// These numbers also occur as event IDs in s_Events, and the first one as LuckyBoxStaminaTask.
// They are sent in different fields, so changing one does not call for changing the others.
constexpr int64_t CheckInCategory = 8500001;
constexpr int64_t EventCategory = 8500002;
constexpr int64_t ArcadeCategory = 8500003;

const HubCategory s_Categories[] = {
    {CheckInCategory, {"Check-in", "출석", "Présence", "出席", "签到", "簽到", "Asistencia"}},
    {EventCategory, {"Events", "이벤트", "Événements", "イベント", "活动", "活動", "Eventos"}},
    {ArcadeCategory, {"Arcade", "아케이드", "Arcade", "アーケード", "街机", "街機", "Arcade"}},
};

// The offsets give a fresh server each kind of state at once: 8500015 ended at the start of day
// -1, 8500003 ends when day 1 begins, and 8500016 waits for day 2. The type and value of an event
// are not here but in its UI row, which EventID finds.
const HubEvent s_Events[] = {
    {8500001,
     CheckInCategory,
     -2,
     5,
     {"Harvest check-in", "수확제 출석", "Présence des moissons", "収穫の出席", "丰收签到", "豐收簽到",
      "Asistencia de la cosecha"},
     "T_Event_Harvest",
     1,
     1},
    {8500002,
     CheckInCategory,
     -3,
     7,
     {"Ten days of lanterns", "등불 열흘 출석", "Dix jours de lanternes", "ランタンの10日間", "灯笼十日", "燈籠十日",
      "Diez días de faroles"},
     "T_Event_Lantern",
     1,
     2},
    {8500003,
     CheckInCategory,
     -1,
     1,
     {"Season check-in (last day)", "시즌 출석 (마지막 날)", "Présence de saison (dernier jour)",
      "シーズン出席（最終日）", "赛季签到（最后一天）", "賽季簽到（最後一天）", "Asistencia de temporada (último día)"},
     "",
     1,
     3},
    {8500004,
     CheckInCategory,
     -6,
     3,
     {"Full-moon check-in", "보름달 출석", "Présence de la pleine lune", "満月の出席", "满月签到", "滿月簽到",
      "Asistencia de luna llena"},
     "",
     2,
     4},
    {9100101,
     CheckInCategory,
     -1,
     6,
     {"New player check-in", "신규 플레이어 출석", "Présence des nouveaux joueurs", "新規プレイヤー出席", "新玩家签到",
      "新玩家簽到", "Asistencia de nuevos jugadores"},
     "T_Event_Season",
     1,
     7},
    {9100102,
     CheckInCategory,
     -1,
     6,
     {"Welcome-back check-in", "복귀 플레이어 출석", "Présence du retour", "復帰プレイヤー出席", "回归玩家签到",
      "回歸玩家簽到", "Asistencia de regreso"},
     "T_Event_Moon",
     1,
     8},
    {8500015,
     CheckInCategory,
     -10,
     -1,
     {"Past festival", "지난 축제", "Fête passée", "過去のフェス", "往届庆典", "往屆慶典", "Festival pasado"},
     "",
     1,
     5},
    {8500016,
     CheckInCategory,
     2,
     9,
     {"Spring fair", "봄 축제", "Foire du printemps", "春の市", "春日集会", "春日集會", "Feria de primavera"},
     "",
     1,
     6},
    {8500010,
     EventCategory,
     -1,
     6,
     {"Hot-time rewards", "핫타임 보상", "Récompenses horaires", "ホットタイム報酬", "限时奖励", "限時獎勵",
      "Recompensas de hora punta"},
     "T_Event_HotTime",
     1,
     1},
    {8500011,
     EventCategory,
     -2,
     10,
     {"Lucky box", "행운 상자", "Boîte chanceuse", "ラッキーボックス", "幸运宝箱", "幸運寶箱", "Caja de la suerte"},
     "T_Event_LuckyBox",
     1,
     2},
    {8500012,
     EventCategory,
     -1,
     6,
     {"Limited check-in", "기간 한정 출석", "Présence limitée", "期間限定出席", "限时签到", "限時簽到",
      "Asistencia limitada"},
     "",
     1,
     3},
    {8500014,
     EventCategory,
     -2,
     12,
     {"Winter market", "겨울 장터", "Marché d'hiver", "冬の市場", "冬季市集", "冬季市集", "Mercado de invierno"},
     "",
     1,
     4},
    {9000001,
     EventCategory,
     -1,
     8,
     {"Daily event missions", "이벤트 일일 미션", "Missions quotidiennes", "イベントデイリーミッション", "活动每日任务",
      "活動每日任務", "Misiones diarias del evento"},
     "",
     1,
     5},
    {9000002,
     EventCategory,
     -3,
     14,
     {"Story clear event", "스토리 클리어 이벤트", "Défi de l'histoire", "ストーリークリアイベント", "剧情通关活动",
      "劇情通關活動", "Evento de la historia"},
     "",
     1,
     6},
    {9000003,
     EventCategory,
     -4,
     9,
     {"Autumn festival", "가을 축제", "Fête d'automne", "秋祭り", "秋日庆典", "秋日慶典", "Festival de otoño"},
     "",
     1,
     7},
    {9000004,
     EventCategory,
     -2,
     12,
     {"World boss missions", "월드 보스 미션", "Missions du boss mondial", "ワールドボスミッション", "世界首领任务",
      "世界首領任務", "Misiones del jefe mundial"},
     "",
     1,
     8},
    {9000005,
     EventCategory,
     -1,
     6,
     {"Real-time battle missions", "실시간 대전 미션", "Missions de combat en direct", "リアルタイム対戦ミッション",
      "实时对战任务", "即時對戰任務", "Misiones de combate en tiempo real"},
     "",
     1,
     9},
    {9000006,
     EventCategory,
     -1,
     6,
     {"Arena milestones", "결투장 달성 보상", "Paliers de l'arène", "闘技場達成報酬", "竞技场达成奖励",
      "競技場達成獎勵", "Hitos de la arena"},
     "",
     1,
     10},
    {9140001,
     EventCategory,
     -2,
     20,
     {"Demiurge missions", "데미우르고스 미션", "Missions du démiurge", "デミウルゴスミッション", "造物主任务",
      "造物主任務", "Misiones del demiurgo"},
     "",
     1,
     18},
    {9000007,
     EventCategory,
     -1,
     6,
     {"Singularity weekly missions", "특이점 주간 미션", "Missions hebdomadaires de la singularité",
      "特異点ウィークリーミッション", "奇点每周任务", "奇點每週任務", "Misiones semanales de la singularidad"},
     "",
     1,
     11},
    {9000008,
     EventCategory,
     -1,
     6,
     {"Beast hunt missions", "야수 사냥 미션", "Missions de chasse aux bêtes", "獣狩りミッション", "猎兽任务",
      "獵獸任務", "Misiones de caza de bestias"},
     "",
     1,
     12},
    {9000010,
     EventCategory,
     -3,
     10,
     {"Anniversary costumes", "1주년 코스튬", "Tenues de l'anniversaire", "1周年コスチューム", "一周年服装",
      "一週年服裝", "Trajes del aniversario"},
     "T_Event_Lantern",
     1,
     13},
    {9060001,
     EventCategory,
     -2,
     30,
     {"Starway board", "별길 보드", "Plateau de la voie stellaire", "星の道ボード", "星路棋盘", "星路棋盤",
      "Tablero del camino estelar"},
     "",
     1,
     14},
    {9080001, EventCategory, -2, 30, {"Bingo", "빙고", "Bingo", "ビンゴ", "宾果", "賓果", "Bingo"}, "", 1, 15},
    {9090001,
     EventCategory,
     -2,
     30,
     {"Festival fireworks", "축제 불꽃놀이", "Feux d'artifice du festival", "祭りの花火", "节日烟花", "節日煙火",
      "Fuegos artificiales del festival"},
     "",
     1,
     16},
    {9600001,
     EventCategory,
     -2,
     26,
     {"Zivodo festival", "지보도 축제", "Fête de Zivodo", "ジボド祭り", "吉沃多庆典", "吉沃多慶典",
      "Festival de Zivodo"},
     "T_Event_Lantern",
     1,
     17},
    {9700000,
     EventCategory,
     -2,
     40,
     {"Settlement", "정착지", "Campement", "入植地", "定居地", "定居地", "Asentamiento"},
     "T_Event_Season",
     1,
     19},
    {9120001,
     ArcadeCategory,
     -1,
     9,
     {"Arcade daily missions", "아케이드 일일 미션", "Missions de l'arcade", "アーケードデイリーミッション",
      "街机每日任务", "街機每日任務", "Misiones diarias del arcade"},
     "",
     1,
     1},
    {9120003,
     ArcadeCategory,
     -1,
     9,
     {"Arcade coin missions", "아케이드 코인 미션", "Missions des jetons", "アーケードコインミッション", "街机代币任务",
      "街機代幣任務", "Misiones de fichas"},
     "",
     1,
     5},
    {9120004,
     ArcadeCategory,
     -1,
     9,
     {"Arcade shop", "아케이드 상점", "Boutique de l'arcade", "アーケードショップ", "街机商店", "街機商店",
      "Tienda del arcade"},
     "",
     1,
     6},
    {9120005,
     ArcadeCategory,
     -1,
     9,
     {"Lucky roulette", "행운의 룰렛", "Roue de la chance", "ラッキールーレット", "幸运轮盘", "幸運輪盤",
      "Ruleta de la suerte"},
     "",
     1,
     2},
    {9120006,
     ArcadeCategory,
     -1,
     9,
     {"Rock-paper-scissors", "가위바위보", "Pierre-feuille-ciseaux", "じゃんけん", "石头剪刀布", "剪刀石頭布",
      "Piedra, papel o tijera"},
     "",
     1,
     3},
    {9120007,
     ArcadeCategory,
     -1,
     9,
     {"Lucky capsules", "행운 캡슐", "Capsules de la chance", "ラッキーカプセル", "幸运扭蛋", "幸運扭蛋",
      "Cápsulas de la suerte"},
     "",
     1,
     4},
    {8500017,
     EventCategory,
     -2,
     30,
     {"Frost harbour festival", "서리 항구 축제", "Fête du port de givre", "霜の港フェス", "霜港庆典", "霜港慶典",
      "Festival del puerto helado"},
     "",
     1,
     20},
    // The autumn festival's own check-in, shown in the festival's window rather than in the hub's menu.
    {9000009,
     EventCategory,
     -4,
     9,
     {"Festival check-in", "축제 출석", "Présence de la fête", "祭りの出席", "庆典签到", "慶典簽到",
      "Asistencia del festival"},
     "",
     1,
     21},
};

/// Whether the player takes part in the festival's check-in. The sample game offers it only to the players whom a
/// state has made take part, so that the festival's window does not open by itself on every other road.
struct FestivalCheckInRecord {
    // False until an account state sets it, which keeps the festival's board out of the listing
    // through OffersBoard.
    bool Joined = false;
    REFLECT(FestivalCheckInRecord, Joined)
};

/// The hub's link button: a page to visit once for a gift sent by mail.
struct HubLink {
    // The key that a visit request names and that LinkVisitRecord keeps. Giving a link a new
    // number makes it unvisited again for the players who already had its gift.
    int64_t RedDotUID;
    const char* Address;
    int StartDay;
    int EndDay;
    // Used twice: shown with the link in the listing, and attached to the mail that a visit sends.
    WSAttachData Gift;
};

const HubLink s_Links[] = {
    {1,
     "https://telvaran.example/videos",
     -3,
     20,
     {.AttachType = int16_t(REWARD_ITEM_TYPE::RIT_ASSET),
      .AttachValue = int(ASSET_TYPE::AT_CRYSTAL_FREE),
      .AttachQuantity = 50}},
};

/// The link buttons that the player has visited.
struct LinkVisitRecord {
    // Holds RedDotUIDs, not positions in s_Links, so links can be reordered without mixing up who
    // visited which.
    std::vector<int64_t> Visited;
    REFLECT(LinkVisitRecord, Visited)
};

/// The mail that brings a visited link's gift.
constexpr int LinkVisitMail = 3;

/// A banner of the information page that only leads somewhere.
struct HubBanner {
    // Sent in the same banner list as the event IDs of s_Events, so it has to differ from those.
    int64_t UID;
    std::array<const char*, 7> Title;
    const char* Picture;
    const char* Link;
    const char* Move;  ///< A menu destination, or "".
};

const HubBanner s_Banners[] = {
    {8500101,
     {"Notices", "공지", "Annonces", "お知らせ", "公告", "公告", "Avisos"},
     "T_Event_Notice",
     "https://telvaran.example/notices",
     ""},
    {8500102,
     {"Shop offers", "상점 특가", "Offres de la boutique", "ショップのお得情報", "商店特惠", "商店特惠",
      "Ofertas de la tienda"},
     "T_Event_Shop",
     "Location:Shop",
     ""},
};

/// Language numbers of the texts above, in their order.
constexpr int English = 1, Korean = 0, French = 6, Japanese = 4, ChineseSimplified = 2, ChineseTraditional = 3,
              Spanish = 5;

// Gives the seven texts keyed by language number. Titles are asked for in Base64; with base64
// false the text goes in as it stands.
OrderedMap<int, std::string> Texts(const std::array<const char*, 7>& texts, bool base64) {
    OrderedMap<int, std::string> map;
    // Must follow the order in which the tables write their texts, not the order of the numbers.
    // The text at position 2 is French and goes under key 6, the one at position 1 is Korean and
    // goes under key 0.
    const int languages[] = {English, Korean, French, Japanese, ChineseSimplified, ChineseTraditional, Spanish};
    for (size_t i = 0; i < texts.size(); ++i)
        map[languages[i]] = base64 ? CExtension::EncodeBase64(texts[i]) : std::string(texts[i]);
    return map;
}

// One plain text under all seven language numbers, for pictures and links that do not differ by
// language. Unlike the titles, it is not encoded.
OrderedMap<int, std::string> Everywhere(const std::string& text) {
    OrderedMap<int, std::string> map;
    for (const int language : {English, Korean, French, Japanese, ChineseSimplified, ChineseTraditional, Spanish})
        map[language] = text;
    return map;
}

/// The calendar begins on the day that the server first looks at it, and runs on from there like a real one.
DateTime CalendarStart() {
    // Shared by all accounts and kept until the process ends. Because it stays fixed while the
    // clock moves on, events begin and end; taking the present day at each call would freeze every
    // event in its first state.
    static std::optional<DateTime> start;
    if (!start) start = ServerClock::StartOf(Period::Day);
    return *start;
}

// Adds the offsets to the calendar's first day. If that day is the 10th, an event of -2 and 5 runs
// from the start of the 8th to the start of the 15th.
std::pair<DateTime, DateTime> PeriodOf(const HubEvent& event) {
    const DateTime first = CalendarStart();
    return {first.AddDays(event.StartDay), first.AddDays(event.EndDay)};
}

// Appends the Z without converting anything, so the text means UTC only as far as the given time
// already is.
std::string DateText(DateTime time) { return time.ToString("yyyy-MM-dd HH:mm:ss") + "Z"; }

/// The boxes of the lucky box and the hot-time rewards taken today.
struct LuckyBoxRecord {
    // Boxes earned and not yet opened. The record declares no Lasts, unlike HotTimeRecord, so it
    // is not tied to the day.
    int Boxes = 0;
    REFLECT(LuckyBoxRecord, Boxes)
};

struct HotTimeRecord {
    // Ties the list to the day. Without it a reward taken once would stay refused on the following
    // days.
    static constexpr Period Lasts = Period::Day;
    std::vector<int> Taken;
    REFLECT(HotTimeRecord, Taken)
};

constexpr int LuckyBoxStaminaTask = 8500001;  ///< The content task that shows the stamina spent.

// Point carries the number of boxes held, so handlers call this after changing the count in order
// to send the new one.
WSEventGame LuckyBoxState(Account& account) {
    return {.Type = EVENT_GAME_TYPE::EGT_LUCKYBOX, .Step = 1, .Point = account.Get<LuckyBoxRecord>().Boxes};
}

/// Draws one row by its rate.
Row<CEventLuckyBoxTemplet> DrawLuckyBox() {
    // Picks a row with a chance of its rate over the sum of rates. With rates 70, 25 and 5 the sum
    // is 100; a roll of 80 leaves 10 after the first row and -15 after the second, so the second
    // is drawn.
    const auto rows = EventGameTables::Instance().GetEventLuckyBoxTempletList();
    int total = 0;
    for (const auto& row : rows) total += std::max(0, row->Rate);
    // Refuses an empty table as well as one whose rates are all zero or less. The last line relies
    // on this, since back() on an empty list is undefined.
    Require(total > 0, "the lucky box has no rows to draw");
    int roll = int(Random::Rules().Range(0, total));
    for (const auto& row : rows) {
        // Negative rates count as zero here just as in the sum; the two must agree or the chances
        // shift. A row of rate zero cannot be drawn, because it leaves a roll that was not yet
        // negative unchanged.
        roll -= std::max(0, row->Rate);
        if (roll < 0) return row;
    }
    // Reached only if the roll equals the total, which leaves exactly 0 after the last row.
    return rows.back();
}

}  // namespace

// An ID that is not in s_Events gives false, the same answer as for an event that is over or has
// not begun.
bool EventCalendar::IsRunning(int eventID) {
    const DateTime now = ServerClock::Now();
    return std::ranges::any_of(s_Events, [&](const HubEvent& event) {
        const auto [start, end] = PeriodOf(event);
        // The end is the first instant of EndDay, so including it adds that instant and not the
        // rest of the day.
        return event.EventID == eventID && start <= now && now <= end;
    });
}

// Looks for an event whose UI row has this type and value, then asks the overload above about its
// period. When several events share a kind, one that runs is enough.
bool EventCalendar::IsRunning(EVENT_TYPE type, int value) {
    return std::ranges::any_of(s_Events, [&](const HubEvent& event) {
        const auto row = EventTables::Instance().GetEventUITemplet(event.EventID);
        // The row is tested first because an event may have none; such an event matches no kind,
        // though the hub still lists it.
        return row && row->EventType == type && row->EventValue == value && IsRunning(event.EventID);
    });
}

void EventCalendar::RequireRunning(EVENT_TYPE type, int value) {
    Require(IsRunning(type, value), "that event is not running");
}

bool EventCalendar::JoinsBoards(Account& account) {
    // For a player created at noon on the 10th, the bound on the 11th is the start of the 10th,
    // which is not later than noon; on the 12th it is the start of the 11th, so the boards appear.
    return account.Get<ProfileRecord>().CreateTime < ServerClock::StartOf(Period::Day).AddDays(-1);
}

// Decides by the kind of board alone. The player's age and the event's period are separate
// questions, answered by JoinsBoards and IsRunning.
bool EventCalendar::OffersBoard(Account& account, int attendanceType) {
    const auto state = ACTIVITY_STATE_TYPE(account.Info().ActivityState);
    if (attendanceType == int(ATTENDANCE_TYPE::ATT_NEW)) return state == ACTIVITY_STATE_TYPE::AST_NEW;
    if (attendanceType == int(ATTENDANCE_TYPE::ATT_RETURN)) return state == ACTIVITY_STATE_TYPE::AST_RETURN;
    if (attendanceType == int(ATTENDANCE_TYPE::ATT_RUREZI_FESTIVAL)) return account.Get<FestivalCheckInRecord>().Joined;
    return true;
}

HANDLE(CWebREQ_EventUIInfo) {
    const bool boards = EventCalendar::JoinsBoards(account);
    // The UID's low 16 bits go out as the third value: 8500001 becomes -19679 and 8500002 becomes
    // -19678, so the three categories keep their rising order.
    for (const HubCategory& category : s_Categories)
        answer.MainCategoryList.push_back({category.UID, Texts(category.Title, true), int16_t(category.UID)});
    for (const HubEvent& event : s_Events) {
        const auto row = EventTables::Instance().GetEventUITemplet(event.EventID);
        // Both filters apply to check-in boards only. An event without a UI row passes them and is
        // listed without a background picture.
        if (row && row->EventType == EVENT_TYPE::ET_ATTENDANCE && !boards) continue;
        // The new and the returning players' boards are listed only to those players.
        if (row && row->EventType == EVENT_TYPE::ET_ATTENDANCE && !EventCalendar::OffersBoard(account, row->EventValue))
            continue;
        const auto [start, end] = PeriodOf(event);
        // Stays usable for the banner below, which copies its dates and IsNew, since the banner is
        // appended to a different list.
        WSEventUISubCategoryData& sub = answer.SubCategoryList.emplace_back();
        sub.SubCategoryUID = event.EventID;
        sub.MainCategoryUID = event.Category;
        sub.EventID = event.EventID;
        sub.Title = Texts(event.Title, true);
        if (row) sub.BgURL = Everywhere(row->BGImage);
        // Depends on the table and not on the present day: -2 gives 0, while -1 and the still
        // future 2 give 1, however long the server has been running.
        sub.IsNew = event.StartDay >= -1 ? 1 : 0;
        sub.StartTime = DateText(start);
        sub.EndTime = DateText(end);
        sub.Sort = event.Sort;
        sub.Status = event.Status;
        if (*event.Banner == '\0') continue;
        WSEventUIBannerCategoryData& banner = answer.BannerCategoryList.emplace_back();
        banner.BannerCategoryUID = event.EventID;
        banner.EventType = 1;
        banner.EventID = event.EventID;
        banner.Title = Texts(event.Title, true);
        banner.BannerURL = Everywhere(event.Banner);
        banner.IsNew = sub.IsNew;
        banner.StartTime = sub.StartTime;
        banner.EndTime = sub.EndTime;
        banner.Sort = event.Sort;
    }
    // The calendar's first day, not the present date. The banners and links below therefore expire
    // as the server runs on, just as the events do.
    const DateTime today = CalendarStart();
    // The fixed banners take 10 and 11, which lies between the events' banners numbered up to 8
    // and those from 13 on.
    int16_t sort = 10;
    for (const HubBanner& link : s_Banners) {
        WSEventUIBannerCategoryData& banner = answer.BannerCategoryList.emplace_back();
        banner.BannerCategoryUID = link.UID;
        banner.EventType = 1;
        banner.Title = Texts(link.Title, true);
        banner.BannerURL = Everywhere(link.Picture);
        banner.LinkURL = Everywhere(link.Link);
        banner.StartTime = DateText(today.AddDays(-3));
        banner.EndTime = DateText(today.AddDays(20));
        banner.Sort = sort++;
        banner.Content = link.Move;
    }
    for (const HubLink& link : s_Links) {
        WSEventUILinkRedDotData& entry = answer.LinkRedDotInfo.emplace_back();
        entry.RedDotUID = link.RedDotUID;
        // Filled for English alone, unlike the banners' links, which Everywhere sets for all seven
        // languages.
        entry.LinkURL[int(COption::LANGUAGE_TYPE::ENGLISH)] = link.Address;
        entry.Items = {link.Gift};
        entry.StartTime = DateText(today.AddDays(link.StartDay));
        entry.EndTime = DateText(today.AddDays(link.EndDay));
        entry.Status = 1;
    }
}

std::vector<int64_t> EventCalendar::LinksVisited(Account& account) { return account.Get<LinkVisitRecord>().Visited; }

HANDLE(CWebREQ_EventUILinkRedDotRewardReceive) {
    const int64_t uid = ReadUID(request.RedDotUID);
    const auto link = std::ranges::find(s_Links, uid, &HubLink::RedDotUID);
    // Has to come before link is used, since an unknown UID leaves it at the end of the table.
    Require(link != std::end(s_Links), "there is no such link");
    const DateTime today = CalendarStart();
    const DateTime now = ServerClock::Now();
    // Both ends are excluded here, whereas IsRunning includes them.
    Require(today.AddDays(link->StartDay) < now && now < today.AddDays(link->EndDay), "that link is not open");
    // AddOnce records the visit in the same step that tests it, so it stands after the other
    // checks; placed earlier, it would already have added a link that is then refused as closed.
    Require(AddOnce(account.Get<LinkVisitRecord>().Visited, uid), "that link has been visited");
    WSMailData mail;
    mail.MailType = MAIL_TYPE::MT_SYSTEM;
    mail.TextType = int(MAIL_TEXT_TYPE::TEMPLET);
    mail.TextID = LinkVisitMail;
    // The gift travels as the mail's attachment and is not granted here, which is why the answer
    // lists no rewards.
    mail.AttachList = {link->Gift};
    SendMail(account, std::move(mail));
}

HANDLE(CWebREQ_EventInfo) {
    // Makes the list present even when it stays empty. The step in event_dungeons.cpp that follows
    // this request appends the progress of the running event dungeons to it.
    answer.DungeonEventInfo.emplace();
    if (EventCalendar::IsRunning(EVENT_TYPE::ET_MINI_GAME, int(EVENT_GAME_TYPE::EGT_LUCKYBOX)))
        answer.EventMiniGameList.push_back(LuckyBoxState(account));
}

// The lucky box

HANDLE(CWebREQ_EventLuckyBox) {
    EventCalendar::RequireRunning(EVENT_TYPE::ET_MINI_GAME, int(EVENT_GAME_TYPE::EGT_LUCKYBOX));
    const int need = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::NEED_STAMINA_LUCKY_BOX);
    // Guards the division and the remainder below against a zero setting.
    Require(need > 0, "the lucky box needs no stamina");
    // A reference into the account's record, so taking the remainder below also stores it.
    int64_t& spent = account.Get<LuckyBoxStaminaRecord>().Spent;
    Require(spent >= need, "not enough stamina has been spent");
    // Turns all the spent stamina into boxes at once and keeps the rest. With 100 needed and 250
    // spent, the player gains 2 boxes and 50 stay. The division must come before the remainder
    // overwrites the amount.
    account.Get<LuckyBoxRecord>().Boxes += int(spent / need);
    spent %= need;
    answer.EventData = LuckyBoxState(account);
    answer.ContentTaskData = WSContentTaskData{.ContentTaskID = LuckyBoxStaminaTask, .Value = spent};
}

HANDLE(CWebREQ_EventLuckyBoxOpen) {
    EventCalendar::RequireRunning(EVENT_TYPE::ET_MINI_GAME, int(EVENT_GAME_TYPE::EGT_LUCKYBOX));
    Require(request.OpenCount >= 1 && request.OpenCount <= 10, "between one and ten boxes are opened at once");
    int& boxes = account.Get<LuckyBoxRecord>().Boxes;
    // Together with the lower bound of one above, this keeps the held count from going below zero
    // or growing through a negative request.
    Require(request.OpenCount <= boxes, "not so many boxes are held");
    boxes -= request.OpenCount;
    int grade = 0;
    // Each box is a separate draw from the full table, so one opening can give the same row
    // several times.
    for (int i = 0; i < request.OpenCount; ++i) {
        const auto row = DrawLuckyBox();
        grade = std::max(grade, row->Grade);
        account.GrantReward(row->RewardID);
    }
    // One grade stands for the whole opening, the highest drawn: grades 1, 3 and 2 give 3.
    answer.Grade = grade;
    answer.EventData = LuckyBoxState(account);
    answer.RewardList = account.RewardList();
}

AFTER(CWebREQ_MissionInfo) {
    // Sent whether or not the lucky box runs, under the same task number that the exchange of
    // stamina for boxes answers with.
    answer.ContentTaskInfo.push_back(
        {.ContentTaskID = LuckyBoxStaminaTask, .Value = account.Get<LuckyBoxStaminaRecord>().Spent});
}

// Hot-time rewards: each once a day, within its hours of the server's day.

HANDLE(CWebREQ_HotTimeReward) {
    EventCalendar::RequireRunning(EVENT_TYPE::ET_TIMEREWARD, 0);
    // Starts empty and stays so when no row has the requested ID, which the check after the loop
    // refuses.
    Row<CEventTimeRewardTemplet> row;
    for (const auto& each : EventTables::Instance().GetTimeRewardEventTemplets())
        if (each->ID == request.EventTimeRewardID) row = each;
    Require(bool(row), "there is no such hot-time reward");
    const DateTime now = ServerClock::Now();
    const DateTime today = now.Date();
    // The table's times are read as whole hours from the start of the date. A row of 12 and 14 is
    // open from 12:00 until just before 14:00. The hours must lie within one date: 22 to 24 works,
    // while 22 to 2 would put the end before the start and never open.
    const DateTime start = today.AddHours(CExtension::ParseInt(row->StartTime));
    const DateTime end = today.AddHours(CExtension::ParseInt(row->EndTime));
    Require(start <= now && now < end, "it is not that reward's hour");
    // Comes last of the checks because it marks the reward as taken; asking outside the hours
    // leaves the day's claim unused.
    Require(AddOnce(account.Get<HotTimeRecord>().Taken, row->ID), "that reward has been taken today");
    account.GrantReward(row->RewardID);
    answer.RewardList = account.RewardList();
}

AFTER(CWebREQ_UserEtc) {
    // The record keeps IDs without times, so UpdateTime is the moment of this answer and not that
    // of the claim.
    for (const int id : account.Get<HotTimeRecord>().Taken)
        answer.HotTimeRewardInfo.push_back({.HotTimeID = id, .IsReward = 1, .UpdateTime = ServerClock::NowText()});
}

namespace {

/// A player of some days, with stamina spent for two boxes and three boxes held.
const AccountState s_EventsState("events", "road", [](Account& account) {
    // Three days back is earlier than the bound in JoinsBoards, so this player is offered the
    // check-in boards.
    account.Get<ProfileRecord>().CreateTime = ServerClock::StartOf(Period::Day).AddDays(-3);
    const int need = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::NEED_STAMINA_LUCKY_BOX);
    // With 100 needed this gives 250, so an exchange yields two boxes and leaves a visible
    // remainder of 50.
    account.Get<LuckyBoxStaminaRecord>().Spent = 2 * need + need / 2;
    account.Get<LuckyBoxRecord>().Boxes = 3;
});

/// The same player taking part in the autumn festival's check-in, not yet checked in today.
const AccountState s_EventsFestival("events-festival", "events",
                                    [](Account& account) { account.Get<FestivalCheckInRecord>().Joined = true; });

/// A thousand boxes more, for counting what they hold.
const AccountState s_EventsBoxes("events-boxes", "",
                                 [](Account& account) { account.Get<LuckyBoxRecord>().Boxes += 1000; });

}  // namespace
