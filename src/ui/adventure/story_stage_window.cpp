/*
 * Shows one story area as a scrolling grid with a panel for the selected stage, and starts that
 * stage. Open turns a dungeon id into an area and stores both before the window opens, because
 * OnOpen builds everything from them. The selection lives in m_CurrentDungeonID: the node marks,
 * the scroll target and the panel are derived from it, so it has to change before they are
 * refreshed. The background is either lent by the opener or taken from the resource manager, and
 * only the second kind is given back.
 */
#include "ui/adventure/story_stage_window.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/story_stage_info.h"
#include "ui/display/shop_helpers.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// Names the stage to clear first: the one the stage asks for, else the one that leads to it.
void ShowStageLockMessage(const CDungeonTemplet& dungeon) {
    // A ClearDungeonID below 1 means that the stage names no condition of its own. If the lookup
    // finds no stage, no message appears.
    const auto before = dungeon.ClearDungeonID >= 1 ? StageTables::Instance().GetDungeonTemplet(dungeon.ClearDungeonID)
                                                    : StageTables::Instance().GetPrevDungeonTemplet(dungeon.ID);
    if (before) CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
}

}  // namespace

// An unknown id returns before anything is stored, so the window does not open and the earlier
// state stays.
void CUIStoryStage::Open(int dungeonID, CloseAction onClose, Shared<Texture> sharedBG) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    m_CurrentDungeonID = dungeonID;
    m_CurrentAreaID = dungeon->AreaID;
    m_OnClose = std::move(onClose);
    m_SharedBGTexture = std::move(sharedBG);
    m_EventDungeonChapterID = 0;
    OpenUI();
}

TextHash CUIStoryStage::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_STORY_MAIN"); }

void CUIStoryStage::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIStoryStage::OnAwake() {
    // The base scales are read once, before any safe-area scaling, because OnUpdateSafeScale works
    // from them.
    if (m_AdventureBg) m_AdventureBgBaseScale = m_AdventureBg->GetNode()->LocalScale();
    if (m_BGRawImage) m_BGRawImageBaseScale = m_BGRawImage->GetNode()->LocalScale();
    m_StageScrollView->OnClickAction = Guard([this](const Shared<CUIStoryStageNodeData>& node) { OnClickStage(node); });
    m_StageScrollRect = m_StageScrollView->GetNode()->GetComponent<ScrollRect>();
}

void CUIStoryStage::OnOpen() {
    m_AreaTemplet = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    if (!m_AreaTemplet) return;
    // The bonus info starts hidden on each opening; SetEventDungeonInfo shows it again for an
    // event chapter.
    if (m_EventBonusInfo) m_EventBonusInfo->GetNode()->SetActive(false);
    if (const auto top = CUIManager::Instance().m_UITopMenu) {
        top->SetTitle(m_eColorTopMenu, GetML(m_AreaTemplet->NameIDSymbol));
        top->Refresh();
    }
    UpdateTopMenuHotTime();
    SetBackground();
    RefreshStageList(true);
}

void CUIStoryStage::UpdateTopMenuHotTime() {
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_EVENT, m_CurrentAreaID);
}

// ---- Background ----

void CUIStoryStage::ReleaseBackground() {
    if (m_CurrentBGTexture) {
        // The texture is taken off the image before it is returned, so the image does not go on
        // drawing a texture that this window has given up. An image that already shows another
        // texture is left alone.
        if (m_BGRawImage && m_BGRawImage->GetTexture() == m_CurrentBGTexture) m_BGRawImage->SetTexture(nullptr);
        if (m_OwnsBGTexture) CResourceManager::Instance()->ReturnTexture(m_CurrentBGTexture);
    }
    // Clearing both fields makes a second call do nothing, so a texture is not returned twice.
    m_CurrentBGTexture = nullptr;
    m_OwnsBGTexture = false;
}

