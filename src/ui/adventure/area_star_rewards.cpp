/*
 * Shows an area's star reward steps in three views, claims the waiting ones over the network and,
 * after an area's last stage, moves the player on. Two of the views fill their icons through the
 * shared functions in AreaStarRewards and keep the returned indices as the list that their claim
 * button sends. A successful claim refreshes the view first, then calls the owner's callback, so
 * both see the state after the claim. The third view lists item slots instead of icons and sends
 * its own request, because it leaves for another window straight afterwards. A view needs its area
 * and mode set before it is refreshed.
 */
#include "ui/adventure/area_star_rewards.h"

#include "ui/framework/top_menu.h"

#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/text_colors.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum DUNGEON_MODE;

constexpr Color STAR_REACHED_COLOR = CUtilUI::HexToColor(0x42404BFF);
constexpr Color STAR_MISSING_COLOR = CUtilUI::HexToColor(0x787878FF);

// Any mode without a title of its own gets an empty string, so callers need no check before
// passing it on.
std::string StarRewardTitle(DUNGEON_MODE mode) {
    switch (mode) {
        case DM_NORMAL: return GetML(CSystemString::SYS_ADVENTURE_STAR_REWARD_TITLE);
        case DM_SIDESTORY: return GetML("SYS_SIDE_STORY_STAR_REWARD_TITLE");
        case DM_EVENT: return GetML("SYS_EVENT_DUNGEON_STAR_REWARD_TITLE");
        default: return {};
    }
}

// With 7 stars out of 30 this gives "7/30".
const std::string STAR_TEXT_FORMAT = "{0}/{1}";

}  // namespace

// ---- One step ----

void CUIAreaRewardIcon::SetData(DUNGEON_MODE mode, int areaID, int star, int rewardIndex, int rewardID,
                                std::function<void()> onGetReward) {
    m_eMode = mode;
    m_nAreaID = areaID;
    m_nStar = star;
    m_nRewardIndex = rewardIndex;
    m_nRewardID = rewardID;
    m_OnGetReward = std::move(onGetReward);
    // The slot is hidden first and shown again only if the reward resolves to at least one item,
    // so a reused icon can't keep the item of an earlier step.
    CExtension::SetActive(m_RewardItem, false);
    if (m_StarText) m_StarText->SetText(std::to_string(star));
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(rewardID, false, false);
    if (items.empty() || !m_RewardItem) return;
    m_RewardItem->GetNode()->SetActive(true);
    // A reward may hold several items, but the icon has room for the first one only.
    m_RewardItem->SetData(items.front(), 1);
}

// The same vector is read in two ways. With claimed = {0, 2} and index 1, an area finds no 1 in
// the list and answers false, while a side story reads the 2 stored at index 1 and answers true. A
// null list means that nothing has been received, and an index outside a side story's list counts
// as not received.
bool CUIAreaRewardIcon::IsRewarded(DUNGEON_MODE mode, int rewardIndex, const std::vector<int>* claimed) {
    if (!claimed) return false;
    if (mode == DM_NORMAL || mode == DM_EVENT) return std::ranges::find(*claimed, rewardIndex) != claimed->end();
    return rewardIndex >= 0 && rewardIndex < int(claimed->size()) && (*claimed)[size_t(rewardIndex)] > 0;
}

// Must follow SetData, since it compares against the star count and index stored there. The return
// value is what FillIcons uses to collect the waiting steps.
bool CUIAreaRewardIcon::SetRewardInfo(DUNGEON_MODE mode, int currentStar, const std::vector<int>* claimed) {
    m_bComplete = false;
    m_bRewarded = false;
    const bool rewarded = IsRewarded(mode, m_nRewardIndex, claimed);
    // A received step counts as reached even if the star count is below its need. Without this, a
    // step could show as received and out of reach at once.
    const bool reached = rewarded || currentStar >= m_nStar;
    m_bComplete = reached;
    m_bRewarded = rewarded;
    CExtension::SetActive(m_RedDot, reached && !rewarded);
    CExtension::SetActive(m_OnStartObject, reached);
    CExtension::SetActive(m_OffStartObject, !reached);
    if (m_StarText && m_OnStartObject) m_StarText->SetColor(reached ? STAR_REACHED_COLOR : STAR_MISSING_COLOR);
    if (m_RewardItem) {
        m_RewardItem->SetDim(rewarded);
        m_RewardItem->SetCheck(rewarded);
    }
    return reached && !rewarded;
}

