/*
 * Tests the battle display and its panels, from gauges, skill deck and turn-order bar to the pause
 * window, tips and messages. A typical test loads small table rows, puts a dungeon scene in the
 * wanted mode, opens the display, calls a panel or a battle rule, lets time run with Play or Step
 * and reads the outcome from nodes found by name. Tables, options and managers are shared
 * instances, so order matters: rows come before the records made from them, a mode that shapes the
 * opening comes before OpenHud, and changed settings are often put back at the end.
 */
#include <gmock/gmock.h>

#include <deque>

#include "base/format.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/buff_records.h"
#include "data/battle/custom_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_records.h"
#include "data/pvp/pvp_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/render/display.h"
#include "engine/scene/engine.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/option.h"
#include "foundation/state_machine.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/wire/arena_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/monster_data.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_ap.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_cut_in.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_mission_info.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/hud_pause.h"
#include "ui/battle/hud_pvp_gauge.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/battle/hud_status_board.h"
#include "ui/battle/hud_text.h"
#include "ui/battle/hud_total_damage.h"
#include "ui/battle/hud_turn_sequence.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/ui_sound.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/team/skill_tooltip.h"
#include "ui/ui_test.h"

namespace {

// Holds what the tests below share: opening the display, reading positions and texts by node name,
// building a panel by itself and putting a scene into battle. The helpers use the nodes they find
// without a check, so a name passed to them has to exist in the templates.
class Hud : public UITest {
protected:
    // A player past the first battle: in that one the speed and the pause are the tutorial's.
    Hud() { CTutorialManager::Instance().SetTutorialList({CTutorialManager::TUTORIAL_STEP_DUNGEON_START}); }
    // The tutorial manager is a shared instance that outlives the fixture, so the list given in
    // the constructor is cleared again here and does not reach the next test.
    ~Hud() override { CTutorialManager::Instance().Initialize(); }

    // Opens the display and lets one step pass before handing it back. A test whose dungeon mode
    // or spawn counts shape the opening, such as the real-time or the experience dungeon, has to
    // fill in the scene before this call; linking the scene to the display through scene->Hud
    // happens afterwards, because the handle does not exist earlier.
    Handle<CUIHud> OpenHud() {
        const auto hud = Ui().GetUI<CUIHud>();
        hud->OpenUI();
        Step();
        // The player is past the tutorial, whose own dungeon limits the controls.
        if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->IsTutorialDungeonMode = false;
        return hud;
    }

    Vec2 At(const Handle<CUIHud>& hud, std::string_view name) const {
        return RectTransform::Of(hud->GetNode()->FindByName(name))->AnchoredPosition();
    }

    /// The name of the newest floating text over the display.
    static std::string NewestText(const Handle<CUIHud>& hud) {
        // Each text overwrites the name of the one before, so the last in child order wins. That
        // is the newest as long as a new text is placed behind its siblings. With no text on show
        // the result is an empty string.
        std::string name;
        for (const auto& text : hud->GetNode()->GetComponentsInChildren<CHudText>()) name = text->GetNode()->Name();
        return name;
    }

    static std::string TextOf(const Handle<Node>& root, std::string_view name) {
        return root->FindByName(name)->GetComponent<Text>()->GetText();
    }

    // Builds one panel straight under the UI root, for tests that need neither the whole display
    // nor a scene. The template has to carry a T on its root node, since that is where the
    // component is looked up.
    template <class T>
    static Handle<T> Make(const char* templateName) {
        return Instantiate(templateName, CUIRoot::Instance()->RootRectTransform->GetNode())->GetComponent<T>();
    }

    /// Puts the scene in that dungeon with its state machine in a battle state, which it returns.
    static Shared<CStateBattle> EnterBattle(const Handle<CDungeonScene>& scene, int dungeonID) {
        // The dungeon, the state list and the machine are all in place before ChangeState enters
        // the battle, so code run on entry can already find them through the scene. Callers keep
        // the returned state to set its sub state by hand.
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeonID);
        const Handle<CStateMachine> machine = Node::Create("Machine")->AddComponent<CStateMachine>();
        const auto battle = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
        // The list is indexed by the value of the state's enum, so it is grown to one past
        // RESULT_PVPREALTIME before the battle's slot is written. The other slots stay empty.
        scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
        scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = battle;
        scene->m_StateMachine = machine;
        machine->ChangeState(battle);
        return battle;
    }
};

}  // namespace

TEST_F(Hud, OpensHiddenSlidesItsBarsAndStartsHiddenAgainOnEachSetUp) {
    const auto hud = OpenHud();
    // These are the resting places of a display that is open but not shown: the top bar 250 units
    // above its place and the bottom bar 300 below. The checks after each slide and after Init
    // compare against the same two values.
    EXPECT_EQ(At(hud, "TopPanel"), Vec2(0, 250));
    EXPECT_EQ(At(hud, "BottomPanel"), Vec2(0, -300));
    for (const Handle<Node> overlay :
         {hud->m_HudStatusBoard->GetNode(), hud->m_HudCutIn->GetNode(), hud->m_HudChainFinish->GetNode(),
          hud->m_HudBossEntry->GetNode(), hud->m_HudFinish->GetNode(), hud->m_HudSkillChainSetup->GetNode()})
        EXPECT_FALSE(overlay->IsActive()) << overlay->Name();

    // Showing brings the bars in, switches the heads on and shows the option switches; the 0.3
    // seconds played are enough for the slide to end. Hiding below has to undo all three.
    hud->SetVisible(true);
    Play({"seconds 0.3"});
    EXPECT_EQ(At(hud, "TopPanel"), Vec2(0, 0));
    EXPECT_EQ(At(hud, "BottomPanel"), Vec2(0, 0));
    EXPECT_TRUE(hud->HeadPanel()->GetNode()->IsActive());
    EXPECT_TRUE(CHudOptionPanel::Instance()->IsShow());

    hud->SetVisible(false);
    Play({"seconds 0.3"});
    EXPECT_EQ(At(hud, "TopPanel"), Vec2(0, 250));
    EXPECT_FALSE(hud->HeadPanel()->GetNode()->IsActive());
    EXPECT_FALSE(CHudOptionPanel::Instance()->IsShow());

    hud->SetVisible(true);
    Play({"seconds 0.3"});
    // No time is played after Init, so the bars must be back outside at once. A slide still under
    // way, or one started by Init, would fail the two checks.
    hud->Init();
    EXPECT_EQ(At(hud, "TopPanel"), Vec2(0, 250));
    EXPECT_EQ(At(hud, "BottomPanel"), Vec2(0, -300));
}

TEST_F(Hud, FloatingTextsComeFromThePoolOfTheirKind) {
    const auto hud = OpenHud();
    struct Damage {
        bool heal, critical;
        const char* pool;
    };
    // The first case sets heal and critical together and expects the heal text, so healing is
    // decided before critical. The second has critical alone and the third neither, which leaves
    // the plain damage text.
    for (const auto& c : {Damage{true, true, "CHudTextDamageHeal"}, Damage{false, true, "CHudTextDamageCritical"},
                          Damage{false, false, "CHudTextDamage"}}) {
        hud->PlayHudTextDamage(1234, c.heal, c.critical, nullptr);
        EXPECT_EQ(NewestText(hud), c.pool);
    }

    const Handle<CCharacterBattle> unit = Node::Create("Unit")->AddComponent<CCharacterBattle>();
    struct Buff {
        bool debuff, equip;
        const char* pool;
    };
    // Two flags choose among four pools: the equip flag picks the equipment pair, the debuff flag
    // the member of the pair. All four combinations are run, so neither flag can hide the other.
    for (const auto& c : {Buff{true, true, "CHudTextEquipDebuff"}, Buff{false, true, "CHudTextEquipBuff"},
                          Buff{true, false, "CHudTextDebuff"}, Buff{false, false, "CHudTextBuff"}}) {
        hud->PlayHUDTextBuff(unit.Get(), c.debuff, c.equip, "Stun");
        EXPECT_EQ(NewestText(hud), c.pool);
    }

    // Unlike the texts above, this one is handed back to the caller. It hangs under the chain
    // point panel instead of the display's root, and it writes its sign and unit itself: 35
    // becomes "+35CP".
    const auto cp = hud->PlayHUDTextCP(35, {});
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->GetNode()->Parent(), hud->m_HudCP->GetNode());
    EXPECT_EQ(TextOf(cp->GetNode(), "m_Text"), "+35CP");
}

// A broken elite or boss loses its turn and the message line says so in the words of its rank.
TEST_F(Hud, ABrokenEliteOrBossLosesItsTurnAndTheLineNamesItsRank) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="3" Type="CT_NAMED_MONSTER" HP_Min="1000" HP_Max="1000"/>
        <Row ID="4" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;
    // The same number serves as the unit's UID and as its record ID, so 3 loads the named monster
    // row and 4 the boss row. The second value is the key of the rank's name.
    for (const auto& [id, rank] : {std::pair{3, "SYS_MONSTER_NAMED"}, std::pair{4, "SYS_MONSTER_BOSS"}}) {
        SCOPED_TRACE(id);
        const Handle<CCharacterBattle> unit = Node::Create("Unit")->AddComponent<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = id, .ID = id});
        unit->Initialize(unit->CharacterData, TEAM_TYPE::ENEMY, 1, true);
        // The command is accepted while the rage state is normal. Without this first check the
        // refusal below could come from an incomplete unit instead of from the break.
        EXPECT_TRUE(unit->OnCommand());
        // The status is written directly, which skips the weak gauge and the announcement of a
        // break. The warning line found afterwards therefore comes from OnCommand itself.
        unit->m_RageManager->RageStatus = RAGE_STATUS::BREAK;
        EXPECT_FALSE(unit->OnCommand());
        EXPECT_TRUE(hud->m_HudMessage->GetNode()->FindByName("Warning")->IsActive());
        // The rank's name is a translated text of its own and goes into the message as its
        // argument, so two lookups take part and the expected line holds in any language the
        // tables are loaded in.
        EXPECT_EQ(TextOf(hud->m_HudMessage->GetNode(), "m_WarningText"), GetML("SYS_BREAK_UNABLE_TURN", GetML(rank)));
    }
}

// A boss with a gauge announces its rage, its break and its recovery in the words of its rank, and its weak gauge is
// full again once the break is over.
TEST_F(Hud, ABossAnnouncesItsRageItsBreakAndItsRecovery) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="4" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000" WG_Min="10" WG_Max="10"/>)");
    LoadRows(TEMPLET_TYPE::RageTemplet,
             R"(<Row ID="4" TriggerType="TURN_COUNT" TriggerValue1="3" RageDuration1="2"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    boss->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 4, .ID = 4});
    boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    scene->m_EnemyTeam.Add(boss.Get());
    // The unit gets its gauge from the display by its type. The gauge must be assigned before the
    // rage changes below, since it is a boss with a gauge that makes the announcements.
    boss->BossGauge = hud->GetBossGauge(CHARACTER_TYPE::CT_BOSS_MONSTER);
    CRageManager& rage = *boss->m_RageManager;
    // Reads the line anew at each call. All three announcements write to the same text node, so
    // each check has to come before the next change of status.
    const auto warning = [&] { return TextOf(hud->m_HudMessage->GetNode(), "m_WarningText"); };
    const std::string rank = GetML("SYS_MONSTER_BOSS");

    rage.ChangeRageStatus(RAGE_STATUS::RAGE);
    EXPECT_EQ(warning(), GetML("SYS_RAGE_START", rank));
    rage.ChangeRageStatus(RAGE_STATUS::NORMAL);

    // Emptying the gauge and breaking are two steps here: SetWG brings the points to 0, and
    // CheckBreak then turns the empty gauge into a break.
    rage.SetWG(0);
    rage.CheckBreak();
    ASSERT_TRUE(rage.IsBreak());
    EXPECT_EQ(warning(), GetML("SYS_BREAK_START", rank));

    // With no duration left, a single UpdateTurn ends the break, so its turns need not be played.
    // The same call returns the boss to normal, writes the finishing line and refills the weak
    // gauge to the 10 points its record gives.
    rage.BreakDuration = 0;
    rage.UpdateTurn(false);
    EXPECT_TRUE(rage.IsNormal());
    EXPECT_EQ(warning(), GetML("SYS_BREAK_FINISH", rank));
    EXPECT_EQ(rage.WG(), 10);
}

// A hit point step whose rage lasts no turn is over in the same change, yet its entry skill is spent all the same:
// the gauge marks that skill, and the next step's one stays free.
TEST_F(Hud, ARageOfNoTurnsStillMarksItsEntrySkillOnTheBossGauge) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="41" SkillType="SKT_RAGE_ENTER1" TargetTeamType="ENEMY"/>
        <Row ID="42" SkillType="SKT_RAGE_ENTER2" TargetTeamType="ENEMY"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="41" SkillLevel="1"/> <Row ID="2" SkillID="42" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="4" Type="CT_BOSS_MONSTER" Skill_1="41" Skill_2="42"
        HP_Min="10000" HP_Max="10000" WG_Min="10" WG_Max="10"/>)");
    // The trigger values are thousandths of the maximum HP. CheckRageHP with 7000 of 10000 stands
    // at 700 and so reaches the first step, while the second waits for 400. RageDuration1 of 0
    // makes the first rage last no turn.
    LoadRows(TEMPLET_TYPE::RageTemplet, R"(<Row ID="4" TriggerType="HP_RATE" TriggerValue1="700" RageDuration1="0"
        TriggerValue2="400" RageDuration2="2"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    boss->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 4, .ID = 4});
    boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    const auto gauge = hud->GetBossGauge(CHARACTER_TYPE::CT_BOSS_MONSTER);
    boss->BossGauge = gauge;
    gauge->SetBossData(boss.Get());
    // Finds the gauge's button for a kind of skill. The search includes inactive buttons and
    // passes over those without a skill; if none fits, the empty handle makes the ASSERT lines
    // below stop the test before the handle is used.
    const auto button = [&](SKILL_TYPE type) {
        for (const auto& each : gauge->GetComponentsInChildren<CHudSkillButton>(true))
            if (each->Skill() && each->Skill()->Type() == type) return each;
        return Handle<CHudSkillButton>();
    };
    ASSERT_TRUE(button(SKILL_TYPE::SKT_RAGE_ENTER1));
    ASSERT_TRUE(button(SKILL_TYPE::SKT_RAGE_ENTER2));

    CRageManager& rage = *boss->m_RageManager;
    // The HP check merely arms the rage, seen in IsRageReady; the change of status two lines on
    // starts it. With a duration of 0 the boss is back to normal within that same call, yet
    // CurrentRageIndex has moved to 1.
    rage.CheckRageHP(7000, 10000);
    ASSERT_TRUE(rage.IsRageReady);
    rage.ChangeRageStatus(RAGE_STATUS::RAGE);
    EXPECT_TRUE(rage.IsNormal());
    EXPECT_EQ(rage.CurrentRageIndex, 1);
    // The spent skill is both marked as used up by the rage and made unusable. The button of the
    // second step keeps its mark off, so the marking has to go by the step that was reached and
    // not by all entry skills.
    EXPECT_TRUE(button(SKILL_TYPE::SKT_RAGE_ENTER1)->IsDisableRage);
    EXPECT_FALSE(button(SKILL_TYPE::SKT_RAGE_ENTER1)->CanUse);
    EXPECT_FALSE(button(SKILL_TYPE::SKT_RAGE_ENTER2)->IsDisableRage);

    // Holding a skill shows its tip; letting go fades it out, and a press before the fade is over keeps it.
    const Handle<CUISkillToolTip> tip = gauge->GetNode()->GetComponentInChildren<CUISkillToolTip>(true);
    ASSERT_TRUE(tip);
    // The first open and close show that the tip really goes inactive once 0.3 seconds have
    // passed. That makes the second half meaningful, where the same span must leave it active.
    gauge->OpenToolTip(button(SKILL_TYPE::SKT_RAGE_ENTER1));
    EXPECT_TRUE(tip->GetNode()->IsActive());
    gauge->CloseToolTip();
    Play({"seconds 0.3"});
    EXPECT_FALSE(tip->GetNode()->IsActive());
    gauge->OpenToolTip(button(SKILL_TYPE::SKT_RAGE_ENTER1));
    gauge->CloseToolTip();
    // Two frames leave the fade unfinished. If the next OpenToolTip did not end that fade, it
    // would run on and switch the tip off during the 0.3 seconds played afterwards.
    Step(2);
    gauge->OpenToolTip(button(SKILL_TYPE::SKT_RAGE_ENTER2));
    Play({"seconds 0.3"});
    EXPECT_TRUE(tip->GetNode()->IsActive());
}

// A hit that the defender's per-turn limit swallowed whole says so over the defender instead of showing a nought;
// without a limit a nought is a number like any other, and a fallen defender shows nothing.
TEST_F(Hud, AHitSwallowedByTheTurnLimitShowsTheLimitTextOverALivingDefender) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;
    // Both units share one record and differ in UID and team. The defender is kept through all
    // cases, so each case has to set the limit and HP it needs.
    const auto unit = [](int64_t uid, TEAM_TYPE team) {
        const Handle<CCharacterBattle> made = Node::Create("Unit")->AddComponent<CCharacterBattle>();
        made->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 1});
        made->Initialize(made->CharacterData, team, 1, true);
        return made;
    };
    const Handle<CCharacterBattle> attacker = unit(1, TEAM_TYPE::USER), defender = unit(2, TEAM_TYPE::ENEMY);
    const auto texts = [&] { return hud->GetNode()->GetComponentsInChildren<CHudText>(); };

    struct Case {
        int limit, damage, hp;
        const char* pool;  // null for no text
        std::string text;
    };
    // A limit of -1 means none, and damage 0 is then written as "0". With a limit of 500 the same
    // 0 turns into the limit's text from the buff pool, while 40 stays an ordinary number. The
    // last case has the defender at 0 HP and expects no text.
    for (const Case& c :
         {Case{-1, 0, 1000, "CHudTextDamage", "0"}, Case{500, 0, 1000, "CHudTextBuff", GetML("SYS_BUFF_LIMIT_DMG")},
          Case{500, 40, 1000, "CHudTextDamage", "40"}, Case{500, 0, 0, nullptr, ""}}) {
        SCOPED_TRACE(c.text);
        defender->TurnLimitMaxDamage = c.limit;
        // AddHP takes a change, not a target value, so the wanted HP is turned into a difference:
        // nothing in the first three cases and 0 - 1000 = -1000 in the last, which fells the
        // defender.
        defender->AddHP(c.hp - defender->HP(), false, true);
        // No time is played between the cases, so texts of earlier ones may still be on the
        // display. Comparing the count before and after isolates what this one call added.
        const size_t before = texts().size();
        CBattleManager::ShowDamage(attacker.Get(), defender.Get(), c.damage, false);
        const auto after = texts();
        if (!c.pool) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        // The new text is expected last in child order, the same assumption NewestText makes.
        EXPECT_EQ(after.back()->GetNode()->Name(), c.pool);
        EXPECT_EQ(TextOf(after.back()->GetNode(), "m_Text"), c.text);
    }
}

// A buff's tip hangs from its top corner under the icon and opens towards the middle of the screen; no tip, no box.
TEST_F(Hud, ABuffTipHangsBelowItsIconTowardsTheMiddleAndAnEmptyOneShowsNothing) {
    LoadRows(TEMPLET_TYPE::BuffToolTipTemplet,
             R"(<Row ID="5" NameIDSymbol="SYS_PAUSE_TITLE" DescIDSymbol="SYS_PAUSE_TITLE"/>)");
    const auto hud = OpenHud();
    const Handle<RectTransform> icon = Node::Create("Icon", hud->GetNode())->AddComponent<RectTransform>();
    // Anchor and pivot in the middle make the icon's anchored position its centre measured from
    // the centre of the display. With a size of 100 by 40 its edges lie 50 and 20 away, the
    // numbers used in the sum below.
    icon->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon->SetPivot({0.5f, 0.5f});
    icon->SetSize(Vec2{100, 40});
    const Handle<RectTransform> tip = RectTransform::Of(hud->m_BuffToolTip->GetNode());

    struct Case {
        float iconX;
        Vec2 at, pivot;
    };
    // x = 10 + (-50 + 100 / 2) + icon x; y = 20 + (-20 - 40) + 50
    for (const Case& c : {Case{300, {310, 10}, {1, 1}}, Case{-300, {-290, 10}, {0, 1}}}) {
        // An icon at 300 puts the tip at x = 10 + 0 + 300 = 310 with its pivot on the right edge,
        // so the tip reaches left. At -300 it stands at -290 with the pivot on the left edge and
        // reaches right. In both cases y is 20 - 60 + 50 = 10 and the pivot is the top edge.
        icon->SetAnchoredPosition({c.iconX, 50});
        hud->ShowBuffTooltip(5, icon, Vec3(10, 20, 0));
        EXPECT_TRUE(tip->GetNode()->IsActive()) << c.iconX;
        EXPECT_EQ(tip->AnchoredPosition(), c.at) << c.iconX;
        EXPECT_EQ(tip->Pivot(), c.pivot) << c.iconX;
        EXPECT_EQ(tip->AnchorMin(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(tip->AnchorMax(), Vec2(0.5f, 0.5f));
    }
    // The tip is closed first, so finding it inactive afterwards shows that the ID 0 opened
    // nothing, and not merely that it left an open tip alone.
    hud->CloseBuffTooltip();
    hud->ShowBuffTooltip(0, icon, Vec3(10, 20, 0));
    EXPECT_FALSE(tip->GetNode()->IsActive());
}

TEST_F(Hud, TheLastBossTypeThatAsksDecidesTheCurrentGauge) {
    const auto hud = OpenHud();
    // Before any boss has asked, an ordinary monster gets no gauge, while the call without a type
    // still falls back to the boss gauge. The two calls therefore differ although neither names a
    // boss.
    EXPECT_FALSE(hud->GetBossGauge(CHARACTER_TYPE::CT_MONSTER));
    EXPECT_EQ(hud->GetBossGauge(), hud->m_HudBossGauge);
    // A named monster makes its own gauge the current one. The ordinary monster on the next line
    // does not change that choice and is handed the gauge that was chosen last, so the order of
    // these calls is part of the test.
    EXPECT_EQ(hud->GetBossGauge(CHARACTER_TYPE::CT_NAMED_MONSTER), hud->m_HudNamedGauge);
    EXPECT_EQ(hud->GetBossGauge(CHARACTER_TYPE::CT_MONSTER), hud->m_HudNamedGauge);
    // All three boss ranks share the one gauge and take the choice back from the named monster,
    // which the final call without a type confirms.
    for (const auto type : {CHARACTER_TYPE::CT_BOSS_MONSTER, CHARACTER_TYPE::CT_AREA_BOSS_MONSTER,
                            CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER})
        EXPECT_EQ(hud->GetBossGauge(type), hud->m_HudBossGauge);
    EXPECT_EQ(hud->GetBossGauge(), hud->m_HudBossGauge);
}

// A boss whose record names no line count still shows its health, on one line and without a counter.
TEST_F(Hud, ABossWithoutALineCountShowsItsHealthOnOneLine) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="4" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    boss->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 4, .ID = 4});
    // States the precondition: the record loaded above gives no line count, so the data holds 0.
    // If a default ever filled it in, the check for one line would prove nothing.
    ASSERT_EQ(boss->CharacterData->HPLineCount, 0);
    boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    const auto gauge = hud->m_HudBossGauge;
    gauge->SetBossData(boss.Get());
    EXPECT_EQ(gauge->HPLineCount(), 1);
    // HPLines is indexed straight away, so the line's node is asserted first. A count of 0 taken
    // literally would leave no line switched on to carry the fill.
    ASSERT_TRUE(gauge->HPLines()[0]->GetNode()->IsActive());
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 1);
    // SetHP passes the current HP but not the maximum; the gauge uses the 1000 it took from the
    // boss in SetBossData, so 250 fills a quarter of the line. With a single line the counter
    // stays hidden.
    gauge->SetHP(250, 0, 0);
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 0.25f);
    EXPECT_FALSE(gauge->GetNode()->FindByName("LineCount")->IsActive());
    // Both are destroyed at once, the unit before the scene, so that neither is left for the next
    // test to find.
    boss->GetNode()->DestroyNow();
    scene->GetNode()->DestroyNow();
}

