#pragma once

#include "base/geometry.h"
#include "engine/tween/tween.h"
#include "features/recruit/recruit_data.h"
#include "ui/recruit/recruit_pages.h"

#include <functional>
#include <optional>
#include <vector>

class CUIItemThumbnailSlot;
class CRecruitEquipmentPickup;
class CMissionTaskData;
class Slider;
class Button;

REFLECT_ENUM(RECRUIT_RECIPE_GRADE, int, RG_GRADE_1 = 1, RG_GRADE_2 = 2, RG_GRADE_3 = 3, RG_GRADE_4 = 4)

/// One piece of equipment that a draw gave, with the grade it was drawn at.
struct CRecruitEquipResultData {
    int ItemID = 0;
    int64_t ItemUID = 0;
    int ItemCount = 0;
    RECRUIT_RECIPE_GRADE RecruitGrade{};
};

/// The grades that the closed slots of a draw show: in a draw of ten or more the first high grade shows grade 3 and
/// every later one grade 1, so that their true grades come out only as they open.
struct EquipDisplayGrade {
    RECRUIT_RECIPE_GRADE Shown{};
    bool Hidden = false;
};
std::vector<EquipDisplayGrade> EquipDisplayGrades(const std::vector<CRecruitEquipResultData>& results);

/// One piece of an equipment draw: face down with the effect of the grade it shows, then opened to the piece.
class CUIRecruitEquipResultSlot : public Component {
public:
    static constexpr float HIDDEN_RECRUIT_GRADE_OPEN_DELAY = 0.0f;

    void SetData(const CRecruitEquipResultData& data, int nIndex, bool bUseHiddenRecruitGrade,
                 std::optional<RECRUIT_RECIPE_GRADE> displayGrade = std::nullopt);
    void PlayAnimation();
    void OnAnimationEnd();
    void PlayOpenEffect(bool bSuppressSound = false);
    void OnBtnClick();
    bool IsOpenComplete() const { return m_bItemOpened; }
    void SetActive(bool active);
    void Release();

    /// The delay from the end of the previous slot: the middle two come first and the others follow outwards.
    static float StaggerOf(int index);

    /// Takes where the slot now stands as the place it appears at, after the grid was laid out again.
    void RefreshAnimationOriginPosition();
    /// Appears at another place than its own (the depth stays its own), until cleared.
    void SetCustomAnimationPosition(float x, float y);
    void ClearCustomAnimationPosition();
    Vec3 GetAnimationPosition() const {
        return m_bUseCustomAnimationPosition ? m_vCustomAnimationPosition : m_vOriginPosition;
    }
    Handle<Node> GetPositionTarget() const { return GetNode(); }
    Handle<Node> GetAnimationTarget() const { return AnimationTarget(); }
    /// The start effects and the idle ones follow the grade shown, the opening ones the true grade.
    void SetEffectStartActive(bool active);
    void SetEffectIdleActive(bool active);
    void SetEffectOpenActive(bool active);

    RECRUIT_RECIPE_GRADE DisplayGrade() const { return m_eDisplayRecruitGrade; }
    RECRUIT_RECIPE_GRADE TrueGrade() const { return m_eRecruitGrade; }

private:
    Handle<Node> Root() const { return m_RootObject ? m_RootObject : m_SlotObject; }
    Handle<Node> AnimationTarget() const { return m_SlotObject ? m_SlotObject : GetNode(); }
    void CacheTransform();
    void ShowEffects(const std::vector<Handle<Node>>& effects, std::optional<RECRUIT_RECIPE_GRADE> grade);
    void StartGradeEffect(bool suppressSound);
    void PlayOpen();
    void RevealItem();
    void KillTweens();

    Handle<Node> m_RootObject;
    Handle<Node> m_SlotObject;
    Handle<Node> m_AnimationEndShowRootObject;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_GradeImage;
    std::vector<Handle<Node>> m_EffectStartObjects;
    std::vector<Handle<Node>> m_EffectIdleObjects;
    std::vector<Handle<Node>> m_EffectOpenObjects;
    float m_OpenEffDelay = 0.5f;
    std::vector<float> m_OpenEffDelayByGrade;

