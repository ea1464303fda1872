/*
 * Runs the story's world map window: a list of area cards under season and area tabs, and the way
 * from a card into the map of one area. Opening settles on a dungeon, then shows either the cards
 * or that dungeon's area, and finally brings the tabs and red dots in line. The current area,
 * group and season are shared by nearly every step: the list is filled from the group and season,
 * and the tabs are set from the area, so the three have to agree. The area maps are given a
 * callback that leads back to the cards when they close. A card that plays its unlock animation
 * locks the windows and raises a flag on the player, and whichever ends first, the animation, the
 * card or the window, has to release both.
 */
#include "ui/worldmap/world_map.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/adventure_page.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/number_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/open_area_popup.h"
#include "ui/team/dungeon_team.h"
#include "ui/worldmap/adventure_list_map.h"
#include "ui/worldmap/adventure_map.h"

#include <algorithm>

namespace {

// Preference that holds the ID of a freshly opened dungeon. ResolveDungeon acts on values from 1
// up and writes 0 once the mark no longer counts.
constexpr std::string_view NewOpenedDungeonKey = "NewOpenedDungeonID";

/// The placeholder dungeon that stands for "none chosen".
constexpr int NoDungeonID = 100000000;

bool ContentOpen(CONTENT_LOCK_TYPE lock) { return CUIContentManager::IsUnLock(lock); }

}  // namespace

// ---- Tab labels ----

void CUISeasonTabCell::SetName(const std::string& name) {
    // Every matching text is written, not just the first, so several copies of the label under one
    // tab stay the same.
    for (const Handle<Text>& text : GetNode()->GetComponentsInChildren<Text>(true))
        if (text->GetNode()->Name() == "Text_TabName") text->SetText(name);
}

// Has to run before SetLock and SetRedDot, which switch the nodes looked up here. Without
// `withIcon`, as for area tabs, m_IconObject is left as it was.
void CUISeasonTabCell::FindMarks(bool withIcon) {
    if (withIcon) m_IconObject = GetNode()->FindByPath("Tab_Normal/Tab_Icon");
    m_LockObject = GetNode()->FindByPath("Tab_Normal/Tab_Lock");
    m_RedDotObject = GetNode()->FindByPath("RedDotIcon");
}

// Tab indices start at 0 and the text keys at 1: tab 0 takes SYS_SEASON_NAME_1.
void CUISeasonTabCell::FindAndSetTextForSeason(int tabIndex) {
    SetName(GetML(Format("SYS_SEASON_NAME_{0}", tabIndex + 1)));
    FindMarks(true);
}

// Area tabs come in pairs, normal then hard, one pair per season. Index 3 is odd, so HARD, and 3 /
// 2 + 1 = 2 gives SYS_SEASON_NAME_HARD_2. OnClickAreaTab, RefreshTabs and UpdateRedDot decode the
// index in the same way, so a change of the numbering concerns all of them.
void CUISeasonTabCell::FindAndSetTextForArea(int tabIndex) {
    SetName(GetML(Format("SYS_SEASON_NAME_{0}_{1}", tabIndex % 2 == 1 ? "HARD" : "NORMAL", tabIndex / 2 + 1)));
    FindMarks(false);
}

// The lock takes the icon's place: one of the two is meant to show at a time.
void CUISeasonTabCell::SetLock(bool locked) {
    CExtension::SetActive(m_LockObject, locked);
    CExtension::SetActive(m_IconObject, !locked);
}

void CUISeasonTabCell::SetRedDot(bool shown) { CExtension::SetActive(m_RedDotObject, shown); }

// ---- Area cards ----

