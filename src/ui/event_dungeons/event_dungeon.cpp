/*
 * Runs the screens of a limited-time event: a main screen with countdown, mission gauge and
 * buttons, a scrolling map of areas, and the widgets and popup that present bonus heroes. Control
 * passes from the main screen to the map through OpenDungeon and from there to the story stages,
 * carrying a dungeon ID that is 0 unless the player should land on a particular dungeon. Each
 * window stores its IDs or rows first and then calls OpenUI, because OnOpen reads them. Textures
 * taken from the resource manager are held by the screen and handed back when it closes or changes
 * picture.
 */
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/event_dungeons/event_mission_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/adventure/story_stage_window.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle_state.h"
#include "ui/controls/tween_group.h"
#include "ui/display/period.h"
#include "ui/display/reward_lines.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/open_area_popup.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/worldmap/world_map.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

constexpr auto DateFormat = "yyyy.MM.dd HH:mm";

void Toast(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

// Can be null, so callers test the handle before adding masks or refreshing.
Handle<CUITopMenu> TopMenu() { return CUIManager::Instance().m_UITopMenu; }

}  // namespace

// ---- A bonus hero ----

void CUIEventCharacterThumbnail::Release() {
    // Does nothing without a portrait. Clearing the handle at the end means a second call cannot
    // give the same portrait back twice.
    if (!m_Thumbnail) return;
    m_Thumbnail->Release();
    m_Thumbnail->GetNode()->SetActive(false);
    m_Thumbnail = nullptr;
}

// Starts from the locked look: any old portrait released, lock on, badge off. A closed slot stops
// there and never looks the hero up, so the same slot can be filled again and again, whatever it
// showed before.
void CUIEventCharacterThumbnail::SetData(int charID, bool open) {
    Release();
    CExtension::SetActive(m_LockImage, true);
    CExtension::SetActive(m_EventBounsObj, false);
    if (!open) return;
    CExtension::SetActive(m_LockImage, false);
    m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(true);
        m_Thumbnail->SetData(CharacterTables::Instance().GetCharacterTemplet(charID), 0, 0, 0, 0, 0);
    }
    if (m_BonusRateText) m_BonusRateText->SetText("");
}

// The two-argument overload hides the badge, so the badge has to be switched on after it. A value
// of 30 is written as "30%"; a closed slot keeps its badge hidden.
void CUIEventCharacterThumbnail::SetData(int charID, int bonusValue, bool open) {
    SetData(charID, open);
    if (!open) return;
    CExtension::SetActive(m_EventBounsObj, true);
    if (m_BonusRateText) m_BonusRateText->SetText(Format("{0}%", bonusValue));
}

// Call it after SetData, which hides the badge and clears its text. The text is shown as given,
// with no percent sign added.
void CUIEventCharacterThumbnail::ShowBonus(const std::string& text) {
    CExtension::SetActive(m_EventBounsObj, true);
    if (m_BonusRateText) m_BonusRateText->SetText(text);
}

// Has no effect on a locked slot, which holds no portrait. A portrait fetched by a later SetData
// does not inherit the dimming from here.
void CUIEventCharacterThumbnail::SetDim(bool dim) {
    if (m_Thumbnail) m_Thumbnail->SetDim(dim);
}

// ---- A chapter's bonus ----

void ShowEventChapterTopMenu(const CEventDungeonChapterTemplet& chapter, bool hard) {
    // The masks are added before Refresh, and the count is written after it. Hard stages add one
    // mask more, for the limited tries, while the count itself is passed on in both cases.
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    top->AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(chapter.AssetType), false);
    if (hard) top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_LIMIT_COUNT, false);
    top->Refresh();
    top->UpdateLimitEnterCountProperty(
        GetML("SYS_EVENT_HARD_TRY_COUNT"), CDungeonDataManager::Instance().GetCurrentEventPlayCount(chapter.GroupID),
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD), false);
}

void CUIEventCharacterBonusInfo::SetData(int chapterID) {
    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTemplet(chapterID);
    if (!chapter) {
        CDebug::LogError("not found EventDungeonChapterTemplet. id : " + std::to_string(chapterID));
        return;
    }
    // The sum runs over the whole value list, not just the heroes that fit on screen: values 10,
    // 20 and 20 put 50 into the description.
    const int sum = std::accumulate(chapter->BonusValueList.begin(), chapter->BonusValueList.end(), 0);
    m_BonusDescText->SetText(GetML(chapter->BonusDiscription, sum));
    // The two lists are read by the same index, so the shorter one sets the limit. With 4 heroes
    // and 3 values, three slots are filled and the others are hidden. Heroes beyond the number of
    // slots are left out.
    const size_t shown = std::min(chapter->BonusCharIDsList.size(), chapter->BonusValueList.size());
    for (size_t i = 0; i < m_BonusCharacterList.size(); ++i) {
        const auto& slot = m_BonusCharacterList[i];
        if (!slot) continue;
        slot->GetNode()->SetActive(i < shown);
        if (i < shown) slot->SetData(chapter->BonusCharIDsList[i], chapter->BonusValueList[i], true);
    }
}

