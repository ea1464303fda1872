/*
 * Runs the choice of an artifact at a gate node: a door popup leads to a popup of cards, the
 * picked card is requested from the server, and the grant is played out as an animation. Two
 * callbacks travel from the door to the choice popup; one hides or shows the node UI, the other is
 * told whether the visit is to be rolled back. In both popups m_rollback starts true and turns
 * false once the player has moved on, and closing reports whatever it then holds. A separate popup
 * lists the run's artifacts, its cells comparing themselves with the one ID the scroll view keeps.
 * Artifact state is read from the shared gate data at each drawing, not cached here.
 */
#include "ui/monad_gate/monad_gate_artifact_nodes.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_artifact_setting.h"
#include "ui/monad_gate/monad_gate_members.h"
#include "ui/monad_gate/monad_gate_node_map.h"

#include <algorithm>

namespace {

Handle<CMonadGateData> ArtifactGate() { return CDataManager::MonadGateData(); }

void PlaySound(const std::string& name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, name);
}

std::string LevelText(int level) { return GetML("SYS_MONAD_GATE_ARTIFACT_LV", std::to_string(level)); }

Shared<Sprite> ItemSprite(const std::string& name) {
    // An empty name gives a null sprite without asking the resource manager, so callers test the
    // result before showing an image.
    return name.empty() ? nullptr
                        : CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

/// The first row of the artifact's group at that level.
Row<CMonadGateArtifactTemplet> GroupLevel(const CMonadGateArtifactTemplet& artifact, int level) {
    for (const auto& row : MonadGateTables::Instance().m_dicMonadGateArtifactTemplet)
        if (row->ArtifactGroupID == artifact.ArtifactGroupID && row->ArtifactLevel == level) return row;
    // Null means the group has no such level, which is how callers notice that an artifact is
    // already at its top level.
    return nullptr;
}

Handle<CanvasGroup> GroupOf(const Handle<Node>& node) {
    // The group is added on first need, so a card's prefab does not have to carry one to be faded.
    Handle<CanvasGroup> group = node->GetComponent<CanvasGroup>();
    return group ? group : node->AddComponent<CanvasGroup>();
}

}  // namespace

// The list of artifacts

void CUIMonadGateArtifactListScrollCell::UpdateContent(const Shared<CUIMonadGateArtifactListScrollCellData>& data) {
    if (!data || !data->m_Templete) return;
    m_Icon->SetData(data->m_Templete);
    m_Icon->DimObj(data->m_Dim);
    m_ArtifactID = data->m_Templete->ID;
    // Cells are reused for other rows, so the selection line has to be worked out again with each
    // new content.
    UpdateSelection();
}

void CUIMonadGateArtifactListScrollCell::UpdateSelection() { m_Icon->LineObj(IsSelected()); }

void CUIMonadGateArtifactListScrollCell::Release() {
    if (m_Icon) m_Icon->Relealse();
}

void CUIMonadGateArtifactListScrollView::InitializeCell(
    Handle<CUIReuseCell<Shared<CUIMonadGateArtifactListScrollCellData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto artifact = dynamic_cast<CUIMonadGateArtifactListScrollCell*>(cell.Get())) {
        // Selection is decided by artifact ID rather than by cell, so it stays with the row when
        // scrolling hands the cell to another index. The index and both pointers are checked
        // before the row is read.
        artifact->IsSelectFunc = Guard([this](int index) {
            return index >= 0 && size_t(index) < m_CellData->size() && m_CellData->at(size_t(index)) &&
                   m_CellData->at(size_t(index))->m_Templete &&
                   m_CellData->at(size_t(index))->m_Templete->ID == m_SelectGradeID;
        });
    }
}

// The run's artifacts

void CUIMonadGateNodeArtifactListPopup::OnAwake() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CUIMonadGateArtifactListScrollCellData>& data) { OnClickCellItem(data); });
}

void CUIMonadGateNodeArtifactListPopup::OnOpen() {
    PopupWindow::OnOpen();
    UpdateUI();
}

