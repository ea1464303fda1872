/*
 * Plays the reveal of a recruit's results, one entry after another. The window waits for the
 * characters' bundles, preloads them a frame apart, hides the other windows and hands the entries
 * to the show. The show keeps them in a queue, runs one routine for each entry and waits for a
 * click on Next or Skip before the next. The staging below it places symbols, character and
 * camera, over the lobby or on a stage of its own over a battle. Whichever way the show ends, the
 * staging must be released so that the camera goes back.
 */
#include "ui/recruit/recruit_directing.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "data/characters/character_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/animation/animator.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/asset_names.h"
#include "ui/display/item_names.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

using LOBBY_CAMERA_MODE = CLobbyCameraController::CAMERA_MODE;

constexpr float NextLockSeconds = 0.5f;
constexpr float EntrySeconds = 1.0f;
// How long the name card of a new character stands before Next and Skip are given back, against a
// much shorter hold for one already known.
constexpr float NewHoldSeconds = 5.0f;
constexpr float KnownHoldSeconds = 0.3f;
/// The item card's own entrance, a tween group of its template.
constexpr std::string_view ItemCardEntrance = "Recruit_Equip";

Row<CCharacterTemplet> CharacterOf(int id) { return CharacterTables::Instance().GetCharacterTemplet(id); }

bool IsThreeStar(int id) {
    const auto character = CharacterOf(id);
    // An id without a templet counts as not three-star.
    return character && character->BasicStar == CUIRecruitShow::TAREGET_NOTICE_STAR_CHARACTER;
}

std::string ElementName(CHARACTER_ELEMENT_TYPE element) {
    return GetML(CSystemString::CHARACTER_ELEMENT_NAMES[element]);
}

std::string ClassName(CHARACTER_CLASS_TYPE type) { return GetML(CSystemString::CHARACTER_CLASS_NAMES[type]); }

std::string SubClassName(CHARACTER_SUB_CLASS_TYPE type) {
    return GetML(CSystemString::CHARACTER_SUB_CLASS_NAMES[type]);
}

}  // namespace

// The staging

void CCommonRecruit::ShowOnly(const std::vector<Handle<Node>>& objects, int index) {
    // An index of -1, or one past the end, hides every object; empty slots are passed over.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->SetActive(int(i) == index);
}

void CCommonRecruit::ShowAll(const std::vector<Handle<Node>>& objects, bool visible) {
    for (const auto& object : objects)
        if (object) object->SetActive(visible);
}

// Runs at the start of every entry, not once a show, so each step has to bear repeating: the
// battle stage is set up only the first time, and the character of the entry before is taken away.
void CCommonRecruit::PrepareGacha() {
    GetNode()->SetActive(true);
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    // Remembers that the show stands over the lobby; Release gives the lobby's camera back only
    // when this is set.
    m_bStaged = bool(lobby);
    if (lobby) {
        // Over the lobby the show stands on the lobby's own detail view.
        m_LookAtDetailView = lobby->LookAtDetailView();
        m_DetailViewCharacter = lobby->DetailViewCharacter();
        // The camera is on the detail view at once rather than flying over the lobby to it.
        if (m_LookAtDetailView)
            if (const auto camera = CUIManager::Instance().GetLobbyCamera())
                camera->SetCameraMode(LOBBY_CAMERA_MODE::GACHA_SHOW, m_LookAtDetailView, true);
    } else {
        StageOverBattle();
    }
    // These are shown only away from the lobby, and Step1 hides them again when its wait is over.
    ShowAll(m_Renderers, !lobby);
    if (m_DetailViewCharacter) m_DetailViewCharacter->RemoveCharacter();
}

// Away from the lobby the show hides the battlefield, stands the character on a stage of its own at the scene's root
// and turns the battle camera to it without depth of field; the camera's mode, target and focus come back as they were.
void CCommonRecruit::StageOverBattle() {
    // A second call would save the recruit camera itself as the mode to return to, and the
    // battle's own view would be lost.
    if (m_bBattleStaged) return;
    if (CDungeonScene* scene = CDungeonScene::Instance()) scene->SetVisibleWorldRender(false);
    m_bBattleStaged = true;
    // Built once and kept: later shows only switch it on again, and OnDestroy removes it.
    if (!m_BattleStage) {
        m_BattleStage = Node::Create("RecruitStage");
        m_BattleStage->SetPosition(Vec3(0));
        m_BattleStage->SetLocalScale(Vec3(1));
        const Handle<Node> character = Node::Create("DetailViewCharacter", m_BattleStage);
        character->SetLocalRotation(Euler({0, 180, 0}));
        m_DetailViewCharacter = character->AddComponent<CLobbyCharacterController>();
        m_LookAtDetailView = Node::Create("LookAtDetailView", m_BattleStage);
        m_LookAtDetailView->SetLocalPosition({0, 1.1f, 0});
    }
    m_BattleStage->SetActive(true);
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return;
    // Mode and target are read before the camera is turned, because ReleaseOverBattle puts back
    // just these.
    m_PrevCamMode = int(camera->Mode());
    m_PrevTransform = camera->Target();
    camera->SetCameraMode(CAMERA_MODE::RECRUIT, m_LookAtDetailView);
    if (!camera->DepthOfField) return;
    m_bPrevDOF = camera->DepthOfField->IsEnabled();
    m_PrevDOFTransform = camera->DepthOfField->m_TargetTransform;
    camera->DepthOfField->SetDOF(false, nullptr, 0);
}

