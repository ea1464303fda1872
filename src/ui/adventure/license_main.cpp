/*
 * Runs the licence window, which switches between the info tab and the spot page, a map of
 * missions and battles. The window asks the server for the dungeons when it needs them, loads the
 * answer into the player's shared licence and then shows a tab; the page's Open rebuilds the map
 * from that licence and reuses its spot objects. New spots come by one path: a request,
 * LoadLicense with its answer, Open with the spots at their start height, then ShowNewSpots to
 * raise them. The selection that the licence remembers is taken and cleared by the page's Open, so
 * it works for one opening, and whoever decides by it must look before that call.
 */
#include "ui/adventure/license_main.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/shop/model/shop_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/contents/adventure_license.h"
#include "player/messages/adventure_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/license_info.h"
#include "ui/adventure/license_popups.h"
#include "ui/adventure/license_spots.h"
#include "ui/controls/toggle.h"
#include "ui/display/description_texts.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// A spot stands this far from the map's left edge once the map has moved to it.
constexpr float SpotFocusX = 180;

CAdventureLicense& License() { return CPlayer::AdventureLicense(); }

// A licence without a templet counts as not being in a challenge.
bool IsChallengeMode() {
    const auto& templet = License().m_Templet;
    return templet && templet->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE;
}

Handle<RectTransform> RectOf(const Handle<Node>& node) { return node->GetComponent<RectTransform>(); }

// Server answers reach the licence through here; the page does not show them until its Open runs
// again.
void LoadLicense(const std::optional<WSAdventureData>& info, const std::vector<WSAdventureDungeonData>& dungeons) {
    License().Init(info, dungeons);
}

/// The spot object at that place, made from the first one when the map has none there yet; never destroyed.
template <class T>
Handle<T> TakeOrCreateSpot(std::vector<Handle<T>>& spots, size_t index) {
    // Clones are added until the index exists: with one spot in the list, index 2 makes two more.
    // A list without a first spot yields an empty handle, at which the callers end their loop.
    while (spots.size() <= index) {
        if (spots.empty() || !spots.front()) return {};
        const Handle<Node> model = spots.front()->GetNode();
        spots.push_back(Clone(model, model->Parent())->template GetComponent<T>());
    }
    return spots[index];
}

}  // namespace

// ---- The spot page ----

Vec2 CUIAdventureLicenseSpotPageItem::SpotPosition(const std::vector<Vec2>& positions, size_t index) {
    // An index past the templet's list falls back to the map's origin.
    return index < positions.size() ? positions[index] : Vec2{0, 0};
}

bool CUIAdventureLicenseSpotPageItem::IsBattlePanelShown() const { return m_BattleInfoItem->GetNode()->IsActive(); }

bool CUIAdventureLicenseSpotPageItem::IsMissionPanelShown() const { return m_MissionInfoItem->GetNode()->IsActive(); }

void CUIAdventureLicenseSpotPageItem::HideBattlePanel() { m_BattleInfoItem->Hide(); }

void CUIAdventureLicenseSpotPageItem::HideMissionPanel() { m_MissionInfoItem->Hide(); }

void CUIAdventureLicenseSpotPageItem::Close() {
    HideBattlePanel();
    HideMissionPanel();
    GetNode()->SetActive(false);
}

