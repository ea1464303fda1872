#include "ui/infiltrate/infiltrate_panels.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

constexpr Color CanceledTint{0.5f, 0.5f, 0.5f, 1};

}  // namespace

// Erosion buffs

std::string CUIInfiltrateBattleBuffScrollCell::BuffText(const CInfiltrateBuffUIData& buff) {
    if (buff.m_bCanceled) return GetML("SYS_IRR_INFILTREATE_06") + buff.m_strDesc;
    if (buff.m_bEnableCancel) return " <color=#25bced>" + GetML("SYS_IRR_INFILTREATE_05") + "</color>" + buff.m_strDesc;
    return " <color=#e6462b>" + GetML("SYS_IRR_INFILTREATE_06_2") + "</color>" + buff.m_strDesc;
}

void CUIInfiltrateBattleBuffScrollCell::UpdateContent(const CInfiltrateBuffUIData& buff) {
    const Color tint = buff.m_bCanceled ? CanceledTint : Color(1, 1, 1, 1);
    m_ElemetIconImage->SetSprite(CUICommonSprites::GetIcon(buff.m_ElementType));
    m_ElemetIconImage->SetColor(tint);
    m_BuffDescText->SetColor(tint);
    m_BuffDescText->SetText(BuffText(buff));
}

// Battle information

void CUIInfiltrateBattleInfoPopup::Open(Row<CIrregularInfiltrateNodeTemplet> node, int dungeonID,
                                        std::function<void()> onClose) {
    if (m_RewardInfoPopup) m_RewardInfoPopup->OnClickClose();
    GetNode()->SetActive(true);

    Vec2 place = m_DefaultLocalPosition;
    if (const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance()) {
        for (const CInfiltrateCameraData& framing : scene->m_CameraDatas) {
            if (framing.m_Type == node->NodePrefabType) place = framing.m_BattleNodeLeftInfoLocalPostion;
        }
    }
    if (const Handle<RectTransform> rect = m_LeftInfoObject->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(place);

    m_NodeTemplet = node;
    m_OnClose = std::move(onClose);
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_SelectNodeTemplet = node;
    const int dungeon = node->NodeType == INFILTRATE_NODE_TYPE::INT_TALK ? dungeonID : node->NodeDungeonID;
    m_DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeon);
    m_NameText->SetText(m_DungeonTemplet ? m_DungeonTemplet->NameIDSymbol.GetText() : std::string());
    m_NodeElemetIconImage->SetSprite(CUICommonSprites::GetIcon(node->NodeAttribute));
    m_ErosionRateText->SetText(GetML("SYS_IRR_INFILTREATE_01", board.GetNodeErosionRate(node->ID)));
    m_NeedAntiBodyText->SetText(GetML("SYS_IRR_INFILTREATE_02", node->NodeAntiBody));

    m_Monsters = m_DungeonTemplet ? CDungeonDataManager::Instance().GetDungeonMonsters(m_DungeonTemplet, true)
                                  : std::vector<Shared<CUIMonsterSlotData>>{};
    // A battle of guards alone has no boss to show: kept as it was, the tile would name the last node's boss as this
    // battle's, so it goes.
    const CUIMonsterSlotData* boss = Boss();
    CExtension::SetActive(m_BossThumbnail->GetNode()->Parent(), boss != nullptr);
    if (boss) {
        m_BossThumbnail->SetData(boss->MonsterId, boss->MonsterLevel, 0, 0);
        m_BossThumbnail->SetBossFrame(true);
        m_BossThumbnail->SetMonsterBG(boss->Type);
    }

    for (const auto& slot : m_RewardItemThumbnailSlots) slot->GetNode()->SetActive(false);
    const DisplayItemList rewards =
        m_DungeonTemplet ? CUtilUI::GetDisplayItemListFromRewardID(m_DungeonTemplet->RewardID) : DisplayItemList{};
    const auto bonus = IrregularTables::Instance().GetCurrentEventBonus();
    for (size_t i = 0; i < m_RewardItemThumbnailSlots.size() && i < rewards.size(); ++i) {
        const Handle<CUIItemThumbnailSlot> slot = m_RewardItemThumbnailSlots[i];
        slot->GetNode()->SetActive(true);
        slot->SetData(rewards[i]);
        if (!bonus) continue;
        for (size_t asset = 0; asset < bonus->AssetTypeList.size() && asset < bonus->BonusPercentList.size(); ++asset) {
            if (CExtension::ConvertToRewardItemType(bonus->AssetTypeList[asset]) != rewards[i]->m_eRewardItemType)
                continue;
            slot->SetBonus(bonus->BonusPercentList[asset]);
            break;
        }
    }
    m_BuffScrollView->SetData(board.GetBattleNodeBuffUIDataList(node->ID), false, true);
}

