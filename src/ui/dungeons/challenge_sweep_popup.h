#pragma once

#include "base/ordered_set.h"
#include "data/enums/menu_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "net/wire/reward_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class CDungeonData;
class CUIDisplayItem;
class CUIRewardItemSlotData;
class CUIButton;
class CUIItemThumbnailSlot;
class CUIChallengeSweapPopup;
class CUISweepPvp;
class CUISweepRaid;
class CTweenGroupPlayer;
class CUIToggleGroup;
class CUITopProperty;
class Text;
struct CWebRES_DungeonUseSweepTicket;
struct CWebREQ_DungeonUseSweepTicket;

/// Sends sweeps one after another and shows what they brought together. Requests that fail are left out; the
/// window stays locked meanwhile and is freed on every way out.
/// `refresh` runs, still locked, once something was swept; `after` runs on every way out.
using SweepRequestBuilder = std::function<CWebREQ_DungeonUseSweepTicket()>;
Routine SweepAndShow(Handle<CUIChallengeSweapPopup> popup, std::vector<SweepRequestBuilder> requests, int shownCount,
                     std::function<void()> refresh, std::function<void()> after);

/// The gold, farming and piece dungeons, all swept by one button.
class CUISweepAssetDungeon : public Behaviour {
public:
    static constexpr int MAX_SWEEP_COUNT = 50;

    void Open();
    void Release() { m_bFirstOpen = true; }
    void UpdateAssetPropertys();
    void UpdatePieceDungeonData();

    Handle<CUIChallengeSweapPopup> m_SweepMain;

private:
    void InitContent();
    void UpdateElement();
    void OnClickFarmingChange(int index);
    /// A farming type that cannot be chosen says what it is.
    void OnClickElementOff(DUNGEON_FARMING_MODE mode);
    void OnClickFarmingOff(int index) { OnClickElementOff(DUNGEON_FARMING_MODE(index)); }
    void OnClickSweap() { SweapAssetDungeon(); }
    void SweapAssetDungeon();
    int LevelOf(DUNGEON_MODE mode) const;
    void OnClickClose();
    void OnClickSettingPieceReward();
    bool IsPieceOver(const Shared<CDungeonData>& dungeon);
    bool CheckSweepable();
    void StartSweep();
    /// Sweeps the listed dungeons one after another and shows what they brought together.
    static Routine CoSweepMultiple(Handle<CUISweepAssetDungeon> page);
    /// The pieces that one run brings of the chosen heroes, the rare ones first.
    /// The piece rewards of the listed dungeons, chosen targets first, and their count.
    int PieceRewardSlots(std::vector<Shared<CUIRewardItemSlotData>>& slots) const;
    void ShowPieceRewards(const std::vector<Shared<CUIRewardItemSlotData>>& slots, int count);
    void HidePieceRewards();
    int PieceRuns(const Shared<CDungeonData>& dungeon) const;
    /// Runs of one dungeon in this sweep, from the tickets held now.
    int RunCount(const Shared<CDungeonData>& dungeon) const;
    CWebREQ_DungeonUseSweepTicket RequestFor(const Shared<CDungeonData>& dungeon, int count) const;

    std::vector<Handle<CUITopProperty>> m_TopPropertys;
    Handle<Text> m_GoldLevelText;
    Handle<Text> m_FarmingLevelText;
    std::vector<Handle<Text>> m_PieceCountTexts;
    Handle<CUIToggleGroup> m_FarmingToggleGroup;
    Handle<Node> m_FarmingLockObject;
    Handle<Text> m_FarmingLockText;
    Handle<Node> m_PieceLockObject;
    Handle<Text> m_PieceLockText;
    Handle<Node> m_PieceNoClearObject;
    Handle<Node> m_AllPieceGetObject;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemSlots;
    Handle<CUIButton> m_SweepButton;

    /// The highest level cleared of the gold and the farming dungeons.
    std::map<DUNGEON_MODE, int> m_DungeonMaxLevelDic;
    DUNGEON_FARMING_MODE m_eDungeonFarmingMode = DUNGEON_FARMING_MODE::DFT_NONE;
    Shared<CDungeonData> m_GoldDungeonData;
    Shared<CDungeonData> m_FarmingDungeonData;
    std::vector<Shared<CDungeonData>> m_PieceDungeonDataList;
    std::vector<Shared<CDungeonData>> m_SweapDungeonDataList;
    CPieceDungeonSelectData m_PieceDungeonSelectData;
    std::vector<int> m_RareSelectIDList;
    int m_NormalSelectID = 0;
    std::vector<int> m_LimitPieceCharacterIDList;
    /// The targets whose pieces the sweep would take past their maximum.
    std::vector<Shared<CUIDisplayItem>> m_OverItemList;
    std::set<DUNGEON_SUB_MODE> m_TempSaveDungeonSubMode;
    bool m_bSoloNormal = false;
    bool m_bAllNoClear = true;
    bool m_bAllPieceGet = false;
    bool m_bFirstOpen = true;
    int m_nNeedRemainCount = 0;
    int m_nSweepCountForAll = 0;