// ---- The bonus heroes of each week ----

void CUIEventDungeonBonusInfo::SetData(int chapterID) {
    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTemplet(chapterID);
    if (!chapter) {
        CDebug::LogError("not found EventDungeonChapterTemplet. id : " + std::to_string(chapterID));
        return;
    }
    m_WeekText->SetText(GetML(chapter->BonusAreaName));
    const int sum = std::accumulate(chapter->BonusValueList.begin(), chapter->BonusValueList.end(), 0);
    m_BonusDescText->SetText(GetML(chapter->BonusDiscription, sum));
    // The same flag greys the row and locks its heroes: outside the chapter's period the row still
    // shows its name and total bonus, but its slots show a lock instead of a portrait.
    const bool open = CUtilUI::IsValidPeriod(chapter->StartDateTime, chapter->EndDateTime);
    CExtension::SetToggleState(m_ToggleStates,
                               open ? CUIEnums::UI_TOGGLE_STATE::NORMAL : CUIEnums::UI_TOGGLE_STATE::DISABLED);
    // A mismatch is only logged. The row is still drawn, cut to the shorter list below, so that
    // neither list is read past its end.
    if (chapter->BonusCharIDsList.size() != chapter->BonusValueList.size())
        CDebug::LogError(Format("Not matched count. BonusCharIDs : {0}, BonusValues : {1}",
                                chapter->BonusCharIDsList.size(), chapter->BonusValueList.size()));
    const size_t shown = std::min(chapter->BonusCharIDsList.size(), chapter->BonusValueList.size());
    for (size_t i = 0; i < m_BonusCharacterList.size(); ++i) {
        const auto& slot = m_BonusCharacterList[i];
        if (!slot) continue;
        slot->GetNode()->SetActive(i < shown);
        if (i < shown) slot->SetData(chapter->BonusCharIDsList[i], chapter->BonusValueList[i], open);
    }
}

// Fills the rows before the popup opens. Row i takes chapter i, spare rows are hidden, and
// chapters beyond the last row are not shown. An unknown event leaves the popup unopened.
void CUIEventDungeonInfoPopup::Open(int eventID) {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    if (!event) {
        CDebug::LogWarning("eventDungeonTemplet is null : " + std::to_string(eventID));
        return;
    }
    const auto chapters = EventDungeonTables::Instance().GetOpenedEventDungeonChapterTemplets(event->GroupID);
    for (size_t i = 0; i < m_EventDungeonBonusInfos.size(); ++i) {
        const auto& row = m_EventDungeonBonusInfos[i];
        if (!row) continue;
        row->GetNode()->SetActive(i < chapters.size());
        if (i < chapters.size()) row->SetData(chapters[i]->ID);
    }
    OpenUI();
}

void CUIEventDungeonInfoPopup::OnOpen() {
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

// ---- An area of the map ----

void CUIEventDungeonAreaScrollCell::UpdateContent(const int& areaID) {
    // Only the end of CoUnlock switches this effect on, and EndUnlock leaves it on, so it is
    // cleared here when the cell is next drawn.
    CExtension::SetActive(m_OpenEffect, false);
    GetNode()->SetActive(true);
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (!area) return;
    m_nAreaID = areaID;
    GetNode()->SetName(std::to_string(areaID));
    // One texture is fetched for two images: the backdrop, and the picture on top that is shown
    // only for open areas. Release therefore hands it back once, not once per image.
    if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_EventDungeon, area->BGImage)) {
        m_BGImage->SetTexture(texture);
        m_DungeonImage->SetTexture(texture);
    }
    const bool hard = area->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD;
    const size_t colour = hard ? 1 : 0;
    // Index 0 is the normal colour and 1 the hard one. If the list is too short, the title gets an
    // all-zero colour instead of an index past the end.
    m_TitleText->SetColor(colour < m_TextColor.size() ? m_TextColor[colour] : Color{0, 0, 0, 0});
    for (const auto& object : m_NormalAreaObjects) CExtension::SetActive(object, !hard);
    for (const auto& object : m_ChallengeAreaObjects) CExtension::SetActive(object, hard);

    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(areaID);
    // Three things must hold: the area belongs to a chapter, the chapter's own time check passes,
    // and the player's progress has opened the area. The picture, stars and locks below all follow
    // this one flag.
    const bool open = chapter && chapter->IsValidDateTime() && CDungeonDataManager::Instance().IsOpenArea(areaID);
    m_DungeonImage->GetNode()->SetActive(open);
    ClearDissolve();
    CExtension::SetActive(m_UnlockEffect, false);
    m_TitleText->SetText(GetML(area->ShortNameIDSymbol));
    m_NameText->SetText(GetML(area->NameIDSymbol));
    m_StarCountText->SetText(Format("{0}/{1}", CDungeonDataManager::Instance().GetCurrentStarCount(areaID),
                                    StageTables::Instance().GetDungeonTotalMissionCountFromArea(areaID)));
    CExtension::SetActive(m_StarObject, open);
    for (const auto& lock : m_LockObjs) CExtension::SetActive(lock, !open);
    CExtension::SetActive(m_RedDotObj, CDungeonDataManager::Instance().IsAreaRedDot(areaID));
}