// With bInitNew the spots are put at the start height of the animation instead of their own, and
// the caller is expected to raise them with ShowNewSpots; without it they stand in their final
// places at once.
void CUIAdventureLicenseSpotPageItem::Open(bool bInitNew) {
    CAdventureLicense& license = License();
    m_AllClearObject->SetActive(false);
    m_ListChangeEffect->SetActive(false);
    // Only a challenge sets this again below; a handle left from an earlier opening would let
    // OnMissionComplete update a spot that is no longer the boss.
    m_MainBossSpotBattleItem = {};

    // A remembered adventure other than the current one means that the grade has changed, while 0
    // means none is remembered. The remembered values are brought up to date here, so the next
    // opening does not report the same change again.
    if (license.m_nSelectAdventureID != 0 && license.m_nSelectAdventureID != license.m_nAdventureID) {
        m_bIsChangeGrade = true;
        license.m_nSelectAdventureID = license.m_nAdventureID;
        license.m_nSelectAdventureLevel = license.m_nLevel;
        bInitNew = true;
    }
    HideBattlePanel();
    HideMissionPanel();

    // The remembered selection is copied before SetSelectSpotData wipes it from the licence. A
    // second Open therefore finds 0 and neither opens a panel nor plays the clear again.
    m_nSelectDungeonID = license.m_nSelectedAdventureDungeonID;
    m_nSelectMissionID = license.m_nSelectedMissionID;
    m_bDungeonClear = license.m_bDungeonClear;
    license.SetSelectSpotData(0, 0, false);
    GetNode()->SetActive(true);

    const auto adventure = license.m_Templet;
    const bool challenge = IsChallengeMode();
    m_MissionHeader->SetActive(!challenge);
    m_ChallengeHeader->SetActive(challenge);
    const std::string name = adventure ? GetML(adventure->Name) : std::string();
    if (!challenge) {
        m_MissionTitleText->SetText(
            Format(GetML("SYS_ADVENTURE_LICENSE_RANK_CHALLENGE_DESC_02"), license.m_nDungeonLevel));
        // The name and level are joined first and then put into the rank text: "Bronze" at level 3
        // goes in as "Bronze Lv.3".
        m_LicenseNameText->SetText(
            Format(GetML("SYS_ADVENTURE_LICENSE_RANK"), Format("{0} Lv.{1}", name, license.m_nLevel)));
        m_LevelRangeText->SetText(Format(GetML("SYS_ADVENTURE_LICENSE_RANK_CHALLENGE_DESC_03"),
                                         adventure ? adventure->LevelMin : 0, adventure ? adventure->LevelMax : 0));
    } else {
        m_ChallengeNameText->SetText(name);
    }

    // The map is as wide as the adventure says, and its height is left alone. It starts at x 0
    // until a spot is centred.
    if (adventure) m_ContentRect->SetSizeDelta({adventure->MapWithd, m_ContentRect->SizeDelta().y});
    m_ContentRect->SetAnchoredPosition({0, m_ContentRect->AnchoredPosition().y});
    // Spots are kept between openings, so all are hidden first; those beyond the new lists would
    // otherwise stay on the map.
    for (const auto& spot : m_BattleItemList) spot->GetNode()->SetActive(false);
    for (const auto& spot : m_MissionItemList) spot->GetNode()->SetActive(false);
    m_Positions = adventure ? adventure->GetSpotPositionList() : std::vector<Vec2>{};

    const auto place = [&](const Handle<Node>& spot, size_t index) {
        Vec2 position = SpotPosition(m_Positions, index);
        // Only the height is replaced; x is final from the start, which lets CenterOn work on a
        // spot that has not risen yet.
        if (bInitNew) position.y = m_fMoveAnimationValue;
        RectOf(spot)->SetAnchoredPosition(position);
    };
    m_MissionTaskDataList.clear();
    // Missions have spots only in a challenge; otherwise the list stays empty and the battles
    // start at the first position.
    if (challenge) m_MissionTaskDataList = CAdventureLicenseMissionManager::Instance().GetMissionTaskDatas();
    for (size_t i = 0; i < m_MissionTaskDataList.size(); ++i) {
        const auto spot = TakeOrCreateSpot(m_MissionItemList, i);
        if (!spot) break;
        spot->SetData(m_MissionTaskDataList[i], Guard([this](Handle<CUIAdventureLicenseSpotMissionItem> clicked) {
                          OnClickSpotMissionItem(clicked);
                      }),
                      m_nSelectMissionID);
        place(spot->GetNode(), i);
    }
    const size_t missions = m_MissionTaskDataList.size();
    const auto& dungeons = license.m_SelectDungeonIDList;
    for (size_t j = 0; j < dungeons.size(); ++j) {
        const auto spot = TakeOrCreateSpot(m_BattleItemList, j);
        if (!spot) break;
        spot->SetData(
            ChallengeTables::Instance().GetAdventureDungeonTemplet(dungeons[j]),
            Guard([this](Handle<CUIAdventureLicenseSpotBattleItem> clicked) { OnClickSpotBattleItem(clicked); }),
            m_nSelectDungeonID);
        // Missions and battles share one list of positions, missions first: with 3 missions the
        // first battle takes index 3. ActiveSpots returns the spots in this same order.
        place(spot->GetNode(), missions + j);
        // The last battle spot of a challenge ends up as the boss.
        if (challenge) m_MainBossSpotBattleItem = spot;
    }

    m_ResetTime = CPlayer::m_ResetTimeWeekly + TimeSpan::FromDays(7);
    // The running countdown is stopped first, otherwise each opening would add another one writing
    // to the same texts.
    m_CoTimeText.Stop();
    m_CoTimeText = Run(SetTimeText());

    // The change window takes over here, and its close leads to another Open; the remembered spot
    // and the clear checks below are left out this time.
    if (m_bIsChangeGrade) return ShowGradeChange();

    if (m_nSelectMissionID != 0) {
        for (const auto& spot : m_MissionItemList) {
            // Choosing the remembered mission again opens its panel as a click would.
            if (spot->GetNode()->IsActive() && spot->m_MissionTaskData &&
                spot->m_MissionTaskData->MissionTaskID() == m_nSelectMissionID)
                OnClickSpotMissionItem(spot);
        }
    }
    if (m_nSelectDungeonID != 0) {
        for (const auto& spot : m_BattleItemList) {
            if (!spot->GetNode()->IsActive() || !spot->m_Templet || spot->m_Templet->ID != m_nSelectDungeonID) continue;
            // A battle just won plays its clear on the spot; one that was not won gets its panel
            // back.
            if (m_bDungeonClear)
                Run(PlayRememberedClear(spot));
            else
                OnClickSpotBattleItem(spot);
        }
    }
    const bool allBeaten = license.IsAllClear();
    // With all spots beaten and no dungeon selected, the old spots leave and new ones are asked
    // for. At the highest dungeon level the animation returns at once, and the all-clear object
    // below is shown instead.
    if (allBeaten && !license.m_SelectDungeonTemplet) Run(AllClearAnimation({}, false));
    if (license.IsFailChallenge()) ShowChallengeFailed();
    if (allBeaten && license.GetIsMaxDungeonLevel())
        ShowAllClearObject(m_nSelectDungeonID != 0);
    else
        m_AllClearObject->SetActive(false);
}