void CUIAreaScrollCell::UpdateContent(const int& areaID) {
    // Cards are reused for other areas, so what the last area left behind is cleared first. An
    // unlock still marked as running is ended without its popup, which gives back its window lock
    // before SetUnlock may take a new one further down.
    CExtension::SetActive(m_OpenEffect, false);
    if (m_Anim) EndUnlock(false);
    GetNode()->SetActive(true);
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (!area) return;

    m_nAreaID = areaID;
    GetNode()->SetName("CUIAreaScrollCell_" + std::to_string(areaID));
    // A full-screen backdrop: it is decoded off the frame, and shown when it comes.
    m_CoImage.Stop();
    // The backdrop shows the same picture; the dungeon's own copy lights up once the area is open.
    m_CoImage = CExtension::SetTextureOffFrame(
        *this, m_DungeonImage, std::string(BundleNames::Tex_DungeonArea), area->BGImage,
        [previous = m_DungeonImage->GetTexture(), backdrop = m_BGImage](const Shared<Texture>& texture) {
            // Textures are on loan from the resource manager. The old one goes back only once a
            // new one has come, and only if it differs, because the same texture is still on show.
            // When no texture comes, the backdrop and the old loan stay as they are.
            if (!texture) return;
            if (previous && previous != texture) CResourceManager::Instance()->ReturnTexture(previous);
            backdrop->SetTexture(texture);
        });

    auto& dungeons = CDungeonDataManager::Instance();
    const bool open = dungeons.IsOpenArea(areaID);
    m_EpisodeText->SetText(Format("EPISODE.{0}", area->EpisodeNum));
    m_DungeonImage->SetEnabled(open);
    // A reused card may still have the opacity of a half-finished dissolve.
    ClearDissolve();
    CExtension::SetActive(m_UnlockEffect, false);
    m_TitleText->SetText(GetML(area->ShortNameIDSymbol));
    m_NameText->SetText(GetML(area->NameIDSymbol));

    // The same two numbers choose the star's colour below: 30 of 30 is white, 29 of 30 black. An
    // area with nothing to win, 0 of 0, also compares equal and gets the white star.
    const int stars = dungeons.GetCurrentStarCount(areaID);
    const int total = StageTables::Instance().GetDungeonTotalMissionCountFromArea(areaID);
    m_StarText->SetText(Format("{0}/{1}", stars, total));
    CExtension::SetActive(m_StarObject, open);
    for (const auto& lock : m_LockObjects) CExtension::SetActive(lock, !open);
    // The star lights up only when every star of the area is won.
    m_StarImage->SetColor(stars == total ? Color::White : Color::Black);

    // Comes after the locks and the picture have been set for an open area, since SetUnlock puts
    // the locks back on so that the animation can take them off.
    const auto fresh = CDungeonDataManager::GetNewOpenedAreaList();
    if (std::ranges::find(fresh, areaID) != fresh.end()) SetUnlock();

    CExtension::SetActive(m_RedDot, dungeons.IsAreaRedDot(areaID));
    CExtension::SetActive(m_GuideQuestMark, CMissionManager::Instance().IsContainsArea(areaID));
    CExtension::SetActive(m_ResearchMark, area->SpecialReward);
}

// Takes the window lock and raises the flags that EndUnlock clears again. ShowAreaOpenAnimation is
// also read outside the card: WaitCloseNoticePopup waits for it to fall, and the window's OnClose
// uses it to tell whether a lock is still held.
void CUIAreaScrollCell::SetUnlock() {
    m_Anim = true;
    CPlayer::ShowAreaOpenAnimation = true;
    for (const auto& lock : m_LockObjects) CExtension::SetActive(lock, true);
    CUIManager::Instance().LockWindows(true);
    Run(CoUnlock(m_nAreaID));
}

void CUIAreaScrollCell::SetDissolve(float progress) {
    // The picture's canvas has no shader of its own: the dissolve's progress is drawn as its opacity.
    m_DissolveMat.Progress = progress;
    m_DungeonImage->SetAlpha(progress);
}

// Only the opacity goes back to full; the progress stored in m_DissolveMat keeps its last value.
void CUIAreaScrollCell::ClearDissolve() { m_DungeonImage->SetAlpha(1); }

// Plays the opening in three steps: the closed card for 0.1 s, then the sound and the unlock
// effect as the locks vanish, and 0.65 s later, at 0.75 s, the opening effect with the picture
// fading in over m_ProgressTime. The picture is enabled at progress 0, so it is invisible until
// that last step.
Routine CUIAreaScrollCell::CoUnlock(int areaID) {
    for (const auto& lock : m_LockObjects) CExtension::SetActive(lock, true);
    m_DungeonImage->SetEnabled(true);
    SetDissolve(0);
    // The opening keeps its pace whatever the game's time scale.
    co_await WaitRealSeconds(0.1f);
    // The area leaves the list as the animation starts, not when it ends, so that redrawing the
    // card in the meantime does not find it there and start a second unlock.
    CDungeonDataManager::RemoveNewOpenedArea(areaID);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Area_Open");
    CExtension::SetActive(m_UnlockEffect, true);
    for (const auto& lock : m_LockObjects) CExtension::SetActive(lock, false);
    co_await WaitRealSeconds(0.65f);
    CExtension::SetActive(m_OpenEffect, true);
    // The picture dissolves in as the area opens.
    co_await Tweens::Value(m_DungeonImage, 0, 1, m_ProgressTime, Guard([this](float value) { SetDissolve(value); }))
        .SetEase(Ease::InSine)
        .SetUnscaled();
    EndUnlock(true);
}

// Called from three places: the animation's end, the reuse of the card and its disabling. m_Anim
// lets only the first call after SetUnlock through, so the window lock is released once for each
// time it was taken. Only the animation's own end asks for the popup, and the windows are unlocked
// before it opens.
void CUIAreaScrollCell::EndUnlock(bool popup) {
    if (!m_Anim) return;
    ClearDissolve();
    CExtension::SetActive(m_UnlockEffect, false);
    CExtension::SetActive(m_StarObject, true);
    CUIManager::Instance().LockWindows(false);
    if (popup)
        if (const auto opened = CUIManager::Instance().GetUI<CUIOpenAreaPopup>()) opened->OpenArea(m_nAreaID);
    CPlayer::ShowAreaOpenAnimation = false;
    m_Anim = false;
}

