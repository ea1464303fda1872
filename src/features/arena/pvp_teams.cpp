/*
 * Maintains two things for the arena: copies of the player's defence team, and the state of the
 * arenas run by the computer. The copies are rebuilt by CopyDefenders, whose callers differ in how
 * they dress each character: from the server's records, from what is worn now, or from the items
 * saved earlier. Changes to a defender set a mark, and UpdateDeffenceDeck sends the team while
 * that mark stands. The arenas are joined from tables, dungeon clears and the server's play
 * records. Clearing a dungeon queues the opening stories and popups, which are then handed out and
 * removed.
 */
#include "data/pvp/pvp_tables.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/player.h"
#include "ui/progression/notice_popup.h"

namespace {

// Can still be null when neither deck exists, so callers test the result.
Shared<CCharacterDeck> DefenceDeckOr(Shared<CCharacterDeck> deck) {
    return deck ? deck : CPlayer::Deck().m_PVPDefenceDeck;
}

// An arena opens with the clear of its dungeon. An id that is no number or has no record counts as
// closed.
bool IsOpenArena(const std::string& id) {
    const auto arenaID = ParseInt(id);
    if (!arenaID) return false;
    const auto arena = PvpTables::Instance().GetPVPArenaTemplet(*arenaID);
    return arena && CDungeonDataManager::Instance().IsDungeonClear(arena->ClearDungeonID);
}

}  // namespace

// The defence team as the server has it

void CPVPManager::CopyDefenders(CCharacterDeck& deck, const std::function<void(CCharacterData&)>& dress) {
    // Rebuilds the list of copies and writes the sum of their powers to `deck`. For members {11,
    // 0, 12}, the list becomes {copy of 11, null, copy of 12}, and the null keeps the empty slot
    // in its place.
    m_PVPDefenceDeckCharacterList.clear();
    int sum = 0;
    for (const int64_t uid : deck.MemberList) {
        if (uid == 0) {
            m_PVPDefenceDeckCharacterList.push_back(nullptr);
            continue;
        }
        const auto owned = CPlayer::CharacterInventory().GetCharacter(uid);
        if (!owned) continue;  // no longer the player's: the later members move up
        // The copy can be dressed differently from the owned character, which goes on changing
        // while the defence stays as saved.
        const auto copy = owned->Clone();
        // Must come before the power is read below, since the equipment put on here is meant to
        // count in the sum.
        dress(*copy);
        m_PVPDefenceDeckCharacterList.push_back(copy);
        sum += copy->BattlePower();
    }
    deck.BattlePower = sum;
}

void CPVPManager::InitPVPDefenceDeckDatas(Shared<CCharacterDeck> deck) {
    deck = DefenceDeckOr(std::move(deck));
    if (!deck) return;
    // Emptied first, because the dressing step appends to it member by member.
    m_PVPDefenceDeckUseItemDataList.clear();
    CopyDefenders(*deck, [&](CCharacterData& copy) {
        // The clone arrives with what the character wears now; that has to go before the stored
        // items are put on.
        copy.ClearEquips();
        for (const WSItemData& record : deck->UseItemDataList) {
            // The records of the whole team lie in one list, and each item finds its wearer by
            // character UID.
            if (record.CharUID != copy.UID) continue;
            const auto item = MakeShared<CItem>(record);
            copy.Equip(item);
            m_PVPDefenceDeckUseItemDataList.push_back(item);
        }
    });
}