void CUIMonadGateNodeArtifactListPopup::UpdateUI() {
    for (const auto& line : m_SelectArtifactDescList) line->GetNode()->SetActive(false);
    m_SelectArtifactName->GetNode()->SetActive(false);
    const auto gate = ArtifactGate();
    m_Data.clear();
    // Artifacts that are not in play are still listed, only dimmed.
    for (const auto& row : gate->GetArtifactsTempletInNode())
        m_Data.push_back(MakeShared<CUIMonadGateArtifactListScrollCellData>(
            CUIMonadGateArtifactListScrollCellData{.m_Templete = row, .m_Dim = !gate->IsPlayingArtifact(row->ID)}));
    // Cleared before the data is set, so that cells drawn from the new list do not match the
    // artifact picked last time.
    m_ScrollView->m_SelectGradeID = 0;
    m_ScrollView->SetData(m_Data);
    m_None->SetActive(m_Data.empty());
}

void CUIMonadGateNodeArtifactListPopup::OnClickCellItem(const Shared<CUIMonadGateArtifactListScrollCellData>& data) {
    if (!data || !data->m_Templete) return;
    // The ID must be stored before the cells are updated, because each cell compares its row with
    // it.
    m_ScrollView->m_SelectGradeID = data->m_Templete->ID;
    m_ScrollView->UpdateCellsSelection();
    ShowDesc(data->m_Templete);
}

void CUIMonadGateNodeArtifactListPopup::ShowDesc(Row<CMonadGateArtifactTemplet> artifact) {
    for (const auto& line : m_SelectArtifactDescList) line->GetNode()->SetActive(false);
    // A dimmed artifact can be selected, but it shows neither name nor level lines.
    if (!ArtifactGate()->IsPlayingArtifact(artifact->ID)) {
        m_SelectArtifactName->GetNode()->SetActive(false);
        return;
    }
    m_SelectArtifactName->GetNode()->SetActive(true);
    m_SelectArtifactName->SetText(GetML(artifact->NameID));
    const auto levels = MonadGateTables::Instance()
                            .GetMonadGateArtifactsByGroupIDList(artifact->ID)
                            .value_or(RowList<CMonadGateArtifactTemplet>());
    // Stops at the shorter of the two lists: levels beyond the available text lines are not shown,
    // and lines beyond the levels stay hidden from the loop above.
    for (size_t i = 0; i < levels.size() && i < m_SelectArtifactDescList.size(); ++i) {
        const auto& level = levels[i];
        // The level equal to the picked artifact's own gets a colour of its own; the other levels
        // share the second one.
        const char* colour = level->ArtifactLevel == artifact->ArtifactLevel ? "#a0a0a0" : "#6A6E74";
        m_SelectArtifactDescList[i]->GetNode()->SetActive(true);
        m_SelectArtifactDescList[i]->SetText(
            Format("<color={0}>Lv.{1} : {2}</color>", colour, level->ArtifactLevel, GetML(level->DescID)));
    }
    // Done last, since the layout depends on which lines are active and on the text they now hold.
    RebuildLayoutNow(RectTransform::Of(m_SelectArtifactName->GetNode()->Parent()));
}

void CUIMonadGateNodeArtifactListPopup::Release() { m_ScrollView->Release(); }

// The artifact node's door

void CUIMonadGateArtifactNodePopup::Open(Handle<CUIMonadGateNode> node, std::function<void(bool)> rollback,
                                         std::function<void(bool)> showNodeUI) {
    m_Node = node;
    m_ActionRollback = std::move(rollback);
    m_ActionShowNodeUI = std::move(showNodeUI);
    // Leaving counts as a rollback unless OnClickExplore clears this. The state is set before
    // OpenUI because OnOpen reads the node.
    m_rollback = true;
    OpenUI();
}

void CUIMonadGateArtifactNodePopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto stage = m_Node && m_Node->m_data ? m_Node->m_data->m_stageTemplet : nullptr;
    m_textNodeName->SetText(stage ? GetML(stage->NodeName) : std::string());
}

void CUIMonadGateArtifactNodePopup::OnClickExplore() {
    if (const auto show = m_ActionShowNodeUI) show(false);
    CUIManager::Instance().GetUI<CUIMonadGateArtifactNodeChoicePopup>()->Open(m_Node, m_ActionRollback,
                                                                              m_ActionShowNodeUI);
    // Must be cleared before Close: OnClose would otherwise show the node UI again underneath the
    // choice popup and report a rollback.
    m_rollback = false;
    Close();
}

