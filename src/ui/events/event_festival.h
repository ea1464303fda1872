/*
 * Declares the festival window and the four pages it switches between. Each page joins an existing
 * event page, or a plain behaviour in the shop's case, to one small interface, through which the
 * window closes and releases it and hands it a change callback and the end time. The window owns
 * the choice of tab, the routines and the red dots, while the pages draw their own content.
 */
#pragma once

#include "engine/scene/routine.h"
#include "foundation/observer.h"
#include "ui/events/event_attendance_pages.h"
#include "ui/events/event_bingo.h"
#include "ui/events/event_global.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CUIGeneralShopCommonPageItem;
class CUIToggleGroup;
class Image;
class RawImage;
class RectTransform;
class Text;
class Texture;

/// A tab of the festival window.
class IAnniversaryFestivalItemInterface {
public:
    virtual ~IAnniversaryFestivalItemInterface() = default;
    // Called on all four tabs at each switch, so an implementation must accept being called while
    // its tab is closed.
    virtual void Close() = 0;
    virtual void Release() = 0;
    // The window passes in the refresh of this tab's red dot, to be called when the page's data
    // changes.
    virtual void SetOnChangeData(std::function<void()> onChange) = 0;
    virtual void SetRemainTime(DateTime end) = 0;
};

/// The festival's check-in, its slots moved along once the days pass the third.
class CUIAnniversaryFestivalAttend : public CUIEventAttendanceItem, public IAnniversaryFestivalItemInterface {
public:
    // The inherited page has a Close of its own, but that does not fulfil the interface's pure
    // virtual one. Without this forwarding the class would stay abstract.
    void Close() override { CUIEventAttendanceItem::Close(); }
    void Release() override { CUIEventAttendanceItem::Release(); }
    void SetOnChangeData(std::function<void()> onChange) override {
        CUIEventAttendanceItem::SetOnChangeData(std::move(onChange));
    }
    // The check-in shows no end date, so the value is dropped.
    void SetRemainTime(DateTime) override {}
    void SetRewardSlotPos(int day);

private:
    // Optional in the layout, which is why SetRewardSlotPos tests it first.
    Handle<RectTransform> m_AttendanceRewardContentRectTransform;

    REFLECT(CUIAnniversaryFestivalAttend, Optional(m_AttendanceRewardContentRectTransform))
};

/// The board game as the festival's tab.
class CUIAnniversaryFestivalBoard : public CUIEventGlobal, public IAnniversaryFestivalItemInterface {
public:
    void Close() override;
    void Release() override { CUIEventGlobal::Release(); }
    void SetOnChangeData(std::function<void()> onChange) override { m_Action = std::move(onChange); }
    void SetRemainTime(DateTime) override {}
    // Opens the inherited back step to the window. False means the window must not go on with its
    // own back handling.
    bool BackStep() { return OnTopMenuBackStep(); }

    REFLECT(CUIAnniversaryFestivalBoard)
};

/// The bingo as the festival's tab.
class CUIAnniversaryFestivalBingo : public CUIEventBingo, public IAnniversaryFestivalItemInterface {
public:
    void Close() override;
    void Release() override { CUIEventBingo::Release(); }
    void SetOnChangeData(std::function<void()> onChange) override { m_Action = std::move(onChange); }
    void SetRemainTime(DateTime) override {}

    REFLECT(CUIAnniversaryFestivalBingo)
};

/// The festival's shop: its products, and how long they are sold.
class CUIAnniversaryFestivalShop : public Behaviour, public IAnniversaryFestivalItemInterface, public IEventHandler {
public:
    void Open();
    void Close() override;
    void Release() override;
    // The shop keeps no callback, so its own events do not refresh the red dot this way; the
    // window's NotiUpdate covers it.
    void SetOnChangeData(std::function<void()>) override {}
    void SetRemainTime(DateTime end) override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

private:
    void OpenProductPage();

    Handle<CUIGeneralShopCommonPageItem> m_CommonPageItem;
    Handle<Text> m_RemainTimeText;
    DateTime m_EndTime;
    // True exactly while the shop is registered for UI events, which keeps attaching and detaching
    // in pairs.
    bool m_bAttached = false;

    REFLECT(CUIAnniversaryFestivalShop, m_CommonPageItem, m_RemainTimeText)
};

/// The festival: its check-in, its board game, its bingo and its shop under one background, with a red dot on each
/// tab. It sends the player back to the lobby once the festival is over.
class CUIAnniversaryFestivalMain : public CUIWindow {
public:
    // The values double as indices into the toggles, m_NotiObjects and m_BGTextures, and the
    // window's range checks end at 3. A new or moved tab has to be changed in all of these.
    enum class MAIN_MENU { ATTEND = 0, BOARD = 1, BINGO = 2, SHOP = 3 };

    void Open(int tab);
    /// True between an opening that waits for the attendance answer and that answer.
    bool IsOpenPending() const { return m_bOpenPending; }
    // Opens the current tab again from scratch, which for the check-in includes its request.
    void RefreshUI();
    void OnToggle(int index);
    void NotiUpdate();
    void NotiUpdateAttend();
    void NotiUpdateBoard();
    void NotiUpdateBingo();
    void NotiUpdateShop();
    void CloseAllPage();
    MAIN_MENU CurrentTab() const { return m_eMainMenu; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void Release() override;
    bool OnTopMenuBackStep() override;

private:
    void SetAttendance(ATTENDANCE_TYPE type);
    void SetRewardBoard();
    void UpdateTopMenu(MAIN_MENU tab);
    void SetNoti(MAIN_MENU tab, bool on);
    Routine CoAttendance(Shared<CAttendanceData> track, TotalEventEntry entry);
    Routine CoTimeChecker();
    Routine CoFestivalOver();

    Handle<CUIAnniversaryFestivalAttend> m_Attend;
    Handle<CUIAnniversaryFestivalBoard> m_Board;
    Handle<CUIAnniversaryFestivalBingo> m_Bingo;
    Handle<CUIAnniversaryFestivalShop> m_Shop;
    Handle<CUIToggleGroup> m_MainToggleGroup;
    std::vector<Handle<Node>> m_NotiObjects;
    Handle<RawImage> m_BGImage;
    std::vector<std::string> m_BGTextures;
    // The backdrop load in progress, kept so that the next switch can stop it.
    RoutineHandle m_CoBackground;
    Handle<Image> m_Dim;
    // Borrowed pointers to the four pages above, filled in OnAwake; the list is empty before that.
    std::vector<IAnniversaryFestivalItemInterface*> m_AllItems;
    MAIN_MENU m_eMainMenu = MAIN_MENU::ATTEND;
    // The tab asked for in Open, still unchecked; OnOpen limits it to 0 to 3 and stores the result
    // in m_eMainMenu.
    int m_nValue = 0;
    bool m_bOpenPending = false;
    // Held so that a new switch to the check-in, or the closing of the window, can stop the
    // running one.
    RoutineHandle m_CoAttendance;
    RoutineHandle m_CoTimmeChecker;

    REFLECT(CUIAnniversaryFestivalMain, m_Attend, m_Board, m_Bingo, m_Shop, m_MainToggleGroup, m_NotiObjects, m_BGImage,
            m_BGTextures, m_Dim, OnToggle)
};
