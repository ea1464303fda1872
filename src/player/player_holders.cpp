/*
 * Owns the account's core holders, keeps a register of the feature holders and empties both when
 * the session restarts. Core holders are made on first use and emptied by name, while feature
 * holders arrive through TrackHolder with a function that resets them. RemoveAll first works
 * through a fixed order, noting which feature holders it has emptied, then sweeps the rest of the
 * register. The list setters in between replace or update holder contents from the server's
 * records.
 */
#include "account/platform/platform_manager.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/irregular/infiltrate.h"
#include "features/shop/model/purchase_limit.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/support_event.h"
#include "foundation/system_string.h"
#include "net/system_log.h"
#include "net/wire/friend_records.h"
#include "net/wire/notice_records.h"
#include "player/attendance.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/supporter_data.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/lobby_custom.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <typeindex>

namespace {

/// One of the holders that `RemoveAll` empties by name, in its fixed order.
template <class T>
T& CoreHolder() {
    // Made on the first call and never deleted, so references stay valid even while other statics
    // are destroyed at exit. Nothing is registered here: a new core holder must be added to
    // RemoveAll by hand, or its contents outlive the session.
    static T* const holder = new T;
    return *holder;
}

// The reset function takes no argument, so an entry can be emptied without knowing the holder's
// class.
struct TrackedHolder {
    std::type_index Type;
    void (*Reset)();
};

std::vector<TrackedHolder> s_FeatureHolders;

/// Empties the feature holders of these classes that have been made, in this order, and notes them in `emptied`.
template <class... T>
void EmptyHolders(std::vector<std::type_index>& emptied) {
    // The pack becomes a list of type ids, visited in the order written by the caller. A class
    // that is not in the register is skipped, not created just to be emptied.
    for (const std::type_index type : {std::type_index(typeid(T))...}) {
        const auto held = std::ranges::find(s_FeatureHolders, type, &TrackedHolder::Type);
        if (held == s_FeatureHolders.end()) continue;
        const auto reset = held->Reset;  // emptying one holder may make another
        reset();
        // Uses `type` and not `held->Type`, because a holder added during the reset may have made
        // the vector grow and left `held` invalid.
        emptied.push_back(type);
    }
}

// Leaves the teams alone, so both callers have to deal with the deck themselves.
void RemoveCharactersAndItems() {
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().RemoveCharacterPiece();
    CPlayer::CharacterInventory().RemoveCharacterBreakPiece();
    CPlayer::ItemInventory().RemoveAll();
}

}  // namespace

// Appends without looking for an earlier entry. EmptyHolders finds only the first of a type, so
// each class should be tracked once.
void CPlayer::detail::TrackHolder(const std::type_info& type, void (*reset)()) {
    s_FeatureHolders.push_back({type, reset});
}

CCharacterInventory& CPlayer::CharacterInventory() { return CoreHolder<CCharacterInventory>(); }

CItemInventory& CPlayer::ItemInventory() { return CoreHolder<CItemInventory>(); }

CDeck& CPlayer::Deck() { return CoreHolder<CDeck>(); }

CCharacterCostume& CPlayer::CharacterCostume() { return CoreHolder<CCharacterCostume>(); }

CMailbox& CPlayer::Mailbox() { return CoreHolder<CMailbox>(); }

CAttendance& CPlayer::Attendance() { return CoreHolder<CAttendance>(); }

CLobbyCustom& CPlayer::LobbyCustom() { return CoreHolder<CLobbyCustom>(); }

// Clears before creating, so an empty list leaves no characters.
void CPlayer::SetCharacterList(const std::vector<WSCharacterData>& characters) {
    CharacterInventory().RemoveAll();
    for (const WSCharacterData& character : characters) CharacterInventory().CreateCharacter(character, false);
}

void CPlayer::CharacterPieceList(const std::vector<WSCharacterPieceData>& pieces) {
    CharacterInventory().RemoveCharacterPiece();
    CharacterInventory().CreateCharacterPiece(pieces);
}