TEST_F(Hud, ASkillButtonCountsDownItsCoolDownAndMarksItsBurstLevel) {
    const auto button = Make<CHudSkillButton>("CHudSkillButton");
    const auto node = button->GetNode();
    // A cool-down of 3 with 1 already waited. The dial is filled by the share waited, 1 / 3, while
    // the number counts what is left, 3 - 1 = 2. A custom buff counts as passive, so the button
    // cannot be pressed.
    button->InitializeCustomBuff("Skill_PVP_Penalty", 3, 1);
    EXPECT_TRUE(button->IsPassive);
    EXPECT_FALSE(button->CanUse);
    EXPECT_TRUE(node->FindByName("Cool")->IsActive());
    EXPECT_FLOAT_EQ(node->FindByName("Cool")->GetComponent<Image>()->FillAmount(), 1.f / 3);
    EXPECT_EQ(TextOf(node, "CoolText"), "2");
    EXPECT_NE(node->FindByName("Icon")->GetComponent<Image>()->GetColor(), Color::White);

    // Waited and maximum are equal, so the cool-down is over and both the dial and the number go
    // away. The icon's tint is a separate call: SetCoolColor brings it back to white.
    button->SetCool(3, 3);
    button->SetCoolColor(3, 3);
    EXPECT_FALSE(node->FindByName("Cool")->IsActive());
    EXPECT_FALSE(node->FindByName("CoolText")->IsActive());
    EXPECT_EQ(node->FindByName("Icon")->GetComponent<Image>()->GetColor(), Color::White);
    // A maximum of 0 is no cool-down at all.
    button->SetCool(0, 0);
    EXPECT_FALSE(node->FindByName("Cool")->IsActive());

    // The level is taken from the kind of skill and written on the button as "x2". The mark that
    // points out a burst's entry skill stays off, as it is a different sign from the level text.
    button->SetSkillBurstLevel(SKILL_TYPE::SKT_BURST_2);
    EXPECT_EQ(TextOf(node, "BurstText"), "Burst\nx2");
    EXPECT_FALSE(node->FindByName("BurstMark")->IsActive());
    // Without a unit, whether it may be used is the buff's own affair.
    button->SetUsable(true);
    EXPECT_FALSE(button->CanUse);
}

TEST_F(Hud, MissionsShowACountOnlyForTheKindsThatCount) {
    CDungeonMissionTemplet mission;
    // All cases share a target of 3 and a progress of 1. The kinds that count give "1/3"; the
    // others must give an empty string even though a target is set, so the choice hangs on the
    // type and not on the value.
    mission.TypeValue = 3;
    struct Case {
        DUNGEON_MISSION_TYPE type;
        const char* count;
    };
    for (const auto& c :
         {Case{DUNGEON_MISSION_TYPE::DMT_USED_HEAL, "1/3"}, Case{DUNGEON_MISSION_TYPE::DMT_USED_BURST, "1/3"},
          Case{DUNGEON_MISSION_TYPE::DMT_USED_BURST_LEVEL, ""}, Case{DUNGEON_MISSION_TYPE::DMT_COUNT_DIE, ""},
          Case{DUNGEON_MISSION_TYPE::DMT_COUNT_TURN, ""}, Case{DUNGEON_MISSION_TYPE::DMT_CLEAR, ""}}) {
        mission.Type = c.type;
        EXPECT_EQ(CUIDungeonMissionInfo::CountText(mission, 1), c.count) << EnumName(c.type);
    }
}

TEST_F(Hud, ThePenaltyTooltipWorksItsRatesOutInWholePercent) {
    using Rates = std::pair<int, int>;
    // The rates go in as thousandths and come out as percent: 300 becomes 30. Raising the second
    // argument from 0 to 400 to 900 moves the second rate from 50 to 60 to 100 and leaves the
    // first at 30.
    EXPECT_EQ(CHudPvpGauge::PenaltyRates(300, 0, 500, 200), Rates(30, 50));
    EXPECT_EQ(CHudPvpGauge::PenaltyRates(300, 400, 500, 200), Rates(30, 60));
    EXPECT_EQ(CHudPvpGauge::PenaltyRates(300, 900, 500, 200), Rates(30, 100));
}

TEST_F(Hud, ARaidBossPastItsTurnLimitTurnsRed) {
    const auto panel = Make<CHudRaidBossInfo>("CHudRaidBossInfo");
    // Turn 12 of 30 uses the ordinary wording. Turn 31 is past the limit and uses another form
    // altogether: both numbers get their own turn wording, joined by a slash inside a red colour
    // tag.
    panel->SetTurnCountText(12, 30);
    EXPECT_EQ(TextOf(panel->GetNode(), "Turns"), GetML("SYS_DUNGEON_MODE_GOLD_TURN", "12", "30"));
    panel->SetTurnCountText(31, 30);
    EXPECT_EQ(TextOf(panel->GetNode(), "Turns"),
              Format("<color=#E11401>{0} / {1}</color>", GetML("SYS_SKILL_TURN", "31"), GetML("SYS_SKILL_TURN", "30")));
}

TEST_F(Hud, TheDamageRaceWritesItsRangeWithSeparators) {
    const auto gauge = Make<CHudBossGauge>("CHudBossGauge");
    // Digits are grouped by threes on both sides of the slash. The second call covers the short
    // end, where 0 is written as it is and 10 gets no separator.
    EXPECT_EQ(gauge->GetDamageText(1234, 5000000), "1,234/5,000,000");
    EXPECT_EQ(gauge->GetDamageText(0, 10), "0/10");
}

TEST_F(Hud, ThePvpGaugesCountThePenaltyTurnsAndOnlyTheLiveOneShowsASlipOfHPAsOnePercent) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto arena = hud->m_HudPvpGauge;
    const auto live = hud->m_HudPvpRealtimeGauge;

    // The penalty from turn 10, counted over 5 turns: at turn 7 it is 3 turns away.
    scene->PvpPenaltyTurnCount = 10;
    scene->PvpPenaltyMaxTurnCount = 5;
    // The first call is the uncounted opening turn.
    scene->SetUserTurnCount(0);
    // The jump from the opening turn to turn 7 leaves 10 - 7 = 3 turns to the penalty.
    scene->SetUserTurnCount(7);
    arena->UpdatePenaltySkill();
    // CoolTime holds the turns already waited out of the five, 5 - 3 = 2, while the button's text
    // shows the 3 still to come. The two numbers run in opposite directions.
    EXPECT_EQ(arena->CoolTime, 2);
    const auto penalty = arena->GetNode()->FindByName("Penalty");
    EXPECT_EQ(TextOf(penalty, "CoolText"), "3");

    // The first argument picks the side, 1 for the enemy and 0 for the player. A share of 0.004 is
    // less than one percent: the arena gauge cuts it to 0%, the live one lifts it to 1%. At 0.257
    // the live gauge shows 25% and not 26%, so it cuts down there too.
    arena->UpdateHP(1, 0.004f);
    live->UpdateHP(1, 0.004f);
    live->UpdateHP(0, 0.257f);
    EXPECT_EQ(TextOf(arena->GetNode(), "EnemyHP"), "0%");
    EXPECT_EQ(TextOf(live->GetNode(), "EnemyHP"), "1%");
    EXPECT_EQ(TextOf(live->GetNode(), "MyHP"), "25%");
}

// The arena gauge names the opponent unless the player's own tier hides names; a nameless one goes by its number.
TEST_F(Hud, TheArenaGaugeHidesTheOpponentsNameWhereThePlayersOwnTierSaysSo) {
    LoadRows(TEMPLET_TYPE::PVPRankTemplet,
             R"(<Row ID="3" NickNameBlind="1" RankingIcon="icon_pvp_tier_3"/><Row ID="7"/>)");
    CPVPManager& arena = CPVPManager::Instance();
    // Selects the player tab and keeps the old choice for the end of the test. The matches added
    // below and the one looked up through CurrentMatchUID belong to the selected tab's list.
    const int tab = std::exchange(CPVPManager::SelectMatchTab, CPVPManager::PlayerTab);
    WSMatchData named{.UserUID = "41", .Tier = 3};
    // A hero's name travels in Base64 in the match data, so it is encoded here and the gauge is
    // expected to show it decoded. The second opponent has no name and is shown through the number
    // 42 as "SS_42".
    named.HeroName = CExtension::EncodeBase64("Rival");
    arena.AddMatchData(named);
    arena.AddMatchData({.UserUID = "42", .Tier = 7});
    const auto gauge = OpenHud()->m_HudPvpGauge;
    // A tier without an icon of its own shows none, not the icon of the last opponent.
    const auto tierOf = [&](std::string_view side) {
        const auto image = gauge->GetNode()->FindByName(side)->GetComponent<Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : "";
    };
    struct Case {
        int myTier;
        const char* opponent;
        std::string name, enemyTier;
    };
    // Tier 7 lets names show, so the first two cases see the name and the numbered form. Tier 3
    // has NickNameBlind set, and the same opponent 42 then appears under the general blind name.
    // It is the player's tier that decides, as opponent 41 of tier 3 is still named in the first
    // case.
    for (const Case& c : {Case{7, "41", "Rival", "icon_pvp_tier_3"}, Case{7, "42", "SS_42", ""},
                          Case{3, "42", GetML("SYS_ARENA_BLIND_NICK_NAME"), ""}}) {
        // Ranking and opponent are set before Show, because Show is the call that writes the names
        // and icons. The gauge is reused for all cases, so an icon left from the first would be
        // seen in the second.
        arena.SetRankingData({.Tier = c.myTier});
        arena.CurrentMatchUID = c.opponent;
        gauge->Show();
        EXPECT_EQ(TextOf(gauge->GetNode(), "EnemyName"), c.name) << c.myTier << " against " << c.opponent;
        EXPECT_EQ(tierOf("EnemyTier"), c.enemyTier) << c.myTier << " against " << c.opponent;
        EXPECT_EQ(tierOf("MyTier"), c.myTier == 3 ? "icon_pvp_tier_3" : "") << c.myTier;
    }
    // Removes just the two matches added here by their UIDs and leaves the rest of the shared list
    // alone. The ranking, the current match and the selected tab are put back after it.
    std::erase_if(arena.MatchList, [](const auto& match) { return match->UserUID == "41" || match->UserUID == "42"; });
    arena.SetRankingData({});
    arena.CurrentMatchUID.clear();
    CPVPManager::SelectMatchTab = tab;
}

// In a league battle that carries a buff the arena gauge shows it beside the penalty once the gauge has slid in, and
// its tooltip tells the buff; otherwise the button stays hidden. The gauge slides down from above the screen and back.
TEST_F(Hud, TheArenaGaugeShowsTheLeaguesBuffOnlyInALeagueBattleThatHasOne) {
    LoadRows(TEMPLET_TYPE::PVPLeagueScheduleTemplet,
             R"(<Row ID="9" BuffIcon="Skill_PVP_Penalty" BuffNameSymbol="PVP_LEAGUE_8200303_NAME"
                     BuffDescSymbol="SYS_ARENA_BLIND_NICK_NAME"/>)");
    CPVPManager& arena = CPVPManager::Instance();
    arena.LeagueID = 9;
    const auto gauge = OpenHud()->m_HudPvpGauge;
    const Handle<Node> button = gauge->GetNode()->FindByName("LeagueBuff");
    ASSERT_TRUE(button);
    struct Case {
        PVP_LEAGUE_STATE state;
        bool buffed, shown;
    };
    // A buff and a league being played must come together. The second case takes away the buff,
    // the third puts the league in its break, and either is enough to keep the button hidden.
    for (const Case& c :
         {Case{PVP_LEAGUE_STATE::PLS_PLAYING, true, true}, Case{PVP_LEAGUE_STATE::PLS_PLAYING, false, false},
          Case{PVP_LEAGUE_STATE::PLS_BREAK_TIME, true, false}}) {
        arena.CurrentLeagueState = c.state;
        arena.LeagueBuffList = c.buffed ? std::vector<std::string>{"BF_BREAK_GUARD"} : std::vector<std::string>{};
        // Initialize puts the gauge back above the screen, so each case begins with the full slide
        // in instead of from where the last one ended.
        gauge->Initialize();
        const Handle<RectTransform> rect = RectTransform::Of(gauge->GetNode());
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, CHudPvpGauge::HIDE_POSITION_Y);
        gauge->Show();
        // Asked directly after Show, before any time has passed. The button is switched on when
        // the slide is over, so it must still be hidden here even in the case that shows it later.
        EXPECT_FALSE(button->IsActive()) << "not before the gauge is in";
        Play({"seconds 0.6"});
        EXPECT_EQ(button->IsActive(), c.shown) << c.buffed;
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
    }
    // Hiding runs the slide backwards and switches the node off at its end, so time has to pass
    // before the checks. Show must then be able to bring the gauge back from that inactive state.
    gauge->Hide();
    Play({"seconds 0.6"});
    EXPECT_FLOAT_EQ(RectTransform::Of(gauge->GetNode())->AnchoredPosition().y, CHudPvpGauge::HIDE_POSITION_Y);
    EXPECT_FALSE(gauge->GetNode()->IsActive());
    gauge->Show();
    Play({"seconds 0.6"});
    // The last case left the league in its break, but the handler is called directly and does not
    // ask for the button. It fills the gauge's PenaltyTip with the description from the schedule
    // row of LeagueID 9, so one tip node serves both explanations.
    gauge->OnPvpLeagueSkillToolTip(true);
    const auto tip = gauge->GetNode()->FindByName("PenaltyTip")->GetComponent<CUISkillToolTip>();
    EXPECT_TRUE(tip->GetNode()->IsActive());
    EXPECT_EQ(tip->m_SkillDescription->GetText(), GetML("SYS_ARENA_BLIND_NICK_NAME"));
    gauge->OnPvpLeagueSkillToolTip(false);
    EXPECT_FALSE(tip->GetNode()->IsActive());
    // The arena manager outlives the test; buffs, league and state go back to empty so that a
    // later arena test starts without a league.
    arena.LeagueBuffList.clear();
    arena.LeagueID = 0;
    arena.CurrentLeagueState = {};
}

// The live battle's field skill counts the turns to the next change; the last one has none to come, and its
// tooltip says so.
TEST_F(Hud, TheFieldSkillCountsToItsNextChangeAndTheLastSaysNoneComes) {
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" FieldSkillGroupID="7" BuffIcon="Skill_PVP_RealTimeBuff_01"
                     BuffName="SYS_PVP_REALTIME_FIELD_SKILL_PASSIVE"/>)");
    LoadRows(TEMPLET_TYPE::PVPRealTimeFieldSkillTemplet, R"(<Row ID="71" FieldSkillGroupID="7" Turn="0" DMG="100"/>
        <Row ID="72" FieldSkillGroupID="7" Turn="8" DMG="200"/>
        <Row ID="73" FieldSkillGroupID="7" Turn="20" DMG="300"/>)");
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // The schedule row names field skill group 7, which gathers the three rows 71 to 73. Their
    // turns 0, 8 and 20 are the points at which the next skill takes over.
    manager.SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
    const auto hud = OpenHud();
    const auto live = hud->m_HudPvpRealtimeGauge;
    const auto button = live->GetNode()->FindByName("FieldSkill");
    const auto tip = live->GetNode()->FindByName("FieldTip")->GetComponent<CUISkillToolTip>();
    // A hidden number is reported as "-", which keeps it apart from a number that is shown but
    // empty. The caller can then test for both visibility and value with one comparison.
    const auto cool = [&] {
        const auto text = button->FindByName("CoolText");
        return text->IsActive() ? text->GetComponent<Text>()->GetText() : std::string("-");
    };
    const auto turnLine = [&] { return tip->m_SkillInfoGroup->m_TurnText->GetText(); };

    // At the battle's first turn the first field skill holds for eight turns.
    manager.PvpRealtimeMatch().SetFieldSkill(0);
    // Row 71 holds from turn 0 to row 72's turn 8, so the count is 8 - 0 = 8 and a change is still
    // to come.
    live->UpdateFieldSkill();
    EXPECT_FALSE(live->IsLastFieldSkill);
    EXPECT_EQ(cool(), "8");
    live->OnFieldSkillToolTip(true);
    // The description is checked for a part, not as a whole: it has to contain the line about the
    // next skill, with the damage text of row 72 worked out by the match's own function.
    EXPECT_THAT(
        tip->m_SkillDescription->GetText(),
        testing::HasSubstr(GetML("SYS_PVP_REALTIME_FIELD_SKILL_NEXT", CPvpRealtimeMatch::GetFieldSkillText(72))));
    EXPECT_EQ(turnLine(), GetML("SYS_SKILL_COOLTIME") + GetCountML("SYS_SKILL_TURN", 8));

    // The last one spans no turns, so its button is not dimmed, and the next line names nothing.
    manager.PvpRealtimeMatch().SetFieldSkill(25);
    // Turn 25 lies past row 73, which starts at turn 20, and no later row exists. The skill is
    // therefore the last, its number is hidden, and the tip names the empty text as the next one.
    // The turn line gives 20 - 8 = 12.
    live->UpdateFieldSkill();
    EXPECT_TRUE(live->IsLastFieldSkill);
    EXPECT_EQ(cool(), "-");
    live->OnFieldSkillToolTip(true);
    EXPECT_THAT(tip->m_SkillDescription->GetText(),
                testing::HasSubstr(GetML("SYS_PVP_REALTIME_FIELD_SKILL_NEXT", GetML("SYS_EMPTY"))));
    // Its turns are those from the one before it.
    EXPECT_EQ(turnLine(), GetML("SYS_SKILL_COOLTIME") + GetCountML("SYS_SKILL_TURN", 12));
    live->OnFieldSkillToolTip(false);
    EXPECT_FALSE(tip->GetNode()->IsActive());
    // Both the match and its entry data live in the shared manager and are emptied here, so later
    // tests do not see a season or a field skill that this one chose.
    manager.PvpRealtimeMatch().Clear();
    manager.SetPvpRealtimeEnterData({});
}

TEST_F(Hud, GivingUpAsksWhatTheModeLosesAndRetryIsOfferedWhereTheModeAllows) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>
        <Row ID="2" DungeonMode="DM_EVENT_CHALLENGE"/> <Row ID="3" DungeonMode="DM_REMAINS"/>
        <Row ID="4" DungeonMode="DM_EXPLORATION_SPOT_BOSS"/> <Row ID="5" DungeonMode="DM_WORLD_BOSS"/>
        <Row ID="6" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_TUTORIAL"/> <Row ID="7" DungeonMode="DM_FARMING"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const auto pause = Ui().GetUI<CUIPause>();
    struct Case {
        int dungeon;
        const char* message;
        bool retry;
    };
    // Modes 1, 3 and 7 allow a retry, the others do not. Dungeons 1 and 6 have the same mode and
    // the same question, but 6 is played as a tutorial and loses the retry, so message and retry
    // are decided separately.
    for (const auto& c : {Case{1, "SYS_POPUP_BATTLE_GIVEUP", true}, Case{2, "SYS_POPUP_BATTLE_GIVEUP_TYPE2", false},
                          Case{3, "SYS_POPUP_BATTLE_GIVEUP_TYPE4", true},
                          Case{4, "SYS_POPUP_BATTLE_GIVEUP_RUINISLAND_SPOT_BATTLE", false},
                          Case{5, "SYS_WORLD_BOSS_GIVE_UP_MSG", false}, Case{6, "SYS_POPUP_BATTLE_GIVEUP", false},
                          Case{7, "SYS_POPUP_BATTLE_GIVEUP", true}}) {
        // GiveUpMessage is static and IsActiveRetryButton takes no argument; both read the current
        // scene. Exchanging its dungeon is therefore enough, and the window need not be opened.
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        ASSERT_TRUE(scene->DungeonTemplet);
        EXPECT_EQ(CUIPause::GiveUpMessage(), GetML(c.message)) << c.dungeon;
        EXPECT_EQ(pause->IsActiveRetryButton(), c.retry) << c.dungeon;
    }
    // Skill practice gives up without a question, and never retries.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    // Dungeon 1 gave a question and a retry in the first case above, so the empty message and the
    // missing retry can come from the practice flag alone.
    scene->IsSkillPracticeMode = true;
    EXPECT_EQ(CUIPause::GiveUpMessage(), "");
    EXPECT_FALSE(pause->IsActiveRetryButton());
}

TEST_F(Hud, ThePauseStopsTheClockExceptInSkillPracticeWhichOffersNoHelpAndLeavesInsteadOfGivingUp) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL" NameID="SYS_PAUSE_TITLE"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto pause = Ui().GetUI<CUIPause>();
    const Handle<Node> window = pause->GetNode();
    // Looks the label up on each call, as the same window is opened twice and its wording changes
    // with the mode.
    const auto giveUpLabel = [&] { return window->FindByName("GiveUp")->GetComponentInChildren<Text>()->GetText(); };
    CTimeScaleManager& clock = *CTimeScaleManager::Instance();
    for (const bool practice : {false, true}) {
        // The flag is set before OpenUI, which is when the window fills its labels and decides
        // about the clock. Both passes use the same window, so the second also shows that nothing
        // of the ordinary wording is left over.
        scene->IsSkillPracticeMode = practice;
        pause->OpenUI();
        Play({"seconds 0.3"});
        EXPECT_EQ(clock.IsPause, !practice) << practice;
        EXPECT_EQ(window->FindByName("Help")->IsActive(), !practice);
        EXPECT_EQ(giveUpLabel(), GetML(practice ? "SYS_BUTTON_SKILL_REVIEW_OUT" : "SYS_PAUSE_GIVEUP"));
        EXPECT_EQ(TextOf(window, "DungeonName"),
                  practice ? GetML("SYS_PRACTICE_SKILL_TITLE") : scene->DungeonTemplet->FullName());
        // In the ordinary mode closing has to release the clock again; in practice it was not held
        // to begin with. Either way the clock must be running before the next pass starts.
        pause->Close();
        Play({"seconds 0.3"});
        EXPECT_FALSE(clock.IsPause) << "closing lets the battle go on";
    }
}

