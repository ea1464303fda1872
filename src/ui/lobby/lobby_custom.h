#pragma once

#include "data/items/item_records.h"
#include "data/table.h"
#include "engine/ui/pointer.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>

class CLobbyCharacterController;
class CLobbyCustomData;
class CUICharacterScrollView;
class CUICharacterThumbnail;
class CUIToggle;
class CUIToggleGroup;
class Image;
class RawImage;
class Text;
struct CLobbyCustomResourceTemplet;

REFLECT_ENUM(LOBBY_CUSTOM_MAIN_TAB_TYPE, int, CHARACTER = 0, BG_Object = 1, BG_MUSIC = 2, BG_Object_Special = 3)
REFLECT_ENUM(LOBBY_CUSTOM_BG_TAB_TYPE, int, BG = 0, SideStory = 1, BG_Special = 2, Event = 3, Story = 4)
REFLECT_ENUM(LobbyCustomCharacterTabType, int, List = 0, Postion = 1, Rotation = 2)
REFLECT_ENUM(CharacterControlType, int, POSITON_X_Y = 0, POSITON_Z = 1, Roation = 2)

class CUILobbyCustom;
class CUILobbyCustomCharacter;
using LobbyResource = Row<CLobbyCustomResourceTemplet>;

// The lists of backgrounds and music

/// A list of lobby backgrounds or music: the one in use, the one highlighted, and a buy button on locked ones.
class CUILobbyCustomResourceScrollView : public CUIReuseScrollView<LobbyResource> {
public:
    /// 0 is ignored.
    void SetSelect(int id);
    /// Every lobby background or piece of music of that kind, in table order.
    static std::vector<LobbyResource> RecordsOf(LobbyCustomResourceType type);

    int m_AlreadySelectedID = 0;
    int m_CurrentSelectID = -1;
    std::function<void(const LobbyResource&)> m_OnClickBuyButton;

protected:
    void InitializeCell(Handle<CUIReuseCell<LobbyResource>> cell) override;

    REFLECT(CUILobbyCustomResourceScrollView)
};

class CUILobbyCustomBGOScrollView : public CUILobbyCustomResourceScrollView {
    REFLECT(CUILobbyCustomBGOScrollView)
};

class CUILobbyCustomBGMScrollView : public CUILobbyCustomResourceScrollView {
    REFLECT(CUILobbyCustomBGMScrollView)
};

/// The parts that both kinds of cell share: the open look, or the locked look with a price or a way to earn it.
class CUILobbyCustomResourceScrollCell : public CUIReuseCell<LobbyResource> {
public:
    void UpdateContent(const LobbyResource& record) override;
    void OnClickBuy();
    LobbyResource Record() const { return m_Record; }

    std::function<void(int dataIndex)> OnClickBuyAction;
    std::function<const CUILobbyCustomResourceScrollView*()> List;

    /// Owned, or unlocked by the account's progress.
    static bool IsOpen(const CLobbyCustomResourceTemplet& record);
    /// The price that it shows, in gold or else in crystals; 0 when it is not sold.
    static bool HasPrice(const CLobbyCustomResourceTemplet& record) { return record.Gold >= 1 || record.Ether >= 1; }

protected:
    virtual void ShowSelection(bool highlighted, bool inUse) = 0;
    void ShowOpen(const CLobbyCustomResourceTemplet& record);
    void ShowLocked(const CLobbyCustomResourceTemplet& record);

    LobbyResource m_Record;
    Handle<Node> m_OpenObject;
    Handle<Node> m_LockObject;
    Handle<Text> m_TitleText;
    Handle<Node> m_NewObject;
    Handle<Node> m_AlreadySelectObject;
    Handle<Node> m_CostObject;
    Handle<Image> m_GoldIcon;
    Handle<Image> m_CrystalIcon;
    Handle<Text> m_CostText;
    Handle<Node> m_MissionObject;
    Handle<Text> m_MissionText;

    REFLECT(CUILobbyCustomResourceScrollCell, Optional(m_OpenObject), Optional(m_LockObject), Optional(m_TitleText),
            Optional(m_NewObject), Optional(m_AlreadySelectObject), Optional(m_CostObject), Optional(m_GoldIcon),
            Optional(m_CrystalIcon), Optional(m_CostText), Optional(m_MissionObject), Optional(m_MissionText),
            OnClickBuy)
};

/// One background: its title and picture.
class CUILobbyCustomBGOScrollCell : public CUILobbyCustomResourceScrollCell {
public:
    void UpdateContent(const LobbyResource& record) override;
    void Release() override;

protected:
    void ShowSelection(bool highlighted, bool inUse) override;

private:
    Handle<RawImage> m_Picture;
    std::vector<Handle<Node>> m_SelectObjects;

