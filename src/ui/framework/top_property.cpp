// The counters of the top bar: what each kind counts, how the number is written, and the refill timer.

#include "ui/framework/top_property.h"

#include "assets/resource_manager.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/event_game_manager.h"
#include "features/guild/guild.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/ticket_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/dialogs/effection_buy.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ticket_multi_buy_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>
#include <array>

namespace {

using PPU = CUITopProperty::PLAYER_PROPERTY_UI;

/// Where the number of a kind comes from.
enum class CounterSource {
    // The default of a row that names no source; SetData then writes nothing.
    None,
    // SetData leaves these counters alone, so the text last written to them stays through a
    // refresh.
    Window,
    Asset,
    // Paid and free crystals added together; a row with just one of the two uses Asset instead.
    Crystals,
    Ticket,
    Item,
    Pieces,
    GuildMedal,
    // Counts down: the maximum less the floors already cleared.
    RemainsLoop,
    PieceDungeon,
    // Reads no quantity. SetData writes a fixed 1/1, while TimerTicketOf still ties the counter to
    // the guild raid ticket.
    Raid,
    GlobalBoard
};

// Ties a counter to the mask entry that shows it and to the place its number is read from. MaskOf,
// TimerTicketOf, SetData and the tap handler all look here, so a new kind needs a row before it
// can show or count.
struct KindRow {
    PPU kind;
    TOPMENU_MASKTYPE mask;
    CounterSource source = CounterSource::None;
    int id = 0;  ///< The asset, ticket or item.
};

// Asset and ticket types are both stored as a plain int so that one id field serves every source.
// The reader casts it back and must check the source first, or know it from the kind.
constexpr int CounterAsset(ASSET_TYPE type) { return int(type); }
constexpr int CounterTicket(TICKET_TYPE type) { return int(type); }

using enum TOPMENU_MASKTYPE;
using enum ASSET_TYPE;
using enum TICKET_TYPE;

// Searched from the front, one row per kind. A mask may repeat: the four recruit kinds share
// TT_RECRUITE_TICKET and differ in item id, so a mask can't be turned back into a single kind.
const std::array kKinds{
    KindRow{PPU::PPU_CREDIT, TT_CREDIT, CounterSource::Asset, CounterAsset(AT_GOLD)},
    KindRow{PPU::PPU_ALL_CRISTAL, TT_ALL_CRISTAL, CounterSource::Crystals},
    KindRow{PPU::PPU_FREE_CRISTAL, TT_FREE_CRISTAL, CounterSource::Asset, CounterAsset(AT_CRYSTAL_FREE)},
    KindRow{PPU::PPU_PAY_CRISTAL, TT_PAY_CRISTAL, CounterSource::Asset, CounterAsset(AT_CRYSTAL)},
    KindRow{PPU::PPU_FRIENDSHIP, TT_FRIENDSHIP, CounterSource::Asset, CounterAsset(AT_FRIENDSHIP)},
    KindRow{PPU::PPU_STAMINA, TT_STAMINA, CounterSource::Ticket, CounterTicket(TICKET_STAMINA)},
    KindRow{PPU::PPU_CHARACTER_PIECE, TT_CHARACTER_PIECE, CounterSource::Pieces},
    KindRow{PPU::PPU_TICKET_GOLD, TT_TICKET_GOLD, CounterSource::Ticket, CounterTicket(TICKET_GOLD)},
    KindRow{PPU::PPU_TICKET_EXP, TT_TICKET_EXP, CounterSource::Ticket, CounterTicket(TICKET_EXP)},
    KindRow{PPU::PPU_TICKET_WEEK, TT_TICKET_WEEK, CounterSource::Ticket, CounterTicket(TICKET_DAYOFWEEK)},
    KindRow{PPU::PPU_PVE_DAILY_BONUS, TT_PVE_DAILY_BONUS, CounterSource::Window},
    KindRow{PPU::PPU_LIMIT_SIDESTORY, TT_LIMIT_COUNT, CounterSource::Window},
    KindRow{PPU::PPU_FACILITY, TT_FACILITY, CounterSource::Asset, CounterAsset(AT_FACILITY)},
    KindRow{PPU::PPU_PVP, TT_PVP, CounterSource::Asset, CounterAsset(AT_PVP)},
    KindRow{PPU::PPU_TICKET_PVP, TT_TICKET_PVP, CounterSource::Ticket, CounterTicket(TICKET_PVP)},
    KindRow{PPU::PPU_GUILD_COIN, TT_GUILD_COIN, CounterSource::Asset, CounterAsset(AT_GUILD_COIN)},
    KindRow{PPU::PPU_GUILD_MEDAL, TT_GUILD_MEDAL, CounterSource::GuildMedal},
    KindRow{PPU::PPU_TICKET_GUILD_DUNGEON, TT_TICKET_GUILD_DUNGEON, CounterSource::Ticket,
            CounterTicket(TICKET_GUILD_DUNGEON)},
    KindRow{PPU::PPU_TICKET_GUILD_RAID, TT_TICKET_GUILD_RAID, CounterSource::Ticket, CounterTicket(TICKET_GUILD_RAID)},
    KindRow{PPU::PPU_MEMORY_STAR, TT_MEMORY_STAR, CounterSource::Asset, CounterAsset(AT_MEMORY_STAR)},
    KindRow{PPU::PPU_DEMIURGE, TT_DEMIURGE, CounterSource::Asset, CounterAsset(AT_DEMIURGE)},
    KindRow{PPU::PPU_RECRUIT_NORMAL, TT_RECRUITE_TICKET, CounterSource::Item, 1000001},
    KindRow{PPU::PPU_RECRUIT_PICKUP, TT_RECRUITE_TICKET, CounterSource::Item, 1000002},
    KindRow{PPU::PPU_LIMIT_REMAINS_LOOP, TT_LIMIT_REMAINS_LOOP, CounterSource::RemainsLoop},
    KindRow{PPU::PPU_EVENT_COIN_01, TT_EVENT_COIN_01, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_1)},
    KindRow{PPU::PPU_EVENT_COIN_02, TT_EVENT_COIN_02, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_2)},
    KindRow{PPU::PPU_EVENT_COIN_03, TT_EVENT_COIN_03, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_3)},
    KindRow{PPU::PPU_EVENT_COIN_04, TT_EVENT_COIN_04, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_4)},
    KindRow{PPU::PPU_EVENT_COIN_05, TT_EVENT_COIN_05, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_5)},
    KindRow{PPU::PPU_PVP_LEGUE, TT_PVP_LEGUE, CounterSource::Asset, CounterAsset(AT_PVP_LEAGUE_MEDAL)},
    KindRow{PPU::PPU_LIMIT_ENTER, TT_LIMIT_ENTER, CounterSource::Window},
    KindRow{PPU::PPU_ICON_TEXT, TT_ICON_TEXT, CounterSource::Window},
    KindRow{PPU::PPU_AT_EFFECTION, TT_AT_25, CounterSource::Asset, CounterAsset(AT_EFFECTION)},
    KindRow{PPU::PPU_TEXT_BTN, TT_TEXT_BTN, CounterSource::Window},
    KindRow{PPU::PPU_GIFT_01, TT_GIFT_01, CounterSource::Item, 24001},
    KindRow{PPU::PPU_GIFT_02, TT_GIFT_02, CounterSource::Item, 24002},
    KindRow{PPU::PPU_RECRUIT_SEASONAL, TT_RECRUITE_TICKET, CounterSource::Item, 1000005},
    KindRow{PPU::PPU_TOWER_COIN, TT_TOWER_COIN, CounterSource::Asset, CounterAsset(AT_TOWER_COIN)},
    KindRow{PPU::PPU_TICKET_TOWER_VERY_HARD, TT_TICKET_TOWER_VERY_HARD, CounterSource::Ticket,
            CounterTicket(TICKET_TOWER_VERY_HARD)},
    KindRow{PPU::PPU_ADVENTURE_LICENSE, TT_ADVENTURE_LICENSE, CounterSource::Asset, CounterAsset(AT_ADVENTURE_LICENSE)},
    KindRow{PPU::PPU_TICKET_IRREGULAR_CHASE, TT_TICKET_IRREGULAR_CHASE, CounterSource::Ticket,
            CounterTicket(TICKET_IRREGULAR_CHASE)},
    KindRow{PPU::PPU_INFILTRATE, TT_INFILTRATE, CounterSource::Asset, CounterAsset(AT_IRREGULAR_INFILTRATE)},
    KindRow{PPU::PPU_MONAD_GATE_ARTIFACT_ASSET_1, TT_MONAD_GATE_ARTIFACT_ASSET_1, CounterSource::Asset,
            CounterAsset(AT_MONAD_GATE_ARTIFACT_ASSET_1)},
    KindRow{PPU::PPU_MONAD_GATE_ENHANCE_ASSET_1, TT_MONAD_GATE_ENHANCE_ASSET_1, CounterSource::Asset,
            CounterAsset(AT_MONAD_GATE_ENHANCE_ASSET_1)},
    KindRow{PPU::PPU_LIMIT_ENTER_ADD, TT_LIMIT_ENTER_ADD, CounterSource::PieceDungeon},
    KindRow{PPU::PPU_EVENT_COIN_06, TT_EVENT_COIN_06, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_6)},
    KindRow{PPU::PPU_SPECIAL_TICKET_GUILD_RAID, TT_SPECIAL_TICKET_GUILD_RAID, CounterSource::Raid},
    KindRow{PPU::PPU_RECRUIT_EQUIP, TT_RECRUITE_TICKET, CounterSource::Item, 1000007},
    KindRow{PPU::PPU_EVENT_GAME_01, TT_EVENT_GAME_01, CounterSource::Asset, CounterAsset(AT_EVENT_MINI_GAME)},
    KindRow{PPU::PPU_EVENT_GLOBAL, TT_EVENT_GLOBAL, CounterSource::GlobalBoard},
    KindRow{PPU::PPU_RESEARCH, TT_RESEARCH, CounterSource::Asset, CounterAsset(AT_RESEARCH)},
    KindRow{PPU::PPU_ALWAYS_EVENT_COIN_1, TT_ALWAYS_EVENT_COIN_1, CounterSource::Asset,
            CounterAsset(AT_ALWAYS_EVENT_COIN_1)},
    KindRow{PPU::PPU_ALWAYS_EVENT_COIN_2, TT_ALWAYS_EVENT_COIN_2, CounterSource::Asset,
            CounterAsset(AT_ALWAYS_EVENT_COIN_2)},
    KindRow{PPU::PPU_ALWAYS_EVENT_COIN_3, TT_ALWAYS_EVENT_COIN_3, CounterSource::Asset,
            CounterAsset(AT_ALWAYS_EVENT_COIN_3)},
    KindRow{PPU::PPU_ALWAYS_EVENT_COIN_4, TT_ALWAYS_EVENT_COIN_4, CounterSource::Asset,
            CounterAsset(AT_ALWAYS_EVENT_COIN_4)},
    KindRow{PPU::PPU_EVENT_COIN_NORMAL, TT_EVENT_COIN_NORMAL, CounterSource::Asset, CounterAsset(AT_EVENT_COIN_NORMAL)},
    KindRow{PPU::PPU_EVENT_BOSS_COIN, TT_EVENT_BOSS_COIN, CounterSource::Asset, CounterAsset(AT_EVENT_BOSS_COIN)},
    KindRow{PPU::PPU_WORLD_BOSS_COIN, TT_WORLD_BOSS_COIN, CounterSource::Asset, CounterAsset(AT_WORLD_BOSS_COIN)},
    KindRow{PPU::PPU_TICKET_FARMING, TT_TICKET_FRAMING, CounterSource::Ticket, CounterTicket(TICKET_FARMING)},
    KindRow{PPU::PPU_PVP_REAL, TT_PVP_REAL, CounterSource::Asset, CounterAsset(AT_PVP_REAL)},
};