void CUIMonadGateArtifactNodePopup::OnClose() {
    if (m_rollback)
        if (const auto show = m_ActionShowNodeUI) show(true);
    // On the way through OnClickExplore this reports false, and the choice popup calls the same
    // callback again with its own outcome. Calling through a local copy keeps the function alive
    // even if the member is replaced during the call.
    if (const auto rollback = m_ActionRollback) rollback(m_rollback);
}

// A card

void CUIMonadGateNodeArtifactSelectScrollCell::UpdateContent(const CUIMonadGateNodeArtifactData& data) {
    m_ID = data.ID;
    const auto artifact = MonadGateTables::Instance().m_dicMonadGateArtifactTemplet.Find(data.ID);
    if (!artifact) return;
    m_transformRoot->SetAnchoredPosition(data.m_select ? m_offsetSelect : m_offset);

    // The character layout needs both a TEAM caster and a sub caster other than 0; every other
    // artifact uses the plain one. Both images receive the picture, but at most one is active, and
    // neither is when there is no picture.
    const bool character = artifact->CasterType == CEnums::MONADGATE_CASTER_TYPE::TEAM && artifact->SubCasterType != 0;
    const auto picture = ItemSprite(artifact->ArtifactImage);
    m_imgCharacterArtifact->SetSprite(picture);
    m_imgArtifact->SetSprite(picture);
    m_imgCharacterArtifact->GetNode()->SetActive(picture && character);
    m_imgArtifact->GetNode()->SetActive(picture && !character);
    if (const auto type = ItemSprite(artifact->IconName)) m_imgArtifactType->SetSprite(type);
    m_CharacterArtifactBGObj->SetActive(character);
    m_ArtifactBGObj->SetActive(!character);

    // A grade outside the three cases keeps index 0, so it takes the first colours and has no
    // selection effect.
    int grade = 0;
    Handle<Node> effect;
    switch (artifact->ArtifactGrade) {
        case ITEM_GRADE::IG_RARE: grade = 2, effect = m_selectedFXRed; break;
        case ITEM_GRADE::IG_MAGIC: grade = 1, effect = m_selectedFXBlue; break;
        case ITEM_GRADE::IG_NORMAL: grade = 0, effect = m_selectedFXGreen; break;
        default: break;
    }
    // The card is redrawn on each change of selection, so all effects go off first and only the
    // one for this grade may come back on.
    for (const auto& fx : {m_selectedFXGreen, m_selectedFXBlue, m_selectedFXRed}) fx->SetActive(false);
    if (effect) effect->SetActive(data.m_select);
    m_confirmFX->SetActive(false);
    if (size_t(grade) < m_colorsFrame.size()) {
        m_imgArtifactFrame->SetColor(m_colorsFrame[size_t(grade)]);
        m_imgArtifactDeco1->SetColor(m_colorsFrame[size_t(grade)]);
    }
    if (size_t(grade) < m_colorsBG.size()) m_imgArtifactBackground->SetColor(m_colorsBG[size_t(grade)]);

    // The level held of this artifact's group, taken from the first matching row of the run; 0
    // when the group is not held.
    int held = 0;
    for (const auto& row : ArtifactGate()->GetArtifactsTempletInNode())
        if (row->ArtifactGroupID == artifact->ArtifactGroupID) {
            held = std::max(row->ArtifactLevel, 0);
            break;
        }
    const auto before = GroupLevel(*artifact, held - 1);
    const auto now = GroupLevel(*artifact, held);
    const auto next = GroupLevel(*artifact, held + 1);
    m_objNewTag->SetActive(!ArtifactGate()->IsOwendArtifact(artifact->ID));

    const auto line = [](const Row<CMonadGateArtifactTemplet>& row) {
        return LevelText(row->ArtifactLevel) + " " + GetML(row->DescID);
    };
    // Blanked first because a text is written below only when its row exists, and a reused card
    // would otherwise keep the previous artifact's description.
    m_textDesc1->SetText({});
    m_textDesc2->SetText({});
    if (now) m_textDesc1->SetText(line(before ? before : now));
    if (next) m_textDesc2->SetText(line(next));
    RebuildLayoutNow(RectTransform::Of(m_textDesc1->GetNode()->Parent()));
    m_textName->SetText(GetML(artifact->NameID));

    // The level change appears only for a held artifact that can still rise. Holding level 1 with
    // a level 2 in the table shows 1 and 2; holding nothing, or the top level, shows the single
    // level text instead.
    const bool rises = next && held != 0;
    m_objLevelChangeRoot->SetActive(rises);
    if (rises) {
        m_textLevel->SetText({});
        m_textLevelBefore->SetText(LevelText(held));
        m_textLevelAfter->SetText(LevelText(held + 1));
    } else {
        m_textLevel->SetText(LevelText(artifact->ArtifactLevel));
    }
}

