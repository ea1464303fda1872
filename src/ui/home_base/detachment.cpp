/*
 * Runs the dispatch screen: the spots with their timers, the level rows that show and edit a team,
 * and the hero cells of its list. Opening first asks the server for the current state, then OnOpen
 * fills the spots and starts two loops, one that asks about finished dispatches and one that
 * redraws the times each frame. A click on a spot opens the detail window, and its end leads back
 * through OnOpen. Spots, rows and cells read one shared model, CFacilityManager::Detachment(),
 * while clicks travel outwards through callbacks.
 */
#include "ui/home_base/detachment.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_records.h"
#include "data/modes/home_base_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/growth_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/home_base/detachment_detail.h"
#include "ui/home_base/detachment_rewards.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum DETACHMENT_CATEGORY_TYPE;

/// How long the start effect plays before the progress effect takes over.
constexpr float StartEffectSeconds = 1.3f;

CFacilityManager::CDetachment& DispatchPart() { return CFacilityManager::Detachment(); }

std::vector<Row<CDetachmentTemplet>> RowsOf(DETACHMENT_CATEGORY_TYPE category) {
    const auto rows = HomeBaseTables::Instance().GetDetachmentTempletList(category);
    return {rows.begin(), rows.end()};
}

/// The reward's picture: its item's icon, or the fixed icon of its kind.
Shared<Sprite> RewardIcon(int rewardID) {
    // The first item alone stands for the whole reward. Its table icon is preferred, and an item
    // with no record or an empty icon name falls back to the icon of its reward kind. A reward
    // without items gives null, and the spot then keeps the sprite it has.
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    if (items.empty()) return nullptr;
    const CUIDisplayItem& first = *items.front();
    const auto record = ItemTables::Instance().GetItemTemplet(first.m_nTempletID);
    const std::string name = record && !record->IconName.empty()
                                 ? record->IconName
                                 : CUtilUI::GetFixedRewardIconName(first.m_eRewardItemType);
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

}  // namespace

// A spot

int CUIDetachmentSpotCtr::TotalTimeSec(int decreaseRate, const std::vector<int>& rewardTimeSecs) {
    // The sum is 64-bit so that multiplying by the percentage cannot overflow an int, and the
    // division comes last to lose less than a second. With a rate of 20 and times of 3600 and
    // 7200, the sum 10800 gives 80 * 10800 / 100 = 8640 seconds.
    int64_t sum = 0;
    for (const int seconds : rewardTimeSecs) sum += seconds;
    return int((100 - decreaseRate) * sum / 100);
}

