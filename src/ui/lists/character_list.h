#pragma once

#include "base/pointers.h"
#include "engine/scene/behaviour.h"
#include "ui/filters/filter_result.h"

#include <cstdint>
#include <functional>
#include <vector>

class CTweenGroupPlayer;
class CUICharacterListScrollView;
class CUIToggle;
class Text;

/// A foldable panel around a list of the player's characters, by UID, with its own filter and sort and a count of the
/// heroes that the player has against all that there are.
class CUICharacterList : public Behaviour {
public:
    /// Starts folded in; `onShow` hears every fold and unfold.
    void Init(std::function<void(bool shown)> onShow);
    /// Shows the panel with these characters, folded as it was.
    void Set(const std::vector<int64_t>& uids);
    /// The characters to show, in the order given.
    void SetCharacterList(const std::vector<int64_t>& uids);
    /// Shows the panel's characters again through its filter and sort.
    void UpdateScrollView();
    void UpdateFilterState();
    /// Folds in, hides the panel and forgets its filter.
    void Close();
    void SetVisible(bool visible);
    /// Folds out or in, as a tap on the fold toggle would.
    void Foldout(bool unfold);
    void JumpCharacter(int index);

    void OnShowList(bool unfold);
    void OnBtnFilter();

    /// The list's tap on a character.
    void m_OnClickCharacter(std::function<void(int64_t uid)> action);

    bool IsFoldout() const { return m_IsFoldout; }
    const Shared<CFilterResult>& FilterResult() const { return m_FilterResult; }
    const Handle<CUICharacterListScrollView>& ScrollView() const { return m_ScrollView; }

private:
    Handle<Node> m_Root;
    Handle<CUICharacterListScrollView> m_ScrollView;
    Handle<Text> m_CharCountText;
    Handle<Text> m_FilterText;
    Handle<CUIToggle> m_Toggle;
    /// Shown for an ascending sort, and for a descending one.
    std::vector<Handle<Node>> m_FilterDescendingObjects;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_FilterOnObject;

    bool m_IsFoldout = false;
    int m_CharacterMaxCount = 0;
    std::vector<int64_t> m_CharacterUIDList;
    /// What the list shows, in its order.
    std::vector<int64_t> m_ListedUIDs;
    std::function<void(bool shown)> m_OnShowAction;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER);

    REFLECT(CUICharacterList, m_Root, m_ScrollView, m_CharCountText, Optional(m_FilterText), m_Toggle,
            Required(m_FilterDescendingObjects), m_TweenGroupPlayer, m_FilterOnObject, OnShowList, OnBtnFilter)
};