void CUIAreaScrollCell::OnDisable() {
    // A card that goes away in the middle of its animation must not leave the game locked.
    EndUnlock(false);
    CUIReuseCell<int>::OnDisable();
}

void CUIAreaScrollCell::Release() {
    // A load still under way is stopped first, or its texture could arrive on a card that has
    // already given its picture back.
    m_CoImage.Stop();
    // Two images show the picture but there is one loan, so it is returned once, after both images
    // have let go of it.
    if (const auto texture = m_BGImage->GetTexture()) {
        m_BGImage->SetTexture(nullptr);
        m_DungeonImage->SetTexture(nullptr);
        ClearDissolve();
        CResourceManager::Instance()->ReturnTexture(texture);
    }
}

// ---- The window ----

void CUIWorld::Open(int dungeonID, bool selectArea, bool manualHard) {
    m_OpenDungeonID = dungeonID;
    m_bIsSelectArea = selectArea;
    m_bManulModeHard = manualHard;
    // A window that is already open runs OnOpen again directly, so a new request can move the map
    // without closing it first. The request is stored above because OnOpen takes no arguments and
    // reads it from the members.
    if (IsOpen)
        OnOpen();
    else
        OpenUI();
}

TextHash CUIWorld::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_STORY_MAIN"); }

void CUIWorld::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIWorld::OnAwake() {
    m_AreaScrollView->OnClickAction = Guard([this](const int& areaID) { OnClickDungeonArea(areaID); });
    // Every toggle under the season tabs, the hidden ones too; the handler hears only the season tabs themselves.
    m_SeasonTabToggles = CExtension::InitToggleGroup(m_SeasonTabToggleGroup, Guard([this](Handle<CUIToggle> toggle) {
                                                         // The handler acts on the tab that comes on; a tab
                                                         // reporting that it went off is ignored.
                                                         if (toggle->IsOn()) OnClickSeasonTab(toggle->m_nIndex);
                                                     }));
    // The area tabs of all seasons go into one list. Their m_nIndex is read as running on across
    // the groups, two per season, so it alone tells the season and the difficulty.
    for (const auto& group : m_SeasonAreaTabToggleGroups) {
        const auto toggles = CExtension::InitToggleGroup(group, Guard([this](Handle<CUIToggle> toggle) {
                                                             if (toggle->IsOn()) OnClickAreaTab(toggle->m_nIndex);
                                                         }));
        m_AreaTabToggles.insert(m_AreaTabToggles.end(), toggles.begin(), toggles.end());
    }
    // The clicks on a tab that is not interactable come through the template's disabled-click events.
    std::vector<Handle<CUIToggle>> labelled = m_SeasonTabToggles;
    // The search under the season tabs can also have found area toggles. Without this check such a
    // toggle would be labelled twice and its cell stored twice.
    for (const auto& toggle : m_AreaTabToggles)
        if (std::ranges::find(labelled, toggle) == labelled.end()) labelled.push_back(toggle);
    for (const auto& toggle : labelled) {
        const auto cell = toggle->GetComponent<CUISeasonTabCell>();
        if (!cell) continue;
        // The toggle's group decides, not the list it came from, because m_SeasonTabToggles may
        // hold area tabs too. Index 2 means the third season on a season tab, but the normal areas
        // of season 2 on an area tab.
        if (IsSeasonTab(*toggle)) {
            cell->FindAndSetTextForSeason(toggle->m_nIndex);
            m_SeasonCells.push_back(cell);
        } else {
            cell->FindAndSetTextForArea(toggle->m_nIndex);
            m_AreaCells.push_back(cell);
        }
    }
    if (!m_BattleTutorialButton) return;
    m_BattleTutorialButton->GetNode()->SetActive(true);
    // A locked tutorial leaves the button visible and only stops it from reacting. OnClickWorld
    // sets this again on the way back from the tutorial area.
    m_BattleTutorialButton->SetInteractable(ContentOpen(CONTENT_LOCK_TYPE::EVA_BATTLE_TUTORIAL));
    CExtension::SetActive(m_BattleTutorialRedDot,
                          CDungeonDataManager::Instance().CanGetAreaRewardData(BATTLE_TUTORIAL_AREA_ID));
}