// Gives null for a kind without a row. Otherwise the pointer leads into the constant table and
// stays valid for the whole run.
const KindRow* FindKind(PPU kind) {
    const auto row = std::ranges::find(kKinds, kind, &KindRow::kind);
    return row == kKinds.end() ? nullptr : &*row;
}

/// The ticket kinds whose maximum a hot time raises.
bool IsHotTimeTicket(PPU kind) {
    // A kind added here also needs a Ticket row in kKinds: UpdateMaxProperty uses the result of
    // FindKind for these kinds without a null check and reads its id as a ticket.
    switch (kind) {
        case PPU::PPU_TICKET_GOLD:
        case PPU::PPU_TICKET_EXP:
        case PPU::PPU_TICKET_WEEK:
        case PPU::PPU_TICKET_GUILD_DUNGEON:
        case PPU::PPU_TICKET_GUILD_RAID:
        case PPU::PPU_TICKET_TOWER_VERY_HARD:
        case PPU::PPU_TICKET_FARMING: return true;
        default: return false;
    }
}

// A ticket without a restore entry gives 0, which CountText takes as "no maximum" and so writes
// the count alone.
int RestoreMax(TICKET_TYPE ticket) {
    const auto restore = DungeonGroupTables::Instance().GetTicketRestoreTemplet(ticket);
    return restore ? restore->MaxQuantity : 0;
}