void CUIAdventureLicenseSpotPageItem::ShowAllClearObject(bool remembered) {
    m_AllClearObject->SetActive(true);
    // The object has only just been switched on, so its layout is worked out now, and its
    // children's after it, instead of on a later pass.
    RebuildLayoutNow(RectOf(m_AllClearObject));
    for (const Handle<Node>& child : m_AllClearObject->Children()) RebuildLayoutNow(RectOf(child));
    // The message comes only when the page was opened with a remembered dungeon, not on each
    // visit.
    if (remembered)
        CUIManager::Instance().MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_POPUP_ADVENTURE_LICENSE_ALL_CLEAR"));
}

void CUIAdventureLicenseSpotPageItem::ShowGradeChange() {
    // Cleared before the window opens, because its close leads back to Open, which would otherwise
    // show the window again.
    m_bIsChangeGrade = false;
    const CAdventureLicense& license = License();
    // Its close asks for the new adventure's spots, which then rise.
    const auto onClose = Guard([this] { Run(OpenNewSpots(false)); });
    if (IsChallengeMode())
        CUIManager::Instance().GetUI<CUIAdventureLicenseChallengeStartWindow>()->Open(license.m_nAdventureID, onClose);
    else
        CUIManager::Instance().GetUI<CUIAdventureLicenseGradeUpWindow>()->Open(license.m_nAdventureID - 2,
                                                                               license.m_nAdventureID, onClose);
}

Routine CUIAdventureLicenseSpotPageItem::PlayRememberedClear(Handle<CUIAdventureLicenseSpotBattleItem> spot) {
    co_await WaitRealSeconds(0.1f);
    // The spot may have gone during the wait.
    if (!spot) co_return;
    // The map jumps without a tween, so that the spot is already in place when its animation
    // starts.
    CenterOn(spot->GetNode(), false);
    co_await spot->ShowCompleteAnimation({});
    // This check waits for the spot's own animation, so the spots do not start to leave while it
    // plays.
    if (License().GetIsAllClearLevel()) co_await AllClearAnimation({}, false);
}