// Finds the dungeon to start from, in this order: a freshly opened one without stars, the one the
// player was last viewing, the one asked for through Open, the player's normal dungeon.
// `entranceTarget` is filled only for a viewed dungeon that is to be entered as well. The call
// uses up the viewing request and may wipe the stored mark, so a second call can give another
// answer.
int CUIWorld::ResolveDungeon(int& entranceTarget) {
    auto& dungeons = CDungeonDataManager::Instance();
    int base = m_OpenDungeonID >= 1 ? m_OpenDungeonID : CPlayer::NormalDungeonID;
    int taken = 0;
    // The clear that opened a dungeon marks it for the map, until the player has cleared it.
    if (const int fresh = Preferences().GetInt(NewOpenedDungeonKey); fresh >= 1) {
        if (const auto data = dungeons.GetDungeonData(fresh); data && data->StarCount == 0) taken = fresh;
    }
    // No fresh dungeon applies, so a mark for one already cleared is wiped. A mark that does apply
    // stays, and later openings lead to the same dungeon until it has a star.
    if (taken == 0) {
        Preferences().SetInt(NewOpenedDungeonKey, 0);
        // 0, 1 and the placeholder count as no real choice and give way to the dungeon kept in the
        // options, unless that is 1 itself. With base 1 and 205 in the options, base becomes 205;
        // a base of 130 stays.
        if ((base == 0 || base == 1 || base == NoDungeonID) && COption::DungeonID() != 1) base = COption::DungeonID();
        if (CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID) {
            taken = CPlayer::CurrentViewDungeonID;
            // With UseRetainAreaID set, the dungeon still decides the area but is not reported for
            // entering. The request is then cleared, so it counts for one opening only.
            if (!CPlayer::UseRetainAreaID) entranceTarget = taken;
            CPlayer::CurrentViewDungeonID = 0;
            CPlayer::UseViewDungeonID = false;
        } else {
            taken = base;
        }
    }
    // The player may have no data for the chosen dungeon. The nearest one takes its place, and if
    // that search gives 0, the last normal dungeon does.
    if (!dungeons.GetDungeonData(taken)) {
        const int nearest = dungeons.GetNearestDungeonID(taken);
        taken = nearest != 0 ? nearest : dungeons.GetNormalDungeonLastData();
    }
    return taken;
}

// Sets the three together because they are read in different places: RefreshTabs goes by the area,
// OpenAreaList and OnClickAreaTab by group and season. If they disagreed, the tab that RefreshTabs
// switches on would look like a click on another group and reload the list.
void CUIWorld::TakeArea(const CAreaTemplet& area) {
    m_CurrentAreaID = area.ID;
    m_CurrentAreaGroupType = area.AreaGroupType;
    m_CurrentSeasonID = area.SeasonID;
}

// Leads either to the area cards, when they are asked for or an area is newly open, or into the
// area of the resolved dungeon. Tabs, red dots and the survey button come last, since they depend
// on the area and view chosen before.
void CUIWorld::OnOpen() {
    auto& ui = CUIManager::Instance();
    if (const auto top = ui.m_UITopMenu) top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_NORMAL, 0);
    ui.AttachEvent(this);
    // Closing normally forgets the dungeon asked for. HandleEvent can lift that for the current
    // opening, so the default is restored here each time.
    m_IsCloseClearOpenDungeonID = true;

    auto& dungeons = CDungeonDataManager::Instance();
    const auto& stages = StageTables::Instance();
    int entranceTarget = 0;
    m_CurrentDungeonID = ResolveDungeon(entranceTarget);
    const auto data = dungeons.GetDungeonData(m_CurrentDungeonID);

    int newArea = 0;
    // Before the first cleared stage, and in tutorial step 2, no new area is followed. Area 1 is
    // put on the new-area list instead, where its card finds it when drawn, while newArea stays 0.
    if (dungeons.GetClearStageCount() > 0 && CTutorialManager::Instance().CurrentTutorialStep != 2) {
        const auto fresh = CDungeonDataManager::GetNewOpenedAreaList();
        newArea = fresh.empty() ? 0 : fresh.front();
    } else {
        CDungeonDataManager::SaveNewOpenedArea(1);
    }

    // Stays empty when a dungeon's area is to be opened; a value means that the cards are shown
    // around this area.
    Row<CAreaTemplet> listArea;
    if (m_bIsSelectArea || (newArea > 0 && stages.GetAreaTemplet(newArea))) {
        // The request for hard mode goes before a new area and is used up here.
        if (m_bManulModeHard) {
            m_bManulModeHard = false;
            listArea = stages.GetAreaTemplet(FIRST_HARD_AREA_ID);
            m_IsNewAreaOpen = false;
        } else if (newArea > 0 && stages.GetAreaTemplet(newArea)) {
            listArea = stages.GetAreaTemplet(newArea);
            // OnEnter leaves out the world map sound once when this is set. Area 2 is the
            // exception and keeps the sound.
            m_IsNewAreaOpen = newArea != 2;
        } else {
            listArea = stages.GetAreaTemplet(stages.GetAreaIDFromDungeonID(dungeons.GetNormalDungeonLastData()));
            m_IsNewAreaOpen = false;
        }
        // The chronicle may not have the area that the story left off in: then its first area.
        if (!listArea) listArea = stages.GetAreaTemplet(1);
    }
    if (listArea) {
        // Has to come before OpenAreaList, which collects its cards by the current group and
        // season.
        TakeArea(*listArea);
        OpenAreaList(listArea->ID);
    } else {
        // Without data the area is 0, and an ID that has no templet falls back to area 1.
        const int areaID = data ? data->AreaID : 0;
        const auto area = stages.GetAreaTemplet(areaID) ? stages.GetAreaTemplet(areaID) : stages.GetAreaTemplet(1);
        if (area) TakeArea(*area);
        OpenDungeonList(m_CurrentAreaID);
    }

    // Depends on OpenDungeonList having opened the adventure map just above; with the cards in
    // view and no map open, the target is dropped. The play mode comes from the player's data
    // where there is some, else from the templet.
    if (entranceTarget != 0 && m_AdventureMap && m_AdventureMap->IsOpen) {
        if (const auto target = stages.GetDungeonTemplet(entranceTarget)) {
            m_AdventureMap->PreEntrance(target);
            m_AdventureMap->Entrance(data ? data->DungeonPlayMode : target->DungeonPlayMode, target);
        }
    }

    RefreshTabs();
    UpdateRedDot();
    // With an area's map in view a null is passed, which leaves the survey button as it is.
    ChekOpenSupportSurveryShop(m_IsWorldmap ? stages.GetAreaTemplet(m_CurrentAreaID).Get() : nullptr);
}

