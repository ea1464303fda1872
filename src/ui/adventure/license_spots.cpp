/*
 * Draws the boss and mission spots of the licence's map and the panels that open for them.
 * SetData() fills a spot, and a click hands the spot's own handle to a stored callback, so the
 * owner decides what opens. From a panel the player goes on to the team window or a mission's
 * shortcut, or sends a request that beats the boss or collects the mission. The licence object of
 * the player is the shared state: spots read boss HP from it, and SetSelectSpotData() records
 * there which spot was being played. In a rank-up challenge the bosses stay locked until its
 * missions are done.
 */
#include "ui/adventure/license_spots.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/contents/adventure_license.h"
#include "player/messages/adventure_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <cmath>

namespace {

// A licence without a templet counts as no challenge, which leaves its bosses unlocked.
bool IsLicenseChallenge() {
    const auto& templet = CPlayer::AdventureLicense().m_Templet;
    return templet && templet->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE;
}

void ShowLicensePicture(Handle<RawImage> image, const std::string& name) {
    if (!image) return;
    image->SetTexture(CResourceManager::Instance()->GetTexture(BundleNames::Tex_AdventureLicense, name));
}

}  // namespace

// ---- Battle spot ----

float CUIAdventureLicenseSpotBattleItem::LockShare(int missions, int done) {
    // The share of the boss picture still covered by the lock: 4 missions with 1 done give 3 / 4 =
    // 0.75. No missions give 0 and avoid a division by zero. The clamp keeps a done count above
    // the total from giving a negative share.
    if (missions <= 0) return 0;
    return float(std::clamp(missions - done, 0, missions)) / float(missions);
}

void CUIAdventureLicenseSpotBattleItem::SetData(Row<CAdventureDungeonTemplet> dungeon, OnClick onClick,
                                                int rememberedID) {
    m_Templet = dungeon;
    m_OnClickSpot = std::move(onClick);
    GetNode()->SetActive(true);
    // Clears the mark of an earlier selection, also for a spot that gets no dungeon.
    SetActiveSelectObject(false);
    if (!dungeon) return;

    const CAdventureLicense& license = CPlayer::AdventureLicense();
    const auto state = license.GetDungeonInfo(dungeon->ID);
    // No state means that the boss still has its full strength, so it may be entered. A state with
    // 0 HP left means beaten, and closes the spot.
    m_bEnableEnter = !state || state->m_nRemainHP != 0;
    if (m_NameText) {
        const auto battle = StageTables::Instance().GetDungeonTemplet(dungeon->DungeonID);
        m_NameText->SetText(battle ? GetML(battle->NameIDSymbol) : std::string());
    }

    if (!IsLicenseChallenge()) {
        // OnClickSpot() takes the active state of this node as its test for a lock, so both
        // branches have to set it.
        m_LockBossImage->GetNode()->SetActive(false);
        ShowLicensePicture(m_BossImage, dungeon->ImageStr);
    } else {
        const auto missions = CAdventureLicenseMissionManager::Instance().GetMissionTaskDatas();
        // Counts MST_DONE alone. A mission at MST_COMPLETED still waits for its reward to be
        // collected and does not open the boss yet.
        const int done = int(std::ranges::count_if(
            missions, [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; }));
        // Two pictures of the same boss lie in the bundle: an ImageStr of "Boss" loads "Boss_Open"
        // and, for the lock, "Boss_Lock".
        ShowLicensePicture(m_BossImage, Format("{0}_Open", dungeon->ImageStr));
        ShowLicensePicture(m_LockBossImage, Format("{0}_Lock", dungeon->ImageStr));
        const float height = RectTransform::Of(m_BossImage->GetNode())->Size().y;
        // The width stays and the height follows the share: a picture 400 high with 1 of 4
        // missions done gets a mask of 300.
        m_LockMask->SetSizeDelta({m_LockMask->SizeDelta().x, height * LockShare(int(missions.size()), done)});
        // An empty mission list also counts as done (0 == 0), in line with the 0 from LockShare().
        const bool allDone = done == int(missions.size());
        m_LockBossImage->GetNode()->SetActive(!allDone);
        m_bEnableEnter = m_bEnableEnter && allDone;
    }
    // A boss beaten in the battle just played keeps its mark hidden for its clear animation.
    SetActiveCompleteObject(state && state->m_nRemainHP == 0 && dungeon->ID != rememberedID);
    // ShowCompleteAnimation() leaves the effect on, so it is switched off here when the spot is
    // filled again.
    m_CompleteEffect->SetActive(false);
}

