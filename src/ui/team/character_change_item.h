#pragma once

#include "base/pointers.h"
#include "engine/scene/behaviour.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CCharacterData;
class CCharacterDeck;
class CUIButton;

/// What a tap on one slot of the member change panel does with the picked character.
enum class TeamSettingButtonState { Add = 0, Remove = 1, Change = 2, Blind = 3 };

/// One slot button of the member change panel, showing what a tap on it would do.
class CUITeamSettingCharacterChangeSlotItem : public Behaviour {
public:
    void SetData(int index, TeamSettingButtonState state,
                 std::function<void(Handle<CUITeamSettingCharacterChangeSlotItem>)> onClick);
    /// Shows the hidden mark of the defence blind, or the open one.
    void UpdateHiddneUI(bool hidden);
    bool GetBlindOn() const;
    void OnClickThisItem();

    Handle<Node> m_AddButttonObject;
    Handle<Node> m_RemoveButttonObject;
    Handle<Node> m_ChangeButttonObject;
    Handle<Node> m_BlindButttonObject;
    Handle<Node> m_BlindOn;
    Handle<Node> m_BlindOff;
    int Index = 0;
    TeamSettingButtonState ButtonState = TeamSettingButtonState::Add;
    std::function<void(Handle<CUITeamSettingCharacterChangeSlotItem>)> m_OnClickItem;

    REFLECT(CUITeamSettingCharacterChangeSlotItem, m_AddButttonObject, m_RemoveButttonObject, m_ChangeButttonObject,
            Optional(m_BlindButttonObject), Optional(m_BlindOn), Optional(m_BlindOff), OnClickThisItem)
};

/// The panel over the member row that adds the picked character to a slot, takes it out of its own or swaps it with
/// the slot's member. The arena defence uses it to hide members, and the tactics decks compare characters by kind.
class CUITeamSettingCharacterChangeItem : public Behaviour {
public:
    using SlotButton = Handle<CUITeamSettingCharacterChangeSlotItem>;

    /// The arena's notice for a banned character, in these words for every language.
    static constexpr std::string_view BannedNotice = "(임시)밴캐릭터 입니다.";

    void SetData(Handle<Node> anchor, Shared<CCharacterDeck> deck, Shared<CCharacterData> character,
                 std::function<void()> onChange, std::function<void()> onClose);
    void SetPVPRealTimeData(Handle<Node> anchor, Shared<CCharacterDeck> deck, Shared<CCharacterData> character,
                            std::function<void(int)> onChange, std::function<void()> onClose);
    void SetPVPBlindData(Handle<Node> anchor, Shared<CCharacterDeck> deck, std::function<void()> onLabel);
    /// Closes the panel and gives one byte a slot, 1 where the member is hidden.
    std::vector<uint8_t> OnClickPVPBlindSet();
    void OnClickClose();
    /// How many slots are marked hidden now.
    int BlindCount() const;

    Handle<Node> m_ButtonRootRectTransform;
    std::vector<SlotButton> m_SlotItems;
    Handle<CUIButton> m_Close;
    Shared<CCharacterDeck> m_CharacterDeck;
    Shared<CCharacterData> m_SelectCharacter;
    bool m_bInDeckCharacter = false;
    std::function<void()> m_OnChangeDeck;
    std::function<void()> m_OnDisable;
    std::function<void()> m_OnBlindTextChange;
    std::function<void(int)> m_OnChangeTacticsDeck;

protected:
    void OnDisable() override;

private:
    bool Show(const Handle<Node>& anchor, bool catchTaps);
    void Hide();
    /// Each slot's look, comparing members by UID or, for tactics decks, by character ID.
    void SetStates(bool byCharacterID, std::function<void(SlotButton)> onClick);
    void OnClickNormal(SlotButton button);
    void OnClickTactics(SlotButton button);
    void OnClickBlind(SlotButton button);
    /// Shows a refusal and closes the panel without a change.
    void Refuse(std::string_view key);

    REFLECT(CUITeamSettingCharacterChangeItem, m_ButtonRootRectTransform, m_SlotItems, Optional(m_Close), OnClickClose)
};
