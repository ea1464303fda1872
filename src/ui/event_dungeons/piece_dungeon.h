#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "ui/character/character_detail.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>
#include <vector>

struct CRewardGroupTemplet;
class CCharacterData;
class CUIAdventureDungeonInfoItem;
class CUIButton;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Text;

namespace PieceDungeons {

/// The piece dungeon of an element's sub mode: the first of its line; null for none.
Row<CDungeonTemplet> DungeonOf(DUNGEON_SUB_MODE subMode);
/// The sub mode of the piece dungeon of a character's element; `DSM_NONE` for an unknown character.
DUNGEON_SUB_MODE SubModeOfCharacter(int characterID);
/// Characters of this basic star or more are the rare targets of a run.
constexpr int RareStar = 3;

}  // namespace PieceDungeons

/// One hero whose pieces a run can bring: the pieces held against those needed for the next star, dimmed at the
/// most that can be held, and checked when chosen.
class CUIPieceDungeonSelectScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& characterID) override;
    void UpdateSelection() override;
    void OnCellClick() override;
    void OnCellLongClick();

    bool IsMax() const { return m_bMax; }

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Text> m_HaveCountText;
    bool m_bMax = false;
    int m_nCharacterID = 0;

    REFLECT(CUIPieceDungeonSelectScrollCell, m_ItemThumbnailSlot, m_HaveCountText, OnCellLongClick)
};

/// The heroes of one kind of target, the chosen ones checked.
class CUIPieceDungeonSelectScrollView : public CUIReuseScrollView<int> {
public:
    void SetSelectItem(const std::vector<int>& ids);
    void ClearSelectItems();
    void Release() override;
    bool IsSelected(int characterID) const { return m_SelectedItems.contains(characterID); }

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    std::set<int> m_SelectedItems;

    REFLECT(CUIPieceDungeonSelectScrollView)
};

/// The heroes whose pieces one piece dungeon's runs bring: two rare targets at most and one normal one.
class CUIPieceDungeonSelectPopup : public PopupWindow {
public:
    void Open(int dungeonID, int rewardID, std::function<void()> onClose);

    void OnClickRarePiece(int characterID);
    void OnClickNormalPiece(int characterID);
    void OnClickConfirm();

    const std::vector<int>& RareTargets() const { return m_SelectRareCharacterIDList; }
    int NormalTarget() const { return m_nSelectNormalCharacterID; }

protected:
    void OnOpen() override;

private:
    void UpdateRarePieceSelectCountText();
    void UpdatNormalPieceSelectCountText();

    Handle<CUIPieceDungeonSelectScrollView> m_RareCharacterScrollView;
    Handle<CUIPieceDungeonSelectScrollView> m_NormalCharacterScrollView;
    Handle<Text> m_RarePieceSelectCountText;
    Handle<Text> m_NormalPieceSelectCountText;
    Handle<Text> m_UseEnterCountText;
    Handle<Text> m_RareEmptyText;
    Handle<CUIButton> m_ConfirmButton;

    std::vector<int> m_SelectRareCharacterIDList;
    int m_nSelectNormalCharacterID = 0;
    int m_nRareSelectMaxCount = 2;
    int m_nNormalSelectMaxCount = 1;
    int m_nDungeonID = 0;
    int m_nRewardID = 0;
    std::function<void()> m_OnClose;

    REFLECT(CUIPieceDungeonSelectPopup, m_RareCharacterScrollView, m_NormalCharacterScrollView,
            m_RarePieceSelectCountText, m_NormalPieceSelectCountText, m_UseEnterCountText, m_RareEmptyText,
            m_ConfirmButton, OnClickConfirm)
};

/// A chosen hero of the sweep's targets: the detail panel's name and element, with the pieces held against its next
/// star; a tap takes it out.
class CUICharacterDetailSelectPiece : public CUICharacterDetail {
public:
    /// Shows the hero, or hides the slot for none; a tap on the slot calls `onClick`.
    void Show(Shared<CCharacterData> character, std::function<void()> onClick);
    void SetData(const CCharacterData& character) override;
    void OnClick();

private:
    void UpdatePiece(const CCharacterData& character);

    Handle<CUIItemThumbnailSlot> m_PieceThumbnail;
    /// One object an element, in the element's order; the hero's own is shown.
    std::vector<Handle<Node>> m_ElementObjects;
    Handle<Text> m_PieceCount;
    std::function<void()> m_OnClick;

    REFLECT(CUICharacterDetailSelectPiece, m_PieceThumbnail, Optional(m_ElementObjects), Optional(m_PieceCount),
            OnClick)
};

/// The heroes whose pieces sweeps of the cleared piece dungeons bring, with a tab for all and one for each element.
class CUIPieceDungeonSweepSelectPopup : public PopupWindow {
public:
    static constexpr int RARE_SELECT_MAX_COUNT = 2;
    static constexpr int NORMAL_SELECT_MAX_COUNT = 1;

    void Open(std::function<void()> onClose);