void CUIMonadGateNodeArtifactSelectScrollCell::ScrollOn(bool on) {
    if (m_ScrollRect) m_ScrollRect->SetEnabled(on);
}

// The choice of an artifact

void CUIMonadGateArtifactNodeChoicePopup::Open(Handle<CUIMonadGateNode> node, std::function<void(bool)> rollback,
                                               std::function<void(bool)> showNodeUI) {
    m_ActionRollback = std::move(rollback);
    m_ActionShowNodeUI = std::move(showNodeUI);
    m_rollback = true;
    if (const auto show = m_ActionShowNodeUI) show(false);
    // The first opening records where the cards are laid out, before any animation has moved them.
    // Later openings put back the position, alpha and scale that coSelectArtifact left changed.
    if (m_positions.empty()) {
        for (const auto& cell : m_Cells) m_positions.push_back(RectTransform::Of(cell->GetNode())->AnchoredPosition());
    } else {
        for (size_t i = 0; i < m_Cells.size() && i < m_positions.size(); ++i) {
            RectTransform::Of(m_Cells[i]->GetNode())->SetAnchoredPosition(m_positions[i]);
            GroupOf(m_Cells[i]->GetNode())->SetAlpha(1);
            m_Cells[i]->GetNode()->SetLocalScale({1, 1, 1});
        }
    }
    // Reset before OpenUI, since OnOpen enables the select button according to this ID.
    m_selectedID = 0;
    m_Node = node;
    OpenUI();
}

void CUIMonadGateArtifactNodeChoicePopup::ShowButtons(bool shown) {
    for (const auto& button : {m_button, m_buttonCharacter, m_buttonArtifactsList}) button->GetNode()->SetActive(shown);
}

void CUIMonadGateArtifactNodeChoicePopup::OnOpen() {
    PopupWindow::OnOpen();
    ShowButtons(true);
    const auto gate = ArtifactGate();
    const auto offered = gate->GetSelectableArtifacts();
    if (offered.empty()) {
        CDebug::LogError("SelectableArtifacts not found!");
        // m_rollback is still true here, so OnClose reports a rollback and brings the node UI
        // back.
        Close();
        return;
    }
    const auto at = [&](size_t index) { return index < m_positions.size() ? m_positions[index] : Vec2{}; };
    const auto place = [&](size_t cell, Vec2 position) {
        if (cell < m_Cells.size()) RectTransform::Of(m_Cells[cell]->GetNode())->SetAnchoredPosition(position);
    };
    m_OfferedCount = offered.size();
    // Fewer cards are centred on the three recorded places. With places at x = -300, 0 and 300, a
    // single card goes to 0, and two go to -150 and 150. Three cards keep the places restored by
    // Open.
    if (offered.size() == 1) {
        place(0, at(1));
    } else if (offered.size() == 2) {
        place(0, (at(0) + at(1)) * 0.5f);
        place(1, (at(1) + at(2)) * 0.5f);
    }
    m_IDs.clear();
    for (const auto& record : offered)
        if (record.ThemeID == gate->GetThemeID()) m_IDs.push_back(record.ArtifactID);
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        // A popup used before for fewer artifacts shows its cards again.
        m_Cells[i]->GetNode()->SetActive(i < m_IDs.size());
        if (i < m_IDs.size()) m_Cells[i]->UpdateContent({.ID = m_IDs[i], .m_select = false});
    }
    m_button->SetInteractable(m_selectedID != 0);
}

