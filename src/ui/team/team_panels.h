#pragma once

#include "base/ordered_map.h"
#include "data/enums/character_enums.h"
#include "player/characters/team_slot_info.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CCharacterData;
class CCharacterDeck;
class CDungeonTeamBanInfo;
class CSupporterData;
class CUICharacterThumbnail;
class CUITeamSetting;
class Image;
class Sprite;
class Text;

/// Asks the server for another player's character and shows it in the character card.
void OpenOtherUsersCharacterInfo(const std::string& userUID, const std::string& charUID);

// --- The member row

/// One member of the row: a thumbnail with its marks, and the short effects after a sweep.
class CUITeamSettingCharacterSlotItem : public Behaviour {
public:
    void SetData(int slotIndex, Handle<CUITeamSetting> teamSetting, const Shared<CCharacterData>& character,
                 bool supporter, bool disable, bool bonus, std::function<void(int)> onClick, int remainEnterCount,
                 int remainAntiBody, int needAntiBody);
    /// A member shown outside the editor, as the world boss windows do, with its edit control offered.
    void SetData(int slotIndex, const Shared<CCharacterData>& character, std::function<void(int)> onClick,
                 int remainEnterCount);
    void CloseCpUpEffect();
    void ShowCpUpEffect(CHARACTER_ELEMENT_TYPE element);
    void SetEventBonus(int rate);
    void SetHiddenText(bool hidden);
    /// The leader's mark on the thumbnail.
    void SetAce(bool ace);
    void SetSelected(bool selected);
    void ShowLvUpEffect() { Run(LvUpEffect()); }
    void ShowExpUpEffect() { Run(ExpUpEffect()); }
    void Release();
    void SetMonadGate() { m_bMonadGate = true; }
    void SettingOtherUser(bool other) { m_bOtherUser = other; }
    void SetPopupCharacterDataHandler(std::function<Shared<CCharacterData>(const Shared<CCharacterData>&)> handler) {
        m_GetPopupCharacterData = std::move(handler);
    }
    void OnClickThisItem();
    void OnLongClickThisItem();

    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_LvUpEffect;
    Handle<Node> m_ExpUpEffect;
    std::vector<Handle<Node>> m_CpUpEffects;
    Handle<Node> m_SelectObject;
    Handle<Node> m_EmptyObject;
    Shared<CCharacterData> m_CharData;
    bool m_bShowEditCharacter = false;
    Handle<CUITeamSetting> m_TeamSetting;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    int m_nSlotIndex = 0;
    std::function<void(int)> m_OnClickSlot;
    /// Another character to show in the card in place of the member, when it gives one.
    std::function<Shared<CCharacterData>(const Shared<CCharacterData>&)> m_GetPopupCharacterData;
    bool m_bSupporter = false;
    bool m_bMonadGate = false;
    bool m_bOtherUser = false;

private:
    Routine LvUpEffect();
    Routine ExpUpEffect();

    REFLECT(CUITeamSettingCharacterSlotItem, Optional(m_ThumbnailParent), Optional(m_LvUpEffect),
            Optional(m_ExpUpEffect), m_CpUpEffects, Optional(m_SelectObject), Optional(m_EmptyObject), OnClickThisItem,
            OnLongClickThisItem)
};

/// The four members of one deck.
class CUITeamSettingCharacterItem : public Behaviour {
public:
    void SetDeck(Shared<CCharacterDeck> deck, Handle<CUITeamSetting> teamSetting,
                 std::function<void(const Shared<CCharacterData>&)> onClick);
    /// The tactics screen's row: nobody borrowed, nothing barred, and the card of a long press shows what `preview`
    /// gives for the member.
    void SetDeck(Shared<CCharacterDeck> deck, std::function<void(const Shared<CCharacterData>&)> onClick,
                 std::function<Shared<CCharacterData>(const Shared<CCharacterData>&)> preview);
    /// For the sweep views: no taps, no element effects.
    void SetDeckRaidSweep(Shared<CCharacterDeck> deck);
    void OnClickSlot(int slotIndex);
    void ShowLvUpEffect(int slotIndex);
    void ShowExpUpEffect(int slotIndex);
    /// Marks the slot of that member as picked; 0 marks none.
    void ShowPick(int64_t uid);
    /// The selection line and the leader's mark of the tactics screen's slots, on the slot of that place and off on the
    /// others; -1 clears them all. Other kinds of slots are passed over.
    void ShowSelectLine(int slotIndex);
    void ShowAce(int slotIndex);
    void SetOtherUser(bool other);
    void EnableMonadGateDeck();

    std::vector<Handle<CUITeamSettingCharacterSlotItem>> m_SlotItems;
    Shared<CCharacterDeck> m_Deck;
    std::function<void(const Shared<CCharacterData>&)> m_OnClickSlot;
    std::array<int, 5> m_Elements{};

    REFLECT(CUITeamSettingCharacterItem, m_SlotItems)
};

// --- The numbered decks

/// A deck of the list, or the cell that buys one more slot.
class CUITeamScrollCell : public CUIReuseCell<std::optional<TeamSlotInfo>>, public IReuseCellSelect {
public:
    void UpdateContent(const std::optional<TeamSlotInfo>& slot) override;
    void UpdateSelection() override;
    void OnClickItem();
    void OnClickEditName();
    void OnClickAddButton();