void CCommonRecruit::OnDestroy() {
    // The stage has no parent, so it does not go when this component's node does.
    if (m_BattleStage) m_BattleStage->Destroy();
}

void CCommonRecruit::ReleaseOverBattle() {
    // Release calls this at every end of a show; clearing the flag as it is read turns a repeated
    // call, or one after a lobby show, into nothing.
    if (!std::exchange(m_bBattleStaged, false)) return;
    if (m_DetailViewCharacter) m_DetailViewCharacter->RemoveCharacter();
    if (m_BattleStage) m_BattleStage->SetActive(false);
    if (CDungeonScene* scene = CDungeonScene::Instance()) scene->SetVisibleWorldRender(true);
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return;
    camera->SetCameraMode(CAMERA_MODE(std::exchange(m_PrevCamMode, 0)), std::exchange(m_PrevTransform, nullptr));
    if (camera->DepthOfField)
        camera->DepthOfField->SetDOF(m_bPrevDOF, std::exchange(m_PrevDOFTransform, nullptr),
                                     camera->DepthOfField->m_nFocalLength);
}

// Opens the entry with symbols. A character of three stars or more gets the rare race and element
// symbols for m_fAnimationDelayTime seconds, others a rising race symbol with their stars. A
// missing templet counts as one star and the human race.
Routine CCommonRecruit::Step1(Row<CCharacterTemplet> templet) {
    const int stars = templet ? templet->BasicStar : 1;
    const bool rare = stars > 2;
    // An entry cut short by a click can leave symbols standing, so all of them are hidden before
    // the new ones are chosen.
    ShowOnly(m_RareRaceSymbolsGacha, -1);
    ShowOnly(m_RareElementsGacha, -1);
    HideRaceSymbolGacha();
    ShowOnly(m_GachaStars, -1);
    for (const auto& effect : m_NormalGradeEffects) effect->SetActive(!rare);
    if (rare) {
        ShowOnly(m_RareRaceSymbolsGacha, templet ? int(templet->Race) : -1);
        ShowOnly(m_RareElementsGacha, templet ? int(templet->Element) : -1);
        co_await WaitSeconds(m_fAnimationDelayTime);
    } else {
        ShowRaceSymbolGacha(templet ? templet->Race : CHARACTER_RACE_TYPE::CRT_HUMAN, stars);
        // Matches the symbol's whole movement: 1.5 seconds of rising and 1.0 of turning.
        co_await WaitSeconds(2.5f);
    }
    ShowAll(m_Renderers, false);
}

void CCommonRecruit::ShowRaceSymbolGacha(CHARACTER_RACE_TYPE race, int stars) {
    // The sequence of an earlier symbol would go on moving its node, so it is ended before a new
    // one is picked.
    m_RaceSymbolsGachaSequence.Kill();
    ShowOnly(m_RaceSymbolsGacha, int(race));
    // The list starts at one star: two stars light index 1.
    ShowOnly(m_GachaStars, stars - 1);
    // A race beyond the end of the list, or an empty slot, has no movement; the stars and the
    // sound still come.
    const auto symbol = size_t(race) < m_RaceSymbolsGacha.size() ? m_RaceSymbolsGacha[size_t(race)] : nullptr;
    if (symbol) {
        // It rises and turns away a little, as a coin tossed onto the stage.
        symbol->SetLocalPosition({0, 0, 0});
        // The last run left the node raised by 80 and turned by -40 degrees, so position and
        // rotation start from zero again.
        symbol->SetLocalRotation(Quat(1, 0, 0, 0));
        m_RaceSymbolsGachaSequence = Tweens::NewSequence(symbol);
        m_RaceSymbolsGachaSequence.Append(Tweens::MoveLocalY(symbol, 80, 1.5f).SetEase(Ease::OutBack));
        m_RaceSymbolsGachaSequence.Append(Tweens::RotateLocal(symbol, {0, -40, 0}, 1.0f).SetEase(Ease::OutSine));
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_" + std::to_string(stars) + "Star_Result");
}

void CCommonRecruit::HideRaceSymbolGacha() {
    m_RaceSymbolsGachaSequence.Kill();
    ShowOnly(m_RaceSymbolsGacha, -1);
}

// Clears the symbols, brings the character on with its entry animation and gives it one second
// before the name card follows.
Routine CCommonRecruit::Step3(int characterID) {
    ShowOnly(m_RareRaceSymbolsGacha, -1);
    ShowOnly(m_RareElementsGacha, -1);
    // The symbols stand on the screen in front of the stage: left there they would cover the hero who comes on.
    HideRaceSymbolGacha();
    ShowOnly(m_GachaStars, -1);
    if (m_DetailViewCharacter)
        m_DetailViewCharacter->LoadCharacterByID(characterID, ANIMATION_TYPE::LOBBY_GACHA_ENTRY, false, true);
    co_await WaitSeconds(1.0f);
}

void CCommonRecruit::Step4(int stars) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    // Only characters of one or two stars get the closer camera, and only over the lobby; the
    // battle stage keeps the view it was given.
    if (stars > 2 || !lobby || !m_LookAtDetailView) return;
    if (const auto camera = CUIManager::Instance().GetLobbyCamera())
        camera->SetCameraMode(LOBBY_CAMERA_MODE::GACHA_SHOW_CLOSE, m_LookAtDetailView);
}

