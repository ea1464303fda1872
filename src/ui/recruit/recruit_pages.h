#pragma once

#include "data/enums/recruit_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "engine/video/video_player.h"
#include "features/recruit/recruit_data.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CTweenGroupPlayer;

class CUICharacterThumbnail;
class CUIIllust;
class CUIItemThumbnailSlot;
class CUIItemRecuritResultSlot;
struct CCharacterTemplet;
class CUICharacterToolTip;
class CUIButton;
class Image;
class RawImage;
class RectTransform;
class Text;
struct CRecruitGroupTemplet;

namespace RecruitCards {
/// A hero's card at full power: the highest level, the highest transcendence and skill levels of its stars. A banner
/// page's own card also offers to preview the hero's skills.
void OpenFullPower(int characterID, bool skillPreview = false);
}  // namespace RecruitCards

/// The pity counter of a banner: the cycles completed, and the draws of the current one. Hidden without pity.
class CUIRecruitPityInfo : public Component {
public:
    void SetData(Row<CRecruitGroupTemplet> group) {
        m_RecruitGroupTemplet = group;
        RefreshPityUI();
    }
    void RefreshPityUI();
    void OnClickPityInfo();

private:
    Handle<Node> m_PityObject;
    Handle<Text> m_PityCountText;
    Handle<Text> m_PityRecruitCountText;
    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
    Color m_PityCountTextColor;
    Color m_PityRecruitCountTextColor;
    bool m_IsPityTextColorCached = false;

    REFLECT(CUIRecruitPityInfo, Optional(m_PityObject), m_PityCountText, m_PityRecruitCountText, OnClickPityInfo)
};

/// The page of one banner: its picture, period, featured character and pity counter.
class CUIRecruitPage : public Behaviour {
public:
    virtual void SetData(const Shared<CUIRecruitData>& banner);
    virtual void Close() { GetNode()->SetActive(false); }
    void RefreshPityUI();
    void SetRecruitGroupTemplet(Row<CRecruitGroupTemplet> group);

protected:
    /// A banner's period as "2027.01.01~2027.06.30"; a period whose dates are not set shows none.
    static void ShowPeriod(const Handle<Text>& text, DateTime start, DateTime end);

    Handle<RawImage> m_RawImage_Texture;
    Handle<CUIRecruitPityInfo> m_PityInfo;
    Handle<Text> m_TitleText;
    Handle<Text> m_DateText;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Image> m_ElementIconImage;
    std::vector<Handle<Node>> m_StarImages;
    Handle<Node> m_FeaturedObject;
    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
    RoutineHandle m_CoTexture;

    REFLECT(CUIRecruitPage, Optional(m_RawImage_Texture), Optional(m_PityInfo), Optional(m_TitleText),
            Optional(m_DateText), Optional(m_NameText), Optional(m_NickNameText), Optional(m_ElementIconImage),
            Optional(m_StarImages), Optional(m_FeaturedObject))
};

/// The page of a pick-up banner, which also serves the featured demiurge: its change button opens once the demiurge's
/// period has ended, and until then counts down to it.
class CUIRecruitPickUpPage : public CUIRecruitPage {
public:
    void OnCreated() override;
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void Close() override;
    void OnClickChangeDemiurgePopOpen();
    /// The featured hero's card at full power.
    void OnClickInfoButton();
    /// Refreshes the change button and the time left; false once the period has ended.
    bool RefreshDemiurgeTimer();
    /// Whole days while a day or more is left, then the time; once it has ended, the way to change.
    static std::string DemiurgeRemainText(DateTime end, DateTime now);
    /// The two notice lines of the banner, on a page that has them.
    void SetNoticeTextOne(const std::string& text);
    void SetNoticeTextTwo(const std::string& text);

    /// Given the banner of the demiurge chosen to feature next.
    std::function<void(int)> OnChangeDemiurge;

private:
    Routine CoDemiurgeTimer();

    Handle<Image> m_ClassIconImage;
    Handle<Text> m_NoticeOneText;
    Handle<Text> m_NoticeTwoText;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<CUIButton> m_ChangeDemiurgeButton;
    Handle<Text> m_RemainTimeText;
    Handle<VideoPlayer> m_PickupVideo;
    Asset<VideoClip> m_CurrentVideoClip;
    RoutineHandle m_TimeCheckRoutine;