void CUIAdventureLicenseSpotPageItem::CenterOn(Handle<Node> spot, bool tween) {
    // The map moves opposite to the spot: one at x 700 gives 180 - 700 = -520, which brings it to
    // 180 from the left edge.
    const float to = SpotFocusX - RectOf(spot)->AnchoredPosition().x;
    const Handle<RectTransform> content = m_ContentRect;
    if (!tween) return content->SetAnchoredPosition({to, content->AnchoredPosition().y});
    // A move still under way is ended first, or two tweens would set x against each other after
    // quick clicks.
    Tweens::KillAll(content);
    Tweens::Value(content, content->AnchoredPosition().x, to, 0.3f,
                  [content](float x) { content->SetAnchoredPosition({x, content->AnchoredPosition().y}); });
}

void CUIAdventureLicenseSpotPageItem::OnClickSpotBattleItem(Handle<CUIAdventureLicenseSpotBattleItem> spot) {
    // Whatever was chosen before, battle or mission, loses its mark first, so that one spot at
    // most is marked.
    SetDeselectItems();
    HideMissionPanel();
    CenterOn(spot->GetNode(), true);
    spot->SetActiveSelectObject(true);
    // Kept for OnClickBossClear, which plays the clear on this spot. The panel's close action
    // empties it again.
    m_SelectSpotBattleItem = spot;
    m_BattleInfoItem->Open(spot->m_Templet, Guard([this] { OnClickBossClear(); }),
                           Guard([this] { SetDeselectItems(); }));
}

void CUIAdventureLicenseSpotPageItem::OnClickSpotMissionItem(Handle<CUIAdventureLicenseSpotMissionItem> spot) {
    SetDeselectItems();
    // A finished mission, or a spot without a task, clears the choice but opens no panel.
    if (!spot->m_MissionTaskData || spot->m_MissionTaskData->TaskStatus == MISSION_TASK_STATUS::MST_DONE) return;
    HideBattlePanel();
    spot->SetActiveSelectObject(true);
    m_SelectSpotMissionItem = spot;
    m_MissionInfoItem->Open(spot->m_MissionTaskData, Guard([this] { OnMissionComplete(); }),
                            Guard([this] { SetDeselectItems(); }));
}

void CUIAdventureLicenseSpotPageItem::SetDeselectItems() {
    if (m_SelectSpotBattleItem) m_SelectSpotBattleItem->SetActiveSelectObject(false);
    if (m_SelectSpotMissionItem) m_SelectSpotMissionItem->SetActiveSelectObject(false);
    // The handles are emptied as well as unmarked, so that a later completion does not play on a
    // spot no longer chosen.
    m_SelectSpotBattleItem = {};
    m_SelectSpotMissionItem = {};
}

void CUIAdventureLicenseSpotPageItem::OnMissionComplete() {
    if (m_SelectSpotMissionItem) {
        CenterOn(m_SelectSpotMissionItem->GetNode(), false);
        // The animation is started on the spot and not waited for; the checks below run straight
        // away.
        m_SelectSpotMissionItem->Run(m_SelectSpotMissionItem->ShowCompleteMission());
    }
    const auto missions = CAdventureLicenseMissionManager::Instance().GetMissionTaskDatas();
    // An empty mission list counts as all done too.
    const bool allDone = std::ranges::all_of(
        missions, [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; });
    if (allDone) {
        // The whole page is built again when the last mission is done; before that, only the
        // boss's picture is updated.
        Open(false);
        CUIManager::Instance().SimpleMessage(GetML("SYS_ADVENTURE_LICENSE_CHALLENGE_BOSS_OPEN"));
    } else if (m_MainBossSpotBattleItem) {
        m_MainBossSpotBattleItem->UpdateMainBossImage();
    }
}

void CUIAdventureLicenseSpotPageItem::OnClickBossClear() {
    // Runs once the clear animation has ended. If the adventure has changed, the window is opened
    // anew, and the page's Open then finds the difference and shows the change of grade; otherwise
    // a fully cleared level brings the next spots.
    const auto after = Guard([this] {
        const CAdventureLicense& license = License();
        if (license.m_nSelectAdventureID != license.m_nAdventureID) {
            if (Handle<CUIAdventureLicenseMain> main; CUIManager::Instance().IsOpen(main)) main->Reopen();
            return;
        }
        if (license.GetIsAllClearLevel()) Run(AllClearAnimation({}, false));
    });
    // With no spot chosen there is nothing to animate, so the follow-up runs at once.
    if (!m_SelectSpotBattleItem) return after();
    Run(m_SelectSpotBattleItem->ShowCompleteAnimation(after));
}