Shared<CCharacterDeck> CPVPManager::UpdatePVPDefenceDeckDatas(bool allUpdate, Shared<CCharacterDeck> deck,
                                                              const WSPVPDeckData* data) {
    deck = DefenceDeckOr(std::move(deck));
    if (!deck) return nullptr;

    // The two modes treat the saved items in opposite ways: this one replaces them from the
    // characters, the other reads them to dress the copies.
    if (allUpdate) {
        // Saved or replaced: what the members wear now is what defends.
        m_PVPDefenceDeckUseItemDataList.clear();
        // The items are cloned, so the saved list holds objects of its own and not those the
        // characters wear.
        CopyDefenders(*deck, [&](CCharacterData& copy) {
            for (const auto& item : copy.GetEquipItems())
                if (item) m_PVPDefenceDeckUseItemDataList.push_back(item->Clone());
        });
        return deck;
    }

    // Only their growth is new; the equipment stays as it was saved.
    if (data && m_PVPDefenceDeckUseItemDataList.empty()) {
        // `data` serves just to fill an empty list; items that are already saved take precedence
        // over it.
        for (const WSItemData& record : data->ItemList)
            m_PVPDefenceDeckUseItemDataList.push_back(MakeShared<CItem>(record));
    }
    CopyDefenders(*deck, [&](CCharacterData& copy) {
        // Current equipment is removed even if nothing was saved for this member, who then defends
        // bare.
        copy.ClearEquips();
        std::vector<Shared<CItem>> worn;
        for (const auto& item : m_PVPDefenceDeckUseItemDataList)
            if (item && item->CharacterUID == copy.UID) worn.push_back(item);
        if (!worn.empty()) copy.SetEquips(worn);
    });
    return deck;
}

void CPVPManager::CheckChangePVPDeffenceDeck(int64_t characterUID) {
    const auto deck = CPlayer::Deck().m_PVPDefenceDeck;
    // A team already marked needs no search. This method sets the mark but does not take it back;
    // a successful UpdateDeffenceDeck does.
    if (IsChangeDeffenceDeck || !deck) return;
    IsChangeDeffenceDeck = std::ranges::any_of(deck->GetCharacterDataList(), [&](const auto& character) {
        return character && character->UID == characterUID;
    });
}

Routine CPVPManager::UpdateDeffenceDeck(bool allUpdate) {
    auto self = SharedFromThis();
    if (!IsChangeDeffenceDeck) co_return;
    // Rebuilt just before sending, so the request holds the present battle power. `allUpdate`
    // decides whether newly worn equipment goes along or the saved items stay.
    const auto deck = UpdatePVPDefenceDeckDatas(allUpdate);
    if (!deck) co_return;

    // The answer clears the mark; a refused update leaves the team marked as changed, to be sent again.
    if (co_await CNetwork::Request(CWebREQ_PVPDeckUpdate::From(false, false, *deck))) IsChangeDeffenceDeck = false;
}

bool CPVPManager::IsPVPDefenceDeckEquiped(int64_t itemUID) const {
    // Looks at the saved items, not at what the characters wear now, so an item that was since
    // taken off still counts as used by the defence.
    return std::ranges::any_of(m_PVPDefenceDeckUseItemDataList,
                               [&](const auto& item) { return item && item->UID == itemUID; });
}

bool CPVPManager::IsPVPDefenceDeckIncludeCharacter(int64_t characterUID) {
    // Searches the copies, where empty slots are null. A hit also sets the mark, so this is more
    // than a query: the next UpdateDeffenceDeck will send the team.
    const bool included = std::ranges::any_of(m_PVPDefenceDeckCharacterList, [&](const auto& character) {
        return character && character->UID == characterUID;
    });
    if (included) IsChangeDeffenceDeck = true;
    return included;
}

// The computer's arenas

std::vector<std::string> CPVPManager::GetNpcMatchList() { return PvpTables::Instance().GetPVPArenaIds(); }

void CPVPManager::CreateNpcArenaInfo() {
    // The list comes from fixed tables, so one build lasts until Release empties it.
    if (!NcpArenaMatchList.empty()) return;
    for (const std::string& id : GetNpcMatchList()) {
        const auto arena = PvpTables::Instance().GetPVPArenaTemplet(ParseInt(id).value_or(0));
        const auto member = arena ? PvpTables::Instance().GetPVPArenaMemberTemplet(arena->PVPArenaMemberID) : nullptr;
        if (!member) {
            Log::Warning("the arena {} has no member record", id);
            continue;
        }
        auto match = MakeShared<CMatchData>();
        // Here the user UID is the arena's id, not the member's. The enemy deck is registered
        // under that same id, and GetMatchData finds the entry by it on the computer's tab.
        match->UserUID = id;
        match->DefenderBattlePower = member->BattlePower;
        match->HeroName = member->NameIDSymbol.GetText();
        match->Tier = member->RankID;
        match->type = PVP_MATCH_TYPE::PMT_NPC;
        CPlayer::Deck().AddPVPNPCEnemyDeck(id, member->NPCCharacterIDList);
        NcpArenaMatchList.push_back(match);
    }
}