std::string CUIDetachmentSpotCtr::RemainText(TimeSpan remaining) {
    return GetML("SYS_REMAIN_TIME_HMS", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
}

void CUIDetachmentSpotCtr::SetData(int index) {
    // The index is the spot's place in the screen's list. It goes out with each click and comes
    // back to ShowEffect and CheckCancel, so it has to match that list.
    m_Index = index;
    // Everything is put back to idle first, because this also runs as a refresh over a spot that
    // may have been running or finished. A category without rows stays blank.
    m_DetachNameObj->SetActive(false);
    m_RemainTimeObj->SetActive(false);
    if (m_ProgressEffect) m_ProgressEffect->SetActive(false);
    m_IsCompleted = false;
    m_TotalTimeSec = 0;
    m_CurrentData = nullptr;
    const auto rows = RowsOf(m_eDetachmentType);
    if (rows.empty()) return;
    m_DetachNameObj->SetActive(true);
    m_DetachNameText->SetText(rows.front()->Name());
    m_GaugeImage->SetFillAmount(0);
    if (const auto icon = RewardIcon(rows.front()->RewardID)) m_DetachIconImage->SetSprite(icon);
    SetDetachment();
}

void CUIDetachmentSpotCtr::SetDetachment() {
    // The first record speaks for the whole category: its flag and its remaining time drive the
    // spot. The total is summed over all the records, since it must cover the same span as that
    // remaining time for the gauge to be right.
    const auto records = DispatchPart().GetDetachmentDatas(m_eDetachmentType);
    // With no records m_CurrentData stays null, which turns the later UpdateText calls into
    // no-ops.
    if (records.empty()) return;
    m_CurrentData = records.front();
    if (!m_CurrentData->IsProgress) {
        if (m_ProgressEffect) m_ProgressEffect->SetActive(false);
        return;
    }
    std::vector<int> times;
    for (const auto& record : records) times.push_back(record->RewardTimeSec());
    m_TotalTimeSec = float(TotalTimeSec(DispatchPart().DetachmentDecreaseTimeRate(), times));
    // The running time takes the place of the name, and the text is written at once so that no
    // stale time shows before the next frame's update.
    m_DetachNameObj->SetActive(false);
    m_RemainTimeObj->SetActive(true);
    UpdateText();
}

void CUIDetachmentSpotCtr::UpdateText() {
    // This runs every frame for each spot, so idle and finished spots leave early. m_IsCompleted
    // makes sure the finished text is set once, until SetData clears the flag.
    if (!m_CurrentData || m_IsCompleted || !m_CurrentData->IsProgress) return;
    if (m_ProgressEffect) m_ProgressEffect->SetActive(true);
    if (m_CurrentData->IsCompleted()) {
        m_IsCompleted = true;
        m_RemainTimeText->SetText(GetML("SYS_DETACHMENT_COMPLETED"));
        return;
    }
    const TimeSpan remaining = m_CurrentData->RemainTime();
    m_RemainTimeText->SetText(RemainText(remaining));
    // The gauge shows the share already done: with a total of 8640 and 2160 seconds left it fills
    // to 1 - 0.25 = 0.75. The check on the total prevents a division by zero.
    if (m_TotalTimeSec > 0) m_GaugeImage->SetFillAmount(1 - float(int64_t(remaining.TotalSeconds())) / m_TotalTimeSec);
}

void CUIDetachmentSpotCtr::Refresh(DETACHMENT_CATEGORY_TYPE category) {
    // A full SetData is used and not a text update, because a finished dispatch must also lose its
    // time, gauge and effect.
    if (category == m_eDetachmentType) SetData(m_Index);
}

void CUIDetachmentSpotCtr::OnClickDetachment() {
    // The callback is copied first, so it outlives a call that replaces it.
    if (const auto action = ActionDetachmentClick) action(m_eDetachmentType, m_Index);
}

Routine CUIDetachmentSpotCtr::ShowStartEffect() {
    // The caller awaits this routine, so whatever follows there starts after the start effect has
    // given way to the progress effect.
    if (m_StartEffect) m_StartEffect->SetActive(true);
    co_await WaitSeconds(StartEffectSeconds);
    if (m_StartEffect) m_StartEffect->SetActive(false);
    if (m_ProgressEffect) m_ProgressEffect->SetActive(true);
}

void CUIDetachmentSpotCtr::CloseProgressEffect() {
    if (m_ProgressEffect) m_ProgressEffect->SetActive(false);
}

// A level row

std::string CUIDetachmentLevelCtr::ConditionText(const CDetachmentTemplet& row) {
    // One condition is described, the first that is set in the order level, star, class, element.
    // A row with NeedLevel 0 and NeedStar 3 gets the star text even if it names a class too. Class
    // counts from 1, but element counts from 0, so an element of 0 is a real demand and a negative
    // one means no condition at all.
    if (row.NeedLevel >= 1) return GetML("SYS_DETACHMENT_CONDITION_LEVEL", row.NeedLevel);
    if (row.NeedStar >= 1) return GetML("SYS_DETACHMENT_CONDITION_STAR", row.NeedStar);
    if (int(row.NeedClass) >= 1)
        return GetML("SYS_DETACHMENT_CONDITION_CLASS", GetML(CSystemString::CHARACTER_CLASS_NAMES[row.NeedClass]));
    if (int(row.NeedElement) < 0) return {};
    return GetML("SYS_DETACHMENT_CONDITION_ELEMENT", GetML(CSystemString::CHARACTER_ELEMENT_NAMES[row.NeedElement]));
}

int CUIDetachmentLevelCtr::GetIncreasedRewardCount(DETACHMENT_CATEGORY_TYPE category, int count) {
    using enum FACILITY_ENCHANT_TYPE;
    // Each listed category has its own facility bonus, and evolution reads FET_DETACH_PRESENT. Any
    // other category gets a fixed one percent, so 250 becomes 252 after rounding down.
    std::optional<FACILITY_ENCHANT_TYPE> bonus;
    switch (category) {
        case DCT_GOLD: bonus = FET_DETACH_GOLD; break;
        case DCT_EXP: bonus = FET_DETACH_EXP; break;
        case DCT_ENCHANT: bonus = FET_DETACH_ENCHANT; break;
        case DCT_SMELTING: bonus = FET_DETACH_SMELTING; break;
        case DCT_EVOLUTION: bonus = FET_DETACH_PRESENT; break;
        default: return int(int64_t(count) * 101 / 100);
    }
    // A missing enchant value counts as 0 and leaves the amount unchanged. With 15 percent, 200
    // becomes 200 * 115 / 100 = 230, and the 64-bit product keeps large amounts from overflowing.
    const int percent = CFacilityManager::Instance().GetFacilityEnchantValue(*bonus).value_or(0);
    return int(int64_t(count) * (100 + percent) / 100);
}

void CUIDetachmentLevelCtr::SetData(int index, Shared<CDetachmentData> data, SlotAction change, SlotAction select,
                                    SlotAction remove) {
    m_nIndex = index;
    m_OnClickSlotChange = std::move(change);
    m_OnClickSlotSelect = std::move(select);
    m_OnClickSlotRemove = std::move(remove);
    // The callbacks are already replaced at this point, so a call without data still rewires the
    // row but leaves its content as it was.
    if (!data) return;
    m_CurrentData = std::move(data);
    const auto row = m_CurrentData->Templet();
    if (!row) return;

    // The row's level decides how many slots it has. The slot buttons later follow this number
    // too, so it must be set before HideSlotButtons runs below.
    m_CharacterSlotMaxCount = CUtilUI::DetachmentLevelMaxCount(row->Level);
    for (size_t slot = 0; slot < m_SlotObjs.size(); ++slot)
        m_SlotObjs[slot]->SetActive(int(slot) < m_CharacterSlotMaxCount);
    m_NameText->SetText(GetML("SYS_DETACHMENT_LEVEL_TITLE", row->Name(), row->Level));
    // The thumbnails and the condition icons are hidden up front because a row can be filled
    // again, and the steps below show just what the new data needs.
    for (const auto& thumbnail : m_CharacterThumbnials) thumbnail->GetNode()->SetActive(false);
    CExtension::SetActiveAll(m_StarIconImages, false);
    m_ClassIconImage->GetNode()->SetActive(false);
    m_ElementIconImage->GetNode()->SetActive(false);

    // The branches keep the order of ConditionText, so the icon always belongs to the condition in
    // the text. A level condition has no icon, which is why each branch first rules it out.
    if (row->NeedLevel < 1 && row->NeedStar >= 1) {
        for (size_t star = 0; star < m_StarIconImages.size(); ++star)
            m_StarIconImages[star]->SetActive(int(star) < row->NeedStar);
    } else if (row->NeedLevel < 1 && int(row->NeedClass) >= 1) {
        m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(row->NeedClass));
        m_ClassIconImage->GetNode()->SetActive(true);
    } else if (row->NeedLevel < 1 && int(row->NeedElement) >= 0) {
        m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(row->NeedElement));
        m_ElementIconImage->GetNode()->SetActive(true);
    }
    m_ConditionText->SetText(
        GetML("SYS_DETACHMENT_CONDITION", ConditionText(*row), m_CurrentData->MemberCount(), m_CharacterSlotMaxCount));

    // A RewardID of 0 means no reward: the list stays empty and the loop hides every item slot.
    const DisplayItemList rewards =
        row->RewardID == 0 ? DisplayItemList() : CUtilUI::GetDisplayItemListFromRewardID(row->RewardID);
    for (size_t place = 0; place < m_ItemThumbnailSlot.size(); ++place) {
        const bool shown = place < rewards.size();
        m_ItemThumbnailSlot[place]->GetNode()->SetActive(shown);
        if (shown) m_ItemThumbnailSlot[place]->SetData(rewards[place]);
    }
    // A row opens once the dispatch enchant level reaches its own level: at enchant level 2, rows
    // 1 and 2 are open and row 3 is locked.
    SetLock(DispatchPart().DetachmentEnchantLevel() < row->Level);

    for (size_t slot = 0; slot < m_CurrentData->CharList.size() && slot < m_CharacterThumbnials.size(); ++slot) {
        const auto hero = CPlayer::CharacterInventory().GetCharacter(m_CurrentData->CharList[slot]);
        // A member that the inventory does not know leaves its own slot empty. Later members do
        // not move up, because a position in CharList is the slot number.
        if (!hero) continue;
        m_CharacterThumbnials[slot]->GetNode()->SetActive(true);
        m_CharacterThumbnials[slot]->SetData(hero);
    }
    m_CompleteImage->SetActive(m_CurrentData->IsFull());
    // A freshly filled row shows no slot buttons. They appear when a hero is picked through
    // OnClickCharacter.
    HideSlotButtons();
}

