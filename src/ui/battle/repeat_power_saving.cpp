/*
 * Drives a dimmed screen that refreshes its clock, battery and network icons on each update and
 * closes when its slider reaches the end. Opening resets the slider and the release flag before
 * the tweens start, and the flag then lets the slider close the screen once per opening. Closing
 * ends the sleep state held by CRepeatBattleManager and starts its idle check again while a run is
 * still going.
 */
#include "ui/battle/repeat_power_saving.h"

#include "assets/sound_manager.h"
#include "engine/scene/clock.h"
#include "engine/services/device.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/tween_group.h"

#include <cmath>

void CUIPowerSavingMode::OnOpen() {
    m_bSleepRelease = false;
    // Set without a notification, so that resetting the handle does not call OnSliderChange.
    m_SleepReleaseSlider->SetValueWithoutNotify(0);
    m_EvaCloseEyeObject->SetActive(true);
    m_TweenSleepGroupPlayer->GetNode()->SetActive(true);
    m_TweenGroupPlayer->Play("Open");
    SetCountData();
    m_TweenGroupPlayer->Play("Play");
    m_TweenSleepGroupPlayer->Play("Z_Ani");
}

void CUIPowerSavingMode::OnEnable() { SetCountData(); }

void CUIPowerSavingMode::SetCountData() { m_RepeatCountText->SetText(CRepeatBattleManager::GetProgressText()); }

// Writes to the same text as SetCountData, so a title has to be set after opening; OnOpen and
// OnEnable both put the progress back.
void CUIPowerSavingMode::SetTitleName(const std::string& title) { m_RepeatCountText->SetText(title); }

void CUIPowerSavingMode::Update() {
    m_TimeText->SetText(Time::UtcNow().ToLocalTime().ToString("HH:mm"));

    const BatteryState battery = Device::Get().Battery();
    if (battery.level) {
        m_batteryImage->SetFillAmount(*battery.level);
        // Rounded down: a level of 0.996 reads 99%, and 100% needs a full level.
        m_BatterValueText->SetText(std::to_string(int(std::floor(*battery.level * 100))) + "%");
    } else {
        // A device that reports no level is shown as full.
        m_batteryImage->SetFillAmount(1);
        m_BatterValueText->SetText("100%");
    }
    m_ChargingObject->SetActive(battery.status == BatteryStatus::Charging || battery.status == BatteryStatus::Full);

    const Reachability network = Device::Get().Network();
    const bool wifi = network == Reachability::LocalNetwork;
    m_NetWorkTextObject->SetActive(wifi);
    m_WifiIconImage->GetNode()->SetActive(wifi);
    if (wifi) m_WifiIconImage->SetColor(Color::White);
    m_LteIconObject->SetActive(network == Reachability::MobileData);
}

void CUIPowerSavingMode::OnSliderChange(float value) {
    // The handle must reach exactly 1; a release at 0.99 changes nothing.
    if (m_bSleepRelease || value != 1) return;
    m_bSleepRelease = true;
    m_EvaCloseEyeObject->SetActive(false);
    m_TweenSleepGroupPlayer->Stop("Z_Ani");
    m_TweenSleepGroupPlayer->GetNode()->SetActive(false);
    Close();
}

void CUIPowerSavingMode::Close() {
    if (!IsOpen) return;
    CRepeatBattleManager::SetSleepModeEnd();
    CRepeatBattleManager::SetDevicePref(CRepeatBattleManager::KEY_SHOW_SLEEP_MODE, 0);
    // The close tween is "Close" of the root's player; the sound comes with `OnClose`.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
    // The timer counts again from now.
    if (CRepeatBattleManager::IsRepeatBattle) CRepeatBattleManager::SetStartCheckSleep();
}

void CUIPowerSavingMode::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUIPowerSavingMode::ChangeRootUI(Handle<Node> parent) {
    if (!parent) return;
    GetNode()->SetParent(parent, false);
    const Handle<RectTransform> rect = GetRect();
    // Corner anchors together with the zero size delta below make the rect match its parent.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale({1, 1, 1});
    rect->SetSizeDelta({0, 0});
}