    void OnClickTopTap(int index);
    void OnClickRarePiece(int characterID);
    void OnClickRareInfo(int index);
    void OnClickNormalPiece(int characterID);
    void OnClickConfirm();

    const std::vector<int>& RareTargets() const { return m_SelectRareCharacterIDList; }
    int NormalTarget() const { return m_nSelectNormalCharacterID; }
    /// The candidates now listed, in order.
    std::vector<int> RareCandidates() const;
    std::vector<int> NormalCandidates() const;

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void InitSelectedData();
    void UpdateCharList(bool autoChoose);
    Routine SetTabBack();
    void UpdatNormalPieceSelectCountText();
    void UpdateRarePieceSelectCountText();
    void UpdateUseEnterCountText();
    void UpdateRareSlot();
    void UpdateNormalSlot();

    Handle<CUIPieceDungeonSelectScrollView> m_RareCharacterScrollView;
    Handle<CUIPieceDungeonSelectScrollView> m_NormalCharacterScrollView;
    std::vector<Handle<CUICharacterDetailSelectPiece>> m_SelectRareSlots;
    Handle<CUICharacterDetailSelectPiece> m_SelectNormalSlot;
    Handle<Text> m_RarePieceSelectCountText;
    Handle<Text> m_NormalPieceSelectCountText;
    Handle<Text> m_RarePieceSelectCountLeftText;
    Handle<Text> m_NormalPieceSelectCountLeftText;
    Handle<Text> m_UseEnterCountText;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CUIToggleGroup> m_ElementToggleGroup;

    CPieceDungeonSelectData m_CPieceDungeonSelectData;
    std::vector<Row<CRewardGroupTemplet>> m_RareRewardDatas;
    std::vector<Row<CRewardGroupTemplet>> m_NormalRewardDatas;
    std::vector<int> m_SelectRareCharacterIDList;
    int m_nSelectNormalCharacterID = 0;
    DUNGEON_SUB_MODE m_eNowDungeonSubMode = DUNGEON_SUB_MODE::DSM_NONE;
    std::function<void()> m_OnClose;
    std::set<DUNGEON_SUB_MODE> m_TempSaveDungeonSubMode;

    REFLECT(CUIPieceDungeonSweepSelectPopup, m_RareCharacterScrollView, m_NormalCharacterScrollView, m_SelectRareSlots,
            m_SelectNormalSlot, m_RarePieceSelectCountText, m_NormalPieceSelectCountText,
            m_RarePieceSelectCountLeftText, m_NormalPieceSelectCountLeftText, m_UseEnterCountText, m_ConfirmButton,
            m_ElementToggleGroup, OnClickConfirm, OnClickRareInfo)
};

/// One element's piece dungeon on the piece dungeon window: its name, today's runs left and its stars.
class CUIPieceDungeonSpotItem : public Behaviour {
public:
    void SetData(DUNGEON_SUB_MODE subMode, std::function<void(Handle<CUIPieceDungeonSpotItem>)> onClick);
    void SetSelect(bool on);
    void OnClickThisItem();

    Row<CDungeonTemplet> DungeonTemplet() const { return m_DungeonTemplet; }
    DUNGEON_SUB_MODE SubMode() const { return m_eSubMode; }

private:
    Handle<Node> m_SelectObject;
    std::vector<Handle<Node>> m_ClearStars;
    Handle<Text> m_DungeonNameText;
    Handle<Text> m_CountText;
    std::function<void(Handle<CUIPieceDungeonSpotItem>)> m_OnClickItem;
    Row<CDungeonTemplet> m_DungeonTemplet;
    DUNGEON_SUB_MODE m_eSubMode = DUNGEON_SUB_MODE::DSM_NONE;

    REFLECT(CUIPieceDungeonSpotItem, m_SelectObject, m_ClearStars, m_DungeonNameText, m_CountText, OnClickThisItem)
};

/// The piece dungeons: a spot for each element, the chosen one's panel, and the day's entries in the top bar.
class CUIPieceDungeonMain : public CUIWindow {
public:
    void Open(DUNGEON_SUB_MODE subMode);

    void OnClickSpot(Handle<CUIPieceDungeonSpotItem> spot);
    void OnClickSelectPiece();
    void InitDungeonInfo();

    DUNGEON_SUB_MODE SelectedSubMode() const { return m_eSelectSubMode; }
    bool AllMaxPiece() const { return m_bAllMaxPiece; }
    void MakeTopMenuMask() override;

protected:
    void OnOpen() override;

private:
    void Init();
    void OnClickEnter();
    void Enter();

    std::vector<Handle<CUIPieceDungeonSpotItem>> m_SpotItems;
    Handle<CUIAdventureDungeonInfoItem> m_DungeonInfoItem;
    Handle<CUIPieceDungeonSpotItem> m_SelectSpotItem;
    DUNGEON_SUB_MODE m_eSelectSubMode = DUNGEON_SUB_MODE::DSM_NONE;
    bool m_bAllMaxPiece = false;

    REFLECT(CUIPieceDungeonMain, m_SpotItems, m_DungeonInfoItem, OnClickSelectPiece)
};