// A toggle without a group of its own is judged by the group above it in the tree. An area tab
// placed under the season tabs still belongs to another group and gives false.
bool CUIWorld::IsSeasonTab(const CUIToggle& toggle) const {
    const auto group = toggle.Group() ? toggle.Group() : toggle.GetComponentInParent<ToggleGroup>(true);
    return group.Get() == m_SeasonTabToggleGroup.Get();
}

void CUIWorld::RefreshTabs() {
    const auto area = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    if (!area) return;
    CExtension::SetActive(m_DifficultyToggleGroup, false);
    CExtension::SetActive(m_HardDisableObject, false);
    // Seasons below 1 are treated as season 1, here and for the area tab further down.
    const int seasonTab = GetToggleIndex(std::max(area->SeasonID, 1));
    ShowOnlyAreaTabGroup(seasonTab);
    // Set without its event, because OnClickSeasonTab would move the player to the season's first
    // area tab.
    m_SeasonTabToggleGroup->SetIsOnWithoutNotify(seasonTab);

    const auto& dungeons = CDungeonDataManager::Instance();
    int first = 0;
    if (m_SeasonCells.empty()) {
        CDebug::LogError("m_SeasonCells size 0");
    } else {
        const auto seasonTabs = m_SeasonTabToggleGroup->Toggles();
        for (const auto& toggle : m_SeasonTabToggles) {
            if (!IsSeasonTab(*toggle)) continue;
            CDebug::Log(Format("season {0}/{1}", toggle->m_nIndex + 1, seasonTabs.size()));
            const int season = SeasonOfTab(toggle->m_nIndex);
            // Season 1 counts as open without asking, so its tab stays usable for a new player.
            const bool open = season == 1 || dungeons.IsOpenAreaFromSeason(AREA_GROUP_TYPE::AGT_NORMAL, season, first);
            toggle->SetInteractable(open);
            if (const auto cell = toggle->GetComponent<CUISeasonTabCell>()) cell->SetLock(!open);
        }
    }
    if (m_AreaCells.empty()) {
        CDebug::LogError("m_AreaCells size 0");
    } else {
        for (const auto& toggle : m_AreaTabToggles) {
            if (IsSeasonTab(*toggle)) continue;
            const int n = toggle->m_nIndex;
            // Tab 4 asks for group 4 % 2 = 0 of season 4 / 2 + 1 = 3.
            const bool open = dungeons.IsOpenAreaFromSeason(AREA_GROUP_TYPE(n % 2), n / 2 + 1, first);
            toggle->SetInteractable(open);
            if (const auto cell = toggle->GetComponent<CUISeasonTabCell>()) cell->SetLock(!open);
        }
    }
    const int areaTab = GetToggleIndexSubTab(area->AreaGroupType, std::max(area->SeasonID, 1));
    CDebug::Log(Format("areaTabToggleIndex {0}", areaTab));
    // Switched on with its event: the handler finds the season and the group already current. The groups then
    // settle on it, so that no other tab of a hidden group stays on.
    for (const auto& toggle : m_AreaTabToggles)
        if (toggle->m_nIndex == areaTab && !IsSeasonTab(*toggle)) toggle->SetIsOn(true);
    for (const auto& group : m_SeasonAreaTabToggleGroups) group->SetIsOnWithoutNotify(areaTab);
}

// The groups stand in the order of the season tabs, so the position in the list is the tab index.
// An index outside the list hides them all.
void CUIWorld::ShowOnlyAreaTabGroup(int seasonTab) {
    for (size_t i = 0; i < m_SeasonAreaTabToggleGroups.size(); ++i)
        m_SeasonAreaTabToggleGroups[i]->GetNode()->SetActive(int(i) == seasonTab);
}

void CUIWorld::ShowSeasonTabs(bool shown) {
    m_SeasonTabObject->SetActive(shown);
    m_BattleTutorialButton->GetNode()->SetActive(shown);
}

void CUIWorld::OpenDungeonTeam() { ShowSeasonTabs(false); }

void CUIWorld::CloseOpenedAreaNextTab(int areaTab) { Run(CoOpenAreaTab(areaTab)); }