// Undoes the staging for either setting. It can be called when nothing is staged: each of the two
// settings has its own flag, and without it that part is passed over.
void CCommonRecruit::Release() {
    HideRaceSymbolGacha();
    ShowOnly(m_RareRaceSymbolsGacha, -1);
    ShowOnly(m_RareElementsGacha, -1);
    ShowOnly(m_GachaStars, -1);
    ShowAll(m_NormalGradeEffects, false);
    ShowAll(m_Renderers, false);
    GetNode()->SetActive(false);
    ReleaseOverBattle();
    // The battle's release stands before this test because m_bStaged is set only over the lobby.
    if (!std::exchange(m_bStaged, false)) return;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return;
    if (m_DetailViewCharacter) m_DetailViewCharacter->RemoveCharacter();
    // The lobby's window takes its own camera back; over any other window the camera goes to the character view,
    // through the window manager, which then knows that the lobby's view must come back when the lobby does.
    CUIManager& ui = CUIManager::Instance();
    const auto camera = ui.GetLobbyCamera();
    if (!camera) return;
    if (ui.IsOpen<CUILobby>() && lobby->m_LookAtLobby)
        camera->SetCameraMode(LOBBY_CAMERA_MODE::MAIN_LOBBY, lobby->m_LookAtLobby);
    else if (m_LookAtDetailView)
        ui.ChangeCamera(BG_TYPE::BT_ILLUSION);
    if (camera->PostEffect) camera->PostEffect->SetColorFade(false, 0.1f, std::nullopt, 0);
}

// The lettering

void CUIRecruit3StarComment::Do(const std::string& comment, bool disableSkip, std::function<void()> callback) {
    // A comment still running is cut off, and its callback is replaced without being called.
    TweenSequence.Kill();
    Callback = std::move(callback);
    GetNode()->SetActive(true);
    m_CommentEndEffect->SetActive(false);
    if (m_CommentEffect) m_CommentEffect->SetActive(true);
    m_SkipButton->GetNode()->SetActive(true);
    // With skipping disabled the button stays in sight but takes no click.
    m_SkipButton->SetInteractable(!disableSkip);
    m_CommentText->SetText(comment);
    const Handle<Node> text = m_CommentText->GetNode();
    text->SetLocalScale(Vec3(0));
    TweenSequence = Tweens::NewSequence(GetNode());
    TweenSequence.Append(Tweens::Scale(text, 1.0f, m_fCommentScaleAnimationTime));
    // The lettering rings out a while after the comment has grown to its size, and leaves a while after that.
    const float lettering = m_fCommentScaleAnimationTime + m_fCommentScaleCpmpletedDelayTime;
    TweenSequence.Insert(lettering, Tweens::DelayedCall(GetNode(), 0, [this] {
                             CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Recruit_3Star_Lettering");
                             m_CommentEndEffect->SetActive(true);
                         }));
    // Times count from the start of the sequence. If growing takes 0.5 seconds, the delay after it
    // 1 and the end delay 2, the lettering sounds at 1.5 and the comment finishes at 3.5.
    TweenSequence.Insert(lettering + m_fEndEffectDelayTime, Tweens::DelayedCall(GetNode(), 0, [this] { Finish(); }));
    TweenSequence.SetUnscaled();
}

// Skipping goes through Finish as well, so the waiting routine is told just as after a full run.
void CUIRecruit3StarComment::OnClickSkip() {
    TweenSequence.Kill();
    Finish();
}

// Ends the comment without telling anyone, unlike OnClickSkip. It is meant for an entry being left
// behind, whose routine no longer exists to be told.
void CUIRecruit3StarComment::Cancel() {
    TweenSequence.Kill();
    Callback = nullptr;
    GetNode()->SetActive(false);
}

void CUIRecruit3StarComment::Finish() {
    GetNode()->SetActive(false);
    // The callback is taken out before it is called, so it runs once and may start another comment
    // without having its own callback wiped afterwards.
    if (const auto callback = std::exchange(Callback, nullptr)) callback();
}

// The show

void CUIRecruitShow::Play(Shared<CUIRecruitData> recruitData, std::vector<int> newCharacterIDs,
                          std::vector<int> characterIDs, std::vector<CRecuritData> entries, std::function<void()> onEnd,
                          bool skipEnable) {
    GetNode()->SetActive(true);
    m_3StarComment->GetNode()->SetActive(false);
    // Skip mode and the click lock last beyond a single entry, so a new show has to clear both.
    m_bIsSkip = m_NormalBtnClick = false;
    m_bSkipEnable = skipEnable;
    m_CurrentRecruitData = std::move(recruitData);
    m_NewCharacterIDList = std::move(newCharacterIDs);
    m_AllCharacterIDList.assign(characterIDs.begin(), characterIDs.end());
    m_EndCallback = std::move(onEnd);

    // A character drawn twice is shown once.
    m_CharItemlist.clear();
    for (const CRecuritData& entry : entries) {
        const bool repeated = entry.m_bIsChar && std::ranges::any_of(m_CharItemlist, [&](const CRecuritData& queued) {
                                  return queued.templetID == entry.templetID;
                              });
        // The first copy keeps its place: characters 11, 12, 11 are queued as 11, 12. Items are
        // queued however often they come.
        if (!repeated) m_CharItemlist.push_back(entry);
    }
    // Set before the first entry starts, because an empty queue ends the show inside StartNext;
    // set afterwards, it would mark an ended show as playing.
    m_bPlaying = true;
    StartNext();
}