    REFLECT(CUIRecruitPickUpPage, Optional(m_ClassIconImage), Optional(m_NoticeOneText), Optional(m_NoticeTwoText),
            Optional(m_CharacterThumbnail), Optional(m_ChangeDemiurgeButton), Optional(m_RemainTimeText),
            Optional(m_PickupVideo), OnClickChangeDemiurgePopOpen, OnClickInfoButton)
};

/// A small button that opens a hero's card at full power; its owner sets the hero.
class CUIRecruitSelectionCharInfoItem : public Component {
public:
    void OnClickThisItem() { RecruitCards::OpenFullPower(m_nCharacterID); }

    int m_nCharacterID = 0;

    REFLECT(CUIRecruitSelectionCharInfoItem, OnClickThisItem)
};

/// One slot of the custom banner: a chosen three-star character, or a place to choose one.
class CUIRecruitCustomSlot : public Component {
public:
    void Show(int characterID, bool locked);
    /// Hides the illustration and gives back what it holds.
    void Release();

    int m_nCharacterID = 0;

private:
    Handle<RectTransform> m_IllustParentTransform;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<Text> m_NameText;
    std::vector<Handle<Node>> m_StarObjects;
    Handle<Image> m_ElementIconImage;
    Handle<Image> m_ClassIconImage;
    Handle<Node> m_EmptyObject;
    Handle<Node> m_ChangeImage;
    Handle<Node> m_LockImage;
    Handle<CUIRecruitSelectionCharInfoItem> m_RecruitSelectionCharInfoItem;
    Handle<CUIIllust> m_Illust;

    REFLECT(CUIRecruitCustomSlot, m_IllustParentTransform, m_CharacterThumbnail, m_NameText, m_StarObjects,
            m_ElementIconImage, m_ClassIconImage, m_EmptyObject, m_ChangeImage, m_LockImage,
            Optional(m_RecruitSelectionCharInfoItem))
};

/// The custom banner: the player picks its three three-star characters, saved before the next draw.
class CUIRecruitCustomPage : public CUIRecruitPage {
public:
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void Close() override;
    void OnClickSlot(int index);

private:
    Routine CoSelectSlot(int index);
    void ShowSlot(size_t index, int characterID);

    Handle<Text> m_RemainTimeText;
    std::vector<Handle<CUIRecruitCustomSlot>> m_RecruitCustomSlots;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<int> m_CustomPickupCharIDList;  ///< The heroes that the slots show.
    /// The recruit's custom pick-up, held only while the page is shown.
    CRecruitCustomPickup* CustomPickup = nullptr;

    REFLECT(CUIRecruitCustomPage, Optional(m_RemainTimeText), m_RecruitCustomSlots, Optional(m_TweenGroupPlayer),
            OnClickSlot)
};

/// The five heroes of an elemental banner and its element, before the player takes it for the elemental period.
class CUIRecruitElementSelectPopup : public Behaviour {
public:
    /// Shows nothing for a banner that the tables lack. `onConfirm` is given the banner's id.
    void Open(int groupID, std::function<void(int)> onConfirm);
    void OnClickConfirmButton();
    void OnClickCloseButton();
    /// A hero of the five at full power.
    void OnClickInfoButton(int index);
    /// The heroes' faces go back to their pool; the cards stay for the next opening.
    void Release();

    /// The line of the banner's element, from its fifth hero: empty for light and dark.
    static std::string ElementLine(const CRecruitGroupTemplet& group);

private:
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    Handle<Text> m_ElementalText;
    std::function<void(int)> m_OnClickConfirm;
    int m_PickUpGroupID = 0;

    REFLECT(CUIRecruitElementSelectPopup, m_CharacterThumbnails, m_ElementalText, OnClickConfirmButton,
            OnClickCloseButton, OnClickInfoButton)
};

