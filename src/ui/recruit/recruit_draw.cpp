// A draw of the recruit window, from its button to the grid of what came.

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/json.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/random.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/recruit/recruit_payment.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/rewards.h"
#include "scenes/event_log_manager.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_lists.h"
#include "ui/display/item_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit.h"
#include "ui/recruit/recruit_confirm_popup.h"
#include "ui/recruit/recruit_demiurge.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_equipment.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

using enum RECRUIT_TYPE;
using enum RECRUIT_BUY_TYPE;

bool Holds(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

// Picks the mileage whose icon, name and amount OpenSlotCoroutine shows under the results. Four
// seasonal and festival types share one mileage, and a type not named here falls to the common
// AT_MILEAGE, so a new banner type with a mileage of its own needs a case.
ASSET_TYPE MileageOf(RECRUIT_TYPE type) {
    switch (type) {
        case DEMIURGE: return ASSET_TYPE::AT_DEMIURGE_MILEAGE;
        case ELEMENTAL: return ASSET_TYPE::AT_ELEMENTAL_MILEAGE;
        case SEASONAL:
        case TELVA_FES:
        case TELVA_FES_SELECTION:
        case SEASONAL_SELECTION: return ASSET_TYPE::AT_TELVA_FES_MILEAGE;
        case CUSTOM: return ASSET_TYPE::AT_CUSTOM_PICKUP_MILEAGE;
        case EQUIPMENT_SELECTION: return ASSET_TYPE::AT_EQUIP_MILEAGE;
        default: return ASSET_TYPE::AT_MILEAGE;
    }
}

}  // namespace

// Puts the queue in the order of resultIDs. A matched entry is taken out of the queue, so a
// repeated ID takes the next entry with that ID. IDs without an entry are passed over, and entries
// that no ID named follow at the end. With IDs 7, 3, 7 and a queue of 3, 7a, 7b, 9 the result is
// 7a, 3, 7b, 9.
std::vector<CRecuritData> CUIRecruit::MakeRecruitResultDisplayList(const std::vector<int>& resultIDs,
                                                                   std::vector<CRecuritData> queue) {
    if (resultIDs.empty() || queue.empty()) return queue;
    std::vector<CRecuritData> ordered;
    for (const int id : resultIDs) {
        const auto found = std::ranges::find(queue, id, &CRecuritData::templetID);
        if (found == queue.end()) continue;
        // The entry is copied before the erase, because erasing moves the later entries down and
        // leaves the iterator unusable.
        ordered.push_back(*found);
        queue.erase(found);
    }
    // Without a match nothing was erased, so the queue still holds all its entries in their first
    // order.
    if (ordered.empty()) return queue;
    ordered.insert(ordered.end(), queue.begin(), queue.end());
    return ordered;
}

// Builds one entry for each thing to show, in a fixed order: heroes, hero pieces, stacked items,
// then equipment. RecruitResult later reorders them by the answer's own list. Items set m_bIsChar
// to false, and RecruitResult relies on that to choose between a hero card and an item card.
std::vector<CRecuritData> CUIRecruit::MakeRecruitResultQueue(const WSRewardData& drawn, const RewardInfoList& lines) {
    std::vector<CRecuritData> queue;
    for (const WSCharacterData& character : drawn.CharList)
        queue.push_back({.itemUID = character.CharUID, .templetID = character.CharID, .itemCount = 1});
    for (const WSCharacterPieceData& pieces : drawn.PieceList) {
        if (pieces.CharID == 0) continue;
        queue.push_back({.templetID = pieces.CharID, .itemCount = pieces.Quantity, .m_bIsPiece = true});
    }
    // Things the draw added to a stack the player holds show that stack; equipment comes as the result's own lines.
    for (const WSItemData& item : drawn.ItemList) {
        // Equipment is passed over here because the loop over lines below adds it; taking it in
        // both places would show it twice.
        const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
        if (!record || record->ItemType == ITEM_TYPE::IT_EQUIP) continue;
        // The UID comes from the stack in the player's inventory, while the count stays what this
        // draw gave. An item the inventory does not hold gets no entry, so the rewards have to be
        // in the inventory before this runs.
        const auto held = CPlayer::ItemInventory().GetItemFromTempleteID(item.ItemID);
        if (!held) continue;
        queue.push_back(
            {.itemUID = held->UID, .templetID = item.ItemID, .itemCount = item.Quantity, .m_bIsChar = false});
    }
    for (const auto& line : lines) {
        // The lines may carry more than items, and the items among them more than equipment. Both
        // are filtered out, since heroes and stacks already have their entries from the loops
        // above.
        if (!line || line->m_eType != UI_REWARD_ITEM_TYPE::UIT_ITEM) continue;
        const auto record = ItemTables::Instance().GetItemTemplet(line->m_nItemID);
        if (!record || record->ItemType != ITEM_TYPE::IT_EQUIP) continue;
        queue.push_back({.itemUID = line->m_nItemUId,
                         .templetID = line->m_nItemID,
                         .itemCount = int(line->m_nValue),
                         .m_bIsChar = false});
    }
    return queue;
}

// A pick-up hero gives the configured pick-up amount, and so does any hero of 3 basic stars on the
// two festival types. Others give the amount of their star grade. On TELVA_FES a 3-star hero who
// is no pick-up still gets the configured amount, while a 2-star hero beside it gets that of grade
// 2.
int CUIRecruit::GetPieceCount(const CCharacterTemplet& character, bool pickup, RECRUIT_TYPE type) {
    const bool festival = type == TELVA_FES || type == TELVA_FES_SELECTION;
    if ((festival && character.BasicStar == 3) || pickup)
        return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::CHARACTER_PIECE_PICKUP);
    return CUtilUI::GetGradeCharacterPieceCount(character.BasicStar);
}

/// What a result slot shows for a character: its pieces, should the player own it already.
int CUIRecruit::SlotPieceCount(int characterID, bool pickup) const {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // A hero without a record, or a window without a banner, gives 0 instead of reading through a
    // null pointer.
    if (!character || !m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return 0;
    return GetPieceCount(*character, pickup, m_CurrentRecruitData->Templet->RecruitType);
}

void CUIRecruit::OpenRecruitPopup(RECRUIT_BUY_TYPE type) {
    // A draw on its way is never stopped: its answer has been paid for and must be shown.
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet || IsDrawing()) return;
    // The routine that is started here covers the whole draw: the checks, the question, the
    // request, the show and the result grid. OnClickRetry enters here as well, so a retry passes
    // the same checks and the same question as a first draw.
    m_CoRecruit = Run(CoRecruit(type));
}