// A real-time battle cannot be paused; its player gives the match up and an onlooker stops watching.
TEST_F(Hud, TheRealTimePauseNamesTheSettingsAndLetsAnOnlookerLeaveWithoutStoppingTheClock) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_PVP_REALTIME"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // The match is between users 41 and 42. Whether the player takes part follows from comparing
    // his own match UID with these, so 41 makes him a player and 99 an onlooker.
    ASSERT_TRUE(manager.PvpRealtimeMatch().StartMatch({{.MatchUserUID = 41}, {.MatchUserUID = 42}}));
    const int64_t me = manager.MyMatchUserUID;
    const auto pause = Ui().GetUI<CUIPause>();
    const Handle<Node> window = pause->GetNode();
    CTimeScaleManager& clock = *CTimeScaleManager::Instance();
    for (const bool own : {true, false}) {
        manager.MyMatchUserUID = own ? 41 : 99;
        pause->OpenUI();
        Play({"seconds 0.3"});
        // Neither role may stop the clock, because the other side of a real-time match goes on.
        // The label and the question do change with the role.
        EXPECT_FALSE(clock.IsPause) << own;
        EXPECT_EQ(TextOf(window, "Title"), GetML("SYS_SETTING"));
        EXPECT_EQ(window->FindByName("GiveUp")->GetComponentInChildren<Text>()->GetText(),
                  GetML(own ? "SYS_PAUSE_GIVEUP" : "SYS_FRIENDSHIP_ARENA_WATCH_END"));
        EXPECT_EQ(CUIPause::GiveUpMessage(),
                  GetML(own ? "SYS_REALTIME_ARENA_GIVEUP_MES" : "SYS_FRIENDSHIP_ARENA_WATCH_END_MES"));
        pause->Close();
        Play({"seconds 0.3"});
    }
    // The player's own match UID was overwritten in the loop. It is put back and the match
    // cleared, since the manager is shared.
    manager.MyMatchUserUID = me;
    manager.PvpRealtimeMatch().Clear();
}

TEST_F(Hud, FiveButtonsOfThePauseWindowLeaveTheLastOneAloneInTheMiddle) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL" NameID="SYS_PAUSE_TITLE"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto pause = Ui().GetUI<CUIPause>();
    pause->OpenUI();
    Play({"seconds 0.5", "shot hud_pause.png"});
    // Compares centres: ScreenRect gives the left edge and the width, so x + width / 2 is the
    // middle. The last button's middle must equal that of the whole row, which holds only if it
    // stands alone on its line.
    const auto giveUp = RectTransform::Of(pause->GetNode()->FindByName("GiveUp"));
    const auto row = RectTransform::Of(pause->GetNode()->FindByName("Buttons"));
    EXPECT_FLOAT_EQ(giveUp->ScreenRect().x + giveUp->ScreenRect().width / 2,
                    row->ScreenRect().x + row->ScreenRect().width / 2);
    pause->Close();
    Play({"seconds 0.5"});
}

TEST_F(Hud, TheShownDisplayKeepsItsPanelsApart) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    auto* deck = CHudSkillDeckPanel::Instance();
    // The buttons are filled with a made-up buff because no unit is on turn; an empty button would
    // take no part in the layout that is checked.
    for (const auto& button : deck->SkillButtons()) button->InitializeCustomBuff("Skill_PVP_Penalty", 4, 1);
    deck->SetVisibleSkillButtons(true);
    // Switches on all parts of the gauge, with lines, HP, rage and weak points, so that it has its
    // full extent when its rectangle is compared with the missions. The messages and the total
    // damage fill the display in the same way for the picture.
    hud->m_HudBossGauge->SetLines(3, 3000);
    hud->m_HudBossGauge->SetHP(2200, 300, 500);
    hud->m_HudBossGauge->SetRage(RAGE_TRIGGER_TYPE::TURN_COUNT, 3, 1, 3, true);
    hud->m_HudBossGauge->SetWG(4, 6);
    hud->m_HudBossGauge->Show();
    hud->m_HudMessage->SetMessageWarning("The boss cannot be broken this turn");
    hud->m_HudMessage->SetMessageInfo("The ground shakes");
    hud->m_HudTotalDamage->SetTotalDamage(12345);
    // The star missions of a stage of the first areas, their list open.
    for (const char* name : {"Missions", "MissionToggle"}) hud->GetNode()->FindByName(name)->SetActive(true);
    hud->m_DungeonMissionInfo->GetNode()->SetActive(true);
    Play({"seconds 1", "shot hud_shown.png"});
    // The option column stays clear of the deck, and the boss gauge of the turn-order bar.
    const auto screen = [&](std::string_view name) {
        return RectTransform::Of(hud->GetNode()->FindByName(name))->ScreenRect();
    };
    // Screen y grows upwards here, so a smaller y means that the action point panel starts lower
    // than the option column.
    EXPECT_LT(screen("m_HudAP").y, screen("Options").y);
    // The missions cover neither the boss gauge nor the option column.
    const auto apart = [&](std::string_view a, std::string_view b) {
        // Two rectangles are apart if one ends before the other begins on at least one axis.
        // Touching edges count as apart because the comparisons allow equality.
        const auto r = screen(a), q = screen(b);
        return r.x + r.width <= q.x || q.x + q.width <= r.x || r.y + r.height <= q.y || q.y + q.height <= r.y;
    };
    EXPECT_TRUE(apart("Missions", "BossGauge"));
    EXPECT_TRUE(apart("Missions", "Options"));
    EXPECT_TRUE(apart("Missions", "Drops"));
    // And the open list keeps to the top third of the screen, above the heads of the units.
    EXPECT_GE(screen("m_DungeonMissionInfo").y, 720.0f * 2 / 3);
}

TEST_F(Hud, EveryStarMissionOfTheRoadFitsItsSlimRowBesideItsCrystals) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    for (const char* name : {"Missions", "MissionToggle"}) hud->GetNode()->FindByName(name)->SetActive(true);
    const auto list = hud->m_DungeonMissionInfo->GetNode();
    list->SetActive(true);
    // Between them these stages carry every mission of the sample road.
    for (const int id : {100101, 100103, 100106}) {
        SCOPED_TRACE(id);
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(id);
        ASSERT_TRUE(dungeon);
        // No mission is cleared, there is no list of fresh clears and it is not the result view.
        // Every row therefore shows its mission text and its reward, the widest content a row has
        // to hold beside each other.
        hud->m_DungeonMissionInfo->SetData(*dungeon, std::vector<uint8_t>{0, 0, 0}, std::nullopt, false);
        Play({"seconds 0.5"});
        for (const char* row : {"Mission1", "Mission2", "Mission3"}) {
            // Looks inside the row first, since the node name "Open" occurs once per row. One line
            // is the limit that keeps the slim row's height; a longer text would wrap and be
            // counted as two.
            const auto words = list->FindByName(row)->FindByName("Open")->GetComponent<Text>();
            EXPECT_EQ(words->LineCount(), 1) << row << ": " << words->GetText();
            EXPECT_NE(TextOf(list->FindByName(row), "RewardText"), "") << row;
        }
    }
    Play({"shot hud_missions.png"});
}

TEST_F(Hud, TheBattleSwitchesKeepTheirPlaceWhateverTheirWording) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    Play({"seconds 0.5"});
    const auto screen = [&](std::string_view name) {
        return RectTransform::Of(hud->GetNode()->FindByName(name))->ScreenRect();
    };
    // Taken after the bars have slid in, so that a difference later can only come from the new
    // wording and not from the end of the slide.
    const Rect before = screen("Options");
    // The longest wording of the samples: a column as wide as it would push the switches in over the enemies.
    const Handle<Text> label = hud->GetNode()->FindByName("SkillScenes")->FindByName("Label")->GetComponent<Text>();
    label->SetText("Scènes de compétence");
    Play({"seconds 0.1"});
    // Both the left edge and the width are compared. A column that grew to the left would change
    // both, and one that moved as a whole would change x alone.
    EXPECT_FLOAT_EQ(screen("Options").x, before.x);
    EXPECT_FLOAT_EQ(screen("Options").width, before.width);
    // It wraps or shrinks within its own room instead.
    const Rect room = label->GetRect()->ScreenRect();
    // Measures the text at the font size actually shown and wrapped at the label's own width. That
    // covers both ways of fitting, wrapping and shrinking; the half unit in the checks allows for
    // rounding.
    const Vec2 needs = label->Measure(label->ShownFontSize(), room.width);
    EXPECT_LE(needs.x, room.width + 0.5f);
    EXPECT_LE(needs.y, room.height + 0.5f);
}

TEST_F(Hud, TheMissionListSlidesInBesideItsToggle) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    for (const char* name : {"Missions", "MissionToggle"}) hud->GetNode()->FindByName(name)->SetActive(true);
    // Lets the column lay itself out with its toggle before the list is asked for. The list itself
    // is still inactive at this point, which is the situation the slide has to cope with.
    Step();
    // The list is shown by the toggle, not yet laid out, and slides into the column's place for it.
    hud->SetVisibleBattleMissionInfo(true);
    Play({"seconds 1"});
    const auto list = RectTransform::Of(hud->m_DungeonMissionInfo->GetNode())->ScreenRect();
    const auto toggle = RectTransform::Of(hud->GetNode()->FindByName("MissionToggle"))->ScreenRect();
    // It stands beside the toggle, never left of it (where the unplaced list would have started).
    EXPECT_GE(list.x, toggle.x);
}

namespace {

/// A unit of the sample's first character, registered with the battle.
Handle<CCharacterBattle> SampleUnit(int64_t uid, TEAM_TYPE team, int id = 2000001) {
    const Handle<CCharacterBattle> unit = Node::Create(Format("Unit{0}", uid))->AddComponent<CCharacterBattle>();
    unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id, .Level = 12});
    unit->Initialize(unit->CharacterData, team, 1, true);
    // Registering is what lets the turn-order bar and other panels find the unit through the
    // battle manager; units built by hand in some tests skip it. The level of 12 set above is what
    // the head display test expects to read.
    CBattleManager::Instance()->AddCharacter(unit.Get());
    return unit;
}

/// A battle of stage 2 in the command step of unit 301 (character 101) against unit 302 (character 102), shown on
/// `hud`; `state` is null if the battle state did not start.
struct CommandTurn {
    Handle<CDungeonScene> scene;
    CStateBattle* state = nullptr;
    Handle<CCharacterBattle> unit, enemy;
};

// The caller has to load dungeon 2 and the characters 101 and 102 first, as their rows are looked
// up here. Unlike EnterBattle this lets the scene build its own state machine, so the full battle
// state is entered.
CommandTurn CommandTurnOn(const Handle<CUIHud>& hud) {
    CommandTurn turn;
    turn.scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    turn.scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    turn.scene->Hud = hud;
    turn.scene->CreateStateMachine();
    turn.scene->ChangeState(BATTLE_STATE::BATTLE);
    turn.state = turn.scene->GetCurrentState<CStateBattle>();
    // Returns with `state` and both units empty. The tests assert `state` before they touch the
    // units, so a battle that did not start is reported there.
    if (!turn.state) return turn;
    turn.unit = SampleUnit(301, TEAM_TYPE::USER, 101);
    turn.enemy = SampleUnit(302, TEAM_TYPE::ENEMY, 102);
    // The units join their teams after the battle state has been entered, so its entry runs with
    // no one on the field.
    turn.scene->m_UserTeam.Add(turn.unit.Get());
    turn.scene->m_EnemyTeam.Add(turn.enemy.Get());
    turn.state->ActiveCharacter = turn.unit;
    // Acting unit and sub state are written directly, which puts the battle in the command step
    // without playing the turns that would lead there.
    turn.state->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    return turn;
}

}  // namespace

// A side's dissonance button stands only from three limited heroes on, at the level its season gives that count, and
// its tooltip says that level's buff.
TEST_F(Hud, TheDissonanceButtonTakesTheLevelOfTheSidesLimitedHeroes) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" HP_Min="1000" HP_Max="1000"/>
        <Row ID="102" HP_Min="1000" HP_Max="1000"/> <Row ID="103" HP_Min="1000" HP_Max="1000"/>
        <Row ID="104" HP_Min="1000" HP_Max="1000"/> <Row ID="105" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::CharacterExtraTemplet, R"(<Row ID="1" CharacterID="101"/> <Row ID="2" CharacterID="102"/>
        <Row ID="3" CharacterID="103"/> <Row ID="4" CharacterID="104"/> <Row ID="5" CharacterID="105"/>)");
    // The season describes two levels, for three and for four limited heroes, with different
    // descriptions. The description found in the tip therefore tells which level was taken.
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" FieldSkillGroupID="7" Dissonance3BuffIcon="Skill_PVP_RealTimeBuff_01"
                     Dissonance3BuffIDList="31" Dissonance3BuffName="SYS_EMPTY" Dissonance3BuffDesc="SYS_EMPTY"
                     Dissonance4BuffIcon="Skill_PVP_Penalty" Dissonance4BuffIDList="41"
                     Dissonance4BuffName="SYS_PVP_REALTIME_FIELD_SKILL_PASSIVE"
                     Dissonance4BuffDesc="SYS_PVP_REALTIME_FIELD_SKILL_PASSIVE"/>)");
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    manager.SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto live = hud->m_HudPvpRealtimeGauge;
    const auto button = live->GetNode()->FindByName("MyDissonance");
    const auto tip = live->GetNode()->FindByName("FieldTip")->GetComponent<CUISkillToolTip>();
    std::vector<Handle<CCharacterBattle>> units;
    // Two heroes are too few and show no button. Three take the level for three. Five have no
    // level of their own and take the highest one there is, that for four.
    const struct {
        int limited;
        const char* said;
    } cases[] = {{2, nullptr}, {3, "SYS_EMPTY"}, {5, "SYS_PVP_REALTIME_FIELD_SKILL_PASSIVE"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.limited);
        // Adds just the units that are missing and keeps the earlier ones: two at first, then one,
        // then two more. The cases must therefore be listed with rising counts.
        while (int(units.size()) < test.limited) {
            units.push_back(SampleUnit(401 + int64_t(units.size()), TEAM_TYPE::USER, 101 + int(units.size())));
            scene->m_UserTeam.Add(units.back().Get());
        }
        // Showing the gauge makes it count the team again. Without this call the button would
        // still stand for the units of the case before.
        live->Show();
        EXPECT_EQ(button->IsActive(), test.said != nullptr);
        // The handler is called even when the button is hidden, and then no tip may open.
        // Releasing has to close the tip in the other cases and do no harm in this one.
        live->OnUserDissonanceBuff(true);
        EXPECT_EQ(tip->GetNode()->IsActive(), test.said != nullptr);
        if (test.said) EXPECT_EQ(tip->m_SkillDescription->GetText(), GetML(test.said));
        live->OnUserDissonanceBuff(false);
        EXPECT_FALSE(tip->GetNode()->IsActive());
    }
    // The season leaves the shared manager, and scene and units are destroyed. The closing Step
    // gives the Destroy calls a frame to take effect before the next test.
    manager.SetPvpRealtimeEnterData({});
    scene->GetNode()->Destroy();
    for (const auto& unit : units) unit->GetNode()->Destroy();
    Step();
}

TEST_F(Hud, TheDeckPicksTheFirstSkillLeavesOutOneTheUnitLacksAndIgnoresAnUnusableButton) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet,
             R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY" IconName="Skill_PVP_Penalty"/>
                <Row ID="12" SkillType="SKT_ULTIMATE" TargetTeamType="ENEMY" IconName="Skill_PVP_Penalty"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1"/> <Row ID="2" SkillID="12" SkillLevel="1"/>)");
    // No second skill.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Skill_1="10" Skill_2="12" HP_Min="1000" HP_Max="1000"/>
                                                <Row ID="102" HP_Min="1000" HP_Max="1000"/>)");
    const auto hud = OpenHud();
    const CommandTurn turn = CommandTurnOn(hud);
    ASSERT_TRUE(turn.state);
    const auto &unit = turn.unit, &enemy = turn.enemy;

    auto* deck = CHudSkillDeckPanel::Instance();
    ASSERT_TRUE(deck);
    // Besides filling the buttons this picks the unit's first skill, as the checks on the reserved
    // skill and the selected frame show, without any tap.
    deck->SetSkillButtons(unit.Get());
    const auto& buttons = deck->SkillButtons();
    // Guards the indexing below. Each button has a fixed place: 0 the first skill, 1 the second
    // and 2 the ultimate. A missing second skill hides its button and does not move the ultimate
    // up.
    ASSERT_GE(buttons.size(), 3u);
    const auto selected = [&](size_t i) { return buttons[i]->GetNode()->FindByName("Selected")->IsActive(); };
    EXPECT_TRUE(buttons[0]->GetNode()->IsActive());
    EXPECT_FALSE(buttons[1]->GetNode()->IsActive()) << "the unit has no second skill";
    EXPECT_TRUE(buttons[2]->GetNode()->IsActive());
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_FIRST);
    EXPECT_TRUE(selected(0));

    // One tap changes two things that must agree: the skill reserved on the unit and the frame
    // drawn on the button.
    buttons[2]->OnBtnClick();
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_ULTIMATE);
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(selected(2));

    // With a unit behind it the button follows SetUsable. The tap on it must leave both the
    // reserved skill and the frame on the ultimate.
    buttons[0]->SetUsable(false);
    EXPECT_FALSE(buttons[0]->CanUse);
    buttons[0]->OnBtnClick();
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_ULTIMATE) << "an unusable button takes no tap";
    EXPECT_TRUE(selected(2));

    // A double tap chooses the skill and aims it at once where the automatic play would.
    buttons[0]->SetUsable(true);
    // No target may be set yet, otherwise the comparison with the enemy below would also hold
    // without the double tap doing anything.
    ASSERT_FALSE(unit->TargetCharacter);
    buttons[0]->OnBtnDoubleClick();
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_FIRST);
    EXPECT_TRUE(selected(0));
    EXPECT_EQ(unit->TargetCharacter.Get(), enemy.Get());

    // Holding a button shows its tip; letting go fades it out, and a press before the fade is over keeps it.
    const Handle<CUISkillToolTip> tip = deck->GetNode()->GetComponentInChildren<CUISkillToolTip>(true);
    ASSERT_TRUE(tip);
    deck->OpenToolTip(buttons[0]);
    // The tip works as on the boss gauge: closing alone must end inactive after 0.3 seconds, so
    // the last part can show that a new press stops the fade.
    EXPECT_TRUE(tip->GetNode()->IsActive());
    deck->CloseToolTip();
    Play({"seconds 0.3"});
    EXPECT_FALSE(tip->GetNode()->IsActive());
    deck->OpenToolTip(buttons[0]);
    deck->CloseToolTip();
    // Two frames later the fade has begun but is not over. Opening the tip for another button at
    // that moment has to end the fade for good.
    Step(2);
    deck->OpenToolTip(buttons[2]);
    Play({"seconds 0.3"});
    EXPECT_TRUE(tip->GetNode()->IsActive());
    // An active node could still be left half transparent by the broken-off fade, so the alpha of
    // the group above the tip is checked as well.
    EXPECT_FLOAT_EQ(tip->GetNode()->GetComponentInParent<CanvasGroup>(true)->Alpha(), 1);
}

TEST_F(Hud, WhileTheBurstIsOpenTheDeckKeepsOnlyItsEntrySkillAndAimsTheBurstOnlyByADoubleTapThatMayTouch) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet,
             R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY" IconName="Skill_PVP_Penalty" RequireAP="3"/>
           <Row ID="11" SkillType="SKT_SECOND" TargetTeamType="ENEMY" IconName="Skill_PVP_Penalty"/>
           <Row ID="21" SkillType="SKT_BURST_1" TargetTeamType="ENEMY"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1"/> <Row ID="2" SkillID="11" SkillLevel="1"/>
                <Row ID="3" SkillID="21" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="101" Skill_1="10" Skill_2="11" Skill_3="21" HP_Min="1000" HP_Max="1000"/>
                <Row ID="102" HP_Min="1000" HP_Max="1000"/>)");
    const auto hud = OpenHud();
    const CommandTurn turn = CommandTurnOn(hud);
    ASSERT_TRUE(turn.state);
    const auto &unit = turn.unit, &enemy = turn.enemy;
    // Four points cover the burst's cost of 3, which is given by RequireAP of the first skill.
    unit->SetAP(4);

    auto* deck = CHudSkillDeckPanel::Instance();
    deck->SetSkillButtons(unit.Get());
    const auto& buttons = deck->SkillButtons();
    // Reads the state of one named part of one button. The parts used are the plain frame, the
    // burst's frame and the mark of the entry skill.
    const auto shown = [&](size_t i, const char* part) { return buttons[i]->GetNode()->FindByName(part)->IsActive(); };
    EXPECT_TRUE(shown(0, "BurstMark")) << "the first skill opens the burst";
    EXPECT_FALSE(shown(1, "BurstMark"));
    // Chooses the second skill first, so that the change back to the first, made by opening the
    // burst, can be seen.
    buttons[1]->OnBtnClick();
    ASSERT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_SECOND);

    // Opening the burst picks the entry skill and leaves the others unusable; cancelling gives them back.
    deck->OnSkillBurstButton(true);
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_FIRST);
    EXPECT_TRUE(shown(0, "Selected"));
    EXPECT_FALSE(shown(1, "Selected"));
    EXPECT_FALSE(buttons[1]->CanUse);
    // Cancelling makes the second button usable again but does not go back to it: the entry skill
    // that the burst had picked stays selected.
    deck->OnSkillBurstButton(false);
    EXPECT_TRUE(shown(0, "Selected"));
    EXPECT_TRUE(buttons[1]->CanUse);

    // With the first level picked the entry button carries the burst's glow and level.
    deck->OnSkillBurstButton(true);
    // The unit makes the choice and the deck merely shows it, so both calls are needed, in this
    // order. The burst's frame then replaces the plain one, and the level text takes the place of
    // the entry mark.
    ASSERT_TRUE(unit->SelectBurstSkill(SKILL_TYPE::SKT_BURST_1));
    deck->OnSkillBurstLevel(SKILL_TYPE::SKT_BURST_1);
    EXPECT_TRUE(shown(0, "BurstSelected"));
    EXPECT_FALSE(shown(0, "Selected"));
    EXPECT_EQ(TextOf(buttons[0]->GetNode(), "BurstText"), "Burst\nx1");
    EXPECT_FALSE(shown(0, "BurstMark"));

    // A single tap keeps the burst; a double tap aims it, but only while the player may touch the battle.
    buttons[0]->OnBtnClick();
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_BURST_1);
    EXPECT_TRUE(shown(0, "BurstSelected"));
    // Touch is taken away and given back around the same double tap. The first leaves the unit
    // without a target, so the target found after the second can only come from the second.
    CHudOptionPanel::Instance()->SetIsTouchAble(false);
    buttons[0]->OnBtnDoubleClick();
    EXPECT_FALSE(unit->TargetCharacter);
    CHudOptionPanel::Instance()->SetIsTouchAble(true);
    buttons[0]->OnBtnDoubleClick();
    // Aiming by double tap keeps the burst level that was picked; it does not fall back to the
    // plain first skill the button stands for.
    EXPECT_EQ(unit->ReservedSkillType(), SKILL_TYPE::SKT_BURST_1);
    EXPECT_EQ(unit->TargetCharacter.Get(), enemy.Get());
}