// The season comes first, since its click shows the right tab group but also selects that season's
// first area tab; the wanted tab is clicked afterwards so that it has the last word. Area tab 3
// belongs to season 3 / 2 + 1 = 2. The season toggle is set without its event because the handler
// is called by hand on the next line.
Routine CUIWorld::CoOpenAreaTab(int areaTab) {
    co_await WaitSeconds(0.5f);
    const int seasonTab = GetDisplaySeason(areaTab / 2 + 1);
    m_SeasonTabToggleGroup->SetIsOnWithoutNotify(seasonTab);
    OnClickSeasonTab(seasonTab);
    co_await WaitSeconds(0.1f);
    OnClickAreaTab(areaTab);
}

void CUIWorld::SetBg(AREA_GROUP_TYPE group) {
    if (m_AdventureBg) m_AdventureBg->SetBg(group);
}

// Shows the cards of the current group and season, which the caller has to set beforehand. An
// areaID of 0 means that no card is to be scrolled to.
void CUIWorld::OpenAreaList(int areaID) {
    m_IsWorldmap = true;
    m_AreaScrollView->GetNode()->SetActive(true);
    std::vector<int> ids;
    for (const auto area :
         StageTables::Instance().GetAllAreaTempletFromGroup(m_CurrentAreaGroupType, m_CurrentSeasonID))
        ids.push_back(area->ID);
    m_AreaScrollView->ReturnCells();
    m_AreaScrollView->SetData(ids, false, true);
    // The list scrolls by position, not by ID: with the IDs 11, 12 and 13, area 13 is cell 2. An
    // area outside the current group and season is not found, and the list stays where it is.
    if (areaID > 0) {
        if (const auto found = std::ranges::find(ids, areaID); found != ids.end())
            m_AreaScrollView->GotoCell(int(found - ids.begin()), JumpOffset::Center);
    }
    ShowSeasonTabs(true);
    CExtension::SetActive(m_BattleTutorialRedDot,
                          CDungeonDataManager::Instance().CanGetAreaRewardData(BATTLE_TUTORIAL_AREA_ID));
    SetBg(m_CurrentAreaGroupType);
    if (ContentOpen(CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP)) Run(WaitCloseNoticePopup());
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_NORMAL, areaID);
}

// Opens the map of an area on the dungeon asked for, else the player's normal dungeon, else the
// last one of the area. The first two may lie elsewhere, so the area is checked before the dungeon
// is used.
void CUIWorld::OpenDungeonList(int areaID) {
    m_IsWorldmap = false;
    m_AreaScrollView->GetNode()->SetActive(false);
    if (areaID != m_CurrentAreaID) m_CurrentAreaID = areaID;

    auto& dungeons = CDungeonDataManager::Instance();
    int dungeonID = m_OpenDungeonID;
    if (!dungeons.GetDungeonData(dungeonID))
        dungeonID =
            CPlayer::NormalDungeonID != 0 ? CPlayer::NormalDungeonID : dungeons.GetDungeonLastDataFromArea(areaID);
    // A remembered dungeon of another area does not choose what this area shows.
    if (const auto remembered = StageTables::Instance().GetDungeonTemplet(dungeonID);
        !remembered || remembered->AreaID != areaID) {
        // For example, a remembered dungeon of area 3 gives way to the last dungeon of area 5 when
        // area 5 is opened.
        const int last = dungeons.GetDungeonLastDataFromArea(areaID);
        if (last != 0) dungeonID = last;
    }
    m_CurrentDungeonID = dungeonID;

    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    auto& ui = CUIManager::Instance();
    // Both kinds of map get this callback; closing one brings the cards back through OnClickWorld.
    const auto onClose = Guard([this](int closedArea) { OnClickWorld(closedArea); });
    if (dungeon && dungeon->AreaID == BATTLE_TUTORIAL_AREA_ID) {
        SetBg(AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL);
        m_AdventureListMap = ui.GetUI<CUIAdventureListMap>();
        if (m_AdventureListMap) m_AdventureListMap->Open(BATTLE_TUTORIAL_AREA_ID, onClose);
    } else if (dungeon) {
        m_AdventureMap = ui.GetUI<CUIAdventureMap>();
        if (m_AdventureMap) m_AdventureMap->Open(dungeon->ID, onClose);
    } else {
        // Nothing of the area is open: the areas stay in view.
        return OpenAreaList(areaID);
    }
    // Reached only when the area had a dungeon to show. The fallback above returns early because
    // OpenAreaList shows the tabs itself.
    ShowSeasonTabs(false);
}

void CUIWorld::OnEnter() {
    // The sound follows the view, in place of the window's own enter sound.
    if (!m_IsWorldmap)
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_DungeonInfo");
    else if (!std::exchange(m_IsNewAreaOpen, false))
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_WorldMap");

    auto area = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    if (!area) area = StageTables::Instance().GetAreaTemplet(1);
    if (!area) return;
    ChekOpenSupportSurveryShop(area.Get());
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    using enum AREA_GROUP_TYPE;
    // Groups not named here, such as hard, leave the top menu as OpenAreaList or OnOpen set it.
    if (area->AreaGroupType == AGT_NORMAL || area->AreaGroupType == AGT_EVENT_HARD)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_NORMAL, area->ID);
    else if (area->AreaGroupType == AGT_EVENT_NORMAL)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_EVENT, area->ID);
}

