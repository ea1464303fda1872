/*
 * Shows an area as a map of clickable spots, one per dungeon, and leads from the selected spot
 * through the info panel into the dungeon. Open derives the area from a dungeon id, and OnOpen
 * builds the whole window from m_nAreaID; a change of difficulty swaps that id and runs OnOpen
 * again. SelectOnOpen settles m_SelectSpotItem, which EnterSelected and Entrance then work from.
 * While an unlock effect is pending, m_InputLocked marks that this window holds the UI's input,
 * and the effect's end or OnClose gives it back.
 */
#include "ui/worldmap/adventure_map.h"

#include "assets/sound_manager.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/splitter.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/adventure_page.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/controls/toggle.h"
#include "ui/display/reward_slots.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/worldmap/world_map.h"

#include <algorithm>

namespace {

// Holds the id of a dungeon whose unlock effect has yet to play, 0 for none.
constexpr std::string_view MapNewOpenedDungeonKey = "NewOpenedDungeonID";

bool IsEventArea(AREA_GROUP_TYPE group) {
    return group == AREA_GROUP_TYPE::AGT_EVENT_NORMAL || group == AREA_GROUP_TYPE::AGT_EVENT_HARD;
}

/// The dungeons that an area shows as spots: the tutorial battle and the "none" placeholder never get one.
RowList<CDungeonTemplet> MapDungeons(int areaID) {
    // Works on its own copy, so the tables keep their rows. Filtering comes before the pairing in
    // OnOpen: from ids 1, 21 and 22, dungeon 21 gets spot 0 and point 0.
    auto dungeons = StageTables::Instance().GetDungeonTemplets(areaID);
    std::erase_if(dungeons, [](const auto& dungeon) { return dungeon->ID == 100000000 || dungeon->ID == 1; });
    return dungeons;
}

// The spot's number plate: white on blue when chosen; dark on light when open, on grey when locked.
constexpr Color SelectedNumberColor = Color::FromRgb(0xFFFFFF);
constexpr Color SelectedPlateColor = Color::FromRgb(0x2996D9);
constexpr Color NumberColor = Color::FromRgb(0x42404B);
constexpr Color OpenPlateColor = Color::FromRgb(0xF1F1F1);
constexpr Color LockedPlateColor = Color::FromRgb(0x898B8F);

}  // namespace

// ---- One spot ----

void CUIAdventureSpotItem::SetData(Row<CDungeonTemplet> dungeon, int index,
                                   std::function<void(Handle<CUIAdventureSpotItem>)> onClick) {
    // The dungeon must not be empty, as it is read at once. Spots are refilled on each build, so
    // what an earlier dungeon switched on is set again here, on or off.
    GetNode()->SetName(std::to_string(dungeon->ID));
    CExtension::SetActive(m_OpenEffect, false);
    m_DungeonTemplet = dungeon;
    m_nIndex = index;
    m_OnClickSpot = std::move(onClick);
    m_DungeonData = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    // A record is what makes a spot open, cleared or not.
    m_bOpen = bool(m_DungeonData);

    m_NumberText->SetText(GetML(dungeon->ShortNameIDSymbol));
    const bool scenario = dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    CExtension::SetActive(m_StarRoot, !scenario);
    const int stars = m_DungeonData ? m_DungeonData->StarCount : 0;
    for (size_t i = 0; i < m_StarImages.size(); ++i) CExtension::SetActive(m_StarImages[i], int(i) < stars);

    const bool cleared = m_DungeonData && m_DungeonData->IsClear();
    m_FirstRewardSlotDatas.clear();
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->FirstRewardID),
                                    m_FirstRewardSlotDatas, !cleared, cleared);
    for (size_t i = 0; i < m_FirstRewardSlots.size(); ++i) {
        const bool shown = i < m_FirstRewardSlotDatas.size();
        m_FirstRewardSlots[i]->GetNode()->SetActive(shown);
        if (shown) m_FirstRewardSlots[i]->SetData(m_FirstRewardSlotDatas[i]);
    }

    CExtension::SetActive(m_LimitObject, dungeon->LimitCount >= 1);
    if (dungeon->LimitCount >= 1) {
        // The text gives what is left today: a limit of 3 with 1 clear reads 2/3. Without a record
        // nothing has been used.
        const int used = m_DungeonData ? m_DungeonData->ClearCountDaily : 0;
        m_LimitText->SetText(Format("{0}/{1}", dungeon->LimitCount - used, dungeon->LimitCount));
    }

    CExtension::SetActive(m_FarmingTargetRoot, dungeon->FarmingTargetItemID != 0);
    if (dungeon->FarmingTargetItemID != 0) {
        // The item the stage is farmed for, bare: no grade frame and no plate behind it.
        m_FarmingTargetSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, dungeon->FarmingTargetItemID, 0);
        m_FarmingTargetSlot->AllDeactiveAllFrames();
        m_FarmingTargetSlot->SetItemThumbnailSlotBGActive(false);
    }
    InitSlotIconActive(false);
}