TEST_F(Hud, EachBurstCardShowsItsCostByWhatTheUnitHasAndALockedLevelSaysWhy) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    LoadRows(
        TEMPLET_TYPE::CharacterSkillTemplet,
        R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY" IconName="Skill_PVP_Penalty" RequireAP="3,5,8"/>
                <Row ID="21" SkillType="SKT_BURST_1" TargetTeamType="ENEMY" NameID="SKILL_BURST_1_NAME"/>
                <Row ID="22" SkillType="SKT_BURST_2" TargetTeamType="ENEMY" NameID="SKILL_BURST_2_NAME"/>
                <Row ID="23" SkillType="SKT_BURST_3" TargetTeamType="ENEMY" NameID="SKILL_BURST_3_NAME"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1"/> <Row ID="2" SkillID="21" SkillLevel="1" GainCP="20"/>
                <Row ID="3" SkillID="22" SkillLevel="1"/> <Row ID="4" SkillID="23" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="101" Skill_1="10" Skill_2="21" Skill_3="22" Skill_4="23" HP_Min="1000" HP_Max="1000"/>
                <Row ID="102" HP_Min="1000" HP_Max="1000"/>)");
    const auto hud = OpenHud();
    hud->SetVisible(true);
    const CommandTurn turn = CommandTurnOn(hud);
    ASSERT_TRUE(turn.state);
    const auto &unit = turn.unit, &enemy = turn.enemy;
    // Of the costs 3, 5 and 8 listed in RequireAP, 4 points pay for the first only. That gives one
    // payable and one unpayable card to compare.
    unit->SetAP(4);
    // The costs on the cards are those of the entry skill and not of the burst skills, whose rows
    // name no cost. Without an entry skill there would be nothing to show.
    ASSERT_TRUE(unit->SkillManager()->FindBurstEntrySkill());

    const auto ap = hud->m_HudAP;
    ap->SetButton(true, unit->AP(), 10);
    ap->ShowBurstSkillCards(true);
    Play({"seconds 0.6", "shot hud_burst_cards.png"});
    // Card nodes are named from 1, whereas OnBtnBurstLevel and SelectAnimation count the levels
    // from 0.
    const auto card = [&](int n) { return hud->GetNode()->FindByName(Format("Card{0}", n)); };
    const auto cost = [&](int n) { return card(n)->FindByName("Cost")->GetComponent<Text>(); };
    EXPECT_EQ(cost(1)->GetText(), "3");
    EXPECT_EQ(cost(1)->GetColor(), Color::FromRgb(0xFFF08F)) << "4 AP pays for the first level";
    EXPECT_EQ(cost(2)->GetText(), "5");
    // The second level asks 5 points of a unit that has 4, so its cost is written in grey.
    EXPECT_EQ(cost(2)->GetColor(), Color::FromRgb(0xA0A0A0));
    EXPECT_TRUE(card(1)->FindByName("GainCP")->IsActive());
    // The row of burst skill 21 gives 20 chain points and that of 22 none, so the sign for gained
    // points shows on the first card alone.
    EXPECT_FALSE(card(2)->FindByName("GainCP")->IsActive()) << "no chain points to gain";
    // A hero not grown far enough has the upper levels locked, each saying what opens it.
    EXPECT_TRUE(card(3)->FindByName("Lock")->IsActive());
    // The locked card says what opens it in place of its name; both are never needed at once, so
    // the name is switched off.
    EXPECT_EQ(TextOf(card(3), "Lock"), GetML("SYS_SKILL_BURST_CONDITION_3"));
    EXPECT_FALSE(card(3)->FindByName("Name")->IsActive());
    EXPECT_FALSE(card(1)->FindByName("Lock")->IsActive());

    // The second level costs more than the unit has: it says so and the cards stay up.
    ap->OnBtnBurstLevel(1);
    Play({"expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_AP") + "\""});
    // A refused press must leave everything as it was: the cards are still up for another choice,
    // no effect runs and the unit has no burst selected.
    EXPECT_TRUE(ap->IsSelectingBurstLevel);
    EXPECT_FALSE(ap->IsPlayingBurstEffect);
    EXPECT_FALSE(unit->IsBurstSkillSelected());

    // A cost that buffs change shows what the unit pays, red when raised and blue when lowered.
    turn.state->ActiveCharacter = unit;
    // The buffs are created from the address of a row, so the rows must not move when more are
    // added. A deque keeps its elements in place when it grows at the end; a vector could move
    // them.
    std::deque<CBuffTemplet> rows;
    // Makes a buff row, applies it from the enemy to the unit and asserts that it arrived. Each
    // row gets an ID of its own from the number of rows, the first being 901.
    const auto give = [&](const char* id, BUFF_TYPE type, int value) {
        CBuffTemplet& row = rows.emplace_back();
        row.ID = 900 + int(rows.size());
        row.BuffID = id;
        row.Level = 1;
        row.Type = type;
        row.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
        row.Value = value;
        row.TargetType = BUFF_TARGET_TYPE::ME;
        row.CreateRate = 1000;
        row.IsTypeOverlap = true;
        row.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
        row.TurnDuration = 3;
        CBuffManager::Instance().CreateBuffToTarget(&row, enemy.Get(), unit.Get());
        ASSERT_TRUE(unit->FindBuff(id));
    };
    give("ap_cost_up", BUFF_TYPE::BT_AP_INCREASE, 1);
    // The cards do not follow a buff by themselves in this test; showing them again is what works
    // the costs out anew. Here 5 + 1 = 6, written in red because it was raised.
    ap->ShowBurstSkillCards(true);
    EXPECT_EQ(cost(2)->GetText(), "6");
    EXPECT_EQ(cost(2)->GetColor(), Color::FromRgb(0xEC4B4D));
    give("ap_cost_down", BUFF_TYPE::BT_AP_DECREASE, 2);
    // Both buffs now act together, +1 and -2, so each cost drops by one: 3 becomes 2 and 5 becomes
    // 4. A lowered cost is blue whether or not the unit could have paid the full one.
    ap->ShowBurstSkillCards(true);
    EXPECT_EQ(cost(1)->GetText(), "2");
    EXPECT_EQ(cost(1)->GetColor(), Color::FromRgb(0x38B0F4));
    EXPECT_EQ(cost(2)->GetText(), "4");
    EXPECT_EQ(cost(2)->GetColor(), Color::FromRgb(0x38B0F4)) << "lowered, even where the unit could pay";
}

TEST_F(Hud, TheTurnOrderBarPlacesUnitsByActionPointAndLiftsTheOneOnTurn) {
    const auto hud = OpenHud();
    const auto first = SampleUnit(101, TEAM_TYPE::USER), second = SampleUnit(102, TEAM_TYPE::ENEMY);
    auto* bar = CHudTurnSequencePanel::Instance();
    bar->Initialize();
    ASSERT_EQ(bar->IconCount(), 2u);
    // A full gauge is 1000 points, so 500 puts the first icon at half the bar's width. The second
    // has 1500 and would stand at one and a half widths, but it is held at the end.
    first->SetActionPointDirect(500);
    second->SetActionPointDirect(1500);
    // The list goes from the next to act to the last. The icon at the head of the list ends up
    // with the higher sibling index and is drawn over the others.
    bar->SortIcon({second.Get(), first.Get()});
    Play({"seconds 0.4"});
    const float width = RectTransform::Of(hud->GetNode()->FindByName("Sequence"))->Width();
    EXPECT_FLOAT_EQ(bar->FindIcon(101)->GetRect()->AnchoredPosition().x, width / 2);
    // Beyond the full gauge the unit waits at the end, drawn in front of the one sorted after it.
    EXPECT_FLOAT_EQ(bar->FindIcon(102)->GetRect()->AnchoredPosition().x, width);
    EXPECT_LT(bar->FindIcon(101)->GetNode()->SiblingIndex(), bar->FindIcon(102)->GetNode()->SiblingIndex());

    // Taking the turn lifts the icon out of the row, shows the frame of its side and opens the
    // info of the unit on turn.
    bar->OnTurn(first.Get(), true);
    EXPECT_TRUE(bar->FindIcon(101)->IsTurnOn);
    EXPECT_TRUE(bar->FindIcon(101)->GetNode()->FindByName("OnTurnUser", true)->IsActiveInTree());
    EXPECT_TRUE(hud->GetNode()->FindByName("Info")->IsActive());
    // Ending the turn clears the mark and puts the icon at the start of the bar, without time
    // being played.
    bar->OnClearTurnOnwer();
    EXPECT_FALSE(bar->FindIcon(101)->IsTurnOn);
    EXPECT_EQ(bar->FindIcon(101)->GetRect()->AnchoredPosition(), Vec2(0, 0));

    // Icons are found by the unit's UID. After removal the search gives an empty handle, and
    // clearing the bar brings the count to 0 even though the units still exist.
    bar->RemoveIcon(102);
    EXPECT_EQ(bar->IconCount(), 1u);
    EXPECT_FALSE(bar->FindIcon(102));
    bar->ClearIcons();
    EXPECT_EQ(bar->IconCount(), 0u);
}

// A tap on the bar opens the status board only while the player chooses a command by hand, and never in the first
// lesson's dungeon.
TEST_F(Hud, TappingTheTurnOrderBarOpensTheStatusBoardOnlyWhileThePlayerChoosesByHand) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="1" DungeonMode="DM_NORMAL"/> <Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const auto hud = OpenHud();
    scene->Hud = hud;
    const Shared<CStateBattle> battle = EnterBattle(scene, 2);
    const auto board = hud->m_HudStatusBoard;
    struct Case {
        int dungeon;
        CStateBattle::SUB_STATE subState;
        bool automatic;
        bool opens;
    };
    using enum CStateBattle::SUB_STATE;
    // The first case is the one that opens: an ordinary dungeon, the command step and play by
    // hand. Each of the others changes one of the three, dungeon 1 being that of the first lesson,
    // and none may open the board.
    for (const Case test : {Case{2, COMMAND, false, true}, Case{1, COMMAND, false, false}, Case{2, TURN, false, false},
                            Case{2, COMMAND, true, false}}) {
        SCOPED_TRACE(testing::Message() << test.dungeon << " " << int(test.subState) << " " << test.automatic);
        // Closes the board that an earlier case may have opened, so that finding it active can
        // only be due to this case's tap.
        board->OnBtnClose();
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(test.dungeon);
        battle->CurSubState = test.subState;
        COption::SetAutoMode(test.automatic);
        CHudTurnSequencePanel::Instance()->OnBtnClick();
        EXPECT_EQ(board->GetNode()->IsActive(), test.opens);
    }
    // Automatic play is a shared option and the last case switched it on.
    COption::SetAutoMode(false);
}

TEST_F(Hud, AHeadDisplayShowsItsUnitsLevelElementAndActionPoints) {
    const auto hud = OpenHud();
    const auto unit = SampleUnit(103, TEAM_TYPE::USER);
    const auto head = hud->LoadHeadUI(unit.Get());
    ASSERT_TRUE(head);
    // While in use the node's name carries the character's ID. Remove gives it back the plain
    // template name, as the last check shows, so a name with a number marks a head that is taken.
    EXPECT_EQ(head->GetNode()->Name(), "CHeadUI_2000001");
    EXPECT_EQ(head->GetNode()->Parent(), hud->HeadPanel()->GetNode());
    EXPECT_EQ(TextOf(head->GetNode(), "Level"), "12");
    EXPECT_TRUE(head->GetNode()->FindByName("Element_fire")->IsActive());
    EXPECT_FALSE(head->GetNode()->FindByName("Element_water")->IsActive());
    // A unit of the player's side shows its action points; the mark for being aimed at is off
    // until someone chooses a target.
    EXPECT_TRUE(head->GetNode()->FindByName("m_APObject")->IsActive());
    EXPECT_FALSE(head->GetNode()->FindByName("m_TurnTargetObject")->IsActive());
    EXPECT_EQ(head->Owner(), unit.Get());
    head->Remove();
    EXPECT_EQ(head->GetNode()->Name(), "CHeadUI");
}

TEST_F(Hud, AMonstersHeadHasNoActionPointsAndANamedOnesKeepsOnlyItsTurnMark) {
    const auto hud = OpenHud();
    // Record 3000001 is an ordinary monster and 3000004 a named one. The first keeps its head
    // display without the action points. The second hides the whole head object and keeps just the
    // means to be marked as a target.
    const auto monster = hud->LoadHeadUI(SampleUnit(104, TEAM_TYPE::ENEMY, 3000001).Get());
    ASSERT_TRUE(monster);
    EXPECT_TRUE(monster->GetNode()->FindByName("m_HeadUIObject")->IsActive());
    EXPECT_FALSE(monster->GetNode()->FindByName("m_APObject")->IsActive());

    const auto named = hud->LoadHeadUI(SampleUnit(105, TEAM_TYPE::ENEMY, 3000004).Get());
    ASSERT_TRUE(named);
    EXPECT_FALSE(named->GetNode()->FindByName("m_HeadUIObject")->IsActive());
    EXPECT_FALSE(named->GetNode()->FindByName("m_TurnTargetObject")->IsActive());
    // Although its head is hidden, a named monster must still show that it can be aimed at, which
    // is why the mark is driven by a setter of its own.
    named->SetTurnTarget(true, Color::Red, 2);
    EXPECT_TRUE(named->GetNode()->FindByName("m_TurnTargetObject")->IsActive());
}

// While a unit chooses its target, each head shows whom it may pick: a team-mate in blue, an enemy by how the actor's
// element fares against it, and white once the choice is over.
TEST_F(Hud, ATargetsHeadTakesItsSidesColourOrTheElementsAndWhiteWhenLetGo) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Element="CET_FIRE"/> <Row ID="102" Element="CET_EARTH"/>
        <Row ID="103" Element="CET_WATER"/> <Row ID="104" Element="CET_FIRE"/>)");
    const auto hud = OpenHud();
    const auto actor = SampleUnit(1, TEAM_TYPE::USER, 101);
    // Counted up before each use, so the units made in the loop get UIDs 2 to 5 and none shares
    // the actor's 1.
    int64_t uid = 1;
    // The actor is of fire. Record 104, also fire, appears on both sides: as a team-mate it takes
    // the side's colour, as an enemy the colour for an even match. The earth and the water enemy
    // take the other two colours, one for each way the element can fare.
    for (const auto& [id, team, colour] :
         {std::tuple{104, TEAM_TYPE::USER, 0x2974BFu}, std::tuple{102, TEAM_TYPE::ENEMY, 0x008226u},
          std::tuple{104, TEAM_TYPE::ENEMY, 0xEEAF08u}, std::tuple{103, TEAM_TYPE::ENEMY, 0xCB2B00u}}) {
        SCOPED_TRACE(id);
        const auto unit = SampleUnit(++uid, team, id);
        unit->HeadUI = hud->LoadHeadUI(unit.Get());
        ASSERT_TRUE(unit->HeadUI);
        const Handle<Node> marker = unit->HeadUI->GetNode()->FindByName("m_TurnTargetObject");
        const auto image = unit->HeadUI->GetNode()->FindByName("m_TurnTargetImage")->GetComponent<Image>();
        // The second argument is the unit that is choosing; its element is set against that of the
        // head's own unit. When the choice ends there is no such unit, so a null is passed.
        unit->SetTurnTargetEffect(true, actor.Get());
        EXPECT_TRUE(marker->IsActive());
        EXPECT_EQ(image->GetColor(), Color::FromRgb(colour));
        unit->SetTurnTargetEffect(false, nullptr);
        EXPECT_FALSE(marker->IsActive());
        // The image is put back to white when the mark goes, so the next mark does not start from
        // the colour of the last.
        EXPECT_EQ(image->GetColor(), Color::White);
    }
}

TEST_F(Hud, TheSpeedButtonCyclesThreeSpeeds) {
    const auto hud = OpenHud();
    auto* options = CHudOptionPanel::Instance();
    // Starts from the slowest speed, because the button moves on from whatever the shared option
    // holds.
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_BASIC);
    // One full round: 1.0 goes to 1.3, then 1.5, then back to 1.0.
    for (const float scale : {1.3f, 1.5f, 1.0f}) {
        options->OnBtnSpeed2X();
        EXPECT_FLOAT_EQ(CTimeScaleManager::Instance()->BasicTimeScale(), scale);
    }
    // One more press brings the speed to 1.3, the middle one, which is the speed the first of the
    // two marks stands for.
    options->OnBtnSpeed2X();
    EXPECT_TRUE(hud->GetNode()->FindByName("Speed2X")->IsActive());
    EXPECT_FALSE(hud->GetNode()->FindByName("Speed4X")->IsActive());
    // In the tutorial's dungeon the button goes between the slowest and the fastest.
    options->IsTutorialDungeonMode = true;
    // The speed still stands at the middle one. The first press takes it to the fastest, and from
    // there it swings between 1.0 and 1.5 without stopping at 1.3.
    for (const float scale : {1.5f, 1.0f, 1.5f}) {
        options->OnBtnSpeed2X();
        EXPECT_FLOAT_EQ(CTimeScaleManager::Instance()->BasicTimeScale(), scale);
    }
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_BASIC);
}

// A real-time battle is played by both players' hands at one speed: only the pause and the status board stay.
TEST_F(Hud, ARealTimeBattleLeavesOnlyThePauseAndTheStatusBoard) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_PVP_REALTIME"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    const bool autoMode = COption::AutoMode();
    // Switched on before the display opens, so that the check after it can show the opening itself
    // turns automatic play off. The dungeon is set earlier still, since the display decides by its
    // mode.
    COption::SetAutoMode(true);
    const auto hud = OpenHud();
    EXPECT_FALSE(COption::AutoMode());
    EXPECT_FALSE(CHudOptionPanel::Instance()->m_TglAuto->IsOn());
    // The lock of the skill scenes has to go together with its switch; a lock left behind would
    // stand for a control that is not there.
    for (const char* name : {"Setup", "Auto", "Speed", "SkillScenes", "SkillScenesLock"})
        EXPECT_FALSE(hud->GetNode()->FindByName(name)->IsActive()) << name;
    // For what remains, the whole chain of parents must be active too. An active node under a
    // hidden parent would pass the weaker check used for the hidden ones.
    for (const char* name : {"Pause", "StatusBoard"})
        EXPECT_TRUE(hud->GetNode()->FindByName(name)->IsActiveInTree()) << name;
    // The player's own setting is brought back, since the opening changed the shared option.
    COption::SetAutoMode(autoMode);
}

TEST_F(Hud, TheOptionSwitchesStayInSightOnlyWhenTheSettingKeepsThem) {
    const auto hud = OpenHud();
    auto* options = CHudOptionPanel::Instance();
    const auto alpha = [&](const char* name) {
        return hud->GetNode()->FindByName(name)->GetComponent<CanvasGroup>()->Alpha();
    };
    // Hiding affects two groups differently. "Normal" goes out in both passes, while "Options"
    // stays in sight if the setting says so. The alphas are read with no time played, so the
    // change is immediate.
    for (const bool keep : {true, false}) {
        COption::SetBattleOptionShow(keep);
        options->SetIsShow(false);
        EXPECT_FLOAT_EQ(alpha("Options"), keep ? 1.f : 0.f) << keep;
        EXPECT_FLOAT_EQ(alpha("Normal"), 0.f) << keep;
        options->SetIsShow(true);
        EXPECT_FLOAT_EQ(alpha("Options"), 1.f) << keep;
        EXPECT_FLOAT_EQ(alpha("Normal"), 1.f) << keep;
    }
    // The option is shared and the second pass left it off; it goes back to on for the tests that
    // follow.
    COption::SetBattleOptionShow(true);
}

TEST_F(Hud, TheSkillScenesSwitchOutsideTheBattleStateGoesBackAndKeepsTheSetting) {
    OpenHud();
    auto* options = CHudOptionPanel::Instance();
    // The setting is changed behind the panel's back, so UpdateSkillSkip has to bring the switch
    // in line before it is pressed.
    COption::SetSkipSkillType(COption::SKILL_SKIP_TYPE::ON);
    options->UpdateSkillSkip();
    const auto toggle =
        CUIRoot::Instance()->RootRectTransform->GetNode()->FindByName("SkillScenes")->GetComponent<CUIToggle>();
    ASSERT_TRUE(toggle);
    // Here no scene stands in the battle state. The change is refused by setting the switch back
    // on, and the stored option is left as it was, so both the picture and the setting have to be
    // checked.
    toggle->SetIsOn(false);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(COption::SkipSkillType(), COption::SKILL_SKIP_TYPE::ON);
}

// In the fight the switch is kept and said in a plain message, with the question chime rather than the refusal beep.
TEST_F(Hud, TheSkillScenesSwitchInTheFightIsKeptAndSaidPlainly) {
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const Handle<CStateMachine> machine = Node::Create("Machine")->AddComponent<CStateMachine>();
    scene->m_StateMachine = machine;
    // A plain state that merely says it is the battle is enough for the switch, and it brings none
    // of the work that entering a real battle state does.
    machine->ChangeState(MakeShared<CState>(BATTLE_STATE::BATTLE, machine));
    scene->Hud = OpenHud();
    COption::SetSkipSkillType(COption::SKILL_SKIP_TYPE::ON);
    CHudOptionPanel::Instance()->UpdateSkillSkip();
    const auto toggle =
        CUIRoot::Instance()->RootRectTransform->GetNode()->FindByName("SkillScenes")->GetComponent<CUIToggle>();
    ASSERT_TRUE(toggle);
    // The switch begins in the on position, so the first case turns it off and the second on
    // again. Each is a real change, and each must be stored and announced in its own words.
    const struct {
        bool on;
        COption::SKILL_SKIP_TYPE kept;
        const char* said;
    } cases[] = {{false, COption::SKILL_SKIP_TYPE::OFF, "SYS_SKILL_SKIP_ON_DESC_2"},
                 {true, COption::SKILL_SKIP_TYPE::ON, "SYS_SKILL_SKIP_ON_DESC_1"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.said);
        toggle->SetIsOn(test.on);
        EXPECT_EQ(COption::SkipSkillType(), test.kept);
        Play({"wait CUIMessageBox/m_SimpleText", "expect CUIMessageBox/m_SimpleText \"" + GetML(test.said) + "\""});
        // Each toast is a box of its own: the one on show is the one that speaks.
        std::vector<std::string> chimes;
        for (const auto& box :
             CUIRoot::Instance()->RootRectTransform->GetNode()->GetComponentsInChildren<CUIMessageBox>())
            chimes.push_back(box->GetNode()->FindByName("Toast")->GetComponent<CUISound>()->SoundName());
        // Exactly one box may be on show and it must use the plain message sound. A second entry
        // in the list would mean that the toast of the case before was still there.
        EXPECT_THAT(chimes, testing::ElementsAre(CUIManager::m_SimpleCommonSoundName));
        // Waits until the toast has gone, so that the next case finds its own box and not this
        // one.
        Play({"seconds 2.5", "gone CUIMessageBox/m_SimpleText"});
    }
    // Scene and machine are separate nodes, so each is destroyed, and a step follows for it to
    // take effect.
    scene->GetNode()->Destroy();
    machine->GetNode()->Destroy();
    Step();
}

TEST_F(Hud, TheMissionListMarksNewClearsWithTheirCount) {
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="11" Type="DMT_CLEAR" TextID="SYS_PAUSE_TITLE"/>
        <Row ID="12" Type="DMT_USED_HEAL" TypeValue="3" TextID="SYS_DUNGEON_MODE_EXP_KILL_REWARD"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" ClearMissionIDList="11,12"/>)");
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(1);
    const auto info = Make<CUIDungeonMissionInfo>("CUIDungeonMissionInfo");
    const auto node = info->GetNode();
    // The first list says which missions are cleared and the second which of them were cleared
    // just now. Mission 11 is cleared from before, mission 12 is open. The last argument says that
    // this is not the result view.
    info->SetData(*dungeon, std::vector<uint8_t>{1, 0}, std::vector<uint8_t>{0, 0}, false);
    EXPECT_TRUE(node->FindByName("Mission1")->FindByName("StarOn")->IsActive());
    EXPECT_FALSE(node->FindByName("Mission2")->FindByName("StarOn")->IsActive());
    EXPECT_EQ(TextOf(node->FindByName("Mission2"), "Count"), "0/3");
    // The target of 3 also goes into the mission's wording, so the text names the number that the
    // count on its right runs up to.
    EXPECT_EQ(TextOf(node->FindByName("Mission2"), "Open"), GetML("SYS_DUNGEON_MODE_EXP_KILL_REWARD", 3));
    // A mission cleared before keeps no reward mark; one still open does.
    EXPECT_FALSE(node->FindByName("Mission1")->FindByName("Crystal")->IsActive());
    EXPECT_TRUE(node->FindByName("Mission2")->FindByName("Crystal")->IsActive());

    // The first argument is the row counted from 0, the second the mission's ID. So this writes
    // progress 1 into the second row, "1/3".
    info->UpdateMissionCount(1, 12, 1);
    EXPECT_EQ(TextOf(node->FindByName("Mission2"), "Count"), "1/3");
    // Completing takes two calls: one updates the row, the other announces the clear. A cleared
    // mission then shows its full count, 3/3, although the last progress handed over was 2.
    info->UpdateMissionUI(12, 1, true, 2);
    info->NewClearMission(1, 12);
    EXPECT_TRUE(node->FindByName("Mission2")->FindByName("StarOn")->IsActive());
    EXPECT_EQ(TextOf(node->FindByName("Mission2"), "Count"), "3/3");
    // A dungeon of two missions shows no third row, with its star and crystals; one of three shows it again.
    EXPECT_FALSE(node->FindByName("Mission3")->IsActive());
    // Dungeon 2 names mission 11 twice just to reach three rows. The third row was switched off
    // for the dungeon before, and the same panel must now switch it on again.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" ClearMissionIDList="11,12,11"/>)");
    info->SetData(*StageTables::Instance().GetDungeonTemplet(2), std::vector<uint8_t>{0, 0, 0}, std::nullopt, false);
    EXPECT_TRUE(node->FindByName("Mission3")->IsActive());
}