void CUIWorld::OnClose() {
    auto& ui = CUIManager::Instance();
    ui.DetachEvent(this);
    if (m_IsCloseClearOpenDungeonID) m_OpenDungeonID = 0;
    if (m_AdventureMap && m_AdventureMap->IsOpen) m_AdventureMap->Close();
    if (m_AdventureListMap && m_AdventureListMap->IsOpen) m_AdventureListMap->Close();
    if (Handle<CUIDungeonTeam> team; ui.IsOpen(team)) team->Close();
    m_AreaScrollView->Release();
    // Covers a window closed during an unlock animation. If the card has already ended it, the
    // flag is down and the lock is not released a second time.
    if (std::exchange(CPlayer::ShowAreaOpenAnimation, false)) ui.LockWindows(false);
}

void CUIWorld::OnClickDungeonArea(int areaID) {
    if (CDungeonDataManager::Instance().IsOpenArea(areaID)) {
        // Drops the dungeon asked for through Open, so it no longer steers what OpenDungeonList
        // picks.
        m_OpenDungeonID = 0;
        return OpenDungeonList(areaID);
    }
    // The first area of the chronicle opens by itself and has no dungeon before it to name.
    const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(areaID);
    if (!before) return;
    CUIManager::Instance().SimpleMessage(
        GetML("SYS_AREA_LOCK_MES", "<color=#f7ce54>" + before->SeasonFullName() + "</color>"), 2);
}

// Brings the cards back when a map closes; 0 keeps the current area. The area is taken before the
// list is filled, and the tabs follow once both are settled.
void CUIWorld::OnClickWorld(int areaID) {
    if (areaID != 0) m_CurrentAreaID = areaID;
    const auto& stages = StageTables::Instance();
    auto area = stages.GetAreaTemplet(m_CurrentAreaID);
    if (!area || area->AreaGroupType == AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL) {
        // The tutorial lies outside the seasons, so the way back leads to the player's last normal
        // dungeon. This also replaces the tutorial's ID that OnClickBattleTutorial stored in
        // m_OpenDungeonID.
        m_OpenDungeonID = CDungeonDataManager::Instance().GetNormalDungeonLastData();
        m_CurrentAreaID = stages.GetAreaIDFromDungeonID(m_OpenDungeonID);
        area = stages.GetAreaTemplet(m_CurrentAreaID);
        // The story may rest in an area that the chronicle does not hold; the chronicle then starts from its first.
        if (!area ||
            (area->AreaGroupType != AREA_GROUP_TYPE::AGT_NORMAL && area->AreaGroupType != AREA_GROUP_TYPE::AGT_HARD))
            area = stages.GetAreaTemplet(1);
        if (const auto top = CUIManager::Instance().m_UITopMenu)
            top->SetTitle(m_eColorTopMenu, GetML("SYS_STORY_MAIN"));
        ShowSeasonTabs(true);
        m_BattleTutorialButton->SetInteractable(ContentOpen(CONTENT_LOCK_TYPE::EVA_BATTLE_TUTORIAL));
    }
    if (!area) return;
    // Repeated even though m_CurrentAreaID may just have been set, because the area may have been
    // swapped for area 1, and group and season have to follow.
    TakeArea(*area);
    OpenAreaList(m_CurrentAreaID);
    OnEnter();
    RefreshTabs();
}

bool CUIWorld::EnableChangeAreaGroup(AREA_GROUP_TYPE group, int season) {
    std::string message;
    if (CDungeonDataManager::Instance().IsOpenAreaAndMsgFromSeason(group, season, message)) return true;
    // One click on a locked season asks twice in the same frame, from OnClickSeasonTab and then
    // from OnClickAreaTab. Comparing frame numbers shows the player one message instead of two.
    const int64_t frame = Time::FrameCount();
    if (frame != m_LastAreaLockMessageFrame && !message.empty()) CUIManager::Instance().SimpleMessage(message, 2);
    m_LastAreaLockMessageFrame = frame;
    return false;
}

void CUIWorld::OnClickSeasonTab(int tabIndex) {
    CDebug::Log(Format("OnClickSeasonTab {0} season = {1}", tabIndex, tabIndex + 1));
    const int season = SeasonOfTab(tabIndex);
    // A locked season keeps the present tab group in view. The call below then meets its own check
    // and leaves the list alone.
    if (EnableChangeAreaGroup(AREA_GROUP_TYPE::AGT_NORMAL, season)) ShowOnlyAreaTabGroup(tabIndex);
    const int areaTab = FirstAreaTabOfSeasonTab(tabIndex);
    OnClickAreaTab(areaTab);
    for (const auto& group : m_SeasonAreaTabToggleGroups) group->SetIsOnWithoutNotify(areaTab);
}