// Switches all five icons off and then one on, so it can be called from any earlier state. The
// lock wins over the other choices: a locked scenario spot shows the lock whether selected or not,
// and its selection shows in the number plate's colours alone.
void CUIAdventureSpotItem::InitSlotIconActive(bool select) {
    for (const auto& icon : {m_NormalIcon, m_NormalSelectIcon, m_ScenarioIcon, m_ScenarioSelectIcon, m_LockIcon})
        CExtension::SetActive(icon, false);
    const int id = m_DungeonTemplet ? m_DungeonTemplet->ID : 0;
    CExtension::SetActive(m_GuideQuestMark, id != 0 && CMissionManager::Instance().EqualsDungeonID(id));
    const bool scenario = m_DungeonTemplet && m_DungeonTemplet->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    if (select) {
        m_NumberText->SetColor(SelectedNumberColor);
        m_NumberBG->SetColor(SelectedPlateColor);
        CExtension::SetActive(!m_bOpen ? m_LockIcon : scenario ? m_ScenarioSelectIcon : m_NormalSelectIcon, true);
        return;
    }
    m_NumberText->SetColor(NumberColor);
    m_NumberBG->SetColor(m_bOpen ? OpenPlateColor : LockedPlateColor);
    CExtension::SetActive(!m_bOpen ? m_LockIcon : scenario ? m_ScenarioIcon : m_NormalIcon, true);
}

void CUIAdventureSpotItem::ShowOpenEffect(std::function<void()> onEnd) { Run(CoOpenEffect(std::move(onEnd))); }

Routine CUIAdventureSpotItem::CoOpenEffect(std::function<void()> onEnd) {
    CExtension::SetActive(m_OpenEffect, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Dungeon_Unlock");
    co_await WaitRealSeconds(1);
    CExtension::SetActive(m_OpenEffect, false);
    if (onEnd) onEnd();
}

// Releases the slots alone; the dungeon, record and callback stay, so SelectOnOpen can still
// examine a selection kept from the last opening.
void CUIAdventureSpotItem::Release() {
    for (const auto& slot : m_FirstRewardSlots) slot->Release();
    m_FarmingTargetSlot->Release();
}

void CUIAdventureSpotItem::OnClickSpot() {
    // Calls a copy, so the function stays alive even if SetData replaces the member meanwhile.
    if (const auto action = m_OnClickSpot) action(Handle<CUIAdventureSpotItem>(this));
}

// ---- The map ----

void CUIAdventureMap::Open(int dungeonID, std::function<void(int areaID)> onClose) {
    // The dungeon id decides the area, and an unknown dungeon gives area 0. Both are stored before
    // OpenUI, because OnOpen reads them.
    m_nDungeonID = dungeonID;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    m_nAreaID = dungeon ? dungeon->AreaID : 0;
    m_OnClose = std::move(onClose);
    OpenUI();
    m_StarRewardPopup->GetNode()->SetActive(false);
}

void CUIAdventureMap::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIAdventureMap::OnAwake() {
    m_DifficultyToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickDifficulty(index); }));
    m_DifficultyToggles = m_DifficultyToggleGroup->Toggles();
}

void CUIAdventureMap::SetTopMenu() {
    if (!m_AreaTemplet) return;
    if (const auto top = CUIManager::Instance().m_UITopMenu) {
        top->SetTitle(m_eColorTopMenu, GetML(m_AreaTemplet->NameIDSymbol));
        top->Refresh();
    }
}

