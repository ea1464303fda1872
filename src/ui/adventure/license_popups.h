#pragma once

#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>

class Image;
class RawImage;
class Text;
struct CUserNickNameTemplet;

/// One title of the title window.
struct CAdventureLicenseTitleSelectScrollData {
    int m_nSelectedID = 0;
    Row<CUserNickNameTemplet> m_Templet;
    std::function<void(const CAdventureLicenseTitleSelectScrollData&)> m_OnClick;
    bool m_bHave = false;
};

class CUIAdventureLicenseTitleSelectScrollCell : public CUIReuseCell<CAdventureLicenseTitleSelectScrollData> {
public:
    void UpdateContent(const CAdventureLicenseTitleSelectScrollData& data) override;

private:
    void OnClickSelect();
    void OnClickUnSelect();

    CAdventureLicenseTitleSelectScrollData m_Data;
    Handle<Text> m_NameText;
    Handle<Text> m_DescText;
    Handle<Text> m_BuffText;
    Handle<Node> m_SelectedMark;
    Handle<Node> m_EnableMark;
    Handle<Node> m_DisableMark;

    REFLECT(CUIAdventureLicenseTitleSelectScrollCell, m_NameText, m_DescText, m_BuffText, m_SelectedMark, m_EnableMark,
            m_DisableMark, OnClickSelect, OnClickUnSelect)
};

class CUIAdventureLicenseTitleSelectScrollView : public CUIReuseScrollView<CAdventureLicenseTitleSelectScrollData> {
    REFLECT(CUIAdventureLicenseTitleSelectScrollView)
};

/// Every title, owned ones first; the answer is the title chosen (0 for none), or nothing when the player cancels.
class CUIAdventureLicenseTitleSelectWindow : public PopupWindow, public IWindowResult<std::optional<int>> {
public:
    using CloseAction = std::function<void(Handle<CUIAdventureLicenseTitleSelectWindow>)>;

    /// `onClose` runs with the window when the player confirms or cancels, before it closes.
    Shared<WindowResult<std::optional<int>>> Open(CloseAction onClose = {});

    /// Whether the window was left with the confirm button.
    bool IsConfirmed() const { return m_bConfirm; }
    /// The title chosen in the window; 0 for none.
    int TempSelectID() const { return m_nTempSelectID; }

    /// Owned first, then those that expire, then (with `buffFirst`) those with a buff, then by id.
    static bool SortsBefore(const CAdventureLicenseTitleSelectScrollData& a,
                            const CAdventureLicenseTitleSelectScrollData& b, bool buffFirst);
    /// Once the server has taken the change: wears the title, with its buff.
    static void Wear(int titleID);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void InitScrollView(bool resetPosition);
    void OnClickSelect(const CAdventureLicenseTitleSelectScrollData& entry);
    void OnClickChangeSort();
    void OnClickConfirm();
    void OnClickCancel();

    /// Runs the close action once, with this window.
    void RunCloseAction();

    int m_nTempSelectID = 0;
    bool m_bConfirm = false;
    CloseAction m_OnClose;

    Handle<CUIAdventureLicenseTitleSelectScrollView> m_ScrollView;
    Handle<Node> m_SpecialEffObj;

    REFLECT(CUIAdventureLicenseTitleSelectWindow, m_ScrollView, m_SpecialEffObj, OnClickChangeSort, OnClickConfirm,
            OnClickCancel)
};

/// The licence has moved on to a rank-up challenge.
class CUIAdventureLicenseChallengeStartWindow : public PopupWindow {
public:
    void Open(int adventureID, std::function<void()> onClose);

protected:
    /// Draws the challenge that the window was given.
    void OnOpen() override;
    void OnClose() override;

private:
    void OnClickClose() { Close(); }

    int m_nAdventureLicenseID = 0;
    std::function<void()> m_OnClose;
    Handle<RawImage> m_Icon;
    Handle<Text> m_Text;

    REFLECT(CUIAdventureLicenseChallengeStartWindow, m_Icon, m_Text, OnClickClose)
};

/// The licence has moved on to a new grade.
class CUIAdventureLicenseGradeUpWindow : public PopupWindow {
public:
    void Open(int oldAdventureID, int newAdventureID, std::function<void()> onClose);

protected:
    /// Draws the two grades that the window was given.
    void OnOpen() override;
    void OnClose() override;

private:
    void OnClickClose() { Close(); }

    int m_nOldAdventureLicenseID = 0;
    int m_nNewAdventureLicenseID = 0;
    std::function<void()> m_OnClose;
    Handle<RawImage> m_OldIcon;
    Handle<Text> m_OldNameText;
    Handle<RawImage> m_NewIcon;
    Handle<Text> m_NewNameText;

    REFLECT(CUIAdventureLicenseGradeUpWindow, m_OldIcon, m_OldNameText, m_NewIcon, m_NewNameText, OnClickClose)
};

/// A new licence level, shown by the battle's result.
class CUIAdventureLicenseLevelUpWindow : public PopupWindow, public IWindowResult<> {
public:
    /// `onClose` runs when the player closes the announcement, before the window goes.
    Shared<WindowResult<>> Open(std::function<void()> onClose = {});

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    void OnClickClose();

    Handle<RawImage> m_Icon;
    Handle<Text> m_LevelText;
    std::function<void()> m_OnClose;

    REFLECT(CUIAdventureLicenseLevelUpWindow, m_Icon, m_LevelText, OnClickClose)
};
