/*
 * Runs two preview scenes: one shows the characters placed in it and forces their animations,
 * faces and effects, the other plays one scenario dialog over and over. Both load options and
 * tables in Start before they build a button panel with DevButtons. In the character scene some
 * buttons act on the characters at once, while the battle toggles only write fields that Update
 * copies to the animators every frame. In the scenario scene a routine owns the cycle of covering,
 * opening, waiting and closing, and the face buttons reach whatever dialog the UI manager holds at
 * the moment of the press.
 */
#include "scenes/dev_scenes.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/units/character_battle.h"
#include "data/loader/table_loader.h"
#include "engine/animation/animator.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/world/camera.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/world/world_render.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_dialog.h"

namespace {

// The model's number completes both the bundle path and the asset name: model 1001 gives
// "character/pc/1001" with "AC_1001_Lobby" or "AC_1001" in it.
constexpr std::string_view CharacterBundleFolder = "character/pc";
/// The clips are made at thirty frames a second.
constexpr float ClipFrameRate = 30;

/// The developers' buttons, drawn over everything and placed in screen pixels from the top left corner, or from the top
/// right one.
class DevButtons {
public:
    // The panel is only a builder. Its nodes hang under the owner's node and outlive it, so
    // listeners must hold handles or copies and not a reference to the panel itself.
    DevButtons(Behaviour& owner, int fontSize) : m_FontSize(fontSize) {
        m_Root = Node::Create("DevButtons", owner.GetNode());
        // This comes to 32766, one below the largest 16-bit value, which leaves a single order
        // free above the buttons.
        m_Root->AddComponent<Canvas>()->SetSortingOrder(std::numeric_limits<int16_t>::max() - 1);
        m_Root->AddComponent<GraphicRaycaster>();
    }

    Handle<Node> Root() const { return m_Root; }

    Handle<Button> AddButton(Rect at, std::string label, std::function<void()> onClick, bool fromRight = false) {
        const Handle<Node> node = AddPlate(at, fromRight, label);
        const Handle<Button> button = node->AddComponent<Button>();
        button->TargetGraphic = node->GetComponent<Image>();
        button->OnClick.Add(std::move(onClick));
        return button;
    }

    /// Its label shows whether it is on.
    Handle<Toggle> AddToggle(Rect at, std::string label, bool on, std::function<void(bool)> onChange,
                             bool fromRight = false) {
        const Handle<Node> node = AddPlate(at, fromRight, label);
        const Handle<Toggle> toggle = node->AddComponent<Toggle>();
        toggle->TargetGraphic = node->GetComponent<Image>();
        const Handle<Text> caption = node->GetComponentInChildren<Text>();
        // The toggle's listener keeps this after AddToggle has returned, so it holds the caption
        // and the label by value, and it tests the caption in case its node is gone by then.
        const auto show = [caption, label](bool isOn) {
            if (caption) caption->SetText((isOn ? "[x] " : "[ ] ") + label);
        };
        show(on);
        // The starting state is set without notice and before the listener is added, so building a
        // panel does not run onChange. That is why the caption needs its own call to show first.
        toggle->SetIsOnWithoutNotify(on);
        toggle->OnValueChanged.Add([show, onChange = std::move(onChange)](bool isOn) {
            show(isOn);
            if (onChange) onChange(isOn);
        });
        return toggle;
    }

    Handle<Text> AddLabel(Rect at, int fontSize, Color color) {
        const Handle<Text> label = Node::Create("Label", m_Root)->AddComponent<Text>();
        Place(*label->GetRect(), at, false);
        label->SetFontSize(fontSize);
        label->SetColor(color);
        label->SetAlignment(Alignment::UpperLeft);
        label->SetRaycastTarget(false);
        return label;
    }

private:
    // Rectangles count y downwards from the top, hence the minus. From the right, x is the
    // distance from the screen's right edge to the rectangle's left side, because the pivot stays
    // top left: {180, 10, 85, 25} is placed at (-180, -10) and covers the pixels from 180 to 95
    // short of that edge.
    static void Place(RectTransform& rect, Rect at, bool fromRight) {
        const Vec2 corner = fromRight ? Vec2(1, 1) : Vec2(0, 1);
        rect.SetPivot({0, 1});
        rect.Place(corner, corner, {fromRight ? -at.x : at.x, -at.y}, {at.width, at.height});
    }