bool CUIRecruitShow::IsNew(int characterID) const {
    return std::ranges::find(m_NewCharacterIDList, characterID) != m_NewCharacterIDList.end();
}

// Skipping halts at such an entry: a character that is both new and three-star. Being only one of
// the two is not enough.
bool CUIRecruitShow::IsNotable(const CRecuritData& entry) const {
    return entry.m_bIsChar && IsNew(entry.templetID) && IsThreeStar(entry.templetID);
}

namespace {

bool IsNotableItem(const CRecuritData& entry) {
    if (entry.m_bIsChar) return false;
    const auto item = ItemTables::Instance().GetItemTemplet(entry.templetID);
    // Equipment must reach the star limit and also have a grade above rare; other item types do
    // not count, whatever their grade.
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP &&
           item->BasicStar >= CUIRecruitShow::TAREGET_NOTICE_STAR_ITEM && item->ItemGrade > ITEM_GRADE::IG_RARE;
}

}  // namespace

// Leaves the current entry without ending the show. The routine is stopped first, then whatever
// could still act for it: the timer that frees Next and the comment that would report back.
void CUIRecruitShow::StopEntry() {
    m_ShowCoroutine.Stop();
    // The entry left behind no longer frees Next: the next entry holds it for its own half second.
    m_UnlockTween.Kill();
    // The lettering of the entry left behind ends with it, and no longer answers a routine that is gone.
    m_3StarComment->Cancel();
}

// The one place where the show moves on. The queue's front is the next entry, and an empty queue
// means the end, so callers can clear the queue and call this to finish.
void CUIRecruitShow::StartNext() {
    StopEntry();
    if (m_CharItemlist.empty()) return End();
    if (m_CharItemlist.front().m_bIsChar) {
        m_ShowCoroutine = Run(CoEntry());
    } else {
        // Copied before the pop, which destroys the element in the queue; CoItemEntry then takes
        // its own copy by value and keeps it across its waits.
        const CRecuritData entry = m_CharItemlist.front();
        m_CharItemlist.pop_front();
        m_ShowCoroutine = Run(CoItemEntry(entry));
    }
}

// Stages one character: symbols, the comment for three stars, the character itself, then the name
// card. It never starts the next entry, so the card stands until a click on Next or Skip.
Routine CUIRecruitShow::CoEntry() {
    const CRecuritData entry = m_CharItemlist.front();
    m_CharItemlist.pop_front();
    // One id goes for each character that leaves the queue, here as in the code that drops entries
    // when skipping.
    if (!m_AllCharacterIDList.empty()) m_AllCharacterIDList.pop_front();

    const int id = entry.templetID;
    const auto character = CharacterOf(id);
    const bool isNew = IsNew(id);
    const bool rare = IsThreeStar(id);
    // A new three-star character cannot be passed before its hold is over, even when the show may
    // be skipped; a known three-star or a new two-star character can.
    const bool skipAllowed = m_bSkipEnable && !(isNew && rare);
    m_NextButton->SetInteractable(skipAllowed);
    m_SkipButton->GetNode()->SetActive(skipAllowed);
    m_CommonRecruit->PrepareGacha();
    m_ItemObject->SetActive(false);
    m_NameObject->SetActive(false);
    m_NewObject->SetActive(false);
    // OnClickNext sets the lock and this takes it off half a second later, so a quick double click
    // does not pass two characters. A new three-star character gets no timer and keeps the lock
    // until the routine's end.
    if (!(isNew && rare)) m_UnlockTween = Tweens::DelayedCall(GetNode(), 0.5f, [this] { m_NormalBtnClick = false; });
    if (rare) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Recruit_3Star_Effect_01");

    co_await m_CommonRecruit->Step1(character);

    m_3StarComment->GetNode()->SetActive(false);
    if (rare) {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Recruit_3Star_Effect_02");
        if (character && !CVoiceManager::IsNull())
            CVoiceManager::Instance()->PlaySoundVoicePrevStop(character->ModelID, VOICE_TYPE::VT_GACHACOMMENT);
        // The flag lives in this routine's own frame while the comment holds a reference to it.
        // That is why StopEntry must cancel the comment whenever it stops the routine: a later
        // callback would write to memory that is gone.
        bool done = false;
        // The comment's own skip button follows the same rule as the show's, so it offers no way
        // round the lock. A character without a templet gets an empty comment, and the wait still
        // ends.
        m_3StarComment->Do(character ? GetML(character->GachaCommentIDSymbol) : "", !skipAllowed,
                           [&done] { done = true; });
        while (!done) co_await EndOfFrame();
    }
    co_await m_CommonRecruit->Step3(id);

    m_CommonRecruit->Step4(character ? character->BasicStar : 1);
    SetNameCard(id, isNew);
    co_await WaitSeconds(0.2f);
    m_NameObject->SetActive(true);
    co_await WaitSeconds(0.2f);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Thumbnail_Piece");
    // From the closer camera on, a known character takes 0.2 + 0.2 + 0.3 = 0.7 seconds and a new
    // one 5.4.
    co_await WaitSeconds(isNew ? NewHoldSeconds : KnownHoldSeconds);

    // A new character gives both buttons back even in a show opened without skipping; otherwise
    // nothing could move that show on.
    if (isNew) {
        m_NextButton->SetInteractable(true);
        m_SkipButton->GetNode()->SetActive(true);
    }
    m_NormalBtnClick = false;
}