// An item the player doesn't have gives a null entry and counts as 0.
int64_t ItemCount(int templetId) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItemFromTempleteID(templetId);
    return item ? item->Quantity : 0;
}

/// The currencies whose tap opens their own card.
struct InfoCard {
    PPU kind;
    UI_REWARD_ITEM_TYPE item;
};

using enum UI_REWARD_ITEM_TYPE;

// OnBtnEvent reads the id of the kind's row as an asset, so a kind listed here must have an Asset
// row in kKinds. Kinds with their own case in that switch never get as far as this table.
constexpr InfoCard kInfoCards[] = {
    {PPU::PPU_FRIENDSHIP, UIT_FRIENDSHIP},
    {PPU::PPU_PVP, UIT_PVP},
    {PPU::PPU_MEMORY_STAR, UIT_MEMORY_STAR},
    {PPU::PPU_EVENT_COIN_01, UIT_EVENT_COIN1},
    {PPU::PPU_EVENT_COIN_02, UIT_EVENT_COIN2},
    {PPU::PPU_EVENT_COIN_03, UIT_EVENT_COIN3},
    {PPU::PPU_EVENT_COIN_04, UIT_EVENT_COIN4},
    {PPU::PPU_EVENT_COIN_05, UIT_EVENT_COIN5},
    {PPU::PPU_EVENT_COIN_06, UIT_EVENT_COIN6},
    {PPU::PPU_PVP_LEGUE, UIT_PVP_LEAGUE_MEDAL},
    {PPU::PPU_ADVENTURE_LICENSE, UIT_ADVENTRUE_LICENSE},
    {PPU::PPU_RESEARCH, UIT_RESEARCH},
    {PPU::PPU_ALWAYS_EVENT_COIN_1, UIT_ALWAYSEVENT_COIN1},
    {PPU::PPU_ALWAYS_EVENT_COIN_2, UIT_ALWAYSEVENT_COIN2},
    {PPU::PPU_ALWAYS_EVENT_COIN_3, UIT_ALWAYSEVENT_COIN3},
    {PPU::PPU_ALWAYS_EVENT_COIN_4, UIT_ALWAYSEVENT_COIN4},
    {PPU::PPU_EVENT_COIN_NORMAL, UIT_EVENT_COIN_NORMAL},
    {PPU::PPU_EVENT_BOSS_COIN, UIT_EVENT_BOSS_COIN},
    {PPU::PPU_WORLD_BOSS_COIN, UIT_WORLD_BOSS_COIN},
    {PPU::PPU_PVP_REAL, UIT_PVP_REAL},
};

}  // namespace

