#pragma once

#include "data/characters/character_records.h"
#include "data/characters/character_type_enums.h"
#include "ui/controls/button.h"
#include "ui/controls/drag_handles.h"
#include "ui/lists/scroll_view.h"

class CCharacterData;
class CUICharacterThumbnail;
class CUIDisplayCharacter;
struct CCharacterTemplet;

/// A fixed place for an enemy's or a hero's portrait. It takes a monster thumbnail from the pool on its first fill,
/// and its info button opens the character's information unless the owner gives another action.
class CUICharacterThumbnailSlot : public Component {
public:
    using ClickAction = std::function<void(Handle<CUICharacterThumbnailSlot>)>;

    /// A record id without a character record hides the portrait.
    void SetData(int templetID, int level, int dungeonID, ClickAction onClick = {});
    void SetData(const Shared<CUIDisplayCharacter>& character);
    void SetData(const Shared<CCharacterData>& character, ClickAction onClick = {});

    void SetFrame(bool boss);
    void SetMonsterBG(CHARACTER_TYPE type);
    void SetSelectModeImage(bool selected);
    void SetDimmd(bool dim);
    void SetCheck(bool checked);
    void HideInfoUIs();

    /// The information of the character, with the dungeon's monster data when it has a dungeon.
    void OnClickInfo(Handle<CUICharacterThumbnailSlot> slot);

    void Release();
    void Close();

    /// Kept for the owner; the slot never reads it.
    int ItemIndex = 0;

protected:
    void OnCreated() override;

private:
    /// A thumbnail that a window has moved away is no longer the slot's.
    bool HasOwnThumbnail() const;
    Handle<CUICharacterThumbnail> GetOrCreateThumbnail();
    static bool IsHidden(const CCharacterTemplet& templet);

    Handle<Node> m_ThumbnailParent;
    Handle<CUIButton> m_InfoButton;
    Handle<CUIButton> m_Button;
    ClickAction m_OnClickDefaultAction;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    int m_nId = 0;
    int m_nLevel = 0;
    int m_nDungeonID = 0;
    CHARACTER_TYPE m_eMonsterType{};

    REFLECT(CUICharacterThumbnailSlot, m_ThumbnailParent, Optional(m_InfoButton), Optional(m_Button))
};

/// A place in a team that a hero can be dragged out of and dropped on. It tells its window through callbacks, with
/// the slot's index.
class CUICharacterDeckSlot : public CUIDragSlot {
public:
    void Initialize(std::function<void(int)> selectCallback, std::function<void(int)> beginDragCallback,
                    std::function<void(int from, int to)> changeSlotCallback, bool useDrag);
    /// Of the player's own characters; an unknown one empties the slot.
    void SetData(int64_t uid);
    void SetData(const Shared<CCharacterData>& character, bool supporter, bool selectDisabled, bool bonus);
    void OnClickSlot();
    void OnEndDrag(const PointerEvent& event) override;
    void Release();

protected:
    void BeginDragSlot(Handle<CUIDragSlot> slot) override;
    void ChangeSlot(Handle<CUIDragSlot> dragged, Handle<CUIDragSlot> entered) override;

private:
    Handle<Node> ThumbnailParent() const { return m_ThumbnailParent ? m_ThumbnailParent : GetNode(); }

    Handle<Node> m_ThumbnailParent;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    std::function<void(int)> m_SelectCallback;
    std::function<void(int)> m_BeginDragSlotCallback;
    std::function<void(int, int)> m_ChangeSlotCallBack;

    REFLECT(CUICharacterDeckSlot, Optional(m_ThumbnailParent), OnClickSlot)
};

/// The portrait place of the heroes' roster; it behaves as any other.
class CUICharacterMainPageScrollSlot : public CUICharacterThumbnailSlot {
    REFLECT(CUICharacterMainPageScrollSlot)
};

/// Which owned character, of which record.
struct CUICharacterSlotData {
    int64_t UID = 0;
    int TempletID = 0;
};

/// A row of characters in a `CUIScrollView`; the window that fills it draws it.
class CUICharacterScrollViewItem : public CUIScrollViewItem {
    REFLECT(CUICharacterScrollViewItem)
};
