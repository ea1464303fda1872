#pragma once

#include "data/enums/display_enums.h"
#include "engine/ui/image.h"
#include "ui/controls/button.h"

class CCharacterData;
class CItem;
class CUICharacterThumbnail;
class CUIDisplayItem;
class CUIFaceIcon;
class CUIItemThumbnail;
class CUIRewardItemSlotData;

/// The face of one card of a draw: the item's icon in the frame and background of its grade, with the grade's
/// effects, its stars, class and option icons. The card hides it, its icon and `m_Star` until its own reveal shows them
/// again. Tapping it opens the information of what it shows.
class CUIItemRecuritResultSlot : public Component {
public:
    /// Only equipment has stars, a class and an option icon. A slot waiting to `ChangeRewardItemSlot` ignores taps.
    void SetData(UI_REWARD_ITEM_TYPE type, int templetID, int64_t itemUID, int64_t count, bool firstReward,
                 bool gotReward, bool changeReward);
    /// For `UIT_TICKET` and `UIT_ASSET`, `value` says which. Mind the order: the count comes before the UID here.
    void SetData(UI_REWARD_ITEM_TYPE type, int value, int64_t count, int64_t itemUID);
    void SetData(int64_t itemUID);
    void SetData(const Shared<CItem>& item, const Shared<CCharacterData>& wearer);
    void SetData(const Shared<CUIDisplayItem>& item);
    void SetData(const Shared<CUIRewardItemSlotData>& reward);

    /// Only the effects of that grade.
    void SetStartEffect(ITEM_GRADE grade);
    void SetRewardExpansion(int id) { RewardGroupExpansionID = id; }
    void SetVisibleLevelText(bool show);
    void SetNewCharacter(bool isNew);
    void SetCharacterOnlyIcon();

    // The card shows no count, range, owned count, selection or piece mark: these take the calls of the other slots
    // and change nothing.
    void SetRewardCount(UI_REWARD_ITEM_TYPE, int, int64_t, bool = false) {}
    void SetCount(int64_t) {}
    void SetCount(int64_t, bool) {}
    void SetHaveCount(int64_t, int64_t) {}
    void SetMinMaxCount(int64_t, int64_t) {}
    void SetSelect(bool) {}
    void SetPiece(bool) {}

    /// Shows what a reward was turned into. False if it is of no kind that changes.
    bool ChangeRewardItemSlot();
    void OnBtnClick();
    void Release();

    int ItemTempleteID = 0;
    int64_t ItemUID = 0;
    UI_REWARD_ITEM_TYPE ItemType{};
    int64_t ItemCount = 0;
    bool IsMergeMenu = false;
    int RewardGroupExpansionID = 0;

private:
    void SetIcon(UI_REWARD_ITEM_TYPE type, int templetID);
    void OpenItem();

    std::vector<Handle<Node>> m_StarObjects;
    /// Shown and hidden by the card alone.
    Handle<Node> m_Star;
    std::vector<Handle<Node>> m_FrameImages;
    std::vector<Handle<Node>> m_BGImages;
    /// From the grade above the plain one.
    std::vector<Handle<Node>> m_StartEffects;
    std::vector<Handle<Node>> m_LoopEffects;
    Handle<Image> m_ImageItem;
    Handle<Image> m_OptionImage;
    Handle<Image> m_ClassImage;
    /// Laid out in the card for its looks; the slot draws the icon itself.
    Handle<CUIItemThumbnail> m_ItemThumbnail;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<CUIFaceIcon> m_FaceIcon;
    Shared<CItem> m_TempItemData;
    Shared<CCharacterData> m_TempCharacterData;
    std::string m_strLoadedIcon;
    bool m_bChangeReward = false;

    REFLECT(CUIItemRecuritResultSlot, m_StarObjects, m_Star, m_FrameImages, m_BGImages, m_StartEffects, m_LoopEffects,
            m_ImageItem, m_OptionImage, m_ClassImage, Optional(m_ItemThumbnail), Optional(m_CharacterThumbnail),
            Optional(m_FaceIcon), OnBtnClick)
};
