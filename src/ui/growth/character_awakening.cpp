/*
 * Runs the awakening hall and supplies the node control that is drawn for a single node. Opening
 * the hall poses the scene's character, while entering it places the camera and redraws the
 * buttons, the summary panels and the reset button from the player's awakening data. A press on a
 * type button travels through its action to OpenUpgradeWindow, which puts the hall to rest before
 * it opens the board. Entering again undoes that rest and picks up the new levels, and a
 * successful reset redraws the page in the same way.
 */
#include "ui/growth/character_awakening.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/battle/level_indexes.h"
#include "data/characters/growth_tables.h"
#include "engine/animation/animator.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "scenes/agit_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/awakening_upgrade.h"

#include <algorithm>

namespace {

/// The levels gained out of those there are: "3/20".
std::string AwakeningCountText(const CAwakeningGroup& group) {
    return Format("{0}/{1}", group.GetUpgradedNodeCount(), group.TotalNodeCount);
}

/// Where the hall stands: the lobby's detail view in the lobby, the home base's awakening corner anywhere else.
struct AwakeningStage {
    // All three handles are empty when the scene's instance is missing, so users test the ones
    // they need before touching them.
    Handle<CLobbyCharacterController> model;
    Handle<CLobbyCameraController> camera;
    Handle<Node> lookAt;
};

// Looked up afresh on each call and never stored, so the answer follows a change of scene between
// opening and closing the hall.
AwakeningStage CurrentStage() {
    if (CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY)) {
        const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
        if (!lobby) return {};
        return {lobby->DetailViewCharacter(), CUIManager::Instance().GetLobbyCamera(), lobby->LookAtDetailView()};
    }
    const Handle<CAgitScene> agit = CAgitScene::Instance();
    if (!agit) return {};
    return {agit->GiftCharacter(), agit->CameraController(), agit->LookAtGiftCharacter()};
}

Handle<CLobbyCharacterController> AwakeningModel() { return CurrentStage().model; }

/// Keeps the order in which keys first appear.
template <class Key, class Value, class KeyOf>
std::vector<std::pair<Key, std::vector<Value>>> GroupInOrder(const std::vector<Value>& values, KeyOf keyOf) {
    // A plain list with a linear search keeps the first-seen order that a sorted map would lose.
    // Values with the keys 2, 1, 2 give group 2 with two values, then group 1 with one.
    std::vector<std::pair<Key, std::vector<Value>>> groups;
    for (const Value& value : values) {
        const Key key = keyOf(value);
        auto found = std::ranges::find_if(groups, [&](const auto& group) { return group.first == key; });
        // The insertion can move the whole list, so the iterator it returns replaces the old one
        // before the next line uses it.
        if (found == groups.end()) found = groups.insert(groups.end(), {key, {}});
        found->second.push_back(value);
    }
    return groups;
}

// Clears the target first, so one buffer can serve many joins. Empty parts still get their
// separators, which is how blank lines arise: "a", "", "b" joined by a line break leave an empty
// line between a and b.
void JoinInto(std::string& builder, const std::vector<std::string>& parts, std::string_view separator) {
    builder.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) builder += separator;
        builder += parts[i];
    }
}

/// A buff id without its last two characters, which number the buff's level.
std::string BuffFamily(const std::string& buffID) {
    // "AB0103" and "AB0104" both give "AB01" and so fall into one family. An id of two characters
    // or fewer gives an empty family.
    return buffID.size() > 2 ? buffID.substr(0, buffID.size() - 2) : "";
}

// The first buff stands for the whole level in the summary; further ids in the list are not read
// here.
std::string FirstBuffID(const CCharacterAwakeningLevelTemplet& level) {
    return level.BuffIDList.empty() ? std::string() : level.BuffIDList.front();
}

// Null when the level lists no buff, so callers test the row before reading its value.
Row<CBuffTemplet> FirstLevelBuff(const CCharacterAwakeningLevelTemplet& level) {
    const std::string id = FirstBuffID(level);
    return id.empty() ? nullptr : CBuffTempletContainer::Instance().GetBuffTemplet(id, 1);
}

}  // namespace

// The type button