// During an event the opener's texture comes first, then the event's map image; outside one, the
// area's own picture is used if it names one. If no texture results, the adventure background is
// shown instead.
void CUIStoryStage::SetBackground() {
    ReleaseBackground();
    m_UseAreaBG = false;
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID);
    if (m_BGRawImage && m_AreaTemplet) {
        Shared<Texture> texture;
        bool owned = false;
        if (event) {
            // A lent texture leaves owned false, so ReleaseBackground only forgets it and the
            // opener keeps it.
            texture = m_SharedBGTexture;
            if (!texture) {
                texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_EventDungeon, event->WorldMapImage);
                owned = texture != nullptr;
            }
        } else if (!m_AreaTemplet->StageBGImage.empty()) {
            texture =
                CResourceManager::Instance()->GetTexture(BundleNames::Tex_DungeonArea, m_AreaTemplet->StageBGImage);
            owned = texture != nullptr;
        }
        if (texture) {
            m_CurrentBGTexture = texture;
            m_OwnsBGTexture = owned;
            CExtension::SetTexture(m_BGRawImage, texture);
            m_UseAreaBG = true;
        }
    }
    CExtension::SetActive(m_BGRawImage, m_UseAreaBG);
    CExtension::SetActive(m_AdventureBg, !m_UseAreaBG);
    if (!m_UseAreaBG) {
        if (m_AdventureBg && m_AreaTemplet) {
            m_AdventureBg->SetBg(m_AreaTemplet->AreaGroupType);
            // This comes after SetBg, so that the event's picture is the last one set.
            if (event) m_AdventureBg->SetTexture(event->WorldMapImage, "");
        }
        return;
    }
    // The travel is measured anew for each picture, and the picture is then placed at once to
    // match the current scroll position, without waiting for a scroll event.
    m_BGOffset = AreaPicture::TravelOf(m_BGRawImage);
    SetBackgroundPosition(m_StageScrollRect ? m_StageScrollRect->HorizontalNormalizedPosition() : 0.0f);
}

// The picture stays centred at 0.5 when the list has no room to scroll: content 700 in a view of
// 800 ignores x. With content 1200, an overscroll of 1.2 is clamped to 1. The finite check matters
// because clamp would let a NaN through.
void CUIStoryStage::SetBackgroundPosition(float x) {
    if (!m_UseAreaBG || !m_BGRawImage) return;
    float t = 0.5f;
    if (m_StageScrollRect && std::isfinite(x)) {
        const float content = m_StageScrollRect->Content ? m_StageScrollRect->Content->Size().x : 0.0f;
        const float view = m_StageScrollRect->ViewRect()->Size().x;
        if (content > view && std::abs(content - view) > 0.01f) t = std::clamp(x, 0.0f, 1.0f);
    }
    AreaPicture::Place(m_BGRawImage, m_BGOffset, t);
}

void CUIStoryStage::OnScrolled(Vec2 position) { SetBackgroundPosition(position.x); }

void CUIStoryStage::OnUpdateSafeScale(Vec3 scale) {
    // Each call starts from the stored base scale, not the current one, so repeated changes do not
    // multiply up.
    if (m_AdventureBg) AreaPicture::KeepScreenSize(m_AdventureBg->GetNode(), m_AdventureBgBaseScale, scale);
    if (m_BGRawImage) AreaPicture::KeepScreenSize(m_BGRawImage->GetNode(), m_BGRawImageBaseScale, scale);
}

// ---- Stages ----

void CUIStoryStage::RefreshStageList(bool reset) {
    if (!m_AreaTemplet) return;
    const auto difficulty = m_AreaTemplet->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD ? STORY_DIFFICULTY::HARD
                                                                                            : STORY_DIFFICULTY::NORMAL;
    // The grid marks the selected node from m_CurrentDungeonID while building, so the marks and
    // the panel below agree.
    StoryStageGrid::BuildStageNodeDataList(m_CurrentAreaID, difficulty, m_CurrentDungeonID, m_StageNodeDataList,
                                           m_StageNodeDataDic);
    m_StageScrollView->SetData(m_StageNodeDataList, false, reset);
    const auto selected = std::ranges::find_if(
        m_StageNodeDataList, [this](const auto& node) { return node->DungeonID == m_CurrentDungeonID; });
    // The index in the node list serves as the cell index, since the view was given this same
    // list. An id that is not in the list leaves the scroll position to SetData.
    if (selected != m_StageNodeDataList.end())
        m_StageScrollView->GotoCell(int(selected - m_StageNodeDataList.begin()), JumpOffset::Center, false, 0.05f);
    UpdateSelectedStageInfo(true);
    m_StarRewardSection->SetData(m_CurrentAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { OnGetAreaStarReward(); }));
}

void CUIStoryStage::UpdateSelectedStageInfo(bool playTween) {
    const auto node =
        std::ranges::find_if(m_StageNodeDataList, [this](const auto& n) { return n->DungeonID == m_CurrentDungeonID; });
    // The end test has to come before the node is read. A selection without a real stage hides the
    // panel, so that it does not keep showing an earlier one.
    if (node == m_StageNodeDataList.end() || (*node)->IsEmpty) {
        m_StageInfoItem->GetNode()->SetActive(false);
        return;
    }
    m_StageInfoItem->Open((*node)->DungeonTemplet, Guard([this](Row<CDungeonTemplet> dungeon) { Entrance(dungeon); }),
                          playTween);
}