/// The five heroes of an elemental banner, each of whose cards can be read at full power before the element is taken.
class CUIRecruitElementCharacterInfoPopup : public Behaviour {
public:
    /// Shows nothing for a banner that the tables lack; otherwise opens on the first hero's card.
    void Open(int groupID, std::function<void()> onConfirm);
    void OnClickInfoButton(int index);
    void OnClickConfirmButton();
    void OnClickCloseButton();
    /// The heroes' faces go back to their pool; the cards stay for the next opening.
    void Release();

    int ShownCharacterID() const { return m_ShownCharacterID; }

private:
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    Handle<CUICharacterToolTip> m_CharacterToolTip;
    std::function<void()> m_OnClickConfirm;
    int m_PickUpGroupID = 0;
    int m_ShownCharacterID = 0;

    REFLECT(CUIRecruitElementCharacterInfoPopup, m_CharacterThumbnails, m_CharacterToolTip, OnClickInfoButton,
            OnClickConfirmButton, OnClickCloseButton)
};

/// The ribbon of a banner's tab.
class CUIRecruitBadge : public Component {
public:
    void SetBadge(RECRUIT_BADGE_TYPE type);

private:
    Handle<Node> m_NewObject;
    Handle<Node> m_BattlePassObject;
    Handle<Node> m_PickupObject;
    Handle<Node> m_SeasonalObject;
    Handle<Node> m_HotObject;
    Handle<Node> m_PremiumObject;
    Handle<Node> m_TelvaFesObject;

    REFLECT(CUIRecruitBadge, m_NewObject, m_BattlePassObject, m_PickupObject, m_SeasonalObject, m_HotObject,
            m_PremiumObject, m_TelvaFesObject)
};

/// The tab of one banner.
class CUIRecruitTabScrollCell : public CUIReuseCell<Shared<CUIRecruitData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CUIRecruitData>& banner) override;
    void UpdateSelection() override;

private:
    void ShowRedDots(bool shown);

    Handle<Node> m_OffObject;
    Handle<Node> m_OnObject;
    std::vector<Handle<RawImage>> m_ImageBanners;
    std::vector<RoutineHandle> m_CoBanners;
    Shared<CUIRecruitData> m_RecruitData;
    Handle<Text> m_TypeText;
    Handle<Text> m_PickupText;
    Handle<Text> m_NickText;  ///< A demiurge's title.
    std::vector<Handle<CUIRecruitBadge>> m_Badges;
    std::vector<Handle<Node>> m_RedDotObjects;

    REFLECT(CUIRecruitTabScrollCell, m_OffObject, m_OnObject, m_ImageBanners, m_TypeText, m_PickupText,
            Optional(m_NickText), m_Badges, m_RedDotObjects)
};

/// One banner of a list of banner pictures: its hero's name, its picture and ribbon, and the mark of the chosen one.
class CUIRecruitMainScrollItem : public Component {
public:
    void OnCreated() override;
    void SetData(int nRecruitID);
    /// Draws the item again from its group; a group the tables lack leaves it as it was.
    void SetData();
    void SetSelect(bool selected);
    int RecruitID() const { return m_nRecruitID; }
    /// The touch of the item, for its owner to choose it.
    void OnClick();

    std::function<void(Handle<CUIRecruitMainScrollItem>)> OnClickItem;

private:
    Handle<Node> m_SelectObject;
    int m_nRecruitID = 0;
    Handle<Text> m_Text;
    Handle<Text> m_NickText;
    Handle<RawImage> m_ImageBanner;
    Handle<CUIButton> m_Button;
    Handle<CUIRecruitBadge> m_Badge;
    Handle<Node> m_RedDotObject;

    REFLECT(CUIRecruitMainScrollItem, m_SelectObject, m_Text, Optional(m_NickText), Optional(m_ImageBanner),
            Optional(m_Button), Optional(m_Badge), Optional(m_RedDotObject), OnClick)
};

/// The tab of one pick-up group: it only remembers the group.
class CUIRecruitPickUpTabItem : public Component {
public:
    int m_PickUpGroupID = 0;

    REFLECT(CUIRecruitPickUpTabItem, m_PickUpGroupID)
};

/// The row of pick-up tabs; it keeps nothing of its own.
class CUIRecruitTabPickUp : public Component {
    REFLECT(CUIRecruitTabPickUp)
};