void CUICharacterAwakeningButton::SetData() {
    const auto data = CDataManager::AwakeningData();
    const auto group = data ? data->GetGroupData(m_AwakeningType) : nullptr;
    if (!group) {
        if (m_EffectObj) m_EffectObj->SetActive(false);
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    // A type that is not open stays visible with its name and count, but takes no press and shows
    // no effect.
    const bool open = group->IsOpen(false);
    m_Button->SetInteractable(open);
    m_NameText->SetText(GetML(CSystemString::AWAKENING_TYPE_NAMES[m_AwakeningType]));
    m_CountText->SetText(AwakeningCountText(*group));
    if (m_EffectObj) m_EffectObj->SetActive(open);
}

void CUICharacterAwakeningButton::OnClickButton() {
    // The action is copied before the call, so a handler that replaces OnClickAction while it runs
    // does not destroy itself. Without an action the press does nothing.
    if (auto action = OnClickAction) action(m_AwakeningType);
}

// The node

void CUICharacterAwakeningNodeCtr::Clear() {
    // Dropping the templet as well as the picture makes OnClickNode ignore a touch on an emptied
    // control.
    NodeID = 0;
    m_NodeTemplet = nullptr;
    m_RootObj->SetActive(false);
    m_SelectImage->SetActive(false);
    m_DimImage->SetActive(false);
    m_EffectActive->SetActive(false);
    m_EffectLoop->SetActive(false);
}

// Both lookups come before the first change, so an unknown id or missing player data leaves the
// control showing what it showed before, not a mixture of two nodes.
void CUICharacterAwakeningNodeCtr::SetNodeData(int nodeID) {
    const auto templet = GrowthTables::Instance().GetAwakeningTemplet(nodeID);
    if (!templet) return CDebug::LogError(Format("Not found node. id : {0}", nodeID));
    const auto data = CDataManager::AwakeningData();
    if (!data) return;

    NodeID = nodeID;
    m_NodeTemplet = templet;
    m_RootObj->SetActive(true);
    m_IconImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, templet->NodeIconName));
    // Each redraw drops the selection mark, so SelectNode has to follow SetNodeData for a node
    // that should stay marked.
    m_SelectImage->SetActive(false);

    // Null for a node the player has not raised yet, which then shows no background or loop effect
    // and counts from 0, as in "0/5".
    const auto held = data->GetNodeData(nodeID);
    const bool normal = templet->AwakeningNodeType == AWAKENING_NODE_TYPE::ANT_NORMAL;
    m_IconBGImage->SetEnabled(bool(held));
    // Only a normal node takes its colour from the table; the main node's background keeps the
    // colour it already has.
    if (held && normal) m_IconBGImage->SetColor(templet->NodeIconBgColor());
    m_EffectLoop->SetActive(bool(held));

    const bool locked = data->IsNodeLocked(nodeID);
    m_DimImage->SetActive(locked);
    // The lock works on the background's whole node, apart from the enabled flag set above, so a
    // locked node shows no background even if it is held.
    m_IconBGImage->GetNode()->SetActive(!locked);
    m_NodeLevelText->SetText(Format("{0}/{1}", held ? held->UpgradeLevel : 0,
                                    GrowthTables::Instance().GetAwakeningMaxLevel(templet->AwakeningLevelGroupID)));
}

void CUICharacterAwakeningNodeCtr::SelectNode(bool selected) { m_SelectImage->SetActive(selected); }

void CUICharacterAwakeningNodeCtr::OnClickNode() {
    if (!m_NodeTemplet) return;
    if (auto action = OnClickAction) action(m_NodeTemplet->ID);
}