    REFLECT(CUILobbyCustomBGOScrollCell, Optional(m_Picture), Optional(m_SelectObjects))
};

/// One music: its title, and play and stop for a preview.
class CUILobbyCustomBGMScrollCell : public CUILobbyCustomResourceScrollCell {
protected:
    void ShowSelection(bool highlighted, bool inUse) override;

private:
    Handle<Node> m_SelectObject;
    Handle<Node> m_PlayButton;
    Handle<Node> m_StopButton;

    REFLECT(CUILobbyCustomBGMScrollCell, Optional(m_SelectObject), Optional(m_PlayButton), Optional(m_StopButton))
};

// The background tab and the music popup

/// The backgrounds: ordinary and special ones in the first list, those of the stories and events in the second.
class CUILobbyCustomBGO : public Behaviour {
public:
    void Open(Handle<CUILobbyCustom> window);
    void ChangeToggle(LOBBY_CUSTOM_BG_TAB_TYPE tab);
    void OnClickSelect(const LobbyResource& record);
    void OnClickBuy(const LobbyResource& record);
    void OnClickSelectSideStory(const LobbyResource& record);
    void OnClickBuySideStory(const LobbyResource& record);
    void ShowGrid();
    /// The resource type that the tab lists.
    static LobbyCustomResourceType TypeOfTab(LOBBY_CUSTOM_BG_TAB_TYPE tab);
    void SetGridMode() {}
    void ChangeSideStory() {}

    LOBBY_CUSTOM_BG_TAB_TYPE CurrentTab() const { return m_currentTabType; }
    Handle<CUILobbyCustomBGOScrollView> m_BGOScrollView;
    Handle<CUILobbyCustomBGOScrollView> m_BGOScrollViewSideStory;

private:
    void Fill(const Handle<CUILobbyCustomBGOScrollView>& list, LobbyCustomResourceType type);
    /// Puts the background in use, in the list that it came from.
    void ChangeBackground(const Handle<CUILobbyCustomBGOScrollView>& list, int id);
    void ShowLists();
    static Routine CoShowGrid(Handle<CUILobbyCustomBGO> self);

    Handle<Node> m_ButtonExpand;
    Handle<CUILobbyCustom> m_LobbyCustom;
    LOBBY_CUSTOM_BG_TAB_TYPE m_currentTabType = LOBBY_CUSTOM_BG_TAB_TYPE::BG;
    bool m_bSideStory = false;

    REFLECT(CUILobbyCustomBGO, m_BGOScrollView, m_BGOScrollViewSideStory, Optional(m_ButtonExpand), ShowGrid)
};

/// The music: a cell plays its piece at once, confirming keeps it.
class CUILobbyCustomBGM : public Behaviour {
public:
    void Open(Handle<CUILobbyCustom> window, std::function<void(int)> onClose);
    void OnClickBGMCell(const LobbyResource& record);
    void OnClickBuy(const LobbyResource& record);
    void OnClickConfirm();
    void OnClickClose();
    bool IsShown() const { return GetNode()->IsActive(); }

    Handle<CUILobbyCustomBGMScrollView> m_BGMScrollView;

private:
    Handle<CUILobbyCustom> m_LobbyCustom;
    std::function<void(int)> m_OnClose;
    int m_nMusicOnOpen = 0;

    REFLECT(CUILobbyCustomBGM, m_BGMScrollView, OnClickConfirm, OnClickClose)
};

// The character tab

/// One slot's button: its number and whether it is chosen, filled or empty.
class CUILobbyCustomCharacterSlotButtonItem : public Behaviour {
public:
    void SetData(const CLobbyCustomData& custom, int slot, int selected, std::function<void(int)> onClick);
    void OnClickButton();

private:
    std::vector<Handle<Text>> m_NameTexts;
    Handle<Node> m_SelectObject;
    Handle<Node> m_NormalObject;
    Handle<Node> m_EmptyObject;
    int m_nIndex = 0;
    std::function<void(int)> m_OnClickItem;

    REFLECT(CUILobbyCustomCharacterSlotButtonItem, m_NameTexts, Optional(m_SelectObject), Optional(m_NormalObject),
            Optional(m_EmptyObject), OnClickButton)
};

/// The handle that follows the selected slot's model and moves or turns it by drag, within the placement checks.
class CUILobbyCustomCharacterControlItem : public Behaviour, public DragHandler, public ClickHandler {
public:
    void Open(Handle<CUILobbyCustomCharacter> tab, int slot, int memberCount, CharacterControlType mode);
    void ShowEdit(CharacterControlType mode);
    /// Stores where the model stands and faces in the slot.
    void SaveData();
    void Hide();

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    /// The control lies over the lobby, so it hands a tap on to the character under it.
    void OnPointerClick(const PointerEvent& event) override;