void CUIAdventureMap::OnOpen() {
    if (m_EventBonusInfo) m_EventBonusInfo->GetNode()->SetActive(false);
    m_AreaTemplet = StageTables::Instance().GetAreaTemplet(m_nAreaID);
    if (!m_AreaTemplet) return;
    const bool eventArea = IsEventArea(m_AreaTemplet->AreaGroupType);

    if (eventArea) {
        m_DifficultyToggleGroup->GetNode()->SetActive(false);
        m_HardDisableButton->SetActive(false);
    } else {
        // Passing false keeps the check silent. Toggle group and disabled button are opposites, so
        // one of the two shows.
        const bool hardAllowed = EnableChangeAreaGroup(AREA_GROUP_TYPE::AGT_HARD, ConvertAreaID(m_nAreaID), false);
        m_DifficultyToggleGroup->GetNode()->SetActive(hardAllowed);
        m_HardDisableButton->SetActive(!hardAllowed);
    }

    const auto dungeons = MapDungeons(m_nAreaID);
    m_ContentRect->SetSizeDelta({m_AreaTemplet->MapWithd, m_ContentRect->SizeDelta().y});
    m_CurrentAreaGroupType = m_AreaTemplet->AreaGroupType;
    if (m_AdventureBg) {
        m_AdventureBg->SetBg(m_CurrentAreaGroupType);
        const auto event =
            eventArea ? EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID) : nullptr;
        if (event) m_AdventureBg->SetTexture(event->WorldMapImage, "");
    }
    if (m_AreaStarRewardButton) m_AreaStarRewardButton->SetAnchoredPosition(eventArea ? m_EventAreaPos : m_AreaPos);
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(eventArea ? DUNGEON_MODE::DM_EVENT : DUNGEON_MODE::DM_NORMAL, m_nAreaID);
    if (m_AreaRewardObject) {
        if (const Handle<Node>& anchor = eventArea ? m_AreaRewardEventAnchor : m_AreaRewardNormalAnchor)
            m_AreaRewardObject->SetLocalPosition(anchor->LocalPosition());
    }
    m_StarRewardSection->SetData(m_nAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { UpdateAreaStarRewardRedDot(); }));
    SetTopMenu();

    const std::vector<Vec2> points = CSplitter::SplitPoints(m_AreaTemplet->SpotPositionStr);
    // Spots, dungeons and points are matched by index. With 10 spots, 8 dungeons and 7 points,
    // seven spots show.
    for (size_t i = 0; i < m_SpotItems.size(); ++i) {
        const Handle<CUIAdventureSpotItem>& spot = m_SpotItems[i];
        // A dungeon without a point of its own on the map is left off it, not piled on another.
        const bool shown = i < dungeons.size() && i < points.size();
        spot->GetNode()->SetActive(shown);
        if (!shown) {
            // Nodes are named by dungeon id, so a hidden one must not keep the name of a dungeon
            // it no longer shows.
            spot->GetNode()->SetName("");
            continue;
        }
        spot->SetData(dungeons[i], int(i),
                      Guard([this](Handle<CUIAdventureSpotItem> clicked) { OnClickSpotItem(clicked); }));
        spot->GetNode()->GetComponent<RectTransform>()->SetAnchoredPosition(points[i]);
    }
    UpdateAreaStarRewardRedDot();
    // Follows the loop, since it judges spots by their active nodes and their dungeons.
    SelectOnOpen();
    // Set without notice, so that this does not count as a click and rebuild the map. Group value
    // 0 is the first toggle, any other the second.
    m_DifficultyToggleGroup->SetIsOnWithoutNotify(int(m_AreaTemplet->AreaGroupType) != 0 ? 1 : 0);

    if (m_SelectSpotItem) {
        const auto rect = m_SelectSpotItem->GetNode()->GetComponent<RectTransform>();
        // Scrolls so that the spot lands half its width plus 50 along from the content's own
        // position: a spot 120 wide at x 900 gives 60 - 900 + 50 = -790, and -790 + 900 = 110. The
        // y position is kept.
        m_ContentRect->SetAnchoredPosition(
            {rect->SizeDelta().x * 0.5f - rect->AnchoredPosition().x + 50, m_ContentRect->AnchoredPosition().y});
        OnClickSpotItem(m_SelectSpotItem);
    }
    ChekOpenSupportSurveryShop();
}