class CUIRecruitTabScrollView : public CUIReuseScrollView<Shared<CUIRecruitData>> {
public:
    void SelectTab(const Shared<CUIRecruitData>& banner);
    void MoveTab(const Shared<CUIRecruitData>& banner, JumpOffset offset);
    /// -1 for a text that is no number or no banner's id.
    int GetIndexByName(std::string_view name) const override;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIRecruitData>>> cell) override;

private:
    int IndexOf(const Shared<CUIRecruitData>& banner) const;

    int m_CurrentSelectedIndex = -1;

    REFLECT(CUIRecruitTabScrollView)
};

/// What one draw gave, face down until the grid turns it over: a hero with its marks, or a thing's card.
class CUIRecruitResultSlot : public Component {
public:
    void SetData(int characterID, bool isNew, bool isPickup, int index, int pieceCount, RECRUIT_TYPE type);
    void SetItem(int itemID, int64_t itemUID, int64_t count, int index);
    void PlayAnimation();
    void OnAnimationEnd();
    void Release();
    void OnClickCharacter();
    void OnClickCommonPiece();

    /// The wait before a slot of the grid comes in: the middle two first, the others outwards a tenth apart.
    static float DelayOf(int index);
    /// Where a face-down card waits: odd slots and a single one below, even ones above.
    static float ParkedHeightOf(int index) { return index < 0 || index % 2 != 0 ? -1000.0f : 1000.0f; }

    int CharacterID() const;
    bool IsCharacter() const { return m_IsCharacter; }

private:
    Handle<Node> MovingCard() const { return m_IsCharacter ? m_SlotObject : m_ItemRootObject; }
    static void ShowOnly(const std::vector<Handle<Node>>& objects, int index);
    void ShowEffects(bool start, bool loop);

    Handle<Node> m_CharacterRootObject;
    Handle<Node> m_ItemRootObject;
    Handle<Text> m_NameText;
    Handle<Text> m_ItemTypeText;
    std::vector<Handle<Node>> m_ElementObjects;
    std::vector<Handle<Node>> m_ClassObjects;
    std::vector<Handle<Node>> m_RaceObjects;
    std::vector<Handle<Node>> m_StarObjects;
    std::vector<Handle<Node>> m_RankObjects;
    std::vector<Handle<Node>> m_StartEffects;
    std::vector<Handle<Node>> m_LoopEffects;
    Handle<Node> m_NewObject;
    Handle<Node> m_PickUpObject;
    Handle<Node> m_PieceRootObject;
    Handle<Text> m_PublicPieceCountText;
    Handle<Text> m_CharacterPieceCountText;
    Handle<CUIItemThumbnailSlot> m_CharacterPieceItemThumbnail;
    Handle<Node> m_PiceObject;
    Handle<Node> m_CommonPiceObject;
    Handle<Node> m_SeasonalSelectRewardObject;
    Handle<Text> m_SeasonalSelectRewardCountText;
    Handle<Node> m_SlotObject;
    Handle<Node> m_AnimationEndShowRootObject;
    Handle<Node> m_ItemGradeRoot;
    Handle<CUIItemRecuritResultSlot> m_ItemThumbnailSlot;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<RawImage> m_CharacterRawImage;
    Row<CCharacterTemplet> m_CharacterTemplet;
    bool m_IsCharacter = true;
    int m_nIndex = -1;
    Tween m_MoveTween;

    REFLECT(CUIRecruitResultSlot, m_CharacterRootObject, m_ItemRootObject, m_NameText, m_ItemTypeText, m_ElementObjects,
            m_ClassObjects, m_RaceObjects, m_StarObjects, m_RankObjects, m_StartEffects, m_LoopEffects, m_NewObject,
            m_PickUpObject, m_PieceRootObject, m_PublicPieceCountText, m_CharacterPieceCountText,
            m_CharacterPieceItemThumbnail, m_PiceObject, m_CommonPiceObject, m_SeasonalSelectRewardObject,
            m_SeasonalSelectRewardCountText, m_SlotObject, m_AnimationEndShowRootObject, m_ItemGradeRoot,
            m_ItemThumbnailSlot, m_CharacterThumbnail, Optional(m_CharacterRawImage), OnClickCharacter,
            OnClickCommonPiece)
};