const CUIMonsterSlotData* CUIInfiltrateBattleInfoPopup::Boss() const {
    for (const auto& monster : m_Monsters) {
        if (monster && monster->Type >= CHARACTER_TYPE::CT_BOSS_MONSTER) return &*monster;
    }
    return nullptr;
}

void CUIInfiltrateBattleInfoPopup::OnClickClose() {
    GetNode()->SetActive(false);
    if (const auto close = m_OnClose) close();
}

void CUIInfiltrateBattleInfoPopup::OnClickInfoButton() {
    CUIManager::Instance().GetUI<CUIInfiltrateHelpPopup>()->Open();
}

void CUIInfiltrateBattleInfoPopup::OnClickDungeonTeam() {
    if (!m_DungeonTemplet) return;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    Shared<CDungeonData> progress = dungeons.GetDungeonData(m_DungeonTemplet->ID);
    if (!progress) {
        WSDungeonData record;
        record.DungeonID = m_DungeonTemplet->ID;
        record.MissionClear = {0, 0, 0};
        record.ClearCount = 0;
        dungeons.SetDungeonData(record);
        progress = dungeons.GetDungeonData(m_DungeonTemplet->ID);
    }
    CPlayer::CurrentDungeonID = m_DungeonTemplet->ID;
    CPlayer::Infiltrate().m_SelectNodeTemplet = m_NodeTemplet;
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenInfiltrate(progress);
}

void CUIInfiltrateBattleInfoPopup::OnClickRewardInfo() {
    if (m_RewardInfoPopup && m_DungeonTemplet)
        m_RewardInfoPopup->Open(m_DungeonTemplet, Guard([this] { OnClickDungeonTeam(); }));
}

void CUIInfiltrateBattleInfoPopup::OnClickBossInfo() {
    const CUIMonsterSlotData* boss = Boss();
    if (!boss) return;
    const std::array<int, 4> rates = CPlayer::Infiltrate().GetSpawnAdventageRates();
    const auto data = MakeShared<CUICHaracterInfoPopupData>();
    data->m_nCharacterID = boss->MonsterId;
    data->m_byLevel = uint8_t(boss->MonsterLevel);
    data->m_byTransStar = 0;
    data->SpawnAdvantageRate_Atk = rates[0];
    data->SpawnAdvantageRate_Def = rates[1];
    data->SpawnAdvantageRate_HP = rates[2];
    data->SpawnAdvantageRate_Spd = rates[3];
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(data);
}

// Recovery slots

void CUIInfiltrateAntiBodyRecoverySlotItem::SetData(Shared<CCharacterData> character,
                                                    std::function<void(int64_t)> onClick) {
    m_Character = std::move(character);
    m_OnClickSlotItem = std::move(onClick);
    m_EmptyObject->SetActive(!m_Character);
    m_SelectObject->SetActive(bool(m_Character));
    m_EffectObject->SetActive(false);
    if (!m_Character) return;
    m_CharacterThumbnail->SetLongData(m_Character);
    CInfiltrate::SetAntiBodyTextColor(m_RemainAntiBodyText,
                                      CInfiltrate::m_nDailyMaxAntiBody() - m_Character->UsedAntiBody);
}

void CUIInfiltrateAntiBodyRecoverySlotItem::ShowEffect() {
    m_EffectObject->SetActive(false);
    m_EffectObject->SetActive(true);
}

