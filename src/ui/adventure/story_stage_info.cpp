/*
 * Fills the panel for one stage, animates it in and out, and routes its buttons to the enter
 * action. Open stores the stage row, its progress record and the action; one of two fillers then
 * shows the battle half or the scenario half and hides the other. The button handlers work from
 * those stored members, so they depend on Open having been given a stage. The way to the enter
 * action may lead through a download, a short wait or the auto-continue settings first. Opening
 * and closing share one tween sequence and one measured rest position, so each stops the running
 * sequence before it starts its own.
 */
#include "ui/adventure/story_stage_info.h"

#include "assets/patch/download_manager.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Skips an unbound handle, so that callers can pass the optional nodes without checking them
// first.
void SetShown(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

bool IsScenario(const CDungeonTemplet& dungeon) { return dungeon.DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO; }

}  // namespace

// A null row is stored like any other, but the method then returns before the texts, the fillers
// and the tween.
void CUIStoryStageInfoItem::Open(Row<CDungeonTemplet> dungeon, EnterAction onClickEnter, bool playTween) {
    GetNode()->SetActive(true);
    HidePopups();
    m_DungeonTemplet = dungeon;
    // The record is null when the manager has none for the stage. The fillers read that as no
    // stars, no cleared missions and a first reward still to be earned.
    m_DungeonData = dungeon ? CDungeonDataManager::Instance().GetDungeonData(dungeon->ID) : nullptr;
    m_OnClickEnter = std::move(onClickEnter);
    if (!dungeon) return;

    m_StageNumberText->SetText(GetML(dungeon->ShortNameIDSymbol));
    m_StageNameText->SetText(GetML(dungeon->NameIDSymbol));

    // The play mode and the dungeon mode must both allow auto-continue. The lock mark depends on
    // the same result, so it is not shown where the button is hidden.
    const bool autoContinue = IsScenario(*dungeon) && CExtension::IsStoryAutoContinueModes(dungeon->DungeonMode);
    SetShown(m_AutoContinueButton, autoContinue);
    SetShown(m_AutoContinueLockObject, autoContinue && m_bAutoContinueContentLock);

    if (IsScenario(*dungeon))
        SetScenarioInfo();
    else
        SetBattleInfo();

    if (playTween) {
        PlayOpenTween();
        return;
    }
    // Without a tween the panel is put straight into the tween's end state. Alpha, input and
    // position are all set, because a closing tween stopped halfway may have left them at
    // in-between values.
    MeasurePosition();
    KillTween();
    if (m_FadeGroup) {
        m_FadeGroup->SetAlpha(1);
        m_FadeGroup->SetInteractable(true);
        m_FadeGroup->SetBlocksRaycasts(true);
    }
    if (m_Root) RectTransform::Of(m_Root)->SetAnchoredPosition(m_DefaultAnchoredPosition);
}

// Does not empty m_RewardSlotDatas itself; both fillers do that just before the call. The two
// flags passed on are opposites: an uncleared stage gives true and false, a cleared one false and
// true.
void CUIStoryStageInfoItem::FillFirstReward() {
    const bool cleared = m_DungeonData && m_DungeonData->IsClear();
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(m_DungeonTemplet->FirstRewardID),
                                    m_RewardSlotDatas, !cleared, cleared);
}

void CUIStoryStageInfoItem::SetScenarioInfo() {
    SetShown(m_BattleObject, false);
    SetShown(m_StarRoot, false);
    // The rows are blanked as well as hidden, so that no text or mark from a battle stage shown
    // earlier stays in them.
    for (auto& row : m_MissionInfos) {
        SetShown(row.m_RootObject, false);
        for (const auto& text : row.m_MissionText)
            if (text) text->SetText("");
        SetShown(row.m_ClearObject, false);
        SetShown(row.m_NotClearObject, false);
    }
    SetShown(m_ScenarioObject, true);
    m_EnterButtonText->SetText(GetML("SYS_DUNGEON_ENTER"));
    m_RewardSlotDatas.clear();
    FillFirstReward();
    // There is a single slot here, so only the first entry is shown. The emptiness check also
    // guards front(), which must not be called on an empty vector.
    SetShown(m_ScenarioRewardSlot->GetNode(), !m_RewardSlotDatas.empty());
    if (!m_RewardSlotDatas.empty()) m_ScenarioRewardSlot->SetData(m_RewardSlotDatas.front());
    SetShown(m_ResearchPointObject, false);
}