void CUIDetachmentLevelCtr::HideSlotButtons() {
    // The button lists are bound in the layout and may differ in length, so each is checked on its
    // own.
    for (int slot = 0; slot < m_CharacterSlotMaxCount; ++slot) {
        const auto index = size_t(slot);
        if (index < m_AddEnableButtons.size()) m_AddEnableButtons[index]->GetNode()->SetActive(false);
        if (index < m_AddDisableButtons.size()) m_AddDisableButtons[index]->GetNode()->SetActive(false);
        if (index < m_RemoveButtons.size()) m_RemoveButtons[index]->GetNode()->SetActive(false);
    }
}

void CUIDetachmentLevelCtr::SetLock(bool locked) {
    m_InfoRoot->SetActive(!locked);
    m_LockObject->SetActive(locked);
}

void CUIDetachmentLevelCtr::OnClickCharacter(const Shared<CCharacterData>& character) {
    // The old choice is dropped before any early return, so a locked row or an empty pick cannot
    // leave a hero behind for the change button to send.
    m_SelectCharacterUID = 0;
    if (m_LockObject->IsActive() || !m_CurrentData) return;
    if (!character) return HideSlotButtons();
    m_SelectCharacterUID = character->UID;
    const auto row = m_CurrentData->Templet();
    // The condition belongs to the row, so one check decides for all its slots: either each shows
    // its enabled button or each shows the disabled one.
    const bool ok = row && CUIDetachmentDetail::CheckDetachmentCondition(m_SelectCharacterUID, *row, false);
    const auto& members = m_CurrentData->CharList;
    for (int slot = 0; slot < m_CharacterSlotMaxCount; ++slot) {
        const auto index = size_t(slot);
        if (index >= m_AddEnableButtons.size() || index >= m_AddDisableButtons.size() ||
            index >= m_RemoveButtons.size())
            break;
        // A UID of 0 inside the list marks an empty slot, and a slot beyond the end of the list
        // counts as empty as well.
        const bool filled = index < members.size() && members[index] != 0;
        const bool inSlot = index < members.size() && members[index] == m_SelectCharacterUID;
        m_AddEnableButtons[index]->GetNode()->SetActive(ok);
        m_AddDisableButtons[index]->GetNode()->SetActive(!ok);
        m_RemoveButtons[index]->GetNode()->SetActive(false);
        if (!ok) continue;
        // An empty slot offers to add, a slot with another hero offers to change, and the hero's
        // own slot offers to remove. With members 7, 0 and 9 and hero 7 picked, slot 0 shows
        // remove, slot 1 add and slot 2 change.
        if (index < m_AddIconObjects.size()) m_AddIconObjects[index]->SetActive(!inSlot && !filled);
        if (index < m_ChangeIconObjects.size()) m_ChangeIconObjects[index]->SetActive(!inSlot && filled);
        m_RemoveButtons[index]->GetNode()->SetActive(inSlot);
    }
}