    // The caption is a child that takes no raycasts, so a press lands on the plate, the graphic
    // that buttons and toggles use as their target. AddToggle relies on finding the caption among
    // the children.
    Handle<Node> AddPlate(Rect at, bool fromRight, const std::string& label) {
        const Handle<Node> node = Node::Create(label, m_Root);
        const Handle<Image> plate = node->AddComponent<Image>();
        plate->SetColor(Color(0.11f, 0.14f, 0.25f, 0.85f));
        Place(*plate->GetRect(), at, fromRight);
        const Handle<Text> caption = Node::Create("Label", node)->AddComponent<Text>();
        caption->GetRect()->Stretch();
        caption->SetText(label);
        caption->SetFontSize(m_FontSize);
        caption->SetAlignment(Alignment::MiddleCenter);
        caption->SetColor(Color(0.93f, 0.95f, 0.98f, 1));
        caption->SetRaycastTarget(false);
        return node;
    }

    Handle<Node> m_Root;
    int m_FontSize;
};

// Walks the numeric values with both ends included, so an expression is listed only if its value
// lies between NORMAL and ETC9. The order here is the order of the rows in both panels.
std::vector<EXPRESSION_TYPE> PreviewExpressions() {
    std::vector<EXPRESSION_TYPE> expressions;
    for (int value = int(EXPRESSION_TYPE::NORMAL); value <= int(EXPRESSION_TYPE::ETC9); ++value)
        expressions.push_back(EXPRESSION_TYPE(value));
    return expressions;
}

}  // namespace

// The character viewer

void CDevCharacterScene::OnCreated() { s_Instance = this; }

// The slot is cleared only by the instance that holds it, so a scene created later keeps its place
// when the older one goes.
void CDevCharacterScene::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

// The inventory is emptied before the loop fills it, and the buttons come last because their
// layout depends on how many characters were found.
void CDevCharacterScene::Start() {
    COption::Load();
    TableLoader::Instance().LoadAllData();
    m_CharacterList = Node::FindComponentsAnywhere<CCharacterBattle>();
    CPlayer::CharacterInventory().RemoveAll();

    for (const Handle<CCharacterBattle>& character : m_CharacterList) {
        // A placed character names itself by the id set on its model.
        const int id = character ? character->ID() : 0;
        // A character skipped here or below stays in m_CharacterList without being initialized, so
        // later code must still check its data and animator.
        if (id == 0) continue;
        // The UID rises with every attempt, so two placed characters with the same id still get
        // different UIDs.
        const Shared<CCharacterData> data = CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = m_TempUID++, .ID = id, .Level = 1, .SkillLevels = {1, 1, 1}});
        if (!data) continue;
        character->Initialize(data, m_eTeamType);
        const int model = data->GetChracterModelID();
        const Asset<AnimatorController> controller = CResourceManager::Instance()->LoadAsset<AnimatorController>(
            Format("{0}/{1}", CharacterBundleFolder, model), Format("AC_{0}_Lobby", model));
        // When the model has no lobby controller the character keeps the one it was placed with.
        if (controller && character->Animator()) character->Animator()->SetController(controller);
        character->SetRotation(Vec3(0, SideYaw(), 0));
    }
    BuildButtons();
}

void CDevCharacterScene::ForEachCharacter(const std::function<void(CCharacterBattle&)>& action) const {
    for (const Handle<CCharacterBattle>& character : m_CharacterList)
        if (character) action(*character);
}

void CDevCharacterScene::TurnAll(float yaw) const {
    ForEachCharacter([yaw](CCharacterBattle& character) { character.SetRotation(Vec3(0, yaw, 0)); });
}