// Begins the unlock and pairs with EndUnlock, which undoes the window lock taken here. The flag is
// set first, so that EndUnlock will act even if the cell is disabled early. The area leaves the
// newly opened list at once, so its unlock is not played a second time.
void CUIEventDungeonAreaScrollCell::SetUnlock() {
    m_Anim = true;
    CUIManager::Instance().LockWindows(true);
    for (const auto& lock : m_LockObjs) CExtension::SetActive(lock, true);
    CDungeonDataManager::RemoveNewOpenedArea(m_nAreaID);
    Run(CoUnlock(m_nAreaID));
}

// Plays the steps in order: 0.1 s with the locks still on, then the sound and effect as the locks
// vanish, 0.65 s more, then the picture fades in over m_ProgressTime. With the default of 2.5 that
// is about 3.25 s, during which the windows stay locked.
Routine CUIEventDungeonAreaScrollCell::CoUnlock(int areaID) {
    for (const auto& lock : m_LockObjs) CExtension::SetActive(lock, true);
    // The picture dissolves in from nothing as the area opens.
    m_DungeonImage->GetNode()->SetActive(true);
    // Goes to zero opacity before the first wait; otherwise the picture just switched on would
    // show in full before its fade begins.
    SetDissolve(0);
    co_await WaitSeconds(0.1f);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Area_Open");
    CExtension::SetActive(m_UnlockEffect, true);
    for (const auto& lock : m_LockObjs) CExtension::SetActive(lock, false);
    co_await WaitSeconds(0.65f);
    CExtension::SetActive(m_OpenEffect, true);
    co_await Tweens::Value(m_DungeonImage, 0, 1, m_ProgressTime, Guard([this](float value) { SetDissolve(value); }))
        .SetEase(Ease::InSine);
    if (areaID == m_nAreaID) EndUnlock(true);
}

void CUIEventDungeonAreaScrollCell::SetDissolve(float progress) {
    // The picture's canvas has no shader of its own: the dissolve's progress is drawn as its opacity.
    m_DissolveMat.Progress = progress;
    m_DungeonImage->SetAlpha(progress);
}

// Puts the picture back to full opacity, as an ordinary redraw needs and as an unlock cut short
// halfway would otherwise not leave it.
void CUIEventDungeonAreaScrollCell::ClearDissolve() {
    m_DissolveMat.Progress = 1;
    m_DungeonImage->SetAlpha(1);
}

void CUIEventDungeonAreaScrollCell::EndUnlock(bool popup) {
    // Reads and clears the flag in one step, so each SetUnlock is matched by a single release of
    // the window lock. A cell that is disabled without an unlock running returns here and leaves
    // the lock alone.
    if (!std::exchange(m_Anim, false)) return;
    ClearDissolve();
    CExtension::SetActive(m_UnlockEffect, false);
    CExtension::SetActive(m_StarObject, true);
    CUIManager::Instance().LockWindows(false);
    // Only an unlock that played to its end announces the area; a cell that is being disabled
    // passes false and finishes quietly.
    if (popup)
        if (const auto opened = CUIManager::Instance().GetUI<CUIOpenAreaPopup>()) opened->OpenArea(m_nAreaID);
}

void CUIEventDungeonAreaScrollCell::OnDisable() {
    // A cell that goes away in the middle of its unlock must not leave the game locked.
    EndUnlock(false);
    CUIReuseCell<int>::OnDisable();
}

