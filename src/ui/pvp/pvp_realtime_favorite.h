#pragma once

#include "base/reflect.h"
#include "ui/lists/reuse_scroll_view.h"

class CCharacterData;
class CFilterResult;
class CUICharacterThumbnail;
class CUIPvpRealtimeFavoriteScrollView;

/// A character of the favourites panel: a cell of the list, or one of the favourite slots.
class CUIPvpRealtimeFavoriteScrollItem : public CUIReuseCell<Shared<CCharacterData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CCharacterData>& character) override;
    /// The list's highlight, from the list's choice, and the check mark of a character in the row.
    void UpdateSelection() override;

    /// As a slot: the character in it, or none.
    void UpdatePickUI(const Shared<CCharacterData>& character);
    void ShowBookMark(bool show);
    void InitUI();
    void ShowPlus();
    void ShowMinus();
    void ShowChange();
    /// As a slot, with a character chosen in the list.
    void UpdateSelectUI(int chosenID);
    int CharacerID() const;
    void SetScroll(Handle<CUIPvpRealtimeFavoriteScrollView> scroll) { m_Scroll = scroll; }

private:
    Handle<CUICharacterThumbnail> m_Chracter;
    Handle<Node> m_ChangeObj;
    Handle<Node> m_PlusObj;
    Handle<Node> m_MinusObj;
    Handle<Node> m_SelectObj;
    Handle<Node> m_CheckObj;
    Shared<CCharacterData> m_Data;
    Handle<CUIPvpRealtimeFavoriteScrollView> m_Scroll;

    REFLECT(CUIPvpRealtimeFavoriteScrollItem, m_Chracter, m_ChangeObj, m_PlusObj, m_MinusObj, m_SelectObj,
            Optional(m_CheckObj))
};

class CUIPvpRealtimeFavoriteScrollView : public CUIReuseScrollView<Shared<CCharacterData>> {
public:
    int m_SelectCharcterID = 0;
    std::vector<int> m_PickCharacterList;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) override;

    REFLECT(CUIPvpRealtimeFavoriteScrollView)
};

/// The master league's favourite characters: a row of slots that the player fills from the owned characters and
/// saves to the battle server.
class CUIPvpRealtimeFavorite : public Behaviour {
public:
    void Open();
    void OnClickClose() { GetNode()->SetActive(false); }
    void OnClickScrollSelect(const Shared<CCharacterData>& character);
    void OnClickPickItem(int slot);
    void OnClickFilter();
    void OnClickFavoriteSave();

    void RefreshPickItemUI();
    void RefreshPickItemStateUI();
    /// Empties every slot that holds the character.
    void RemoveDuplicateFavorite(int characterID);

    /// The characters that may be favourites: owned, and not of one basic star.
    static std::vector<Shared<CCharacterData>> OfferedCharacters();
    /// The row after a tap on a slot, with a character chosen in the list (0 for none); `rowSelection` is the
    /// character selected in the row, and changes with it.
    static void PickSlot(std::vector<int>& row, size_t slot, int chosen, int& rowSelection);

    const std::vector<int>& PickRow() const { return m_ScrollView->m_PickCharacterList; }

protected:
    void OnCreated() override;

private:
    void ShowList(std::vector<Shared<CCharacterData>> characters);
    Routine CoSave();

    std::vector<Handle<CUIPvpRealtimeFavoriteScrollItem>> m_PickItemList;
    Handle<CUIPvpRealtimeFavoriteScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;
    Handle<Node> m_FilterOnObject;
    Shared<CFilterResult> m_FilterResult;
    int m_PickListSelectCharacterID = 0;
    std::vector<Shared<CCharacterData>> m_CharacterList;

    REFLECT(CUIPvpRealtimeFavorite, m_PickItemList, m_ScrollView, m_EmptyObject, m_FilterOnObject, OnClickClose,
            OnClickPickItem, OnClickFilter, OnClickFavoriteSave)
};

/// A character whose master-league equipment preset is saved.
class CUIPvpRealtimePresetStatusScrollCell : public CUIReuseCell<Shared<CCharacterData>> {
public:
    void UpdateContent(const Shared<CCharacterData>& character) override;

private:
    Handle<CUICharacterThumbnail> m_Character;

    REFLECT(CUIPvpRealtimePresetStatusScrollCell, Optional(m_Character))
};

class CUIPvpRealtimePresetStatusScrollView : public CUIReuseScrollView<Shared<CCharacterData>> {
    REFLECT(CUIPvpRealtimePresetStatusScrollView)
};

/// The characters that have a master-league equipment preset; each opens with the preset's equipment on.
class CUIPvpRealtimePresetStatus : public Behaviour {
public:
    void Open();
    void OnClickClose() { GetNode()->SetActive(false); }
    void OnClickCharacter(const Shared<CCharacterData>& character);
    void OnClickFilter();

    /// The owned characters that a preset is named after, in the presets' order.
    static std::vector<Shared<CCharacterData>> PresetCharacters();
    /// A copy of the character wearing its preset, of the items that are still there.
    static Shared<CCharacterData> WithPreset(const CCharacterData& character);

protected:
    void OnCreated() override;

private:
    void ShowList(std::vector<Shared<CCharacterData>> characters);

    Handle<CUIPvpRealtimePresetStatusScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;
    Handle<Node> m_FilterOnObject;
    std::vector<Shared<CCharacterData>> m_PresetCharacterList;
    Shared<CFilterResult> m_FilterResult;

    REFLECT(CUIPvpRealtimePresetStatus, m_ScrollView, m_EmptyObject, m_FilterOnObject, OnClickClose, OnClickFilter)
};