// Swaps between the two controllers of each model, then turns everyone: to 180 for the lobby, back
// to the side view otherwise. The turn also reaches characters whose controller could not be
// swapped.
void CDevCharacterScene::UseLobbyController(bool lobby) {
    ForEachCharacter([lobby](CCharacterBattle& character) {
        if (!character.CharacterData || !character.Animator()) return;
        const int model = character.CharacterData->GetChracterModelID();
        const Asset<AnimatorController> controller = CResourceManager::Instance()->LoadAsset<AnimatorController>(
            Format("{0}/{1}", CharacterBundleFolder, model), Format(lobby ? "AC_{0}_Lobby" : "AC_{0}", model));
        if (controller) character.Animator()->SetController(controller);
    });
    TurnAll(lobby ? 180 : SideYaw());
}

// Eyes and mouth are sent together, so changing one repeats the last choice of the other.
void CDevCharacterScene::ApplyExpression() const {
    ForEachCharacter([this](CCharacterBattle& character) { character.SetExpression(FaceType, MouthType, 0.1f); });
}

// Without the buttons m_Buttons is not set here, and Update, which tests it, then leaves the
// animator flags and the characters' enabled state alone.
void CDevCharacterScene::BuildButtons() {
    if (!m_bShowButtons) return;
    DevButtons panel(*this, 15);
    m_Buttons = panel.Root();
    // Counts every character found, including those that Start skipped.
    const bool single = m_CharacterList.size() == 1;
    const auto play = [this](ANIMATION_TYPE type, bool flag) {
        ForEachCharacter([type, flag](CCharacterBattle& character) { character.PlayAnimation(type, flag); });
    };

    // The left column: the lobby's states and motions, then the battle's flags.
    int row = 0;
    // Each call takes the next row, so the order of the calls below is the order on screen: y is
    // 10, then 40, then 70, with 5 pixels between plates 25 high. It refers to the local row and
    // must not be kept by a listener.
    const auto left = [&row] { return Rect{10, 10 + 30.0f * float(row++), 140, 25}; };
    panel.AddToggle(left(), "IsDialog", m_IsDialog, [this, play](bool on) {
        m_IsDialog = on;
        play(ANIMATION_TYPE::DIALOG_STAND, on);
        TurnAll(on ? 180 : SideYaw());
    });
    panel.AddToggle(left(), "IsLobby", m_IsLobby, [this, play](bool on) {
        m_IsLobby = on;
        // The controller is swapped first, so that the stand is asked of the one that will play
        // it.
        UseLobbyController(on);
        play(ANIMATION_TYPE::LOBBY_STAND, on);
    });
    panel.AddToggle(left(), "IsSpecialLobby", m_IsLobbySpecial, [this, play](bool on) {
        m_IsLobbySpecial = on;
        UseLobbyController(on);
        play(ANIMATION_TYPE::SPECIAL_LOBBY_STAND, on);
    });
    panel.AddToggle(left(), "IsLobbySit", m_isLobbySit, [this, play](bool on) {
        m_isLobbySit = on;
        play(ANIMATION_TYPE::LOBBY_SIT, on);
    });
    using enum ANIMATION_TYPE;
    const std::pair<const char*, ANIMATION_TYPE> motions[] = {
        {"LobbyEntry", LOBBY_ENTRY},
        {"LobbyLvUP", LOBBY_LVUP},
        {"LobbyTouch01", LOBBY_TOUCH_01},
        {"LobbyTouch02", LOBBY_TOUCH_02},
        {"Special_Lobby_Touch_01", SPECIAL_LOBBY_TOUCH_01},
        {"Special_Lobby_Touch_02", SPECIAL_LOBBY_TOUCH_02},
        {"Special_Lobby_Touch_03", SPECIAL_LOBBY_TOUCH_03},
    };
    for (const auto& [label, type] : motions) panel.AddButton(left(), label, [play, type] { play(type, true); });
    if (single) panel.AddButton(left(), "LobbyGachaEntry", [play] { play(LOBBY_GACHA_ENTRY, true); });
    const std::pair<const char*, bool*> flags[] = {
        {"IsTurn", &m_isTurn},       {"IsChainReady", &m_isChainReady},
        {"IsRunning", &m_IsRunning}, {"IsStun", &m_IsStun},
        {"IsAir", &m_IsAir},         {"IsDown", &m_IsDown},
        {"IsDead", &m_IsDead},
    };
    // The listener copies the pointer to the scene's field, not the entry of the local table, so
    // it stays valid after this function returns. Nothing reaches the animators until the next
    // Update.
    for (const auto& [label, flag] : flags) panel.AddToggle(left(), label, *flag, [flag](bool on) { *flag = on; });

    // The second column: the battle's triggers.
    row = 0;
    for (const char* trigger :
         {"Skill1", "Skill2", "Skill3", "Skill5", "Skill6", "Skill7", "HitSmall1", "HitSmall2", "HitBig", "HitDown",
          "HitUp", "HitFly", "BattleEntry", "Approach", "Return", "BattleResultWin"}) {
        const std::string name = trigger;
        // These two triggers also call Jump, which happens even for a character without an
        // animator.
        const bool jumps = name == "HitUp" || name == "HitFly";
        panel.AddButton({160, 10 + 30.0f * float(row++), 140, 25}, name, [this, name, jumps] {
            ForEachCharacter([&](CCharacterBattle& character) {
                if (character.Animator()) character.Animator()->SetTrigger(AnimatorId(name));
                if (jumps) character.Jump();
            });
        });
    }

    // At the right edge: the eyes and the mouth of each expression, and talking.
    row = 0;
    for (const EXPRESSION_TYPE expression : PreviewExpressions()) {
        const float y = 10 + 30.0f * float(row++);
        panel.AddButton(
            {180, y, 85, 25}, EnumName(expression),
            [this, expression] {
                FaceType = expression;
                ApplyExpression();
            },
            true);
        panel.AddButton(
            {90, y, 85, 25}, EnumName(expression),
            [this, expression] {
                MouthType = expression;
                ApplyExpression();
            },
            true);
    }
    // The row was already advanced past the last expression, so this sits right below both columns
    // and spans them: 85 + 5 + 85 = 175.
    panel.AddToggle(
        {180, 10 + 30.0f * float(row), 175, 25}, "Speaking", m_IsSpeak,
        [this](bool on) {
            m_IsSpeak = on;
            ForEachCharacter([on](CCharacterBattle& character) {
                if (on)
                    character.EventSpeakingStart();
                else
                    character.EventSpeakingEnd();
            });
        },
        true);

    // The font follows the screen while the place does not: a display 1080 high gives 37.8, cut to
    // 37.
    if (single) m_FrameLabel = panel.AddLabel({500, 10, 600, 60}, int(Display::Size().y * 0.035f), Color(0, 1, 0, 1));
}