// Both images hold the same texture, so the backdrop's is the one to return. They let go of it
// first, and with the backdrop then empty a repeated call returns nothing twice.
void CUIEventDungeonAreaScrollCell::Release() {
    const Shared<Texture> texture = m_BGImage->GetTexture();
    if (!texture) return;
    m_BGImage->SetTexture(nullptr);
    m_DungeonImage->SetTexture(nullptr);
    CResourceManager::Instance()->ReturnTexture(texture);
}

// ---- The map ----

TextHash CUIEventDungeonArea::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_STORY_MAIN"); }

void CUIEventDungeonArea::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    // The base set of top bar items; the currencies of the event's chapters are added later, in
    // SetArea, once the event is known.
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

std::string CUIEventDungeonArea::GetBgmGroupSound() {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(m_nEventDungeonID);
    return event ? event->BgmSoundName : std::string();
}

void CUIEventDungeonArea::OnAwake() {
    m_ScrollView->OnClickAction = Guard([this](const int& areaID) { OnClickArea(areaID); });
}

// A dungeonID of 0 opens the plain map. From 1 up, SetArea goes straight on to the stages of the
// area holding that dungeon.
void CUIEventDungeonArea::OpenDungeon(int eventID, int dungeonID) {
    m_nEventDungeonID = eventID;
    m_nCurrentDungeonID = dungeonID;
    m_EventDungeonTemplet = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    OpenUI();
}

// Gives 0 for an area that is not on the map, which MoveToDungeon takes as having no chapter to
// pass on.
int CUIEventDungeonArea::ChapterOfArea(int areaID) const {
    const auto found = m_EventDungeonChapterByAreaDic.find(areaID);
    return found == m_EventDungeonChapterByAreaDic.end() ? 0 : found->second;
}

// Rebuilds the whole map on each opening: backdrop, area list, area-to-chapter lookup and top bar.
// It ends either by going on to the stages or by playing the pending unlocks, not both.
void CUIEventDungeonArea::SetArea() {
    const auto top = TopMenu();
    if (top) top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_EVENT, 0);
    // OnClose drops the row but keeps the ID, so a map opened again without OpenDungeon finds its
    // event here.
    if (!m_EventDungeonTemplet)
        m_EventDungeonTemplet = EventDungeonTables::Instance().GetEventDungeonTemplet(m_nEventDungeonID);
    // The old picture goes back before another is fetched, because m_CurrentBGTexture can keep
    // track of only one.
    ReleaseBackgroundTexture();
    m_Areas.clear();
    m_EventDungeonChapterByAreaDic.clear();
    // Without its event the map is drawn empty, rather than left with the areas of the one before.
    if (m_EventDungeonTemplet) {
        if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_EventDungeon,
                                                                          m_EventDungeonTemplet->WorldMapImage)) {
            m_CurrentBGTexture = texture;
            m_BGTexture->SetTexture(texture);
        }
        for (const auto& chapter : EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(
                 m_EventDungeonTemplet->GroupID)) {
            for (const int area : chapter->AreaIDList) {
                m_Areas.push_back(area);
                if (top) top->AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(chapter->AssetType), false);
                // The first chapter to list an area keeps it, while m_Areas takes every listing.
                // If chapters 7 and 8 both list area 501, the map has two cells for it and both
                // resolve to chapter 7.
                m_EventDungeonChapterByAreaDic.try_emplace(area, chapter->ID);
            }
        }
    }
    if (top) top->Refresh();
    m_ScrollView->SetData(m_Areas, false, true);
    // Back from a battle the stages cover the map; what the clear opened unlocks once they close and the map shows.
    if (m_nCurrentDungeonID >= 1)
        MoveToDungeon(m_nCurrentDungeonID, StageTables::Instance().GetAreaIDFromDungeonID(m_nCurrentDungeonID));
    else
        StartUnlocks();
}

// The areas that a clear has just opened unlock on the map, one cell for each, however often the map lists them.
void CUIEventDungeonArea::StartUnlocks() {
    // Only cells now on display are looked at. An area without a shown cell stays on the newly
    // opened list, and can still unlock on a later opening of the map.
    for (const auto& cell : m_ScrollView->ShownCells<CUIEventDungeonAreaScrollCell>()) {
        // Read for each cell: the first cell of an area takes it off the list.
        const std::vector<int> fresh = CDungeonDataManager::GetNewOpenedAreaList();
        if (fresh.empty()) return;
        // Skips a cell already playing its unlock, which would otherwise lock the windows a second
        // time, and cells whose area is not newly opened.
        if (cell->IsAnimating() || std::ranges::count(fresh, cell->m_nAreaID) == 0) continue;
        if (CDungeonDataManager::Instance().IsOpenArea(cell->m_nAreaID)) cell->SetUnlock();
    }
}

