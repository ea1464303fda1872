#pragma once

#include "base/reflect.h"
#include "data/enums/home_base_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"

#include <functional>
#include <optional>
#include <vector>

class CCharacterData;
class CDetachmentData;
class CUIButton;
class CUICharacterThumbnail;
class CUIDetachmentDetail;
class CUIItemThumbnailSlot;
class Image;
class Text;
struct CDetachmentTemplet;

/// What a level row's slot button hands its window: the row, the slot and the hero concerned (0 for none).
struct CDetachmentSlotOnClickData {
    int m_nIndex = 0;
    int m_nSlotIndex = 0;
    int64_t m_CharUID = 0;
};

/// One category's spot on the dispatch screen: its name and reward while idle, the time left and a gauge while away.
class CUIDetachmentSpotCtr : public Behaviour {
public:
    void SetData(int index);
    void SetDetachment();
    void UpdateText();
    void Refresh(DETACHMENT_CATEGORY_TYPE category);
    void OnClickDetachment();
    Routine ShowStartEffect();
    void CloseProgressEffect();

    /// The whole time of a category's parties, shortened by the facility's rate.
    static int TotalTimeSec(int decreaseRate, const std::vector<int>& rewardTimeSecs);
    /// Seconds, minutes and hours of the span, its days left out.
    static std::string RemainText(TimeSpan remaining);

    std::function<void(DETACHMENT_CATEGORY_TYPE, int)> ActionDetachmentClick;
    DETACHMENT_CATEGORY_TYPE m_eDetachmentType = DETACHMENT_CATEGORY_TYPE::DCT_GOLD;

private:
    Handle<Image> m_DetachIconImage;
    Handle<Image> m_GaugeImage;
    Handle<Node> m_DetachNameObj;
    Handle<Text> m_DetachNameText;
    Handle<Node> m_RemainTimeObj;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_StartEffect;
    Handle<Node> m_ProgressEffect;
    Shared<CDetachmentData> m_CurrentData;
    bool m_IsCompleted = false;
    float m_TotalTimeSec = 0;
    int m_Index = 0;

    REFLECT(CUIDetachmentSpotCtr, m_eDetachmentType, m_DetachIconImage, m_GaugeImage, m_DetachNameObj, m_DetachNameText,
            m_RemainTimeObj, m_RemainTimeText, Optional(m_StartEffect), Optional(m_ProgressEffect), OnClickDetachment)
};

/// One level of a category in the detail window: its requirement, rewards and hero slots, and its lock.
class CUIDetachmentLevelCtr : public Behaviour {
public:
    using SlotAction = std::function<void(CDetachmentSlotOnClickData)>;

    void SetData(int index, Shared<CDetachmentData> data, SlotAction change, SlotAction select, SlotAction remove);
    void SetLock(bool locked);
    void OnClickCharacter(const Shared<CCharacterData>& character);
    void OnClickChangeButton(int slot);
    void OnClickDisableButton(int slot);
    void OnClickSelectButton(int slot);
    void OnClickRemoveButton(int slot);
    void OnClickSlot(int slot);

    /// The requirement that a row shows: the first that applies of level, stars, class and element.
    static std::string ConditionText(const CDetachmentTemplet& row);
    /// A reward count raised by the facility's bonus for the category.
    static int GetIncreasedRewardCount(DETACHMENT_CATEGORY_TYPE category, int count);

    std::function<void(int64_t)> OnClickSlotAction;

private:
    void Notify(const SlotAction& action, int slot, int64_t uid) const;
    /// The slot's entry of the member list; none beyond its end.
    std::optional<int64_t> MemberAt(int slot) const;
    void HideSlotButtons();