std::vector<Handle<Node>> CUIAdventureLicenseSpotPageItem::ActiveSpots() const {
    // Missions come before battles, as in Open, because ShowNewSpots uses a spot's place in this
    // list as its index into the positions.
    std::vector<Handle<Node>> spots;
    for (const auto& spot : m_MissionItemList)
        if (spot->GetNode()->IsActive()) spots.push_back(spot->GetNode());
    for (const auto& spot : m_BattleItemList)
        if (spot->GetNode()->IsActive()) spots.push_back(spot->GetNode());
    return spots;
}

float CUIAdventureLicenseSpotPageItem::SpotY(size_t index) const { return SpotPosition(m_Positions, index).y; }

namespace {

void MoveSpotY(const Handle<Node>& spot, float to, float duration) {
    const Handle<RectTransform> rect = RectOf(spot);
    // The tween sets y alone and reads x afresh at each step, so it does not undo a change of x
    // made meanwhile.
    Tweens::Value(rect, rect->AnchoredPosition().y, to, duration,
                  [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); });
}

Handle<CanvasGroup> FadeOf(const Handle<Node>& spot) { return spot->GetComponent<CanvasGroup>(); }

void FadeSpot(const Handle<Node>& spot, float from, float to, float duration) {
    const Handle<CanvasGroup> group = FadeOf(spot);
    // A spot without a canvas group is moved but not faded.
    if (!group) return;
    group->SetAlpha(from);
    Tweens::Value(group, from, to, duration, [group](float alpha) { group->SetAlpha(alpha); });
}

}  // namespace

Routine CUIAdventureLicenseSpotPageItem::AllClearAnimation(std::function<void()> onEnd, bool bReset) {
    // At the highest dungeon level no new spots follow, so the old ones stay; a paid reset passes
    // bReset and sends them off all the same.
    if (!bReset && License().GetIsMaxDungeonLevel()) co_return;
    const std::vector<Handle<Node>> spots = ActiveSpots();
    for (const Handle<Node>& spot : spots) {
        FadeSpot(spot, 1, 0, m_fAlphaAnimationTime);
        MoveSpotY(spot, m_fMoveAnimationValue, m_fMoveAnimationTime);
        // The spots leave one after another, 0.2 seconds apart: with 4 of them the last starts at
        // 0.6 seconds. The wait after the loop lets that last one finish its move.
        co_await WaitRealSeconds(0.2f);
    }
    co_await WaitRealSeconds(m_fMoveAnimationTime);
    // An action takes the place of the request for new spots. A caller that already holds its
    // answer passes one, even an empty one, so that no second request is sent.
    if (onEnd) {
        onEnd();
        co_return;
    }
    co_await OpenNewSpots(true);
}

Routine CUIAdventureLicenseSpotPageItem::OpenNewSpots(bool showChange) {
    const auto answer = co_await CNetwork::Request(CWebREQ_AdventureDungeonOpen{});
    // Without an answer the licence and the page are left as they are.
    if (!answer) co_return;
    LoadLicense(answer->AdventureInfo, answer->AdventureDungeonList);
    Open(true);
    // This has to follow Open, which switches the effect off.
    if (showChange) m_ListChangeEffect->SetActive(true);
    Run(ShowNewSpots());
}

Routine CUIAdventureLicenseSpotPageItem::ShowNewSpots() {
    const std::vector<Handle<Node>> spots = ActiveSpots();
    for (size_t n = 0; n < spots.size(); ++n) {
        const Handle<Node>& spot = spots[n];
        // Each spot fades in late enough to end with its own rise.
        if (const Handle<CanvasGroup> group = FadeOf(spot)) {
            group->SetAlpha(0);
            // With a rise of 0.5 seconds and a fade of 0.3, the fade waits 0.2 and both end
            // together. A fade longer than the rise gets no delay, as the value is held at 0 or
            // above.
            Tweens::Value(group, 0, 1, m_fAlphaAnimationTime, [group](float alpha) {
                group->SetAlpha(alpha);
            }).SetDelay(std::max(m_fMoveAnimationTime - m_fAlphaAnimationTime, 0.0f));
        }
        // The index counts through ActiveSpots, so its order must match the order in which Open
        // gave out the positions.
        MoveSpotY(spot, SpotY(n), m_fMoveAnimationTime);
        co_await WaitRealSeconds(0.2f);
    }
    co_await WaitRealSeconds(m_fMoveAnimationTime + 0.1f);
    CUIManager::Instance().SimpleMessage(GetML("SYS_ADVENTURE_LICENSE_LEVEL"));
}