void CUIAdventureLicenseSpotBattleItem::SetActiveSelectObject(bool active) { m_SelectObject->SetActive(active); }

void CUIAdventureLicenseSpotBattleItem::SetActiveCompleteObject(bool active) { m_CompleteObject->SetActive(active); }

Routine CUIAdventureLicenseSpotBattleItem::ShowCompleteAnimation(std::function<void()> onEnd) {
    m_CompleteEffect->SetActive(true);
    // Hidden at first, so that the mark appears while the effect is already playing. The callback
    // runs once the mark is back.
    SetActiveCompleteObject(false);
    co_await WaitRealSeconds(0.18f);
    SetActiveCompleteObject(true);
    if (onEnd) onEnd();
}

void CUIAdventureLicenseSpotBattleItem::OnClickSpot() {
    // Tested before m_bEnableEnter, which is false for a locked boss too: the other order would
    // swallow the click without the message. A click on a beaten boss does nothing.
    if (m_LockBossImage->GetNode()->IsActive()) {
        CUIManager::Instance().SimpleMessageWithSound(GetML("SYS_ADVENTURE_LICENSE_RANK_CHALLENGE_DESC_01"),
                                                      CUIManager::m_SimpleCommonSoundName);
        return;
    }
    if (!m_bEnableEnter) return;
    if (const auto action = m_OnClickSpot) action(Handle<CUIAdventureLicenseSpotBattleItem>(this));
}

// ---- Battle panel ----

int64_t CUIAdventureLicenseSpotBattleInfoItem::ClearPrice(int remainHP, int ratio) {
    // The price is the whole part of HP / ratio plus one. At a ratio of 100, 50 HP cost 1, 250 HP
    // cost 3 and an even 200 HP also 3. A ratio of 0 or less cannot divide, so the price becomes
    // the HP plus one, with negative HP taken as 0.
    if (ratio <= 0) return int64_t(std::max(remainHP, 0)) + 1;
    return int64_t(std::floor(double(remainHP) / double(ratio))) + 1;
}

void CUIAdventureLicenseSpotBattleInfoItem::Open(Row<CAdventureDungeonTemplet> dungeon, std::function<void()> onClear,
                                                 std::function<void()> onClose) {
    m_AdventureDungeonTemplet = dungeon;
    m_OnClickClear = std::move(onClear);
    m_OnClickClose = std::move(onClose);
    CAdventureLicense& license = CPlayer::AdventureLicense();
    // Written before the check for an empty dungeon, so opening without one also clears the
    // licence's former choice.
    license.m_SelectDungeonTemplet = dungeon;
    GetNode()->SetActive(true);
    if (!dungeon) return;

    if (const auto boss = dungeon->GetBossCharacterTemplet())
        m_BossThumbnail->SetData(boss->ID, dungeon->DungeonLevel, 0, 0);
    const auto battle = StageTables::Instance().GetDungeonTemplet(dungeon->DungeonID);
    m_DungeonNameText->SetText(battle ? GetML(battle->NameIDSymbol) : std::string());

    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(dungeon->BossRewardID);
    // Slots beyond the rewards are hidden: 2 rewards in 3 slots switch the third off. Rewards
    // beyond the slots are not drawn.
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        const bool shown = i < rewards.size();
        m_RewardSlots[i]->GetNode()->SetActive(shown);
        if (shown) m_RewardSlots[i]->SetData(rewards[i]);
    }

    // A spot that has not been handed a state yet stands at its full strength.
    const auto state = license.GetDungeonInfo(dungeon->ID);
    const int remainHP = state ? state->m_nRemainHP : dungeon->BossHP;
    const int entered = state ? state->m_nEnterCount : 0;
    m_HPSlider->SetMinValue(0);
    // At least 1, so the slider keeps a range even for a boss with 0 HP.
    m_HPSlider->SetMaxValue(float(std::max(dungeon->BossHP, 1)));
    m_HPSlider->SetValueWithoutNotify(float(remainHP));
    m_HPText->SetText(Format("{0}/{1}", remainHP, dungeon->BossHP));
    // With a limit of 3, one entry leaves 2; entries above the limit leave 0, not a negative
    // count.
    const int left = std::max(dungeon->BossLimitCount - entered, 0);
    m_EnterCountText->SetText(Format(GetML("SYS_ADVENTURE_LICENSE_MISSION_COUNT"), left, dungeon->BossLimitCount));
    // The instant clear is offered when the entries are used up and the boss still stands.
    m_ClearButton->SetActive(remainHP > 0 && left == 0);
}