    REFLECT(CUISweepAssetDungeon, Optional(m_TopPropertys), m_GoldLevelText, m_FarmingLevelText, m_PieceCountTexts,
            m_FarmingToggleGroup, m_FarmingLockObject, m_FarmingLockText, m_PieceLockObject, m_PieceLockText,
            m_PieceNoClearObject, m_AllPieceGetObject, m_RewardItemSlots, m_SweepButton, OnClickSweap, OnClickClose,
            OnClickSettingPieceReward, OnClickFarmingOff)
};

class CUISweepStory;
class CUISupportSurveySweepScrollView;
class CUIAdventureDungeonRewardInfoPopup;
class CUIItemThumbnailSlot;
class CUITeamSettingCharacterItem;

/// One hard dungeon that pays research points.
class CUISupportSurveySweepScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& dungeonID) override;
    void UpdateSelectUI(bool selected);
    void SetScroll(Handle<CUISupportSurveySweepScrollView> list) { m_ScrollView = list; }

private:
    void OnClickSelectButton();
    void OnClickRewardInfo();

    int m_nDungeonID = 0;
    Handle<CUISupportSurveySweepScrollView> m_ScrollView;
    Handle<CUIItemThumbnailSlot> m_TargetItemThumbnailSlot;
    Handle<CUIItemThumbnailSlot> m_TargetItemThumbnailSlot2;
    std::vector<Handle<Text>> m_NameText;
    std::vector<Handle<Text>> m_LimitCountText;
    std::vector<Handle<Text>> m_RewardPointText;
    Handle<Node> m_NormalRoot;
    Handle<Node> m_LockRoot;
    Handle<Node> m_ArrowBg;
    Handle<Node> m_ArrowBtn;
    Handle<Node> m_HotTimeEventObject;

    REFLECT(CUISupportSurveySweepScrollCell, m_TargetItemThumbnailSlot, m_TargetItemThumbnailSlot2, m_NameText,
            m_LimitCountText, m_RewardPointText, m_NormalRoot, m_LockRoot, m_ArrowBg, m_ArrowBtn, m_HotTimeEventObject,
            OnClickSelectButton, OnClickRewardInfo)
};

/// The research dungeons with the chosen ones; the page decides what may be chosen.
class CUISupportSurveySweepScrollView : public CUIReuseScrollView<int> {
public:
    void Init() override;
    bool CheckSelect(int dungeonID) const { return m_DungeonIDSet.contains(dungeonID); }
    void AddDungeonID(int dungeonID) { m_DungeonIDSet.insert(dungeonID); }
    std::vector<int> GetDungeonIDList() const { return {m_DungeonIDSet.begin(), m_DungeonIDSet.end()}; }
    void SetWindow(Handle<CUISweepStory> page) { m_CUISweepStory = page; }
    /// The new state; a dungeon that the page refuses stays out.
    bool SelectButton(int dungeonID);
    void ShowRewardInfo(int dungeonID);

    std::function<void(const std::vector<int>&)> m_UpdateStamina;
    std::function<void(int)> m_RewardInfoAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    OrderedSet<int> m_DungeonIDSet;
    Handle<CUISweepStory> m_CUISweepStory;

    REFLECT(CUISupportSurveySweepScrollView)
};

/// The hard dungeons that pay research points, each swept for all of its runs of the day.
class CUISweepStory : public Behaviour {
public:
    void Open();
    void Release();
    void UpdateSupportSurvey();
    /// Whether the dungeon may join the choice; a refusal is told.
    bool CheckSelectSlot(int dungeonID);
    /// Closes the reward information first.
    bool OnTopSubMenuBackStep();

    /// Every run left today, and the stamina that they cost.
    static int RemainRuns(int dungeonID);
    static int StaminaOf(int dungeonID);
    static bool IsFullyCleared(int dungeonID);
    /// Whether every mission of the dungeon counts among its stars, cleared or not.
    static bool AllMissionsCleared(int dungeonID);
    /// From the end of the list, those with runs left that fit into the stamina.
    static std::vector<int> AutoSelect(const std::vector<int>& dungeonIDs, int stamina);
    /// The stamina of those chosen, from the last: one that does not fit is passed over.
    static int NeedOf(const std::vector<int>& chosen, int stamina);
    /// The hard dungeons whose rewards give research points, in table order.
    static std::vector<int> ResearchDungeons();