void CUIMonadGateArtifactNodeChoicePopup::OnChangeIndex(int index) {
    // After the artifact has been granted the flag is false, and the cards no longer react while
    // the animation plays.
    if (!m_rollback) return;
    if (index < 0 || size_t(index) >= m_IDs.size() || size_t(index) >= m_Cells.size()) return;
    PlaySound("UI_Button_Skill");
    // All cards are redrawn, not just the new pick, so that the earlier one loses its offset and
    // effect.
    for (size_t i = 0; i < m_IDs.size() && i < m_Cells.size(); ++i)
        m_Cells[i]->UpdateContent({.ID = m_IDs[i], .m_select = int(i) == index});
    // Scrolling is switched off everywhere before it is switched on for the pick, so just one card
    // scrolls at a time.
    for (const auto& cell : m_Cells) cell->ScrollOn(false);
    m_Cells[size_t(index)]->ScrollOn(true);
    m_selectedID = m_IDs[size_t(index)];
    m_button->SetInteractable(m_selectedID != 0);
}

void CUIMonadGateArtifactNodeChoicePopup::OnClickSelect() {
    // Needs a pick, and refuses a second request once the first has been granted.
    if (m_selectedID == 0 || !m_rollback) return;
    Run(CoSelect());
}

Routine CUIMonadGateArtifactNodeChoicePopup::CoSelect() {
    CWebREQ_MonadGateGetArtifact request;
    request.ThemeID = uint8_t(ArtifactGate()->GetThemeID());
    request.SelectArtifactID = m_selectedID;
    LockWindow(true);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Unlocked before the answer is examined, so after a failed request the popup stays open with
    // its pick and the player can try again.
    LockWindow(false);
    if (!answer) co_return;
    // Set before the animation, so that closing at any moment from here on reports no rollback.
    m_rollback = false;
    co_await coSelectArtifact();
}

Routine CUIMonadGateArtifactNodeChoicePopup::coSelectArtifact() {
    ShowButtons(false);
    Handle<CUIMonadGateNodeArtifactSelectScrollCell> picked;
    // Inactive cards are passed over because they are not redrawn for this offer and may still
    // hold an artifact from an earlier one.
    for (size_t i = 0; i < m_Cells.size(); ++i)
        if (m_Cells[i]->GetNode()->IsActive() && m_Cells[i]->ID() == m_selectedID) picked = m_Cells[i];
    if (!picked && m_Cells.size() > 1) picked = m_Cells[1];
    for (const auto& cell : m_Cells)
        if (cell != picked) Tweens::MoveLocalY(cell->GetNode(), -800, 0.5f).SetEase(Ease::InExpo);
    PlaySound("UI_Effect_Monadgate_Get");
    // Waits for the other cards to drop out, which takes the same 0.5 seconds; a single offer has
    // none to wait for.
    if (m_OfferedCount > 1) co_await WaitSeconds(0.5f);
    if (picked) {
        Tweens::MoveLocalX(picked->GetNode(), 0, 0.3f).SetEase(Ease::InExpo);
        // Longer than the 0.3 second move, so the card rests in the middle for 0.2 seconds before
        // it is confirmed.
        co_await WaitSeconds(0.5f);
        PlaySound("UI_Effect_Monadgate_Get_02");
        picked->ShowConfirm();
        Tweens::Scale(picked->GetNode(), m_selectArtifactScale, 0.5f).SetEase(Ease::OutElastic);
        co_await WaitSeconds(0.8f);
        const auto group = GroupOf(picked->GetNode());
        // The group is captured by value because the tween calls the function on later frames. The
        // whole sequence lasts about 2.1 seconds with several offers and 1.6 with one.
        Tweens::Value(picked->GetNode(), 1, 0, 0.3f, [group](float alpha) { group->SetAlpha(alpha); });
        co_await WaitSeconds(0.3f);
    }
    Close();
}

void CUIMonadGateArtifactNodeChoicePopup::OnClickCharacters() {
    CUIManager::Instance().GetUI<CUIMonadGateCharacterReinforcementsPopup>()->Open();
}

void CUIMonadGateArtifactNodeChoicePopup::OnClickNodeArtifact() {
    CUIManager::Instance().GetUI<CUIMonadGateNodeArtifactListPopup>()->Open();
}

void CUIMonadGateArtifactNodeChoicePopup::OnClose() {
    // True when the popup closes without a granted artifact. Unlike the door popup, this one shows
    // the node UI again in either case, as no further popup follows it.
    if (const auto rollback = m_ActionRollback) rollback(m_rollback);
    if (const auto show = m_ActionShowNodeUI) show(true);
}
