// The trust window's daily talk: a question of the hero's played as a story scene, whose answer the server weighs.

#include "data/characters/trust_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_playback.h"
#include "ui/trust/trust_main.h"

#include <algorithm>

namespace {

void ShowTalkPart(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

int TalksPerHero() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::DAILY_DIALOGUE_COUNT); }

}  // namespace

// The UID list holds one entry per talk, so its size counts the talks of all heroes and the count
// of one UID gives that hero's. With a maximum of 10, three talks per hero and the list {7, 7, 9},
// the total reads 7/10 and hero 7 shows 1/3.
void CUITrustMain::RefreshInteractionButtonState() {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const int max = inventory.DailyCommunicationCharacterMax();
    const int talked = int(inventory.DailyCommunicationCharacterUIDList.size());
    const int perHero = TalksPerHero();
    const int left = perHero - int(std::ranges::count(inventory.DailyCommunicationCharacterUIDList, m_CurCharacterUID));
    const bool noDialogue = TrustTables::Instance().GetTrustDialoguesTempletList(m_CurCharacterID).empty();
    const bool noInteraction =
        TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(m_CurCharacterID).empty();

    m_CommunicationTotalCountText->SetText(Format("{0}/{1}", max - talked, max));
    ShowTalkPart(m_CommunicationEnableButton, !noDialogue && left > 0);
    // The buttons follow two facts: whether the hero has dialogues and whether it has
    // interactions. With just one of them, the missing one shows its disabled button; with
    // neither, both pairs are hidden and the full-size gift button replaces the normal one.
    // Dialogues with no talks left also give the disabled talk button.
    ShowTalkPart(m_CommunicationDisableButton, !(noDialogue && noInteraction) && (noDialogue || left <= 0));
    ShowTalkPart(m_InteractionEnableButton, !noInteraction);
    ShowTalkPart(m_InteractioDisableButton, noInteraction && !noDialogue);
    ShowTalkPart(m_NormalGiftButtonObject, !(noDialogue && noInteraction));
    ShowTalkPart(m_FullSizeGiftButtonObject, noDialogue && noInteraction);

    std::string count = GetML("SYS_REWARD_DIALOGUE_TITLE");
    // Clamped at zero, so a hero with more list entries than the per-hero count reads 0 and not a
    // negative number. A hero without dialogues gets the title alone.
    if (!noDialogue) count = Format("{0} {1}/{2}", count, std::max(left, 0), perHero);
    for (const Handle<Text>& text : m_CommunicationMyCountTexts) text->SetText(count);
}

void CUITrustMain::OnClickCommunicationButton() { Run(CoDialogue()); }

Routine CUITrustMain::CoDialogue() {
    // The wait stands last in the condition, so the question is asked only at the top level; a
    // refusal ends the routine before a question is drawn.
    if (m_TrustData && m_TrustData->Level() >= CTrustData::MaxLevel &&
        !co_await CUIMessageBox::QuestionMessage(GetML("SYS_REWARD_DIALOGUE_TITLE"),
                                                 GetML("SYS_TRUST_MAX_DIALOGUE_CHECK"))
             ->ResultButton())
        co_return;

    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    if (int(inventory.DailyCommunicationCharacterUIDList.size()) >= inventory.DailyCommunicationCharacterMax()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_AFFINITY_TYPE_05_DESC_02"), 2);
        co_return;
    }
    const auto rows = TrustTables::Instance().GetTrustDialoguesTempletList(m_CurCharacterID);
    if (rows.empty() || !m_TrustData) co_return;
    const int level = m_TrustData->Level();
    std::vector<int> questions;
    // Both ends count: level 5 fits a row for 1 to 5 as well as one for 5 to 10, and both
    // questions then go into the draw.
    for (const auto row : rows)
        if (row->NeedTrust_Min <= level && level <= row->NeedTrust_Max) questions.push_back(row->QuestionID);
    if (questions.empty()) {
        CDebug::LogWarning("dialogIDList is null or empty");
        co_return;
    }

    const int question = questions.at(size_t(Random::Presentation().Range(0, int(questions.size()))));
    // CoDialogueReturn reads the good-answer flag from CPlayer after the scene. Clearing it first
    // keeps a good answer of an earlier talk from being sent for this one.
    CPlayer::SelectAffinityCharacterUID = m_CurCharacterUID;
    CPlayer::IsGoodResultAffinity = false;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    co_await CUtilUI::PlayScenario({question}, lobby ? lobby->ScenarioPosition() : nullptr,
                                   CPlayer::GetSelectedLobbyMainBGMName(), nullptr, true);
    co_await CoDialogueReturn(question);
}

Routine CUITrustMain::CoDialogueReturn(int questionID) {
    OnOpen();
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) co_return;
    lobby->SetCharTrustMode(true);
    SetPage();
    lobby->SetCharTrustQuarterTurn(m_bQuarterMode);
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->SetCameraSetting(false, true);
    if (m_bCheckTouch) {
        CUIManager::HideTopMenu(true);
        if (m_RootObject) m_RootObject->SetActive(false);
    }

    // Copied before the wait, so the request and the lookup after it concern the same hero even if
    // the window's current hero changes meanwhile.
    const int64_t uid = m_CurCharacterUID;
    CWebREQ_CharacterInteractionTalk request;
    request.CharUID = std::to_string(uid);
    request.QuestionID = questionID;
    request.IsGoodAnswer = CPlayer::IsGoodResultAffinity;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;

    OnOpen();
    // The level is read again after the reply and compared with the earlier one that the reply
    // gives: 3 then and 4 now shows the reward, 4 and 4 does not, nor does a negative earlier
    // level.
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(uid);
    const Shared<CTrustData> trust = character ? character->GetTrust() : nullptr;
    if (trust && answer->PrevLevel >= 0 && answer->PrevLevel < trust->Level())
        ShowReward(answer->PrevLevel, trust->Level(), false, false, answer->RewardInfos);
}
