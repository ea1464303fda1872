#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/items/reward_records.h"
#include "engine/scene/behaviour.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lists/scroll_view.h"

#include <set>
#include <string>
#include <vector>

class CDungeonData;
class CUICharacterThumbnailSlot;
class CUIDungeonMissionInfo;
class CUIItemThumbnailSlot;
class CUIMonsterSlotData;
class CUIRewardItemSlotData;
class CUIButton;
class RawImage;
class Text;
class Texture;

/// A row of enemy portraits in a `CUIScrollView`, fed by a `CUIScrollViewController`.
class CUISideStoryMonsterRow : public CUIScrollViewItem {
public:
    void UpdateSlot(Shared<IScrollViewData> scrollItem) override;
    void Release() override;

private:
    std::vector<Handle<CUICharacterThumbnailSlot>> m_Slots;

    REFLECT(CUISideStoryMonsterRow, m_Slots)
};

/// The chosen dungeon of a side story or an event: name, picture, stars, bosses, first and regular rewards with the
/// bonuses, missions and recommended power, and the start button. Its host fills it with `SetData`.
class CUISideStoryDungeonPopup : public Behaviour {
public:
    /// Hides the panel for a dungeon without a record or without progress.
    void SetData(Row<CDungeonTemplet> dungeon, int eventDungeonID);
    void SetStarCount(int stars);
    void SetMonsterList(Row<CDungeonTemplet> dungeon);
    void SetRewardItemSlots(Row<CDungeonTemplet> dungeon, bool cleared);
    void SetRecommendBattlePower(int recommended, bool scenario);
    static void GetBonusReward(const std::vector<Row<CSideStoryBonusTemplet>>& bonuses,
                               std::vector<Shared<CUIRewardItemSlotData>>& slots);

    void OnClickButtonStartBattle();
    void OnClickHelpButton();
    void OnClickCloseMission();

    /// Shakes the lock's icon, then swaps the lock for the effect and hides both.
    void StartUnLockEffect(Handle<Node> lockObject, Handle<Node> effectObject);
    void Release();

    const Shared<CDungeonData>& CurrentDungeonData() const { return m_CurrentDungeonData; }
    const std::vector<Shared<CUIRewardItemSlotData>>& FirstRewards() const { return m_FirstRewardSlotDatas; }
    const std::vector<Shared<CUIRewardItemSlotData>>& Rewards() const { return m_RewardSlotDatas; }
    const std::vector<Shared<CUIMonsterSlotData>>& Monsters() const { return m_Monsters; }

protected:
    void OnDestroy() override { Release(); }

private:
    Routine CoUnLockEffect(Handle<Node> lockObject, Handle<Node> effectObject, Handle<Node> icon);
    void SetPicture(const std::string& name);
    void FillMission();

    Shared<CDungeonData> m_CurrentDungeonData;
    int m_nEventDungeonID = 0;
    std::vector<Shared<CUIRewardItemSlotData>> m_FirstRewardSlotDatas;
    std::vector<Shared<CUIRewardItemSlotData>> m_RewardSlotDatas;
    std::vector<Shared<CUIMonsterSlotData>> m_Monsters;
    Shared<Texture> m_Texture;
    std::string m_TextureName;

    Handle<CUIButton> m_ButtonStartBattle;
    Handle<Text> m_DungeonNameText;
    Handle<Node> m_MissionBtnObj;
    Handle<Node> m_MissionObj;
    std::vector<Handle<Node>> m_StarImages;
    Handle<RawImage> m_DungeonImg;
    std::vector<Handle<Node>> m_RewardObjs;
    Handle<Text> m_RecommendBattlePowerText;
    /// A story chapter has no power to recommend and no bosses: their rows step aside.
    Handle<Node> m_RecommendObject;
    Handle<CUIDungeonMissionInfo> m_MissionInfo;
    Handle<CUIScrollViewController> m_MonsterScroll;
    Handle<CUIScrollViewController> m_FirstRewardScroll;
    Handle<CUIScrollViewController> m_RewardScroll;
    std::vector<Handle<Text>> m_ButtonText;
    Handle<Text> m_BonusText;
    std::vector<Handle<CUICharacterThumbnailSlot>> m_BonusCharacters;

    REFLECT(CUISideStoryDungeonPopup, Optional(m_ButtonStartBattle), Optional(m_DungeonNameText), m_MissionBtnObj,
            m_MissionObj, m_StarImages, Optional(m_DungeonImg), m_RewardObjs, Optional(m_RecommendBattlePowerText),
            Optional(m_RecommendObject), Optional(m_MissionInfo), Optional(m_MonsterScroll),
            Optional(m_FirstRewardScroll), Optional(m_RewardScroll), m_ButtonText, Optional(m_BonusText),
            m_BonusCharacters, OnClickButtonStartBattle, OnClickHelpButton, OnClickCloseMission)
};

/// One hero whose pieces can be picked: the pieces held against those of the next star, the max mark and the pick.
class CUISideStoryPieceSelectScrollCell : public CUIReuseCell<Row<CRewardGroupTemplet>>, public IReuseCellSelect {
public:
    void UpdateContent(const Row<CRewardGroupTemplet>& entry) override;
    void UpdateSelection() override;
    void OnClickCell() { OnCellClick(); }

private:
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Node> m_SelectObject;
    Handle<Text> m_NameText;
    Handle<Text> m_HaveCountText;
    Handle<Node> m_MaxStarPiece;

    REFLECT(CUISideStoryPieceSelectScrollCell, m_Thumbnail, Optional(m_SelectObject), m_NameText, m_HaveCountText,
            m_MaxStarPiece, OnClickCell)
};

/// Piece rewards to pick from; one hero at most is picked.
class CUISideStoryPieceSelectScrollView : public CUIReuseScrollView<Row<CRewardGroupTemplet>> {
public:
    void SetSelectItem(int characterID);
    void ClearSelectItems();
    void Release() override;
    bool IsSelected(int characterID) const { return m_SelectedItems.contains(characterID); }
    const std::set<int>& SelectedItems() const { return m_SelectedItems; }

protected:
    void InitializeCell(Handle<CUIReuseCell<Row<CRewardGroupTemplet>>> cell) override;

private:
    std::set<int> m_SelectedItems;

    REFLECT(CUISideStoryPieceSelectScrollView)
};