void CPlayer::CharacterBreakPieceList(const std::vector<WSCharacterPieceData>& pieces) {
    CharacterInventory().RemoveCharacterBreakPiece();
    CharacterInventory().CreateCharacterBreakPiece(pieces);
}

void CPlayer::SetItemList(const std::vector<WSItemData>& items, const std::vector<WSItemPresetData>& presets,
                          const std::vector<WSItemPresetOrderData>& presetOrders) {
    ItemInventory().RemoveAll();
    for (const WSItemData& item : items) ItemInventory().CreateItem(item, false);
    ItemInventory().InitPresetList(presets, presetOrders);
}

// Updates instead of replacing: elements missing from the list keep what they had, and an existing
// object is changed in place, so others who share it see the new values. The map lookup adds a
// null entry for a new element, which is filled at once.
void CPlayer::SetSupporterDataList(const std::vector<WSMySupporterData>& supporters) {
    for (const WSMySupporterData& supporter : supporters) {
        Shared<CSupporterData>& held = MySupporterDic[CHARACTER_ELEMENT_TYPE(supporter.Type)];
        if (!held) held = MakeShared<CSupporterData>();
        held->Set(supporter);
    }
}

// True tells the caller that the code was dealt with here. The logout waits for the message box's
// callback and ignores which answer it brings.
bool CPlayer::OnError(int code) {
    if (SYSTEM_LOG(code) != SYSTEM_LOG::SL_USER_INFO_5) return false;

    CUIManager::Instance().NetWorkMessageBox(CSystemString::SYS_DEFAULT_NOTIFY, GetML("SYS_ACCOUNT_BLOCK_TOOLTIP"),
                                             [](bool) { CPlatformManager::Logout(true); });
    return true;
}

void CPlayer::RemoveAll() {
    SetUserUID(0);
    // SetUserUID does not touch the cooldown, so it is cleared separately.
    LastRankingReportTime = DateTime::Min();
    CurrentSideStoryID = 0;
    // Going through the setter with 0 also puts the level back to 1 and works out the next
    // threshold again.
    SetUserExp(0);

    // Collects the feature holders emptied by name, so that the sweep below does not reset them a
    // second time.
    std::vector<std::type_index> emptied;
    RemoveCharactersAndItems();
    Deck().RemoveAll();
    CharacterCostume().Release();
    Mailbox().Release();
    EmptyHolders<CFriends>(emptied);
    Attendance().Release();
    EmptyHolders<CGuild>(emptied);
    NotityInfo.Release();
    LobbyCustom().Release();
    MySupporterDic.clear();
    EmptyHolders<CWorldBoss, CPurchaseLimit, CAdventureLicense, CInfiltrate>(emptied);
    ContentSwitchList.clear();
    EmptyHolders<CRureziSettlement, CSingularity, CAnniversaryFestival, CAnniversaryEvent>(emptied);

    // The holders of the other contents are emptied too, so that the next account never sees what the last one held
    // before its own answers come. A copy, since emptying one holder may make another.
    for (const auto& [type, reset] : std::vector(s_FeatureHolders)) {
        // A guild holder emptied above is skipped here, while a tracked class that no step names,
        // such as CEventBoss, is reset. The data scheduler is held back for the last step, after
        // the others have had their turn.
        if (type == typeid(CUIDataSchedulerManager) || std::ranges::find(emptied, type) != emptied.end()) continue;
        reset();
    }
    EmptyHolders<CUIDataSchedulerManager>(emptied);
}

void CPlayer::ClearAllContainers() {
    RemoveCharactersAndItems();
    // Empties each team but keeps the team objects in the list, where RemoveAll hands the whole
    // deck to its own RemoveAll.
    for (const auto& team : Deck().CharacterDeckList) team->RemoveAll();
}