void CUIEventDungeonArea::MoveToDungeon(int dungeonID, int areaID) {
    // Holds the ID only while the stages are being opened. It is 0 again at the end, so that the
    // next opening of the map shows the map instead of jumping back into the same dungeon.
    m_nCurrentDungeonID = dungeonID;
    // The stages take the whole screen, so the map closes under them and opens again when they close; they load the
    // world picture themselves, since the map gives its own back on closing.
    const Handle<CUIStoryStage> stage = CUIManager::Instance().GetUI<CUIStoryStage>();
    m_StoryStage = stage;
    const int chapter = ChapterOfArea(areaID);
    if (stage) {
        stage->Open(dungeonID, Guard([this](int area) { OnCloseStoryStage(area); }));
        // Chapter details are handed over after the stages have been opened, and only for an area
        // the map knows.
        if (chapter != 0) stage->SetEventDungeonInfo(chapter);
    }
    m_nCurrentDungeonID = 0;
}

void CUIEventDungeonArea::OnCloseStoryStage(int) {
    // Stars, locks and red dots may have changed in the stages. A map that is closed needs nothing
    // here, since SetArea redraws it on opening.
    if (IsOpen) UpdateScrollCells();
}

void CUIEventDungeonArea::UpdateScrollCells() { m_ScrollView->UpdateCells(); }

// Tries the cases in order: an open area goes to its stages, an area whose chapter is still to
// start tells how long remains, and a hard area shows its own hint. A locked normal area whose
// chapter has started gives no message.
void CUIEventDungeonArea::OnClickArea(int areaID) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    if (dungeons.IsOpenArea(areaID)) return MoveToDungeon(dungeons.GetDungeonLastDataFromArea(areaID), areaID);
    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTemplet(ChapterOfArea(areaID));
    if (chapter && chapter->StartDateTime > CPlayer::ServerTime_RealTime()) {
        CUIManager::Instance().SimpleMessage(
            GetML("SYS_EVENT_DUNGEON_AREA_OPEN_INFO", CUtilUI::GetRemainTimeText(chapter->StartDateTime)), 2);
        return;
    }
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (area && area->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD) Toast("SYS_EVENT_DUNGEON_HARD_OPEN_INFO");
}

void CUIEventDungeonArea::OnClose() {
    // The stages taken from here replace the map on the screen; they are closed already unless they are what
    // closes it.
    m_StoryStage = nullptr;
    m_EventDungeonTemplet = nullptr;
    ReleaseBackgroundTexture();
}

void CUIEventDungeonArea::ReleaseBackgroundTexture() {
    if (!m_CurrentBGTexture) return;
    // The image is cleared only if it still shows the held texture, so a picture set by someone
    // else stays. The handle is then emptied, which makes a second call harmless.
    if (m_BGTexture->GetTexture() == m_CurrentBGTexture) m_BGTexture->SetTexture(nullptr);
    CResourceManager::Instance()->ReturnTexture(m_CurrentBGTexture);
    m_CurrentBGTexture = nullptr;
}

// ---- The event's main screen ----

TextHash CUIEventDungeon::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_STORY_MAIN"); }

void CUIEventDungeon::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

std::string CUIEventDungeon::RankLetter(int rank) {
    // Ranks 0 and 1 share "D", 5 gives "S" and 7 gives "SSS". Anything outside 0 to 7, such as -1
    // or 8, gives "-" instead of reading past the table.
    static constexpr const char* letters[] = {"D", "D", "C", "B", "A", "S", "SS", "SSS"};
    return rank >= 0 && rank < 8 ? letters[rank] : "-";
}

// Takes chapters whatever their period, so those ended or yet to start count too: ends on day 7
// and day 14 give day 14. With no chapters the default DateTime comes back.
DateTime CUIEventDungeon::LastChapterEnd(const CEventDungeonTemplet& event) {
    DateTime last;
    for (const auto& chapter :
         EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(event.GroupID))
        last = std::max(last, chapter->EndDateTime);
    return last;
}

bool CUIEventDungeon::IsChallengeOpen(const CEventDungeonTemplet& event) {
    // The challenge has its own start but no end of its own: it runs until the last chapter is
    // over. An always-open event skips both limits.
    return event.AlwaysOpen() || CUtilUI::IsValidPeriod(event.ChallengeStartDateTime, LastChapterEnd(event));
}