// Runs the checks that need no server first, then asks the player, then sends the request. Any
// step that fails ends the routine before a draw is requested, so nothing has to be undone.
// RequestRecruit returns when the results have been laid out or the request has failed.
Routine CUIRecruit::CoRecruit(RECRUIT_BUY_TYPE type) {
    // The shared pointer is held by value, so the banner that was chosen at the press stays alive
    // across the waits below, whatever the window's current banner becomes.
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    const RECRUIT_TYPE kind = banner->Templet->RecruitType;
    CRecruitCustomPickup& custom = CRecruitManager::Instance()->RecruitCustomPickup;
    // A locked choice skips this check, and it skips the save further down too. An unlocked one
    // must have all its places filled before the player is asked to pay.
    if (kind == CUSTOM && !custom.IsLock() && !custom.IsAllSelected()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MSG_CUSTOM_RECRUIT_EMPTY_SLOT"));
        co_return;
    }
    // The equipment banner has nothing left to give once every chosen piece has come, and no room for a piece in a
    // full inventory, whose check tells the player so.
    if (kind == EQUIPMENT_SELECTION) {
        if (CRecruitManager::Instance()->RecruitEquipmentPickup.IsAllObtained()) co_return;
        if (CPlayer::ItemInventory().IsInventoryFull(true)) co_return;
    }
    // A demiurge may give equipment: with no room for it the player is told, and only the day's free draw goes on.
    if (kind == DEMIURGE && CheckInvenFull() && type != RBT_FREE_PER_DAY) co_return;
    if (!co_await CoConfirm(banner, type)) co_return;
    // In preview mode the draw is made up on the device and no draw request is sent, though the
    // player has still been asked to confirm.
    if (kind == EQUIPMENT_SELECTION && m_bEquipmentRecruitPreviewOnly) {
        co_await PreviewEquipmentRecruit(type);
    } else {
        // The save waits for the player's consent, so a refused draw sends nothing. If the save
        // fails the routine ends here, before a draw could run on a choice the server does not
        // have.
        if (kind == CUSTOM && !custom.IsLock() && !co_await CoSaveCustomPickup()) co_return;
        co_await RequestRecruit(type, banner->GroupID);
    }
    // Reached after a failed draw request as well, since RequestRecruit reports no outcome to this
    // routine.
    m_RecruitTabScrollView->UpdateCells();
}

// Returns true when the draw may go on. The free draw needs a plain yes or no question, while the
// paid kinds open the confirmation window with the banner's group and the kind of purchase.
RoutineOf<bool> CUIRecruit::CoConfirm(Shared<CUIRecruitData> banner, RECRUIT_BUY_TYPE type) {
    if (type == RBT_FREE_PER_DAY) {
        const bool demiurge = banner->Templet->RecruitType == DEMIURGE;
        co_return co_await CUIMessageBox::QuestionMessage(
            GetML("SYS_GACHA_FREE_RECRUIT"),
            GetML(demiurge ? "SYS_POPUP_DEMI_PICKUP_FREE_DESC_01" : "SYS_GACHA_FREE_RECRUIT_DESC"))
            ->ResultButton();
    }
    // Any other kind of purchase is refused without a word. The selection's RBT_INVALID does not
    // come this way, because CoAskThenSelect asks its own questions.
    if (type != RBT_CRYSTAL && type != RBT_RECRUIT_1 && type != RBT_RECRUIT_10) co_return false;
    m_PopUp = CUIManager::Instance().GetUI<CUIRecruitConfirmPopUp>();
    co_return co_await m_PopUp->Open(banner->GroupID, type);
}

RoutineOf<bool> CUIRecruit::CoSaveCustomPickup() {
    // The choice is saved before every draw while it is not locked, so that the server draws the heroes shown.
    const CRecruitCustomPickup& custom = CRecruitManager::Instance()->RecruitCustomPickup;
    CWebREQ_CustomPickUpUpdate request;
    request.CharIDList = custom.SelectedCharIDList;
    // The answer turned into a bool tells whether the save succeeded; on false CoRecruit stops
    // before it requests the draw.
    co_return bool(co_await CNetwork::Request(request));
}

// Goes through the rewards of the banner's grades and asks about room once one of them may give
// equipment. IsInventoryFull(true) also tells the player, so it stands last in the condition and
// the first full answer returns at once: one notice, and none on a banner without equipment.
bool CUIRecruit::CheckInvenFull() const {
    if (!m_CurrentRecruitData) return false;
    for (const auto& [grade, rate] : RecruitTables::Instance().GetRecruitGradeRateDic(m_CurrentRecruitData->GroupID)) {
        if (grade && CUtilUI::IsExistItemTypeFromReward(grade->RewardID, ITEM_TYPE::IT_EQUIP) &&
            CPlayer::ItemInventory().IsInventoryFull(true))
            return true;
    }
    return false;
}

// Sends the draw and carries its answer to the screen: hero bundles first, then the slots and
// lists through RecruitResult, then the show through PlayGacha. The equipment banner has its own
// request and answer types and branches off at the top.
Routine CUIRecruit::RequestRecruit(RECRUIT_BUY_TYPE type, int groupID) {
    if (m_CurrentRecruitData && m_CurrentRecruitData->Templet->RecruitType == EQUIPMENT_SELECTION) {
        co_await RequestEquipmentRecruit(type, groupID);
        co_return;
    }
    // Notices are held back from before the request, so that none opens over the show. PlayGacha
    // lets them go at its end, and the branch for an empty queue below does it when there is no
    // show.
    CUINoticePopup::DelayOpen = true;
    CWebREQ_Recruit request;
    request.GroupID = groupID;
    request.RecruitBuyType = int(type);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        // The notices go on waiting until a later draw has been shown or the window closes; an ended banner leaves
        // the list.
        if (answer.resData().ReturnErrCode == int(SYSTEM_LOG::SL_RECRUIT_INVALID_DATE)) SetData(true);
        co_return;
    }
    // This has to finish before PlayGacha starts, which reads the flag set here to decide whether
    // the heroes' models can be loaded and presented.
    co_await EnsureRecruitResultCharacterBundles(*answer.Result());
    RefreshMileageUI();
    std::vector<CRecuritData> queue = RecruitResult(*answer.Result());
    if (type == RBT_CRYSTAL) UpdateTop(true);
    // PlayGacha is not reached in this case, so the notices it would have released are released
    // here and the main view is brought back.
    if (queue.empty()) {
        CUINoticePopup::DelayOpen = false;
        ShowMainView();
        co_return;
    }
    co_await PlayGacha(false, false, std::move(queue));
}

// Turns a call that reports through a callback into one that can be awaited, by looking at the
// reported value once a frame. The outcome is left in m_bRecruitCharacterBundlesReady for
// PlayGacha, and a draw that names no heroes' reward leaves it true.
Routine CUIRecruit::EnsureRecruitResultCharacterBundles(const CWebRES_Recruit& answer) {
    m_bRecruitCharacterBundlesReady = true;
    const WSRewardData* drawn = FindReward(answer.RewardList, REWARD_TYPE::RT_RECRUIT);
    if (!drawn) co_return;
    std::vector<int> ids;
    for (const WSCharacterData& character : drawn->CharList) ids.push_back(character.CharID);
    for (const WSCharacterPieceData& pieces : drawn->PieceList) ids.push_back(pieces.CharID);
    // The optional tells "not answered yet" from "answered false". It lives behind a shared
    // pointer because the callback holds its own copy, which stays valid even if this routine is
    // gone when the callback runs.
    const auto ready = std::make_shared<std::optional<bool>>();
    CUtils::EnsureAcquiredCharacterTestBundles(ids, [ready](bool isReady) { *ready = isReady; });
    while (!ready->has_value()) co_await NextFrame();
    m_bRecruitCharacterBundlesReady = **ready;
}