// Has to be run as a routine, since it hides the effect a second after showing it. Clear may hide
// the effect sooner, and hiding it again changes nothing.
Routine CUICharacterAwakeningNodeCtr::PlayActiveEffect() {
    m_EffectActive->SetActive(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_Upgrade");
    co_await WaitSeconds(1);
    m_EffectActive->SetActive(false);
}

// The summary of a type

std::string CUICharacterAwakeningStatusInfoCtr::GetSubTypeText(AWAKENING_TYPE type, AWAKENING_APPLYING_TYPE applyType,
                                                               int value) {
    return CUtilUI::GetAwakeningApplyTypeText(type, applyType, value);
}

void CUICharacterAwakeningStatusInfoCtr::SetData(AWAKENING_TYPE type) {
    const auto data = CDataManager::AwakeningData();
    // The group is kept so that a later press on the toggle can rebuild the text without another
    // SetData.
    m_GroupData = data ? data->GetGroupData(type) : nullptr;
    if (!m_GroupData) return GetNode()->SetActive(false);
    GetNode()->SetActive(true);
    // The panel remembers whether it was expanded, so a redraw of the page does not fold it.
    m_InfoToggle->SetToggleOn(m_bExpandPage);
    m_TitleText->SetText(GetML(CSystemString::AWAKENING_TYPE_NAMES[type]) + " (" + AwakeningCountText(*m_GroupData) +
                         ")");
    SetDescText();
}

void CUICharacterAwakeningStatusInfoCtr::OnClickExpandInfo(bool expand) {
    // Stored even without a group, so the next SetData draws the panel in the state chosen last.
    m_bExpandPage = expand;
    if (m_GroupData) SetDescText();
}

void CUICharacterAwakeningStatusInfoCtr::SetDescText() {
    m_DescText->GetNode()->SetActive(m_bExpandPage);
    // A folded panel stops here, so the summary is put together just for panels that show it.
    if (!m_bExpandPage || !m_GroupData) return;
    BuildSummary(*m_GroupData, m_DescBuilder, m_SubDescBuilder);
    m_DescText->SetText(m_DescBuilder);
}

// Gives the text of an expanded panel without needing a panel's buffers or its toggle state.
std::string CUICharacterAwakeningStatusInfoCtr::SummaryOf(const CAwakeningGroup& group) {
    std::string desc;
    std::string sub;
    BuildSummary(group, desc, sub);
    return desc;
}

// Works from the outside in: sub-type, then what the nodes apply to, then main nodes before normal
// ones. The result ends up in descBuilder, while subDescBuilder is scratch space whose content
// means nothing to the caller afterwards.
void CUICharacterAwakeningStatusInfoCtr::BuildSummary(const CAwakeningGroup& group, std::string& descBuilder,
                                                      std::string& subDescBuilder) {
    descBuilder.clear();
    using Node = Shared<CAwakeningNodeData>;
    std::vector<Node> nodes;
    for (const Node& node : group.NodeList()) {
        // Everything below reads LevelTemplet without a test, so nodes lacking a level record have
        // to be dropped here.
        if (node && node->LevelTemplet) nodes.push_back(node);
    }
    // The grouping below keeps first appearances, so this sort settles the order of all sections.
    // Being stable, it leaves nodes of one level group in the order of the group's list.
    std::ranges::stable_sort(nodes, {}, [](const Node& node) { return node->LevelTemplet->AwakeningLevelGroupID; });

    const AWAKENING_TYPE type = group.AwakeningType();
    const bool utility = type == AWAKENING_TYPE::UTILITY;
    // A node's text takes the number itself, so that its own format applies.
    const auto descOf = [](const Node& node, const auto& value) {
        return GetML(node->NodeTemplet()->NodeDescID, value);
    };

    std::vector<std::string> lines;
    const auto bySubType =
        GroupInOrder<int>(nodes, [](const Node& node) { return node->NodeTemplet()->AwakeningSubTypeValue; });
    for (const auto& [subType, subNodes] : bySubType) {
        // An empty entry becomes a blank line in the final join; the test keeps one from appearing
        // above the first sub-type.
        if (!lines.empty()) lines.emplace_back();
        const auto byApply = GroupInOrder<std::pair<AWAKENING_APPLYING_TYPE, int>>(subNodes, [](const Node& node) {
            return std::pair(node->NodeTemplet()->AwakeningApplyType, node->NodeTemplet()->AwakeningApplyTypeValue);
        });
        for (const auto& [apply, applyNodes] : byApply) {
            const std::string applyText = GetSubTypeText(type, apply.first, apply.second);
            // Main nodes write their lines at once while normal ones wait here, so the main lines
            // come first even when a normal node sorts ahead.
            std::vector<Node> normals;
            for (const Node& node : applyNodes) {
                if (node->NodeTemplet()->AwakeningNodeType != AWAKENING_NODE_TYPE::ANT_MAIN) {
                    normals.push_back(node);
                    continue;
                }
                lines.push_back(GetML("SYS_GIFT_ENCHANT_INFO_MAIN_NODE_01", applyText, node->UpgradeLevel));
                if (utility) {
                    // Utility nodes carry their value in the level itself; the other types take it
                    // from the buff's record, and without a record just the heading line with the
                    // level remains.
                    lines.push_back(descOf(node, node->LevelTemplet->EventBuffValue()));
                } else if (const auto buff = FirstLevelBuff(*node->LevelTemplet)) {
                    lines.push_back(descOf(node, CUtilUI::GetStatBuffValue(buff, true)));
                }
            }
            if (normals.empty()) continue;
            lines.emplace_back();
            lines.push_back(GetML("SYS_GIFT_ENCHANT_INFO_SUB_NODE_01", applyText));
            subDescBuilder.clear();

            std::vector<Node> stats;
            std::vector<Node> buffs;
            // A normal node of any other kind of option adds to neither line.
            for (const Node& node : normals) {
                if (node->LevelTemplet->OptionType == ITEM_OPTION_TYPE::IOT_STAT) stats.push_back(node);
                if (node->LevelTemplet->OptionType == ITEM_OPTION_TYPE::IOT_BUFF) buffs.push_back(node);
            }
            if (!stats.empty()) {
                std::vector<std::string> parts;
                // Stat and applying type form the key together, because amounts applied in
                // different ways cannot be added. Two nodes of 10 and 15 with the same pair show
                // as one 25; a third with another applying type gets its own part.
                const auto byStat =
                    GroupInOrder<std::pair<STAT_TYPE, OPTION_APPLYING_TYPE>>(stats, [](const Node& node) {
                        return std::pair(node->LevelTemplet->StatType, node->LevelTemplet->ApplyingType);
                    });
                for (const auto& [stat, statNodes] : byStat) {
                    int sum = 0;
                    for (const Node& node : statNodes) sum += node->LevelTemplet->OptionValue;
                    parts.push_back(CUtilUI::GetOptionText(stat.first, stat.second, sum));
                }
                JoinInto(subDescBuilder, parts, " / ");
                lines.push_back(subDescBuilder);
            }
            subDescBuilder.clear();
            if (buffs.empty()) continue;
            std::vector<std::string> parts;
            if (utility) {
                const auto byEvent = GroupInOrder<EVENT_BUFF_TYPE>(
                    buffs, [](const Node& node) { return node->LevelTemplet->EventBuffType(); });
                for (const auto& [event, eventNodes] : byEvent) {
                    int sum = 0;
                    for (const Node& node : eventNodes) sum += node->LevelTemplet->EventBuffValue();
                    // The first node's wording speaks for the whole group, so nodes sharing an
                    // event type should share a description. Values of 5 and 10 give one line with
                    // 15.
                    parts.push_back(descOf(eventNodes.front(), sum));
                }
            } else {
                // A node whose buff has no record adds nothing; a family with none left is left out.
                const auto byFamily = GroupInOrder<std::string>(
                    buffs, [](const Node& node) { return BuffFamily(FirstBuffID(*node->LevelTemplet)); });
                for (const auto& [family, familyNodes] : byFamily) {
                    std::vector<Row<CBuffTemplet>> records;
                    for (const Node& node : familyNodes) {
                        if (const auto buff = FirstLevelBuff(*node->LevelTemplet)) records.push_back(buff);
                    }
                    if (records.empty()) continue;
                    int sum = 0;
                    for (const auto& record : records) sum += record->Value;
                    // The sum is converted by the first record's stat and applying type, so all
                    // buffs of a family have to agree on both for the number to be right.
                    parts.push_back(
                        descOf(familyNodes.front(),
                               CUtilUI::GetStatValue(records.front()->StatType, records.front()->ApplyingType, sum)));
                }
            }
            // With no part left, joining would add an empty entry and so a stray blank line.
            if (parts.empty()) continue;
            JoinInto(subDescBuilder, parts, "\n");
            lines.push_back(subDescBuilder);
        }
    }
    JoinInto(descBuilder, lines, "\n");
}

// The hall

TextHash CUICharacterAwakening::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GIFT_MAIN_TITLE"); }

void CUICharacterAwakening::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_GIFT_01, TT_GIFT_02, TT_ALL_MENU, TT_TITLE};
}