std::optional<int64_t> CUIDetachmentLevelCtr::MemberAt(int slot) const {
    // An optional is returned because 0 can itself stand in the list for an empty slot. Nullopt
    // means that the list has no such place, and the click is then dropped.
    if (!m_CurrentData || slot < 0 || size_t(slot) >= m_CurrentData->CharList.size()) return std::nullopt;
    return m_CurrentData->CharList[size_t(slot)];
}

void CUIDetachmentLevelCtr::Notify(const SlotAction& action, int slot, int64_t uid) const {
    // The row's index travels with the slot, so one handler can serve several rows and still tell
    // them apart.
    if (action) action(CDetachmentSlotOnClickData{m_nIndex, slot, uid});
}

// A change carries the hero picked in the list, while select and remove below carry the hero who
// stands in the slot.
void CUIDetachmentLevelCtr::OnClickChangeButton(int slot) { Notify(m_OnClickSlotChange, slot, m_SelectCharacterUID); }

// The disabled button reports the same change as the enabled one, so the handler also hears of
// heroes who fail the condition and has to check it again itself.
void CUIDetachmentLevelCtr::OnClickDisableButton(int slot) { Notify(m_OnClickSlotChange, slot, m_SelectCharacterUID); }

void CUIDetachmentLevelCtr::OnClickSelectButton(int slot) {
    if (const auto uid = MemberAt(slot)) Notify(m_OnClickSlotSelect, slot, *uid);
}