// Shared by the window's current banner and the scheduler's list, so that both copies of a banner
// carry the same counts after a draw.
void CUIRecruit::ApplyCountersTo(CUIRecruitData& banner, const WSRecruitData& counters) {
    banner.m_FreeCount = counters.FreeCount;
    banner.Buy1Count = counters.BuyCount;
    banner.Buy10Count = counters.BuyCount_10;
    banner.CrystalCount = counters.CrystalCount;
}

void CUIRecruit::ApplyCounters(const std::optional<WSRecruitData>& counters) {
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    // Counters that belong to another group than the current banner are ignored, as is an answer
    // without counters. This matters if the player's banner changed while the request was on its
    // way.
    if (!counters || !banner || counters->GroupID != banner->GroupID) return;
    CDebug::Log(Format("FREE COUNT {0} -> {1}", banner->m_FreeCount, int(counters->FreeCount)));
    ApplyCountersTo(*banner, *counters);
    CDebug::Log(Format("Total : {0}", banner->GetTotal()));
}

void CUIRecruit::RefreshScheduledBanners(const std::optional<WSRecruitData>& counters) {
    CPlayer::UIDataScheduler().SetDirty(UI_DATA_SCHEDULE::RECRUIT);
    // The list that the lobby and the next opening read takes the counters too, should it have been read again.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::RECRUIT, false, [counters](const SchedulerList& list) {
        // The counters are captured by value, so this stays valid should the list be handed over
        // after the method has returned. Without counters the list has still been marked dirty
        // above.
        if (!counters) return;
        for (const auto& entry : list)
            if (const auto banner = entry.As<CUIRecruitData>(); banner && banner->GroupID == counters->GroupID)
                ApplyCountersTo(*banner, *counters);
    });
}

// Builds the cards and the equipment pieces at the first result and reuses them afterwards; a
// filled m_ResultSlots is the sign that this was done. Every path that lays out results calls it
// before it touches a slot.
void CUIRecruit::MakeResultSlots() {
    if (!m_ResultSlots.empty()) return;
    constexpr int Cards = 10, PiecesARow = 5;
    for (int index = 0; index < Cards; ++index) {
        const Handle<Node> card = Instantiate("CUIRecruitResultSlot", m_ResultGrid);
        if (!card) return;
        card->SetName(Format("Slot{0}", index));
        m_ResultSlots.push_back(card->GetComponent<CUIRecruitResultSlot>());
    }
    // Pieces are added row by row, so with two rows the indices 0 to 4 lie in the first and 5 to 9
    // in the second. If no rows or no pieces could be made the list stays empty, and
    // SetEquipmentResultSlots falls back to the cards.
    for (const Handle<Node>& row : m_EquipResultHorizontalObjects) {
        for (int index = 0; index < PiecesARow; ++index)
            if (const Handle<Node> piece = Instantiate("CUIRecruitEquipResultSlot", row))
                m_EquipResultSlots.push_back(piece->GetComponent<CUIRecruitEquipResultSlot>());
    }
}

// Takes the answer into the window's state and fills the cards while the buttons are still hidden.
// It returns the queue in display order for PlayGacha, or an empty one when the answer holds no
// draw. The hero lists it leaves behind decide which heroes the show presents.
std::vector<CRecuritData> CUIRecruit::RecruitResult(const CWebRES_Recruit& answer) {
    MakeResultSlots();
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    ApplyCounters(answer.RecruitData);
    CRecruitManager::Instance()->UpdateRecruitPityData(answer.RecruitPityData);
    m_bPlayPieceSound = false;
    // The kind of purchase is taken from the answer. It later picks the sounds for one or ten and
    // decides what the retry button offers.
    m_eRecruitBuyType = RECRUIT_BUY_TYPE(answer.RecruitBuyType);

    const WSRewardData* drawn = FindReward(answer.RewardList, REWARD_TYPE::RT_RECRUIT);
    if (!drawn) {
        CDebug::LogWarning("A draw was answered without what it drew.");
        return {};
    }
    // Comes after the check for a missing draw, so an answer without one returns with the top bar
    // untouched.
    HideTopForDraw();
    m_NewCharacterIDList.clear();
    std::vector<CRecuritData> queue = MakeRecruitResultQueue(*drawn, answer.ResultInfoList);
    for (const WSCharacterData& character : drawn->CharList) m_NewCharacterIDList.push_back(character.CharID);
    std::vector<int64_t> itemUIDs;
    for (const CRecuritData& entry : queue)
        if (!entry.m_bIsChar) itemUIDs.push_back(entry.itemUID);
    queue = MakeRecruitResultDisplayList(answer.ResultList, std::move(queue));

    m_bUseEquipmentResultSlots = false;
    m_ResultGridObject->SetActive(true);
    m_EquipResultGridObject->SetActive(false);
    const std::vector<int> pickups = banner ? banner->PickupIDList() : std::vector<int>();
    const RECRUIT_TYPE kind = banner && banner->Templet ? banner->Templet->RecruitType : NORMAL;
    m_AllCharacterIDList.clear();
    // Cards past the end of the queue are switched off, because they may still show an earlier
    // draw. With one result the first card stays on and the other nine go dark.
    for (size_t i = 0; i < m_ResultSlots.size(); ++i) {
        const auto& slot = m_ResultSlots[i];
        slot->GetNode()->SetActive(i < queue.size());
        if (i >= queue.size()) continue;
        const CRecuritData& entry = queue[i];
        // A lone result is given the index -1 instead of 0; ten results get 0 to 9.
        const int index = queue.size() == 1 ? -1 : int(i);
        if (!entry.m_bIsChar) {
            slot->SetItem(entry.templetID, entry.itemUID, entry.itemCount, index);
            continue;
        }
        const int id = entry.templetID;
        // The sound for pieces is due as soon as one card is not a hero's first arrival. If hero 5
        // joins and is drawn twice, the first card leaves the flag false and the second sets it,
        // because 5 is then in the list of those already laid out. The ID must therefore be added
        // after this test.
        if (!m_bPlayPieceSound) m_bPlayPieceSound = Holds(m_AllCharacterIDList, id) || !Holds(m_NewCharacterIDList, id);
        // The first card of a hero that joins is the new one, whichever of its entries the order shows first.
        const bool isNew = Holds(m_NewCharacterIDList, id) && !Holds(m_AllCharacterIDList, id);
        const bool pickup = Holds(pickups, id);
        slot->SetData(id, isNew, pickup, index, SlotPieceCount(id, pickup), kind);
        m_AllCharacterIDList.push_back(id);
    }
    // Repeats are dropped and the order of first appearance is kept, so the show presents a hero
    // once even when several cards name it.
    std::vector<int> distinct;
    for (const int id : m_AllCharacterIDList)
        if (!Holds(distinct, id)) distinct.push_back(id);
    m_AllCharacterIDList = std::move(distinct);

    RefreshScheduledBanners(answer.RecruitData);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);
    m_SkipButton->GetNode()->SetActive(false);

    // The best result of the draw counts by stars for heroes, read from the player's own
    // characters. An item counts 2 when its grade is unique and 1 otherwise, also when it cannot
    // be found. A unique item beside a 3-star hero gives 3, and the same item without heroes gives
    // 2.
    int highest = 1;
    for (const int id : m_AllCharacterIDList) {
        if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id))
            highest = std::max(highest, int(owned->Templet->BasicStar));
    }
    for (const int64_t uid : itemUIDs) {
        const auto item = CPlayer::ItemInventory().GetItem(uid);
        highest = std::max(highest, item && item->Templet && item->Templet->ItemGrade == ITEM_GRADE::IG_UNIQUE ? 2 : 1);
    }
    CPlayer::GachaHighestStar = highest;
    return queue;
}