// Announcing the battle's missions holds the battle about six seconds with the display locked: the banner after two,
// the list after four, and after six the unit that was on turn goes back to the start of the bar with no action point
// and the battle ticks again.
TEST_F(Hud, AnnouncingTheMissionsHoldsTheBattleThenStartsAgainFromACleanTurn) {
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="4" Type="DMT_USED_BURST" TypeValue="1"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_NORMAL" ClearMissionIDList="4"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const Shared<CStateBattle> battle = EnterBattle(scene, 9);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto unit = SampleUnit(301, TEAM_TYPE::USER);
    // The unit has points gathered, is the active one and stands on turn in the bar. All of this
    // has to be gone at the end, so none of it may be at its starting value here.
    unit->SetActionPointDirect(700);
    battle->ActiveCharacter = unit;
    battle->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    auto* bar = CHudTurnSequencePanel::Instance();
    ASSERT_TRUE(bar);
    bar->Initialize();
    bar->OnTurn(unit.Get(), true);
    ASSERT_TRUE(bar->FindIcon(301)->IsTurnOn);

    // Starts the announcement for mission 4 with no progress. The hold and the lock are checked
    // before any time passes, so the battle cannot slip in a tick before it.
    CBattleManager::Instance()->CreateBattleMissionInfo({4}, {0});
    const Handle<Node> banner = hud->GetNode()->FindByName("MissionEntry");
    EXPECT_EQ(battle->CurSubState, CStateBattle::SUB_STATE::HOLD);
    EXPECT_TRUE(hud->IsLocked());
    // Stands 0.1 seconds past the banner's moment. After two more seconds, at 4.1, the banner must
    // have given way to the list, whose toggle is switched on with it while battle and display are
    // still held.
    Play({"seconds 2.1"});
    EXPECT_TRUE(banner->IsActive());
    EXPECT_FALSE(hud->m_DungeonMissionInfo->GetNode()->IsActive());
    Play({"seconds 2"});
    EXPECT_FALSE(banner->IsActive());
    EXPECT_TRUE(hud->m_DungeonMissionInfo->GetNode()->IsActive());
    EXPECT_TRUE(hud->GetNode()->FindByName("MissionToggle")->GetComponent<CUIToggle>()->IsOn());
    EXPECT_EQ(battle->CurSubState, CStateBattle::SUB_STATE::HOLD);
    EXPECT_TRUE(hud->IsLocked());

    // Steps frame by frame and stops as soon as the hold ends. A fixed wait would run on into the
    // ticking battle, which could fill the action points again before they are checked. The limit
    // of 240 frames ends the loop if the hold never does.
    for (int frame = 0; frame < 240 && battle->CurSubState == CStateBattle::SUB_STATE::HOLD; ++frame) Step();
    EXPECT_EQ(battle->CurSubState, CStateBattle::SUB_STATE::TICK);
    EXPECT_EQ(unit->ActionPoint(), 0);
    EXPECT_FALSE(bar->FindIcon(301)->IsTurnOn);
    EXPECT_FALSE(hud->IsLocked());
    // The record of announced missions sits in the shared battle manager and would otherwise reach
    // the next battle.
    CBattleManager::Instance()->BattleMissionLogInfoList.reset();
    scene->GetNode()->Destroy();
    scene->m_StateMachine->GetNode()->Destroy();
    Step();
}

// The result view shows each mission's crystals in place of its count and keeps the reward mark on the missions won
// in this run; the stars then burst one by one, 0.2 s apart, each settling into its glow half a second later.
TEST_F(Hud, TheResultMissionListMarksThisRunsRewardsAndBurstsItsNewStarsInTurn) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="77" Crystal="5"/>)");
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="11" Type="DMT_USED_HEAL" TypeValue="3" RewardID="77"
        TextID="SYS_DUNGEON_MODE_EXP_KILL_REWARD"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" ClearMissionIDList="11,11,11"/>)");
    const auto info = Make<CUIDungeonMissionInfo>("CUIDungeonMissionInfo");
    const auto node = info->GetNode();
    const auto row = [&](int n) { return node->FindByName(Format("Mission{0}", n)); };
    // Row 1 was won before this run, row 2 in it and row 3 not at all. A fresh clear is set in
    // both lists, an old one in the first alone.
    const std::vector<uint8_t> clears{1, 1, 0}, fresh{0, 1, 0};
    info->SetData(*StageTables::Instance().GetDungeonTemplet(1), clears, fresh, true);
    EXPECT_FALSE(row(1)->FindByName("Crystal")->IsActive()) << "won before this run";
    EXPECT_TRUE(row(2)->FindByName("Crystal")->IsActive()) << "won in this run";
    EXPECT_TRUE(row(3)->FindByName("Crystal")->IsActive()) << "not won yet";
    // The 5 comes from the Crystal value of reward 77, which mission 11 names. The result view has
    // no use for the progress, so the same text node carries the reward.
    EXPECT_EQ(TextOf(row(2), "Count"), " x 5") << "the crystals stand in for the count";

    const auto burst = [&](int n) { return row(n)->FindByName("StarBurst")->IsActive(); };
    const auto glow = [&](int n) { return row(n)->FindByName("StarGlow")->IsActive(); };
    info->ShowEffect(clears, fresh);
    // Row n has its turn at n times 0.2 seconds. At 0.3 the first has had its turn and the second,
    // due at 0.4, has not. At 0.5 the second is bursting; its glow comes at 0.4 + 0.5 = 0.9 and so
    // is there at 1.0.
    Play({"seconds 0.3"});
    EXPECT_TRUE(glow(1)) << "a star won before glows at once at its turn";
    EXPECT_FALSE(burst(1));
    EXPECT_FALSE(burst(2)) << "the second row waits for its 0.4 s";
    Play({"seconds 0.2"});
    EXPECT_TRUE(burst(2));
    EXPECT_FALSE(glow(2));
    Play({"seconds 0.5"});
    EXPECT_FALSE(burst(2));
    EXPECT_TRUE(glow(2));
    EXPECT_FALSE(burst(3) || glow(3)) << "a mission not won shows neither";
}

TEST_F(Hud, AStatusBoardRowShowsTheTurnGaugeHPAndCoolingSkills) {
    const auto hud = OpenHud();
    const auto unit = SampleUnit(104, TEAM_TYPE::ENEMY);
    // 250 of 1000 points are a quarter of the gauge, shown as "25%". The HP are untouched, so that
    // bar is full.
    unit->SetActionPointDirect(250);
    const auto board = hud->m_HudStatusBoard;
    board->GetNode()->SetActive(true);
    const auto row = board->GetNode()->FindByName("Unit1")->GetComponent<CHudStatusBoardUnit>();
    row->SetData(unit.Get());
    EXPECT_TRUE(row->GetNode()->IsActive());
    EXPECT_EQ(TextOf(row->GetNode(), "Turn"), "25%");
    EXPECT_FLOAT_EQ(row->GetNode()->FindByName("Fill")->GetComponent<Image>()->FillAmount(), 1);
    // Without a turn gathered, a unit that is not acting shows an empty gauge and its side's mark.
    unit->SetActionPointDirect(0);
    // The row does not watch the unit: it is filled from it at each SetData, so a change to the
    // unit needs a new call before it can be seen.
    row->SetData(unit.Get());
    EXPECT_EQ(TextOf(row->GetNode(), "Turn"), "0%");
    EXPECT_TRUE(row->GetNode()->FindByName("EnemyTurn")->IsActive());
    EXPECT_FALSE(row->GetNode()->FindByName("UserTurn")->IsActive());
    Play({"seconds 0.3", "shot hud_status_board.png"});
    board->OnBtnClose();
    EXPECT_FALSE(board->GetNode()->IsActive());
}

TEST_F(Hud, AStatusBoardRowGreysACoolingSkillAndCountsItsCoolDown) {
    const auto hud = OpenHud();
    const auto unit = SampleUnit(105, TEAM_TYPE::USER);
    const auto board = hud->m_HudStatusBoard;
    board->GetNode()->SetActive(true);
    const auto row = board->GetNode()->FindByName("Unit1")->GetComponent<CHudStatusBoardUnit>();
    const auto skill = unit->SkillManager()->GetSkill(SKILL_TYPE::SKT_ULTIMATE);
    ASSERT_TRUE(skill);
    // The sample's skill must have a cool-down of at least 2, otherwise the value set on the next
    // line would be negative.
    ASSERT_GE(skill->Cool(), 2);
    // The current value counts up towards the skill's cool-down. Setting it 2 short of the end
    // leaves 2 turns to wait, which is the number the slot shows.
    skill->SetCurrentCool(skill->Cool() - 2);
    row->SetData(unit.Get());
    const auto slot = row->GetNode()->FindByName("Skill3");
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(slot->GetComponent<Image>()->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(slot->GetComponentInChildren<CUIText>()->GetText(), "2");
    EXPECT_FALSE(row->GetNode()->FindByName("Skill5")->IsActive()) << "no fusion passive, no fifth slot";

    // A value equal to the cool-down means ready, so the grey goes and the number is hidden. The
    // search for the text has to include inactive nodes to find it now.
    skill->SetCurrentCool(skill->Cool());
    row->SetData(unit.Get());
    EXPECT_EQ(slot->GetComponent<Image>()->GetColor(), Color::White);
    EXPECT_FALSE(slot->GetComponentInChildren<CUIText>(true)->GetNode()->IsActive());
}

TEST_F(Hud, AStatusBoardRowCountsABuffsTurnsOrElseItsHitsAndSkipsBuffsWithoutAnIcon) {
    const auto hud = OpenHud();
    const auto unit = SampleUnit(106, TEAM_TYPE::USER);
    const auto caster = SampleUnit(107, TEAM_TYPE::ENEMY);
    // As the buffs are created from the addresses of these rows, the container must not move them
    // when it grows; a deque adds at the end without doing so.
    std::deque<CBuffTemplet> rows;
    // Applies a buff from the caster to the unit and returns it, so that the test can set its
    // remaining turns and hits by hand. The kind decides the icon's colour, and an empty icon name
    // is what keeps a buff off the board.
    const auto give = [&](const char* id, const char* icon, BUFF_DEBUFF_TYPE kind) {
        CBuffTemplet& row = rows.emplace_back();
        row.ID = int(rows.size());
        row.BuffID = id;
        row.Level = 1;
        row.IconName = icon;
        row.TargetType = BUFF_TARGET_TYPE::ME;
        row.CreateRate = 1000;
        row.BuffDebuffType = kind;
        row.IsTypeOverlap = true;
        row.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
        row.TurnDuration = 3;
        row.BuffRemoveType = BUFF_REMOVE_TYPE::ON_TURN_END;
        CBuffManager::Instance().CreateBuffToTarget(&row, caster.Get(), unit.Get());
        return unit->FindBuff(id);
    };
    // The order matters: the buff without an icon comes between the two others, so a slot reserved
    // for it would push the third one out of second place.
    const auto turns = give("board_turns", "icon_turns", BUFF_DEBUFF_TYPE::DEBUFF);
    ASSERT_TRUE(give("board_plain", "", BUFF_DEBUFF_TYPE::BUFF));
    const auto hits = give("board_hits", "icon_hits", BUFF_DEBUFF_TYPE::BUFF);
    ASSERT_TRUE(turns && hits);
    // The first buff still has turns, so its 3 turns are shown in white. The other has no turns
    // left and falls back to its 2 hits, written in a different colour so the two counts cannot be
    // mistaken for each other.
    turns->RemainTurnCont = 3;
    hits->RemainTurnCont = 0;
    hits->RemainHitOverCount = 2;

    const auto board = hud->m_HudStatusBoard;
    board->GetNode()->SetActive(true);
    const auto row = board->GetNode()->FindByName("Unit1")->GetComponent<CHudStatusBoardUnit>();
    row->SetData(unit.Get());
    const auto slot = [&](const char* name) { return row->GetNode()->FindByName(name); };
    // The buff without an icon takes no slot: the one after it stands second.
    EXPECT_EQ(slot("Buff1")->GetComponent<Image>()->GetColor(), Color::FromRgb(0xFD3875));
    EXPECT_EQ(slot("Buff1")->GetComponentInChildren<CUIText>()->GetText(), "3");
    EXPECT_EQ(slot("Buff1")->GetComponentInChildren<CUIText>()->GetColor(), Color::FromRgb(0xFFFFFF));
    EXPECT_EQ(slot("Buff2")->GetComponent<Image>()->GetColor(), Color::FromRgb(0x5ADEFF));
    EXPECT_EQ(slot("Buff2")->GetComponentInChildren<CUIText>()->GetText(), "2");
    EXPECT_EQ(slot("Buff2")->GetComponentInChildren<CUIText>()->GetColor(), Color::FromRgb(0xF4CB25));
    EXPECT_FALSE(slot("Buff3")->IsActive());
}

TEST_F(Hud, TheStatusBoardListsTheActingUnitThenTheQueueThenTheRestAliveEachOnce) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto board = hud->m_HudStatusBoard;
    // Outside the battle state the board does not open.
    board->Open();
    EXPECT_FALSE(board->GetNode()->IsActive());

    scene->CreateStateMachine();
    scene->ChangeState(BATTLE_STATE::BATTLE);
    auto* state = scene->GetCurrentState<CStateBattle>();
    ASSERT_TRUE(state);
    const auto acting = SampleUnit(201, TEAM_TYPE::USER), queued = SampleUnit(202, TEAM_TYPE::ENEMY),
               dead = SampleUnit(203, TEAM_TYPE::ENEMY), waiting = SampleUnit(204, TEAM_TYPE::USER);
    // The dead unit is kept in both lists below, so leaving it out has to be the work of the board
    // and not of the lists.
    dead->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    state->ActiveCharacter = acting;
    // Clears the acting unit's points, as after taking its turn, to show that the board does not
    // read its place or its gauge from them.
    acting->SetActionPointDirect(0);
    auto& manager = *CBattleManager::Instance();
    manager.m_TurnQueue = {acting, dead, queued};
    manager.m_SequenceList = {queued, waiting, dead, acting};
    // First comes the active unit, then the queue without the acting and the dead one, which
    // leaves `queued`. The sequence list adds whoever is not there yet and alive, which is
    // `waiting` alone. Three rows result from eight mentions.
    EXPECT_EQ(CHudStatusBoard::ActingOrder(),
              (std::vector<const CCharacterBattle*>{acting.Get(), queued.Get(), waiting.Get()}));

    board->Open();
    EXPECT_TRUE(board->GetNode()->IsActive());
    const auto row = [&](int n) { return board->GetNode()->FindByName(Format("Unit{0}", n)); };
    // The acting unit has spent its points but its turn is now.
    EXPECT_EQ(TextOf(row(1), "Turn"), "100%");
    EXPECT_TRUE(row(3)->IsActive());
    // With three units to list, the fourth row stays switched off, so the dead unit leaves no
    // empty line behind.
    EXPECT_FALSE(row(4)->IsActive());
}

// While the entry plays the display stays away, whoever asks for it; the heads over the units then overlap in a fixed
// order: each team's second member behind every other head and its third in front, a lone member left where it is.
TEST_F(Hud, TheEntryKeepsTheDisplayAwayAndTheSecondAndThirdHeadsGoBehindAndInFront) {
    // A scene without a dungeon record: its entry plays no music.
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const auto hud = OpenHud();
    scene->Hud = hud;
    std::vector<Handle<CCharacterBattle>> users;
    for (int64_t uid = 501; uid <= 504; ++uid) {
        users.push_back(SampleUnit(uid, TEAM_TYPE::USER));
        scene->m_UserTeam.Add(users.back().Get());
    }
    // The enemy is alone in its team. It has no second or third member, so its head is the one
    // that must keep its place.
    const auto enemy = SampleUnit(601, TEAM_TYPE::ENEMY);
    scene->m_EnemyTeam.Add(enemy.Get());

    scene->CreateStateMachine();
    scene->ChangeState(BATTLE_STATE::ENTRY);
    ASSERT_EQ(scene->GetCurrentState(), BATTLE_STATE::ENTRY);
    // Remembers whether the missions were shown, because the request during the entry must not
    // change that either way.
    const bool missionsShown = hud->GetNode()->FindByName("Missions")->IsActive();
    // The request is made as usual and time is given for the slide, yet the bars must still be at
    // their hidden places and the heads and switches off.
    hud->SetVisible(true);
    Play({"seconds 0.3"});
    EXPECT_EQ(At(hud, "TopPanel"), Vec2(0, 250));
    EXPECT_EQ(At(hud, "BottomPanel"), Vec2(0, -300));
    EXPECT_FALSE(hud->HeadPanel()->GetNode()->IsActive());
    EXPECT_FALSE(CHudOptionPanel::Instance()->IsShow());
    EXPECT_EQ(hud->GetNode()->FindByName("Missions")->IsActive(), missionsShown);

    std::vector<CCharacterBattle*> units;
    for (const auto& user : users) units.push_back(user.Get());
    units.push_back(enemy.Get());
    for (CCharacterBattle* unit : units)
        if (!unit->HeadUI) unit->HeadUI = hud->LoadHeadUI(unit);
    hud->SortHeadUI();
    std::vector<CCharacterBattle*> drawn = units;
    // A lower sibling index is drawn earlier and so lies further back. Sorting by it turns the
    // order on screen into a list that can be compared.
    std::ranges::sort(drawn, {}, [](const CCharacterBattle* unit) { return unit->HeadUI->GetNode()->SiblingIndex(); });
    // The second user goes to the very back and the third to the very front. Between them the
    // first user, the fourth and the enemy keep the order in which their heads were loaded.
    EXPECT_EQ(drawn, (std::vector<CCharacterBattle*>{units[1], units[0], units[3], units[4], units[2]}));
}

TEST_F(Hud, AScoreBossCountsItsDamageUpWithinItsLevelAndAnEmptyLevelStaysInRange) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_EVENT_CHALLENGE"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;

    // The boss data is given the address of this local record, so it has to live until the end of
    // the test. Each change of its values below is followed by new boss data and a new
    // SetBossData.
    CCustomBossLevelTemplet level;
    level.MinDamage = 0;
    level.MaxDamage = 1000;
    level.BaseLevel = 1;
    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    boss->CharacterData = MakeShared<CCustomBossData>(2000001, &level);
    boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    const auto gauge = hud->m_HudBossGauge;
    gauge->SetBossData(boss.Get());
    // The race is drawn on one line, and the boss's record says so for whatever reads its lines later.
    EXPECT_EQ(gauge->HPLineCount(), 1);
    EXPECT_EQ(boss->CharacterData->HPLineCount, 1);
    EXPECT_EQ(gauge->DamageRange(), std::make_pair(0, 1000));
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "0/1,000");

    // The delayed bar jumps to 500 / 1000 at once. The number and the front line climb there over
    // about a second, so they are checked after the time has been played.
    gauge->SetBossDamage(500);
    EXPECT_FLOAT_EQ(gauge->GetNode()->FindByName("HPDelay")->GetComponent<Image>()->FillAmount(), 0.5f);
    Play({"seconds 1.2"});
    EXPECT_EQ(gauge->CurrentBossDamage(), 500);
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "500/1,000");
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 0.5f);

    // A level whose range has no width is full once reached, not a division by nothing.
    level.MinDamage = 1000;
    boss->CharacterData = MakeShared<CCustomBossData>(2000001, &level);
    gauge->SetBossData(boss.Get());
    gauge->SetBossDamage(1000);
    // Minimum and maximum are both 1000 here, so the share would be 0 / 0. Reaching the level is
    // taken as full, for the delayed bar at once and for the line after the climb.
    EXPECT_FLOAT_EQ(gauge->GetNode()->FindByName("HPDelay")->GetComponent<Image>()->FillAmount(), 1);
    Play({"seconds 1.2"});
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 1);

    // The count keeps every digit of a damage that single precision cannot hold.
    level.MinDamage = 0;
    level.MaxDamage = 40'000'000;
    boss->CharacterData = MakeShared<CCustomBossData>(2000001, &level);
    gauge->SetBossData(boss.Get());
    // The number is 2 to the 25th plus 1, the kind of odd value a float of 24 significant bits
    // rounds to its even neighbour. A count kept in single precision could not end on it.
    gauge->SetBossDamage(33554433);
    Play({"seconds 0.5"});
    // In the middle of the climb the number must be on its way, neither still near the start nor
    // already at the end. After 1.2 seconds in all it has to be exact to the last digit.
    EXPECT_GT(gauge->CurrentBossDamage(), 1000);
    EXPECT_LT(gauge->CurrentBossDamage(), 33554433);
    Play({"seconds 0.7"});
    EXPECT_EQ(gauge->CurrentBossDamage(), 33554433);
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "33,554,433/40,000,000");
}