// A kind without a row gets TT_NONE.
TOPMENU_MASKTYPE CUITopProperty::MaskOf(PLAYER_PROPERTY_UI kind) {
    const KindRow* row = FindKind(kind);
    return row ? row->mask : TT_NONE;
}

// Names the ticket whose refill timer the counter follows, or nothing when it has no timer.
// OnEnable and OnDisable both ask here, so they agree on the ticket.
std::optional<TICKET_TYPE> CUITopProperty::TimerTicketOf(PLAYER_PROPERTY_UI kind) {
    // This kind's source is Raid and its row holds no ticket id, so the check on the source below
    // would leave it without a timer.
    if (kind == PPU::PPU_SPECIAL_TICKET_GUILD_RAID) return TICKET_GUILD_RAID;
    const KindRow* row = FindKind(kind);
    if (!row || row->source != CounterSource::Ticket) return std::nullopt;
    return TICKET_TYPE(row->id);
}

// Goes by the direction of the step and is true while the count still has to run, not once it has
// arrived. With target 200 and step 100, a current of 199.5 gives true and 200 gives false. A step
// of 0 gives false, so a count without a change ends at once.
bool CUITopProperty::IsTargetValue(int64_t target, double current, int64_t step) {
    if (step > 0) return current < double(target);
    if (step < 0) return current > double(target);
    return false;
}

// A maximum takes precedence over the short form: 5 with a maximum of 10 reads "5/10" whatever
// shortForm says. The cap below applies only to plain numbers without a maximum.
std::string CUITopProperty::CountText(int64_t value, int64_t max, bool shortForm) {
    if (max != 0) return Format("{0:N0}/{1:N0}", value, max);
    if (shortForm) return CExtension::ToShortString(value);
    // Limits the width of the number: 99,999,999 is still written in full, while 100,000,000 and
    // above read "99,999,999+".
    if (value >= 100'000'000) return Format("{0:N0}+", 99'999'999);
    return Format("{0:N0}", value);
}

void CUITopProperty::OnCreated() {
    // The gold counter takes its tap from the bar's template.
    if (m_Button && m_PropertyType != PPU::PPU_CREDIT) m_Button->OnClick.Add(Guard([this] { OnBtnEvent(); }));
    // Fills in the maximum and the number as well, because InitProperty leads through
    // UpdateMaxProperty to SetData.
    InitProperty();
}

// Subscribes to the refill timer for as long as the counter is enabled; OnDisable takes the
// subscription back with the handle kept in m_TicketTimer. Kinds without a ticket subscribe to
// nothing.
void CUITopProperty::OnEnable() {
    if (const auto ticket = TimerTicketOf(m_PropertyType); ticket && !CTicketManager::IsNull()) {
        m_TicketTimer = CTicketManager::Instance()->AddUpdateEvent(
            *ticket, Guard([this](const CTicketManager::CGameTicket& entry, bool restored) {
                // The restored flag is passed on because the number has to be read again only when
                // a ticket has come back, not on each tick of the clock.
                UpdateTicketProperty(entry.TicketType, restored);
            }));
    }
}

// Works out the ticket again from m_PropertyType, so the type must not change while the counter is
// enabled; otherwise the removal would go to another ticket than the one subscribed to.
void CUITopProperty::OnDisable() {
    if (const auto ticket = TimerTicketOf(m_PropertyType); ticket && !CTicketManager::IsNull())
        CTicketManager::Instance()->RemoveUpdateEvent(*ticket, m_TicketTimer);
    // Cleared even when the ticket manager no longer exists, so no stale handle is left for the
    // next OnEnable.
    m_TicketTimer = {};
}

void CUITopProperty::OnDestroy() { m_TicketTimer = {}; }

void CUITopProperty::SetVisible(const TopMenuMask& mask) { VisibleCheck(mask, MaskOf(m_PropertyType)); }