void CUIStoryStageInfoItem::SetBattleInfo() {
    const auto& dungeon = *m_DungeonTemplet;
    SetShown(m_BattleObject, true);
    SetShown(m_StarRoot, true);
    SetShown(m_ScenarioObject, false);
    m_EnterButtonText->SetText(GetML("SYS_SELECT_DECKINFO"));

    const int stars = m_DungeonData ? m_DungeonData->StarCount : 0;
    // The first StarCount images are lit: with a count of 2 and three images, indexes 0 and 1 show
    // and index 2 is hidden.
    for (size_t i = 0; i < m_StarImages.size(); ++i) SetShown(m_StarImages[i], int(i) < stars);

    const auto& missions = dungeon.ClearMissionIDList;
    SetShown(m_MissionRoot, !missions.empty() && !m_MissionInfos.empty());
    // Stays null when there is no progress record or the record holds no mission clears; each
    // mission then shows as not cleared.
    const auto* clears = m_DungeonData && m_DungeonData->MissionClears() ? &*m_DungeonData->MissionClears() : nullptr;
    for (size_t i = 0; i < m_MissionInfos.size(); ++i) {
        auto& row = m_MissionInfos[i];
        // The panel has a fixed set of rows, which may be more than the stage has missions. With
        // two missions and three rows, index 2 gets a null mission, and its root and both marks
        // are hidden.
        const auto mission =
            i < missions.size() ? StageTables::Instance().GetDungeonMissionTemplet(missions[i]) : nullptr;
        // Clears are matched to missions by index, and 1 means cleared. The size check covers a
        // clear list that is shorter than the mission list.
        const bool cleared = mission && clears && i < clears->size() && (*clears)[i] == 1;
        SetShown(row.m_RootObject, bool(mission));
        if (mission)
            for (const auto& text : row.m_MissionText)
                if (text) text->SetText(MissionText(*mission));
        SetShown(row.m_ClearObject, mission && cleared);
        SetShown(row.m_NotClearObject, mission && !cleared);
    }

    // A stage without a boss shows none, rather than the boss of the stage that was shown before it.
    const auto boss = FindBoss();
    SetShown(m_BossObject, bool(boss));
    if (boss) {
        m_BossThumbnail->SetData(boss->MonsterId, boss->MonsterLevel, 0, 0);
        m_BossThumbnail->SetBossFrame(true);
        m_BossThumbnail->SetMonsterBG(boss->Type);
    }

    // The order of filling is the order on screen: first-clear reward, then the RewardID reward,
    // then the pieces. Slots are taken from the front, so with five entries and four slots the
    // fifth is not shown.
    m_RewardSlotDatas.clear();
    FillFirstReward();
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon.RewardID), m_RewardSlotDatas);
    if (dungeon.IsPieceReward())
        CDungeonDataManager::Instance().InsertPieceRewardSlotData(m_DungeonTemplet, m_RewardSlotDatas);
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        SetShown(m_RewardSlots[i]->GetNode(), i < m_RewardSlotDatas.size());
        if (i < m_RewardSlotDatas.size()) m_RewardSlots[i]->SetData(m_RewardSlotDatas[i]);
    }

    int rate = 0;
    const int points = ResearchPoints(m_DungeonTemplet, &rate);
    SetShown(m_ResearchPointObject, points > 0);
    if (points < 1) return;
    m_ResearchPointText->SetText(GetML("SYS_REWARD_RESERCHPOINT_VALUE2", points));
    SetShown(m_ResearchPointEventObject, rate > 0);
}

// The rate is written before the points are tested, so the caller gets it even when the result is
// 0. A stage without base points yields 0 whatever the event's percentage is.
int CUIStoryStageInfoItem::ResearchPoints(Row<CDungeonTemplet> dungeon, int* rate) {
    const int points = CDungeonDataManager::GetSupportSurveyPoint(dungeon);
    const int percent = CBuffSystemManager::Instance().GetEnableResearchPointRate();
    if (rate) *rate = percent;
    if (points < 1) return 0;
    return WithResearchRate(points, percent);
}

// With 15 points and 30 percent, 450 / 100 gives 4.5, which is cut to 4, so the result is 19. A
// percentage below 1 leaves the points unchanged. The product is formed as an int before the
// division and has to fit in one.
int CUIStoryStageInfoItem::WithResearchRate(int points, int percent) {
    if (percent < 1) return points;
    return points + int(double(points * percent) / 100.0);
}