TEST_F(Hud, TheModePanelFadesWithTheGaugeOnlyWhereItsModeSaysSo) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_EVENT_BOSS"/>
        <Row ID="2" DungeonMode="DM_IRREGULAR_CHASE"/>
        <Row ID="3" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>
        <Row ID="4" DungeonMode="DM_MONAD_BATTLE_1"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto gauge = hud->m_HudBossGauge;
    // A panel that has started to fade out counts as gone.
    const auto shown = [](const auto& panel) {
        // The word `template` is needed because the type of `panel` is not known until the lambda
        // is called; without it the angle bracket would be read as a comparison. Panels that have
        // no fading component are judged by their node alone.
        const auto fading = panel->GetNode()->template GetComponent<CHudFadeInfoPanel>();
        return panel->GetNode()->IsActive() && !(fading && fading->IsHidden());
    };
    struct Case {
        int dungeon;
        Handle<CanvasBehaviour> panel;
        bool fadesIn, fadesOut, followsDisplay;
    };
    // Each row gives a mode's panel and three answers: whether it comes up with the gauge, whether
    // it leaves with it, and whether it follows the display being switched off. Only the guild
    // raid panel leaves and only the monad panel ignores the display.
    const Case cases[] = {{1, gauge->m_EventChallengeInfo, false, false, true},
                          {2, gauge->m_ChaseInfo, true, false, true},
                          {3, gauge->m_GuildRaidInfo, true, true, true},
                          {4, gauge->m_MonadInfo, true, false, false}};
    for (const auto& [dungeon, panel, fadesIn, fadesOut, followsDisplay] : cases) {
        SCOPED_TRACE(dungeon);
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeon);
        // Resets the gauge for the mode just set, which puts it back above the screen and the
        // panels in their starting state, so the cases do not build on each other.
        gauge->Initialize();
        const Handle<RectTransform> rect = RectTransform::Of(gauge->GetNode());
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, CHudBossGauge::HIDE_POSITION_Y);
        gauge->Show();
        Play({"seconds 1"});
        EXPECT_EQ(shown(panel), fadesIn);
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, CHudBossGauge::SHOW_POSITION_Y);

        gauge->CheckEnabledBossObj(false);
        // Without the display a panel is on show only if it had come up with the gauge and does
        // not follow the display. That leaves the monad panel alone.
        EXPECT_EQ(shown(panel), fadesIn && !followsDisplay);
        gauge->CheckEnabledBossObj(true);
        // Switching the display on brings up the panel in all four modes, also the event boss's,
        // which did not appear with the gauge.
        EXPECT_TRUE(shown(panel));

        gauge->Hide();
        Play({"seconds 1"});
        // The gauge's own node is inactive in each mode once it has slid away, while the panel is
        // still shown unless its mode fades it out, so the two are checked separately.
        EXPECT_EQ(shown(panel), !fadesOut);
        EXPECT_FALSE(gauge->GetNode()->IsActive());
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, CHudBossGauge::HIDE_POSITION_Y);
    }

    // The monad panel counts turns only under a limit.
    gauge->SetTurnCount(2, 0);
    EXPECT_FALSE(shown(gauge->m_MonadInfo));
    // The loop's last case left a monad battle in the scene, so these calls reach the monad panel.
    // A limit of 0 hid it, and a limit of 5 brings it back.
    gauge->SetTurnCount(2, 5);
    EXPECT_TRUE(shown(gauge->m_MonadInfo));
}

TEST_F(Hud, TheScorePanelHidesWhatItsModeDoesNotCountAndShowsTheRankReached) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_WORLD_BOSS"/>
        <Row ID="2" DungeonMode="DM_EVENT_BOSS"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto panel = hud->m_HudBossGauge->m_EventChallengeInfo;
    const auto shown = [&](std::string_view name) { return panel->GetNode()->FindByName(name)->IsActive(); };

    // A world boss without a turn limit counts no turns.
    panel->SetTurnCountText(3, 0);
    EXPECT_FALSE(shown("TurnRoot"));
    // With a limit of 5 the turns appear. The damage part is shown for a world boss as well, which
    // sets it against the event boss below.
    panel->SetTurnCountText(3, 5);
    EXPECT_TRUE(shown("TurnRoot"));
    EXPECT_TRUE(shown("DamageRoot"));

    // An event boss counts its turns but no damage.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    // The event boss shows its turn 4 although the limit is 0, the value that hid the turns of the
    // world boss. The mode and not the limit decides here.
    panel->SetTurnCountText(4, 0, DUNGEON_MODE::DM_EVENT_BOSS);
    EXPECT_EQ(TextOf(panel->GetNode(), "Turns"), GetML("SYS_DUNGEON_MODE_TURN", 4));
    EXPECT_TRUE(shown("TurnRoot"));
    EXPECT_FALSE(shown("DamageRoot"));

    // Gathers the numbers of the rank marks that are on, so that one comparison shows both that
    // the right one is lit and that no other is.
    const auto ranksShown = [&] {
        std::vector<int> ranks;
        for (int n = 1; n <= 5; ++n)
            if (shown(Format("Rank{0}", n))) ranks.push_back(n);
        return ranks;
    };
    // A rank of 0 still lights the first mark. A grade other than NONE replaces the marks
    // altogether and is shown in its own place.
    panel->SetRank(0, false, RANK_GRADE::NONE);
    EXPECT_EQ(ranksShown(), std::vector<int>{1});
    EXPECT_FALSE(shown("Grade"));
    panel->SetRank(3, false, RANK_GRADE::NONE);
    EXPECT_EQ(ranksShown(), std::vector<int>{3});
    panel->SetRank(3, false, RANK_GRADE::A);
    EXPECT_TRUE(ranksShown().empty());
    EXPECT_TRUE(shown("Grade"));
}

TEST_F(Hud, APracticeBattleSaysSoAfterTheTurnsOfTheChaseButNotOfTheGuildDungeon) {
    const auto hud = OpenHud();
    // The flag is shared and is on just while the two texts are written. The words are put
    // together in that call, so they can be compared after the flag is off again.
    CPlayer::IsExerciseDungeon = true;
    const auto gauge = hud->m_HudBossGauge;
    gauge->m_ChaseInfo->SetTurnCountText(2, 10);
    gauge->m_GuildDungeonInfo->SetTurnCountText(2, 10);
    CPlayer::IsExerciseDungeon = false;
    const std::string turns = GetML("SYS_DUNGEON_MODE_GOLD_TURN", 2, 10);
    // Both panels are given the same turns under the same flag, and the chase alone adds the
    // practice words behind them.
    EXPECT_EQ(TextOf(gauge->m_ChaseInfo->GetNode(), "Turns"), turns + GetML("SYS_PRACTICE_BATTLE"));
    EXPECT_EQ(TextOf(gauge->m_GuildDungeonInfo->GetNode(), "Turns"), turns);
}

TEST_F(Hud, AWorldBossCountsTowardsItsChangeAndTakesEachGradesMaxHP) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_WORLD_BOSS"/>)");
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet,
             R"(<Row ID="5" ChangeTargetDamage="50000" ChangeSpawnGroupID="1,2"/>)");
    // The second grade begins at 1001, right after the first one's 1000. The gauge gives its range
    // as 1000 to 3000, one below the row's minimum, so the ranges join without a gap.
    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet, R"(
        <Row ID="1" WorldBossLeagueID="5" MinDamage="0" MaxDamage="1000" BaseLevel="1" Rank="0" MaxHP="7000"/>
        <Row ID="2" WorldBossLeagueID="5" MinDamage="1001" MaxDamage="3000" BaseLevel="2" Rank="1" MaxHP="9000"/>)");
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(5);
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;

    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    boss->CharacterData =
        MakeShared<CCustomBossData>(2000001, WorldBossTables::Instance().GetWorldBossGradeTemplet(5, 0));
    boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    const auto gauge = hud->m_HudBossGauge;
    gauge->SetBossData(boss.Get());
    const auto change = gauge->GetNode()->FindByName("ChangeGauge");
    const auto changeText = [&] { return change->GetComponentsInChildren<Text>().back()->GetText(); };
    // The maximum HP comes from the grade's row and not from the character's record. The change
    // gauge starts at 0 of the 50,000 named in the league row.
    EXPECT_EQ(gauge->WorldBossMaxHP, 7000);
    EXPECT_TRUE(change->IsActive());
    EXPECT_EQ(changeText(), "0 / 50,000");

    // 1500 lies beyond the first grade's 1000, so the count runs into the second grade. The range
    // and the maximum HP change to that grade's, while the change gauge keeps counting the total.
    gauge->SetBossDamage(1500);
    Play({"seconds 1.2"});
    EXPECT_EQ(gauge->DamageRange(), std::make_pair(1000, 3000));
    EXPECT_EQ(gauge->WorldBossMaxHP, 9000);
    EXPECT_EQ(changeText(), "1,500 / 50,000");

    // While the boss changes, the hidden gauge is left as it stood.
    gauge->SetChangeWorldBossGaugeActive(false, 0, 0);
    // The damage goes on to 2000 while the change gauge is switched off, and its text must stay at
    // the last value it showed.
    gauge->SetBossDamage(2000);
    Play({"seconds 1.2"});
    EXPECT_EQ(changeText(), "1,500 / 50,000");

    // The boss that comes in takes up the damage dealt so far: its grade's range and max HP, and the rank one above
    // that grade's, stamped anew.
    const auto panel = gauge->m_EventChallengeInfo;
    const auto shownRanks = [&] {
        std::vector<int> ranks;
        for (int n = 1; n <= 5; ++n)
            if (panel->GetNode()->FindByName(Format("Rank{0}", n))->IsActive()) ranks.push_back(n);
        return ranks;
    };
    const Handle<CCharacterBattle> next = Node::Create("NextBoss")->AddComponent<CCharacterBattle>();
    const auto nextData =
        MakeShared<CCustomBossData>(2000001, WorldBossTables::Instance().GetWorldBossGradeTemplet(5, 0));
    // The new data is made from the grade of rank 0, but 1500 damage belongs to the next one. The
    // gauge has to go by the damage, otherwise it would start over at the first grade.
    nextData->m_TotalDamage = 1500;
    next->CharacterData = nextData;
    next->Initialize(next->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    // The stamp and the maximum HP are cleared first, so that finding them set afterwards proves
    // that the change of boss set them.
    panel->GetNode()->FindByName("RankEffect")->SetActive(false);
    gauge->WorldBossMaxHP = 0;
    gauge->SetWorldBossChangeBoss(next.Get());
    EXPECT_EQ(gauge->DamageRange(), std::make_pair(1000, 3000));
    EXPECT_EQ(gauge->WorldBossMaxHP, 9000);
    // The grade reached has Rank 1 in its row, and the mark shown is one above it, 2.
    EXPECT_EQ(shownRanks(), std::vector<int>{2});
    EXPECT_TRUE(panel->GetNode()->FindByName("RankEffect")->IsActive());
    EXPECT_TRUE(gauge->GetNode()->IsActive());
    // The league is read from the shared player data and has to be taken out again.
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = nullptr;
}

TEST_F(Hud, AGuildDungeonLevelUpShowsTheBoxOfTheLevelsFirstFixedGroupAndItsRank) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_GUILD_DUNGEON"/>)");
    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(
        <Row ID="1" GroupID="7" MinDamage="1" MaxDamage="1000" BaseLevel="1" Rank="1" RankName="C"/>
        <Row ID="2" GroupID="7" MinDamage="1001" MaxDamage="3000" BaseLevel="2" Rank="2" RankName="B" RewardID="90"/>
        <Row ID="3" GroupID="7" MinDamage="3001" MaxDamage="6000" BaseLevel="3" Rank="3" RankName="A" RewardID="91"/>
        <Row ID="4" GroupID="8" MinDamage="1" MaxDamage="1000" BaseLevel="1" Rank="1" RankName="C"/>
        <Row ID="5" GroupID="9" MinDamage="6001" MaxDamage="0" BaseLevel="1" Rank="4" RankName="S"/>)");
    // The box is the group's first item shown, counted as the group's first entry; the random and the later fixed
    // groups are not looked at.
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="90" RandomGroupID="302" StaticGroupID="300,301"/>
        <Row ID="91" StaticGroupID="303"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
        <Row ID="1" GroupID="300" Type="RIT_ITEM" TypeID="501" MinCount="1" MaxCount="3"/>
        <Row ID="2" GroupID="300" Type="RIT_ITEM" TypeID="502" MaxCount="5"/>
        <Row ID="3" GroupID="301" Type="RIT_ITEM" TypeID="503" MaxCount="7"/>
        <Row ID="4" GroupID="302" Type="RIT_ITEM" TypeID="504" MaxCount="9"/>
        <Row ID="5" GroupID="303" Type="RIT_ASSET" TypeID="1" MaxCount="100"/>)");
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Row ID="501" ItemType="IT_MATERIAL"/><Row ID="502" ItemType="IT_MATERIAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    scene->Hud = hud;

    // The levels are those of the player's guild dungeon, whatever group the boss's first level came from.
    const int group = std::exchange(CPlayer::GuilDungeonLevelGorupID, 7);
    // The boss's data starts from level 1 of group 8 while the player's dungeon uses group 7. Both
    // first levels look the same, so the difference tells only once the next level is looked up.
    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    const auto data =
        MakeShared<CCustomBossData>(2000001, GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(8, 1));
    boss->CharacterData = data;
    boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    const auto gauge = hud->m_HudBossGauge;
    gauge->SetBossData(boss.Get());
    const auto info = gauge->m_GuildDungeonInfo;
    const Handle<Node> panel = info->GetNode();
    // The race begins at the level's own minimum of 1. No level has been gained yet, so there is
    // no rank and no reward box.
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "1/1,000");
    EXPECT_EQ(info->CurrentRank(), 0);
    EXPECT_FALSE(panel->FindByName("RewardBox")->IsActive());

    // The rules have moved the boss on to level 2 by the time the count-up passes the top of level 1.
    data->ApplyLevel(*GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(7, 2));
    gauge->SetBossDamage(1500);
    Play({"seconds 1.2"});
    EXPECT_EQ(gauge->DamageRange(), std::make_pair(1000, 3000));
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "1,500/3,000");
    EXPECT_EQ(info->CurrentRank(), 2);
    EXPECT_TRUE(panel->FindByName("RewardBox")->IsActive());
    // Level 2 names reward 90, whose first fixed group is 300. The first entry of that group
    // allows at most 3, which is the number shown, and not the 5, 7 or 9 of the other rows.
    EXPECT_EQ(TextOf(panel, "BoxCount"), GetML("SYS_GUILD_BOSS_LEVELUP_REWARDBOX", 3));

    // A level whose group shows no item keeps the box it had and still moves the rank on.
    data->ApplyLevel(*GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(7, 3));
    // 3500 passes level 2's top of 3000. Level 3 names reward 91, whose group 303 holds an asset
    // and no item, so the box still says 3 while the rank moves from 2 to 3.
    gauge->SetBossDamage(3500);
    Play({"seconds 1.2"});
    EXPECT_EQ(info->CurrentRank(), 3);
    EXPECT_EQ(TextOf(panel, "BoxCount"), GetML("SYS_GUILD_BOSS_LEVELUP_REWARDBOX", 3));

    // A boss that starts on a level without a top shows what the battle has dealt it, not what its record holds.
    CBattleManager::Instance()->BossTotalDamage = 7200;
    const Handle<CCharacterBattle> last = Node::Create("LastLevelBoss")->AddComponent<CCharacterBattle>();
    const Row<CGuildDungeonLevelTemplet> lastLevel = GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(9, 1);
    const auto lastData = MakeShared<CCustomBossData>(2000001, lastLevel);
    // The level is applied to the data as well as passed to its constructor, as the rules do for a
    // boss that moves to a level.
    lastData->ApplyLevel(*lastLevel);
    last->CharacterData = lastData;
    last->Initialize(last->CharacterData, TEAM_TYPE::ENEMY, 1, true);
    gauge->SetBossData(last.Get());
    // The level's maximum is 0, meaning no top, so the text is the damage alone without a slash.
    // It is the 7200 of the battle manager that is shown.
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "7,200");
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 0);

    // Its first hit levels it into that level: its rank shows and the line fills, while the delayed bar, measured
    // against a top of nothing, stays empty.
    CPlayer::GuilDungeonLevelGorupID = 9;
    // The player's group is switched to 9 just before, so that the levelling finds the level
    // without a top. Its minimum of 6001 gives the range 6000 to 0.
    gauge->SetBossDamage(8000);
    EXPECT_FLOAT_EQ(gauge->GetNode()->FindByName("HPDelay")->GetComponent<Image>()->FillAmount(), 0);
    Play({"seconds 1.2"});
    EXPECT_EQ(info->CurrentRank(), 4);
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 1);
    EXPECT_EQ(gauge->DamageRange(), std::make_pair(6000, 0));
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "8,000");
    // A second hit within the same level must not change the picture: the line stays full, the
    // delayed bar empty, and the number alone goes on counting.
    gauge->SetBossDamage(9000);
    EXPECT_FLOAT_EQ(gauge->GetNode()->FindByName("HPDelay")->GetComponent<Image>()->FillAmount(), 0);
    Play({"seconds 1.2"});
    EXPECT_FLOAT_EQ(gauge->HPLines()[0]->FillAmount(), 1);
    EXPECT_EQ(TextOf(gauge->GetNode(), "DamageRace"), "9,000");
    // Damage total and guild group are shared values that other boss tests read, so both are put
    // back.
    CBattleManager::Instance()->BossTotalDamage = 0;
    CPlayer::GuilDungeonLevelGorupID = group;
}

TEST_F(Hud, ChainPointsFillTheGaugeAndTheirTextsGatherThenStack) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto cp = hud->m_HudCP;
    // Points gained at once in the first moments of the battle come up as one text.
    cp->AddShowCP(15);
    cp->AddShowCP(20);
    // The two gains above come before any step is run, so they are still waiting together when the
    // text is made.
    cp->InitializeTutorial();
    // 250 points are two full chains and half of the next: the count says "x2" and the gauge shows
    // the remaining 50 of 100.
    cp->SetCP(250);
    Play({"seconds 0.6"});
    ASSERT_EQ(cp->ShowCPTexts().size(), 1u);
    EXPECT_EQ(TextOf(cp->ShowCPTexts()[0]->GetNode(), "m_Text"), "+35CP");
    EXPECT_EQ(TextOf(cp->GetNode(), "Count"), "x2");
    EXPECT_FLOAT_EQ(cp->GetNode()->FindByName("CPGauge")->GetComponent<Image>()->FillAmount(), 0.5f);

    Play({"seconds 1"});
    // A second later the opening moments are over, so two gains with a step between them give two
    // texts instead of one.
    cp->AddShowCP(5);
    Step();
    cp->AddShowCP(7);
    Step();
    ASSERT_EQ(cp->ShowCPTexts().size(), 2u);
    // The newer text takes the place at the bottom and the older is moved up by one text height.
    // The small allowance is for rounding.
    const float older = cp->ShowCPTexts()[0]->GetRect()->AnchoredPosition().y;
    const float newer = cp->ShowCPTexts()[1]->GetRect()->AnchoredPosition().y;
    EXPECT_GE(older - newer, CHudCP::m_fShowCPTextHeight - 0.01f);
    // The panel lays out its own rows, not the texts: once laid out they still stand apart, over the panel's middle
    // and above its top edge, well inside the screen.
    Play({"seconds 0.1"});
    const Rect panel = cp->m_RectTransform->ScreenRect();
    const Rect olderAt = cp->ShowCPTexts()[0]->GetRect()->ScreenRect();
    const Rect newerAt = cp->ShowCPTexts()[1]->GetRect()->ScreenRect();
    EXPECT_GE(olderAt.y - newerAt.y, CHudCP::m_fShowCPTextHeight - 0.01f);
    for (const Rect& at : {olderAt, newerAt}) {
        EXPECT_NEAR(at.x + at.width / 2, panel.x + panel.width / 2, 0.5f);
        EXPECT_GE(at.y, panel.y + panel.height - 0.5f);
    }
    // Both texts have run out by now and must have left the list, otherwise later gains would be
    // stacked upon texts that are no longer seen.
    Play({"seconds 1.1"});
    EXPECT_TRUE(cp->ShowCPTexts().empty());

    // 1000 points are exactly ten chains with nothing left over, so the gauge is empty and not
    // full.
    cp->SetCP(1000);
    Play({"seconds 0.6"});
    EXPECT_EQ(TextOf(cp->GetNode(), "Count"), "x10");
    EXPECT_FLOAT_EQ(cp->GetNode()->FindByName("CPGauge")->GetComponent<Image>()->FillAmount(), 0);
}

TEST_F(Hud, TheInfiltrateDrawerListsTheItemsThatActInBattleAndTheNodesBuffsOnceABattle) {
    // The drawer gets its words from the selected node and its sanctum from that node's area, here
    // area 2. The items below use each kind once.
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(
        <Row ID="1" AreaID="2" NodeAttribute="CET_FIRE" NodeErosionBuffDesc="HUD_INFILTRATE_BUFFS"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateItemTemplet, R"(
        <Row ID="7" IconName="icon_infiltrate_serum" ItemType="IIT_SANCTUM" NameID="HUD_INFILTRATE_BUFFS" DescID="HUD_INFILTRATE_EMPTY"/>
        <Row ID="8" IconName="icon_infiltrate_serum" ItemType="IIT_IMMUNE_ELEMENT" NameID="HUD_INFILTRATE_BUFFS" DescID="HUD_INFILTRATE_EMPTY"/>
        <Row ID="9" IconName="icon_infiltrate_serum" ItemType="IIT_ANTIBODY" NameID="HUD_INFILTRATE_BUFFS" DescID="HUD_INFILTRATE_EMPTY"/>
        <Row ID="10" IconName="icon_infiltrate_serum" ItemType="IIT_RANDOM_BUFF" NameID="HUD_INFILTRATE_BUFFS" DescID="HUD_INFILTRATE_EMPTY"/>)");
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_ItemDic.clear();
    // Item 9 is held but is of a kind that is not listed for battle. Item 10 is held zero times.
    // Item 8 is held and acts in battle. The sanctum 7 was used in area 2, the area of the
    // selected node.
    board.m_ItemDic[9] = MakeShared<CInfiltrateItem>(9, 2);
    board.m_ItemDic[10] = MakeShared<CInfiltrateItem>(10, 0);
    board.m_ItemDic[8] = MakeShared<CInfiltrateItem>(8, 3);
    board.m_UsedSanctumDic[2] = {7};
    board.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);

    const auto hud = OpenHud();
    const auto drawer = hud->m_InfiltrateBuffInfoItem;
    drawer->GetNode()->SetActive(true);
    drawer->OnClickArrow();
    Play({"seconds 0.5"});
    // Only held items of the kinds that act in a battle, then the area's sanctum, each once.
    std::vector<int> listed;
    for (const auto& item : *drawer->ItemList()->CellData()) listed.push_back(item->m_nID);
    // Held items come first and the sanctum after them. Item 8 is held three times and still has
    // one entry.
    EXPECT_EQ(listed, (std::vector{8, 7}));
    // Each row shows its item on the board's own item slot.
    const Handle<Node> slot = drawer->GetNode()->FindByName("ItemSlot");
    ASSERT_TRUE(slot && slot->GetComponent<CUIInfiltrateItemSlot>());
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(TextOf(drawer->GetNode(), "Buffs"), GetML("HUD_INFILTRATE_BUFFS"));
    EXPECT_FALSE(drawer->GetNode()->FindByName("Empty")->IsActive());

    // Closing and opening again keeps the list of the battle.
    board.m_ItemDic.clear();
    // The held items are cleared before the drawer is closed and opened. The list must still have
    // its two entries, so it is gathered once for a battle and not at each opening.
    drawer->OnClickArrow();
    drawer->OnClickArrow();
    EXPECT_EQ(drawer->ItemList()->CellData()->size(), 2u);
    // What was put on the shared infiltrate board is taken off again, the items having been
    // cleared above.
    board.m_UsedSanctumDic.clear();
    board.m_SelectNodeTemplet = nullptr;
}

TEST_F(Hud, HoldingTheSatelliteShowsItsSkillUntilTheFingerLifts) {
    const auto hud = OpenHud();
    const Handle<Node> tip = hud->GetNode()->FindByName("SatelliteSkillTip");
    // Without the satellite's record there is nothing to show.
    hud->OnClickInfiltrateStateliteLongPress();
    EXPECT_FALSE(tip->IsActive());

    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="77" SkillType="SKT_FIRST" NameID="HUD_BOSS_RAGE"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="77" SkillLevel="1"/>)");
    // The eleventh skill is the one to be found; the tenth names another ID, so reading the wrong
    // place would not give the expected name.
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             Format(R"(<Row ID="{0}" Skill_10="5" Skill_11="77"/>)", CUIHud::SatelliteCharacterID));
    hud->OnClickInfiltrateStateliteLongPress();
    EXPECT_TRUE(tip->IsActive());
    EXPECT_EQ(TextOf(tip, "m_NameText"), GetML("HUD_BOSS_RAGE"));
    hud->OnClickInfiltrateStatelitePointerUp();
    EXPECT_FALSE(tip->IsActive());
}