    Handle<CUIChallengeSweapPopup> m_SweepMain;
    /// The member row of the popup's level-up panel.
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItemInPopup;

private:
    void InitContent();
    void InitAutoSelect();
    void UpdateStamina();
    void UpdateStamina(const std::vector<int>& chosen);
    void OnClickSweap() { SweapStory(); }
    void SweapStory();
    void OnClickAddStamina();
    void OnClickAutoSellDecomposition();
    void OnClickRewardInfo(int dungeonID);
    void OnClickClose();
    static Routine CoSweepMultiple(Handle<CUISweepStory> page);
    void HoldLock(bool hold);

    Handle<CUISupportSurveySweepScrollView> m_ScrollView;
    Handle<CUIAdventureDungeonRewardInfoPopup> m_RewardInfoPopup;
    Handle<Text> m_TicketText;
    Handle<Node> m_EmptyObject;
    Handle<CUIButton> m_SweepButton;
    std::vector<int> m_DungeonIDList;
    std::vector<int> m_SelectDungeonIDList;
    bool m_bFirstOpen = true;
    int m_TotalNeedTicket = 0;
    /// The run holds one input lock on every window until it ends or the popup closes.
    bool m_bLockHeld = false;

    REFLECT(CUISweepStory, m_ScrollView, m_RewardInfoPopup, m_TicketText, m_EmptyObject, m_SweepButton, OnClickSweap,
            OnClickAddStamina, OnClickAutoSellDecomposition, OnClickClose)
};

/// The one popup from which cleared content is swept, in five tabs.
class CUIChallengeSweapPopup : public PopupWindow {
public:
    REFLECT_NESTED_ENUM(SWEAP_TAP_TYPE, int, STT_ASSET, STT_RAID_1, STT_RAID_2, STT_SURVEY, STT_MEMORIAL)

    void Open() { OpenUI(false); }
    void UpdatePropertys();
    void UpdatePieceDungeonData();

    static DUNGEON_SUB_MODE ElementToDSM(int element) { return DUNGEON_SUB_MODE(element + 1); }
    /// One answer from those of a run of sweeps, in request order: total, normal, then the bonuses that came.
    static Shared<CWebRES_DungeonUseSweepTicket> CombineResult(
        const std::vector<Shared<CWebRES_DungeonUseSweepTicket>>& answers);
    static void AppendAssetList(std::vector<WSAssetData>& target, const std::vector<WSAssetData>& additions);

    /// The day of the year of the last opening, per account.
    static std::string OpenCountKey();
    static void RefreshChallengeSweepRedDot();

    SWEAP_TAP_TYPE CurrentTab() const { return m_eSweapTapType; }
    Handle<CUISweepRaid> GetSweepRaid() const { return m_Raid; }
    Handle<CUISweepPvp> GetSweepPvp() const { return m_Pvp; }
    /// The team's levels gained by a raid or research sweep, over the pages until it is closed.
    void OpenLevelUp();
    void CloseLevelUp();
    bool OnTopSubMenuBackStep() override;
    /// The closing sound belongs to the moment the popup is gone.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

    /// A locked content says why and refuses.
    static bool CheckUnLock(CONTENT_LOCK_TYPE type);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void InitContent();
    void UpdateContent();
    void UpdateHotTime();
    void OnClickTap(int index);
    /// A locked tab's toggle lights for a frame before the current one is lit again.
    static Routine DelaySetToggle(Handle<CUIChallengeSweapPopup> popup);
    static void RefreshWindowAfterSweep();

    Handle<CUISweepAssetDungeon> m_AssetDungeon;
    Handle<CUISweepStory> m_Stroy;
    Handle<CUISweepRaid> m_Raid;
    Handle<CUISweepPvp> m_Pvp;
    std::vector<Handle<Node>> m_HotTimeArr;
    Handle<CUIToggleGroup> m_TapToggleGroup;
    Handle<Node> m_LevelUpPopup;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    SWEAP_TAP_TYPE m_eSweapTapType = SWEAP_TAP_TYPE::STT_ASSET;

    REFLECT(CUIChallengeSweapPopup, m_AssetDungeon, m_Stroy, m_Raid, m_Pvp, m_HotTimeArr, m_TapToggleGroup,
            m_LevelUpPopup, OnClickTap, CloseLevelUp)
};