void CUIAdventureMap::SelectOnOpen() {
    // The active check matters, since a hidden spot may still hold the dungeon of an earlier area.
    const auto shown = [](const Handle<CUIAdventureSpotItem>& spot) {
        return spot && spot->GetNode()->IsActive() && spot->DungeonTemplet();
    };
    const auto select = [&](auto&& matches) {
        // Searches from the back, so the last match wins; without a match the selection is left
        // alone.
        for (auto it = m_SpotItems.rbegin(); it != m_SpotItems.rend(); ++it) {
            if (!shown(*it) || !matches(*it)) continue;
            m_SelectSpotItem = *it;
            return true;
        }
        return false;
    };
    const int fresh = Preferences().GetInt(MapNewOpenedDungeonKey);
    const auto freshDungeon = fresh != 0 ? StageTables::Instance().GetDungeonTemplet(fresh) : nullptr;
    // A fresh dungeon of another area is passed over here and stays stored.
    if (freshDungeon && freshDungeon->AreaID == m_nAreaID) {
        if (select([fresh](const auto& spot) { return spot->DungeonTemplet()->ID == fresh; })) {
            // Input is held from the find, through the short pause, to the end of the effect.
            m_InputLocked = true;
            CUIManager::Instance().Interactable(false);
            Run(CoPlayOpenEffect(m_SelectSpotItem));
        }
    } else {
        // Nothing to play: whatever held input on the way here, as a battle's return, lets go of it.
        m_InputLocked = false;
        CUIManager::Instance().Interactable(true);
        // IsOpenSpot comes first because DungeonData() is dereferenced after it. A locked spot is
        // therefore not picked by m_nDungeonID.
        select(
            [this](const auto& spot) { return spot->IsOpenSpot() && spot->DungeonData()->DungeonID == m_nDungeonID; });
    }
    // A selection kept from the build before stays, unless its spot now shows nothing of this area. Without one the
    // last open dungeon is chosen, else the first spot.
    if (shown(m_SelectSpotItem)) return;
    m_SelectSpotItem = {};
    // With five spots of which the first three are open, this picks the third. With none open, the
    // first shown spot is taken even though it is locked.
    if (select([](const auto& spot) { return spot->IsOpenSpot(); })) return;
    if (!m_SpotItems.empty() && shown(m_SpotItems.front())) m_SelectSpotItem = m_SpotItems.front();
}

Routine CUIAdventureMap::CoPlayOpenEffect(Handle<CUIAdventureSpotItem> spot) {
    co_await WaitRealSeconds(0.2f);
    // The spot can be gone after the pause; input must be freed all the same.
    if (!spot) co_return UnlockInput();
    spot->ShowOpenEffect(Guard([this] {
        // Cleared at the end, not the start: if this callback never runs, the id stays stored and
        // the effect can play at a later opening.
        Preferences().SetInt(MapNewOpenedDungeonKey, 0);
        UnlockInput();
    }));
}

void CUIAdventureMap::UnlockInput() {
    // The first caller takes the flag and any later one returns. Releasing without it could undo a
    // hold set elsewhere since.
    if (!std::exchange(m_InputLocked, false)) return;
    CUIManager::Instance().Interactable(true);
}

// Finds the area at the same place in the other difficulty of the same season. With normal areas
// 101, 102, 103 and hard areas 201, 202, area 102 gives 202, while 103 has no partner and falls
// back to 201. An unknown area, or a season without the other group, gives 0.
int CUIAdventureMap::ConvertAreaID(int areaID) {
    const auto& stages = StageTables::Instance();
    const auto area = stages.GetAreaTemplet(areaID);
    if (!area) return 0;
    const auto own = stages.GetAllAreaTempletFromGroup(area->AreaGroupType, area->SeasonID);
    const auto other = stages.GetAllAreaTempletFromGroup(
        area->AreaGroupType == AREA_GROUP_TYPE::AGT_NORMAL ? AREA_GROUP_TYPE::AGT_HARD : AREA_GROUP_TYPE::AGT_NORMAL,
        area->SeasonID);
    if (other.empty()) return 0;
    const auto place = std::ranges::find_if(own, [&](const auto& row) { return row->ID == areaID; });
    const size_t index = size_t(place - own.begin());
    return (index < other.size() ? other[index] : other.front())->ID;
}