void CUIAdventureLicenseSpotBattleInfoItem::OnClickClose() {
    // Hides before the callback, so a callback that opens this panel again is not undone.
    Hide();
    if (const auto action = m_OnClickClose) action();
}

void CUIAdventureLicenseSpotBattleInfoItem::OnClickTeamSetting() {
    const auto dungeon = m_AdventureDungeonTemplet;
    if (!dungeon) return;
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.m_SelectDungeonTemplet = dungeon;
    // Out of entries, the player gets a message and the panel stays open; neither the selection
    // nor the current dungeon has been changed by then.
    if (!license.GetIsEnableEnterDungeonCount(dungeon->ID)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_ADVENTURE_LICENSE_MISSION_COUNT_LACK"));
        return;
    }
    // The mission id is 0 because a boss was chosen, and the flag is false because nothing is
    // beaten yet; CoClear() passes true.
    license.SetSelectSpotData(dungeon->ID, 0, false);

    auto& dungeons = CDungeonDataManager::Instance();
    // The team window is handed a progress record, so a dungeon without one gets a fresh record
    // with just its id. An existing record is kept.
    if (!dungeons.GetDungeonData(dungeon->DungeonID))
        dungeons.SetDungeonData(WSDungeonData{.DungeonID = dungeon->DungeonID});
    const auto progress = dungeons.GetDungeonData(dungeon->DungeonID);
    Hide();
    CPlayer::CurrentDungeonID = dungeon->DungeonID;
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenAdventureLicense(progress);
}

void CUIAdventureLicenseSpotBattleInfoItem::OnClickClear() {
    const auto dungeon = m_AdventureDungeonTemplet;
    if (!dungeon) return;
    // Reads the state again instead of using what Open() drew, so the price follows the HP that
    // the licence holds at the click.
    const auto state = CPlayer::AdventureLicense().GetDungeonInfo(dungeon->ID);
    const int remainHP = state ? state->m_nRemainHP : dungeon->BossHP;
    const int ratio = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_CLEAR_COST_RATIO);
    const int64_t price = ClearPrice(remainHP, ratio);
    // The note of the paid crystals that the price takes goes on a line of its own.
    const std::string text = CUtilUI::GetUseCristalDesc(
        price, Format(GetML("SYS_ADVENTURE_LICENSE_MISSION_BOSS_AUTO_CLEAR_DESC"), CExtension::ToCurrency(remainHP)));
    const auto box = CUIManager::Instance().MessageBoxPropertyQuestion(
        GetML("SYS_ADVENTURE_LICENSE_MISSION_BOSS_AUTO_CLEAR_NAME"), text, ASSET_TYPE::AT_CRYSTAL_FREE, price,
        Guard([this, price](bool yes) {
            if (!yes) return;
            // The balance is tested when the player says yes, as it may have changed while the box
            // was open. The colour set below merely informs.
            if (!CPlayer::IsEnoughCrystal(int(price))) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
                return;
            }
            Run(CoClear(price));
        }));
    if (box)
        box->SetPriceTextColor(CPlayer::IsEnoughCrystal(int(price)) ? CUtilUI::TEXT_ITEM_ENOUGH_COLOR
                                                                    : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
}

Routine CUIAdventureLicenseSpotBattleInfoItem::CoClear(int64_t) {
    // Held in a local across the waits, so the request and the selection name the same dungeon
    // even if the panel is given another meanwhile.
    const auto dungeon = m_AdventureDungeonTemplet;
    CAdventureLicense& license = CPlayer::AdventureLicense();
    // Copied as numbers before the wait, because `license` refers to the live object.
    const int adventureBefore = license.m_nAdventureID;
    const int levelBefore = license.m_nLevel;
    CWebREQ_AdventureDungeonSubjugation request;
    request.AdventureDungeonID = dungeon->ID;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // Only an answer beats the boss: a failed request leaves the spot as it stood. The selection keeps the adventure
    // it was made in, so that the page sees when the answer has moved the licence on.
    license.SetSelectSpotData(dungeon->ID, 0, true);
    license.m_nSelectAdventureID = adventureBefore;
    license.m_nSelectAdventureLevel = levelBefore;
    // Waiting for the reward popup keeps the page's own clear handling from starting on top of it.
    // With no rewards the step is skipped.
    if (!answer->ResultInfoList.empty())
        co_await CUIManager::Instance().OpenReward(answer->ResultInfoList)->RewardResult();
    CUIManager::Instance().UpdateTopMenuProperty();
    Hide();
    if (const auto action = m_OnClickClear) action();
}