void CUIDetachmentLevelCtr::OnClickRemoveButton(int slot) {
    if (const auto uid = MemberAt(slot)) Notify(m_OnClickSlotRemove, slot, *uid);
}

void CUIDetachmentLevelCtr::OnClickSlot(int slot) {
    const auto uid = MemberAt(slot);
    if (const auto action = OnClickSlotAction; uid && action) action(*uid);
}

// A hero of the list

void CUIDetachmentScrollCell::UpdateContent(const int64_t& uid) {
    m_UID = uid;
    // The thumbnail is fetched once and kept while the cell is reused for other heroes, until
    // Release hands it back.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    const auto hero = CPlayer::CharacterInventory().GetCharacter(uid);
    // An unknown hero blanks the cell by hiding its parts, which the path below has to switch on
    // again one by one.
    if (!hero || !m_Thumbnail) {
        m_ThumbnailParent->SetActive(false);
        m_DetachmentProgressText->SetActive(false);
        m_DetachmentLimitLevelText->SetActive(false);
        m_buttonObject->SetActive(false);
        return;
    }
    m_buttonObject->SetActive(true);
    m_ThumbnailParent->SetActive(true);
    GetNode()->SetName(std::to_string(hero->ID()));
    m_Thumbnail->SetData(hero);
    if (m_synchroObject) m_synchroObject->SetActive(hero->IsInSynchroRoom());
    // Both labels must be set before UpdateSelection, which reads whether they are active to
    // decide on the dimming.
    m_DetachmentProgressText->SetActive(DispatchPart().DetachedCharacterUIDs.contains(uid));
    // The hero's real level is compared with the lowest limit of the chosen dispatch: with a limit
    // of 30, level 29 shows the label and level 30 does not.
    m_DetachmentLimitLevelText->SetActive(hero->m_byRealLevel < DispatchPart().m_SelectDetachmentLowestLimitLevel);
    UpdateSelection();
    SetEditSelect(uid == CPlayer::Deck().CurrentSelectCharUID);
}