TEST_F(Hud, ANewInformationLineReplacesTheOldAndStaysItsFullTime) {
    const auto hud = OpenHud();
    const auto info = hud->m_HudMessage->GetNode()->FindByName("Info");
    hud->m_HudMessage->SetMessageInfo("first");
    Play({"seconds 0.5"});
    hud->m_HudMessage->SetMessageInfo("second");
    // The second line has now stood 3.8 seconds and the first would have stood 4.3. If the first
    // line's timer were still running, it would have closed the second by now.
    Play({"seconds 3.8"});
    EXPECT_TRUE(info->IsActive());
    EXPECT_EQ(TextOf(info, "m_InfoText"), "second");
    // At 4.2 seconds the second line has had its time. The two checks together place its end
    // between 3.8 and 4.2 seconds.
    Play({"seconds 0.4"});
    EXPECT_FALSE(info->IsActive());

    hud->m_HudMessage->SetMessageWarning("careful");
    hud->m_HudMessage->SetMessageInfoGoldDungeon("Turn 3 / 10");
    // Hiding the display takes the warning and the turn line with it at once, without waiting for
    // their time to run out.
    hud->SetVisible(false);
    EXPECT_FALSE(hud->m_HudMessage->GetNode()->FindByName("Warning")->IsActive());
    EXPECT_FALSE(hud->m_HudMessage->GetNode()->FindByName("GoldTurns")->IsActive());
}

TEST_F(Hud, TheLetterboxStandsClearOfTheSafeAreaAndTheStageMarksFollowTheWaves) {
    const auto hud = OpenHud();
    const Rect safeArea = CUIRoot::SafeAreaRect;
    // The safe area is a shared value of the UI root; it is changed for the letterbox and put back
    // before the stage marks are looked at.
    CUIRoot::SafeAreaRect.y = 30;
    const auto letterbox = hud->m_HudLetterbox;
    letterbox->SetVisible(true);
    Play({"seconds 0.5"});
    // Shown, the top box stands at 0 and the bottom box is raised to 40 with the safe area at 30.
    // Hidden, the boxes lie 80 above and 40 below.
    EXPECT_EQ(letterbox->TopBoxTransform->AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(letterbox->BottomBoxTransform->AnchoredPosition(), Vec2(0, 40));
    letterbox->SetVisible(false);
    Play({"seconds 0.5"});
    EXPECT_EQ(letterbox->TopBoxTransform->AnchoredPosition(), Vec2(0, 80));
    EXPECT_EQ(letterbox->BottomBoxTransform->AnchoredPosition(), Vec2(0, -40));
    CUIRoot::SafeAreaRect = safeArea;

    // Five waves with index 2, counted from 0, so the third mark is the current one.
    hud->m_HudStage->SetPositionInfo(5, 2);
    const auto stage = hud->m_HudStage->GetNode();
    int lines = 0, marks = 0;
    for (int n = 1; n <= 5; ++n) {
        const auto mark = stage->FindByName(Format("Stage{0}", n));
        // IsActive gives a bool, which adds as 0 or 1. Five marks are joined by four lines, since
        // one end of the row has none.
        lines += mark->FindByName("m_LineList")->IsActive();
        marks += mark->FindByName("m_StageList")->IsActive();
        EXPECT_EQ(mark->FindByName("m_CurrentStageList")->IsActive(), n == 3) << n;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(marks, 5);
}

TEST_F(Hud, ADropFliesToItsCounterWhichLightsForASecond) {
    const auto hud = OpenHud();
    hud->DropItem(DROP_ITEM_TYPE::DIT_EXP, Vec3{0, 0, 0});
    const auto flying = hud->GetNode()->GetComponentsInChildren<CHudDropItem>();
    // One drop makes one flying item. It already hangs under the counter it is heading for, so the
    // target follows from the kind of item and not from the place of the drop.
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->GetNode()->Parent(), hud->GetNode()->FindByName("ExpTarget"));
    Play({"seconds 1.1"});
    // After the flight the item itself is gone and the experience counter is lit while the gold
    // one is not. Another 1.1 seconds later the light is out.
    EXPECT_TRUE(hud->GetNode()->GetComponentsInChildren<CHudDropItem>().empty());
    EXPECT_TRUE(hud->GetNode()->FindByName("ExpArrived")->IsActive());
    EXPECT_FALSE(hud->GetNode()->FindByName("GoldArrived")->IsActive());
    Play({"seconds 1.1"});
    EXPECT_FALSE(hud->GetNode()->FindByName("ExpArrived")->IsActive());
}

// Locked automatic play and speed put their settings back to manual and the slowest speed, and every lock stands in
// sight in place of its control, the skill scenes' one too although its switch is hidden.
TEST_F(Hud, LockedAutomaticPlayAndSpeedFallBackAndShowTheirLocks) {
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="BATTLE_AUTO" UnLockConditionType="TUTORIAL_CLEAR" UnLockConditionValue="900"/>
                <Row ID="2" ContentType="BATTLE_SPEED" UnLockConditionType="TUTORIAL_CLEAR" UnLockConditionValue="900"/>)");
    // Released after the lock rows are loaded and before the display opens, so that what the panel
    // asks about is judged by these rows.
    CUIContentManager::Instance().Release();
    // Automatic play and the highest speed are set first, because the fallback can only be seen if
    // the settings differ from it.
    COption::SetAutoMode(true);
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_4X);
    const auto hud = OpenHud();
    const auto shown = [&](std::string_view name) { return hud->GetNode()->FindByName(name)->IsActiveInTree(); };
    EXPECT_FALSE(COption::AutoMode());
    EXPECT_EQ(COption::GameSpeedType(), COption::GAME_SPEED_TYPE::GST_BASIC);
    EXPECT_FALSE(CHudOptionPanel::Instance()->m_TglAuto->IsInteractable());
    // These must be visible through all their parents, and the controls they stand for must not
    // be. The skill scenes have a lock on show although no row above locks them.
    for (const auto* name : {"AutoLock", "SpeedLock", "SkillScenesLock"}) EXPECT_TRUE(shown(name)) << name;
    for (const auto* name : {"SkillScenes", "Speed2X", "Speed4X"}) EXPECT_FALSE(shown(name)) << name;
    hud->SetVisible(true);
    Play({"seconds 0.5", "shot hud_locks.png"});
}

TEST_F(Hud, TheBackKeyClosesWhatIsOpenFirstAndOtherwisePauses) {
    const auto hud = OpenHud();
    hud->m_HudStatusBoard->GetNode()->SetActive(true);
    // The key reports that it was used up by closing the board. The pause does not open in the
    // same press.
    EXPECT_TRUE(hud->OnTopSubMenuBackStep());
    EXPECT_FALSE(hud->m_HudStatusBoard->GetNode()->IsActive());

    // While the chain starts, the key does nothing at all.
    hud->m_HudCP->m_bIsShowAnimation = true;
    // The order window is open and would normally be closed by the key. While the chain animation
    // runs, the press counts as handled but changes nothing.
    hud->m_HudSkillChainSetup->GetNode()->SetActive(true);
    EXPECT_TRUE(hud->OnTopSubMenuBackStep());
    Play({"seconds 0.5"});
    EXPECT_TRUE(hud->m_HudSkillChainSetup->GetNode()->IsActive());
    hud->m_HudCP->m_bIsShowAnimation = false;
    // With the animation over, the same press closes the order window. The pause must still be
    // shut, so one press never does two things.
    EXPECT_TRUE(hud->OnTopSubMenuBackStep());
    Play({"seconds 0.5"});
    EXPECT_FALSE(hud->m_HudSkillChainSetup->GetNode()->IsActive());
    EXPECT_FALSE(Ui().IsOpen<CUIPause>());

    // Nothing is left open now, so this press reaches the last choice and opens the pause.
    hud->OnTopSubMenuBackStep();
    Play({"seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen<CUIPause>());
}

TEST_F(Hud, TheChainOrderShowsTheStrikersAndATapMovesOneToAnotherPlace) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    CPlayer::Deck().CreateDeckList();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    // Each unit goes both into the scene's team and into the player's deck, under the same UID.
    // The chain order needs both: who fights and who stands in which slot.
    for (int i = 0; i < CCharacterDeck::SlotCount; ++i) {
        const auto unit = SampleUnit(101 + i, TEAM_TYPE::USER);
        scene->m_UserTeam.Add(unit.Get());
        deck->AddCharactrer(i, 101 + i, unit->CharacterData);
    }
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto setup = hud->m_HudSkillChainSetup;
    setup->Open();
    Play({"seconds 0.6", "shot hud_chain_order.png"});
    // A copy of the order, since the list is compared again after the swap.
    const std::vector<Handle<CCharacterBattle>> before = setup->Strikers();
    ASSERT_EQ(before.size(), 4u);
    EXPECT_THAT(TextOf(setup->GetNode(), "WG"), testing::MatchesRegex("WG -[0-9]+P"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(setup->GetNode()
                        ->FindByName(Format("Striker{0}", n))
                        ->FindByName("m_CharacterRectTransform")
                        ->ChildCount() > 0)
            << "striker " << n << " shows no one";

    // The button names count from 0, so MoveTo2 means the third place. Tapping the first striker
    // and choosing it exchanges the two and leaves the second one where it was.
    Play({"tap Striker1", "wait ChainSwap", "tap ChainSwap/MoveTo2", "gone ChainSwap"});
    EXPECT_EQ(setup->Strikers()[0], before[2]);
    EXPECT_EQ(setup->Strikers()[2], before[0]);
    EXPECT_EQ(setup->Strikers()[1], before[1]);
}

TEST_F(Hud, TheChainOrderIsMarkedChangedOnlyWhenMovedAndCancelKeepsItAndHandsTheTouchBack) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    CPlayer::Deck().CreateDeckList();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    for (int i = 0; i < CCharacterDeck::SlotCount; ++i) {
        // Each unit gets a character of its own, so that no two strikers are alike and a wrong
        // exchange would be noticed.
        const auto unit = SampleUnit(101 + i, TEAM_TYPE::USER, 2000001 + i);
        scene->m_UserTeam.Add(unit.Get());
        deck->AddCharactrer(i, 101 + i, unit->CharacterData);
    }
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto setup = hud->m_HudSkillChainSetup;
    const auto order = [&] { return scene->m_UserTeam.GetChainSequenceList(); };
    const std::vector<Handle<CCharacterBattle>> before = order();
    ASSERT_EQ(before.size(), 4u);
    // Opens the order window, lets the given edit happen and confirms. The waits let it slide in
    // and out; by the end it has to be closed.
    const auto confirm = [&](std::function<void()> edit) {
        setup->Open();
        Play({"seconds 0.6"});
        edit();
        setup->OnBtnOK();
        Play({"seconds 0.6"});
        EXPECT_FALSE(setup->GetNode()->IsActive());
    };

    // Set to true beforehand, so a confirmation without a change must actively clear it and not
    // merely leave it alone.
    scene->IsChangedChainSequence = true;
    confirm([] {});
    EXPECT_FALSE(scene->IsChangedChainSequence);
    EXPECT_EQ(order(), before);

    // Places count from 0, so this exchanges the first and the last. The new order has to arrive
    // in the team's own chain list, where the battle reads it.
    confirm([&] { setup->OnChangeSlot(0, 3); });
    EXPECT_TRUE(scene->IsChangedChainSequence);
    EXPECT_EQ(order()[0], before[3]);
    EXPECT_EQ(order()[3], before[0]);

    // Cancel: the order stays, the pose ends and the battle's options can be touched again.
    const std::vector<Handle<CCharacterBattle>> kept = order();
    setup->Open();
    Play({"seconds 0.6"});
    // The edit is made in the window and then dropped by the cancel, so the team's order must
    // equal the one kept before. Touch is switched off on purpose to see that cancelling gives it
    // back.
    setup->OnChangeSlot(1, 2);
    CHudOptionPanel::Instance()->SetIsTouchAble(false);
    setup->OnBtnCancel();
    Play({"seconds 0.6"});
    EXPECT_FALSE(setup->GetNode()->IsActive());
    EXPECT_TRUE(CHudOptionPanel::Instance()->IsTouchAble());
    EXPECT_EQ(order(), kept);
}

TEST_F(Hud, AChainThatCannotStartSaysWhyUnlessOnlyItsStrikersAreMissing) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    struct Case {
        int cp, members;
        const char* warning;
    };
    // 99 points are one short of a chain, and three members are one short of a team. In the last
    // case both are enough and just the strikers are missing, which has to stay silent.
    for (const Case& c : {Case{99, 4, "SYS_SKILL_CHAIN_CP_NOT_ENOUGH"},
                          Case{150, 3, "SYS_SKILL_CHAIN_MEMBER_NOT_ENOUGH"}, Case{150, 4, ""}}) {
        const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
        for (int i = 0; i < c.members; ++i) scene->m_UserTeam.Add(SampleUnit(301 + i, TEAM_TYPE::USER).Get());
        scene->m_UserTeam.SetCP(c.cp);
        const auto hud = OpenHud();
        scene->Hud = hud;
        // The button is opened and reset for each case, as every case opens the display anew with
        // a scene of its own.
        hud->m_HudCP->InitializeTutorial();
        // Empties the warning so that a line from an earlier case cannot be taken for this one's
        // answer.
        hud->m_HudMessage->SetMessageWarning("");
        hud->m_HudCP->ResetButton();
        hud->m_HudCP->OnBtnUseCP();
        // The star looks at the first character: it is zero for the empty string, and the expected
        // text is then empty instead of a lookup of an empty key.
        EXPECT_EQ(TextOf(hud->m_HudMessage->GetNode(), "m_WarningText"), *c.warning ? GetML(c.warning) : "") << c.cp;
        EXPECT_FALSE(hud->m_HudCP->m_bIsShowAnimation);
        // Closes the display and destroys the scene at once, so that the next case's scene is the
        // only one there is.
        hud->CloseUI();
        scene->GetNode()->DestroyNow();
        Step();
    }
}

TEST_F(Hud, TheFirstLessonChainsInItsFixedOrderWithoutTheOrderSetUp) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    CPlayer::Deck().CreateDeckList();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    // The slots hold the heroes ending in 1, 2, 3 and 0. The chain expected below runs 0, 3, 2, 1,
    // so it goes by who the heroes are and not by their slots.
    const std::vector<int64_t> members = {200000000001, 200000000002, 200000000003, 200000000000};
    for (int i = 0; i < CCharacterDeck::SlotCount; ++i) {
        const auto unit = SampleUnit(members[i], TEAM_TYPE::USER, 2000001 + i);
        scene->m_UserTeam.Add(unit.Get());
        deck->AddCharactrer(i, members[i], unit->CharacterData);
    }
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto cp = hud->m_HudCP;
    cp->InitializeTutorial();
    cp->SetButton(true);
    // In dungeon 1, that of the first lesson, the press starts the chain straight away. The order
    // window that would open elsewhere must stay shut.
    cp->OnBtnUseCP();
    Play({"seconds 0.6"});
    std::vector<int64_t> uids;
    for (const auto& striker : scene->m_UserTeam.GetChainSequenceList())
        uids.push_back(striker ? striker->CharacterData->UID : 0);
    EXPECT_THAT(uids, testing::ElementsAre(200000000000, 200000000003, 200000000002, 200000000001));
    EXPECT_FALSE(hud->m_HudSkillChainSetup->GetNode()->IsActive());
}

TEST_F(Hud, TheChainButtonWaitsWhileTheBurstCanStillBeCancelled) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    const auto hud = OpenHud();
    scene->Hud = hud;
    hud->SetVisible(true);
    const auto cp = hud->m_HudCP;
    const auto ap = hud->m_HudAP;
    cp->InitializeTutorial();
    cp->SetButton(true);
    // Raises the burst cards. The chain button is pressed three times from here: with the cards
    // up, with a level picked and after the cancel.
    ap->OnBtnUseBP();
    cp->OnBtnUseCP();
    EXPECT_FALSE(cp->m_bIsShowAnimation) << "the cards are up";
    // A picked level lowers nothing but the choice: the burst can still be dropped, so the chain still waits.
    ap->IsSelectingBurstLevel = false;
    // The flag for choosing is lowered by hand, as picking a level does. The chain must go by
    // whether the burst can still be cancelled and not by this flag alone.
    cp->OnBtnUseCP();
    EXPECT_FALSE(cp->m_bIsShowAnimation) << "a level is picked";
    // Dropping the burst is what frees the chain button; the same press now starts the animation.
    ap->OnBtnCancel();
    cp->OnBtnUseCP();
    EXPECT_TRUE(cp->m_bIsShowAnimation);
    // The started chain leaves the window blocked for the display; it is released here because the
    // animation is not played to its end.
    Ui().ReleaseBlockWindow(hud);
}

TEST_F(Hud, HoldingTheSatelliteButtonExplainsItsShotUntilLetGo) {
    // The satellite's shot is the eleventh skill of its character record.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2100089" Skill_11="1101"/>)");
    const auto hud = OpenHud();
    const auto tip = hud->GetNode()->FindByName("SatelliteSkillTip");
    ASSERT_TRUE(tip);
    // Only the character row is loaded here; the name expected in the tip belongs to skill 1101 of
    // the sample tables.
    hud->OnClickInfiltrateStateliteLongPress();
    Play({"seconds 0.3", "expect SatelliteSkillTip \"Cinder Slash\""});
    hud->OnClickInfiltrateStatelitePointerUp();
    EXPECT_FALSE(tip->IsActive());
}

TEST_F(Hud, TheChainCutInHidesTheDisplayForARealSecondThenHandsBack) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
    const auto hud = OpenHud();
    scene->Hud = hud;
    hud->SetVisible(true);
    // The callback writes to this local variable by reference, so the cut-in has to finish before
    // the test returns, which the 1.2 seconds played see to.
    bool ended = false;
    // Without strikers the frames stand for none.
    hud->m_HudCutIn->PlayCutIn({}, [&ended] { ended = true; });
    // Half a second in, the cut-in is on and the heads are off, but the callback has not come yet.
    // It has by 1.2 seconds, and the heads are back without a call to SetVisible.
    Play({"seconds 0.5"});
    EXPECT_TRUE(hud->m_HudCutIn->GetNode()->IsActive());
    EXPECT_FALSE(hud->HeadPanel()->GetNode()->IsActive());
    EXPECT_FALSE(hud->m_HudCutIn->GetNode()->FindByName("Frame1")->IsActive());
    EXPECT_FALSE(ended);
    Play({"seconds 0.7"});
    EXPECT_TRUE(ended);
    EXPECT_FALSE(hud->m_HudCutIn->GetNode()->IsActive());
    EXPECT_TRUE(hud->HeadPanel()->GetNode()->IsActive());
}

// A striker without art of its own borrows the common art; the frames past the strikers stay out.
TEST_F(Hud, AStrikerWithoutItsOwnCutInArtShowsTheCommonOne) {
    const auto hud = OpenHud();
    // Model 1234567 has no art of its own.
    hud->m_HudCutIn->PlayCutIn({2000001, 1234567}, {});
    Play({"seconds 0.5", "shot hud_cut_in.png"});
    for (const int n : {1, 2}) {
        // The second argument also finds inactive nodes, so a frame that failed to show is
        // reported by the assertion instead of giving an empty handle.
        const Handle<Node> frame = hud->m_HudCutIn->GetNode()->FindByName(Format("Frame{0}", n), true);
        ASSERT_TRUE(frame->IsActive()) << n;
        const Handle<RawImage> art = frame->FindByName("Art")->GetComponent<RawImage>();
        EXPECT_TRUE(art->GetNode()->IsActive()) << n;
        ASSERT_TRUE(art->GetTexture()) << n;
        // The first model has a texture of its own number. The second has none and gets the common
        // one, whose name ends in 2000000.
        EXPECT_EQ(art->GetTexture()->Name(), n == 1 ? "T_CutIn_2000001" : "T_CutIn_2000000");
    }
    EXPECT_FALSE(hud->m_HudCutIn->GetNode()->FindByName("Frame3", true)->IsActive());
    // Lets the cut-in run to its end before the display goes away.
    Play({"seconds 1"});
}

TEST_F(Hud, TheCutInBandsAreAsTallAsTheirArtAndStayApart) {
    const auto hud = OpenHud();
    hud->m_HudCutIn->GetNode()->SetActive(true);
    // Three shapes of screen, 16:9 in two sizes and 4:3 between them, because the height of the
    // bands depends on how the art scales.
    for (const glm::ivec2& size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(1920, 1080)}) {
        Display::Resize(size);
        Step();
        // Starts empty for each size, as the first band has no other above it and positions from
        // another size must not be compared.
        std::optional<Rect> above;
        for (int n = 1; n <= 4; ++n) {
            const Handle<Node> frame = hud->m_HudCutIn->GetNode()->FindByName(Format("Frame{0}", n), true);
            const Rect band = frame->GetRect()->ScreenRect();
            const Rect art = frame->FindByName("Art", true)->GetRect()->ScreenRect();
            EXPECT_NEAR(band.height, art.height, 0.5f) << size.x << "x" << size.y;
            EXPECT_GE(band.y, 0);
            EXPECT_LE(band.y + band.height, float(size.y));
            // Screen y grows upwards, so this band's top edge, y plus height, may at most touch
            // the bottom edge of the band before it.
            if (above) EXPECT_LE(band.y + band.height, above->y) << "band " << n;
            above = band;
        }
    }
    // The display's size is shared, and other tests count on 1280 by 720, the height used in the
    // check of the mission list.
    Display::Resize({1280, 720});
}

TEST_F(Hud, TheOnTurnSpotIsBareWhileNoUnitIsOnTurn) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    Play({"seconds 0.5"});
    // The search passes over inactive nodes, so hidden pictures are allowed. What may not be there
    // is an active one drawing an empty frame.
    EXPECT_THAT(hud->GetNode()->FindByName("OnTurn")->GetComponentsInChildren<Graphic>(), testing::IsEmpty());
}

TEST_F(Hud, PickingTheSecondBurstLevelDrawsTheFirstCardInAndDissolvesTheThird) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    const auto ap = hud->m_HudAP;
    ap->ShowBurstSkillCards(true);
    EXPECT_TRUE(ap->IsSelectingBurstLevel);
    Play({"seconds 0.6"});
    // Gives the picture of a card, whose alpha tells how far its part of the effect has come.
    const auto face = [&](int n) {
        return hud->GetNode()->FindByName(Format("Card{0}", n))->FindByName("Face")->GetComponent<Image>();
    };
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(face(n)->GetNode()->IsActive()) << n;

    bool done = false;
    // Levels count from 0, so 1 picks the second card. The callback comes at the end of the whole
    // effect and sets a local variable, which is why the effect is played out below.
    ap->SelectAnimation(1, Vec3{0, 0, 0}, [&done] { done = true; });
    EXPECT_TRUE(ap->IsPlayingBurstEffect);
    // Presses meanwhile are ignored.
    ap->OnBtnCancel();
    EXPECT_TRUE(ap->IsSelectingBurstLevel);
    Play({"seconds 0.5"});
    // The cards go at different times. After half a second the third has dissolved while the first
    // is still on its way into the second; after three seconds none is left.
    EXPECT_FLOAT_EQ(face(3)->GetColor().a, 0);
    EXPECT_GT(face(1)->GetColor().a, 0);
    Play({"seconds 2.5"});
    EXPECT_TRUE(done);
    EXPECT_FALSE(ap->IsPlayingBurstEffect);
    EXPECT_FLOAT_EQ(face(1)->GetColor().a, 0);
    EXPECT_FLOAT_EQ(face(2)->GetColor().a, 0);
    // Once played, no card leaves its labels or a glow over the target that is tapped next.
    for (int n = 1; n <= 3; ++n) {
        const auto card = hud->GetNode()->FindByName(Format("Card{0}", n));
        // Lists the faces, labels and glows of a card. Each is checked to be off by itself, since
        // an active but transparent part could still catch a tap.
        for (const char* part : {"Face", "Enable", "Select", "Combine", "CombineMain", "Remove", "Move"})
            EXPECT_FALSE(card->FindByName(part)->IsActive()) << n << " " << part;
    }
    // The card that flew in shows its cost again when the cards next rise.
    ap->ShowBurstSkillCards(true);
    Play({"seconds 0.6"});
    EXPECT_TRUE(hud->GetNode()->FindByName("Card1")->FindByName("Cost")->IsActiveInTree());
}