    RECRUIT_RECIPE_GRADE m_eRecruitGrade = RECRUIT_RECIPE_GRADE::RG_GRADE_1;
    RECRUIT_RECIPE_GRADE m_eDisplayRecruitGrade = RECRUIT_RECIPE_GRADE::RG_GRADE_1;
    bool m_bItemOpened = false;
    bool m_bGradeEffPlaying = false;
    bool m_bUseHiddenRecruitGrade = false;
    bool m_bSuppressOpenSound = false;
    Tween m_GradeEffTween;
    Tween m_PlayTween;
    Vec3 m_vOriginPosition;
    Vec3 m_vCustomAnimationPosition;
    Vec3 m_vOriginScale{1, 1, 1};
    bool m_bCachedTransform = false;
    bool m_bUseCustomAnimationPosition = false;
    int m_nIndex = -1;

    REFLECT(CUIRecruitEquipResultSlot, Optional(m_RootObject), Optional(m_SlotObject),
            Optional(m_AnimationEndShowRootObject), m_ItemThumbnailSlot, m_GradeImage, Optional(m_EffectStartObjects),
            Optional(m_EffectIdleObjects), Optional(m_EffectOpenObjects), m_OpenEffDelay,
            Optional(m_OpenEffDelayByGrade), OnBtnClick)
};

/// The equipment banner: until three pieces are chosen for the month it offers the choice; then it shows them and
/// which of them have come.
class CUIRecruitEquipSelectionPage : public CUIRecruitPage {
public:
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void Close() override;

    void SetPickupDataChangedAction(std::function<void()> action) { m_OnPickupDataChanged = std::move(action); }
    /// Takes one slot of a choice that was just saved.
    void SetPickupData(int index, const Shared<WSRecruitEquipmentPickupData>& record);
    void ClearPickupSlots();
    void ClearObtainedPickupSlots();

    void OnClickEquipSelectButton();
    void OnClickEquipPickUpButton(int nIndex);
    void OnClickPickupInfoButton();

    /// The monthly task of the banner: the first not yet done of its tasks, or the last of them.
    void RefreshMissionUI();
    void OnClickGetRewardButton();

    const Shared<CMissionTaskData>& CurrentMissionTask() const { return m_CurrentMissionTaskData; }

private:
    void RefreshFaces();
    void RefreshPickupSlots();
    Routine CoClaimMission(int taskID);

    Handle<Node> m_EquipSelectionObject;
    Handle<Node> m_EquipRecruitObject;
    std::vector<Handle<CUIItemThumbnailSlot>> m_PickupSlots;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ObtainedPickupSlots;
    std::vector<Handle<Node>> m_PickupCompleteObjects;
    std::vector<Handle<Node>> m_ObtainedPickupCompleteObjects;
    Handle<Slider> m_MissionSlider;
    Handle<Text> m_MissionText;
    Handle<Text> m_MissionTitleText;
    Handle<CUIItemThumbnailSlot> m_MissionRewardItemSlot;
    Handle<Button> m_GetRewardButton;
    Handle<Node> m_EnableGetRewardNotiObject;
    Handle<Node> m_EquipPityAllObject;
    Handle<Node> m_TooltipObject;
    Shared<CUIRecruitData> m_Data;
    /// The recruit manager's own choice, which outlives every window.
    CRecruitEquipmentPickup* m_EquipmentPickup = nullptr;
    Shared<CMissionTaskData> m_CurrentMissionTaskData;
    std::function<void()> m_OnPickupDataChanged;

    REFLECT(CUIRecruitEquipSelectionPage, m_EquipSelectionObject, m_EquipRecruitObject, m_PickupSlots,
            m_ObtainedPickupSlots, m_PickupCompleteObjects, m_ObtainedPickupCompleteObjects, Optional(m_MissionSlider),
            Optional(m_MissionText), Optional(m_MissionTitleText), Optional(m_MissionRewardItemSlot),
            Optional(m_GetRewardButton), Optional(m_EnableGetRewardNotiObject), m_EquipPityAllObject, m_TooltipObject,
            OnClickEquipSelectButton, OnClickEquipPickUpButton, OnClickPickupInfoButton, OnClickGetRewardButton)
};