void CUIDetachmentScrollCell::UpdateSelection() {
    if (!m_Thumbnail) return;
    // A hero is dimmed for any of three reasons: already picked, away on a dispatch or below the
    // level limit.
    m_Thumbnail->SetDim(IsSelected() || m_DetachmentProgressText->IsActive() || m_DetachmentLimitLevelText->IsActive());
}

void CUIDetachmentScrollCell::SetEditSelect(bool selected) {
    if (m_SelectEditObject) m_SelectEditObject->SetActive(selected);
}

void CUIDetachmentScrollCell::Release() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    // Clearing the handle makes the next UpdateContent fetch a new thumbnail and not draw on the
    // one just returned.
    m_Thumbnail = nullptr;
}

// The screen

std::string CUIDetachment::WaitingText(int maximum, int busy) { return Format("{0}/{1}", maximum - busy, maximum); }

TextHash CUIDetachment::GetWindowNameID() {
    return CSystemString::FACILITY_CATEGORY_NAMES[FACILITY_CATEGORY_TYPE::FCT_DETACH];
}

void CUIDetachment::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

// The routine gets a handle to the window and not a bare pointer, because the window may be gone
// by the time the server answers.
void CUIDetachment::Open() { RunDetached(CoOpen(Handle<CUIDetachment>(this))); }

Routine CUIDetachment::CoOpen(Handle<CUIDetachment> self) {
    // The model holds only what this run has started: the server knows the rest.
    co_await CFacilityManager::Detachment().CoCheckInfo();
    // A second Open during the wait finds the window already open here and does not open it again.
    if (self && !self->IsOpen) self->OpenUI();
}

void CUIDetachment::OnAwake() {
    for (const auto& spot : m_DetachmentSpotCtrs)
        spot->ActionDetachmentClick =
            Guard([this](DETACHMENT_CATEGORY_TYPE category, int index) { OpenDetachmentPopup(category, index); });
}

void CUIDetachment::OnOpen() {
    // CoOpenDetachmentPopup also calls this method directly to refresh an open screen, so each
    // step has to bear being repeated.
    if (const auto scene = CAgitScene::Instance()) scene->SetFacilityCam(FACILITY_CATEGORY_TYPE::FCT_DETACH, true);
    for (size_t index = 0; index < m_DetachmentSpotCtrs.size(); ++index)
        m_DetachmentSpotCtrs[index]->SetData(int(index));
    m_WaitingText->SetText(WaitingText(DispatchPart().MaxDetachmentCount(), DispatchPart().CurrentProgressCount()));
    // The finish loop is restarted on each pass, so its first check comes right away, while the
    // redraw loop is kept if it is already running. Neither can end up running twice.
    CExtension::StopAndStartCoroutine(this, m_CoDetachment, CheckFinish());
    if (!m_CoUpdate) m_CoUpdate = Run(UpdateDetachments());
}

void CUIDetachment::OnClose() {
    // The detail window belongs to this screen and closes with it. Emptying m_CoUpdate lets the
    // next OnOpen start the redraw loop anew.
    if (IsDetailOpen()) m_DetachmentDetail->Close();
    m_CoUpdate = {};
}

bool CUIDetachment::IsDetailOpen() const { return m_DetachmentDetail && m_DetachmentDetail->IsOpen; }

Routine CUIDetachment::CheckFinish() {
    while (true) {
        // The categories are asked about one after another, and the pause of one real second
        // starts after the last of them. With nothing under way the loop just waits, ready for a
        // dispatch started later.
        const auto categories = DispatchPart().ProgressDetachmentDic.Keys();
        for (const DETACHMENT_CATEGORY_TYPE category : categories)
            co_await DispatchPart().ReqDetachmentFinish(category,
                                                        Guard([this, category] { OnCategoryFinished(category); }));
        co_await WaitRealSeconds(1);
    }
}