std::string CUIEventDungeon::ChellengeEventImposibleEnterMessage(const CEventDungeonTemplet& event) {
    if (event.AlwaysOpen()) return {};
    // Must come before the period check. Once the last chapter is over that check fails as well,
    // and would blame the challenge's own period instead of saying that the event has closed.
    if (LastChapterEnd(event) < CPlayer::ServerTime_RealTime()) return GetML("SYS_EVENT_DUNGEON_CLOSE_INFO");
    if (!CUtilUI::IsValidPeriod(event.ChallengeStartDateTime, LastChapterEnd(event)))
        return GetML("SYS_EVENT_RANK_CHALLENGE_CLOSE_INFO");
    return {};
}

// An unknown event changes nothing: the window keeps the row it had and is not opened. Otherwise
// the row and dungeon ID are stored first for OnOpen, which decides from the ID where the player
// lands.
void CUIEventDungeon::Open(int eventID, int dungeonID) {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    if (!event) {
        CDebug::LogError("Not found eventDungeonTemplet. id : " + std::to_string(eventID));
        return;
    }
    m_CurrentEventDungeonTemplet = event;
    CPlayer::CurrentEventID = event->ID;
    m_nCurrentDungeonID = dungeonID;
    OpenUI();
}

void CUIEventDungeon::UpdateEventCoin() {
    const auto top = TopMenu();
    if (!top) return;
    // Reads the list that OnOpen fills, so it has to be filled first. Refresh runs once, after all
    // the masks are in.
    for (const auto& chapter : m_CurrentEventDungeonChapterTemplets)
        top->AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(chapter->AssetType), false);
    top->Refresh();
}

// Takes one of two routes. A dungeon that belongs to an area goes straight to the map without
// filling this screen; otherwise the whole screen is filled, and a return from the challenge
// dungeon also opens the rank popup and any first-time reward. The music and the top bar's hot
// time are set on both routes.
void CUIEventDungeon::OnOpen() {
    const auto& event = m_CurrentEventDungeonTemplet;
    if (!event) return;
    if (m_EventDungeonInfoPopup && m_EventDungeonInfoPopup->IsOpen) m_EventDungeonInfoPopup->CloseUI();
    CloseRankPopup();
    UpdateBackGround();
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_nCurrentDungeonID);
    if (dungeon && dungeon->AreaID > 0) {
        // Back from a battle in an area: straight on to its stages.
        if (const auto map = CUIManager::Instance().GetUI<CUIEventDungeonArea>())
            map->OpenDungeon(event->ID, m_nCurrentDungeonID);
        // Spent once used, so the next opening with no new dungeon fills the main screen instead
        // of going to the map again.
        m_nCurrentDungeonID = 0;
    } else {
        if (m_RecruitEventButton) m_RecruitEventButton->UpdateUI(event->ID);
        // OnOpen can run again while a picture is still held. Returning that one before taking the
        // next keeps one return for each texture taken.
        if (m_BGTextureHeld) CResourceManager::Instance()->ReturnTexture(m_BGTextureHeld);
        m_BGTextureHeld = CResourceManager::Instance()->GetTexture(BundleNames::Tex_EventDungeon, event->TitleImage);
        if (m_BGTextureHeld) m_EventBGImage->SetTexture(m_BGTextureHeld);
        m_CurrentEventDungeonChapterTemplets =
            EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(event->GroupID);
        UpdateEventCoin();
        m_TitleText->SetText(GetML(event->NameIDSymbol));
        m_EndDateText->SetText(
            GetML("SYS_EVENT_DUNGEON_ENDDATE", event->EndDateTime.ToLocalTime().ToString(DateFormat)));
        // Stops the countdown of an earlier opening, so that two of them never write the same
        // text.
        m_RemainTimeCoroutine.Stop();
        m_RemainTimeCoroutine = Run(RemainTime());
        const DateTime lastEnd = LastChapterEnd(*event);
        m_DungeonEndDateText->SetText(GetML("SYS_DUNGEON_ENDDATE", lastEnd.ToLocalTime().ToString(DateFormat)));
        const bool challengeOpen = IsChallengeOpen(*event);
        SetMissionInfo();
        for (const auto& object : m_HideOnAlwaysOpenEventDungeon) CExtension::SetActive(object, !event->AlwaysOpen());
        // Measured against the end of the last chapter, not the event's own end date, which the
        // countdown uses. The two can differ, so the buttons may still work after the countdown
        // has reached zero, or the reverse.
        const bool running = (lastEnd - CPlayer::ServerTime_RealTime()).TotalSeconds() > 0;
        m_DungeonButton->SetInteractable(running);
        m_MissionButton->SetInteractable(running);
        m_ChallengeButton->SetInteractable(challengeOpen);
        if (m_ChallengeRedDot)
            m_ChallengeRedDot->SetActive(challengeOpen &&
                                         CDungeonDataManager::Instance().IsEventRankChallengeRedDot(event->ID));
        // Has to follow SetMissionInfo, which sets this notice from the missions alone and could
        // switch it on after the event is over.
        if (!running) m_NotiObject->SetActive(false);
        m_AreaRedDot->SetActive(running && CNoticeManager::Instance()->IsEventDungeonArearNotice(event->GroupID));
        if (m_nCurrentDungeonID != 0 && m_nCurrentDungeonID == event->ChallengeDungeonID) {
            // Cleared before the popup opens, so the return from the challenge is handled once.
            // The click handler below depends on the challenge button's state, which was set
            // earlier in this branch.
            m_nCurrentDungeonID = 0;
            OnClickEventChallenge();
            ShowFirstRankReward();
        }
    }
    if (const auto top = TopMenu()) top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_EVENT, 0);
    if (!event->BgmSoundName.empty()) Run(PlayMusicSoon(event->BgmSoundName));
}