// Shows one item's card on the cleared stage, with sounds for its grade and stars. Like CoEntry it
// stops there and waits for a click.
Routine CUIRecruitShow::CoItemEntry(CRecuritData entry) {
    // The stage is set afresh: the hero of the entry before leaves it for the item's card.
    m_CommonRecruit->PrepareGacha();
    m_NextButton->SetInteractable(true);
    m_SkipButton->GetNode()->SetActive(m_bSkipEnable);
    m_NameObject->SetActive(false);
    m_ItemObject->SetActive(true);
    if (const auto card = m_ItemObject->GetComponent<CTweenGroupPlayer>()) {
        // Stopped before it is played, so the entrance starts afresh when one item follows another
        // and the card was already active.
        card->Stop(ItemCardEntrance);
        card->Play(ItemCardEntrance);
    }
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (lobby && lobby->LookAtDetailView())
        if (const auto camera = CUIManager::Instance().GetLobbyCamera())
            camera->SetCameraMode(LOBBY_CAMERA_MODE::GACHA_SHOW_ITEM, lobby->LookAtDetailView());

    SetItemData(UI_REWARD_ITEM_TYPE::UIT_ITEM, entry.templetID);
    const auto item = ItemTables::Instance().GetItemTemplet(entry.templetID);
    if (!item) {
        // An item without a templet has nothing to sound, but Next must be freed all the same or
        // the show would stand still.
        m_NormalBtnClick = false;
        co_return;
    }
    if (item->ItemGrade == ITEM_GRADE::IG_UNIQUE)
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Item_Create_Unique");
    else if (item->ItemGrade == ITEM_GRADE::IG_RARE)
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Item_Create_Rare");
    if (item->ItemType == ITEM_TYPE::IT_EQUIP) {
        co_await WaitSeconds(m_ItemStarSoundBeginDelay);
        // One sound for each star: a six-star piece takes the starting delay and then six
        // intervals.
        for (int star = 0; star < item->BasicStar; ++star) {
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Item_Create_Star");
            co_await WaitSeconds(m_ItemStarSoundInterval);
        }
    }
    // No timer frees Next on this path, so after a click on Next the following one counts only
    // once the star sounds are over. Skip does not wait for this.
    m_NormalBtnClick = false;
}

// A null result means that there is no picture to show, and SetItemData then keeps the one already
// on the card. Item, frame and costume ids are each looked up in their own table; the remaining
// types have a fixed icon that does not depend on the id.
Shared<Sprite> CUIRecruitShow::ItemIconOf(UI_REWARD_ITEM_TYPE type, int itemID, const Row<CItemTemplet>& item) {
    using enum UI_REWARD_ITEM_TYPE;
    CResourceManager& resources = *CResourceManager::Instance();
    switch (type) {
        case UIT_ITEM:
            return item && !item->IconName.empty()
                       ? resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, item->IconName)
                       : nullptr;
        case UIT_FRAME: {
            const auto frame = ItemTables::Instance().GetFrameTemplet(itemID);
            return frame ? resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER, frame->ImageName)
                         : nullptr;
        }
        case UIT_COSTUME: {
            const auto costume = CharacterTables::Instance().GetCostumeTemplet(itemID);
            return costume ? resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_COSTUME, costume->RewardCostumeIcon)
                           : nullptr;
        }
        case UIT_USER_TITLE: return nullptr;
        default:
            if (type != UIT_PUBLIC_PIECE && type != UIT_GUILD_MEDAL && !CExtension::HasRTSprite(type)) return nullptr;
            return resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, CUtilUI::GetFixedRewardIconName(type));
    }
}