void CUIAreaRewardIcon::OnClickRewardItem() {
    if (m_bComplete && !m_bRewarded) {
        if (m_OnGetReward) {
            // The callback is copied before the call because a claim can lead to a refresh, which
            // runs SetData on this icon and replaces m_OnGetReward. The copy keeps the running
            // function alive.
            const auto claim = m_OnGetReward;
            claim();
        }
        return;
    }
    // A step that is out of reach or already received passes the tap to the item slot, provided
    // that the slot is visible.
    if (m_RewardItem && m_RewardItem->GetNode()->IsActiveInTree()) m_RewardItem->OnBtnClick();
}

void CUIAreaRewardIcon::Release() {
    if (m_RewardItem) m_RewardItem->Release();
}

// Alone among the three requests, this one stops early, without sending anything, when the reward
// contains equipment and the inventory is full.
void CUIAreaRewardIcon::ReqAreaStarReward() {
    if (CUtilUI::IsExistItemTypeFromReward(m_nRewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull())
        return;
    Run(CoClaim(DM_NORMAL));
}

void CUIAreaRewardIcon::ReqSideStoryStarReward() { Run(CoClaim(DM_SIDESTORY)); }

void CUIAreaRewardIcon::ReqEventAreaStarReward() { Run(CoClaim(DM_EVENT)); }

// Runs the shared claim for a single index. CoClaimSteps returns nothing, so success is learned
// from its callback, which runs only after a valid answer. The flag can be captured by reference
// because this coroutine stays suspended, with its locals alive, until the awaited one ends.
Routine CUIAreaRewardIcon::CoClaim(DUNGEON_MODE mode) {
    // The owner hears of the claim once the rewards are up.
    const std::function<void()> onClaimed = m_OnGetReward;
    bool claimed = false;
    co_await AreaStarRewards::CoClaimSteps(mode, m_nAreaID, {m_nRewardIndex}, [&claimed] { claimed = true; }, true);
    if (claimed && onClaimed) onClaimed();
}

// ---- What every view shares ----

int AreaStarRewards::CurrentStars(DUNGEON_MODE mode, int areaID) {
    const auto& dungeons = CDungeonDataManager::Instance();
    if (mode == DM_NORMAL) return dungeons.GetCurrentStarCount(areaID);
    if (mode == DM_SIDESTORY) return dungeons.GetCurrentStarCountSideStory(areaID);
    return 0;
}

int AreaStarRewards::MaxStars(DUNGEON_MODE mode, int areaID) {
    if (mode == DM_NORMAL) return StageTables::Instance().GetDungeonTotalMissionCountFromArea(areaID);
    if (mode == DM_SIDESTORY) return StageTables::Instance().GetDungeonTotalMissionCountFromSideStory(areaID);
    return 0;
}

// Gives null for every mode but DM_NORMAL, which IsRewarded takes as nothing received.
const std::vector<int>* AreaStarRewards::Claimed(DUNGEON_MODE mode, int areaID) {
    return mode == DM_NORMAL ? CDungeonDataManager::Instance().GetAreaRewardData(areaID) : nullptr;
}

// Icon i always stands for step i. With needs of 10, 20 and 30 stars, 20 stars earned and step 0
// already received, the result is {1}: step 0 is done, step 1 is just reached and step 2 is still
// short.
std::vector<int> AreaStarRewards::FillIcons(const std::vector<Handle<CUIAreaRewardIcon>>& icons, DUNGEON_MODE mode,
                                            int areaID, const std::function<void()>& onClaim) {
    std::vector<int> claimable;
    // All icons are hidden up front, so those beyond the area's last step, or all of them when
    // there is no area record, stay out of sight.
    for (const auto& icon : icons)
        if (icon) icon->GetNode()->SetActive(false);
    // Only the area record names steps; side stories and event areas have none to show here.
    const auto area = mode == DM_NORMAL ? StageTables::Instance().GetAreaTemplet(areaID) : nullptr;
    if (!area) return claimable;
    const int stars = CurrentStars(mode, areaID);
    const auto* claimed = Claimed(mode, areaID);
    for (size_t i = 0; i < icons.size() && i < area->RewardIDList.size(); ++i) {
        // A reward ID of 0 marks a step without a reward. Its icon stays hidden and later steps
        // keep their own index, because that index is what the claim request sends.
        if (!icons[i] || area->RewardIDList[i] == 0) continue;
        icons[i]->GetNode()->SetActive(true);
        // NeedStarList is read at the index of RewardIDList, so the two lists must run in parallel
        // and be of equal length.
        icons[i]->SetData(mode, areaID, area->NeedStarList[i], int(i), area->RewardIDList[i], onClaim);
        if (icons[i]->SetRewardInfo(mode, stars, claimed)) claimable.push_back(int(i));
    }
    return claimable;
}

// One character line is enough to choose the recruit presentation, and the reward popup opens only
// when there is none. Empty entries in the list are skipped.
void AreaStarRewards::ShowClaimedRewards(const RewardInfoList& lines, const std::string& title) {
    std::vector<int64_t> characters;
    for (const auto& line : lines)
        if (line && line->m_eType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER) characters.push_back(line->m_nCharacterUID);
    if (!characters.empty()) {
        if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
            directing->Open(characters, true);
        return;
    }
    CUIManager::Instance().OpenReward(lines, true)->SetTitle(title);
}

// The steps are taken by value because the coroutine outlives the call and the view's own list is
// cleared by the refresh in onClaimed. When a request fails, the routine ends before the callback,
// so the view keeps its waiting steps and the player can try again.
Routine AreaStarRewards::CoClaimSteps(DUNGEON_MODE mode, int areaID, std::vector<int> steps,
                                      std::function<void()> onClaimed, bool showRewards) {
    RewardInfoList lines;
    if (mode == DM_NORMAL || mode == DM_EVENT) {
        // Areas and event areas share this request, with the area ID as key, while side stories
        // have their own request keyed by the side story ID.
        CWebREQ_AreaReward request;
        request.AreaID = areaID;
        request.RewardNumList = steps;
        const auto answer = co_await CNetwork::Request(request);
        if (!answer) co_return;
        lines = answer->ResultInfoList;
    } else if (mode == DM_SIDESTORY) {
        CWebREQ_SideStoryReward request;
        request.SideStoryID = areaID;
        request.RewardNumList = steps;
        const auto answer = co_await CNetwork::Request(request);
        if (!answer) co_return;
        lines = answer->ResultInfoList;
    } else {
        CDebug::Log("Not supported mode : " + std::string(EnumName(mode)));
        co_return;
    }
    // What was granted shows at once in the bar.
    CUITopMenu::UpdateProperties();
    // The callback runs before the rewards are shown, so the view underneath is already up to date
    // when the presentation or popup appears.
    if (onClaimed) onClaimed();
    if (showRewards) ShowClaimedRewards(lines, StarRewardTitle(mode));
}

// ---- The popup ----

void CUIAdventureAreaStarRewardPopup::Open(int areaID, DUNGEON_MODE mode, std::function<void()> onGetReward) {
    m_nAreaID = areaID;
    m_eDungeonMode = mode;
    m_OnGetReward = std::move(onGetReward);
    GetNode()->SetActive(true);
    UpdateStarReward(areaID);
}

void CUIAdventureAreaStarRewardPopup::Close() {
    for (const auto& icon : m_AreaRewardIcons)
        if (icon) icon->Release();
    GetNode()->SetActive(false);
}

// Area 0 stands for no area: the waiting list is emptied, so the claim button does nothing, but
// the texts and icons keep their last state.
void CUIAdventureAreaStarRewardPopup::UpdateStarReward(int areaID) {
    m_nAreaRewardIndexList.clear();
    if (areaID == 0) return;
    m_AreaStarText->SetText(Format(STAR_TEXT_FORMAT, AreaStarRewards::CurrentStars(m_eDungeonMode, areaID),
                                   AreaStarRewards::MaxStars(m_eDungeonMode, areaID)));
    // Each icon gets the claim of the whole popup as its callback, so tapping one waiting step
    // claims all waiting steps, just as the button does.
    m_nAreaRewardIndexList =
        AreaStarRewards::FillIcons(m_AreaRewardIcons, m_eDungeonMode, areaID, Guard([this] { OnClickRewardButton(); }));
    const bool waiting = !m_nAreaRewardIndexList.empty();
    if (m_RewardButton) m_RewardButton->SetInteractable(waiting);
    CExtension::SetActive(m_RedDotObj, waiting);
}

void CUIAdventureAreaStarRewardPopup::OnClickRewardButton() {
    if (m_nAreaRewardIndexList.empty()) return;
    // The area and callback are fixed at the time of the tap, because the answer arrives later and
    // the members may have been set anew by then.
    const int areaID = m_nAreaID;
    const auto after = m_OnGetReward;
    Run(AreaStarRewards::CoClaimSteps(m_eDungeonMode, areaID, m_nAreaRewardIndexList, Guard([this, areaID, after] {
                                          UpdateStarReward(areaID);
                                          if (after) after();
                                      }),
                                      true));
}

// ---- The section ----

void CUIAdventureAreaStarRewardSection::OnCreated() {
    Initialize();
    SetRewardInfoImmediate(false);
}

// Records the resting position of the block once, before anything moves it. Reading it again while
// the block is hidden would take the lowered position as the origin, and the block would sink
// further with each fold. With a resting y of 100 and an offset of 30, the hidden y is 70.
void CUIAdventureAreaStarRewardSection::Initialize() {
    if (m_bInitialized || !m_RewardInfoObject) return;
    if (!m_RewardInfoGroup) m_RewardInfoGroup = m_RewardInfoObject->GetComponent<CanvasGroup>();
    m_RewardInfoOriginPosition = RectTransform::Of(m_RewardInfoObject)->AnchoredPosition();
    m_bInitialized = true;
}

// m_bTweening also records that this section holds the window lock. An interrupted fold gives the
// lock back here, while a finished one has already done so and cleared the flag, so the lock isn't
// released twice.
void CUIAdventureAreaStarRewardSection::KillTween() {
    if (m_Tween) m_Tween.Kill();
    m_Tween = {};
    if (m_bTweening) CUIManager::Instance().LockWindows(false);
    m_bTweening = false;
}

// Disabling the section in the middle of a fold would otherwise leave the windows locked.
void CUIAdventureAreaStarRewardSection::OnDisable() { KillTween(); }

// Puts the block in its final state without animation. Initialize comes first so that the resting
// position is known even when this runs ahead of OnCreated, and a running fold is stopped so that
// it can't overwrite the values set here.
void CUIAdventureAreaStarRewardSection::SetRewardInfoImmediate(bool open) {
    Initialize();
    KillTween();
    m_bOpen = open;
    if (!m_RewardInfoObject) return;
    m_RewardInfoObject->SetActive(open);
    if (m_RewardInfoGroup) {
        m_RewardInfoGroup->SetAlpha(open ? 1.0f : 0.0f);
        m_RewardInfoGroup->SetInteractable(open);
        m_RewardInfoGroup->SetBlocksRaycasts(open);
    }
    RectTransform::Of(m_RewardInfoObject)->SetAnchoredPosition(open ? m_RewardInfoOriginPosition : HiddenPosition());
}

void CUIAdventureAreaStarRewardSection::SetData(int areaID, DUNGEON_MODE mode, std::function<void()> onGetReward) {
    m_nAreaID = areaID;
    m_eDungeonMode = mode;
    m_OnGetReward = std::move(onGetReward);
    // Each new area starts with the block folded away, even if it was open for the previous one.
    SetRewardInfoImmediate(false);
    UpdateStarReward(areaID);
}

// Works like the popup's refresh, but the red dot alone follows the waiting list, as there is no
// button to enable or disable.
void CUIAdventureAreaStarRewardSection::UpdateStarReward(int areaID) {
    m_nAreaRewardIndexList.clear();
    if (areaID == 0) return;
    m_AreaStarText->SetText(Format(STAR_TEXT_FORMAT, AreaStarRewards::CurrentStars(m_eDungeonMode, areaID),
                                   AreaStarRewards::MaxStars(m_eDungeonMode, areaID)));
    m_nAreaRewardIndexList =
        AreaStarRewards::FillIcons(m_AreaRewardIcons, m_eDungeonMode, areaID, Guard([this] { OnClickRewardButton(); }));
    CExtension::SetActive(m_RewardRedDotObject, !m_nAreaRewardIndexList.empty());
}

void CUIAdventureAreaStarRewardSection::OnClickRewardButton() {
    if (m_nAreaRewardIndexList.empty()) return;
    const int areaID = m_nAreaID;
    const auto after = m_OnGetReward;
    Run(AreaStarRewards::CoClaimSteps(m_eDungeonMode, areaID, m_nAreaRewardIndexList, Guard([this, areaID, after] {
                                          UpdateStarReward(areaID);
                                          if (after) after();
                                      }),
                                      true));
}

void CUIAdventureAreaStarRewardSection::ReleaseIcon() {
    for (const auto& icon : m_AreaRewardIcons)
        if (icon) icon->Release();
}

// Toggles the block with a slide and a fade. The previous fold is ended before the lock is taken,
// so its release can't undo the new lock.
void CUIAdventureAreaStarRewardSection::OnClickRewardInfoButton() {
    if (!m_RewardInfoObject) return;
    Initialize();
    KillTween();
    CUIManager::Instance().LockWindows(true);
    m_bTweening = true;
    const bool open = !m_bOpen;
    // The state flips when the fold starts, so IsRewardInfoOpen tells where the block is heading,
    // not what is on screen yet.
    m_bOpen = open;
    // The block must be active before it can be seen fading in; when folding away it is switched
    // off only at the end.
    if (open) m_RewardInfoObject->SetActive(true);
    const auto rect = RectTransform::Of(m_RewardInfoObject);
    // Starting from the current position, and below from the current alpha, lets a fold that was
    // cut short continue from where it stopped without a jump.
    const Vec2 start = rect->AnchoredPosition();
    const Vec2 end = open ? m_RewardInfoOriginPosition : HiddenPosition();
    const Ease ease = open ? Ease::OutCubic : Ease::InCubic;
    auto sequence = Tweens::NewSequence(GetNode());
    if (const Handle<CanvasGroup> group = m_RewardInfoGroup) {
        // Input to the block is off for the whole fold and comes back on completion only if the
        // block ends up open.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        const float from = group->Alpha();
        sequence.Join(Tweens::Value(group, from, open ? 1.0f : 0.0f, m_RewardInfoTweenDuration, [group](float alpha) {
                          group->SetAlpha(alpha);
                      }).SetEase(ease));
    }
    // The value runs from 0 to 1 and blends the two positions: from y 70 to y 100, a value of 0.5
    // puts the block at 85. Duration and easing match the fade, so both end together.
    sequence.Join(Tweens::Value(m_RewardInfoObject, 0, 1, m_RewardInfoTweenDuration, [rect, start, end](float t) {
                      rect->SetAnchoredPosition(start + (end - start) * t);
                  }).SetEase(ease));
    sequence.OnComplete(Guard([this, open] {
        if (!open) m_RewardInfoObject->SetActive(false);
        if (m_RewardInfoGroup) {
            m_RewardInfoGroup->SetInteractable(open);
            m_RewardInfoGroup->SetBlocksRaycasts(open);
        }
        CUIManager::Instance().LockWindows(false);
        m_Tween = {};
        m_bTweening = false;
    }));
    // Kept so that KillTween can stop the fold later.
    m_Tween = sequence;
}

// ---- The way to the next area ----

void CUIAdventureAreaStarRewardAndNextPopup::Open(Row<CDungeonTemplet> dungeon, std::function<void()> onGetReward) {
    if (!dungeon) return;
    m_nAreaID = dungeon->AreaID;
    m_eDungeonMode = dungeon->DungeonMode;
    m_OnGetReward = std::move(onGetReward);
    GetNode()->SetActive(true);
    m_DungeonTemplet = dungeon;
    m_AreaTemplet = StageTables::Instance().GetAreaTemplet(m_nAreaID);
    UpdateStarReward();
    const std::string name = m_AreaTemplet ? GetML(m_AreaTemplet->NameIDSymbol) : std::string();
    m_AreaNameText->SetText(GetML("SYS_NEXT_AREA_CONFIRM_POPUP_TITLE", name));
    m_AreaDescText->SetText(GetML("SYS_NEXT_AREA_CONFIRM_POPUP_DESC", name));
}

// Only waiting steps are shown, and slot i belongs to step i, so there may be gaps between visible
// slots. Modes other than DM_NORMAL have no area record to read here and end up with an empty list
// and the blank notice.
void CUIAdventureAreaStarRewardAndNextPopup::UpdateStarReward() {
    m_nAreaRewardIndexList.clear();
    if (m_nAreaID == 0) return;
    for (const auto& slot : m_RewardItemThumbnail)
        if (slot) slot->GetNode()->SetActive(false);
    const int stars = AreaStarRewards::CurrentStars(m_eDungeonMode, m_nAreaID);
    const auto area = m_eDungeonMode == DM_NORMAL ? StageTables::Instance().GetAreaTemplet(m_nAreaID) : nullptr;
    if (area) {
        const auto* claimed = AreaStarRewards::Claimed(m_eDungeonMode, m_nAreaID);
        for (size_t i = 0; i < m_RewardItemThumbnail.size() && i < area->RewardIDList.size(); ++i) {
            const auto& slot = m_RewardItemThumbnail[i];
            if (!slot || area->RewardIDList[i] == 0) continue;
            const auto items = CUtilUI::GetDisplayItemListFromRewardID(area->RewardIDList[i]);
            if (!items.empty()) slot->SetData(items.front(), 0);
            const bool waiting =
                stars >= area->NeedStarList[i] && !CUIAreaRewardIcon::IsRewarded(m_eDungeonMode, int(i), claimed);
            if (!waiting) continue;
            slot->GetNode()->SetActive(true);
            m_nAreaRewardIndexList.push_back(int(i));
        }
    }
    CExtension::SetActive(m_goItemsBlank, m_nAreaRewardIndexList.empty());
}

// With nothing left to claim, the same button simply moves on to the next area.
void CUIAdventureAreaStarRewardAndNextPopup::OnClickRewardButton() {
    if (m_nAreaRewardIndexList.empty()) return ToAreaScene();
    Run(CoClaimAndMove());
}

// Sends the request itself instead of using CoClaimSteps, so no reward popup opens just before the
// window changes. If the request fails, the popup stays open with its list intact and the button
// can be tapped again.
Routine CUIAdventureAreaStarRewardAndNextPopup::CoClaimAndMove() {
    if (m_eDungeonMode != DM_NORMAL) {
        CDebug::Log("Not supported mode : " + std::string(EnumName(m_eDungeonMode)));
        co_return;
    }
    CWebREQ_AreaReward request;
    request.AreaID = m_nAreaID;
    request.RewardNumList = m_nAreaRewardIndexList;
    if (!co_await CNetwork::Request(request)) co_return;
    // Refresh and callback come before the move, because ToAreaScene closes this popup.
    UpdateStarReward();
    if (m_OnGetReward) {
        const auto after = m_OnGetReward;
        after();
    }
    ToAreaScene();
}

void CUIAdventureAreaStarRewardAndNextPopup::Close() {
    for (const auto& slot : m_RewardItemThumbnail)
        if (slot) slot->Release();
    GetNode()->SetActive(false);
}

// Picks the window to go to after closing the popup. The checks run from top to bottom and the
// first match wins, so a mode that fits several of them goes to the earliest.
void CUIAdventureAreaStarRewardAndNextPopup::ToAreaScene() {
    const Row<CDungeonTemplet> dungeon = m_DungeonTemplet;
    Close();
    if (!dungeon) return;
    const std::vector<int> opened = CDungeonDataManager::GetNewOpenedAreaList();
    const auto toStory = [](int dungeonID) {
        CPlayer::SetStoryDungeonID(dungeonID);
        CUIManager::MoveStoryWindow(dungeonID);
    };
    // With no newly opened area, the mode plays no part: the story window opens on the next
    // dungeon named by the record.
    if (opened.empty() || opened.front() < 1) return toStory(dungeon->NextOpenDungeonID);

    CPlayer::NewAreaAutoMove = true;
    const DUNGEON_MODE mode = dungeon->DungeonMode;
    auto& dungeons = CDungeonDataManager::Instance();
    if (IsAnyOf(mode, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS))
        return CUIManager::MoveWindow(MENU_STATE::GUILD_RAID);
    if (mode == DM_GUILD_DUNGEON) return CUIManager::MoveWindow(MENU_STATE::GUILD_DUNGEON);
    if (CDungeonDataManager::IsPve(mode)) {
        if (mode == DM_REMAINS) {
            // The remains mode has a manager and flag of its own, so it is handled before the flag
            // shared by the other modes in this block is reset.
            CPveRemainsDataManager::Instance().IsInitialized = false;
            return CUIManager::MoveWindow(MENU_STATE::DMREMAINS_MAP);
        }
        dungeons.IsPveInitialized = false;
        switch (mode) {
            case DM_GOLD: return CUIManager::MoveWindow(MENU_STATE::DMGOLD);
            case DM_EXP: return CUIManager::MoveWindow(MENU_STATE::DMEXP);
            case DM_DAYOFWEEK: return CUIManager::MoveWindow(MENU_STATE::DMDAYOFWEEK);
            case DM_RAID_1: return CUIManager::MoveWindow(MENU_STATE::DMRAID1);
            case DM_RAID_2: return CUIManager::MoveWindow(MENU_STATE::DMRAID2);
            case DM_FARMING: return CUIManager::MoveWindow(MENU_STATE::DM_FARMING);
            // Modes without a fixed window fall through to the two tower checks, which cover
            // groups of modes, and then to the general PVE window.
            default: break;
        }
        if (CExtension::IsTowerMode(mode)) return CUIManager::MoveWindow(MENU_STATE::DMTOWER);
        if (CExtension::IsTowerElementalMode(mode)) return CUIManager::MoveWindow(MENU_STATE::TOWER_ELEMENTAL);
        return CUIManager::MoveWindow(MENU_STATE::PVE);
    }
    // Tutorials are recognised by area, not by mode. The dungeon ID is remembered only if a
    // dungeon scene with a record exists, but the move happens either way.
    if (CDungeonDataManager::IsBattleTutorialArea(dungeon->AreaID)) {
        if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->DungeonTemplet)
            CPlayer::BattleTutorialDungeonID = scene->DungeonTemplet->ID;
        return CUIManager::MoveWindow(MENU_STATE::BATTLE_TUTORIAL);
    }
    if (mode == DM_SIDESTORY) {
        // The side story window opens on its hero, not on the dungeon just cleared.
        const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(dungeon->SideStoryID);
        return CUIManager::MoveWindow(MENU_STATE::SIDESTORY, story ? story->CharacterID : 0, false);
    }
    // Opens on the player's current dungeon ID, not on the record this popup was given.
    if (IsAnyOf(mode, DM_EVENT, DM_EVENT_CHALLENGE))
        return CUIManager::MoveWindow(MENU_STATE::EVENT_DUNGEON, CPlayer::CurrentDungeonID, false);
    toStory(CPlayer::NewAreaAutoMove ? dungeon->NextOpenDungeonID : dungeon->ID);
}