// The hard group alone has a condition: the manager must report a last dungeon for the area, and
// that dungeon must have a record. showMessage separates a click, which explains the refusal, from
// a silent check.
bool CUIAdventureMap::EnableChangeAreaGroup(AREA_GROUP_TYPE group, int areaID, bool showMessage) {
    if (group != AREA_GROUP_TYPE::AGT_HARD) return true;
    auto& dungeons = CDungeonDataManager::Instance();
    const int last = dungeons.GetDungeonLastDataFromArea(areaID);
    if (last != 0 && dungeons.GetDungeonData(last)) return true;
    if (!showMessage) return false;
    const auto stages = StageTables::Instance().GetDungeonTemplets(areaID);
    if (stages.empty()) return false;
    CUIManager::Instance().SimpleMessage(
        GetML("SYS_AREA_LOCK_MES",
              GetML("SYS_CONTENTS_OPEN_DESC_HARD") + "<color=#f7ce54>" + stages.back()->SeasonFullName() + "</color>"),
        2);
    return false;
}

void CUIAdventureMap::OnClickSpotItem(Handle<CUIAdventureSpotItem> spot) {
    if (!spot || !spot->DungeonTemplet()) return;
    // The old spot is reset before the new one is marked; the other way round, clicking the
    // selected spot again would leave it with its plain look.
    if (m_SelectSpotItem) m_SelectSpotItem->InitSlotIconActive(false);
    m_SelectSpotItem = spot;
    spot->InitSlotIconActive(true);
    // Locked spots open the panel too; Entrance is where they are turned away.
    m_DungeonInfoItem->Open(spot->DungeonTemplet(), Guard([this] { EnterSelected(); }), true);
}

void CUIAdventureMap::EnterSelected() {
    if (!m_SelectSpotItem) return;
    const auto dungeon = m_SelectSpotItem->DungeonTemplet();
    if (!dungeon) return;
    // The id, not the row, travels through the callbacks, and the row is fetched again once both
    // checks have called back.
    const int id = dungeon->ID;
    CUtils::EnsureDungeonScene(id, Guard([this, id] {
                                   CUtils::EnsureDungeonTestBundles(
                                       id, Guard([this, id] {
                                           const auto dungeon = StageTables::Instance().GetDungeonTemplet(id);
                                           if (dungeon) Entrance(dungeon->DungeonPlayMode, dungeon);
                                       }));
                               }));
}

// Selects the dungeon's spot as a click would, opening its panel without entering.
void CUIAdventureMap::PreEntrance(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    if (m_SelectSpotItem) m_SelectSpotItem->InitSlotIconActive(false);
    for (const auto& spot : m_SpotItems) {
        if (!spot->GetNode()->IsActive() || !spot->DungeonTemplet() || spot->DungeonTemplet()->ID != dungeon->ID)
            continue;
        OnClickSpotItem(spot);
        return;
    }
}

void CUIAdventureMap::Entrance(DUNGEON_PLAY_MODE playMode, Row<CDungeonTemplet> dungeon) {
    if (!m_SelectSpotItem || !dungeon) return;
    // A locked spot ends here, with a message naming the dungeon before it if there is one.
    if (!m_SelectSpotItem->IsOpenSpot()) {
        if (const auto before = StageTables::Instance().GetPrevDungeonTemplet(m_SelectSpotItem->DungeonTemplet()->ID))
            CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
        return;
    }
    if (playMode != DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        // Taken before CloseUI, so the team window gets the record whatever closing does to the
        // spots.
        const Shared<CDungeonData> data = m_SelectSpotItem->DungeonData();
        CloseUI();
        if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->Open(data);
        return;
    }
    auto& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return CUIScenarioDungeonStartPopup::StartScenarioDungeon(dungeon, false);
    // The dungeon is the current one at once; only its start waits until the tutorial lets it go.
    CUIScenarioDungeonStartPopup::SetCurrentScenarioDungeon(*dungeon);
    // The action captures the dungeon by value, as it runs after this call has returned. It takes
    // itself off at the end, so a later close does not start the dungeon again.
    tutorial.AddCloseAction([dungeon] {
        CUIScenarioDungeonStartPopup::StartScenarioDungeon(dungeon, false);
        CTutorialManager::ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
    });
}