// A picture smaller than the screen is scaled up to cover it.
void CUIEventDungeon::UpdateBackGround() {
    if (!CUIRoot::CanvasRect || !m_EventBGImage) return;
    const Vec2 root = CUIRoot::CanvasRect->Size();
    const Vec2 image = RectTransform::Of(m_EventBGImage->GetNode())->Size();
    // Compares screen and image on each axis; an image side of zero counts as 1 and asks for no
    // scaling. A 2400x1080 screen over a 2000x1200 image gives 1.2 and 0.9, so the scale is 1.2 +
    // 0.05 = 1.25. If neither ratio is above 1, the scale is left as it is.
    const float wr = image.x > 0 ? root.x / image.x : 1;
    const float hr = image.y > 0 ? root.y / image.y : 1;
    if (wr <= 1 && hr <= 1) return;
    const float scale = std::max(wr, hr) + 0.05f;
    m_EventBGImage->GetNode()->SetLocalScale({scale, scale, scale});
}

// A paused game still hears the event's music.
Routine CUIEventDungeon::PlayMusicSoon(std::string music) {
    co_await WaitRealSeconds(0.1f);
    CSoundManager::Instance()->PlayBGM(music);
}

void CUIEventDungeon::ShowFirstRankReward() {
    auto& reward = CDungeonDataManager::Instance().m_ChallengeRewardData;
    if (!reward || !m_CurrentEventDungeonTemplet) return;
    RewardInfoList lines;
    CUtilUI::GetRewardInfoList(*reward, lines, false);
    // Emptied as soon as its lines are copied, so the reward shows once. It counts as used even
    // when it yields no lines and no popup follows.
    reward.reset();
    const int groupID = m_CurrentEventDungeonTemplet->GroupID;
    const WSDungeonEventData* progress = CDungeonDataManager::Instance().GetEventDungeonData(groupID);
    const auto reached = EventTables::Instance().GetEventRankChallengeTempletByDamage(
        groupID, progress ? progress->ChallengeMaxDamage : 0);
    // Without progress the damage counts as 0, and without a matching rank row the letter falls
    // back to rank 0, which is "D".
    const std::string letter = RankLetter(reached ? reached->EventDungeonRank : 0);
    if (lines.empty()) return;
    CUIManager::Instance().OpenReward(lines)->SetMessage(GetML("SYS_EVENT_RANK_FIRST_REWARD", letter));
}

Routine CUIEventDungeon::RemainTime() {
    // Keeps its own copy of the row, so the loop does not depend on the member changing between
    // waits. It ends when time runs out, after writing the text one last time, or when the handle
    // is stopped.
    const auto event = m_CurrentEventDungeonTemplet;
    while (event) {
        const TimeSpan left = event->EndDateTime - CPlayer::ServerTime_RealTime();
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText2(left));
        if (left.TotalSeconds() <= 0) co_return;
        co_await WaitRealSeconds(1);
    }
}

void CUIEventDungeon::SetMissionInfo() {
    const auto& event = m_CurrentEventDungeonTemplet;
    if (!event) return;
    int taken = 0;
    int all = 0;
    if (const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON)) {
        for (const auto& task : data->GetMissionTaskDataList(event->GroupID)) {
            // Tasks of this type are left out of both counts, so they affect neither the gauge nor
            // the text.
            if (!task || task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_EVENT_DUNGEON_COMPLETE) continue;
            ++all;
            if (task->IsGetReward()) ++taken;
        }
    }
    // An event without missions shows an empty gauge.
    m_MissionSlider->SetMinValue(0);
    m_MissionSlider->SetMaxValue(1);
    // 3 rewards taken out of 12 tasks set the gauge to 0.25 and the text to "3/12". With no tasks
    // the division is skipped. Setting the value without notifying keeps the slider's change
    // handlers from running.
    m_MissionSlider->SetValueWithoutNotify(all > 0 ? float(taken) / float(all) : 0.0f);
    m_MissionCountText->SetText(Format("{0}/{1}", taken, all));
    m_NotiObject->SetActive(
        CMissionManager::Instance().CheckEventMissionNoti(event->ID, MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON));
}