// Equipment: the same payment, and a grid of pieces that open one by one, or all at once.

bool CUIRecruit::EnsureEquipmentPickupSaved() {
    const CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    // Only a choice not yet made in full is told of; one whose pieces have all come has nothing left to draw.
    if (!pickup.IsSelected || !pickup.IsAllSelected()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_05"));
        return false;
    }
    // Nothing is sent here: the answer comes from the choice that the manager holds. When all
    // pieces have come the draw stops without a message, unlike an unfinished choice above.
    return !pickup.IsAllObtained();
}

// Follows the same path as RequestRecruit with the equipment's own request and answer. It has no
// step for hero bundles, because this draw yields no heroes, and it checks the choice again before
// anything is sent.
Routine CUIRecruit::RequestEquipmentRecruit(RECRUIT_BUY_TYPE type, int groupID) {
    CUINoticePopup::DelayOpen = true;
    if (!EnsureEquipmentPickupSaved()) {
        // No draw will follow, so the notices held two lines earlier must be let go here.
        CUINoticePopup::DelayOpen = false;
        co_return;
    }
    CWebREQ_RecruitEquipmentRecruit request;
    request.GroupID = groupID;
    request.RecruitBuyType = int(type);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        if (answer.resData().ReturnErrCode == int(SYSTEM_LOG::SL_RECRUIT_INVALID_DATE)) SetData(true);
        co_return;
    }
    RefreshMileageUI();
    std::vector<CRecuritData> queue = RecruitEquipmentResult(*answer.Result());
    if (type == RBT_CRYSTAL) UpdateTop(true);
    if (queue.empty()) {
        // An answer that names nothing drawn leaves the banner as it was, with its top bar.
        CUINoticePopup::DelayOpen = false;
        ShowMainView();
        co_return;
    }
    co_await PlayGacha(false, false, std::move(queue));
}

// Turns the answer into pieces with an item, a count and a grade, then lets
// SetEquipmentResultSlots lay them out. It returns an empty queue when the answer holds no piece,
// and the caller then goes back to the main view.
std::vector<CRecuritData> CUIRecruit::RecruitEquipmentResult(const CWebRES_RecruitEquipmentRecruit& answer) {
    ApplyCounters(answer.RecruitData);
    m_bPlayPieceSound = false;
    m_eRecruitBuyType = RECRUIT_BUY_TYPE(answer.RecruitBuyType);
    m_NewCharacterIDList.clear();
    // Empty hero lists are what make PlayGacha skip both the loading of models and the
    // presentation of heroes. Lists left over from an earlier hero draw would bring those heroes
    // on again.
    m_AllCharacterIDList.clear();
    std::vector<CRecruitEquipResultData> results;
    if (const WSRewardData* drawn = FindReward(answer.RewardList, REWARD_TYPE::RT_RECRUIT_EQUIP)) {
        for (size_t i = 0; i < drawn->ItemList.size(); ++i) {
            const WSItemData& item = drawn->ItemList[i];
            // A piece whose grade the answer leaves out is shown at a grade of chance.
            const bool known = bool(ItemTables::Instance().GetItemTemplet(item.ItemID));
            // The grade at the same position in the answer's list is forced into 1 to 4, so 0
            // becomes 1 and 7 becomes 4. When the list is too short, a known item gets a random
            // grade and an item without a record gets 1.
            const int grade = i < answer.RecruitGradeList.size() ? std::clamp(answer.RecruitGradeList[i], 1, 4)
                              : known                            ? Random::Presentation().Range(1, 5)
                                                                 : 1;
            // A quantity of 0 or less is shown as 1.
            results.push_back({.ItemID = item.ItemID,
                               .ItemUID = item.ItemUID,
                               .ItemCount = std::max(1, item.Quantity),
                               .RecruitGrade = RECRUIT_RECIPE_GRADE(grade)});
        }
    }
    // The check comes before HideTopForDraw, so that an empty answer does not take the top bar
    // away.
    if (results.empty()) {
        CDebug::LogWarning("Equipment recruit result data is empty.");
        return {};
    }
    HideTopForDraw();
    std::vector<CRecuritData> queue = SetEquipmentResultSlots(results);
    RefreshScheduledBanners(answer.RecruitData);
    return queue;
}

// Lays out the pieces of a real draw or of a preview and returns a queue with one item entry for
// each result, in the same order. m_bUseEquipmentResultSlots records which set of slots was
// filled; OpenSlotCoroutine and the skip button act on it.
std::vector<CRecuritData> CUIRecruit::SetEquipmentResultSlots(const std::vector<CRecruitEquipResultData>& results) {
    MakeResultSlots();
    std::vector<CRecuritData> queue;
    for (const auto& result : results)
        queue.push_back(
            {.itemUID = result.ItemUID, .templetID = result.ItemID, .itemCount = result.ItemCount, .m_bIsChar = false});
    const bool single = results.size() == 1;
    if (m_EquipResultSlots.empty()) {
        // Without a grid of its own equipment takes the heroes' slots.
        m_bUseEquipmentResultSlots = false;
        for (size_t i = 0; i < m_ResultSlots.size(); ++i) {
            m_ResultSlots[i]->GetNode()->SetActive(i < results.size());
            if (i < results.size())
                m_ResultSlots[i]->SetItem(results[i].ItemID, results[i].ItemUID, results[i].ItemCount,
                                          single ? -1 : int(i));
        }
    } else {
        m_bUseEquipmentResultSlots = true;
        m_EquipResultGridObject->SetActive(true);
        // An earlier, smaller draw may have switched rows off, so all of them come on again before
        // the pieces are filled and counted.
        for (const auto& row : m_EquipResultHorizontalObjects) row->SetActive(true);
        // The heroes' cards may still hold an earlier draw and are not used for this one.
        for (const auto& slot : m_ResultSlots) slot->GetNode()->SetActive(false);
        // The grades are worked out for the whole draw at once, and the loop relies on one entry
        // for each result in the same order, since it reads grades[i] beside results[i].
        const std::vector<EquipDisplayGrade> grades = EquipDisplayGrades(results);
        for (size_t i = 0; i < m_EquipResultSlots.size(); ++i) {
            const auto& slot = m_EquipResultSlots[i];
            slot->ClearCustomAnimationPosition();
            if (i >= results.size()) {
                slot->Release();
                continue;
            }
            slot->SetData(results[i], single ? -1 : int(i), grades[i].Hidden, grades[i].Shown);
        }
        // A row that holds no piece takes no room; the grid is laid out for this many pieces before each piece
        // takes its place to appear at.
        for (const auto& row : m_EquipResultHorizontalObjects) {
            // A row counts as used when an active piece hangs directly under it. As
            // MakeResultSlots fills the first row before the next, a draw of five or fewer needs
            // just that one.
            const bool used = std::ranges::any_of(m_EquipResultSlots, [&](const auto& slot) {
                return slot->GetNode()->IsActive() && slot->GetNode()->Parent() == row;
            });
            row->SetActive(used);
            if (const auto rect = row->GetComponent<RectTransform>(); used && rect) RebuildLayoutNow(rect);
        }
        // The grid is laid out after its rows, because where the rows go depends on which of them
        // are on and how large they are.
        if (const auto rect = m_EquipResultGridObject->GetComponent<RectTransform>()) RebuildLayoutNow(rect);
    }
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_SkipButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);
    // For equipment the highest value is the recipe grade, from 1 to 4, kept in the same place
    // that a hero draw uses for stars.
    int highest = 1;
    for (const auto& result : results) highest = std::max(highest, int(result.RecruitGrade));
    CPlayer::GachaHighestStar = highest;
    return queue;
}