void CUIAdventureLicenseSpotPageItem::ShowChallengeFailed() {
    // Its close ends the failed state on the server; without that the page would find it failed again.
    CUIManager::Instance().MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_ADVENTURE_LICENSE_RANK_CHALLENGE_FAIL"),
                                      Guard([this](bool) { Run(FailChallenge()); }));
}

Routine CUIAdventureLicenseSpotPageItem::FailChallenge() {
    const auto answer = co_await CNetwork::Request(CWebREQ_AdventureDungeonChallengeFail{});
    if (!answer) co_return;
    // The missions' progress is set back to zero locally before Open reads it, so the spots start
    // over with the challenge.
    for (const auto& task : CAdventureLicenseMissionManager::Instance().GetMissionTaskDatas()) task->SetValue(0);
    LoadLicense(answer->AdventureInfo, answer->AdventureDungeonList);
    Open(false);
}

void CUIAdventureLicenseSpotPageItem::OnClickReset() {
    CAdventureLicense& license = License();
    // With every spot of the level cleared there is nothing to reset, so a notice is shown instead
    // of the question.
    if (license.GetIsAllClearLevel()) {
        CUIManager::Instance().MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_MISSION_LICENSE_COMPLETE_RESET"));
        return;
    }
    const int count = license.GetNeedRefreshSpotCount();
    // The price grows with the spots to be replaced: 3 spots at a cost of 50 each make 150. The
    // count is widened first, so that the product is worked out in 64 bits.
    const int64_t price =
        int64_t(count) * GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_RESET_COST);
    // The note of the paid crystals that the price takes goes on a line of its own.
    const std::string text =
        CUtilUI::GetUseCristalDesc(price, Format(GetML("SYS_ADVENTURE_LICENSE_MISSION_RESET_DESC"), count, price));
    const auto box = CUIManager::Instance().MessageBoxPropertyQuestion(
        GetML("SYS_ADVENTURE_LICENSE_MISSION_RESET_NAME"), text, ASSET_TYPE::AT_CRYSTAL_FREE, price,
        Guard([this, price](bool yes) {
            if (!yes) return;
            // The balance is checked on the answer, not before the question; a player who is short
            // still sees the box, with the price in the other colour.
            if (!CPlayer::IsEnoughCrystal(int(price))) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
                return;
            }
            Run(ResetSpots());
        }));
    // The box is coloured only if one was returned.
    if (box)
        box->SetPriceTextColor(CPlayer::IsEnoughCrystal(int(price)) ? CUtilUI::TEXT_ITEM_ENOUGH_COLOR
                                                                    : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
}

Routine CUIAdventureLicenseSpotPageItem::ResetSpots() {
    HideBattlePanel();
    const auto answer = co_await CNetwork::Request(CWebREQ_AdventureDungeonRefresh{});
    // The old spots leave only after the server has answered, so a failed request leaves the map
    // as it was.
    if (!answer) co_return;
    // The empty action makes the animation stop after the spots have left; without it, it would
    // ask the server for new spots although the answer is already here.
    co_await AllClearAnimation([] {}, true);
    CUIManager::Instance().UpdateTopMenuProperty();
    LoadLicense(answer->AdventureInfo, answer->AdventureDungeonList);
    // The spots are laid out at their start height and then raised, as after OpenNewSpots.
    Open(true);
    Run(ShowNewSpots());
}

Routine CUIAdventureLicenseSpotPageItem::SetTimeText() {
    while (true) {
        // The time left is worked out from the server's clock on each round, so the waits add up
        // no error.
        const DateTime now = CPlayer::ServerTime_RealTime();
        if (m_ResetTime <= now) break;
        const std::string left = CUtilUI::GetRemainTimeText(m_ResetTime - now);
        // Both headers get the text, though Open shows just one of them.
        m_MissionTimeText->SetText(left);
        m_ChallengeTimeText->SetText(left);
        co_await WaitSeconds(1);
    }
    m_MissionTimeText->SetText("");
    m_ChallengeTimeText->SetText("");
    // When the week ends while the page is open, closing this message takes the player to the
    // lobby.
    CUIManager::Instance().MessageBox(GetML("SYS_ADVENTURE_LICENSE_MISSION_END"),
                                      [](bool) { CUIManager::MoveWindow(MENU_STATE::LOBBY); });
}