// Clear and no-death missions use their text as it stands. The character type reads TypeValue as a
// character id and puts in the name, or an empty string if the id has no row; other types put in
// the number itself.
std::string CUIStoryStageInfoItem::MissionText(const CDungeonMissionTemplet& mission) {
    const std::string text = GetML(mission.TextIDSymbol);
    switch (mission.Type) {
        case DUNGEON_MISSION_TYPE::DMT_CLEAR:
        case DUNGEON_MISSION_TYPE::DMT_NO_DIE: return text;
        case DUNGEON_MISSION_TYPE::DMT_ADD_CHARACTER: {
            const auto character = CharacterTables::Instance().GetCharacterTemplet(mission.TypeValue);
            return Format(text, character ? GetML(character->NameIDSymbol) : std::string());
        }
        default: return Format(text, mission.TypeValue);
    }
}

// Relies on the order of CHARACTER_TYPE: a boss is a monster whose type has a higher value than
// CT_NAMED_MONSTER. The first match in the manager's list wins, and null means that the stage has
// no boss.
Shared<CUIMonsterSlotData> CUIStoryStageInfoItem::FindBoss() const {
    if (!m_DungeonTemplet) return nullptr;
    for (const auto& monster : CDungeonDataManager::Instance().GetDungeonMonsters(m_DungeonTemplet, true))
        if (monster && int(monster->Type) > int(CHARACTER_TYPE::CT_NAMED_MONSTER)) return monster;
    return nullptr;
}

void CUIStoryStageInfoItem::HidePopups() {
    if (m_MissionInfoPopup) m_MissionInfoPopup->GetNode()->SetActive(false);
    if (m_RewardInfoPopup) m_RewardInfoPopup->GetNode()->SetActive(false);
}

// Hides one popup for each call, the reward list before the mission list. With both open, two back
// steps are needed before false lets the caller handle the step itself.
bool CUIStoryStageInfoItem::OnTopSubMenuBackStep() {
    for (const Handle<Node> popup : {m_RewardInfoPopup ? m_RewardInfoPopup->GetNode() : nullptr,
                                     m_MissionInfoPopup ? m_MissionInfoPopup->GetNode() : nullptr})
        if (popup && popup->IsActive()) {
            popup->SetActive(false);
            return true;
        }
    return false;
}

// The rest position is read only once, before a tween first moves the root. After a close the root
// stands 400 to the side; measuring again there would make that the new home and push the panel
// further out each time.
void CUIStoryStageInfoItem::MeasurePosition() {
    if (m_IsTweenPositionInitialized || !m_Root) return;
    m_DefaultAnchoredPosition = RectTransform::Of(m_Root)->AnchoredPosition();
    m_IsTweenPositionInitialized = true;
}

// The handle is emptied after the kill, so a later call finds nothing left to stop.
void CUIStoryStageInfoItem::KillTween() {
    if (m_TweenSequence) m_TweenSequence.Kill();
    m_TweenSequence = {};
}

// A panel switched off in mid-tween keeps its current alpha and position; the next Open with a
// stage sets both again.
void CUIStoryStageInfoItem::OnDisable() { KillTween(); }

// Fades the panel in while it slides from TWEEN_OFFSET_X beside its rest position back to it.
// Either part may be absent, and with neither the panel is just made active.
void CUIStoryStageInfoItem::PlayOpenTween() {
    MeasurePosition();
    KillTween();
    GetNode()->SetActive(true);
    if (!m_FadeGroup && !m_Root) return;
    const Vec2 home = m_DefaultAnchoredPosition;
    const Vec2 away = home + Vec2{TWEEN_OFFSET_X, 0};
    auto sequence = Tweens::NewSequence(GetNode());
    if (m_FadeGroup) {
        // The start values are set at once, not left to the tween's first step. Input stays off
        // until the sequence completes, so the buttons cannot be pressed while the panel is
        // moving.
        m_FadeGroup->SetAlpha(0);
        m_FadeGroup->SetInteractable(false);
        m_FadeGroup->SetBlocksRaycasts(false);
        const Handle<CanvasGroup> group = m_FadeGroup;
        sequence.Join(Tweens::Value(group, 0, 1, TWEEN_DURATION, [group](float alpha) {
                          group->SetAlpha(alpha);
                      }).SetEase(Ease::OutCubic));
    }
    if (m_Root) {
        const auto rect = RectTransform::Of(m_Root);
        rect->SetAnchoredPosition(away);
        // The tween runs a factor from 0 to 1 and the position is worked out from it. With home at
        // 0 and away at 400, a factor of 0.25 gives 400 - 100 = 300.
        sequence.Join(Tweens::Value(m_Root, 0, 1, TWEEN_DURATION, [rect, home, away](float t) {
                          rect->SetAnchoredPosition(away + (home - away) * t);
                      }).SetEase(Ease::OutCubic));
    }
    sequence.OnComplete(Guard([this] {
        m_TweenSequence = {};
        if (m_FadeGroup) {
            m_FadeGroup->SetInteractable(true);
            m_FadeGroup->SetBlocksRaycasts(true);
        }
    }));
    m_TweenSequence = sequence;
}

