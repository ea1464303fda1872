/*
 * Turns what the server reports as received into popup lines, merges such lines and runs the
 * popup. The GetRewardInfo functions mostly receive new totals and show the gain over what the
 * player holds, so they must run before the inventory takes those totals in. CreateRewardInfo
 * receives the amounts themselves and uses the bundle's total to find UIDs; its piece counts need
 * the inventory to be up to date already. CombineRewardInfo and GetSumRewardDataList add up lines
 * that belong together, by different rules. GetReward then presents new heroes, the popup and
 * follow-up offers in that order.
 */
#include "ui/display/reward_lines.h"

#include "features/events/event_game_manager.h"
#include "features/guild/guild.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/model/popup_package_manager.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/wire/irregular_records.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "ui/framework/window.h"

#include <algorithm>
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "foundation/system_string.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit_directing.h"

namespace CUtilUI {

namespace {

using enum UI_REWARD_ITEM_TYPE;

/// The gain of a new total over what is held, or nothing when it is no gain.
std::optional<int64_t> GainOver(int64_t total, int64_t held) {
    // A new total of 120 over 100 held gives 20; 100 over 100, or less, gives nothing.
    if (held >= total) return std::nullopt;
    return total - held;
}

int64_t GuildMedalsHeld() { return CPlayer::Guild().GetGuildMedalCount(); }

int64_t EventGamePointHeld(EVENT_GAME_TYPE type) { return CEventGameManager::Instance().GetEventGamePoint(type); }

}  // namespace

// Appends the lines of a whole bundle, kind by kind in a fixed order. The isTotal flag concerns
// the assets only; tickets, items, pieces and guild medals are compared with what is held in
// either case.
void GetRewardInfoList(const WSRewardData& reward, RewardInfoList& lines, bool isTotal) {
    const size_t before = lines.size();
    GetRewardInfoAsset(reward.AssetList, lines, isTotal);
    for (const WSTicketData& ticket : reward.TicketList) GetRewardInfoTicket(ticket, lines);
    GetRewardInfoItems(reward.ItemList, lines);
    for (const WSCharacterData& character : reward.CharList) GetRewardInfoCharacter(character, lines);
    for (const WSCharacterPieceData& piece : reward.PieceList) GetRewardInfoCharacterPiece(piece, lines);
    for (const WSCharacterPieceData& piece : reward.CharBreakPieceList) GetRewardInfoCharacterBreakPiece(piece, lines);
    // The medal comes as a list, of which the first record is read; an empty list means no medals.
    if (!reward.GuildMedal.empty()) GetGuildMedal(reward.GuildMedal.front(), lines);
    GetLobbyCustomResource(reward.LobbyResourceList, lines);
    GetLobbyCustomFigure(reward.LobbyFigureList, lines);
    GetUserFrameList(reward.FrameList, lines);
    GetCosutme(reward.CostumeList, lines);
    GetPvpLeaguePoint(reward.PVPLeaguePoint, lines);
    GetEventGamePoint(reward.EventGamePointList, lines);
    GetAdventureLicenseTitle(reward.UserTitleList, lines);
    GetInfiltrateItem(reward.IrregularItemList, lines);

    // The popup sorts its lines by why they came, so every line takes the bundle's reason.
    for (const Shared<CUIRewardInfo>& line : lines) line->m_eRewardType = reward.RewardType;
    // The duplicate mark goes only to the lines that this call added, from the old size onwards,
    // so lines of earlier bundles keep their own.
    for (size_t i = before; i < lines.size(); ++i) lines[i]->IsDuplicateReward = reward.IsDuplicatedReward;
}

// With isTotal, 800 reported over 500 held shows 300, and an asset that has not grown is left out.
// Without it the quantity is already the gain, and 800 is shown.
void GetRewardInfoAsset(const std::vector<WSAssetData>& assets, RewardInfoList& lines, bool isTotal) {
    for (const WSAssetData& asset : assets) {
        if (asset.Quantity == 0) continue;
        int64_t value = asset.Quantity;
        if (isTotal) {
            // An asset the player has no record of yet shows its full quantity.
            if (const WSAssetData* held = CPlayer::Assets.Find(asset.AssetType)) {
                const std::optional<int64_t> gain = GainOver(asset.Quantity, held->Quantity);
                if (!gain) continue;
                value = *gain;
            }
        }
        lines.push_back(CUIRewardInfo::OfAsset(asset.AssetType, value));
    }
}

void GetRewardInfoTicket(const WSTicketData& ticket, RewardInfoList& lines) {
    // The ticket type is used as an index into the player's tickets. One outside that list is
    // dropped before it can be used.
    if (ticket.TicketType < 0 || size_t(ticket.TicketType) >= CPlayer::Tickets.size()) return;
    const std::optional<WSTicketData>& held = CPlayer::Tickets[size_t(ticket.TicketType)];
    // An empty slot counts as 0 held, so the first tickets of a kind show in full.
    if (const auto gain = GainOver(ticket.Quantity, held ? held->Quantity : 0))
        lines.push_back(CUIRewardInfo::OfTicket(TICKET_TYPE(ticket.TicketType), *gain));
}

namespace {

/// Only an item that the player holds already can leave nothing to show; a new one shows its whole count.
void AddItemLine(Shared<CUIRewardInfo> line, RewardInfoList& lines) {
    // The line arrives with the item's new total as its value. If the player holds 5 under the
    // same UID and the line says 8, it is cut to 3; if the total has not grown, no line is added.
    if (const Shared<CItem> held = CPlayer::ItemInventory().GetItem(line->m_nItemUId)) {
        if (held->Quantity >= line->m_nValue) return;
        line->m_nValue -= held->Quantity;
    }
    lines.push_back(std::move(line));
}

}  // namespace

void GetRewardInfoItem(const WSItemData& item, RewardInfoList& lines) {
    AddItemLine(CUIRewardInfo::OfItem(item), lines);
}

void GetRewardInfoItem(const WSItemNormalData& item, RewardInfoList& lines) {
    AddItemLine(CUIRewardInfo::OfItem(item), lines);
}

void GetRewardInfoItems(const std::vector<WSItemData>& items, RewardInfoList& lines) {
    for (const WSItemData& item : items) GetRewardInfoItem(item, lines);
}

void GetRewardInfoItems(const std::vector<WSItemNormalData>& items, RewardInfoList& lines) {
    for (const WSItemNormalData& item : items) GetRewardInfoItem(item, lines);
}

// Heroes are not compared with the inventory: each record gives one line with a count of 1.
void GetRewardInfoCharacter(const WSCharacterData& character, RewardInfoList& lines) {
    lines.push_back(CUIRewardInfo::OfCharacter(character));
}

void GetRewardInfoCharacterPiece(const WSCharacterPieceData& piece, RewardInfoList& lines) {
    const int held = CPlayer::CharacterInventory().GetPieceCount(piece.CharID);
    // The quantity is the new total of pieces, so only the growth is shown, and no line is made
    // when there is none.
    const auto gain = GainOver(piece.Quantity, held);
    if (!gain) return;
    // Pieces of no one in particular go to whichever hero the player chooses.
    lines.push_back(
        CUIRewardInfo::OfType(piece.CharID == 0 ? UIT_PUBLIC_PIECE : UIT_CHARACTER_PIECE, piece.CharID, *gain, false));
}

void GetRewardInfoCharacterBreakPiece(const WSCharacterPieceData& piece, RewardInfoList& lines) {
    // Break pieces are counted apart from ordinary pieces, so they need their own held count.
    const int held = CPlayer::CharacterInventory().GetBreakPieceCount(piece.CharID);
    if (const auto gain = GainOver(piece.Quantity, held))
        lines.push_back(CUIRewardInfo::OfType(UIT_CHARACTER_BREAK_PIECE, piece.CharID, *gain, false));
}

void GetGuildMedal(const WSGuildMedal& medal, RewardInfoList& lines) {
    // Compared with the guild's current medal count, so that count must not yet include the new
    // medals.
    if (const auto gain = GainOver(medal.Quantity, GuildMedalsHeld()))
        lines.push_back(CUIRewardInfo::OfAmount(UIT_GUILD_MEDAL, *gain, true));
}

void GetLobbyCustomResource(const std::vector<int>& ids, RewardInfoList& lines) {
    for (const int id : ids) {
        // This does more than describe the reward: it also adds the resource to the player's lobby
        // collection. Building the lines of one bundle a second time would add it again.
        CPlayer::LobbyCustom().AddResource(id);
        lines.push_back(CUIRewardInfo::OfType(UIT_LOBBY_CUSTOM_RESOURCE, id, 0, true));
    }
}

void GetLobbyCustomFigure(const std::vector<int>& ids, RewardInfoList& lines) {
    for (const int id : ids) {
        // Adds the figure to the player's collection as well, just as with the resources above.
        CPlayer::LobbyCustom().AddFigure(id);
        lines.push_back(CUIRewardInfo::OfType(UIT_LOBBY_CUSTOM_FIGURE, id, 0, true));
    }
}

// Only makes lines and, unlike the two lobby functions, registers nothing with the player.
void GetUserFrameList(const std::vector<WSUserFrameData>& frames, RewardInfoList& lines) {
    for (const WSUserFrameData& frame : frames)
        lines.push_back(CUIRewardInfo::OfType(UIT_FRAME, frame.FrameID, 0, false));
}

void GetCosutme(const std::vector<int>& ids, RewardInfoList& lines) {
    for (const int id : ids) lines.push_back(CUIRewardInfo::OfType(UIT_COSTUME, id, 1, false));
}

void GetCosutme(int id, RewardInfoList& lines) {
    // An ID of 0 means that no costume came, and nothing is added.
    if (id != 0) GetCosutme(std::vector{id}, lines);
}

void GetTitle(int id, RewardInfoList& lines) {
    // Here too 0 stands for no title.
    if (id != 0) lines.push_back(CUIRewardInfo::OfType(UIT_USER_TITLE, id, 1, false));
}

// A single record counts as 1, while GetInfiltrateItem takes the quantity from each record.
void GetIrregularItem(const WSIrregularInfiltrateItemData& item, RewardInfoList& lines) {
    lines.push_back(CUIRewardInfo::OfType(UIT_AT_IRREGULAR_ITEM, item.ItemID, 1, false));
}

void GetPvpLeaguePoint(int points, RewardInfoList& lines) {
    // The points are shown as they come, without comparing them with a held total. Only 0 is left
    // out.
    if (points != 0) lines.push_back(CUIRewardInfo::OfAmount(UIT_PVP_LEAGUE_POINT, points, true));
}

// Each record holds a new total. With 300 held, a total of 250 gives a line of -50, which is why
// GainOver, which drops a fall, is not used. The game's type takes the place of the item ID.
void GetEventGamePoint(const std::vector<WSEventGamePointData>& points, RewardInfoList& lines) {
    // A game's score may also fall, and the popup shows that too.
    for (const WSEventGamePointData& point : points)
        lines.push_back(CUIRewardInfo::OfType(UIT_EVENT_GAME_POINT, int(point.Type),
                                              point.Point - EventGamePointHeld(point.Type), true));
}

void GetAdventureLicenseTitle(const std::vector<WSUserTitleData>& titles, RewardInfoList& lines) {
    for (const WSUserTitleData& title : titles)
        lines.push_back(CUIRewardInfo::OfType(UIT_USER_TITLE, title.TitleID, 1, false));
}

void GetInfiltrateItem(const std::vector<WSIrregularItemData>& items, RewardInfoList& lines) {
    for (const WSIrregularItemData& item : items)
        lines.push_back(CUIRewardInfo::OfType(UIT_AT_IRREGULAR_ITEM, item.ItemID, item.Quantity, false));
}

namespace {

bool SameOptions(const WSItemData& a, const WSItemData& b) {
    // A missing list of sub options matches nothing, not even another missing one. Two empty lists
    // do match.
    if (a.OptionList != b.OptionList || !a.SubOptionList || !b.SubOptionList) return false;
    // The sub options must agree in number and order as well as in ID, level and base level.
    return std::ranges::equal(*a.SubOptionList, *b.SubOptionList, [](const WSSubOption& x, const WSSubOption& y) {
        return x.OptionID == y.OptionID && x.Level == y.Level && x.BaseLevel == y.BaseLevel;
    });
}

/// The UID that the bundle's total gives an item of these very options, or 0.
int64_t TotalItemUID(const WSItemData& item, const WSRewardData& total) {
    // Only a missing list stops the search: an item may have no sub options and still be told apart.
    if (item.OptionList.empty() || !item.SubOptionList) return 0;
    const auto same = std::ranges::find_if(total.ItemList, [&](const WSItemData& candidate) {
        return candidate.ItemID == item.ItemID && SameOptions(candidate, item);
    });
    // A result of 0 means that the item could not be found in the total by its options.
    return same != total.ItemList.end() ? same->ItemUID : 0;
}

const WSCharacterData* FindCharacter(const std::vector<WSCharacterData>& characters, int characterID) {
    const auto found =
        std::ranges::find_if(characters, [&](const WSCharacterData& c) { return c.CharID == characterID; });
    // The pointer leads into the given vector and is valid only while that vector is left
    // unchanged.
    return found != characters.end() ? &*found : nullptr;
}

}  // namespace

// Shows what one bundle brought, with its own amounts, and looks up in `total` which objects came
// out of it. `previousPieces` must hold the piece counts from before the reward, and the inventory
// those from after it.
void CreateRewardInfo(const WSRewardData& reward, const WSRewardData& total, bool first, RewardInfoList& lines,
                      const OrderedMap<int, int>& previousPieces) {
    // Every line goes through here to take the bundle's reason. The first mark is set here as well
    // and overwrites whatever the factory chose; guild medals and event points opt out of it.
    const auto add = [&](const Shared<CUIRewardInfo>& line, bool marksFirst = true) {
        line->m_eRewardType = reward.RewardType;
        line->m_bFirstReward = marksFirst && first;
        lines.push_back(line);
    };

    for (const WSAssetData& asset : reward.AssetList)
        if (asset.Quantity != 0) add(CUIRewardInfo::OfAsset(asset.AssetType, asset.Quantity));

    for (const WSItemData& item : reward.ItemList) {
        const auto line = CUIRewardInfo::OfItem(item);
        // Replaces the UID from the bundle's own record with the one from the total, or with 0
        // when no item there matches.
        line->m_nItemUId = TotalItemUID(item, total);
        add(line);
    }

    for (const WSCharacterData& character : reward.CharList) {
        // A hero listed in the total was really recruited, and the line points to that new hero by
        // UID.
        if (const WSCharacterData* recruited = FindCharacter(total.CharList, character.CharID)) {
            add(CUIRewardInfo::OfCharacter(recruited->CharUID));
            continue;
        }
        // A hero already in the company came as pieces: show what the pieces grew by.
        const int now = CPlayer::CharacterInventory().GetPieceCount(character.CharID);
        // With 40 pieces now and 10 before, the line shows 30, whatever the bundle itself says.
        const int before = previousPieces.ValueOr(character.CharID);
        add(CUIRewardInfo::OfPiece(character.CharID, int64_t(now) - before));
    }

    for (const WSRewardCharacterExpansionData& growth : reward.CharGrowthList) {
        const Row<CCharacterExpansionTemplet> expansion =
            GrowthTables::Instance().GetCharacterExpansionTemplet(growth.ExpansionID);
        // A growth is shown as the hero it belongs to. That needs both the expansion record, which
        // names the character, and that character in the total; if either is missing, the growth
        // has no line.
        if (!expansion) continue;
        const WSCharacterData* character = FindCharacter(total.CharList, expansion->CharID);
        if (!character) continue;
        add(CUIRewardInfo::OfCharacter(*character));
    }

    for (const WSCharacterPieceData& piece : reward.PieceList)
        add(CUIRewardInfo::OfPiece(piece.CharID, piece.Quantity));

    if (!reward.GuildMedal.empty())
        add(CUIRewardInfo::OfAmount(UIT_GUILD_MEDAL, reward.GuildMedal.front().Quantity, false), false);

    for (const WSEventGamePointData& point : reward.EventGamePointList)
        add(CUIRewardInfo::OfType(UIT_EVENT_GAME_POINT, int(point.Type), point.Point, false), false);
}

// Adds up lines with the same type, reason, item ID and item UID. A line without a partner is put
// in as the same shared object, not a copy, so a later sum also changes the line that `added`
// holds.
void CombineRewardInfo(const RewardInfoList& added, RewardInfoList& lines) {
    for (const Shared<CUIRewardInfo>& line : added) {
        const auto same = std::ranges::find_if(lines, [&](const Shared<CUIRewardInfo>& held) {
            return held->m_eType == line->m_eType && held->m_eRewardType == line->m_eRewardType &&
                   held->m_nItemID == line->m_nItemID && held->m_nItemUId == line->m_nItemUId;
        });
        if (same != lines.end())
            (*same)->m_nValue += line->m_nValue;
        else
            lines.push_back(line);
    }
}

namespace {

bool IsEquipmentRecord(int itemID) {
    const Row<CItemTemplet> record = ItemTables::Instance().GetItemTemplet(itemID);
    // An item without a record does not count as equipment, so its lines may be summed.
    return record && record->ItemType == ITEM_TYPE::IT_EQUIP;
}

bool MaySum(const CUIRewardInfo& held, const CUIRewardInfo& line) {
    if (held.m_eType != line.m_eType || held.m_eRewardType != line.m_eRewardType || held.m_bBonus != line.m_bBonus)
        return false;
    // A line with a UID never merges with one without, nor with one of another UID.
    if (held.m_nItemUId != line.m_nItemUId) return false;
    // Two pieces of equipment without a UID are two things, however alike.
    return line.m_eType != UIT_ITEM || held.m_nItemUId != 0 || !IsEquipmentRecord(line.m_nItemID);
}

}  // namespace

void GetSumRewardDataList(const RewardInfoList& added, RewardInfoList& lines) {
    for (const Shared<CUIRewardInfo>& line : added) {
        const auto taker = std::ranges::find_if(lines, [&](const Shared<CUIRewardInfo>& held) {
            // A UID shared by both already names one item, so the item ID matters only when there
            // is none. Two material lines without UIDs, of 3 and 4 with the same ID, become one of
            // 7, while two equal pieces of equipment without UIDs stay two lines.
            return MaySum(*held, *line) && (held->m_nItemUId != 0 || held->m_nItemID == line->m_nItemID);
        });
        if (taker != lines.end())
            (*taker)->m_nValue += line->m_nValue;
        else
            lines.push_back(line);
    }
}

std::string GetRewardNotice(const RewardInfoList& lines) {
    // One duplicate among the lines is enough for the notice. An empty list gives an empty text.
    const bool duplicate =
        std::ranges::any_of(lines, [](const Shared<CUIRewardInfo>& line) { return line->IsDuplicateReward; });
    return duplicate ? GetML("SYS_DUPLICATE_REAWRD_NOTI") : std::string();
}

// The lines and growth results are taken by value because the routine pauses at each co_await, and
// they must outlive the caller's own copies.
Routine GetReward(Handle<CUIWindow> window, [[maybe_unused]] std::string title, RewardInfoList lines,
                  std::vector<WSRewardCharacterGrowthData> growthResults) {
    // Locked until the popup has been dealt with. An empty window handle is allowed, here and at
    // the unlocking.
    if (window) window->LockWindow(true);
    bool grown = false;
    bool alternative = false;
    bool newCharacter = false;

    if (!lines.empty()) {
        std::vector<int> recruited;
        for (const Shared<CUIRewardInfo>& line : lines)
            if (line->m_eType == UIT_CHARACTER) recruited.push_back(line->m_nItemID);
        // Sorts the newcomers from the heroes who only grew: with 7 and 9 in the lines and a
        // growth result for 9, only 7 is left to be presented.
        for (const WSRewardCharacterGrowthData& result : growthResults) {
            if (result.RewardType == CHARACTER_EXPANSION_REWARD_TYPE::CRE_ASSET) alternative = true;
            if (result.RewardType != CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH) continue;
            // A hero that only grew is no newcomer to present.
            grown = true;
            std::erase(recruited, result.CharID);
        }
        if (!recruited.empty()) {
            CTaskContents contents;
            for (const int id : recruited)
                if (const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacterByID(id))
                    contents.GetCharacterList.push_back(character);
            // The notices, those of the missions that the newcomers complete too, wait until they have been presented.
            CUINoticePopup::DelayOpen = true;
            // The missions receive only the heroes found in the inventory, so the inventory must
            // already hold the newcomers when this routine starts.
            CContentTaskManager::Instance().ProcessMission(std::move(contents));
            newCharacter = true;
            if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
                co_await directing->Open(recruited, false);
            // Released only once the presentation is over, and also when there was no window to
            // present them in; otherwise the notices would stay held back.
            CUINoticePopup::DelayOpen = false;
        }

        // Growth takes precedence when both kinds of result occur. With neither, the text is empty
        // and the popup gets no message.
        const std::string_view message = grown         ? "SYS_REWARD_CHARACTER_GROWTH_DESC"
                                         : alternative ? "SYS_REWARD_CHARACTER_GROWTH_ALTERNATIVE_DESC"
                                                       : "";
        if (const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(lines, true)) {
            popup->SetTitle(CSystemString::SYS_RECEIVED_REWARD);
            if (!message.empty()) popup->SetMessage(Symbol(message));
            // Waits for the popup's result, so the top menu is refreshed and the window unlocked
            // only after that.
            co_await popup->RewardResult();
        }
        if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
    }

    // The handle is tested again because the window may have gone during the waits above.
    if (window) window->LockWindow(false);
    // Package offers follow only when there was a newcomer, and last of all, so that they do not
    // cover the reward popup.
    if (newCharacter) co_await CPopupPackageManager::Instance().OpenPackagePopup();
}

}  // namespace CUtilUI