// Plays an equipment draw that never reaches the server. It makes up the results on the device and
// sends them through the same slots and the same show as a real one, so the banner's counters stay
// as they are and the pieces have no UID.
Routine CUIRecruit::PreviewEquipmentRecruit(RECRUIT_BUY_TYPE type) {
    CUINoticePopup::DelayOpen = true;
    RefreshMileageUI();
    m_bPlayPieceSound = false;
    m_eRecruitBuyType = type;
    HideTopForDraw();
    m_NewCharacterIDList.clear();
    m_AllCharacterIDList.clear();

    const auto isEquipment = [](int itemID) {
        const auto item = ItemTables::Instance().GetItemTemplet(itemID);
        return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
    };
    const CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    std::vector<Row<CRecruitItemRecipeTemplet>> recipes;
    for (const auto& recipe :
         RecruitTables::Instance().GetRecruitItemRecipeTempletsByGroup(m_CurrentRecruitData->GroupID))
        if (isEquipment(recipe->ItemID)) recipes.push_back(recipe);
    // Higher grade groups come first, and within a group the lower ID. The order matters because
    // the fallback below takes recipes from the front.
    std::ranges::stable_sort(recipes, [](const auto& a, const auto& b) {
        return a->GradeGroupID != b->GradeGroupID ? a->GradeGroupID > b->GradeGroupID : a->ID < b->ID;
    });

    std::vector<CRecruitEquipResultData> results;
    const size_t count = type == RBT_RECRUIT_10 ? 10 : 1;
    for (size_t i = 0; i < count; ++i) {
        int itemID = 0;
        if (const auto& chosen = pickup.EquipmentPickupList; !chosen.empty()) {
            // The chosen pieces are dealt in turn. With three chosen and ten draws the indices run
            // 0, 1, 2, 0, 1, 2 and so on, and the tenth draw takes index 0 again.
            const auto& record = chosen[i % chosen.size()];
            if (record && record->ItemID > 0 && isEquipment(record->ItemID)) itemID = record->ItemID;
        }
        // A chosen place that is empty or is no equipment falls back to the recipe at the same
        // turn. If there are no recipes either, the draw is left out, so fewer pieces than asked
        // for may come.
        if (itemID == 0 && !recipes.empty()) itemID = recipes[i % recipes.size()]->ItemID;
        if (itemID == 0) continue;
        const int grade = Random::Presentation().Range(1, 5);
        results.push_back({.ItemID = itemID, .ItemCount = 1, .RecruitGrade = RECRUIT_RECIPE_GRADE(grade)});
    }
    if (results.empty()) {
        // PlayGacha, which would release the notices at its end, is not reached, so it happens
        // here.
        CUINoticePopup::DelayOpen = false;
        CDebug::LogWarning("Equipment recruit preview data is empty.");
        ShowMainView();
        co_return;
    }
    co_await PlayGacha(false, false, SetEquipmentResultSlots(results));
}

// Opens all pieces that are on show. OpenSlotCoroutine is waiting for exactly that state and goes
// on once the pieces report that they are open. For heroes' cards the button does nothing.
void CUIRecruit::OnClickEquipmentResultSkip() {
    if (!m_bUseEquipmentResultSlots || m_EquipResultSlots.empty()) return;
    bool opened = false;
    for (const auto& slot : m_EquipResultSlots) {
        if (!slot->GetNode()->IsActive()) continue;
        // Remembers whether any piece was still closed, and must be read before the effect is
        // started on the next line. If the player had already opened them all by hand, no sound is
        // played.
        opened = opened || !slot->IsOpenComplete();
        slot->PlayOpenEffect(true);
    }
    if (opened) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Equip_Ten_Skip");
    m_SkipButton->GetNode()->SetActive(false);
}

// The last leg of every draw: loading, cut scene, presentation of the heroes, then the grid. With
// resultShow set the first three are skipped and the grid comes at once, which serves a selection
// already seen. With selection set the grid ends on the buttons to take, roll again or hold.
Routine CUIRecruit::PlayGacha(bool selection, bool resultShow, std::vector<CRecuritData> queue) {
    if (!resultShow) {
        m_bGachaPlaying = true;
        m_BGObject->SetActive(true);
        // The heroes' models are made ready before the cut scene, one a frame, so that neither it nor the show that
        // follows has a frame of loading.
        if (m_bRecruitCharacterBundlesReady && !m_AllCharacterIDList.empty()) {
            // Heroes are collected once each in the order of the queue, and items are left out, so
            // no model is asked for twice.
            std::vector<int> heroes;
            for (const CRecuritData& entry : queue)
                if (entry.m_bIsChar && std::ranges::find(heroes, entry.templetID) == heroes.end())
                    heroes.push_back(entry.templetID);
            m_RecruitDirecting = CUIManager::Instance().GetUI<CUIRecruitDirecting>();
            if (m_RecruitDirecting) co_await CUIRecruitDirecting::PreloadCharacters(m_RecruitDirecting, heroes);
        }
        // The draw's cut scene plays over the hidden lobby; the window steps aside once it has loaded. Away from the
        // lobby there is no stage for it, and the show follows at once.
        const auto onLoaded = [this] {
            m_BGObject->SetActive(false);
            SetMainShown(false);
        };
        const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
        if (lobby && m_CurrentRecruitData && m_CurrentRecruitData->Templet) {
            // The cut scene depends on the banner's type and on the number of queue entries. For a
            // selection the queue holds distinct heroes, so ten cards with two repeats count as
            // eight.
            const RECRUIT_CUTSCENE_TYPE type =
                CRecruitManager::GetRecruitCutSceneType(m_CurrentRecruitData->Templet->RecruitType, int(queue.size()));
            co_await lobby->PlayGachaCoroutine({}, Guard(onLoaded), type);
        } else {
            onLoaded();
        }
        // Reads the flag and sets it back to true in one step. Equipment and selection draws do
        // not check bundles themselves, so a false left by an earlier hero draw would wrongly
        // cancel a selection's presentation.
        const bool ready = std::exchange(m_bRecruitCharacterBundlesReady, true);
        if (ready && !m_AllCharacterIDList.empty()) {
            m_RecruitDirecting = CUIManager::Instance().GetUI<CUIRecruitDirecting>();
            if (m_RecruitDirecting)
                co_await m_RecruitDirecting->Open(m_CurrentRecruitData, m_NewCharacterIDList, m_AllCharacterIDList,
                                                  queue);
        }
        m_bGachaPlaying = false;
    }
    // Repeated here because a result shown again skips the block above, where these two were done.
    m_BGObject->SetActive(false);
    SetMainShown(false);
    if (selection) {
        co_await SelectionOpenSlotCoroutine();
    } else {
        co_await OpenSlotCoroutine();
    }
    // Released after the grid has finished, so waiting notices come up once the results have been
    // seen.
    CUINoticePopup::DelayOpen = false;
}

