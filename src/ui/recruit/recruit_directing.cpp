#include "ui/recruit/recruit_directing.h"

#include "data/characters/character_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

using CAMERA_MODE = CLobbyCameraController::CAMERA_MODE;

constexpr float NextLockSeconds = 0.5f;
constexpr float EntrySeconds = 1.0f;
constexpr float NewHoldSeconds = 5.0f;
constexpr float KnownHoldSeconds = 0.3f;

Row<CCharacterTemplet> CharacterOf(int id) { return CharacterTables::Instance().GetCharacterTemplet(id); }

bool IsThreeStar(int id) {
    const auto character = CharacterOf(id);
    return character && character->BasicStar == CUIRecruitShow::TAREGET_NOTICE_STAR_CHARACTER;
}

std::string ElementName(CHARACTER_ELEMENT_TYPE element) {
    const std::string name = EnumName(element);
    return name.size() > 4 ? GetML("SYS_ELEMENT_" + name.substr(4)) : "";
}

std::string ClassName(CHARACTER_CLASS_TYPE type) {
    const std::string name = EnumName(type);
    return name.size() > 4 ? GetML("SYS_CLASS_" + name.substr(4)) : "";
}

}  // namespace

// The show

void CUIRecruitShow::Play(std::vector<int> newCharacterIDs, std::vector<int> characterIDs,
                          std::vector<CRecuritData> entries, std::function<void()> onEnd, bool skipEnable) {
    GetNode()->SetActive(true);
    m_bIsSkip = m_NormalBtnClick = false;
    m_bSkipEnable = skipEnable;
    m_NewCharacterIDList = std::move(newCharacterIDs);
    m_AllCharacterIDList.assign(characterIDs.begin(), characterIDs.end());
    m_EndCallback = std::move(onEnd);

    // A character drawn twice is shown once.
    m_CharItemlist.clear();
    for (const CRecuritData& entry : entries) {
        const bool repeated = entry.m_bIsChar && std::ranges::any_of(m_CharItemlist, [&](const CRecuritData& queued) {
                                  return queued.m_bIsChar && queued.templetID == entry.templetID;
                              });
        if (!repeated) m_CharItemlist.push_back(entry);
    }
    m_bPlaying = true;
    StartNext();
}

bool CUIRecruitShow::IsNew(int characterID) const {
    return std::ranges::find(m_NewCharacterIDList, characterID) != m_NewCharacterIDList.end();
}

bool CUIRecruitShow::IsNotable(const CRecuritData& entry) const {
    return entry.m_bIsChar && IsNew(entry.templetID) && IsThreeStar(entry.templetID);
}

void CUIRecruitShow::StartNext() {
    m_ShowCoroutine.Stop();
    // Only characters take the stage; an item of the queue has its card in the result grid.
    while (!m_CharItemlist.empty() && !m_CharItemlist.front().m_bIsChar) m_CharItemlist.pop_front();
    if (m_CharItemlist.empty()) return End();
    m_ShowCoroutine = Run(CoEntry());
}

Routine CUIRecruitShow::CoEntry() {
    const CRecuritData entry = m_CharItemlist.front();
    m_CharItemlist.pop_front();
    if (!m_AllCharacterIDList.empty()) m_AllCharacterIDList.pop_front();

    const int id = entry.templetID;
    const bool isNew = IsNew(id);
    const bool rare = IsThreeStar(id);
    const bool skipAllowed = m_bSkipEnable && !(isNew && rare);
    m_NormalBtnClick = true;
    m_NextButton->SetInteractable(skipAllowed);
    m_SkipButton->GetNode()->SetActive(skipAllowed);
    m_NameObject->SetActive(false);
    m_NewObject->SetActive(false);
    m_3StarComment->SetActive(false);

    StageCharacter(id);
    if (skipAllowed) {
        co_await WaitSeconds(NextLockSeconds);
        m_NormalBtnClick = false;
        co_await WaitSeconds(EntrySeconds - NextLockSeconds);
    } else {
        co_await WaitSeconds(EntrySeconds);
    }

    if (rare) {
        const auto character = CharacterOf(id);
        m_3StarCommentText->SetText(character ? GetML(character->GachaCommentIDSymbol) : "");
        m_3StarComment->SetActive(true);
    }
    SetNameCard(id, isNew);
    co_await WaitSeconds(0.2f);
    m_NameObject->SetActive(true);
    co_await WaitSeconds(0.2f);
    co_await WaitSeconds(isNew ? NewHoldSeconds : KnownHoldSeconds);

    m_NextButton->SetInteractable(true);
    m_SkipButton->GetNode()->SetActive(true);
    m_NormalBtnClick = false;
}

void CUIRecruitShow::SetNameCard(int characterID, bool isNew) {
    m_nShownCharacterID = characterID;
    const auto character = CharacterOf(characterID);
    m_NewObject->SetActive(isNew);
    if (!character) return;
    m_NameText->SetText(GetML(character->NameIDSymbol));
    m_NickNameText->SetText(GetML(character->NickNameIDSymbol));
    m_ComentText->SetText(GetML(character->FirstMeetIDSymbol));
    m_ElementText->SetText(ElementName(character->Element));
    m_ClassText->SetText(ClassName(character->Class));
    m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
    m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
    for (size_t i = 0; i < m_StarObjects.size(); ++i) m_StarObjects[i]->SetActive(int(i) < character->BasicStar);
}