void CUICharacterAwakening::OnAwake() {
    // Each button passes its own type, so a single handler serves them all.
    for (const auto& button : m_AwakeningButtons)
        button->OnClickAction = Guard([this](AWAKENING_TYPE type) { OnClickAwakening(type); });
}

void CUICharacterAwakening::OnOpen() {
    // OnEnter has to find this set on a fresh opening, or the camera would glide in and the base
    // window's entry would be skipped.
    isMoveCameraImmediately = true;
    CloseRestorePopup();
    SetCharacter();
}

void CUICharacterAwakening::OnEnter() {
    if (isMoveCameraImmediately)
        CUIWindow::OnEnter();
    else
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_PVP_Matching_Enter");
    // The first visit cuts to the hall; coming back from the board, the camera glides back from the face.
    if (const AwakeningStage stage = CurrentStage(); stage.camera && stage.lookAt)
        stage.camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::CHARACTER_GIFT, stage.lookAt,
                                    isMoveCameraImmediately);
    // OpenUpgradeWindow switches the animator off, so every entry has to switch it on again.
    if (m_Animator) {
        m_Animator->SetEnabled(true);
        m_Animator->Advance(0);
    }
    // Gives back the taps that OpenUpgradeWindow took. It has to come before PlayOpenLocked, whose
    // lock it would otherwise lift while "Open" still plays.
    Interactable(true);
    PlayOpenLocked(*this, m_TweenGroupPlayer);
    SetPage();
}