// Brings the result grid on, plays the cards or the pieces, and then shows the mileage and the
// buttons. For equipment it stays in the middle until all pieces are open, so confirm and retry
// cannot appear earlier.
Routine CUIRecruit::OpenSlotCoroutine() {
    m_bOpenSlotPlaying = true;
    ShowSelectionButtons(false);
    // The second test guards the case where the flag is set but no pieces exist; the cards' grid
    // is then shown.
    const bool equipment = m_bUseEquipmentResultSlots && !m_EquipResultSlots.empty();
    m_ResultGridObject->SetActive(!equipment);
    m_EquipResultGridObject->SetActive(equipment);
    m_ResultObject->SetActive(true);
    co_await WaitSeconds(0.5f);

    const bool ten = m_eRecruitBuyType == RBT_RECRUIT_10;
    if (equipment) {
        // Each piece appears from where the laid-out grid puts it, so the grid is settled before and after.
        UpdateCanvasLayouts();
        if (const auto rect = m_EquipResultGridObject->GetComponent<RectTransform>()) RebuildLayoutNow(rect);
        for (const auto& slot : m_EquipResultSlots)
            if (slot->GetNode()->IsActive()) slot->RefreshAnimationOriginPosition();
        UpdateCanvasLayouts();
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, ten ? "UI_Gacha_Equip_Ten" : "UI_Gacha_Equip_One");
        for (const auto& slot : m_EquipResultSlots)
            if (slot->GetNode()->IsActive()) slot->PlayAnimation();
    } else {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, ten ? "UI_Gacha_Thumbnail_Ten" : "UI_Gacha_Thumbnail_One");
        for (const auto& slot : m_ResultSlots)
            if (slot->GetNode()->IsActive()) slot->PlayAnimation();
    }
    // With pieces among the results the second sound follows after 1 second for ten draws and
    // after half a second for other kinds. Without them the routine waits 1 second in silence.
    if (m_bPlayPieceSound) {
        co_await WaitSeconds(ten ? 1.0f : 0.5f);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Thumbnail_Piece_02");
    } else {
        co_await WaitSeconds(1.0f);
    }

    if (equipment) {
        for (const auto& slot : m_EquipResultSlots)
            if (slot->GetNode()->IsActive()) slot->OnAnimationEnd();
        // Each piece opens by a tap, or all at once by the skip.
        m_SkipButton->GetNode()->SetActive(true);
        const auto allOpen = [this] {
            // Pieces that are switched off count as open. Without that, a draw of fewer pieces
            // than the grid holds would never get past the wait.
            return std::ranges::all_of(m_EquipResultSlots, [](const auto& slot) {
                return !slot->GetNode()->IsActive() || slot->IsOpenComplete();
            });
        };
        while (!allOpen()) co_await NextFrame();
        // Needed for the case where the player opened the pieces one by one and never pressed
        // skip.
        m_SkipButton->GetNode()->SetActive(false);
    } else {
        for (const auto& slot : m_ResultSlots)
            if (slot->GetNode()->IsActive()) slot->OnAnimationEnd();
    }

    // Icon, name and amount are set while the group is still hidden, and it is switched on below
    // after the last wait, so the values of an earlier banner are not seen.
    const ASSET_TYPE mileage = MileageOf(m_CurrentRecruitData->Templet->RecruitType);
    if (const auto icon = CUICommonSprites::GetIcon(mileage)) m_MileageCountIconImage->SetSprite(icon);
    // The name is the banner's own mileage from here on, not the template's label.
    if (const auto label = m_MileageCountNameText.As<CUIText>()) {
        label->m_UseKey = false;
        label->m_MessageKey.clear();
    }
    m_MileageCountNameText->SetText(CUtilUI::GetAssetName(mileage));
    m_MileageCountText->SetText(std::to_string(CPlayer::GetAssetQuantity(mileage)));
    co_await WaitSeconds(0.5f);

    m_bOpenSlotPlaying = false;
    m_MileageGroupObject->SetActive(true);
    m_ConfirmButton->GetNode()->SetActive(true);
    // This may leave the button hidden, for instance when the banner allows no further draw of
    // ten.
    SetRetryButton();
    // A hero who joins may open a side story.
    CDungeonDataManager::RecruitCheckNewSideStoryOpen(0.5f);
}

// The grid of a selection always uses the heroes' cards. It ends on the three selection buttons
// and the top bar instead of mileage, confirm and retry, because the roll has not been taken yet.
Routine CUIRecruit::SelectionOpenSlotCoroutine() {
    m_bOpenSlotPlaying = true;
    m_ResultGridObject->SetActive(true);
    m_EquipResultGridObject->SetActive(false);
    m_ResultObject->SetActive(true);
    co_await WaitSeconds(0.5f);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Thumbnail_Ten");
    for (const auto& slot : m_ResultSlots)
        if (slot->GetNode()->IsActive()) slot->PlayAnimation();
    co_await WaitSeconds(1.0f);
    if (m_bPlayPieceSound) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Thumbnail_Piece_02");
    for (const auto& slot : m_ResultSlots)
        if (slot->GetNode()->IsActive()) slot->OnAnimationEnd();
    m_MileageGroupObject->SetActive(false);
    co_await WaitSeconds(0.5f);

    m_bOpenSlotPlaying = false;
    UpdateTop(true);
    ShowSelectionButtons(true);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_SkipButton->GetNode()->SetActive(false);
    m_RetryCountText->GetNode()->SetActive(false);
    CDungeonDataManager::RecruitCheckNewSideStoryOpen(0.5f);
}

void CUIRecruit::ShowSelectionButtons(bool shown) {
    m_SelectionConfirmationButton->GetNode()->SetActive(shown);
    m_SelectionRetryButton->GetNode()->SetActive(shown);
    m_SelectionHoldingButton->GetNode()->SetActive(shown);
}

// The selection: a roll of ten held by the server, rolled again as often as it allows, and taken once.

void CUIRecruit::OnClickSelectionRecruit() {
    if (!m_CurrentRecruitData || IsDrawing()) return;
    m_CoRecruit = Run(CoAskThenSelect(false));
}

// A new roll always asks first. Opening the selection asks only while no roll has been shown in
// this run; after that the held roll is fetched straight away.
Routine CUIRecruit::CoAskThenSelect(bool isReTry) {
    const int groupID = m_CurrentRecruitData->GroupID;
    if (isReTry) {
        if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_RECRUIT_SELECTION_RETRY"),
                                                     GetML("SYS_RECRUIT_SELECTION_RETRY_ASK"))
                 ->ResultButton())
            co_return;
        // The old roll is hidden after the player has agreed, so a refusal leaves it on the screen
        // with its buttons.
        m_ResultObject->SetActive(false);
        CUIManager::HideTopMenu(false);
    } else if (!CPlayer::RecruitSelection &&
               !co_await CUIMessageBox::QuestionMessage(GetML("SYS_GACHA_START_RECRUIT_TITLE"),
                                                        GetML("SYS_GACHA_START_RECRUIT_DESC"))
                    ->ResultButton()) {
        co_return;
    }
    co_await SelectionRecruit(RBT_INVALID, groupID, isReTry);
}

