#pragma once

#include "engine/scene/behaviour.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CShopProductData;
class CUICharacterThumbnail;
class CUISkillToolTip;
class Image;
class Text;

class CUIDungeonTeamPVPSkillItem;

/// The opponent of an arena attack: name, battle power and defence team, with the penalty and league icons.
class CUIPvpEnumyTeam : public Behaviour {
public:
    enum class DungeonTeamPVPSkillType { Penalty = 0, League = 1 };

    void SetTeamInfo(const std::string& matchUID, bool revenge);
    /// Record ID -1 empties the slot; a hidden slot shows the thumbnail's hidden look.
    void SetCharacterSlot(int slot, int characterID, int costumeID, int fusionCharID, int level, int star,
                          int evolution);
    void SetHiddenSlot(int slot);
    void ReleaseCharacterSlot(int slot, bool returnToPool);
    void Release();
    void OnClickCharacterSlot(int slot);
    void OpenCharacterInfoPopup(const std::string& userUID, const std::string& charUID);

    Handle<Text> m_TitleText;
    Handle<Text> m_BattlePowerText;
    std::vector<Handle<Node>> m_ThumbnailParents;
    Handle<CUIDungeonTeamPVPSkillItem> m_PenaltySkillItme;
    Handle<CUIDungeonTeamPVPSkillItem> m_LeagaueSkillItme;
    Handle<Node> m_SkillToolTipRoot;
    Handle<CUISkillToolTip> m_PVPSkillToolTip;
    bool m_bRevenge = false;
    std::string m_UID;
    std::vector<Handle<CUICharacterThumbnail>> m_ThumbnailList;

private:
    Handle<CUICharacterThumbnail> SlotThumbnail(int slot);
    bool IsNpcDeck() const;

    REFLECT(CUIPvpEnumyTeam, m_TitleText, m_BattlePowerText, m_ThumbnailParents, Optional(m_PenaltySkillItme),
            Optional(m_LeagaueSkillItme), Optional(m_SkillToolTipRoot), Optional(m_PVPSkillToolTip),
            OnClickCharacterSlot)
};

/// One arena icon: the attacker's penalty, or the league's buff while a league runs.
class CUIDungeonTeamPVPSkillItem : public Behaviour {
public:
    static constexpr auto PVP_PENALTY_SKILL_ICON = "Skill_PVP_Penalty";

    void SetData(CUIPvpEnumyTeam::DungeonTeamPVPSkillType type, Handle<CUISkillToolTip> toolTip,
                 Handle<Node> toolTipRoot);
    void OnClickItem();
    /// The penalty's attack and heal rates as the tooltip writes them.
    static std::pair<std::string, std::string> PenaltyRates();

    Handle<Image> m_IconImage;
    CUIPvpEnumyTeam::DungeonTeamPVPSkillType m_eSkillType = CUIPvpEnumyTeam::DungeonTeamPVPSkillType::Penalty;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<Node> m_SkillToolTipRootObject;

    REFLECT(CUIDungeonTeamPVPSkillItem, m_IconImage, OnClickItem)
};

/// The arena's start button: its ticket cost, or an offer to restore tickets when they run short.
class CUIDungeonTeamPVPStartButton : public Behaviour {
public:
    void SetData(int cost, std::function<void(bool)> onStart, std::function<void()> onChangeTicket);
    void OnClickStart();
    void OnClickRestorePVPTicket();

    Handle<Node> m_PvpRestoreText;
    Handle<Node> m_PvpTicketObj;
    Handle<Text> m_PvpStartText;
    Handle<Text> m_PvpTicketText;
    bool m_bIsAuto = false;
    std::vector<Shared<CShopProductData>> m_PvpTicketProductList;
    std::function<void(bool)> m_OnClickStart;
    std::function<void()> m_OnChangeTicket;

private:
    void ShowCost(int cost);

    /// The start text that the template gives, put back once the tickets suffice again.
    std::string m_StartText;
    bool m_bStartTextKept = false;

    REFLECT(CUIDungeonTeamPVPStartButton, m_PvpRestoreText, m_PvpTicketObj, m_PvpStartText, m_PvpTicketText, m_bIsAuto,
            OnClickStart, OnClickRestorePVPTicket)
};
