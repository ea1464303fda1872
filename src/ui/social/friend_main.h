/*
 * Declares the friends window, the two list views it uses and the cells of each. A cell reports a
 * click or a long press by its data index; its view holds the data, checks the index and calls a
 * handler that the window has set, so requests and messages stay in the window. The static
 * functions hold the rules for waiting, searching, sorting and saving apart from the widgets.
 * Widget handles are named in REFLECT, whereas the state of a visit, such as the picks and the
 * refresh times, is not.
 */
#pragma once

#include "data/enums/character_enums.h"
#include "features/friends/friends.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <map>
#include <vector>

class CFilterResult;
class CUIButton;
class CUICharacterThumbnail;
class CUIToggle;
class CUIToggleGroup;
class CUIUserFrameItem;
class InputField;
class RectTransform;
class Text;

/// A user in one of the friend lists, with the buttons of that list.
class CUIFriendListScrollCell : public CUIReuseCell<Shared<CFriendData>> {
public:
    void UpdateContent(const Shared<CFriendData>& entry) override;
    void Release() override;

    // These take the cell's index, not the user. CUIFriendListScrollView fills them in
    // InitializeCell and turns the index into an entry.
    std::function<void(int)> OnClickDeleteAction, OnClickSendAction, OnClickReceiveAction, OnClickAddRequestAction,
        OnClickCancelRequestAction, OnClickAcceptAction, OnClickRejectAction;

private:
    // DataIndex is read at the click, so a cell that has moved on to another user reports the new
    // one. An action left empty is skipped, as calling an empty std::function would throw.
    void Fire(const std::function<void(int)>& action) const {
        if (action) action(DataIndex);
    }
    void OnClickDelete() { Fire(OnClickDeleteAction); }
    void OnClickSend() { Fire(OnClickSendAction); }
    void OnClickReceive() { Fire(OnClickReceiveAction); }
    void OnClickAddRequest() { Fire(OnClickAddRequestAction); }
    void OnClickCancelRequest() { Fire(OnClickCancelRequestAction); }
    void OnClickAccept() { Fire(OnClickAcceptAction); }
    void OnClickReject() { Fire(OnClickRejectAction); }

    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserLevelText;
    Handle<Text> m_UserNameText;
    Handle<Text> m_LastConnectTimeText;
    Handle<CUIButton> m_SendButton;
    Handle<CUIButton> m_ReceiveButton;
    // Indexed by the number of the entry's FriendType, so the order in the layout must match that
    // enum.
    std::vector<Handle<Node>> m_FriendTypeObjs;
    Handle<RectTransform> m_CharacterRectTransform;  ///< Where the user's picture stands in the row.
    Shared<CFriendData> m_CurrentFriendData;

    REFLECT(CUIFriendListScrollCell, m_UserFrameItem, m_UserLevelText, m_UserNameText, m_LastConnectTimeText,
            m_SendButton, m_ReceiveButton, m_FriendTypeObjs, Optional(m_CharacterRectTransform), OnClickDelete,
            OnClickSend, OnClickReceive, OnClickAddRequest, OnClickCancelRequest, OnClickAccept, OnClickReject)
};

// Sits between cell and window: it receives an index from the cell and passes on the entry at that
// place. The window sets the handlers in Open.
class CUIFriendListScrollView : public CUIReuseScrollView<Shared<CFriendData>> {
public:
    using Action = std::function<void(const Shared<CFriendData>&)>;
    Action OnClickDelete, OnClickSend, OnClickReceive, OnClickAddRequest, OnClickCancelRequest, OnClickAccept,
        OnClickReject;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CFriendData>>> cell) override;

    REFLECT(CUIFriendListScrollView)
};

/// One of the player's heroes of an element, to lend as the supporter of that element.
/// Held, it hands its character to the list's `OnLongPressAction` once.
class CUICharacterDetailScrollCell : public CUIReuseCell<int64_t>, public IReuseCellSelect, public IReuseCellPress {
public:
    void UpdateContent(const int64_t& characterUID) override;
    void UpdateSelection() override;
    void Release() override;