namespace {
/// The order of the last selection shown, kept by the device whoever signs in.
constexpr std::string_view SelectionOrderKey = "SelectionRecuritList";
}  // namespace

// Takes the order as it comes: ordered is a plain copy of the queue. It also marks that a roll has
// been shown and stores the hero IDs, which is all that StoredSelectionOrder needs to find the
// entries again.
void CUIRecruit::SaveSuffleList(const std::vector<CRecuritData>& queue, std::vector<CRecuritData>& ordered) {
    ordered = queue;
    CPlayer::RecruitSelection = true;
    std::vector<int> ids;
    for (const auto& entry : queue) ids.push_back(entry.templetID);
    Preferences().SetString(SelectionOrderKey, ToJson(ids));
    Preferences().Save();
}

// Puts the entries into the order stored earlier, or gives nothing if nothing is stored, the text
// cannot be read, or it does not fit this roll. For a queue of 4, 4, 9 the stored 9, 4, 4 fits,
// while 9, 9, 4 fails at the second 9.
std::optional<std::vector<CRecuritData>> CUIRecruit::StoredSelectionOrder(const std::vector<CRecuritData>& queue) {
    const std::string text = Preferences().GetString(SelectionOrderKey);
    if (text.empty()) return std::nullopt;
    const auto ids = TryFromJson<std::vector<int>>(text);
    // Equal sizes, with each stored ID taking its own entry, mean that the result holds all of the
    // queue and nothing twice.
    if (!ids || ids->size() != queue.size()) return std::nullopt;
    // Each stored hero takes an entry of its own, so a hero drawn twice must be stored twice.
    std::vector<bool> taken(queue.size());
    std::vector<CRecuritData> ordered;
    for (const int id : *ids) {
        size_t i = 0;
        while (i < queue.size() && (taken[i] || queue[i].templetID != id)) ++i;
        if (i == queue.size()) return std::nullopt;
        taken[i] = true;
        ordered.push_back(queue[i]);
    }
    return ordered;
}

// Fetches the roll that the server holds, or a new one on a retry, and hands it on. The kind of
// purchase is passed by the caller but not used.
Routine CUIRecruit::SelectionRecruit(RECRUIT_BUY_TYPE, int groupID, bool isReTry) {
    CWebREQ_RecruitSelectionInfo request;
    request.GroupID = groupID;
    request.IsNewRecruit = isReTry ? 1 : 0;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // Cleared after the request has succeeded, so that the new roll gets its full show and its
    // order is stored afresh. After a failed request the old roll still counts as seen.
    if (isReTry) CPlayer::RecruitSelection = false;
    // A roll already seen in this run is laid out again without its show.
    const bool resultShow = !isReTry && CPlayer::RecruitSelection;
    co_await SelectionRecruitResult(answer->CharList, resultShow);
}

// Fills the ten cards from the roll, keeps their order for the next time, and starts the show. The
// cards hold the whole roll with its repeats, while PlayGacha receives a separate list that names
// a hero once.
Routine CUIRecruit::SelectionRecruitResult(std::vector<int> charList, bool resultShow) {
    MakeResultSlots();
    CUIManager::HideTopMenu(true);
    CUIManager::Instance().UpdateTopMenuProperty();
    m_bPlayPieceSound = false;
    m_bUseEquipmentResultSlots = false;
    std::vector<CRecuritData> queue;
    m_NewCharacterIDList.clear();
    for (const int id : charList) {
        // Must be looked up before the entry is added, or a hero's first card would count as its
        // own repeat. The second card of a hero is the one marked as pieces.
        const bool repeated = std::ranges::find(queue, id, &CRecuritData::templetID) != queue.end();
        queue.push_back({.templetID = id, .itemCount = 1, .m_bIsPiece = repeated});
        if (!CPlayer::CharacterInventory().GetCharacterByID(id) && !Holds(m_NewCharacterIDList, id))
            m_NewCharacterIDList.push_back(id);
    }
    // The stored order is used just for a roll already shown in this run. The flag is read before
    // SaveSuffleList sets it, so a first roll is stored and not compared with an old one.
    if (auto stored = CPlayer::RecruitSelection ? StoredSelectionOrder(queue) : std::nullopt) {
        queue = std::move(*stored);
    } else {
        std::vector<CRecuritData> ordered;
        SaveSuffleList(queue, ordered);
    }

    // The banner's first pick-up alone is marked.
    const std::vector<int> pickups = m_CurrentRecruitData->PickupIDList();
    const int pickupID = pickups.empty() ? 0 : pickups.front();
    m_AllCharacterIDList.clear();
    for (size_t i = 0; i < m_ResultSlots.size(); ++i) {
        const auto& slot = m_ResultSlots[i];
        slot->GetNode()->SetActive(i < queue.size());
        if (i >= queue.size()) continue;
        const int id = queue[i].templetID;
        const bool isNew = !Holds(m_AllCharacterIDList, id) && Holds(m_NewCharacterIDList, id);
        // A hero the player owns, or one who already has a card in this roll, calls for the
        // pieces' sound.
        if (!m_bPlayPieceSound) m_bPlayPieceSound = !isNew;
        const bool pickup = id == pickupID;
        slot->SetData(id, isNew, pickup, queue.size() == 1 ? -1 : int(i), SlotPieceCount(id, pickup),
                      m_CurrentRecruitData->Templet->RecruitType);
        m_AllCharacterIDList.push_back(id);
    }
    std::vector<int> distinct;
    for (const int id : m_AllCharacterIDList)
        if (!Holds(distinct, id)) distinct.push_back(id);
    m_AllCharacterIDList = std::move(distinct);

    ShowSelectionButtons(false);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_SkipButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);
    SetMainShown(false);

    // The show presents each hero once, whatever the cards repeat.
    std::vector<CRecuritData> presented;
    int highest = 1;
    for (const int id : m_AllCharacterIDList) {
        // The stars come from the character table and not from the player's characters as in
        // RecruitResult, because the heroes of a roll do not belong to the player until it is
        // taken. A hero without a record is not presented.
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        if (!character) continue;
        presented.push_back({.templetID = id, .itemCount = 1});
        highest = std::max(highest, int(character->BasicStar));
    }
    // An answer without heroes leaves nothing to show.
    if (m_AllCharacterIDList.empty()) co_return;
    // When the roll is laid out again without its show, the value from before is left alone.
    if (!resultShow) CPlayer::GachaHighestStar = highest;
    co_await PlayGacha(true, resultShow, std::move(presented));
}

void CUIRecruit::OnClickSelectionRetryButton() {
    if (!m_CurrentRecruitData || IsDrawing()) return;
    m_CoRecruit = Run(CoAskThenSelect(true));
}

// The result stays the server's, unconfirmed: the back step takes the player to the banner's page.
void CUIRecruit::OnClickSelectionHolding() { CUIManager::Instance().Back(); }

void CUIRecruit::OnClickSelectionConfirmation() {
    // The type is checked too, since this request takes a held selection and has no meaning for
    // another kind of banner.
    if (!m_CurrentRecruitData || m_CurrentRecruitData->Templet->RecruitType != SELECTION || IsDrawing()) return;
    m_CoRecruit = Run(CoAskThenConfirm());
}