// Shows the counter when the mask holds its type. A type below 1 stays hidden even if the mask
// contains it.
void CUITopProperty::VisibleCheck(const TopMenuMask& mask, TOPMENU_MASKTYPE type) {
    const bool shown = int(type) >= 1 && mask.contains(type);
    // Comes before SetData because SetCount rolls the number only on a node that is active in the
    // tree.
    GetNode()->SetActive(shown);
    // A hidden counter isn't refreshed here; it reads its value when it is next shown.
    if (shown) SetData();
}

// Runs its body once, from OnCreated or from the first SetData, whichever comes first.
void CUITopProperty::InitProperty() {
    if (m_bInit) return;
    // Must be set before UpdateMaxProperty: that ends in SetData, which calls InitProperty again,
    // and without the flag the two would call each other without end.
    m_bInit = true;
    // Room for a time such as "00:05:07", so that the ticks of the refill timer can reuse one
    // buffer.
    m_strNextTime.reserve(16);
    UpdateMaxProperty();
}

// The maximum of the account level plus what active buffs add: 100 from the level and 20 from a
// buff give 120. A level without an entry adds 0.
int64_t CUITopProperty::StaminaMax() const {
    const auto level = GrowthTables::Instance().GetExpAccountTemplet(CPlayer::UserLevel());
    return (level ? level->MaxStamina : 0) + CBuffSystemManager::Instance().GetEnableMaxEntranceCount(TICKET_STAMINA);
}

// Works out m_MaxValue for the kinds that have one and then redraws. Other kinds keep the value
// they had. It has to run again when a hot time starts or ends, since SetData recomputes the
// maximum for stamina alone.
void CUITopProperty::UpdateMaxProperty() {
    const PPU kind = m_PropertyType;
    if (kind == PPU::PPU_FRIENDSHIP) {
        m_MaxValue = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FRIEND_POINT_MAX_LIMIT);
    } else if (kind == PPU::PPU_STAMINA) {
        m_MaxValue = StaminaMax();
    } else if (IsHotTimeTicket(kind)) {
        const auto ticket = TICKET_TYPE(FindKind(kind)->id);
        const int bonus = CBuffSystemManager::Instance().GetEnableHotTimeEntranceCount(ticket);
        // The mark goes on and off with the bonus, so a run after the hot time has ended also
        // removes it.
        SetBuffMark(bonus > 0);
        // With a restore maximum of 3 and a hot-time bonus of 2, the counter reads "out of 5".
        m_MaxValue = RestoreMax(ticket) + bonus;
    } else if (kind == PPU::PPU_TICKET_PVP || kind == PPU::PPU_TICKET_IRREGULAR_CHASE) {
        // These two tickets use the restore maximum alone, without a hot-time bonus or a buff
        // mark.
        m_MaxValue = RestoreMax(TICKET_TYPE(FindKind(kind)->id));
    } else if (kind == PPU::PPU_LIMIT_REMAINS_LOOP) {
        m_MaxValue = CPveRemainsDataManager::GetLoopMaxQuantity();
    }
    // Writes the number again so that the new maximum shows at once.
    SetData();
}

// Reads the current number from the source named in the kind's row and writes it. It is the common
// refresh: showing the counter, a restored ticket and a changed maximum all end here.
void CUITopProperty::SetData() {
    // On a first call this passes through UpdateMaxProperty and back into SetData once, so
    // m_MaxValue is set before the code below uses it.
    InitProperty();
    const KindRow* row = FindKind(m_PropertyType);
    if (!row) return;

    const PPU kind = m_PropertyType;
    switch (row->source) {
        case CounterSource::None:
        case CounterSource::Window: return;
        case CounterSource::Asset: {
            const int64_t value = CPlayer::GetAssetQuantity(ASSET_TYPE(row->id));
            if (kind == PPU::PPU_FRIENDSHIP) {
                // A refresh turns off the effect that ShowEffect turned on, so an effect meant to
                // be seen has to be started after the refresh.
                if (m_EffectObject) m_EffectObject->SetActive(false);
                // The one asset written with its limit, as "held/limit".
                SetCount(value, m_MaxValue, true, false);
            } else {
                // Gold alone uses the short form; the tooltip of OnLongClick gives its full
                // amount.
                SetCount(value, 0, true, kind == PPU::PPU_CREDIT);
            }
            return;
        }
        case CounterSource::Crystals:
            // 300 paid and 1,200 free crystals are written as 1,500.
            SetCount(CPlayer::GetAssetQuantity(AT_CRYSTAL) + CPlayer::GetAssetQuantity(AT_CRYSTAL_FREE), 0, true,
                     false);
            return;
        case CounterSource::Ticket: {
            const auto ticket = TICKET_TYPE(row->id);
            // Without an entry for this ticket the counter keeps the text it has.
            if (kind == PPU::PPU_TICKET_TOWER_VERY_HARD && !CPlayer::Tickets.at(size_t(ticket))) return;
            // The account level and the buffs can change between refreshes, so the stamina maximum
            // is worked out each time instead of relying on the last UpdateMaxProperty.
            if (kind == PPU::PPU_STAMINA) m_MaxValue = StaminaMax();
            if (kind == PPU::PPU_TICKET_GUILD_RAID) SetIconImage(CUICommonSprites::GetIcon(ticket));
            // Tickets are written at once; the rolling count is for assets, items and the other
            // plain amounts.
            SetCount(CPlayer::GetTicketQuantity(ticket), m_MaxValue, false, false);
            return;
        }
        case CounterSource::Item: SetCount(ItemCount(row->id), 0, true, false); return;
        case CounterSource::Pieces: SetCount(CPlayer::CharacterInventory().GetPieceCount(0), 0, true, false); return;
        case CounterSource::GuildMedal: SetCount(CPlayer::Guild().GetGuildMedalCount(), 0, true, false); return;
        case CounterSource::GlobalBoard:
            SetCount(CEventGameManager::Instance().GetEventGamePoint(EVENT_GAME_TYPE::EGT_GLOBAL), 0, true, false);
            return;
        case CounterSource::RemainsLoop:
            // The text counts down: with a maximum of 10 and 3 floors cleared it is given 7 and
            // 10.
            SetFormatCount(GetML("SYS_REMAINS_LOOP_PLAY_COUNT"),
                           m_MaxValue - CPveRemainsDataManager::Instance().GetClearLoopFloorCount(), m_MaxValue);
            return;
        case CounterSource::PieceDungeon:
            SetFormatCount(GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT"), CPlayer::GetRemainPieceDungeonPlayCount(),
                           CDungeonDataManager::GetPieceDungeonMaxQuantity());
            return;
        case CounterSource::Raid:
            SetIconImage(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON,
                                                                 "CM_TopMenu_Ticket_Raid_Turn"));
            // A constant 1 of 1, which also fills the slider if there is one.
            SetCount(1, 1, false, false);
            return;
    }
}