void CUIStoryStage::OnClickStage(const Shared<CUIStoryStageNodeData>& node) {
    // Empty slots have no dungeon row, so a tap on them does nothing; a locked stage gets the
    // message and the selection stays.
    if (!node || !node->DungeonTemplet) return;
    if (!node->IsOpen) return ShowStageLockMessage(*node->DungeonTemplet);
    SelectStage(node);
}

void CUIStoryStage::SelectStage(const Shared<CUIStoryStageNodeData>& node) {
    m_CurrentDungeonID = node->DungeonID;
    // Each node is visited so that the old mark goes as the new one is set. The cells are updated
    // only afterwards, because they draw from these nodes.
    for (const auto& each : m_StageNodeDataList) each->IsSelected = each->DungeonID == m_CurrentDungeonID;
    m_StageScrollView->UpdateCells();
    // The node must come from m_StageNodeDataList, as the tapped ones do; its place there is the
    // cell to scroll to.
    const auto index = std::ranges::find(m_StageNodeDataList, node) - m_StageNodeDataList.begin();
    m_StageScrollView->GotoCell(int(index), JumpOffset::Center, true, 0.5f);
    UpdateSelectedStageInfo(true);
}

// The progress record is fetched at the moment of entry, and none means that the stage is still
// locked. When the scene has to be downloaded, the whole method runs again afterwards with the
// same captured row, even if the selection has changed by then.
void CUIStoryStage::Entrance(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    if (!data) return ShowStageLockMessage(*dungeon);
    if (!CUtils::CheckDownloadedScene(dungeon->ID)) {
        CUtils::EnsureDungeonScene(dungeon->ID, Guard([this, dungeon] { Entrance(dungeon); }));
        return;
    }
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        CUIScenarioDungeonStartPopup::StartScenarioDungeon(dungeon, true);
        return;
    }
    // The team window shows the opener's background, which outlives this window.
    const Shared<Texture> background = m_SharedBGTexture;
    // The background was copied first because closing leads to OnClose, which drops
    // m_SharedBGTexture.
    CloseUI();
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->Open(data, background);
}

// ---- Event chapters ----

void CUIStoryStage::SetEventDungeonInfo(int chapterID) {
    // Belongs after OnOpen, which hides the bonus info shown here and loads the area row that
    // tells a hard area from a normal one. An unknown chapter id is stored, but the display stays
    // unchanged.
    m_EventDungeonChapterID = chapterID;
    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTemplet(chapterID);
    if (!chapter) return;
    if (m_EventBonusInfo) {
        m_EventBonusInfo->GetNode()->SetActive(true);
        m_EventBonusInfo->SetData(chapterID);
    }
    ShowEventChapterTopMenu(*chapter, m_AreaTemplet && m_AreaTemplet->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD);
    UpdateTopMenuHotTime();
}

// ---- Star rewards ----

void CUIStoryStage::OnClickAreaStarReward() {
    if (m_StarRewardPopup)
        m_StarRewardPopup->Open(m_CurrentAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { OnGetAreaStarReward(); }));
}

void CUIStoryStage::OnGetAreaStarReward() {
    // The list is rebuilt without a reset. The area map is refreshed too, but only if it is open.
    RefreshStageList(false);
    if (const Handle<CUIEventDungeonArea> map = CUIManager::Instance().FindOpen<CUIEventDungeonArea>())
        map->UpdateScrollCells();
}

// Each back step closes one layer, from the inside out: the panel's popups, then the star reward
// popup, and only then whatever the base window does.
bool CUIStoryStage::OnTopSubMenuBackStep() {
    if (m_StageInfoItem && m_StageInfoItem->OnTopSubMenuBackStep()) return true;
    if (m_StarRewardPopup && m_StarRewardPopup->GetNode()->IsActive()) {
        m_StarRewardPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIStoryStage::OnClose() {
    m_StageScrollView->Release();
    ReleaseBackground();
    m_SharedBGTexture = nullptr;
    if (m_OnClose) {
        // The action is moved out and the member emptied before the call, so an action that opens
        // this window again can store a new one without it being wiped or destroyed while running.
        // By then the textures have already been released.
        const auto onClose = std::move(m_OnClose);
        m_OnClose = {};
        onClose(m_CurrentAreaID);
    }
}