TEST_F(Hud, AnExperienceDungeonCountsTheShareOfItsEnemiesDefeated) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="3" DungeonMode="DM_EXP"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(3);
    // The last battle's enemies are not part of the share.
    scene->BattleSpwanCountList = {16, 24, 12};
    const auto hud = OpenHud();
    scene->Hud = hud;
    const auto pve = hud->m_HudPveDungeon;
    // The panel comes up by the mode when the display opens, so the dungeon and its spawn counts
    // had to be set before.
    EXPECT_TRUE(pve->GetNode()->IsActive());
    // The first two battles have 16 + 24 = 40 enemies, so 7 defeated are 7 / 40 = 17.5%. Counting
    // the last battle's 12 as well would give 7 / 52.
    pve->SetExpRewardCount(7);
    EXPECT_EQ(TextOf(pve->GetNode(), "Rate"), "17.5%");
    EXPECT_FLOAT_EQ(pve->GetNode()->FindByName("Fill")->GetComponent<Image>()->FillAmount(), 0.175f);
    EXPECT_TRUE(pve->GetNode()->FindByName("ExpNotice")->IsActive());
    // A second kill while the panel still shakes updates the texts without a second shake.
    pve->SetExpRewardCount(8);
    // 8 / 40 is a round 20, and it is still written with one decimal place.
    EXPECT_EQ(TextOf(pve->GetNode(), "Rate"), "20.0%");
    Play({"seconds 0.6"});
    // 100 kills are far more than the 40 that count, so the share is held at 100%.
    pve->SetMonsterKillCount(100);
    EXPECT_EQ(TextOf(pve->GetNode(), "Rate"), "100.0%");
}

// The count says the shots left; the gauge is empty without shots even while the cool-down still counts, full when
// ready, and otherwise the share of the cool-down already waited.
TEST_F(Hud, TheSatelliteGaugeFillsWithTheCoolDownWaitedAndEmptiesWithoutShots) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="IRREGULAR_SATELLITE_COOLTIME" ValueString="4"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->SatelliteDungeonData = MakeShared<CInfiltrateSatelliteDungeonData>();
    const auto hud = OpenHud();
    const auto gauge = hud->GetNode()->FindByName("SatelliteButton")->FindByName("Ready")->GetComponent<Image>();
    struct Case {
        int have, used, remain;
        const char *count, *coolDown;
        float fill;
    };
    // Shots left are those held less those used. The first case has none left, so gauge and
    // cool-down text are empty despite 3 turns to wait. The third has waited 3 of 4 turns, 0.75.
    // The last has a shot but has waited none, so its gauge is empty and the 4 is shown.
    for (const Case& c : {Case{2, 2, 3, "0", "", 0.f}, Case{2, 1, 0, "1", "", 1.f}, Case{3, 1, 1, "2", "1", 0.75f},
                          Case{1, 0, 4, "1", "4", 0.f}}) {
        SCOPED_TRACE(c.fill);
        scene->SatelliteDungeonData->HaveCount = c.have;
        scene->SatelliteDungeonData->UseCount = c.used;
        scene->SatelliteDungeonData->RemainCoolTime = c.remain;
        hud->UpdateInfiltrateSatelliteUI();
        // The gauge is read after a short play, so the new value has had its time to appear.
        Play({"seconds 0.2"});
        EXPECT_EQ(TextOf(hud->GetNode(), "SatelliteCount"), c.count);
        EXPECT_EQ(TextOf(hud->GetNode(), "CoolTime"), c.coolDown);
        EXPECT_FLOAT_EQ(gauge->FillAmount(), c.fill);
    }
}

// The first refusal that holds is said at the top, and nothing is used up.
TEST_F(Hud, ASatelliteStrikeIsRefusedWhenAllAreUsedOutsideTheCommandOrInItsCooldown) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_IRREGULAR_INFILTRATE"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const Shared<CStateBattle> battle = EnterBattle(scene, 9);
    scene->SatelliteDungeonData = MakeShared<CInfiltrateSatelliteDungeonData>();
    CInfiltrateSatelliteDungeonData& satellite = *scene->SatelliteDungeonData;
    satellite.HaveCount = 2;
    struct Case {
        int used;
        CStateBattle::SUB_STATE subState;
        int coolTime;
        const char* refusal;
    };
    using enum CStateBattle::SUB_STATE;
    // The second case is refused on all three counts and still gets the words for having no shots
    // left, so that reason is looked at first. The two cases after it have a shot and fail on one
    // count each.
    for (const Case test :
         {Case{2, COMMAND, 0, "SYS_IRR_INFILTREATE_30"}, Case{2, TURN, 1, "SYS_IRR_INFILTREATE_30"},
          Case{1, TURN, 0, "SYS_IRR_INFILTREATE_31"}, Case{0, COMMAND, 1, "SYS_IRR_INFILTREATE_32"}}) {
        SCOPED_TRACE(test.refusal);
        satellite.UseCount = test.used;
        satellite.RemainCoolTime = test.coolTime;
        battle->CurSubState = test.subState;
        scene->InfiltrateSatelliteAttack();
        // A refusal may not cost a shot, hold the turn or mark the strike as under way, so each of
        // the three is checked against its value before.
        EXPECT_EQ(satellite.UseCount, test.used);
        EXPECT_EQ(battle->CurSubState, test.subState) << "the turn is not held";
        EXPECT_FALSE(scene->IsUseInfiltrateSatelliteAttack);
        Play({"wait CUIMessageBox/m_SimpleText", "expect CUIMessageBox/m_SimpleText \"" + GetML(test.refusal) + "\""});
        // Outlasts the toast, so the next case waits for its own message.
        Play({"seconds 2.5"});
    }
}

// The chase's time is looked at once a second; when it is up the player is sent out only if the fight still runs, and
// the watch ends either way: a battle that comes back to its fight starts a watch of its own.
TEST_F(Hud, AChaseWhoseTimeIsUpSendsThePlayerOutOnlyWhileTheFightRuns) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_IRREGULAR_CHASE"/>)");
    // In the first pass the scene stands in the result state when the time runs out, in the second
    // still in the fight.
    for (const bool fighting : {false, true}) {
        SCOPED_TRACE(fighting);
        const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
        const Handle<CStateMachine> machine = Node::Create("Machine")->AddComponent<CStateMachine>();
        // Bare states of those kinds, so that entering the fight starts no second watch.
        const auto fight = MakeShared<CState>(BATTLE_STATE::BATTLE, machine);
        const auto result = MakeShared<CState>(BATTLE_STATE::RESULT, machine);
        scene->m_StateMachine = machine;
        machine->ChangeState(fighting ? fight : result);
        scene->Hud = OpenHud();
        // The chase's start is recorded first, because the watch measures the time limit from it.
        CDataManager::IrregularData()->StartChaseBattle();
        scene->StartChaseTimeLimit();
        Play({"seconds 3", "gone CUIMessageBox"});  // the time still runs

        // The server's clock is moved 11 minutes ahead instead of waiting. The watch looks once a
        // second, so the 1.5 seconds played afterwards contain at least one look.
        CPlayer::SetServerTime(CPlayer::ServerTime_RealTime() + TimeSpan::FromMinutes(11));
        if (!fighting) {
            Play({"seconds 1.5"});
            // If the watch had merely skipped its turn in the result state, it would now find the
            // fight running and send the player out. No message may come.
            machine->ChangeState(fight);  // too late: the watch has ended
        }
        Play({"seconds 1.5"});
        if (fighting)
            Play({"expect CUIMessageBox \"" + GetML("SYS_IRR_CHASE_48") + "\""});
        else
            Play({"gone CUIMessageBox"});
        scene->GetNode()->Destroy();
        machine->GetNode()->Destroy();
        Step();
    }
}

// While the burst is locked an affordable burst shows no button and no glow, only the lock with a grey count; the
// first lesson's dungeon opens it, and an unaffordable burst stays grey without a button either way.
TEST_F(Hud, ALockedBurstShowsOnlyItsLockUntilTheFirstLessonOpensIt) {
    LoadRows(
        TEMPLET_TYPE::ContentLockTemplet,
        R"(<Row ID="1" ContentType="BATTLE_BURST" UnLockConditionType="TUTORIAL_CLEAR" UnLockConditionValue="900"/>)");
    CUIContentManager::Instance().Release();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const auto hud = OpenHud();
    const auto ap = hud->m_HudAP;
    const auto panel = ap->GetNode();
    const auto apColour = [&] { return panel->FindByName("AP")->GetComponent<Text>()->GetColor(); };
    struct Case {
        bool lessonOpened, affordable, button;
        uint32_t colour;
    };
    // The locked case comes first, because the lesson's opening is not taken back within the test.
    // The other two run with the burst open and differ in whether it can be paid.
    for (const Case& c :
         {Case{false, true, false, 0xA0A0A0}, Case{true, true, true, 0xFFF08F}, Case{true, false, false, 0xA0A0A0}}) {
        SCOPED_TRACE(testing::Message() << c.lessonOpened << c.affordable);
        // The first lesson's way of opening the burst; it acts on the panel and leaves the lock
        // row loaded above as it is.
        if (c.lessonOpened) ap->InitializeTutorial();
        ap->SetButton(c.affordable, 40, 100);
        EXPECT_EQ(panel->FindByName("Lock")->IsActive(), !c.lessonOpened);
        EXPECT_EQ(panel->FindByName("Burst")->IsActive(), c.button);
        EXPECT_EQ(panel->FindByName("Ready")->IsActive(), c.button);
        EXPECT_EQ(apColour(), Color::FromRgb(c.colour));
        // The number of points is shown in each case, so the lock takes away the button and the
        // glow but not the information.
        EXPECT_EQ(TextOf(panel, "AP"), "40");
    }
}

// Each member brings the points of its element's count in the team: two water members bring the second entry, a
// lone fire member the first, and an empty place shows no slot.
TEST_F(Hud, TheChainPointTooltipGivesEachMemberThePointsOfItsElementsCount) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="501" Element="CET_WATER"/> <Row ID="502" Element="CET_WATER"/>
                                                 <Row ID="503" Element="CET_FIRE"/>)");
    // The list is read by how many members share an element: one gives 10, two give 12, and so on
    // up to four.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="CHARGE_CP" ValueString="10,12,15,20"/>)");
    CPlayer::Deck().CreateDeckList();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    // Slot 2 is left empty. Slots 0 and 3 hold the two water members, which are not neighbours, so
    // the count has to run over the whole team.
    for (const auto& [slot, id] : {std::pair{0, 501}, std::pair{1, 503}, std::pair{3, 502}})
        deck->AddCharactrer(slot, id, MakeShared<CCharacterData>(CharacterSetup{.UID = id, .ID = id}));
    const auto hud = OpenHud();
    hud->m_HudCP->OnBtnOpenToolTip();
    const auto tip = hud->m_HudCP->GetNode()->FindByName("ToolTip");
    EXPECT_EQ(TextOf(tip, "Tip2"), GetML("SYS_CP_TOOL_TIP_CONTENT", 2, 12));
    const auto slot = [&](int n) { return tip->FindByName(Format("Slot{0}", n)); };
    const auto pointsOf = [&](int n) { return slot(n)->GetComponentsInChildren<Text>().front()->GetText(); };
    // Slots count from 0 in the deck and from 1 in the tooltip. Both water members show the 12 for
    // a pair, the lone fire member the 10, and the empty deck slot 2 hides Slot3.
    EXPECT_EQ(pointsOf(1), "CP  <color=#f1f1f1>12</color>");
    EXPECT_EQ(pointsOf(2), "CP  <color=#f1f1f1>10</color>");
    EXPECT_FALSE(slot(3)->IsActive());
    EXPECT_EQ(pointsOf(4), "CP  <color=#f1f1f1>12</color>");
}

// A unit whose action point a buff moves comes to the front, enlarged while it slides, and shrinks back after.
TEST_F(Hud, AJumpingIconComesToTheFrontEnlargedAndShrinksBackWhereItLands) {
    OpenHud();
    const auto first = SampleUnit(101, TEAM_TYPE::USER), other = SampleUnit(102, TEAM_TYPE::ENEMY);
    auto* bar = CHudTurnSequencePanel::Instance();
    bar->Initialize();
    // The one drawn behind jumps.
    const bool firstBehind =
        bar->FindIcon(first->UID())->GetNode()->SiblingIndex() < bar->FindIcon(other->UID())->GetNode()->SiblingIndex();
    // Which icon lies behind is looked up and not assumed. Taking that one makes the check for
    // coming to the front mean something.
    CCharacterBattle* jumper = (firstBehind ? first : other).Get();
    const auto icon = bar->FindIcon(jumper->UID());
    const auto behind = bar->FindIcon((firstBehind ? other : first)->UID())->GetNode();
    // The points are set first and the jump then slides the icon to their place: a quarter of the
    // full gauge ends at a quarter of the bar's width.
    jumper->SetActionPointDirect(CCommonDefine::MAX_ACTION_POINT() / 4);
    bar->JumpIcon(jumper);
    EXPECT_GT(icon->GetNode()->SiblingIndex(), behind->SiblingIndex());
    // The icon grows at once to 1.6 and the slide takes it back to 1, so both sizes are checked,
    // before and after the time is played.
    EXPECT_FLOAT_EQ(icon->GetNode()->LocalScale().x, 1.6f);
    Play({"seconds 0.5"});
    EXPECT_FLOAT_EQ(icon->GetNode()->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(icon->GetRect()->AnchoredPosition().x,
                    RectTransform::Of(bar->GetNode()->FindByName("Sequence"))->Width() / 4);
}

// The unit on turn shows its HP, a score boss its damage against the most it can take, and a world boss nothing.
TEST_F(Hud, TheTurnInfoShowsHPOrABossesDamageAndHidesBothForAWorldBoss) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="4" DungeonMode="DM_NORMAL"/> <Row ID="5" DungeonMode="DM_WORLD_BOSS"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    OpenHud();
    auto* bar = CHudTurnSequencePanel::Instance();
    const auto hero = SampleUnit(101, TEAM_TYPE::USER);
    const Handle<CCharacterBattle> boss = Node::Create("Boss")->AddComponent<CCharacterBattle>();
    CCustomBossLevelTemplet level;
    level.MaxDamage = 2000000;
    level.BaseLevel = 1;
    // The boss's maximum comes from this level record and its damage so far from m_TotalDamage,
    // which gives the 12,500/2,000,000 expected below.
    const auto bossData = MakeShared<CCustomBossData>(2000001, &level);
    bossData->m_TotalDamage = 12500;
    boss->Initialize(bossData, TEAM_TYPE::ENEMY, 1, true);
    const auto hp = bar->GetNode()->FindByName("HP");
    struct Case {
        int dungeon;
        const CCharacterBattle* unit;
        std::string text;  // empty when hidden
    };
    // The hero's text is built from its own HP, so it does not depend on the sample's values. The
    // same boss is then shown in two dungeons, and the world boss mode alone hides the line.
    for (const Case& c : {Case{4, hero.Get(),
                               Format("{0}/{1}", CExtension::ToCurrency(hero->HP()),
                                      CExtension::ToCurrency(hero->CharacterData->MaxHP()))},
                          Case{4, boss.Get(), "12,500/2,000,000"}, Case{5, boss.Get(), ""}}) {
        SCOPED_TRACE(c.text);
        // The mode is read from the scene when the info is set, so the dungeon has to be exchanged
        // before SetCharInfo.
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        bar->SetCharInfo(c.unit);
        EXPECT_EQ(hp->IsActive(), !c.text.empty());
        if (!c.text.empty()) EXPECT_EQ(TextOf(bar->GetNode(), "HP"), c.text);
    }
}

// While a lesson runs the battle pauses only at the lesson's battle-start step; outside a lesson the pause opens.
TEST_F(Hud, ALessonUnderWayKeepsThePauseShutOutsideItsBattleStartStep) {
    OpenHud();
    auto* options = CHudOptionPanel::Instance();
    // No lesson step is set, so the running lesson is not at its battle start and the press has to
    // be ignored. The second press, with the lesson over, shows that the button itself works.
    CTutorialManager::Instance().IsTutorial = true;
    options->OnBtnPause();
    Play({"seconds 0.3"});
    EXPECT_FALSE(Ui().IsOpen<CUIPause>());
    CTutorialManager::Instance().IsTutorial = false;
    options->OnBtnPause();
    Play({"seconds 0.3"});
    EXPECT_TRUE(Ui().IsOpen<CUIPause>());
}

// Going to the background closes the dark screen of a repeat run, so that the player comes back to the pause.
TEST_F(Hud, GoingToTheBackgroundLeavesThePauseOpenInPlaceOfThePowerSavingScreen) {
    OpenHud();
    Ui().GetUI<CUIPowerSavingMode>()->Open();
    Play({"seconds 0.5"});
    ASSERT_TRUE(Ui().IsOpen<CUIPowerSavingMode>());
    // Pausing and resuming the engine stands for the app going to the background and coming back.
    // Both happen without a step between, so the switch to the pause has to survive that.
    Engine::Current().SetPaused(true);
    Engine::Current().SetPaused(false);
    Play({"seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIPowerSavingMode>());
    EXPECT_TRUE(Ui().IsOpen<CUIPause>());
}

// A monad gate battle on a cube node warns in its own words, shown as written; on any other node the gate's question.
TEST_F(Hud, GivingUpAMonadGateCubeBattleWarnsInItsOwnWords) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_MONAD_BATTLE_1"/>)");
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    // The node keeps a pointer to this local record. Changing its type in the loop is therefore
    // enough to change the question, and the gate has to forget the node before the record goes.
    CMonadGateNodeStageTemplet stage;
    const auto node = MakeShared<CMonadGateNodeData>(2, 1);
    node->m_stageTemplet = &stage;
    monad->SetLastBattleNode(node);
    for (const auto& [type, message] :
         {std::pair{MONAD_GATE_NODE_TYPE::MGNT_CUBE, std::string("(임시)포기하면 경험치 못받고 넘어감")},
          std::pair{MONAD_GATE_NODE_TYPE::MGNT_BATTLE, GetML("SYS_POPUP_MONAD_GATE_BATTLE_GIVEUP_MSG")}}) {
        stage.NodeType = type;
        EXPECT_EQ(CUIPause::GiveUpMessage(), message);
    }
    // The last battle is cleared while `stage` still exists; afterwards the shared gate data would
    // point to a record that is gone.
    monad->ClearLastBattle();
}

namespace {

TEST_F(Hud, TheDecksSkillTipGivesItsLevelsTheRoomUnderItsSummary) {
    const auto hud = OpenHud();
    hud->SetVisible(true);
    auto* deck = CHudSkillDeckPanel::Instance();
    for (const auto& button : deck->SkillButtons()) button->InitializeCustomBuff("Skill_PVP_Penalty", 4, 1);
    deck->SetVisibleSkillButtons(true);
    // A temporary character gives the skill an owner without touching the player's inventory. It
    // has to live as long as the skill, which is given its plain pointer.
    const Shared<CCharacterData> hero = CCharacterInventory::CreateTempCharacterData(2000001);
    const auto skill = MakeShared<CSkill>();
    // The ID goes in before Initialize, which is given just the owner and the level and so has to
    // know already which skill to read.
    skill->SetID(1102);
    skill->Initialize(hero.Get(), 2);
    // As a long press on a skill button opens it.
    const Handle<Node> node = deck->GetNode()->FindByName("SkillTip");
    const auto tip = node->GetComponent<CUISkillToolTip>();
    node->SetActive(true);
    // The tip is opened by hand here and not through the deck, so the alpha that the deck would
    // bring up has to be set as well.
    node->GetComponent<CanvasGroup>()->SetAlpha(1);
    tip->SetData(skill, false);
    RectTransform::Of(node)->SetAnchoredPosition({0, 120});
    Play({"seconds 0.3", "shot hud_skill_tip.png"});

    const float height = RectTransform::Of(node)->Height();
    const float summary = RectTransform::Of(node->FindByName("Summary"))->Height();
    // Makes sure that some room is left below the summary; otherwise the height expected next
    // would be zero or negative.
    ASSERT_LT(summary, height);
    // The level list takes what the summary leaves, but no more than MAX_HEIGHT_ADDITIONAL_INFO,
    // so a short summary does not make it endless.
    EXPECT_FLOAT_EQ(RectTransform::Of(node->FindByName("Levels"))->Height(),
                    std::min(height - summary, CUISkillToolTip::MAX_HEIGHT_ADDITIONAL_INFO));
    EXPECT_TRUE(node->FindByName("EnchantLevels")->IsActiveInTree());
}

}  // namespace

namespace {

TEST_F(Hud, ASkillTipOpensItsBuffListTowardsTheMiddleOfTheScreen) {
    const auto tip = Make<CUISkillToolTip>("CUISkillToolTip");
    const Handle<Node> canvas = tip->GetComponentInParent<Canvas>()->GetNode();
    for (const float x : {300.f, -300.f}) {
        // The place is given in the canvas's own units and turned into a world position, so that
        // 300 means right of the middle whatever the scale of the screen.
        tip->GetNode()->SetPosition(canvas->TransformPoint(Vec3{x, 0, 0}));
        tip->SetDataCustomBuff("Skill_PVP_Penalty", "Long match", "Damage dealt rises each turn.", 0, 0, false);
        const Handle<RectTransform> buffs = tip->m_BuffToolTipTransform;
        ASSERT_TRUE(buffs);
        // A tip on the right hangs its buff list on its left edge, anchor 0, moved a further 155
        // to the left. One on the left uses the right edge, anchor 1, and +155. Either way the
        // list opens towards the middle.
        EXPECT_EQ(buffs->AnchorMin(), Vec2(x > 0 ? 0 : 1, 0)) << x;
        EXPECT_EQ(buffs->AnchorMax(), Vec2(x > 0 ? 0 : 1, 0)) << x;
        EXPECT_EQ(buffs->AnchoredPosition(), Vec2(x > 0 ? -155 : 155, 0)) << x;
    }
}

TEST_F(Hud, ATipOfSomethingThatIsNoSkillIsAsTallAsItsSummary) {
    // As the arena's gauges explain the penalty of a long match.
    const auto tip = Make<CUISkillToolTip>("CUISkillToolTip");
    const Handle<Node> node = tip->GetNode();
    tip->SetDataCustomBuff("Skill_PVP_Penalty", "Long match", "Damage dealt rises each turn after the tenth.", 1, 0,
                           true);
    Play({"seconds 0.3", "shot hud_penalty_tip.png"});
    // A custom buff has no skill levels, so that part is off and takes no room: the tip's height
    // must equal that of the summary.
    EXPECT_FALSE(node->FindByName("Levels")->IsActive());
    EXPECT_FLOAT_EQ(RectTransform::Of(node)->Height(), RectTransform::Of(node->FindByName("Summary"))->Height());
    // An upper limit as well, because tip and summary could be equal and still both be stretched.
    EXPECT_LT(RectTransform::Of(node)->Height(), 200);
}

}  // namespace