void CUIInfiltrateAntiBodyRecoverySlotItem::OnClickThisSlot() {
    if (m_Character && m_OnClickSlotItem) m_OnClickSlotItem(m_Character->UID);
}

// Recovery

void CUIInfiltrateAntiBodyRecoveryPopup::Open(Handle<CInfiltrateNodeItem> node, bool fromShop,
                                              std::function<void()> onClose) {
    m_NodeItem = node;
    m_nRecoveryValue = node ? node->Templet()->RecoveryRate
                            : GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ANTIBODY_RECOVERY_VALUE);
    m_TitleText->SetText(GetML("SYS_IRR_INFILTREATE_15", m_nRecoveryValue));
    GetNode()->SetActive(true);
    m_DimObject->SetActive(!node);

    const float side = fromShop ? 0.5f : 1.0f;
    m_SlotRootRectTransform->SetAnchors(Vec2(side, 0), Vec2(side, 0));
    m_SlotRootRectTransform->SetPivot(Vec2(side, 0));
    m_SlotRootRectTransform->SetAnchoredPosition(
        Vec2(fromShop ? 0.0f : -40.0f, m_SlotRootRectTransform->AnchoredPosition().y));

    m_SelectCharacterUIDList.clear();
    m_bOpenShop = fromShop;
    m_bSending = false;
    m_OnClose = std::move(onClose);
    m_ScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnClickAction(uid); });
    m_ScrollView->ClearSelectedCharacter();
    m_ScrollView->m_EnterCountCharacterFunc = Guard([this](int64_t uid) { return EnterCountCharacterFunc(uid); });
    m_ScrollView->SetNeedAntiBody(0);
    CExtension::SetActive(m_FilterOnObject, m_FilterResult && m_FilterResult->IsFillteringNew());
    UpdateFilter();
    InitSlotUI();
}

void CUIInfiltrateAntiBodyRecoveryPopup::UpdateFilter() {
    std::vector<Shared<CCharacterData>> owned;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character) owned.push_back(character);
    std::vector<int64_t> unselected;
    std::vector<int64_t> selected;
    // The filter and its order first; then those already chosen go to the end, each part in that order.
    for (const auto& character : CFilterResult::GetFilterCharacterData(m_FilterResult, owned)) {
        if (!character || character->UsedAntiBody == 0) continue;
        (ListHas(m_SelectCharacterUIDList, character->UID) ? selected : unselected).push_back(character->UID);
    }
    AppendAll(unselected, selected);
    m_ScrollView->SetData(unselected, true, true);
}

int CUIInfiltrateAntiBodyRecoveryPopup::EnterCountCharacterFunc(int64_t uid) const {
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    return character ? m_nMaxAntiBody - character->UsedAntiBody : 0;
}

void CUIInfiltrateAntiBodyRecoveryPopup::OnClickAction(int64_t uid) {
    if (ListHas(m_SelectCharacterUIDList, uid)) {
        std::erase(m_SelectCharacterUIDList, uid);
    } else {
        const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
        if (m_SelectCharacterUIDList.size() >= m_RecoverySlotItems.size() || !character || character->UsedAntiBody == 0)
            return;
        m_SelectCharacterUIDList.push_back(uid);
    }
    m_ScrollView->AddSelectedCharacter(uid);
    InitSlotUI();
}

void CUIInfiltrateAntiBodyRecoveryPopup::InitSlotUI() {
    for (size_t i = 0; i < m_RecoverySlotItems.size(); ++i) {
        const auto character = i < m_SelectCharacterUIDList.size()
                                   ? CPlayer::CharacterInventory().GetCharacter(m_SelectCharacterUIDList[i])
                                   : nullptr;
        m_RecoverySlotItems[i]->SetData(character, Guard([this](int64_t uid) { OnClickAction(uid); }));
    }
}

void CUIInfiltrateAntiBodyRecoveryPopup::OnClickSort() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            if (!result) return;
            m_FilterResult = std::move(result);
            CExtension::SetActive(m_FilterOnObject, m_FilterResult->IsFillteringNew());
            UpdateFilter();
        }));
}