    /// Where a drop at that screen point is refused for lying in the margins.
    static bool IsOutOfScreen(Vec2 point, Vec2 screen, float left, float right, float top);

private:
    void LateUpdate() override;
    void OnDisable() override;
    void SetObstacles(bool othersOn);

    Handle<Node> m_XYObject;
    Handle<Node> m_ZObject;
    Handle<Node> m_RoationObject;
    Handle<Node> m_CenterXObject;
    Handle<Node> m_CenterYObject;
    Handle<Node> m_DrageObject;
    Handle<RectTransform> m_RootTransform;
    Handle<CLobbyCharacterController> m_LobbyCharacterController;
    int m_nIndex = 0;
    Handle<CUILobbyCustomCharacter> m_CustomCharacter;
    Shared<CLobbyCustomData> m_LobbyCustomData;
    float m_CharacterHeight = 0;
    CharacterControlType m_eControlType = CharacterControlType::POSITON_X_Y;
    Vec3 m_DrageStartPosition{0};
    Vec3 tempPosition{0};

    REFLECT(CUILobbyCustomCharacterControlItem, Optional(m_XYObject), Optional(m_ZObject), Optional(m_RoationObject),
            Optional(m_CenterXObject), Optional(m_CenterYObject), Optional(m_DrageObject), Optional(m_RootTransform))
};

/// A cell of the owned characters.
class CUILobbyCustomHaveCharacterScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& id) override;
    void Release() override;

    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

protected:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_OverSelectImage;
    int m_UID = 0;
    Handle<CUICharacterThumbnail> m_Thumbnail;

    REFLECT(CUILobbyCustomHaveCharacterScrollCell, m_ThumbnailParent, Optional(m_OverSelectImage))
};

/// A cell of the lobby figures.
class CUILobbyCustomFigureScrollCell : public CUILobbyCustomHaveCharacterScrollCell {
public:
    void UpdateContent(const int& id) override;
    void Release() override;

private:
    int m_ID = 0;

    REFLECT(CUILobbyCustomFigureScrollCell)
};

/// The page that chooses who stands in the selected slot: the owned characters, with a filter, or the figures.
class CUILobbyCustomCharacterSetList : public Behaviour {
public:
    void Open(Handle<CUILobbyCustomCharacter> tab);
    void OnChangeToggle(int page);
    void UpdateList();
    void InitFigure();
    void OnClickCharacter(int id);
    void OnClickFigure(int id);
    void OnBtnFilter();
    void OnClickClose();
    void OnClose();

    /// The owned characters that no slot holds, in the inventory's order.
    static std::vector<int> FreeCharacters(const CLobbyCustomData& custom);

private:
    void PutInSlot(int id, bool figure);

    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Node> m_HaveCharacterObject;
    Handle<Node> m_FigureObject;
    Handle<CUICharacterScrollView> m_HaveCharacterScrollView;
    Handle<CUICharacterScrollView> m_FigureScrollView;
    Handle<Node> m_FilterOnObject;
    Shared<CLobbyCustomData> m_CurrentLobbyCustomData;
    int m_SelectCharacterID = 0;
    Handle<CUILobbyCustomCharacter> m_CustomCharacter;
    int m_nPage = 0;
    bool m_bWired = false;
    Shared<CFilterResult> m_FilterResult =
        MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_TEAMSETTING);
    std::vector<Handle<CUIToggle>> m_Toggles;

    REFLECT(CUILobbyCustomCharacterSetList, m_ToggleGroup, Optional(m_HaveCharacterObject), Optional(m_FigureObject),
            m_HaveCharacterScrollView, m_FigureScrollView, Optional(m_FilterOnObject), Optional(m_Toggles), OnBtnFilter,
            OnClickClose)
};

/// The character tab: the slot buttons, the list page and the control that places the selected slot's model.
class CUILobbyCustomCharacter : public Behaviour {
public:
    void Open(Shared<CLobbyCustomData> custom, int slot);
    void OnChangeToggle(int page);
    void OnChangeXYZToggle(int mode);
    void OnClickCharacterIndexButton(int slot);
    void OnClickLobbyCharacter(int id);
    void OnCloseCharacterSeletList(bool filled);
    void OnClickRemoveCharacter();
    void OnClickResetCharacter();
    void ShowNotice(const std::string& text);
    void SetTabToggleGroup(bool show);
    void OnClose();
    void UpdateCharacterSlotButton();
    void Hide();

