#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CDungeonData;
class CUIAdventureAreaStarRewardPopup;
class CUIAdventureDungeonInfoItem;
class Text;

/// One lesson of the tactics guide: its name and stars, a lock until the one before it is cleared, and the selection.
class CUIAdventureScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& dungeonID) override;
    void OnCellClick() override;
    void UpdateSelection() override;
    void ShowOpenEffect(std::function<void()> onEnd);
    void OnLockClick();
    void OnClickCell() { OnCellClick(); }

private:
    Routine CoOpenEffect(std::function<void()> onEnd);

    Row<CDungeonTemplet> m_DungeonTemplet;
    Shared<CDungeonData> m_DungeonData;

    Handle<Node> m_LockObject;
    Handle<Node> m_NormalObject;
    std::vector<Handle<Text>> m_DungeonNameTexts;
    std::vector<Handle<Node>> m_StarImages;
    std::vector<Handle<Node>> m_StarOnImages;
    Handle<Node> m_ScenarioObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_OpenEffect;

    REFLECT(CUIAdventureScrollCell, m_LockObject, m_NormalObject, m_DungeonNameTexts, m_StarImages, m_StarOnImages,
            m_ScenarioObject, m_SelectObject, m_OpenEffect, OnClickCell)
};

/// The lessons of the tactics guide, by dungeon id.
class CUIAdventureScrollView : public CUIReuseScrollView<int> {
public:
    int m_SelectID = 0;
    void ShowOpenEffect(int index, std::function<void()> onEnd);

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUIAdventureScrollView)
};

/// The tactics guide: its lessons as a list, the chosen lesson's panel and the guide's star rewards. A lesson that
/// has never been opened is still entered, on a record made here.
class CUIAdventureListMap : public CUIWindow {
public:
    void Open(int areaID, std::function<void(int)> onClose);

    void OnClickDungeonItem(int dungeonID);
    void OnClickEnter(Row<CDungeonTemplet> dungeon);
    void OnClickAreaStarReward();
    void UpdateAreaStarRewardRedDot();

    int SelectedDungeonID() const { return m_DungeonScrollView->m_SelectID; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OpenInfo(int dungeonID);
    Routine CoOpenEffect(int index);
    void UnlockInput();

    int m_nAreaID = 0;
    Row<CAreaTemplet> m_AreaTemplet;
    std::function<void(int)> m_OnClose;
    bool m_InputLocked = false;

    Handle<CUIAdventureDungeonInfoItem> m_DungeonInfoItem;
    Handle<CUIAdventureAreaStarRewardPopup> m_AreaStarRewardPopup;
    Handle<Node> m_AreaStarRewardRedDot;
    Handle<CUIAdventureScrollView> m_DungeonScrollView;

    REFLECT(CUIAdventureListMap, m_DungeonInfoItem, m_AreaStarRewardPopup, m_AreaStarRewardRedDot, m_DungeonScrollView,
            OnClickAreaStarReward)
};