void CUIWorld::OnClickAreaTab(int tabIndex) {
    CDebug::Log(Format("OnClickAreaTab {0}", tabIndex));
    const int season = tabIndex / 2 + 1;
    const auto group = AREA_GROUP_TYPE(tabIndex % 2);
    // RefreshTabs relies on this return: it switches the current tab on with its event, which
    // would otherwise reload the list and lose the card scrolled to.
    if (group == m_CurrentAreaGroupType && season == m_CurrentSeasonID) return;
    if (!EnableChangeAreaGroup(group, season)) return;
    m_CurrentSeasonID = season;
    m_CurrentAreaGroupType = group;
    // Only group and season have changed; m_CurrentAreaID still names the earlier area, so a
    // RefreshTabs at this point would go back to that area's tab.
    OpenAreaList(0);
}

void CUIWorld::OnClickDifficulty(int groupType) {
    const auto group = AREA_GROUP_TYPE(groupType);
    if (group == m_CurrentAreaGroupType) return;
    if (!EnableChangeAreaGroup(group, 1)) return;
    m_CurrentAreaGroupType = group;
    OpenAreaList(0);
}

void CUIWorld::UpdateSupportSurveryPoint() {
    if (m_SupportSurveyBtn && m_SupportSurveyBtn->GetNode()->IsActive()) m_SupportSurveyBtn->UpdatePoint();
}

// A season tab lights up for its normal or its hard areas, an area tab only for its own group. A
// dot on area tab 3, hard of season 2, therefore also lights the tab of season 2.
void CUIWorld::UpdateRedDot() {
    const auto& dungeons = CDungeonDataManager::Instance();
    for (const auto& toggle : m_SeasonTabToggles) {
        if (!IsSeasonTab(*toggle)) continue;
        const int season = SeasonOfTab(toggle->m_nIndex);
        if (const auto cell = toggle->GetComponent<CUISeasonTabCell>())
            cell->SetRedDot(dungeons.IsAreaGroupRedDot(AREA_GROUP_TYPE::AGT_NORMAL, season) ||
                            dungeons.IsAreaGroupRedDot(AREA_GROUP_TYPE::AGT_HARD, season));
    }
    for (const auto& toggle : m_AreaTabToggles) {
        if (IsSeasonTab(*toggle)) continue;
        const int n = toggle->m_nIndex;
        CDebug::Log(Format("{0} {1}", toggle->GetNode()->Name(), n));
        if (const auto cell = toggle->GetComponent<CUISeasonTabCell>())
            cell->SetRedDot(dungeons.IsAreaGroupRedDot(AREA_GROUP_TYPE(n % 2), n / 2 + 1));
    }
}

void CUIWorld::OnClickBattleTutorial() {
    SetBg(AREA_GROUP_TYPE::AGT_NORMAL);
    if (!ContentOpen(CONTENT_LOCK_TYPE::EVA_BATTLE_TUTORIAL))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::EVA_BATTLE_TUTORIAL);
    // Used as a dungeon ID despite the method's name: the area to open is looked up from it below.
    m_OpenDungeonID = CDungeonDataManager::GetBattleTutorialAreaID();
    m_AreaScrollView->GetNode()->SetActive(false);
    m_AdventureListMap = CUIManager::Instance().GetUI<CUIAdventureListMap>();
    if (m_AdventureListMap)
        m_AdventureListMap->Open(StageTables::Instance().GetAreaIDFromDungeonID(m_OpenDungeonID),
                                 Guard([this](int closedArea) { OnClickWorld(closedArea); }));
    if (m_SupportSurveyBtn) m_SupportSurveyBtn->Close();
    ShowSeasonTabs(false);
}

void CUIWorld::HandleEvent(IEventType type, const EventArgs&) {
    // Makes the coming OnClose keep m_OpenDungeonID, so that the map can come back to the same
    // dungeon.
    if (type == IEventType::UI_CUIINVENTORY_BACK_CUIWORLD) m_IsCloseClearOpenDungeonID = false;
}

// No area means no decision, and the button keeps its state. Areas other than normal and hard, or
// a shop that is not open, close it.
void CUIWorld::ChekOpenSupportSurveryShop(const CAreaTemplet* area) {
    if (!area || !m_SupportSurveyBtn) return;
    using enum AREA_GROUP_TYPE;
    if ((area->AreaGroupType != AGT_NORMAL && area->AreaGroupType != AGT_HARD) || !CPlayer::IsOpenSupportSurveyShop())
        return m_SupportSurveyBtn->Close();
    m_SupportSurveyBtn->Open();
}

// The first wait lets the frame that built the list finish, so a card has had the chance to raise
// its animation flag. The tutorial check then holds back until neither an unlock animation nor a
// notice window is in the way.
Routine CUIWorld::WaitCloseNoticePopup() {
    co_await EndOfFrame();
    while (CPlayer::ShowAreaOpenAnimation || CUIManager::Instance().GetCurrentNotiWindow()) co_await EndOfFrame();
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::SUPPORT_SURVEY);
}