// Turns the state's progress into frames of the clip: a state of 2 seconds has 60 frames, so at a
// normalized time of 0.5 the label reads "CurrentFrame: 30.0 / 60".
void CDevCharacterScene::ShowCurrentFrame() const {
    if (!m_FrameLabel || m_CharacterList.size() != 1 || !m_CharacterList.front()) return;
    const Handle<::Animator> animator = m_CharacterList.front()->Animator();
    if (!animator) return;
    const AnimatorStateInfo state = animator->CurrentState();
    const float frames = state.Length * ClipFrameRate;
    m_FrameLabel->SetText(Format("CurrentFrame: {0:f1} / {1}", state.NormalizedTime * frames, int(frames)));
}

void CDevCharacterScene::Update() {
    if (m_Buttons) {
        // The flags hold for as long as their toggles are on, whatever the animations set meanwhile.
        const bool halted = m_IsRunning || m_IsStun || m_IsAir;
        const std::pair<const char*, bool> flags[] = {{"IsTurn", m_isTurn},       {"IsChainReady", m_isChainReady},
                                                      {"IsRunning", m_IsRunning}, {"IsStun", m_IsStun},
                                                      {"IsAir", m_IsAir},         {"IsDown", m_IsDown},
                                                      {"IsDead", m_IsDead}};
        ForEachCharacter([&](CCharacterBattle& character) {
            if (const Handle<::Animator> animator = character.Animator())
                for (const auto& [name, on] : flags) animator->SetBool(AnimatorId(name), on);
            // Any one of running, stun or air switches the character component off, and it comes
            // back only when all three are off. The flags above still arrive, as they go straight
            // to the animator.
            character.SetEnabled(!halted);
        });
        ShowCurrentFrame();
    }

    // From here on the work does not depend on the buttons. The effect repeats about every 2.5
    // seconds; the time by which a frame overshoots zero is dropped, not carried into the next
    // round.
    DissolveTime -= Time::Delta();
    if (DissolveTime > 0) return;
    DissolveTime = 0;
    for (const Handle<CCharacterBattle>& character : m_CharacterList)
        if (character) RunDissolveTest(*character);
    DissolveTime = 2.5f;
}

