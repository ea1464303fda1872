/*
 * Lays out the archive's equipment tab: a reusable list of item cells, a popup that picks the kind
 * of equipment, and a track of rewards for collecting that kind. The popup knows nothing of the
 * tab and hands its choice back through the callback given to Open. A second popup does the same
 * for three hero filters at once. The tab's reward fields are results of its last redraw, so they
 * are valid for the kind drawn then and are read by the click and claim code.
 */
#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIDisplayItem;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Slider;
class Text;

/// One equipment item of the tables, dimmed until the player has ever held it.
class CUIArchiveItemScrollCell : public CUIReuseCell<Shared<CUIDisplayItem>> {
public:
    void UpdateContent(const Shared<CUIDisplayItem>& item) override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ThumbnailSlot;

    REFLECT(CUIArchiveItemScrollCell, m_ThumbnailSlot)
};

// The base list does all the work; this type only fixes what its cells show.
class CUIArchiveItemScrollView : public CUIReuseScrollView<Shared<CUIDisplayItem>> {
    REFLECT(CUIArchiveItemScrollView)
};

/// Picks the item tab's kind of equipment, with how many of each kind have been collected.
class CUIArchiveEquipFilterPopup : public Component {
public:
    // The filter is an ITEM_SUB_TYPE value passed as an int. The callback runs on confirmation
    // only, before the popup is hidden.
    void Open(int nEquipSubTypeFilter, std::function<void(int)> onClose);
    // Only notes the choice; the caller hears of it on confirmation.
    void OnToggle(int nIndex) { m_nEquipSubTypeFilter = nIndex; }
    void OnClickConfirm();
    void OnClickCancle();
    bool IsShown() const;

private:
    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<Handle<Text>> m_TabTexts;
    std::vector<Handle<Node>> m_RedDotImageObjects;
    int m_nEquipSubTypeFilter = 0;
    std::function<void(int)> m_OnClose;
    bool m_bBound = false;

    REFLECT(CUIArchiveEquipFilterPopup, m_ToggleGroup, m_TabTexts, m_RedDotImageObjects, OnClickConfirm, OnClickCancle)
};

/// How many heroes of each grade, element and class are owned, and a choice of the three.
class CUIArchiveHeroFilterPopup : public Component {
public:
    // The callback receives grade, element and class in the order of the parameters, and is not
    // run on cancel.
    void Open(int nGradeFilter, int nElementFilter, int nClassFilter, std::function<void(int, int, int)> onClose);
    void OnTabGrade(int nIndex) { m_nGradeFilter = nIndex; }
    void OnTabElement(int nIndex) { m_nElementFilter = nIndex; }
    void OnTabClass(int nIndex) { m_nClassFilter = nIndex; }
    void OnClickConfirm();
    void OnClickCancel();
    bool IsShown() const;

private:
    Handle<CUIToggleGroup> m_GradeToggleGroup;
    Handle<CUIToggleGroup> m_ElementToggleGroup;
    Handle<CUIToggleGroup> m_ClassToggleGroup;
    std::vector<Handle<Text>> m_GradeCountTexts;
    std::vector<Handle<Text>> m_ElementCountTexts;
    std::vector<Handle<Text>> m_ClassCountTexts;
    int m_nGradeFilter = 0;
    int m_nElementFilter = 0;
    int m_nClassFilter = 0;
    std::function<void(int, int, int)> m_OnClose;
    bool m_bBound = false;

    REFLECT(CUIArchiveHeroFilterPopup, m_GradeToggleGroup, m_ElementToggleGroup, m_ClassToggleGroup, m_GradeCountTexts,
            m_ElementCountTexts, m_ClassCountTexts, OnClickConfirm, OnClickCancel)
};

/// The equipment tab: every item of one kind, those ever held lit, and the kind's collection track, whose reached
/// levels are claimed together.
class CUIArchiveItem : public Behaviour {
public:
    void Open();
    void Close();
    void CheckNoticeSubType();
    void SetData(ITEM_SUB_TYPE eType);
    void OnClickSubTab(int nIndex);
    void OnClickFilter();
    void OnClickReward();

    ITEM_SUB_TYPE CurrentEquipmentType() const { return m_CurrentEquipmentType; }
    int EnableMaxRewardLevel() const { return m_nEnableMaxRewardLevel; }
    int CurrentRewardLevel() const { return m_nCurrentRewardLevel; }
    bool CanGetReward() const { return m_CanGetReward; }
    bool IsTrackComplete() const { return m_bMaxReward; }
    // Follows the button, so it is true only for a reached level on an unfinished track once a
    // track has been drawn.
    bool CanClaim() const;
    Handle<CUIArchiveEquipFilterPopup> EquipFilterPopup() const { return m_EquipFilterPopup; }
    Handle<CUIArchiveItemScrollView> ItemList() const { return m_ScrollView; }

private:
    void UpdateRedDot(ITEM_SUB_TYPE eType);
    void SetItemList(ITEM_SUB_TYPE eType, bool refresh);
    void SetRewardInfo(ITEM_SUB_TYPE eType);
    Routine CoReqReward();

    Handle<CUIArchiveItemScrollView> m_ScrollView;
    Handle<Text> m_LevelText;
    Handle<Text> m_CountText;
    Handle<Slider> m_GaugeImage;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Node> m_RedDotImage;
    Handle<Node> m_AllRedDotImage;
    std::vector<Handle<Node>> m_RedDotImageObjects;
    Handle<CUIToggleGroup> m_ItemSubTypeToggleGroup;
    Handle<CUIButton> m_RewardButton;
    Handle<CUIArchiveEquipFilterPopup> m_EquipFilterPopup;
    // Hidden for a kind that has no reward rows.
    Handle<Node> m_TrackRootObject;
    ITEM_SUB_TYPE m_CurrentEquipmentType = ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;
    // The archived count meets that of the level shown. This can hold on a finished track too, so
    // it is tested together with m_bMaxReward.
    bool m_CanGetReward = false;
    // No level follows the received one, which is also the case for a kind without a track.
    bool m_bMaxReward = false;
    // The level on display: the one after the received level, or the received one when it is the
    // last.
    int m_nCurrentRewardLevel = 0;
    // The highest reached level from the displayed one upwards, sent with a claim; 0 when there is
    // none.
    int m_nEnableMaxRewardLevel = 0;
    bool m_bBound = false;

    // Parts under Optional are touched only through ShowArchivePart, which tests the handle first.
    REFLECT(CUIArchiveItem, m_ScrollView, m_LevelText, m_CountText, m_GaugeImage, m_ItemThumbnail,
            Optional(m_RedDotImage), Optional(m_AllRedDotImage), m_RedDotImageObjects, m_ItemSubTypeToggleGroup,
            m_RewardButton, m_EquipFilterPopup, Optional(m_TrackRootObject), OnClickFilter, OnClickReward)
};
