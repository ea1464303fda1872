#pragma once

#include "features/events/rhythm.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class Image;
class Text;

/// The best score, longest combo and grade of each difficulty.
class CUIRhythmGameBestRecordPopup : public PopupWindow {
public:
    static constexpr std::string_view EMPTY_RECORD_TEXT = "-";

    struct RecordRow {
        RHYTHM_DIFFICULTY m_eDifficulty = RHYTHM_DIFFICULTY::EASY;
        Handle<Text> m_BestScoreText;
        Handle<Text> m_MaxComboText;
        Handle<Node> m_GradeFailObject;
        Handle<Node> m_GradeSuccessObject;
        Handle<Node> m_GradePerfectObject;

        REFLECT(RecordRow, m_eDifficulty, Optional(m_BestScoreText), Optional(m_MaxComboText),
                Optional(m_GradeFailObject), Optional(m_GradeSuccessObject), Optional(m_GradePerfectObject))
    };

    void Open() { OpenUI(false); }

    std::vector<RecordRow> m_RecordRows;

protected:
    void OnOpen() override;

private:
    static void FillRow(const RecordRow& row, const CEventGameData_Rhythm* rhythm);

    REFLECT(CUIRhythmGameBestRecordPopup, Optional(m_RecordRows))
};

/// One daily play-count reward: what it pays and whether it is still to play for, ready or taken.
class CUIRhythmGameDailyRewardSlot : public Behaviour {
public:
    static constexpr auto BUTTON_KEY_RECEIVE = "SYS_RECEIVE_BTN";
    static constexpr auto BUTTON_KEY_DONE = "SYS_COMPLETED";
    static constexpr auto BUTTON_KEY_PROGRESS = "SYS_INPROGRESS";

    void SetData(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onReceive);
    void OnClickReceive();

    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<CUIButton> m_ReceiveButton;
    Handle<Text> m_ReceiveText;
    Handle<Text> m_GoalText;
    Handle<Node> m_RedDotObject;

private:
    Shared<CMissionTaskData> m_Data;
    std::function<void(Shared<CMissionTaskData>)> m_OnClickReceiveAction;

    REFLECT(CUIRhythmGameDailyRewardSlot, Optional(m_RewardSlots), m_ReceiveButton, Optional(m_ReceiveText),
            Optional(m_GoalText), Optional(m_RedDotObject), OnClickReceive)
};

/// The day's play-count rewards; also the claim of every ready one that the play window makes on its own.
class CUIRhythmGameDailyRewardPopup : public PopupWindow {
public:
    void Open(std::function<void()> onClose);
    /// Claims every reward that is ready in one request; false, and `onDone` never runs, when none is.
    static bool ReceiveIfReceivable(std::function<void()> onDone);
    static void RequestReward(std::vector<int> taskIDs, std::function<void()> onAnswer,
                              std::function<void()> onRewardClosed);

    std::vector<Handle<CUIRhythmGameDailyRewardSlot>> m_Slots;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateUI();
    void OnClickSlotReceive(Shared<CMissionTaskData> task);
    static Routine CoRequestReward(std::vector<int> taskIDs, std::function<void()> onAnswer,
                                   std::function<void()> onRewardClosed);

    std::function<void()> m_OnCloseAction;

    REFLECT(CUIRhythmGameDailyRewardPopup, Optional(m_Slots))
};