void CUIEventDungeon::OnClickEventDungeon() {
    if (!m_CurrentEventDungeonTemplet) return;
    // The handler checks the button's state itself, so a tap that arrives after the event has
    // ended gets a message instead of the map.
    if (!m_DungeonButton->IsInteractable()) return Toast("SYS_EVENT_DUNGEON_CLOSE_INFO");
    if (const auto map = CUIManager::Instance().GetUI<CUIEventDungeonArea>())
        map->OpenDungeon(m_CurrentEventDungeonTemplet->ID, 0);
}

void CUIEventDungeon::OnClickEventChallenge() {
    if (!m_CurrentEventDungeonTemplet) return;
    // Relies on the state OnOpen gave the button, not on a fresh look at the clock. When it is
    // off, the reason is worked out now, and an empty reason shows nothing.
    if (m_ChallengeButton->IsInteractable()) {
        m_EventChallengeRankPopup = CUIManager::Instance().GetUI<CUIEventChallengeRankPopup>();
        return m_EventChallengeRankPopup->Open(m_CurrentEventDungeonTemplet->ID);
    }
    const std::string reason = ChellengeEventImposibleEnterMessage(*m_CurrentEventDungeonTemplet);
    if (!reason.empty()) CUIManager::Instance().SimpleMessage(reason, 2);
}

void CUIEventDungeon::OnClickEventDungeonInfo() {
    if (!m_CurrentEventDungeonTemplet) return;
    m_EventDungeonInfoPopup = CUIManager::Instance().GetUI<CUIEventDungeonInfoPopup>();
    if (m_EventDungeonInfoPopup) m_EventDungeonInfoPopup->Open(m_CurrentEventDungeonTemplet->ID);
}

void CUIEventDungeon::OnClickEventMission() {
    if (!m_MissionButton->IsInteractable()) return Toast("SYS_EVENT_DUNGEON_CLOSE_INFO");
    if (!m_CurrentEventDungeonTemplet) return;
    m_EventMissionPopup = CUIManager::Instance().GetUI<CUIEventMissionPopup>();
    // The callback lets the popup have this screen's gauge, count and notice redrawn without
    // reopening it.
    m_EventMissionPopup->Open(m_CurrentEventDungeonTemplet->ID, Guard([this] { RefreshPage(); }));
}

void CUIEventDungeon::OnSubWindowOpened() { CloseRankPopup(); }

void CUIEventDungeon::CloseRankPopup() {
    // The handle is kept after closing, so IsOpen decides whether there is anything to close. That
    // lets OnOpen, OnClose and a newly opened window all call this freely.
    if (m_EventChallengeRankPopup && m_EventChallengeRankPopup->IsOpen) m_EventChallengeRankPopup->CloseUI();
}

void CUIEventDungeon::OnClickEventShop() {
    // Always-open events have a shop tab of their own; without a current event the ordinary event
    // tab is chosen.
    const bool always = m_CurrentEventDungeonTemplet && m_CurrentEventDungeonTemplet->AlwaysOpen();
    CUIManager::MoveWindow(MENU_STATE::SHOP, int(always ? SHOP_TAB_TYPE::EVENT_ALWAYS : SHOP_TAB_TYPE::EVENT), false);
}

void CUIEventDungeon::OnClose() {
    // The handle is emptied before the popup closes, so nothing that runs during the closing finds
    // it still set here.
    if (const auto missions = std::exchange(m_EventMissionPopup, nullptr); missions && missions->IsOpen)
        missions->CloseUI();
    CloseRankPopup();
    m_RemainTimeCoroutine.Stop();
    if (m_BGTextureHeld) {
        // The image lets go of the picture before it is returned, but only if it still shows that
        // one. Emptying the handle afterwards keeps the next OnOpen from returning it again.
        if (m_EventBGImage->GetTexture() == m_BGTextureHeld) m_EventBGImage->SetTexture(nullptr);
        CResourceManager::Instance()->ReturnTexture(m_BGTextureHeld);
        m_BGTextureHeld = nullptr;
    }
}