    int SelectedSlot() const { return m_nSelectCharacterIndex; }
    const Shared<CLobbyCustomData>& Custom() const { return m_CurrentLobbyCustomData; }
    /// The lobby holder of a slot; null outside the lobby.
    static Handle<CLobbyCharacterController> Holder(int slot);

    float m_CharacterSaftyAreaLeft = 0.15f;
    float m_CharacterSaftyAreaRight = 0.15f;
    float m_CharacterSaftyAreaTop = 0.2f;
    float m_CharacterSaftyZMin = -0.5f;
    float m_CharacterSaftyZMax = 1;

private:
    /// The lobby shows the customisation again, its characters afresh.
    void ReloadLobby();

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<CUIToggleGroup> m_XYZTabToggleGroup;
    Handle<Node> m_TogglesMiddleSpacingObject;
    Handle<CUILobbyCustomCharacterSetList> m_SetList;
    Handle<CUILobbyCustomCharacterControlItem> m_CharacterControlItem;
    std::vector<Handle<CUILobbyCustomCharacterSlotButtonItem>> m_CharacterSlotButtonItems;
    int m_nSelectCharacterIndex = 0;
    Shared<CLobbyCustomData> m_CurrentLobbyCustomData;
    std::vector<Handle<CUIToggle>> m_Toggles;
    std::vector<Handle<CUIToggle>> m_XYZToggles;
    bool m_bWired = false;

    friend class CUILobbyCustomCharacterSetList;

    REFLECT(CUILobbyCustomCharacter, m_TabToggleGroup, m_XYZTabToggleGroup, Optional(m_TogglesMiddleSpacingObject),
            m_SetList, m_CharacterControlItem, m_CharacterSlotButtonItems, Optional(m_Toggles), Optional(m_XYZToggles),
            Optional(m_CharacterSaftyAreaLeft), Optional(m_CharacterSaftyAreaRight), Optional(m_CharacterSaftyAreaTop),
            Optional(m_CharacterSaftyZMin), Optional(m_CharacterSaftyZMax), OnClickRemoveCharacter,
            OnClickResetCharacter)
};

// The window

/// Where the player arranges the lobby: its characters, background and music, in five presets. The lobby shows the
/// edit as it is made, because the edit is the lobby's working customisation while the window is open.
class CUILobbyCustom : public CUIWindow {
public:
    void Open();
    void OnChangeToggle(int tab);
    void OnBGChangeToggle(int tab);
    void RevertToAgit(bool yes);
    void OnClickSavePreset() { SavePreset({}); }
    void SavePreset(std::function<void()> then);
    void OnchangePresetToogle(int index);
    void OnClickReset();
    void OnClickBGM();
    bool OnTopMenuBackStep() override;
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    static LOBBY_CUSTOM_BG_TAB_TYPE GetBGTabType(LobbyCustomResourceType type);
    /// A background of a story, an event or the special lobby, with which the characters are not arranged.
    static bool IsFixedBackground(const LobbyResource& record);

    const Shared<CLobbyCustomData>& Edit() const { return m_LobbyCustomDataEdit; }
    int SelectedPreset() const { return m_nSelectPresetIndex; }
    LOBBY_CUSTOM_MAIN_TAB_TYPE CurrentTab() const { return m_eCurrentMainTabType; }
    /// The lobby builds its background again, behind the black panel.
    static void RebuildLobbyBackground();

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    friend class CUILobbyCustomBGO;

    Routine CoLoadPreset(int index);
    static Routine CoShowPresetToggle(Handle<CUILobbyCustom> self);
    void ReInitialize(const std::string& message);
    void ShowCharacterTab();
    /// Leaves for the lobby, the edit either kept or thrown away.
    void Leave(bool keep);

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<CUIToggleGroup> m_BGTabToggleGroup;
    Handle<CUIToggleGroup> m_PresetTabToggleGroup;
    Shared<CLobbyCustomData> m_LobbyCustomDataEdit;
    Shared<CLobbyCustomData> m_BaseLobbyCustomData;
    Handle<CUILobbyCustomCharacter> m_Character;
    Handle<CUILobbyCustomBGO> m_BGOObject;
    Handle<CUILobbyCustomBGM> m_BGMPopup;
    Handle<Node> m_PresetLoadDisableButton;
    int m_nSelectPresetIndex = 0;
    LOBBY_CUSTOM_MAIN_TAB_TYPE m_eCurrentMainTabType = LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER;

    REFLECT(CUILobbyCustom, m_TabToggleGroup, m_BGTabToggleGroup, m_PresetTabToggleGroup, m_Character, m_BGOObject,
            m_BGMPopup, Optional(m_PresetLoadDisableButton), OnClickSavePreset, OnClickReset, OnClickBGM)
};