void CUIRecruitShow::SetItemData(UI_REWARD_ITEM_TYPE type, int itemID) {
    ItemTempleteID = itemID;
    const auto item = ItemTables::Instance().GetItemTemplet(itemID);
    // Class and name lines need an item templet, so they are hidden for an id that has none.
    m_ItemEquipClassText->GetNode()->SetActive(bool(item));
    m_ItemEquipNameText->GetNode()->SetActive(bool(item));
    const auto showGrade = [](const std::vector<Handle<Node>>& objects, int index) {
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->SetActive(int(i) == index);
    };
    if (item) {
        showGrade(m_ItemBGImages, int(item->ItemGrade));
        // Only two grades have effects: rare uses index 0 and unique index 1. The -1 for the
        // others hides both lists.
        const int fx = item->ItemGrade == ITEM_GRADE::IG_UNIQUE ? 1 : item->ItemGrade == ITEM_GRADE::IG_RARE ? 0 : -1;
        showGrade(m_ItemFxStart, fx);
        showGrade(m_ItemFxLoop, fx);
        const bool equipment = item->ItemType == ITEM_TYPE::IT_EQUIP;
        m_ItemEquipClassText->SetText(
            GetML(CSystemString::ITEM_GRADE_NAMES[item->ItemGrade]) + " " +
            (equipment ? CUtilUI::GetItemSubTypeName(item->ItemSubType) : CUtilUI::GetItemTypeName(item->ItemType)));
        m_ItemEquipClassText->SetColor(CUtilUI::GetItemTitleColor(item->ItemGrade));
        m_ItemEquipNameText->SetText(GetML(item->NameIDSymbol));
    }
    // A missing templet is an error for the item type alone; the other types may carry an id of
    // another table and go on to their icon.
    if (type == UI_REWARD_ITEM_TYPE::UIT_ITEM && !item) {
        CDebug::LogError(Format("Item Templet not Found!! [{0}]", itemID));
        return;
    }
    if (const auto icon = ItemIconOf(type, itemID, item)) m_ItemImageItem->SetSprite(icon);

    for (const auto& star : m_ItemStarObjects) star->SetActive(false);
    // The text's parent is switched rather than the text, so whatever else stands on that line
    // comes and goes with it.
    const Handle<Node> classLine = m_ItemClassText->GetNode()->Parent();
    const Handle<Node> optionLine = m_ItemOptionText->GetNode()->Parent();
    const bool equipment = item && item->ItemType == ITEM_TYPE::IT_EQUIP;
    classLine->SetActive(equipment && item->ClassLimit != CHARACTER_CLASS_TYPE::CCT_NONE);
    optionLine->SetActive(false);
    // Stars, class and option were hidden just above, so a card for anything but equipment stops
    // here with none left over from the piece before.
    if (!equipment) return;
    // The row is laid out in the card's column: it shrinks to the stars shown and stays centred under the picture.
    for (size_t i = 0; i < m_ItemStarObjects.size(); ++i) m_ItemStarObjects[i]->SetActive(int(i) < item->BasicStar);
    if (item->ClassLimit != CHARACTER_CLASS_TYPE::CCT_NONE) {
        m_ItemClassText->SetText(ClassName(item->ClassLimit));
        m_ItemClassImage->SetSprite(CUICommonSprites::GetIcon(item->ClassLimit));
    }
    // The piece's set, or else its first unique option; one without an icon is not shown.
    const ItemGrowthTables& options = ItemGrowthTables::Instance();
    const Row<CItemSpecialOptionTemplet> option =
        item->SetOptionID >= 1              ? options.GetItemSpecialOptionTemplet(item->SetOptionID)
        : !item->UniqueOptionIDList.empty() ? options.GetItemSpecialOptionTemplet(item->UniqueOptionIDList.front())
                                            : nullptr;
    // Neither a set nor a unique option leaves null here, and the option line stays hidden.
    if (!option || option->IconName.empty()) return;
    optionLine->SetActive(true);
    m_ItemOptionText->SetText(GetML(option->NameIDSymbol));
    if (const auto sprite =
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, option->IconName))
        m_ItemOptionImage->SetSprite(sprite);
}

void CUIRecruitShow::SetNameCard(int characterID, bool isNew) {
    m_nShownCharacterID = characterID;
    const auto character = CharacterOf(characterID);
    m_NewObject->SetActive(isNew);
    // Without a templet only the new mark is brought up to date; the texts and icons keep their
    // former values.
    if (!character) return;
    m_NameText->SetText(GetML(character->NameIDSymbol));
    m_NickNameText->SetText(GetML(character->NickNameIDSymbol));
    // The voice actor is the one of the voice language that the player chose, as on the hero's archive page.
    m_CVNameText->SetText(character->CVNameIDSymbol ? GetML(CVoiceManager::GetCVID(character)) : "");
    m_ComentText->SetText(GetML(character->FirstMeetIDSymbol));
    m_ElementText->SetText(ElementName(character->Element));
    m_ClassText->SetText(ClassName(character->Class));
    m_SubClassText->SetText(SubClassName(character->SubClass));
    // An icon that the game has none for is left out rather than drawn blank.
    const auto showIcon = [](const Handle<Image>& image, Shared<Sprite> sprite) {
        image->GetNode()->SetActive(bool(sprite));
        if (sprite) image->SetSprite(std::move(sprite));
    };
    showIcon(m_ElementIconImage, CUICommonSprites::GetIcon(character->Element));
    showIcon(m_ClassIconImage, CUICommonSprites::GetIcon(character->Class));
    showIcon(m_SubClassIconImage, CUICommonSprites::GetIcon(character->SubClass));
    // Reads back the text set above, so it must come after it: a character without a voice actor's
    // name loses the whole line.
    m_CVNameText->GetNode()->Parent()->SetActive(!m_CVNameText->GetText().empty());
    // The element's plate: light first, then earth, water and fire; none for the rest.
    int icon = 0;
    switch (character->Element) {
        case CHARACTER_ELEMENT_TYPE::CET_EARTH: icon = 2; break;
        case CHARACTER_ELEMENT_TYPE::CET_WATER: icon = 3; break;
        case CHARACTER_ELEMENT_TYPE::CET_FIRE: icon = 4; break;
        case CHARACTER_ELEMENT_TYPE::CET_LIGHT: icon = 1; break;
        default: break;
    }
    // Exactly one plate is lit, water's being index 3. An element without a case of its own keeps
    // 0, which lights the first object in the list.
    for (size_t i = 0; i < m_ElementIconObjects.size(); ++i) m_ElementIconObjects[i]->SetActive(int(i) == icon);
    // Three stars light indexes 0 to 2.
    for (size_t i = 0; i < m_StarObjects.size(); ++i) m_StarObjects[i]->SetActive(int(i) < character->BasicStar);
}

void CUIRecruitShow::ClearStage() { m_CommonRecruit->Release(); }