// Writes the number at once or lets it roll from the old value to the new one. It rolls only when
// asked to and while the node is active in the tree.
void CUITopProperty::SetCount(int64_t value, int64_t max, bool animate, bool shortForm) {
    // From 0 there is no roll. Going from 0 to 500 sets the start to 500, so CoCount finds a step
    // of 0 and writes 500 straight away. This also keeps a counter from running up from 0 when it
    // is first filled.
    if (m_nCurrentValue == 0) m_nCurrentValue = value;
    // A count still running goes on: every count takes the same time, so the newest one ends last.
    if (GetNode()->IsActiveInTree() && animate) {
        // m_nCurrentValue isn't moved here; CoCount needs the old value as its start and stores
        // the target when it is done.
        Run(CoCount(Handle<CUITopProperty>(this), value, max, shortForm));
        return;
    }
    m_nCurrentValue = value;
    WriteCount(value, max, shortForm);
}

// Rolls the number towards the target in a time that doesn't depend on the distance. From 100 to
// 200 the step is 100 and the rate 50, and each frame adds 50 × 5 × delta; the target is reached
// once the deltas add up to 0.4. A step of 5,000 takes just as long.
Routine CUITopProperty::CoCount(Handle<CUITopProperty> self, int64_t target, int64_t max, bool shortForm) {
    const int64_t start = self->m_nCurrentValue;
    const int64_t step = target - start;
    const double rate = double(step) * 0.5;
    double current = double(start);
    while (IsTargetValue(target, current, step)) {
        co_await EndOfFrame();
        current += rate * Time::Delta() * 5;
        // The fraction is cut off for display only; current keeps it, so small steps at a high
        // frame rate still add up.
        self->WriteCount(int64_t(current), max, shortForm);
    }
    // The last frame can overshoot, as the sum rarely lands on the target. The exact value is
    // stored and written right after the loop, with no wait in between, so the overshoot doesn't
    // stay on screen.
    self->m_nCurrentValue = target;
    self->WriteCount(target, max, shortForm);
}

// Text and slider are written together so that the bar moves along with a rolling number.
void CUITopProperty::WriteCount(int64_t value, int64_t max, bool shortForm) {
    SetCountText(value, max, shortForm);
    SetCountSlider(value, max);
}

void CUITopProperty::SetCountText(int64_t value, int64_t max, bool shortForm) {
    m_CountText->SetText(CountText(value, max, shortForm));
}

// For translated texts with their own placeholders: number 0 receives the value already written
// out as text, number 1 the bare maximum.
void CUITopProperty::SetCountText(const std::string& format, int64_t value, int64_t max) {
    m_CountText->SetText(Format(format, FormatValue(value, "N0"), max));
}

// Writes without rolling, but still records the value so that a later SetCount starts from what is
// shown.
void CUITopProperty::SetFormatCount(const std::string& format, int64_t value, int64_t max) {
    m_nCurrentValue = value;
    SetCountText(format, value, max);
    SetCountSlider(value, max);
}

// The share is kept between 0 and 1, so 12 of 10, possible when a count exceeds its maximum, gives
// a full bar. The division is done in double and narrowed afterwards.
void CUITopProperty::SetCountSlider(int64_t value, int64_t max) {
    if (!m_SliderBar) return;
    // Without a maximum there is nothing to fill towards: an empty bar, not the quotient of a division by 0.
    m_SliderBar->SetValue(max > 0 ? std::clamp(float(double(value) / double(max)), 0.0f, 1.0f) : 0.0f);
}