    Handle<Node> m_InfoRoot;
    Handle<Text> m_NameText;
    Handle<Text> m_ConditionText;
    std::vector<Handle<Node>> m_StarIconImages;
    Handle<Image> m_ClassIconImage;
    Handle<Image> m_ElementIconImage;
    Handle<Node> m_CompleteImage;
    Handle<Node> m_LockObject;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlot;
    std::vector<Handle<Node>> m_SlotObjs;
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnials;
    std::vector<Handle<CUIButton>> m_AddEnableButtons;
    std::vector<Handle<CUIButton>> m_AddDisableButtons;
    std::vector<Handle<CUIButton>> m_RemoveButtons;
    std::vector<Handle<Node>> m_AddIconObjects;
    std::vector<Handle<Node>> m_ChangeIconObjects;
    Shared<CDetachmentData> m_CurrentData;
    int m_nIndex = 0;
    int m_CharacterSlotMaxCount = 0;
    SlotAction m_OnClickSlotChange;
    SlotAction m_OnClickSlotSelect;
    SlotAction m_OnClickSlotRemove;
    int64_t m_SelectCharacterUID = 0;

    REFLECT(CUIDetachmentLevelCtr, m_InfoRoot, m_NameText, m_ConditionText, m_StarIconImages, m_ClassIconImage,
            m_ElementIconImage, m_CompleteImage, m_LockObject, m_ItemThumbnailSlot, m_SlotObjs, m_CharacterThumbnials,
            m_AddEnableButtons, m_AddDisableButtons, m_RemoveButtons, m_AddIconObjects, m_ChangeIconObjects,
            OnClickChangeButton, OnClickDisableButton, OnClickSelectButton, OnClickRemoveButton, OnClickSlot)
};

/// A hero of the detail window's list: marked while away on a dispatch or below the category's lowest level.
class CUIDetachmentScrollCell : public CUIReuseCell<int64_t>, public IReuseCellSelect, public IReuseCellPress {
public:
    void UpdateContent(const int64_t& uid) override;
    void UpdateSelection() override;
    void Release() override;
    void SetEditSelect(bool selected);
    void OnPointerDown(const PointerEvent&) override { LongPressStart(m_LongPressDelay, true, true); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

    int64_t m_UID = 0;

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_DetachmentProgressText;
    Handle<Node> m_DetachmentLimitLevelText;
    Handle<Node> m_buttonObject;
    Handle<Node> m_synchroObject;
    Handle<Node> m_SelectEditObject;
    float m_LongPressDelay = 0.5f;
    Handle<CUICharacterThumbnail> m_Thumbnail;

    REFLECT(CUIDetachmentScrollCell, m_ThumbnailParent, m_DetachmentProgressText, m_DetachmentLimitLevelText,
            m_buttonObject, Optional(m_synchroObject), Optional(m_SelectEditObject), m_LongPressDelay)
};

/// The dispatch screen of the home base: a spot for each category, the free workers, and two routines while it is
/// open, one that collects the categories whose time is up and one that redraws the times left.
class CUIDetachment : public CUIWindow {
public:
    /// Asks the server for the parties away, then shows the screen.
    void Open();
    void OpenDetachmentPopup(DETACHMENT_CATEGORY_TYPE category, int index);
    void CheckCancel(int index);
    void OnClickFacility();
    void OnClickEnchant();
    void OnClickAllReward();
    void OnDetachmentFinish();

    /// "{0}/{1}": the free workers of all.
    static std::string WaitingText(int maximum, int busy);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    static Routine CoOpen(Handle<CUIDetachment> self);
    Routine CheckFinish();
    Routine UpdateDetachments();
    Routine CoOpenDetachmentPopup(DETACHMENT_CATEGORY_TYPE category, int index);
    Routine ShowEffect(DETACHMENT_CATEGORY_TYPE category, int index);
    void OnCategoryFinished(DETACHMENT_CATEGORY_TYPE category);
    bool IsDetailOpen() const;

    std::vector<Handle<CUIDetachmentSpotCtr>> m_DetachmentSpotCtrs;
    Handle<Text> m_WaitingText;
    Handle<CUIDetachmentDetail> m_DetachmentDetail;
    RoutineHandle m_CoDetachment;
    RoutineHandle m_CoUpdate;

    REFLECT(CUIDetachment, m_DetachmentSpotCtrs, m_WaitingText, OnClickFacility, OnClickEnchant, OnClickAllReward)
};