void CUIDetachment::OnCategoryFinished(DETACHMENT_CATEGORY_TYPE category) {
    // The count of free workers is worked out again, then each spot is told of the category and
    // ignores it unless it is its own. An open detail window is refreshed too, since it may show
    // this dispatch.
    m_WaitingText->SetText(WaitingText(DispatchPart().MaxDetachmentCount(), DispatchPart().CurrentProgressCount()));
    for (const auto& spot : m_DetachmentSpotCtrs) spot->Refresh(category);
    if (IsDetailOpen()) m_DetachmentDetail->Refresh();
}

Routine CUIDetachment::UpdateDetachments() {
    while (true) {
        co_await EndOfFrame();
        // The spots and the open detail window are redrawn in the same pass, so their times stay
        // in step.
        for (const auto& spot : m_DetachmentSpotCtrs) spot->UpdateText();
        if (IsDetailOpen()) m_DetachmentDetail->UpdateText();
    }
}

void CUIDetachment::OpenDetachmentPopup(DETACHMENT_CATEGORY_TYPE category, int index) {
    Run(CoOpenDetachmentPopup(category, index));
}

Routine CUIDetachment::CoOpenDetachmentPopup(DETACHMENT_CATEGORY_TYPE category, int index) {
    CUIManager& ui = CUIManager::Instance();
    // The window is kept in the member before the wait below, so that the running loops can
    // refresh it while it is open.
    m_DetachmentDetail = ui.GetUI<CUIDetachmentDetail>();
    if (!m_DetachmentDetail) co_return;
    const bool started =
        co_await m_DetachmentDetail->Open(category, index, Guard([this](int spot) { CheckCancel(spot); }));
    if (started) {
        // The top menu is opened for this window again before the start effect, and both steps are
        // skipped when no dispatch was started.
        ui.OpenTopMenu(Handle<CUIWindow>(this));
        co_await ShowEffect(category, index);
    }
    // The spots are filled again whether or not a dispatch started, since a cancel in the detail
    // window changes them as well.
    OnOpen();
}

void CUIDetachment::CheckCancel(int index) {
    // The index comes back from the detail window, so it is checked for sign first: cast to
    // size_t, a negative one would turn into a huge number.
    if (index >= 0 && size_t(index) < m_DetachmentSpotCtrs.size())
        m_DetachmentSpotCtrs[size_t(index)]->CloseProgressEffect();
}

Routine CUIDetachment::ShowEffect(DETACHMENT_CATEGORY_TYPE category, int index) {
    // Input is off while the start effect plays, so no other spot can be opened during it. It
    // comes back on after the message, whatever the index or the rows were.
    Interactable(false);
    if (index >= 0 && size_t(index) < m_DetachmentSpotCtrs.size())
        co_await m_DetachmentSpotCtrs[size_t(index)]->ShowStartEffect();
    // The category's first row lends its name to the message, as it does to the spot's label in
    // SetData.
    const auto rows = RowsOf(category);
    if (!rows.empty())
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_DETACHMENT_START_TOOLTIP", rows.front()->Name()));
    Interactable(true);
}

void CUIDetachment::OnClickFacility() {
    if (const auto scene = CAgitScene::Instance()) scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_DETACH);
}

void CUIDetachment::OnClickEnchant() {
    if (const auto box = CUIMessageBox::NotifyMessage(GetML("SYS_GUIDE_TEST_DESC")))
        box->SetTitle(GetML("SYS_DEFAULT_NOTIFY"));
}

void CUIDetachment::OnClickAllReward() {
    if (const auto window = CUIManager::Instance().GetUI<CUIDetachmentAllReward>()) window->Open();
}

void CUIDetachment::OnDetachmentFinish() {
    if (IsDetailOpen()) CUIManager::Instance().CloseAllNotification();
}