    Handle<Node> m_NormalObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_AddObject;
    Handle<Text> m_SelectNameText;
    Handle<Text> m_NormalNameText;
    /// Drawn by the template as it stands; the cell writes nothing into it.
    Handle<Text> m_RemainText;
    std::function<void(const TeamSlotInfo&)> m_OnClickEditName;
    std::function<void(const TeamSlotInfo&)> m_OnClickItem;
    std::function<void()> m_OnClickAddTeamButton;
    std::optional<TeamSlotInfo> m_Data;

    REFLECT(CUITeamScrollCell, m_NormalObject, m_SelectObject, m_AddObject, Optional(m_SelectNameText),
            m_NormalNameText, Optional(m_RemainText), OnClickItem, OnClickEditName, OnClickAddButton)
};

/// The player's decks by number; an empty entry at the end is the add cell.
class CUITeamScrollView : public CUIReuseScrollView<std::optional<TeamSlotInfo>> {
public:
    void SetSeletByIndex(int index);
    /// Selects the entry of that deck; nothing is selected when the list has none.
    void SelectItem(const TeamSlotInfo& slot);

    std::function<void(const TeamSlotInfo&)> m_OnClickEditName;
    std::function<void(const TeamSlotInfo&)> m_OnClickItem;
    std::function<void()> m_OnClickAddTeamButton;
    std::set<int> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<std::optional<TeamSlotInfo>>> cell) override;

    REFLECT(CUITeamScrollView)
};

// --- The rules strip

/// One rule: the key's icon and its count.
class CUIDungeonTeamBanInfoTypeItem : public Behaviour {
public:
    void SetData(CHARACTER_ELEMENT_TYPE element, int count);
    void SetData(CHARACTER_CLASS_TYPE type, int count);
    void SetData(int basicStar, int count);
    void SetCondition(bool met);

    Handle<Image> m_IconImage;
    Handle<Text> m_ConditionText;
    Handle<Node> m_BlueObjct;
    Handle<Node> m_RedObjct;
    std::vector<Shared<Sprite>> m_BasicStarSprites;  ///< By basic star, from 1.

private:
    void InitUI(int count);

    REFLECT(CUIDungeonTeamBanInfoTypeItem, m_IconImage, m_ConditionText, m_BlueObjct, m_RedObjct,
            Optional(m_BasicStarSprites))
};

/// The rules written out, the failing ones marked.
class CUIDungeonTeamBanInfoDetailItem : public Behaviour {
public:
    void Open(const CDungeonTeamBanInfo& rules, const Shared<CCharacterDeck>& deck);
    /// The lines of the rules, each ending in a line break.
    static std::string DetailText(const CDungeonTeamBanInfo& rules, const Shared<CCharacterDeck>& deck);

    Handle<Text> m_BanInfoText;

    REFLECT(CUIDungeonTeamBanInfoDetailItem, m_BanInfoText)
};

/// The rules of the battle above the member row; a tap writes them out.
class CUIDungeonTeamBanInfoItem : public Behaviour {
public:
    void SetData(Shared<CDungeonTeamBanInfo> rules, Shared<CCharacterDeck> deck);
    void OnClickThisItem();

    Handle<CUIDungeonTeamBanInfoDetailItem> m_DetailItem;
    std::vector<Handle<CUIDungeonTeamBanInfoTypeItem>> BanInfoTypeItems;
    /// Dividers of an older two-line strip; they stay hidden.
    std::vector<Handle<Image>> m_FirstLineImages;
    std::vector<Handle<Image>> m_SecondLineImages;
    std::vector<Shared<Sprite>> m_StarIconSprites;
    Shared<CDungeonTeamBanInfo> m_BanInfo;
    Shared<CCharacterDeck> m_Deck;

    REFLECT(CUIDungeonTeamBanInfoItem, m_DetailItem, BanInfoTypeItems, m_FirstLineImages, m_SecondLineImages,
            m_StarIconSprites, OnClickThisItem)
};

// --- Supporters

/// One row of the supporter list: a friend, or the recommended players.
struct CDungeonTeamSupporterData {
    std::string m_strFrienName;
    std::vector<Shared<CSupporterData>> m_SupporterDatas;
    std::function<void(Shared<CSupporterData>)> m_OnClickSlot;
    std::function<void(Shared<CSupporterData>)> m_OnLongClickSlot;
};

class CUIDungeonTeamSupporterScrollCell : public CUIReuseCell<Shared<CDungeonTeamSupporterData>> {
public:
    void UpdateContent(const Shared<CDungeonTeamSupporterData>& row) override;
    void UpdateSelect();
    void OnClickSlot(int index);
    void OnLongClickSlot(int index);
    void Release() override;

    Handle<Text> m_NameText;
    std::vector<Handle<Node>> m_ThumbnailParentTransform;
    std::vector<Handle<Node>> m_SelectObjects;
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;
    Shared<CDungeonTeamSupporterData> m_Data;

    REFLECT(CUIDungeonTeamSupporterScrollCell, m_NameText, m_ThumbnailParentTransform, m_SelectObjects, OnClickSlot,
            OnLongClickSlot)
};

class CUIDungeonTeamSupporterScrollView : public CUIReuseScrollView<Shared<CDungeonTeamSupporterData>> {
public:
    void UpdateSelectCharacter();

    REFLECT(CUIDungeonTeamSupporterScrollView)
};