void CUIRecruitShow::StageCharacter(int characterID) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby || !lobby->DetailViewCharacter()) return;
    if (const auto camera = CUIManager::Instance().GetLobbyCamera(); camera && lobby->LookAtDetailView())
        camera->SetCameraMode(CAMERA_MODE::GACHA_SHOW, lobby->LookAtDetailView());
    lobby->DetailViewCharacter()->LoadCharacterByID(characterID, ANIMATION_TYPE::LOBBY_GACHA_ENTRY);
    m_bStaged = true;
}

void CUIRecruitShow::ClearStage() {
    if (!m_bStaged) return;
    m_bStaged = false;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return;
    if (lobby->DetailViewCharacter()) lobby->DetailViewCharacter()->RemoveCharacter();
    if (const auto camera = CUIManager::Instance().GetLobbyCamera(); camera && lobby->m_LookAtLobby)
        camera->SetCameraMode(CAMERA_MODE::MAIN_LOBBY, lobby->m_LookAtLobby);
}

void CUIRecruitShow::OnClickNext() {
    if (m_NormalBtnClick || !m_bPlaying) return;
    m_NormalBtnClick = true;
    m_ShowCoroutine.Stop();
    if (m_bIsSkip) {
        // In skip mode only the new three-star characters stop the show.
        while (!m_CharItemlist.empty() && !IsNotable(m_CharItemlist.front())) {
            if (m_CharItemlist.front().m_bIsChar && !m_AllCharacterIDList.empty()) m_AllCharacterIDList.pop_front();
            m_CharItemlist.pop_front();
        }
    }
    StartNext();
}

void CUIRecruitShow::OnClickSkip() {
    if (!m_bPlaying) return;
    m_bIsSkip = true;
    m_ShowCoroutine.Stop();
    while (!m_CharItemlist.empty() && !IsNotable(m_CharItemlist.front())) {
        if (m_CharItemlist.front().m_bIsChar && !m_AllCharacterIDList.empty()) m_AllCharacterIDList.pop_front();
        m_CharItemlist.pop_front();
    }
    StartNext();
}

void CUIRecruitShow::Stop() {
    m_ShowCoroutine.Stop();
    m_CharItemlist.clear();
    m_AllCharacterIDList.clear();
    m_EndCallback = nullptr;
    ClearStage();
    m_bPlaying = false;
    GetNode()->SetActive(false);
}

void CUIRecruitShow::End() {
    m_bPlaying = false;
    ClearStage();
    GetNode()->SetActive(false);
    if (const auto callback = std::exchange(m_EndCallback, nullptr)) callback();
}

// The window

Shared<WindowResult<>> CUIRecruitDirecting::Open(Shared<CUIRecruitData> recruitData, std::vector<int> newCharList,
                                                 std::vector<int> charIDList, std::vector<CRecuritData> charItemlist) {
    const auto result = NewResult();
    m_bSkipEnable = true;
    m_RecruitData = std::move(recruitData);
    m_NewCharacterIDList = std::move(newCharList);
    m_CharacterIDList = std::move(charIDList);
    m_CharItemlist = std::move(charItemlist);
    if (m_CharacterIDList.empty()) {
        SkipDirecting();
        return result;
    }
    CUIManager::Instance().HideAllOpenedUI(true);
    OpenUI();
    return result;
}

Shared<WindowResult<>> CUIRecruitDirecting::Open(std::vector<int> charIDList, bool bSkipEnable) {
    std::erase_if(charIDList, [](int id) { return !CharacterOf(id); });
    std::vector<CRecuritData> entries;
    for (const int id : charIDList) entries.push_back({.templetID = id, .itemCount = 1});
    const auto result = Open(nullptr, charIDList, charIDList, std::move(entries));
    m_bSkipEnable = bSkipEnable;
    return result;
}

Shared<WindowResult<>> CUIRecruitDirecting::OpenByUID(const std::vector<int64_t>& charUIDList, bool bSkipEnable) {
    std::vector<int> ids;
    for (const int64_t uid : charUIDList) {
        const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
        if (character) ids.push_back(character->ID());
    }
    return Open(std::move(ids), bSkipEnable);
}

void CUIRecruitDirecting::SkipDirecting() {
    m_bSkipEnable = true;
    m_Result->Done();
}

void CUIRecruitDirecting::OnOpen() {
    CUIManager::HideTopMenu(true);
    m_RecruitShow->Play(m_NewCharacterIDList, m_CharacterIDList, m_CharItemlist, Guard([this] { Close(); }),
                        m_bSkipEnable);
}

void CUIRecruitDirecting::Close() {
    if (m_RecruitShow->IsPlaying()) m_RecruitShow->Stop();
    CloseUI();
    CUIManager::Instance().HideAllOpenedUI(false);
    CUIManager::HideTopMenu(false);
    m_bSkipEnable = true;
    m_Result->Done();
}