Shared<CCharacterDeck> CPVPManager::GetNpcSimpleList(const std::string& memberID) {
    const auto member = PvpTables::Instance().GetPVPArenaMemberTemplet(ParseInt(memberID).value_or(0));
    if (!member) return nullptr;
    // Registers the deck under the member's id and returns it; a member without a record gives
    // null.
    return CPlayer::Deck().AddPVPNPCEnemyDeck(memberID, member->NPCCharacterIDList);
}

bool CPVPManager::GetFirstCompleteNpcPvp(int arenaID) const {
    // A record is enough, whatever its play count. With Play at 0 this is true while
    // GetCompleteNpcPvp is false.
    return std::ranges::any_of(m_ArenaDataList, [&](const auto& arena) { return arena.ArenaID == arenaID; });
}

bool CPVPManager::GetCompleteNpcPvp(int arenaID) const {
    return std::ranges::any_of(m_ArenaDataList,
                               [&](const auto& arena) { return arena.ArenaID == arenaID && arena.Play != 0; });
}

void CPVPManager::ResetCompleteNpcPvp(int arenaID) {
    // Removes the record itself instead of setting its count to 0. An arena without a record is
    // left as it is.
    const auto found = std::ranges::find(m_ArenaDataList, arenaID, &WSPVPArenaData::ArenaID);
    if (found != m_ArenaDataList.end()) m_ArenaDataList.erase(found);
}

int CPVPManager::GetEnableNPCBattleCount() const {
    return int(std::ranges::count_if(GetNpcMatchList(), [&](const std::string& id) {
        // The open test comes first and refuses ids that are no number, so the fallback to 0 is
        // not reached for them.
        return IsOpenArena(id) && !GetCompleteNpcPvp(ParseInt(id).value_or(0));
    }));
}

// Counts open arenas whether played or not, so it is the upper bound of GetEnableNPCBattleCount.
int CPVPManager::GetMaxNPCBattleCount() { return int(std::ranges::count_if(GetNpcMatchList(), IsOpenArena)); }

void CPVPManager::SetCheckNewNpcMatch(int dungeonID) {
    // The popup list covers just the latest clear, while the stories below pile up until they are
    // taken.
    m_NoticePopupOpenArenaIdList.clear();
    for (const auto& arena : PvpTables::Instance().GetPVPArenaTemplets()) {
        if (arena->ClearDungeonID != dungeonID) continue;
        const std::pair<int, int> opening{arena->OpenScenarioID, arena->PVPArenaMemberID};
        // A dungeon cleared again while its story still waits adds neither a second story nor
        // another popup.
        if (std::ranges::find(m_PvpArenaScenarioIdList, opening) != m_PvpArenaScenarioIdList.end()) continue;
        m_PvpArenaScenarioIdList.push_back(opening);
        m_NoticePopupOpenArenaIdList.push_back(arena->PVPArenaMemberID);
    }
}

void CPVPManager::ResultCheckNewArenaOpen() {
    if (m_NoticePopupOpenArenaIdList.empty()) return;
    CUINoticePopup::Announce(NOTICE_POPUP_TYPE::PVPArena, m_NoticePopupOpenArenaIdList);
    // Emptied after the announcement, so a second call shows nothing until another dungeon opens
    // an arena.
    m_NoticePopupOpenArenaIdList.clear();
}

std::pair<int, int> CPVPManager::GetNewOpenPvpArenaScenarioData() {
    // Stories leave in the order in which they were queued. Each call removes one, so the caller
    // has to keep the pair; IsNoticeLobbyCheck stops counting them once the list is empty.
    if (m_PvpArenaScenarioIdList.empty()) return {0, 0};
    const auto first = m_PvpArenaScenarioIdList.front();
    m_PvpArenaScenarioIdList.erase(m_PvpArenaScenarioIdList.begin());
    return first;
}
