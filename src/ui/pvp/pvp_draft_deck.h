/*
 * Declares the screen where a player orders the drafted team and then names its ace, together with
 * the card and the place items it is built from. A place item holds a character, an index and a
 * click action, and the screen owns the list of these items. Two numberings run side by side: slot
 * indices count the places on the screen, data indices count the team in the opposite direction,
 * and GetDataIndexByUIIndex turns one into the other. The current step, the chosen place and the
 * ace's character ID are the state that its handlers share.
 */
#pragma once

#include "ui/pvp/pvp_draft.h"

// Both classes are used here only inside Handle members, so a forward declaration is enough; code
// that calls into them needs their own headers.
class CUIFaceIcon;
class CUIPvpRealtimeTacticsPresetAceSelectResult;

// The step starts at CHANGE_ORDER; the ace is named after the order.
REFLECT_ENUM(DECK_POSITION_STEP, int, CHANGE_ORDER = 0, SELECT_ACE = 1)

/// A character card of the deck position: picture, classes, nickname, name and battle power.
class CUIPvpDraftSelectScrollCell : public CUIReuseCell<SDraftCharacter>,
                                    public IReuseCellSelect,
                                    public IReuseCellPress {
public:
    void Release() override;
    void UpdateContent(const SDraftCharacter& data) override;
    void UpdateSelection() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    Handle<RectTransform> m_ThumbnailParent;
    std::vector<Handle<Image>> m_ClassObjs;
    Handle<Text> m_SubCharacterName;
    Handle<Text> m_CharacterName;
    Handle<Text> m_BattlePotin;
    Handle<Node> m_SelectImage;
    Handle<Node> m_PickImage;
    // A starting value rather than a constant: it is listed in REFLECT beside the bound handles.
    float m_LongPressDelay = 0.5f;
    // Left out of REFLECT, unlike its parent transform, so code has to fill it at run time.
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;

    REFLECT(CUIPvpDraftSelectScrollCell, m_ThumbnailParent, m_ClassObjs, Optional(m_SubCharacterName), m_CharacterName,
            m_BattlePotin, Optional(m_SelectImage), Optional(m_PickImage), m_LongPressDelay)
};

/// One place of the team's order: the face, the ace's mark and the mark of a place to swap with.
class CUIPVPDraftDeckPositionItem : public Component {
public:
    void InitData(const Shared<CCharacterData>& character);
    void ShowChangeButton(bool on);
    void ShowAce(bool on);
    void OnClickSelect();
    // OnClickSelect carries no argument, so the place number has to be stored beforehand. Until
    // this is called an item counts as place 0.
    void SetIndex(int index) { m_Index = index; }
    void SetClickAction(std::function<void(int)> action) { m_ClickAction = std::move(action); }
    void SetFaceIcon();
    void ReleaseFaceIcon();
    // Release and OnDestroy both end in ReleaseFaceIcon, so it can run twice on one item and has
    // to cope with an icon that is already gone.
    void Release() { ReleaseFaceIcon(); }
    // Returns a reference to the member: copy the Shared if it must outlive the next change of
    // this item's data.
    const Shared<CCharacterData>& CharacterData() const { return m_CharacterData; }

protected:
    void OnDestroy() override { ReleaseFaceIcon(); }

private:
    Handle<RectTransform> m_CharacterParent;
    Handle<Node> m_AceObj;
    Handle<Node> m_ChangeButton;
    Handle<CUIFaceIcon> m_FaceIcon;
    std::function<void(int)> m_ClickAction;
    int m_Index = 0;
    Shared<CCharacterData> m_CharacterData;

    REFLECT(CUIPVPDraftDeckPositionItem, m_CharacterParent, Optional(m_AceObj), Optional(m_ChangeButton), OnClickSelect)
};

/// The deck position: each player orders the four that the opponent's last ban left him, two taps swapping two
/// places, then names one of them ace. The order and the ace go to the server.
class CUIPVPDraftDeckPosition : public Behaviour {
public:
    void Init(std::function<void()> timeOut, std::function<void(int)> step, bool observer,
              PvpDraft::BuffAction buffInfo);
    void UpdateDeckPositionUI();
    void OnClickDeckPositionItem(int slotIndex);
    void OnClickChangeOrder(int dataIndex);
    void OnClickSelectAce(int dataIndex);
    void OnClickConfirm();
    void OnClickDeckSelect();
    void OnClickAceSelect();
    void UpdateBuff();
    void OnClickBuffInfo(int type);
    void OnClickAceBuffInfo();
    void ActionEnd();
    void PhaseComplete();
    void Release();

    std::vector<int> SelectDeckCharList() const;
    // A character ID and not a place, so it does not depend on the order of the team. It is 0 at
    // first.
    int SelectAceCharID() const { return m_SelectAceCharacterID; }
    DECK_POSITION_STEP CurrentStep() const { return m_CurrentStep; }
    // Mirrors the index: with four places slot 0 gives 3, slot 1 gives 2 and slot 3 gives 0. The
    // same formula turns a data index back into a slot. Nothing is clamped, so slot 4 of four
    // would give -1.
    int GetDataIndexByUIIndex(int slotIndex) const { return int(m_DeckPositionItems.size()) - 1 - slotIndex; }

private:
    void UpdateChangeButtonUI();
    void ClearSelection();
    void SwapCharacterData(int first, int second);
    void OnAceConfirmed();

    Handle<CUIPVPDraftCountdown> m_Countdown;
    Handle<CUIPVPDraftUserInfo> m_UserInfoLeft;
    Handle<CUIPVPDraftUserInfo> m_UserInfoRight;
    std::vector<Handle<CUIPVPDraftDeckPositionItem>> m_DeckPositionItems;
    Handle<RectTransform> m_BanCharacterParent;
    Handle<CUIButton> m_SelectBtn;
    Handle<CUIButton> m_AceInfoBtn;
    Handle<Image> m_LeagueBuff;
    Handle<Image> m_DissonaceBuff;
    Handle<Image> m_AceBuff;
    std::vector<Handle<CUIPvpDraftSelectScrollCell>> m_CharacterUIs;
    Handle<Text> m_Desc;
    Handle<Node> m_TimeImage;
    /// The ace's confirmation: the hero and what its class brings the squad.
    Handle<CUIPvpRealtimeTacticsPresetAceSelectResult> m_AceResult;
    bool m_IsObserver = false;
    std::function<void(int)> m_SelectResult;
    int m_SelectAceCharacterID = 0;
    // -1 stands for no place, because 0 is a valid index.
    int m_SelectItemIndex = -1;
    std::vector<Shared<CCharacterData>> m_SelectCharacterList;
    DECK_POSITION_STEP m_CurrentStep = DECK_POSITION_STEP::CHANGE_ORDER;
    Handle<CUIFaceIcon> m_FaceIcon;
    PvpDraft::BuffAction m_BuffInfo;

    REFLECT(CUIPVPDraftDeckPosition, m_Countdown, m_UserInfoLeft, m_UserInfoRight, m_DeckPositionItems,
            m_BanCharacterParent, m_SelectBtn, m_AceInfoBtn, Optional(m_LeagueBuff), Optional(m_DissonaceBuff),
            Optional(m_AceBuff), m_CharacterUIs, m_Desc, m_TimeImage, m_AceResult, OnClickConfirm, OnClickBuffInfo,
            OnClickAceBuffInfo)
};