void CUIRecruitShow::OnClickNext() {
    // The lock set by the last click is still on until the entry now showing takes it off, and
    // clicks in between are dropped.
    if (m_NormalBtnClick || !m_bPlaying) return;
    m_NormalBtnClick = true;
    StopEntry();
    if (m_bIsSkip) {
        // In skip mode only the new three-star characters stop the show; without one it ends, items or not.
        const bool stops = std::ranges::any_of(m_CharItemlist, [this](const auto& e) { return IsNotable(e); });
        if (!stops) m_CharItemlist.clear();
        // Everything before the first new three-star character is dropped, equipment included;
        // DropUntilNotable, used by Skip, also stops at notable equipment.
        while (!m_CharItemlist.empty() && !IsNotable(m_CharItemlist.front())) {
            if (m_CharItemlist.front().m_bIsChar && !m_AllCharacterIDList.empty()) m_AllCharacterIDList.pop_front();
            m_CharItemlist.pop_front();
        }
    }
    StartNext();
}

// Finds the first entry worth stopping at and drops all before it. With none the stop stays at the
// queue's size, so the queue is emptied and the following StartNext ends the show.
void CUIRecruitShow::DropUntilNotable() {
    // A piece of equipment next in line is no stop; only one further on is.
    size_t stop = m_CharItemlist.size();
    // For a known character, notable equipment and a new three-star character, the stop is index 1
    // and one entry is dropped. Were the equipment at the front, the stop would be the new
    // character.
    for (size_t i = 0; i < m_CharItemlist.size(); ++i) {
        if (IsNotable(m_CharItemlist[i]) || (i > 0 && IsNotableItem(m_CharItemlist[i]))) {
            stop = i;
            break;
        }
    }
    for (size_t i = 0; i < stop; ++i) {
        if (m_CharItemlist.front().m_bIsChar && !m_AllCharacterIDList.empty()) m_AllCharacterIDList.pop_front();
        m_CharItemlist.pop_front();
    }
}

void CUIRecruitShow::OnClickSkip() {
    if (!m_bPlaying) return;
    // Skip mode holds for the rest of the show, so later clicks on Next also pass over ordinary
    // entries. Only Play clears it.
    m_bIsSkip = true;
    StopEntry();
    DropUntilNotable();
    StartNext();
}

// Breaks the show off without calling the end callback, as the window uses it when it is already
// closing; End is the way out that reports back.
void CUIRecruitShow::Stop() {
    StopEntry();
    m_UnlockTween.Kill();
    m_CharItemlist.clear();
    m_AllCharacterIDList.clear();
    m_EndCallback = nullptr;
    ClearStage();
    m_bPlaying = false;
    GetNode()->SetActive(false);
}

void CUIRecruitShow::End() {
    StopEntry();
    // Cleared before the callback, which closes the window: Close tests IsPlaying and would
    // otherwise stop a show that has already ended.
    m_bPlaying = false;
    m_UnlockTween.Kill();
    ClearStage();
    GetNode()->SetActive(false);
    // Called last, with the stage released, and taken out of the member first so that it runs only
    // once.
    if (const auto callback = std::exchange(m_EndCallback, nullptr)) callback();
}

// The window

Shared<WindowResult<>> CUIRecruitDirecting::Open(Shared<CUIRecruitData> recruitData, std::vector<int> newCharList,
                                                 std::vector<int> charIDList, std::vector<CRecuritData> charItemlist) {
    return OpenShow(std::move(recruitData), std::move(newCharList), std::move(charIDList), std::move(charItemlist),
                    true);
}

// Keeps what the show needs and returns the result at once; the window itself opens some frames
// later, when the bundles are there and the characters preloaded. If that fails the result is
// finished without opening, so a caller waiting on it is not left hanging.
Shared<WindowResult<>> CUIRecruitDirecting::OpenShow(Shared<CUIRecruitData> recruitData, std::vector<int> newCharList,
                                                     std::vector<int> charIDList,
                                                     std::vector<CRecuritData> charItemlist, bool bSkipEnable) {
    const auto result = NewResult();
    // The show starts as the window opens, so it must know first whether it may be passed.
    m_bSkipEnable = bSkipEnable;
    m_RecruitData = std::move(recruitData);
    m_NewCharacterIDList = std::move(newCharList);
    m_CharacterIDList = std::move(charIDList);
    m_CharItemlist = std::move(charItemlist);
    // The test is on the character list, not on the entries: a draw that brought only items is
    // finished without a show.
    if (m_CharacterIDList.empty()) {
        SkipDirecting();
        return result;
    }
    // The heroes must be on hand before anything is hidden; without them the show is passed over.
    std::vector<int> ids = m_CharacterIDList;
    for (const CRecuritData& entry : m_CharItemlist)
        if (entry.m_bIsChar) ids.push_back(entry.templetID);
    CUtils::EnsureAcquiredCharacterTestBundles(
        ids, Guard([this, result](bool ready) {
            // If the window was asked to open again while the bundles loaded, m_Result is a newer
            // one and this older answer is dropped.
            if (result != m_Result) return;
            if (!ready) return SkipDirecting();
            std::vector<int> shown;
            for (const CRecuritData& entry : m_CharItemlist)
                if (entry.m_bIsChar && std::ranges::find(shown, entry.templetID) == shown.end())
                    shown.push_back(entry.templetID);
            RunDetached(CoPreloadThenOpen(Handle<CUIRecruitDirecting>(this), result, std::move(shown)));
        }));
    return result;
}