// The icon is an optional part, like the buff mark and the slider; a counter without it ignores
// the call.
void CUITopProperty::SetIconImage(Shared<Sprite> sprite) {
    if (m_IconImg) m_IconImg->SetSprite(std::move(sprite));
}

void CUITopProperty::SetBuffMark(bool shown) {
    if (m_BuffEventObject) m_BuffEventObject->SetActive(shown);
}

// Only hides the refill time, when the ticket is full; showing it again is left to
// UpdateTicketProperty.
void CUITopProperty::SetVisibleTicketNextTimeText(TICKET_TYPE ticket) {
    if (!m_NextTimeText || CTicketManager::IsNull()) return;
    const auto entry = CTicketManager::Instance()->GetTicket(ticket);
    if (entry && entry->IsMaxQuantity()) m_NextTimeText->GetNode()->Parent()->SetActive(false);
}

// The handler of the ticket timer: it shows the time to the next refill, hides it for a full
// ticket, and redraws the count when one has been restored.
void CUITopProperty::UpdateTicketProperty(TICKET_TYPE ticket, bool restored) {
    if (!m_NextTimeText || CTicketManager::IsNull()) return;
    const auto entry = CTicketManager::Instance()->GetTicket(ticket);
    if (!entry) return;

    // The parent is switched rather than the text itself, so whatever else stands in that row goes
    // with it.
    const Handle<Node> row = m_NextTimeText->GetNode()->Parent();
    const bool full = entry->IsMaxQuantity();
    // The state is compared first, so the node is switched on a change and not on each tick.
    if (full && row->IsActive()) row->SetActive(false);
    if (!full && !row->IsActive()) row->SetActive(true);

    // Tested after the switch above, so a row that has just appeared gets its time in the same
    // call and a hidden one costs no formatting.
    if (m_NextTimeText->GetNode()->IsActiveInTree()) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        // A refill time already past gives zero instead of a negative span, so the clock stops at
        // 00:00:00 until the ticket entry moves on.
        const TimeSpan remaining = entry->NextTime > now ? entry->NextTime - now : TimeSpan();
        // Clearing keeps the memory reserved in InitProperty.
        m_strNextTime.clear();
        m_strNextTime += Format("{0:D2}:{1:D2}:{2:D2}", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
        m_NextTimeText->SetText(m_strNextTime);
    }
    if (restored) SetData();
}

void CUITopProperty::ShowEffect() {
    if (!m_EffectObject) return;
    // Switched off first, since activating a node that is already active changes nothing; this way
    // the effect starts from the beginning on each call.
    m_EffectObject->SetActive(false);
    m_EffectObject->SetActive(true);
}

// Sends a tap to the place that belongs to the kind: a shop tab, a ticket purchase, a popup of its
// own or, by default, the currency's card.
void CUITopProperty::OnBtnEvent() {
    switch (m_PropertyType) {
        case PPU::PPU_CREDIT: CUIManager::MoveWindow(MENU_STATE::SHOP, int(SHOP_TAB_TYPE::GOODS), false); return;
        case PPU::PPU_ALL_CRISTAL:
        case PPU::PPU_FREE_CRISTAL:
        case PPU::PPU_PAY_CRISTAL: CUIManager::MoveWindow(MENU_STATE::SHOP, int(SHOP_TAB_TYPE::CRYSTAL), false); return;
        case PPU::PPU_STAMINA: SetOpenBuyTicketPopup(TICKET_STAMINA); return;
        case PPU::PPU_TICKET_GOLD: SetOpenBuyTicketPopup(TICKET_GOLD); return;
        case PPU::PPU_TICKET_EXP: SetOpenBuyTicketPopup(TICKET_EXP); return;
        case PPU::PPU_TICKET_WEEK: SetOpenBuyTicketPopup(TICKET_DAYOFWEEK); return;
        case PPU::PPU_TICKET_PVP: SetOpenBuyTicketPopup(TICKET_PVP); return;
        case PPU::PPU_TICKET_FARMING: SetOpenBuyTicketPopup(TICKET_FARMING); return;
        case PPU::PPU_CHARACTER_PIECE:
            CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenPublicPiece(
                CPlayer::CharacterInventory().GetPieceCount(0));
            return;
        case PPU::PPU_AT_EFFECTION: OpenEffectionBuy(); return;
        case PPU::PPU_LIMIT_ENTER_ADD:
            if (const auto popup = CUIManager::Instance().GetUI<CUITicketMultiBuyPopUp>())
                popup->Open(CUITicketMultiBuyPopUp::MULTI_BUY_TYPE::DUNGEON_PIECE);
            return;
        case PPU::PPU_EVENT_GLOBAL: {
            const Shared<CEventGameData> game =
                CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_GLOBAL);
            // Without data for the global event game there are no points to show, and the tap does
            // nothing.
            if (!game) return;
            CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenEventGame(
                CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(UI_REWARD_ITEM_TYPE::UIT_EVENT_GAME_POINT,
                                                                     game->CurrentPoint, EVENT_GAME_TYPE::EGT_GLOBAL));
            return;
        }
        default: {
            // The card of the currency, with what the player holds of it.
            const auto card = std::ranges::find(kInfoCards, m_PropertyType, &InfoCard::kind);
            const KindRow* row = FindKind(m_PropertyType);
            // A kind without a card, such as PPU_FACILITY, ignores the tap.
            if (card == std::end(kInfoCards) || !row) return;
            const int64_t held = CPlayer::GetAssetQuantity(ASSET_TYPE(row->id));
            if (const Shared<CUIDisplayItem> item =
                    CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(card->item, held))
                CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Open(item);
            return;
        }
    }
}

