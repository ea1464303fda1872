#pragma once

#include "base/date_time.h"
#include "data/enums/item_kind_enums.h"
#include "ui/lists/reuse_scroll_view.h"

#include <optional>
#include <string>
#include <vector>

class CUIText;
class CUIToggle;
class CUIToggleGroup;
class Image;
class Text;
class ToggleGroup;
struct CUserFrameData;

struct SSimpleTabData {
    int ID = 0;
    std::string Name;
};

/// A crafting tab: the craft type it chooses and its name, a text key or the words themselves.
struct STabData {
    ITEM_CRAFT_TYPE CraftType{};
    std::string Name;

    bool operator==(const STabData&) const = default;
    REFLECT(STabData, CraftType, Name)
};

/// A scrolling row of named tabs, each a toggle of one shared group; the index of a tab's toggle is its ID.
class CUISimpleScrollView : public CUIReuseScrollView<SSimpleTabData> {
public:
    using CUIReuseScrollView::SetData;

    /// `onTab` hears the ID of the tab switched on.
    void InitToggleGroup(std::function<void(int id)> onTab);
    /// Leaves no tab on until `SelectTab`.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    /// An ID that no tab has keeps the tab that was on.
    void SelectTab(int id);

    int CurrentSelectedIndex() const { return m_CurrentSelectedIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<SSimpleTabData>> cell) override;

private:
    Handle<CUIToggleGroup> m_TabToggleGroup;
    int m_CurrentSelectedIndex = -1;

    REFLECT(CUISimpleScrollView, m_TabToggleGroup)
};

class CUISimpleScrollCell : public CUIReuseCell<SSimpleTabData> {
public:
    void Initialize() override;
    void UpdateContent(const SSimpleTabData& tab) override;

    /// Whether a tab's red dot shows; without one, none does.
    std::function<bool(int id)> IsRedDot;

private:
    Handle<CUIToggle> m_Toggle;
    Handle<Text> m_TabNameText;
    Handle<Node> m_RedDotObj;

    REFLECT(CUISimpleScrollCell, m_Toggle, m_TabNameText, Optional(m_RedDotObj))
};

/// Plain strings, of which one is chosen: server names, or the years, months and days of a date.
class CUIStringScrollView : public CUIReuseScrollView<std::string> {
public:
    std::optional<std::string> CurrentSelected() const;
    /// A string that is not listed keeps the choice.
    void SelectCell(const std::string& text);

    int CurrentSelectIndex() const { return m_CurrentSelectIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<std::string>> cell) override;

private:
    int m_CurrentSelectIndex = -1;

    REFLECT(CUIStringScrollView)
};

/// One line of a `CUIStringScrollView`, marked while it is chosen.
class CUIStringScrollCell : public CUIReuseCell<std::string>, public IReuseCellSelect {
public:
    void UpdateContent(const std::string& text) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_Text;
    Handle<Node> m_SelectObject;

    REFLECT(CUIStringScrollCell, m_Text, Optional(m_SelectObject))
};

/// The crafting window's tabs.
class CUICommonTabScrollView : public CUIReuseScrollView<STabData> {
public:
    using CUIReuseScrollView::SetData;

    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    /// A tab that is not listed leaves none selected.
    void SelectTab(const STabData& tab);
    /// Selects it and brings it to the middle of the view at once.
    void MoveAndSelectTab(const STabData& tab);

    int CurrentSelectedIndex() const { return m_CurrentSelectedIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<STabData>> cell) override;

private:
    int m_CurrentSelectedIndex = -1;

    REFLECT(CUICommonTabScrollView)
};

/// One tab of a crafting list: its name, and a mark while it is selected.
class CUICommonTabScrollCell : public CUIReuseCell<STabData>, public IReuseCellSelect {
public:
    void UpdateContent(const STabData& tab) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_TabNameText;
    Handle<Node> m_SelectObject;

    REFLECT(CUICommonTabScrollCell, m_TabNameText, Optional(m_SelectObject))
};

/// A single tab button with a name, a red dot and a lock, for tab bars that code builds.
class CUITabMenuItem : public CanvasBehaviour {
public:
    void Set(int id, const std::string& text, Handle<ToggleGroup> group);
    void SetRedDotActive(bool active);
    void SetLock(bool locked);

    int ID() const { return m_ID; }

private:
    std::vector<Handle<CUIText>> m_TabNameTexts;
    Handle<Node> m_RedDotObject;
    Handle<Node> m_LockObject;
    Handle<CUIToggle> m_Toggle;
    int m_ID = 0;

    REFLECT(CUITabMenuItem, m_TabNameTexts, m_RedDotObject, Optional(m_LockObject), m_Toggle)
};

/// The profile frames of the frame picker; the one in use is marked.
class CUIUserFrameScrollView : public CUIReuseScrollView<Shared<CUserFrameData>> {
public:
    /// The ID of the frame in use.
    int m_SelectedItem = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUserFrameData>>> cell) override;

    REFLECT(CUIUserFrameScrollView)
};

/// A frame: its picture, a lock on one the player lacks, and the time left on one that expires (or that it is over).
/// A tap on a locked frame tells how to obtain it.
class CUIUserFrameScrollCell : public CUIReuseCell<Shared<CUserFrameData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CUserFrameData>& frame) override;
    void UpdateSelection() override;
    void OnCellClick() override;

    /// The time line under a frame: empty unless the player's frame expires, then the time left or that it is over.
    static std::string RemainText(const CUserFrameData& frame, DateTime now);

private:
    Handle<Node> m_NormalObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_LockObject;
    Handle<Image> m_FrameImage;
    Handle<Text> m_RemainTimeText;
    Shared<CUserFrameData> m_Data;

    REFLECT(CUIUserFrameScrollCell, m_NormalObject, m_SelectObject, m_LockObject, m_FrameImage, m_RemainTimeText)
};