// A type without a case plays nothing, though the timer in Update keeps running.
void CDevCharacterScene::RunDissolveTest(CCharacterBattle& character) const {
    switch (m_eDissolveTestType) {
        case DISSOLVE_TEST_TYPE::DEATH: character.PlayDeathEffect({}); break;
        case DISSOLVE_TEST_TYPE::SPAWN: character.PlaySpawnEffect(1, true, DISSOLVE_TYPE::SPAWN); break;
        case DISSOLVE_TEST_TYPE::WEAPON_IN:
        case DISSOLVE_TEST_TYPE::WEAPON_OUT: {
            // The two weapon tests differ only in this word. WEAPON_IN sends
            // "0,1,true,WEAPON,(1,1,1,1)" and then the same text starting with 1; WEAPON_OUT sends
            // both with "false".
            const char* inverse = m_eDissolveTestType == DISSOLVE_TEST_TYPE::WEAPON_IN ? "true" : "false";
            character.EventWeaponDissolve(Format("0,1,{0},WEAPON,(1,1,1,1)", inverse));
            character.EventWeaponDissolve(Format("1,1,{0},WEAPON,(1,1,1,1)", inverse));
            break;
        }
        default: break;
    }
}

// The scenario viewer

void CDevScenarioScene::OnCreated() { s_Instance = this; }

void CDevScenarioScene::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

// The tables and the hero's name are in place before the loop starts, since it opens a dialog. The
// touch canvas is optional.
void CDevScenarioScene::Start() {
    COption::Load();
    CResourceManager::Instance()->Initialize();
    if (!CUITouchCanvas::IsNull()) CUITouchCanvas::Instance()->EffectEnable();
    TableLoader::Instance().LoadAllData();
    CPlayer::SetHeroName(m_TestUserName);
    BuildFacePreview();
    Run(CoDialogLoop());
}

// Columns are counted from the right edge: mouths one column in, eyes two, the choice of actor
// three. With a width of 80 and a spacing of 5 they start 85, 170 and 255 pixels from the edge.
void CDevScenarioScene::BuildFacePreview() {
    if (!m_UseFacePreview) return;
    DevButtons panel(*this, 10);
    m_Buttons = panel.Root();
    const float step = m_ButtonHeight + m_ButtonSpacingY;
    const float column = m_ButtonWidth + m_ButtonSpacingX;
    int row = 0;
    for (const EXPRESSION_TYPE expression : PreviewExpressions()) {
        const float y = m_UITopMargin + step * float(row);
        panel.AddButton(
            {2 * column, y, m_ButtonWidth, m_ButtonHeight}, EnumName(expression),
            [this, expression] {
                FaceType = expression;
                PreviewFace(FaceType, MouthType, true);
            },
            true);
        panel.AddButton(
            {column, y, m_ButtonWidth, m_ButtonHeight}, EnumName(expression),
            [this, expression] {
                MouthType = expression;
                PreviewFace(FaceType, MouthType, false);
            },
            true);
        // The first three rows also choose which of the actors on stage takes the faces.
        if (row < 3) {
            const Handle<Button> choose = panel.AddButton(
                {3 * column, y, m_ButtonWidth, m_ButtonHeight}, std::to_string(row),
                [this, row] {
                    m_SelectedFacePreviewIndex = row;
                    ShowPreviewedActor();
                },
                true);
            // Labels are added in row order, so an index in this list is also the actor's index,
            // which ShowPreviewedActor relies on.
            m_ActorLabels.push_back(choose->GetComponentInChildren<Text>());
        }
        ++row;
    }
    ShowPreviewedActor();
}