// Takes a handle instead of using the window directly, because it runs detached and the window may
// go during any wait. After each wait it checks the handle and that the result is still the
// current one.
Routine CUIRecruitDirecting::CoPreloadThenOpen(Handle<CUIRecruitDirecting> self, Shared<WindowResult<>> result,
                                               std::vector<int> characterIDs) {
    // The frame of the answer has work enough of its own.
    for (const int id : characterIDs) {
        if (!self || result != self->m_Result) co_return;
        // Characters made ready ahead cost no frame. With three characters and one of them ready,
        // two frames go to preloading and one more to opening.
        if (std::ranges::find(self->m_PreloadedIDs, id) != self->m_PreloadedIDs.end()) continue;
        co_await NextFrame();
        if (!self || result != self->m_Result) co_return;
        self->Preload(id);
    }
    // Opening makes the window and hides the others: a frame of its own.
    co_await NextFrame();
    if (!self || result != self->m_Result) co_return;
    const auto top = CUIManager::Instance().m_UITopMenu;
    // Read before the windows are hidden; Close needs the earlier state so as not to bring back a
    // top menu that was hidden already.
    self->m_bTopMenuWasHidden = top && top->IsHideUI;
    CUIManager::Instance().HideAllOpenedUI(true);
    self->OpenUI();
}

// Makes characters ready ahead of the show, one a frame. What it has done is found in
// m_PreloadedIDs, so CoPreloadThenOpen does not repeat it.
Routine CUIRecruitDirecting::PreloadCharacters(Handle<CUIRecruitDirecting> self, std::vector<int> characterIDs) {
    for (const int id : characterIDs) {
        // One whose bundles are still to come is made ready by the show, after it has them.
        if (!self || !CUtils::IsCharacterTestBundlesReady(id)) continue;
        if (std::ranges::find(self->m_PreloadedIDs, id) != self->m_PreloadedIDs.end()) continue;
        co_await NextFrame();
        if (self) self->Preload(id);
    }
}

void CUIRecruitDirecting::Preload(int characterID) {
    if (std::ranges::find(m_PreloadedIDs, characterID) != m_PreloadedIDs.end()) return;
    // The id is noted before loading, so a character that gives no controller is not tried again
    // until the lists are cleared.
    m_PreloadedIDs.push_back(characterID);
    if (auto controller = CLobbyCharacterController::PreloadCharacterByID(characterID))
        m_PreloadedControllers.push_back(std::move(controller));
}

// Both lists go together: an id left without its controller would keep that character from being
// preloaded again.
void CUIRecruitDirecting::ForgetPreloaded() {
    m_PreloadedControllers.clear();
    m_PreloadedIDs.clear();
}

Shared<WindowResult<>> CUIRecruitDirecting::Open(std::vector<int> charIDList, bool bSkipEnable) {
    std::erase_if(charIDList, [](int id) { return !CharacterOf(id); });
    std::vector<CRecuritData> entries;
    for (const int id : charIDList) entries.push_back({.templetID = id, .itemCount = 1});
    // The same ids serve as the new ones, so each character is presented as new. That also lets
    // CoEntry give the buttons back when skipping is off.
    return OpenShow(nullptr, charIDList, charIDList, std::move(entries), bSkipEnable);
}

Shared<WindowResult<>> CUIRecruitDirecting::Open(const std::vector<int64_t>& charUIDList, bool bSkipEnable) {
    std::vector<int> ids;
    for (const int64_t uid : charUIDList) {
        const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
        // Characters no longer in the inventory are left out; if none remains, the result is
        // finished without a show.
        if (character) ids.push_back(character->ID());
    }
    return Open(std::move(ids), bSkipEnable);
}

// Finishes the result for a show that never opened, so nothing hidden has to be put back. Skipping
// is allowed again, as Close also leaves it.
void CUIRecruitDirecting::SkipDirecting() {
    ForgetPreloaded();
    m_bSkipEnable = true;
    m_Result->Done();
}

void CUIRecruitDirecting::PauseSpecialLobbyAnimation(bool paused) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return;
    for (const Handle<CLobbyCharacterController>& character : lobby->SpecialCharacters()) {
        if (!character) continue;
        for (const Handle<Animator>& animator : character->GetNode()->GetComponentsInChildren<Animator>(true))
            animator->SetEnabled(!paused);
    }
    // The camera's glide over the special lobby waits for the show too.
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->PauseSpecialLobbyGlide(paused);
    // Lets Close resume the animation only when this window paused it.
    m_bSpecialLobbyAnimationPaused = paused;
}

void CUIRecruitDirecting::OnOpen() {
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance(); lobby && lobby->IsSpecialLobby())
        PauseSpecialLobbyAnimation(true);
    CUIManager::HideTopMenu(true);
    // The window closes itself through the show's end callback. Play gets copies of the lists, and
    // the show works its queue down on its own.
    m_RecruitShow->Play(m_RecruitData, m_NewCharacterIDList, m_CharacterIDList, m_CharItemlist,
                        Guard([this] { Close(); }), m_bSkipEnable);
}

void CUIRecruitDirecting::Close() {
    // A show ended by itself is no longer playing; one closed early is stopped here, which
    // releases the stage and the camera before the other windows return.
    if (m_RecruitShow->IsPlaying()) m_RecruitShow->Stop();
    CloseUI();
    CUIManager::Instance().HideAllOpenedUI(false);
    CUIManager::HideTopMenu(std::exchange(m_bTopMenuWasHidden, false));
    // A character just come may open a side story of its own.
    CDungeonDataManager::LobbyCheckNewSideStoryOpen();
    if (m_bSpecialLobbyAnimationPaused) PauseSpecialLobbyAnimation(false);
    ForgetPreloaded();
    m_bSkipEnable = true;
    // Finished last, so whoever waits for the result finds the windows, the top menu and the lobby
    // as they were.
    m_Result->Done();
}