void CUIAdventureMap::SetEventDungeonInfo(int eventDungeonChapterID) {
    // Must follow OnOpen, which hides the bonus panel and sets the area read here. The bonus does
    // not depend on the area's group, but the chapter's top menu is shown just for event areas.
    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTemplet(eventDungeonChapterID);
    if (!chapter) return;
    if (m_EventBonusInfo) {
        m_EventBonusInfo->GetNode()->SetActive(true);
        m_EventBonusInfo->SetData(eventDungeonChapterID);
    }
    if (!m_AreaTemplet || !IsEventArea(m_AreaTemplet->AreaGroupType)) return;
    ShowEventChapterTopMenu(*chapter, m_AreaTemplet->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD);
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_EVENT, m_nAreaID);
}

void CUIAdventureMap::OnClickDifficulty(int index) {
    // A toggle's index is the group's value. Returning when nothing changes also ends any call
    // caused by the toggles being set back below.
    if (index == int(m_CurrentAreaGroupType)) return;
    const int converted = ConvertAreaID(m_nAreaID);
    if (converted != 0 && EnableChangeAreaGroup(AREA_GROUP_TYPE(index), converted, true)) {
        // Group, area and dungeon change together before OnOpen rebuilds the window in place;
        // SelectOnOpen then looks for the new area's last dungeon.
        m_CurrentAreaGroupType = AREA_GROUP_TYPE(index);
        m_nAreaID = converted;
        m_nDungeonID = CDungeonDataManager::Instance().GetDungeonLastDataFromArea(converted);
        OnOpen();
        return;
    }
    for (const auto& toggle : m_DifficultyToggles) toggle->SetToggleOn(toggle->m_nIndex == int(m_CurrentAreaGroupType));
}

void CUIAdventureMap::OnClickHardDisableButton() {
    const int hard = ConvertAreaID(m_nAreaID);
    if (CDungeonDataManager::Instance().IsOpenArea(hard)) return;
    // The first area of a season may have no dungeon before it to name.
    if (const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(hard))
        CUIManager::Instance().SimpleMessage(GetML("SYS_AREA_LOCK_MES", before->SeasonFullName()), 2);
}

void CUIAdventureMap::UpdateAreaStarRewardRedDot() {
    // A step is ready once the area's stars reach it and it has not been taken; a step that asks for no star is none.
    m_AreaStarRewardRedDot->SetActive(CDungeonDataManager::Instance().IsAreaRedDot(m_nAreaID));
    // A taken reward can change marks in other windows too, so those that are open are refreshed
    // along with this one.
    CUIManager& ui = CUIManager::Instance();
    if (const auto world = ui.FindOpen<CUIWorld>()) world->UpdateRedDot();
    if (const auto events = ui.FindOpen<CUIEventDungeonArea>()) events->UpdateScrollCells();
}

void CUIAdventureMap::OnClickSupportSurveyShop() { CUIManager::MoveWindow(MENU_STATE::SUPPORT_SURVEY); }

void CUIAdventureMap::OnClickAreaStarReward() {
    m_StarRewardPopup->Open(m_nAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { UpdateAreaStarRewardRedDot(); }));
}

void CUIAdventureMap::ChekOpenSupportSurveryShop() {
    if (!m_SupportSurveyBtn || !m_AreaTemplet) return;
    using enum AREA_GROUP_TYPE;
    const auto group = m_AreaTemplet->AreaGroupType;
    if ((group == AGT_NORMAL || group == AGT_HARD) && CPlayer::IsOpenSupportSurveyShop())
        return m_SupportSurveyBtn->Open();
    // Closed explicitly, because the button may still be open from the area shown before.
    m_SupportSurveyBtn->Close();
}

bool CUIAdventureMap::OnTopSubMenuBackStep() {
    // Reset on each back press, even one that just closes a panel.
    CPlayer::NormalDungeonID = 0;
    if (m_DungeonInfoItem->OnTopSubMenuBackStep()) return true;
    if (m_StarRewardPopup->GetNode()->IsActive()) {
        m_StarRewardPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIAdventureMap::OnClose() {
    UnlockInput();
    for (const auto& spot : m_SpotItems) spot->Release();
    // m_nAreaID may differ from the area first opened, since a change of difficulty replaces it.
    if (const auto onClose = m_OnClose) onClose(m_nAreaID);
}