// With actor 1 chosen the labels read "0", ">>1" and "2". An index outside the list marks none of
// them.
void CDevScenarioScene::ShowPreviewedActor() const {
    for (size_t index = 0; index < m_ActorLabels.size(); ++index) {
        if (!m_ActorLabels[index]) continue;
        const std::string number = std::to_string(index);
        m_ActorLabels[index]->SetText(int(index) == m_SelectedFacePreviewIndex ? ">>" + number : number);
    }
}

// The dialog is looked up on every press because the loop closes and reopens it; with none there,
// the press changes only the stored choice and perhaps the log.
void CDevScenarioScene::PreviewFace(EXPRESSION_TYPE face, EXPRESSION_TYPE mouth, bool logFace) {
    if (logFace) CDebug::Log(EnumName(face));
    const Handle<CUIScenarioDialog> dialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
    if (!dialog) return;
    // The press must not also move the dialog on.
    dialog->SetIgnoreTouchOnce();
    dialog->SetExpression(face, mouth, m_SelectedFacePreviewIndex);
}

Routine CDevScenarioScene::CoDialogLoop() {
    // The scene under work plays again as soon as it ends, so that a change to its script can be watched at once.
    constexpr float MosaicSeconds = 0.6f;
    constexpr float MosaicSize = 100;
    // Shared with the dialog's callback, so the flag stays alive even if the callback outlasts
    // this routine. One flag serves all rounds and has to be lowered before each opening.
    auto ended = std::make_shared<bool>(false);
    while (true) {
        const Handle<CUIScenarioDialog> dialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
        // Having no dialog ends the loop for good, as nothing here starts it again.
        if (!dialog) co_return;
        const Handle<Camera> camera = Camera::Main();
        const Handle<CPostEffect> post = camera ? camera->GetComponent<CPostEffect>() : nullptr;
        // Without a post effect there is no mosaic to wait for, so the flag starts raised and the
        // wait below passes at once.
        auto covered = std::make_shared<bool>(!post);
        if (post) post->SetMossaic(true, MosaicSeconds, MosaicSize, [covered] { *covered = true; });
        if (m_nStartJumpID != 0) dialog->SetJump(m_nStartJumpID);
        // The dialog opens only once the mosaic reports that it is complete, so the change of
        // scene happens behind it.
        co_await Until([covered] { return *covered; });

        *ended = false;
        dialog->Open(CALLER_SCENE_TYPE::DEV_SCENE, m_ScenarioPosition, m_nScenarioDialogID, [ended] { *ended = true; });
        if (post) post->SetMossaic(false, MosaicSeconds);
        // The dialog may already have reported its end during Open, and then there is nothing to
        // fast forward. Zero means no target, as it means no jump above.
        if (m_nFastForwardTargetID != 0 && !*ended) dialog->DoFastForward(m_nFastForwardTargetID);
        co_await Until([ended] { return *ended; });
        // The handle is tested again because the dialog may have gone during the wait.
        if (dialog && dialog->IsOpen) dialog->Close();
        // The pause also makes sure that the loop gives way each round, even when a dialog ends as
        // soon as it opens.
        co_await WaitSeconds(2);
    }
}

// Does nothing when the scene has no world render, and so does the cutscene switch below.
void CDevScenarioScene::SetVisibleWorldRender(bool visible) {
    if (m_WorldRender) m_WorldRender->SetVisible(visible);
}

void CDevScenarioScene::SetActiveForCutScene(bool active) {
    if (m_WorldRender) m_WorldRender->SetActiveForCutscene(active);
}