Routine CUIRecruit::CoAskThenConfirm() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_RECRUIT_SELECTION_CONFIRM"),
                                                 GetML("SYS_RECRUIT_SELECTION_CONFIRM_ASK"))
             ->ResultButton())
        co_return;
    CUIManager::HideTopMenu(false);
    co_await SelectionRecruitConfirmation(m_CurrentRecruitData->GroupID);
}

// Takes the held roll for good. On success it leaves the result grid, refreshes mileage and
// counters, and reloads the list of banners, on the elemental ones if they are now open.
Routine CUIRecruit::SelectionRecruitConfirmation(int groupID) {
    CWebREQ_RecruitSelectionConfirm request;
    request.GroupID = groupID;
    const auto answer = co_await CNetwork::Request(request);
    // A failed request ends here with the grid and its three buttons still on, so the player can
    // try again.
    if (!answer) co_return;
    CEventLogManager::Event("Startdash_comp");
    RefreshMileageUI();
    m_ResultObject->SetActive(false);
    SetMainShown(true);
    UpdateTop(true);
    ShowSelectionButtons(false);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_SkipButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);
    // The banner takes the counters that the server kept for it, so that a used-up selection leaves the list.
    RefreshScheduledBanners(answer->RecruitData);
    // The first selection taken opens the elemental banners: the reloaded list stands on the first of them, and the
    // window says so.
    CRecruitManager& recruit = *CRecruitManager::Instance();
    const RecruitBanners elementals = recruit.GetRecruitDataList(ELEMENTAL);
    const bool toElemental = recruit.IsOpenedElemental() && !elementals.empty();
    // The group has to be set before SetData, which reloads the list on the next line and would
    // otherwise not stand on that banner.
    if (toElemental) m_nGroupToSelect = elementals.front()->GroupID;
    SetData(false);
    if (toElemental) {
        m_RecruitElementalOpenPopup = CUIManager::Instance().GetUI<CUIRecruitElementalOpenPopup>();
        co_await m_RecruitElementalOpenPopup->Open();
    }
    co_await CEventLogManager::Review();
    CDungeonDataManager::RecruitCheckNewSideStoryOpen(0.5f);
}

// Decides whether another draw is offered and at what price. The current banner and its template
// must exist. The order counts: used-up equipment first, then the free draw, then tickets, and the
// plain price last.
void CUIRecruit::SetRetryButton() {
    ShowSelectionButtons(false);
    const CRecruitGroupTemplet& group = *m_CurrentRecruitData->Templet;
    const bool equipment = group.RecruitType == EQUIPMENT_SELECTION;
    // The equipment banner has nothing more to give once its three pieces have come.
    if (equipment && CRecruitManager::Instance()->RecruitEquipmentPickup.IsAllObtained()) {
        m_RetryButton->GetNode()->SetActive(false);
        return;
    }
    m_RetryCountText->GetNode()->SetActive(false);
    const std::string one = GetML(equipment ? "SYS_EQUIP_GACHA_01" : "SYS_GACHA_ONE_RECRUIT");
    const std::string ten = GetML(equipment ? "SYS_EQUIP_GACHA_10" : "SYS_GACHA_TEN_RECRUIT");

    if (m_eRecruitBuyType == RBT_FREE_PER_DAY) {
        // While free draws are left the price gives way to a count: with 3 in the template and
        // FreeCount() at 1 it reads 2/3. Otherwise the kind becomes a single paid draw, and that
        // change lasts, because OnClickRetry reads it to decide what to open.
        if (m_CurrentRecruitData->IsBuyFree()) {
            m_RetryCountText->SetText(Format("{0} {1}/{2}", GetML("SYS_SHOP_PRICE_FREE"),
                                             group.FreeCount - m_CurrentRecruitData->FreeCount(), group.FreeCount));
            m_RetryPriceText->GetNode()->SetActive(false);
            m_RetryCountText->GetNode()->SetActive(true);
            m_RetryButton->GetNode()->SetActive(true);
        } else {
            // The day's free draws are spent: the retry buys one.
            m_eRecruitBuyType = RBT_RECRUIT_1;
        }
    }
    // Read after the free branch, which may just have changed the kind of purchase.
    const bool tenDraws = m_eRecruitBuyType == RBT_RECRUIT_10;
    // A ticket that is an item needs an ID above 0; without one the banner counts as having no
    // ticket, and the template's own prices below apply.
    const bool tickets = group.RecruitTicketType == RTT_ASSET::RTT_ASSET ||
                         (group.RecruitTicketType == RTT_ASSET::RTT_ITEM && group.RecruitTicketID > 0);
    if (tickets) {
        // The ticket that the one button would spend, for as many draws as the last one made; without enough of it the
        // banner's price. After a free draw the free count stands beside the price of one.
        m_RetryButton->GetNode()->SetActive(true);
        const ShownCost cost = ShownPrice(tenDraws ? RBT_RECRUIT_10 : RBT_RECRUIT_1);
        if (cost.Icon) m_RetryPriceIcon->SetSprite(cost.Icon);
        m_RetryPriceText->SetText(std::to_string(cost.Price));
        m_RetryText->SetText(tenDraws ? ten : one);
        m_RetryPriceText->GetNode()->SetActive(true);
        return;
    }

    if (const auto icon = CUICommonSprites::GetIcon(group.AssetType)) m_RetryPriceIcon->SetSprite(icon);
    int64_t price = 0;
    switch (m_eRecruitBuyType) {
        case RBT_CRYSTAL: price = group.Price_Pay; break;
        case RBT_RECRUIT_1: price = group.Price_1; break;
        case RBT_RECRUIT_10:
            // A limit of 0 or less means no limit. With a limit of 5 the button still shows after
            // the fourth purchase of ten and is hidden after the fifth.
            if (group.MaxBuyCount_10 > 0 && m_CurrentRecruitData->Buy10Count >= group.MaxBuyCount_10) {
                m_RetryButton->GetNode()->SetActive(false);
                return;
            }
            price = group.Price_10;
            break;
        // Returns before the price is written, because the lines after the switch would switch the
        // price text on again and hide the free count.
        case RBT_FREE_PER_DAY:
            m_RetryText->SetText(one);
            m_RetryButton->GetNode()->SetActive(true);
            return;
        default: return;
    }
    m_RetryText->SetText(tenDraws ? ten : one);
    m_RetryCountText->GetNode()->SetActive(false);
    m_RetryPriceText->SetText(Format("{0:N0}", price));
    m_RetryPriceText->GetNode()->SetActive(true);
    m_RetryButton->GetNode()->SetActive(true);
}

// The kind of purchase is copied before the view changes. The retry then starts from the banner
// page as a new draw, so its cost and room are checked anew.
void CUIRecruit::OnClickRetry() {
    const RECRUIT_BUY_TYPE type = m_eRecruitBuyType;
    ShowMainView();
    UpdateTop(true);
    // A draw for paid crystals is a one-off: its retry only goes back to the banner.
    if (type == RBT_RECRUIT_1 || type == RBT_RECRUIT_10 || type == RBT_FREE_PER_DAY) OpenRecruitPopup(type);
}

void CUIRecruit::OnClickConfirm() { ShowMainView(); }