// The closing tween starts from the present alpha and position, so a close during the opening
// carries on from there without a jump. The node stays active until the sequence completes, and a
// panel that is already hidden is left alone.
void CUIStoryStageInfoItem::Close() {
    if (!GetNode()->IsActiveInTree()) return;
    MeasurePosition();
    KillTween();
    if (m_FadeGroup) {
        m_FadeGroup->SetInteractable(false);
        m_FadeGroup->SetBlocksRaycasts(false);
    }
    // With nothing to animate, no sequence would be there to hide the node later, so it is hidden
    // now.
    if (!m_FadeGroup && !m_Root) {
        GetNode()->SetActive(false);
        return;
    }
    const Vec2 home = m_DefaultAnchoredPosition;
    const Vec2 away = home + Vec2{TWEEN_OFFSET_X, 0};
    auto sequence = Tweens::NewSequence(GetNode());
    if (m_FadeGroup) {
        const Handle<CanvasGroup> group = m_FadeGroup;
        const float from = group->Alpha();
        sequence.Join(Tweens::Value(group, from, 0, TWEEN_DURATION, [group](float alpha) {
                          group->SetAlpha(alpha);
                      }).SetEase(Ease::InCubic));
    }
    if (m_Root) {
        const auto rect = RectTransform::Of(m_Root);
        const Vec2 start = rect->AnchoredPosition();
        sequence.Join(Tweens::Value(m_Root, 0, 1, TWEEN_DURATION, [rect, start, away](float t) {
                          rect->SetAnchoredPosition(start + (away - start) * t);
                      }).SetEase(Ease::InCubic));
    }
    sequence.OnComplete(Guard([this] {
        // The handle is emptied before the node is switched off, because that leads to OnDisable
        // and KillTween, which would otherwise kill the sequence from within its own completion.
        m_TweenSequence = {};
        GetNode()->SetActive(false);
    }));
    m_TweenSequence = sequence;
}

// With a local manifest in use, the area's bundles are ensured before the stage is handed on;
// otherwise the enter action runs straight away.
void CUIStoryStageInfoItem::OnClickSelectTeam() {
    HidePopups();
    const auto downloads = CBundleDownloadManager::Instance();
    if (m_DungeonTemplet && downloads && downloads->IsUsingLocalManifest()) {
        EnterAfterDownload(false);
        return;
    }
    if (m_OnClickEnter) m_OnClickEnter(m_DungeonTemplet);
}

// Needs both the download manager and a stored stage; the two callers check for them. When the
// download does not end ready, nothing is entered and the panel stays as it is.
void CUIStoryStageInfoItem::EnterAfterDownload(bool autoContinue) {
    CBundleDownloadManager::Instance()->EnsureByAreaId(m_DungeonTemplet->AreaID,
                                                       Guard([this, autoContinue](bool ready) {
                                                           if (ready) Run(DownloadSafetyWait(autoContinue));
                                                       }));
}

