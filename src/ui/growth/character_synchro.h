#pragma once

#include "base/date_time.h"
#include "data/characters/growth_records.h"
#include "data/record.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <map>
#include <vector>

class CCharacterData;
class CUICharacterListScrollView;
class CUICharacterThumbnail;
class Text;

/// One slot of the synchro room: locked, empty, cooling down after a removal, or holding a hero.
class CUISynchroSlot : public Behaviour {
public:
    void SetLock();
    void SetEmpty() { SetCoolDown(DateTime::Min()); }
    /// Empty once `available` has passed; until then it counts down.
    void SetCoolDown(DateTime available);
    /// Seats the owned hero of that record ID.
    void SetData(int characterID);
    void SelectSlot(bool selected);

    bool IsLocked() const { return !m_OpenSlot; }
    bool IsSelected() const;
    bool IsCoolingDown() const;
    /// The record ID of the hero in the slot, 0 for none.
    int CharID() const { return m_CharID; }
    uint8_t SlotTableID() const { return m_SlotTableID; }
    Row<CSynchroTemplet> Templet() const;

private:
    void Update() override;
    void ShowOnly(const Handle<Node>& state);

    Handle<Node> m_EmptySlot;
    Handle<Node> m_LockedSlot;
    Handle<Node> m_CoolDownSlot;
    Handle<Text> m_TextCoolDown;
    Handle<Text> m_NameText;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Node> m_Selected;
    int m_CharID = 0;
    DateTime m_Available = DateTime::Min();
    std::string m_ShownRemain;
    bool m_OpenSlot = false;
    uint8_t m_SlotTableID = 1;
    Row<CSynchroTemplet> m_Templet;

    REFLECT(CUISynchroSlot, m_EmptySlot, m_LockedSlot, m_CoolDownSlot, m_TextCoolDown, m_NameText, m_Thumbnail,
            m_Selected, m_SlotTableID)
};

/// The synchro room: its slots, and the heroes that may go into an empty one. A hero in a slot fights at the room's
/// level and skill level; taking it out starts the slot's cooldown.
class CUICharacterSynchro : public CUIWindow {
public:
    void Open() { OpenUI(); }

    void OnClickSlot(int index);
    void OnClickFacility();

    TextHash GetWindowNameID() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Gift"; }
    void MakeTopMenuMask() override;

    /// The heroes that may go into that slot, in rising order of the sort key: with battle power, weakest first.
    static std::vector<int64_t> Candidates(const CSynchroTemplet& slot, CUIEnums::FILTER_SORT_ORDER order);
    /// The room's level as the question shows it: blue for a hero that gains, red for one that loses.
    std::string SynchroLevelText(int characterLevel) const;

protected:
    void OnOpen() override;
    void OnEnter() override;

private:
    void SetPage();
    void RefreshAllSlots();
    void ShowPickCharacterList(const CUISynchroSlot& slot);
    void HidePickCharacterList();
    void OnSelectCharacter(int64_t uid);
    Routine CoInsert(int index, int64_t uid);
    Routine CoRemove(int index);
    Handle<CUISynchroSlot> SlotByID(int id) const;

    Handle<Text> m_DetailSynchro;
    std::vector<Handle<CUISynchroSlot>> m_slots;
    std::map<int, Handle<CUISynchroSlot>> m_SlotsDic;
    Handle<CUICharacterListScrollView> m_ScrollView;
    Handle<Node> m_PickRoot;
    Shared<CFilterResult> m_FilterResult =
        MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_SYNCHROROOM);
    Handle<Node> m_FacilityButton;
    Color m_colorRed = Color::FromRgb(0xE14329);
    Color m_colorBlue = Color::FromRgb(0x1780A2);

    REFLECT(CUICharacterSynchro, m_DetailSynchro, m_slots, m_ScrollView, m_PickRoot, m_FacilityButton, m_colorRed,
            m_colorBlue, OnClickSlot, OnClickFacility)
};
