#pragma once

#include "features/events/rhythm.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIItemThumbnailSlot;
class Image;
class Sprite;
class Text;

/// What the two record popups share: an opening tween, and a closing one that the window waits for.
struct RhythmPopupTweens {
    static constexpr std::string_view OPEN_TWEEN_KEY = "Open";
    static constexpr std::string_view CLOSE_TWEEN_KEY = "Close";

    static void PlayOpen(const Handle<CTweenGroupPlayer>& player, bool& closing);
    /// False when there is no closing tween, and the window is to close at once.
    static bool PlayClose(const Handle<CTweenGroupPlayer>& player, bool& closing, std::function<void()> closed);
};

/// The best score, longest combo and grade of each difficulty.
class CUIRhythmGameBestRecordPopup : public PopupWindow {
public:
    static constexpr std::string_view EMPTY_RECORD_TEXT = "-";
    static constexpr std::string_view OPEN_TWEEN_KEY = RhythmPopupTweens::OPEN_TWEEN_KEY;
    static constexpr std::string_view CLOSE_TWEEN_KEY = RhythmPopupTweens::CLOSE_TWEEN_KEY;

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
    void Close() override;
    void OnClickClose() { Close(); }

    std::vector<RecordRow> m_RecordRows;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    static void FillRow(const RecordRow& row, const CEventGameData_Rhythm* rhythm);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_bClosing = false;

    REFLECT(CUIRhythmGameBestRecordPopup, Optional(m_RecordRows), Optional(m_TweenGroupPlayer), OnClickClose)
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
    Handle<CUIButton> m_Button;
    Handle<Image> m_ButtonImage;
    Handle<Text> m_ButtonText;
    Handle<Node> m_RedDotObject;
    Shared<Sprite> m_ProgressSprite;
    Shared<Sprite> m_ReceiveSprite;
    Shared<Sprite> m_DoneSprite;
    Color m_ProgressTextColor{1, 1, 1, 1};
    Color m_ReceiveTextColor{0, 0, 0, 0.8f};
    Color m_DoneTextColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 178 / 255.0f};

private:
    Shared<CMissionTaskData> m_Data;
    std::function<void(Shared<CMissionTaskData>)> m_OnClickReceiveAction;

    REFLECT(CUIRhythmGameDailyRewardSlot, Optional(m_RewardSlots), m_Button, Optional(m_ButtonImage),
            Optional(m_ButtonText), Optional(m_RedDotObject), Optional(m_ProgressSprite), Optional(m_ReceiveSprite),
            Optional(m_DoneSprite), m_ProgressTextColor, m_ReceiveTextColor, m_DoneTextColor, OnClickReceive)
};

/// The day's play-count rewards; also the claim of every ready one that the play window makes on its own.
class CUIRhythmGameDailyRewardPopup : public PopupWindow {
public:
    static constexpr std::string_view OPEN_TWEEN_KEY = RhythmPopupTweens::OPEN_TWEEN_KEY;
    static constexpr std::string_view CLOSE_TWEEN_KEY = RhythmPopupTweens::CLOSE_TWEEN_KEY;

    void Open(std::function<void()> onClose);
    void Close() override;
    void OnClickClose() { Close(); }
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

    std::function<void()> m_OnCloseAction;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_bClosing = false;

    REFLECT(CUIRhythmGameDailyRewardPopup, Optional(m_Slots), Optional(m_TweenGroupPlayer), OnClickClose)
};