Routine CUIStoryStageInfoItem::DownloadSafetyWait(bool autoContinue) {
    const int dungeonID = m_DungeonTemplet->ID;
    const int areaID = m_DungeonTemplet->AreaID;
    CDebug::LogWarning(Format(
        autoContinue ? "[다운로드 안전장치] 던전 {0}(지역 {1}) 다운로드 완료(자동진행) - 번들 로더 안정화 대기 시작"
                     : "[다운로드 안전장치] 던전 {0}(지역 {1}) 다운로드 완료 - 번들 로더 안정화 대기 시작",
        dungeonID, areaID));
    // The pause lets the bundle loader settle after the download, as the log messages around it
    // say, before anything is opened from the new bundles.
    co_await WaitSeconds(0.2f);
    CDebug::LogWarning(Format(autoContinue ? "[다운로드 안전장치] 던전 {0} 대기 종료(자동진행) - 설정 팝업 오픈"
                                           : "[다운로드 안전장치] 던전 {0} 대기 종료 - 팀 선택으로 이동",
                              dungeonID));
    if (autoContinue)
        Run(OpenSettings());
    else if (m_OnClickEnter)
        m_OnClickEnter(m_DungeonTemplet);
}

// The content lock is tested only here. The retry after a scene download calls the inner method
// directly and does not pass this test again.
void CUIStoryStageInfoItem::OnClickAutoContinueBattle() {
    if (m_bAutoContinueContentLock) return;
    DoOnClickAutoContinueBattle();
}

// Goes through its conditions in order: a suitable stage, a progress record, the scene, then the
// area's bundles. Only when all are met does the settings popup open.
void CUIStoryStageInfoItem::DoOnClickAutoContinueBattle() {
    if (!m_DungeonTemplet || !CExtension::IsStoryAutoContinueModes(m_DungeonTemplet->DungeonMode) ||
        !IsScenario(*m_DungeonTemplet))
        return;
    m_DungeonData = CDungeonDataManager::Instance().GetDungeonData(m_DungeonTemplet->ID);
    if (!m_DungeonData) {
        // A stage without a record goes to the enter action as it is, so the window can answer
        // with its lock message.
        if (m_OnClickEnter) m_OnClickEnter(m_DungeonTemplet);
        return;
    }
    if (!CUtils::CheckDownloadedScene(m_DungeonTemplet->ID)) {
        // Once the scene is present the method runs again from the top; this time the scene check
        // passes and it goes on to the bundles.
        CUtils::EnsureDungeonScene(m_DungeonTemplet->ID, Guard([this] { DoOnClickAutoContinueBattle(); }));
        return;
    }
    const auto downloads = CBundleDownloadManager::Instance();
    if (downloads && downloads->IsUsingLocalManifest()) {
        EnterAfterDownload(true);
        return;
    }
    Run(OpenSettings());
}

Routine CUIStoryStageInfoItem::OpenSettings() {
    // The row is copied before the wait, so the stage entered is the one the popup was opened for,
    // even if the panel has since been given another. A false result from the popup enters
    // nothing.
    const Row<CDungeonTemplet> stage = m_DungeonTemplet;
    if (!stage) co_return;
    if (!co_await CUIManager::Instance().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(stage->ID, false)) co_return;
    if (m_OnClickEnter) m_OnClickEnter(stage);
}

void CUIStoryStageInfoItem::OnClickMissionInfo() {
    if (!m_MissionInfoPopup || !m_DungeonTemplet) return;
    // Without a progress record the popup gets no clear list. Its button hides the popup and then
    // takes the same route as the panel's own enter button.
    m_MissionInfoPopup->Open(m_DungeonTemplet, m_DungeonData ? m_DungeonData->MissionClears() : std::nullopt,
                             Guard([this] {
                                 m_MissionInfoPopup->GetNode()->SetActive(false);
                                 OnClickSelectTeam();
                             }));
}

void CUIStoryStageInfoItem::OnClickRewardInfo() {
    if (!m_RewardInfoPopup || !m_DungeonTemplet) return;
    // The list is refilled from RewardID alone, without the first-clear reward, and
    // RewardSlotDatas() returns this version until the next fill. If it comes out empty, the popup
    // is not opened.
    m_RewardSlotDatas.clear();
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(m_DungeonTemplet->RewardID),
                                    m_RewardSlotDatas, true);
    if (m_RewardSlotDatas.empty()) return;
    m_RewardInfoPopup->Open(m_DungeonTemplet, Guard([this] {
                                m_RewardInfoPopup->GetNode()->SetActive(false);
                                OnClickSelectTeam();
                            }));
}

// The boss is looked up anew for each click. Its level is passed as eight bits, so it must lie
// between 0 and 255.
void CUIStoryStageInfoItem::OnClickBossInfoButton() {
    if (const auto boss = FindBoss())
        CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(boss->MonsterId, uint8_t(boss->MonsterLevel), 0, {},
                                                                    m_DungeonTemplet);
}
