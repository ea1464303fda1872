/*
 * Declares the practice battle window, its two lists with their cells, the popup that picks the
 * extra buffs, and the rules that gather both kinds of rows. Entries are shared between the
 * window's lists, the scroll view and the cells, so one boss is the same object in all of them.
 * The window owns the choice of boss and the popup the choice of buff until it is confirmed. Each
 * scroll view holds a copy of the selection to answer its cells.
 */
#pragma once

#include "data/dungeons/challenge_records.h"
#include "data/enums/menu_enums.h"
#include "data/table.h"
#include "player/contents/singularity.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>
#include <vector>

class CUIButton;
class CUIFaceIcon;
class CUIToggleGroup;
class Image;
class RawImage;
class Text;

using MockBattleEntry = Shared<CSingularityMockBattleData>;

namespace SingularityRules {
/// One entry for each boss group, from its row of the smallest id, ordered by boss group; groups without a boss are
/// left out.
std::vector<MockBattleEntry> MockBattleBosses();
/// Each buff group once, by its first row in table order.
std::vector<Row<CSingularityBossRankBuffTemplet>> ExtraBuffGroups();
}  // namespace SingularityRules

/// One boss of the practice list, with its element and the way to its extra buffs.
class CUISingularityMockBattleScrollCell : public CUIReuseCell<MockBattleEntry>, public IReuseCellSelect {
public:
    void Initialize() override;
    void UpdateContent(const MockBattleEntry& entry) override;
    void Release() override;
    void UpdateSelection() override;
    void OnClickExBuffButton();
    void OnClickBossInfoButton();

    // Set by the scroll view as it prepares the cell; a click without it does nothing.
    std::function<void(const MockBattleEntry&)> OnClickExBuffAction;

private:
    Handle<RawImage> m_BannerImage;
    Handle<Text> m_BossNameText;
    std::vector<Handle<Node>> m_ElementObjects;
    // May be bound or found by Initialize among the element objects, and may still be null after
    // that.
    Handle<Image> m_ElementImage;
    Handle<Node> m_SelectObject;
    /// The boss's bust, as the singularity's boss banners show it.
    Handle<RectTransform> m_BossPictureRoot;
    // Made while the cell is filled and given back in Release, so it is not among the bound fields
    // below.
    Handle<CUIFaceIcon> m_BossPicture;
    // Null while the cell is empty; the click handlers and the selection mark test it.
    MockBattleEntry m_Data;

    // The fields marked optional are the ones that the code tests before use. The other single
    // handles are used without a test and must be bound.
    REFLECT(CUISingularityMockBattleScrollCell, Optional(m_BannerImage), m_BossNameText, m_ElementObjects,
            Optional(m_ElementImage), m_SelectObject, Optional(m_BossPictureRoot), OnClickExBuffButton,
            OnClickBossInfoButton)
};

// Answers its cells whether they are selected and passes their buff clicks on to the window.
class CUISingularityMockBattleScrollView : public CUIReuseScrollView<MockBattleEntry> {
public:
    void SetSelectedBoss(MockBattleEntry boss);
    bool IsSelectedBoss(int index) const;
    void Release() override;

    std::function<void(const MockBattleEntry&)> OnClickExBuffAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<MockBattleEntry>> cell) override;

private:
    // Kept as the entry and not as an index, because filtering moves bosses: one at index 6 among
    // all elements may stand at 1 under its own.
    MockBattleEntry m_SelectedBoss;

    REFLECT(CUISingularityMockBattleScrollView)
};

/// One buff group that the boss may carry.
class CUISingularityEXBuffScrollCell : public CUIReuseCell<Row<CSingularityBossRankBuffTemplet>>,
                                       public IReuseCellSelect {
public:
    void UpdateContent(const Row<CSingularityBossRankBuffTemplet>& row) override;
    void Release() override;
    void UpdateSelection() override;

private:
    Handle<Text> m_DescText;
    Handle<Node> m_CheckObject;
    Row<CSingularityBossRankBuffTemplet> m_Data;

    REFLECT(CUISingularityEXBuffScrollCell, m_DescText, m_CheckObject)
};