void CUIInfiltrateAntiBodyRecoveryPopup::OnClickAuto() {
    if (m_SelectCharacterUIDList.size() >= m_RecoverySlotItems.size()) return;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        if (m_SelectCharacterUIDList.size() >= m_RecoverySlotItems.size()) break;
        if (character->UsedAntiBody == 0 || ListHas(m_SelectCharacterUIDList, uid)) continue;
        OnClickAction(uid);
    }
}

void CUIInfiltrateAntiBodyRecoveryPopup::OnClickConfirm() {
    // A second tap while the first is on its way would recover twice on the client.
    if (m_SelectCharacterUIDList.empty() || m_bSending) return;
    std::vector<std::string> uids;
    for (const int64_t uid : m_SelectCharacterUIDList) uids.push_back(std::to_string(uid));
    if (m_NodeItem) return void(Run(CoRecoverAtNode(std::move(uids))));
    if (!CPlayer::Infiltrate().GetAntiBodyRecoveryItem()) {
        CUIManager::Instance().SimpleMessage(GetML("INFILTRATE_NO_SERUM"));
        return;
    }
    Run(CoRecoverWithItem(std::move(uids)));
}

Routine CUIInfiltrateAntiBodyRecoveryPopup::CoRecoverAtNode(std::vector<std::string> uids) {
    const Handle<CInfiltrateNodeItem> node = m_NodeItem;
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    CWebREQ_IrregularInfiltrateGetNode request;
    request.NodeID = node->Templet()->ID;
    request.CharUIDList = std::move(uids);
    request.UseRequestLock = false;
    m_bSending = true;
    const auto answer = co_await CNetwork::Request(request);
    m_bSending = false;
    if (!answer) co_return;

    Recover();
    if (scene) scene->LockTouch(true);
    co_await WaitRealSeconds(1);
    if (node) {
        const auto state = CPlayer::Infiltrate().GetNodeData(node->Templet()->ID, true);
        state->m_bClear = true;
        node->SetNodeData(state);
        node->ShowIcon(false);
        node->ShowEffect(true);
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Whoosh_19");
    co_await WaitRealSeconds(0.5f);
    if (scene) scene->LockTouch(false);
    const auto message = CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_17", m_nRecoveryValue));
    co_await Until([message] { return !message || !message->IsOpen; });
    OnClickClose();
    if (scene) scene->OnCheckClearNode();
}

Routine CUIInfiltrateAntiBodyRecoveryPopup::CoRecoverWithItem(std::vector<std::string> uids) {
    const auto item = CPlayer::Infiltrate().GetAntiBodyRecoveryItem();
    CWebREQ_IrregularInfiltrateRecovery request;
    request.CharUIDList = std::move(uids);
    request.InfiltrateItemID = item->m_nID;
    m_bSending = true;
    const auto answer = co_await CNetwork::Request(request);
    m_bSending = false;
    if (!answer) co_return;

    // The serum is spent whole, whatever count the answer left it.
    CPlayer::Infiltrate().m_ItemDic.erase(request.InfiltrateItemID);
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    Recover();
    if (scene) scene->LockTouch(true);
    co_await WaitRealSeconds(1);
    if (scene) scene->LockTouch(false);
    CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_INFILTREATE_17", m_nRecoveryValue));
    OnClickClose();
}

void CUIInfiltrateAntiBodyRecoveryPopup::Recover() {
    for (const int64_t uid : m_SelectCharacterUIDList) {
        if (const auto character = CPlayer::CharacterInventory().GetCharacter(uid))
            character->UsedAntiBody = RecoveredAntiBody(character->UsedAntiBody, m_nRecoveryValue);
    }
    for (const auto& slot : m_RecoverySlotItems) {
        if (slot->HasCharacter()) slot->ShowEffect();
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Heal_01");
}

void CUIInfiltrateAntiBodyRecoveryPopup::OnClickClose() {
    GetNode()->SetActive(false);
    if (const auto close = m_OnClose) close();
}