// ---- The window ----

TextHash CUIAdventureLicenseMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_ADVENTURE_LICENSE"); }

void CUIAdventureLicenseMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE,       TT_BG,
                            TT_MAIL, TT_CHAT,     TT_ALL_CRISTAL, TT_ADVENTURE_LICENSE};
}

void CUIAdventureLicenseMain::OnAwake() {
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnToggle(index); }));
}

void CUIAdventureLicenseMain::Open() {
    CAdventureLicense& license = License();
    // With a dungeon remembered, or nothing new to check for, the window opens on the data it has.
    // This keeps the remembered selection, which the page still needs, away from the Clear below.
    if (license.m_nSelectedAdventureDungeonID != 0 || !license.IsCheckNewDungeon()) return OpenUI();
    CNetwork::Request(CWebREQ_AdventureDungeonOpen{}, Guard([this](Shared<CWebRES_AdventureDungeonOpen> answer) {
                          License().Clear();
                          LoadLicense(answer->AdventureInfo, answer->AdventureDungeonList);
                          OpenUI();
                      }));
}

void CUIAdventureLicenseMain::OnOpen() {
    CAdventureLicense& license = License();
    SetMissionTexts(IsChallengeMode());
    // The map's backdrop is a large picture, decoded off the frame.
    if (m_MapBackgroundImage && !m_MapBackgroundImage->GetTexture()) {
        // A load still running from an earlier opening is stopped, so that two do not fill the
        // same image.
        m_CoMapBackground.Stop();
        m_CoMapBackground =
            CExtension::SetTextureOffFrame(*this, m_MapBackgroundImage, "texture/licence", "T_Licence_Bg");
    }
    SetLevelRewardNotiObject();
    // This must be read before OnToggle, because the page's Open clears the remembered selection.
    const bool remembered = license.m_nSelectedAdventureDungeonID != 0 || license.m_nSelectedMissionID != 0;
    const int tab = remembered || license.IsChangeData() ? 1 : 0;
    OnToggle(tab);
    // The toggle is only set to match. A notification would run OnToggle again, and a second Open
    // of the page would no longer find the remembered spot.
    m_TabToggleGroup->SetIsOnWithoutNotify(tab);
}

void CUIAdventureLicenseMain::OnToggle(int index) {
    if (index == 1) {
        // The page is opened afresh on each switch to this tab, so it shows the licence as it is
        // now.
        m_MapBackground->SetActive(true);
        m_InfoItem->Close();
        m_SpotPage->Open(false);
    } else if (index == 0) {
        m_MapBackground->SetActive(false);
        m_InfoItem->Open();
        m_SpotPage->Close();
        // The challenge's tutorial is checked for on the info tab, not on the map.
        if (IsChallengeMode())
            CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::ADVENTURE_LICENSE_CHALLENGE);
    }
}

void CUIAdventureLicenseMain::SetMissionTexts(bool challenge) {
    const std::string name =
        GetML(challenge ? "SYS_ADVENTURE_LICENSE_RANK_CHALLENGE" : "SYS_ADVENTURE_LICENSE_MISSION");
    for (const auto& text : m_TabNameTexts) text->SetText(name);
}

void CUIAdventureLicenseMain::SetLevelRewardNotiObject() {
    // The reward strip calls this as well each time it is opened, so the dot follows a claim
    // without the window being reopened.
    m_LevelRewardRedDot->SetActive(License().IsEnableGetReward());
}

bool CUIAdventureLicenseMain::OnTopMenuBackStep() {
    // A panel closes first; the spot stays chosen, so its close action is not run.
    if (m_SpotPage->GetNode()->IsActive() && m_SpotPage->IsBattlePanelShown()) {
        m_SpotPage->HideBattlePanel();
        // The step ends with the panel; the base class gets its turn only when neither panel is
        // shown.
        return false;
    }
    if (m_SpotPage->GetNode()->IsActive() && m_SpotPage->IsMissionPanelShown()) {
        m_SpotPage->HideMissionPanel();
        return false;
    }
    return CUIWindow::OnTopMenuBackStep();
}

void CUIAdventureLicenseMain::OnClickMoveShop() {
    CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::ADVENTURE_LICENSE);
}