// Marks by group id, so it needs no row to know what is selected.
class CUISingularityEXBuffScrollView : public CUIReuseScrollView<Row<CSingularityBossRankBuffTemplet>> {
public:
    void SetSelectedBuff(int groupID);
    bool IsSelectedBuff(int index) const;

    // The popup writes this directly before it fills the list, and goes through SetSelectedBuff
    // once the cells are there.
    int m_nSelectedGroupID = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<Row<CSingularityBossRankBuffTemplet>>> cell) override;

    REFLECT(CUISingularityEXBuffScrollView)
};

/// The choice of the buffs that the practised boss carries from the higher grades on.
class CUISingularitySelectEXBuff : public Behaviour {
public:
    void Open(int groupID);
    void BuildBuffList(int groupID);
    void OnClickBuff(const Row<CSingularityBossRankBuffTemplet>& row);
    void OnClickConfirm();
    // Leaves the player's earlier pick as it was, since OnClickConfirm alone stores a new one.
    void OnClickCancel() { Close(); }
    void Close();
    // The node's active state is the only record of whether the popup is open.
    bool IsShown() const { return GetNode()->IsActive(); }

private:
    Handle<CUISingularityEXBuffScrollView> m_BuffScrollView;
    Handle<CUIButton> m_ConfirmButton;
    std::vector<Row<CSingularityBossRankBuffTemplet>> m_BuffList;
    std::set<int> m_GroupIDSet;
    // While the popup is open this is null only if there are no buff groups; the confirm button
    // follows it.
    Row<CSingularityBossRankBuffTemplet> m_SelectedBuff;

    REFLECT(CUISingularitySelectEXBuff, m_BuffScrollView, m_ConfirmButton, OnClickConfirm, OnClickCancel)
};

/// The practice against any boss of the singularity, in or out of the season's battle days.
class CUISingularityMockBattle : public CUIWindow {
public:
    static constexpr int ALL_ELEMENT_TAB_INDEX = 0;
    // Tab numbers stand one above element numbers, so tab 1 shows element 0.
    static constexpr int FIRST_ELEMENT_TAB_INDEX = 1;

    void Open() { Open(MENU_STATE::MONADGATE_SINGULARITY); }
    void Open(MENU_STATE returnMenu);
    void BuildBossList();
    void FilterBossList(int element);
    void OnClickElementTab(int index);
    void OnClickBoss(const MockBattleEntry& entry);
    void OnClickExBuff(const MockBattleEntry& entry);
    void OnClickConfirm();
    void OnClickCancel();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void Release() override;

    // The reference shows the live list, whose content changes with each tab click and is emptied
    // on release.
    const std::vector<MockBattleEntry>& FilteredBosses() const { return m_FilteredBossList; }
    // Null before the first opening, after release, and when the filter leaves no boss.
    const MockBattleEntry& SelectedBoss() const { return m_SelectedBoss; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowSelection();

    Handle<CUIToggleGroup> m_ElementToggleGroup;
    Handle<CUISingularityMockBattleScrollView> m_BossScrollView;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CUISingularitySelectEXBuff> m_SelectEXBuffPopup;
    // Read from the tables once for each opening; the filtered list is drawn from it.
    std::vector<MockBattleEntry> m_BossList;
    std::vector<MockBattleEntry> m_FilteredBossList;
    MockBattleEntry m_SelectedBoss;
    Subscription m_ElementTabClick;
    // The boss group that the player's buff pick was made for. It outlasts a closing, which does
    // no harm to the pairing because a cleared pick reads as none.
    int m_nEXBuffBossGroupID = 0;
    // Handed to the player's singularity state on confirming, so that it is known after this
    // window has closed.
    MENU_STATE m_eReturnMenu = MENU_STATE::MONADGATE_SINGULARITY;
    // Tells OnClose whether to clear the buff pick; false from a confirmed battle until the next
    // opening.
    bool m_bResetEXBuff = true;

    REFLECT(CUISingularityMockBattle, m_ElementToggleGroup, m_BossScrollView, m_ConfirmButton,
            Optional(m_SelectEXBuffPopup), OnClickConfirm, OnClickCancel)
};