void CUITopProperty::OpenEffectionBuy() {
    // Once the shop is known, the offer is counted at once.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false, [](const SchedulerList&) {
        // The callback captures nothing and fetches the manager itself, so it doesn't depend on
        // this counter still existing when the shop data arrives.
        CUIManager& ui = CUIManager::Instance();
        // An empty list means nothing is left to buy, so a message takes the place of an empty
        // popup.
        if (CUtilUI::GetEffectionBuyList()->empty()) {
            ui.MessageBox(GetML("SYS_EFFECTION_BUY_MAX"));
        } else if (const Handle<CUIEffectionBuy> popup = ui.GetUI<CUIEffectionBuy>()) {
            popup->OpenUI();
        }
    });
}

void CUITopProperty::SetOpenBuyTicketPopup(TICKET_TYPE ticket) {
    // One action for every counter: a pre-battle screen under the bar checks its start button again.
    static const std::function<void()> afterPurchase = [] {
        // Looked up when the purchase is done, not when the popup opens, so it acts on the window
        // that is in use at that moment. With no window, or one without a CUIDungeonTeam, nothing
        // happens.
        const Handle<CUIWindow> window = CUIManager::Instance().GetCurrentUsedSubWindow();
        if (const Handle<CUIDungeonTeam> team = window ? window->GetComponent<CUIDungeonTeam>() : nullptr)
            team->RefreshStartButtonByTopmenuCharge();
    };
    if (const Handle<CUIBuyTicketPopup> popup = CUIManager::Instance().GetUI<CUIBuyTicketPopup>())
        popup->Open(ticket, afterPurchase);
}

// Opens the gold tooltip; other kinds, and a counter without a tooltip object, ignore a long
// press.
void CUITopProperty::OnLongClick() {
    if (m_PropertyType != PPU::PPU_CREDIT || !m_TooltipObject) return;
    CUIManager& ui = CUIManager::Instance();
    // The open bar is told which tooltip is showing; OnClickTooltip clears the entry again.
    if (ui.m_UITopMenu && ui.m_UITopMenu->IsOpen) ui.m_UITopMenu->m_PropertyTooltipObject = m_TooltipObject;
    m_TooltipObject->SetActive(true);
    if (m_TooltipText) {
        // Two lines: the description of gold and the full amount held, which the short form on the
        // counter doesn't give.
        m_TooltipText->SetText(Format("{0}\n{1}", GetML("SYS_DISC_ASSET_GOLD"),
                                      GetML("SYS_MY_RESERVES", FormatValue(CPlayer::GetAssetQuantity(AT_GOLD), "N0"))));
    }
}

void CUITopProperty::OnClickTooltip() {
    if (m_TooltipObject) m_TooltipObject->SetActive(false);
    CUIManager& ui = CUIManager::Instance();
    // Keeps the bar from pointing to a tooltip that is already closed.
    if (ui.m_UITopMenu && ui.m_UITopMenu->IsOpen) ui.m_UITopMenu->m_PropertyTooltipObject = nullptr;
}

// The base writes the counter's main number, which may roll; the paid and free amounts below are
// written at once. Both texts are used without a check, so they have to be assigned.
void CUITopPropertyAllGem::SetData() {
    CUITopProperty::SetData();
    m_Crystal->SetText(Format("{0:N0}", CPlayer::GetAssetQuantity(AT_CRYSTAL)));
    m_CrystalFree->SetText(Format("{0:N0}", CPlayer::GetAssetQuantity(AT_CRYSTAL_FREE)));
}

// Each time the counter is enabled the panel with the two amounts starts closed, even if it was
// open when the counter was disabled.
void CUITopPropertyAllGem::OnEnable() {
    CUITopProperty::OnEnable();
    m_CrystalCountObj->SetActive(false);
}

void CUITopPropertyAllGem::OnClickCrystalOpen() { m_CrystalCountObj->SetActive(true); }

void CUITopPropertyAllGem::OnClickCrystalClose() { m_CrystalCountObj->SetActive(false); }

void CUITopPropertyAllGem::OnClickShop() {
    // Uses the common tap action, which for the crystal kinds opens the shop at its crystal tab,
    // and then closes the panel so that it isn't left open over the shop.
    OnBtnEvent();
    m_CrystalCountObj->SetActive(false);
}