    void OnPointerDown(const PointerEvent&) override { LongPressStart(m_LongPressDelay, true, true); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

private:
    void ShowBattlePower(bool shown);

    // The hold time handed to LongPressStart; a release before it ends goes to LongPressEnd.
    float m_LongPressDelay = 0.5f;
    Handle<Node> m_ThumbnailParent;
    Handle<Text> m_NameText;
    Handle<Text> m_SubNameText;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_DimObj;
    Handle<Node> m_SelectObj;
    // Empty until the first UpdateContent and again after Release.
    Handle<CUICharacterThumbnail> m_Thumbnail;

    // The optional fields may be missing from a layout, which is why m_SubNameText is tested
    // before use. The others are used without a test, so a layout has to supply them.
    REFLECT(CUICharacterDetailScrollCell, m_ThumbnailParent, m_NameText, Optional(m_SubNameText), m_BattlePowerText,
            Optional(m_DimObj), m_SelectObj)
};

class CUICharacterDetailScrollView : public CUIReuseScrollView<int64_t> {
public:
    /// The selection becomes exactly these.
    void AddSelectedCharacter(const std::vector<int64_t>& ids);

    // The UIDs to mark as selected. Written directly, it does not redraw the cells by itself, so a
    // SetData has to follow; otherwise use AddSelectedCharacter. The window puts in one UID at
    // most, as an element has one supporter.
    std::vector<int64_t> m_SelectedItems;
    std::function<void(int64_t characterUID)> OnLongPressAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<int64_t>> cell) override;

    REFLECT(CUICharacterDetailScrollView)
};

/// The friends: the list, search and recommendations, the requests both ways, and the player's own supporters.
class CUIFriendMain : public CUIWindow {
public:
    // The numbers are also the indices of the tab toggles, since OnClickTab casts one to the
    // other. SUPPORTER has to keep the highest value because Open uses it as the upper limit.
    REFLECT_NESTED_ENUM(FRIEND_TAB_TYPE, int, LIST = 0, SEARCH = 1, REQUEST = 2, RESPONSE = 3, SUPPORTER = 4)

    static constexpr double RESPONSE_REFRESH = 20, LIST_REFRESH = 60, REQUEST_REFRESH = 30, SEARCH_SPACING = 3;

    // Can be called for each opening; a tab out of range shows the list, and both sort toggles
    // start switched off.
    void Open(FRIEND_TAB_TYPE tab);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Friend"; }

    FRIEND_TAB_TYPE CurrentTab() const { return m_eCurrentTabType; }
    /// Whether fewer than `seconds` of real time have passed since `time`; a time never set lets the request through.
    static bool IsWaitRequest(double time, double seconds, double now);
    /// Whether a typed name is long enough to search for: more than one character, whatever its script.
    static bool IsSearchable(std::string_view name);
    /// The friends in the order that the sort toggles ask for.
    static std::vector<Shared<CFriendData>> Sorted(std::vector<Shared<CFriendData>> friends, bool byDay, bool byLevel);
    /// The records that a save sends, or none when nothing changed.
    static std::vector<WSMySupporterData> SupporterChanges(
        const std::vector<std::pair<CHARACTER_ELEMENT_TYPE, int64_t>>& chosen);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OnClickTab(int index);
    void SetPage(FRIEND_TAB_TYPE tab);
    // Start this through RefreshScrollView and not directly, so that m_ListRoutine holds it and a
    // newer run or OnClose can stop it. Two at once could fill the same list for different tabs.
    Routine SetFriendList(FRIEND_TAB_TYPE tab, bool reset);
    void RefreshScrollView(bool reset);
    void ShowFriends(bool reset);
    void OnClickFriend(const Shared<CFriendData>& entry);
    Routine FriendDelete(Shared<CFriendData> entry);
    Routine FriendSend(Shared<CFriendData> entry);
    Routine FriendReceive(Shared<CFriendData> entry);
    Routine FriendAddRequest(Shared<CFriendData> entry);
    Routine FriendCancelRequest(Shared<CFriendData> entry);
    Routine FriendAccept(Shared<CFriendData> entry);
    Routine FriendReject(Shared<CFriendData> entry);
    Routine OnClickReceiveSendAll();
    void OnFriendSearchInputEnd(std::string text);
    void OnFriendSearchSubmit();
    // An empty name asks for recommendations instead of a user, under the same spacing as a typed
    // search.
    void OnClickRefreshRecommend() { Run(FindFriend("")); }
    Routine FindFriend(std::string name);
    void OnClickDayFillter();
    void OnClickLevelFillter();
    Routine OpenProfile(int64_t uid);