// ---- Mission spot ----

void CUIAdventureLicenseSpotMissionItem::SetData(Shared<CMissionTaskData> mission, OnClick onClick, int rememberedID) {
    GetNode()->SetActive(true);
    m_CompleteEffect->SetActive(false);
    m_MissionTaskData = mission;
    m_OnClickSpot = std::move(onClick);
    SetActiveSelectObject(false);
    if (!mission) return;
    // The mark is held back for a mission just finished, whose id the caller passes, so that
    // ShowCompleteMission() can bring it in.
    SetActiveCompleteObject(mission->TaskStatus == MISSION_TASK_STATUS::MST_DONE &&
                            mission->MissionTaskID() != rememberedID);
    // The dot means a reward to collect: it shows at MST_COMPLETED and is gone at MST_DONE.
    m_RedDot->SetActive(mission->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED);
}

void CUIAdventureLicenseSpotMissionItem::SetActiveSelectObject(bool active) { m_SelectObject->SetActive(active); }

void CUIAdventureLicenseSpotMissionItem::SetActiveCompleteObject(bool active) { m_CompleteObject->SetActive(active); }

Routine CUIAdventureLicenseSpotMissionItem::ShowCompleteMission() {
    // The dot goes first, since the reward has been taken; the mark then follows the effect as on
    // a battle spot.
    m_RedDot->SetActive(false);
    m_CompleteEffect->SetActive(true);
    SetActiveCompleteObject(false);
    co_await WaitRealSeconds(0.18f);
    SetActiveCompleteObject(true);
}

void CUIAdventureLicenseSpotMissionItem::OnClickSpot() {
    // No lock test here: a mission spot passes on its click whatever the mission's status.
    if (const auto action = m_OnClickSpot) action(Handle<CUIAdventureLicenseSpotMissionItem>(this));
}

// ---- Mission panel ----

void CUIAdventureLicenseSpotMissionInfoItem::Open(Shared<CMissionTaskData> mission, std::function<void()> onClear,
                                                  std::function<void()> onClose) {
    m_MissionTaskData = mission;
    m_OnMissionClear = std::move(onClear);
    m_OnClickClose = std::move(onClose);
    GetNode()->SetActive(true);
    if (!mission) return;
    const auto& task = *mission->Templet;
    m_DescText->SetText(Format(GetML(task.MissionDescriptionText), task.Value));
    m_ProgressText->SetText(Format("{0}/{1}", mission->CurrentValue, task.Value));
    m_ProgressSlider->SetMinValue(0);
    // The comparison is made in 64 bits before the conversion to float, and a goal of 0 still
    // gives the slider a range of 1.
    m_ProgressSlider->SetMaxValue(float(std::max<int64_t>(task.Value, 1)));
    m_ProgressSlider->SetValueWithoutNotify(float(mission->CurrentValue));
    // OnClickMove() does not test the shortcut itself; hiding the button is what keeps NONE from
    // reaching it.
    m_MoveButton->SetActive(task.ShortcutMenu != MENU_STATE::NONE);
    m_CompleteButton->SetActive(mission->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED);
}

void CUIAdventureLicenseSpotMissionInfoItem::OnClickMove() {
    if (!m_MissionTaskData) return;
    // Recorded before leaving for the other window. The dungeon id 0 marks the selection as a
    // mission.
    CPlayer::AdventureLicense().SetSelectSpotData(0, m_MissionTaskData->MissionTaskID(), false);
    CUIManager::MoveWindow(m_MissionTaskData->Templet->ShortcutMenu);
}

void CUIAdventureLicenseSpotMissionInfoItem::OnClickComplete() {
    if (!m_MissionTaskData) return;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT;
    request.TaskIDList = {m_MissionTaskData->MissionTaskID()};
    CNetwork::Request(request, Guard([this](Shared<CWebRES_MissionTaskReward>) {
                          // The panel stays open until the answer is in. The clear callback runs
                          // before Hide(), so it must not count on reopening this panel.
                          CUIManager::Instance().UpdateTopMenuProperty();
                          if (const auto action = m_OnMissionClear) action();
                          Hide();
                      }));
}

void CUIAdventureLicenseSpotMissionInfoItem::OnClickClose() {
    // Hidden before the callback, as in the battle panel, so the callback is free to open the
    // panel for another mission.
    Hide();
    if (const auto action = m_OnClickClose) action();
}