// The model belongs to the scene, so the turn and the materials are put back for its next user.
// The character loaded by SetCharacter is left in place.
void CUICharacterAwakening::OnClose() {
    if (const auto model = AwakeningModel()) {
        model->GetNode()->SetLocalEulerAngles({0, 180, 0});
        if (const auto character = model->Character(); character && character->Render())
            character->Render()->ResetMaterials();
    }
    CloseRestorePopup();
}

void CUICharacterAwakening::SetCharacter() {
    const auto model = AwakeningModel();
    if (!model) return;
    model->GetNode()->SetLocalEulerAngles(m_ModelRotation);
    // Loading comes before the animation and the render call, since both act on the character that
    // it brings in. The character and its render are then tested, as either may be absent.
    model->LoadCharacterByID(ModelCharacterID, ANIMATION_TYPE::LOBBY_STAND, false, true);
    model->PlayAnimation("Gift_Stand");
    if (const auto character = model->Character(); character && character->Render()) character->Render()->TestGift();
}

void CUICharacterAwakening::SetPage() {
    for (const auto& button : m_AwakeningButtons) button->SetData();
    SetAwakeningStatus();
    const auto data = CDataManager::AwakeningData();
    // Without a held node there is nothing to reset, so the button is dead until the first upgrade
    // and again after a reset.
    m_RestoreButton->SetInteractable(data && !data->UserAwakeningNodeDataList().empty());
}

// Panels and buttons are paired by index, and the panel takes its type from its button. With five
// panels and four buttons, the panel at index 4 is hidden.
void CUICharacterAwakening::SetAwakeningStatus() {
    for (size_t i = 0; i < m_AwakeningStatusInfoCtrs.size(); ++i) {
        const auto& panel = m_AwakeningStatusInfoCtrs[i];
        if (i >= m_AwakeningButtons.size()) {
            panel->GetNode()->SetActive(false);
            continue;
        }
        // Switched on before SetData, which may hide the panel again when its type has no group.
        panel->GetNode()->SetActive(true);
        panel->SetData(m_AwakeningButtons[i]->AwakeningType());
    }
}

// Every reason to refuse is checked before the first change. Were the board fetched after the taps
// are taken, a failed fetch would leave the hall dead with nothing to enter it again.
void CUICharacterAwakening::OpenUpgradeWindow(AWAKENING_TYPE type) {
    const auto data = CDataManager::AwakeningData();
    const auto group = data ? data->GetGroupData(type) : nullptr;
    if (!group || !group->IsOpen(true)) return;
    const auto upgrade = CUIManager::Instance().GetUI<CUICharacterAwakeningUpgrade>();
    if (!upgrade) return;
    // The hall takes no taps from here on; the board's closing enters it again, which gives them back.
    Interactable(false);
    if (m_Animator) m_Animator->SetEnabled(false);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Close");
    if (const AwakeningStage stage = CurrentStage(); stage.camera && stage.model)
        stage.camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::CHARACTER_GIFT_UPGRADE,
                                    stage.model->LookAtFace(), false);
    upgrade->Open(type);
}

void CUICharacterAwakening::OnClickRestorePopup() { Run(CoRestore()); }

Routine CUICharacterAwakening::CoRestore() {
    // The handle is kept for later presses and lets CloseRestorePopup find the popup.
    if (!m_RestorePopup) m_RestorePopup = CUIManager::Instance().GetUI<CUICharacterAwakeningRestorePopup>();
    if (!m_RestorePopup) co_return;
    // The routine waits here for the popup's answer. A popup closed without a reset answers false,
    // and the page stays as it is because no level has changed.
    if (co_await m_RestorePopup->Open()) SetPage();
}

// The reset popup belongs to the hall and never outlives it, nor stays over a fresh visit.
void CUICharacterAwakening::CloseRestorePopup() {
    // Tests the handle and then the open state, so it can be called when the popup was never
    // fetched or has already closed.
    if (m_RestorePopup && m_RestorePopup->IsOpen) m_RestorePopup->Close();
}