    // The supporter tab
    void SetSupporterPage();
    void SetSupporterList(CHARACTER_ELEMENT_TYPE element);
    // The first click on an element shows its heroes, the next one empties its slot.
    void OnClickSupporterSlot(int element);
    void OnClickCharacter(const int64_t& characterUID);
    void OnPressCharacter(int64_t characterUID);
    void OnClickFilter();
    void ShowSupporterThumbnail(CHARACTER_ELEMENT_TYPE element, int64_t characterUID);
    // Called when the supporter tab is left and when the window closes, so picks need no button of
    // their own to be saved.
    void SaveSupporter();

    Handle<Node> m_RootMain;
    Handle<Node> m_ListLayoutGroup;
    Handle<CUIFriendListScrollView> m_ScrollView;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Text> m_FriendListText;
    Handle<Text> m_FriendCountText;
    Handle<Node> m_FriendCountIcon;
    Handle<Node> m_SendCountIcon;
    Handle<Text> m_FriendEmptyText;
    Handle<Text> m_FriendPointMaxLimitText;
    Handle<Node> m_FriendListBottomObj;
    Handle<InputField> m_SearchInputField;
    Handle<Node> m_SearchFriendObj;
    Handle<Node> m_SendRecieveButton;
    Handle<Node> m_RefreshButton;
    Handle<Node> m_ResponseRedDotObject;
    Handle<Node> m_BottomObj;
    Handle<CUIToggle> m_DayFillterToggle;
    Handle<CUIToggle> m_LevelFillterToggle;
    Handle<Node> m_RootSupporter;
    Handle<Text> m_SupporterEmptyText;
    Handle<CUIToggleGroup> m_SupportToggleGroup;
    Handle<CUICharacterDetailScrollView> m_SupporterScrollView;
    std::vector<Handle<Node>> m_SupporterThumbnailParents;
    Handle<Node> m_FilterOnObject;

    bool m_isInit = false;
    FRIEND_TAB_TYPE m_eCurrentTabType = FRIEND_TAB_TYPE::LIST;
    // Tells a click that changes the element from one that empties the slot, so SetSupporterList
    // must update it whenever it shows another list.
    CHARACTER_ELEMENT_TYPE m_eCurrentSupporterType = CHARACTER_ELEMENT_TYPE::CET_FIRE;
    std::vector<Handle<CUIToggle>> m_SupportToggles;                             ///< By element.
    std::vector<std::pair<CHARACTER_ELEMENT_TYPE, int64_t>> m_TempSupporterDic;  ///< In the order chosen; 0 empties.
    // By element, like the parents; it grows to their number when the first slot is shown, and a
    // slot that never had a supporter holds an empty handle.
    std::vector<Handle<CUICharacterThumbnail>> m_SupporterThumbnails;
    std::string m_InputString;
    // When each kind of request was last started, in real seconds, with 0 for never. They are
    // stamped before the answer comes, so a failed request also counts towards the wait. OnClose
    // sets them back to 0.
    double m_ListRefreshTime = 0, m_SearchRefreshTime = 0, m_RequestRefreshTime = 0, m_ResponseRefreshTime = 0;
    // The list routine started last, kept so that it can be stopped.
    RoutineHandle m_ListRoutine;
    // Made by the first supporter list of a visit and dropped by OnClose, so a filter lasts until
    // the window closes.
    Shared<CFilterResult> m_FilterResult;

    REFLECT(CUIFriendMain, m_RootMain, m_ListLayoutGroup, m_ScrollView, m_ToggleGroup, m_FriendListText,
            m_FriendCountText, m_FriendCountIcon, m_SendCountIcon, m_FriendEmptyText, m_FriendPointMaxLimitText,
            m_FriendListBottomObj, m_SearchInputField, m_SearchFriendObj, m_SendRecieveButton, m_RefreshButton,
            m_ResponseRedDotObject, m_BottomObj, m_DayFillterToggle, m_LevelFillterToggle, m_RootSupporter,
            m_SupporterEmptyText, m_SupportToggleGroup, m_SupporterScrollView, m_SupporterThumbnailParents,
            m_FilterOnObject, OnClickReceiveSendAll, OnFriendSearchInputEnd, OnFriendSearchSubmit,
            OnClickRefreshRecommend, OnClickDayFillter, OnClickLevelFillter, OnClickFilter)
};
