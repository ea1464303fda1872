/*
 * Builds node trees from XML templates and checks how attributes, slots, handlers and references
 * end up in reflected fields. The probe types list their fields with REFLECT, and the templates
 * refer to them by those names. Files come from a source in memory that a test mounts and that is
 * dropped when the fixture goes. Instantiate and Scenes::Load create nodes, while Template::Check
 * just reports errors, text keys and assets.
 */
#include "engine/template/template.h"

#include "engine/template/clone.h"
#include "engine/template/scenes.h"
#include "engine/template/template_element.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

REFLECT_ENUM(ProbeSide, int, LEFT, RIGHT)

struct ProbeKnob : Behaviour {
    int m_Size = 0;
    // Marked Optional below, so a knob may leave it unbound; a plain handle such as the panel's
    // m_Main must be bound.
    Handle<Node> m_Target;
    // Templates fill it through the attribute "turn", without the "On".
    HandlerList OnTurn;
    REFLECT(ProbeKnob, m_Size, Optional(m_Target), OnTurn)
};

// Adds nothing of its own; it shows that a derived class can fill a handle to its base and still
// has the base's fields.
struct ProbeBigKnob : ProbeKnob {
    REFLECT(ProbeBigKnob)
};

// Plain data rather than a component: it lives inside a panel's field and cannot be the class of a
// node.
struct ProbeTab {
    Handle<ProbeKnob> Knob;
    std::vector<int> Costs;
    REFLECT(ProbeTab, Knob, Costs)
};

struct ProbePanel : Behaviour {
    Handle<ProbeKnob> m_Main;
    std::vector<Handle<ProbeKnob>> m_Knobs;
    // Has room for one node, so a repeat of two must be reported.
    std::array<Handle<Node>, 1> m_Only;
    std::map<ProbeSide, Handle<Node>> m_Sides;
    std::vector<ProbeTab> m_Tabs;
    Asset<Template> m_Cell;
    std::vector<int> Picks;
    // Records whether m_Main was already bound when the created hook ran.
    bool WasBoundAtCreation = false;

    void OnCreated() override { WasBoundAtCreation = bool(m_Main); }
    void Pick(int index) { Picks.push_back(index); }
    Routine PickLater() {
        co_await NextFrame();
        Pick(-1);
    }

    // Pick and PickLater are listed beside the fields so that templates can name them as handlers,
    // one with an argument and one as a routine without. Picks and WasBoundAtCreation are absent;
    // the panel's own methods write them.
    REFLECT(ProbePanel, m_Main, m_Knobs, m_Only, m_Sides, m_Tabs, m_Cell, Pick, PickLater)
};

struct ProbeKeeper : Behaviour {
    void OnCreated() override { GetNode()->KeepAcrossScenes(); }
    REFLECT(ProbeKeeper)
};

// Makes <Dial> an element that templates can use. Attributes not taken here, such as size or
// target, are matched against the component's fields, and one that fits nowhere is an error.
const TemplateTag DialTag("Dial", [](TemplateElement& element) {
    // Given in turns and stored in degrees: turns="2" makes a size of 720, and without the
    // attribute it is 360.
    element.AddComponent<ProbeKnob>()->m_Size = element.Take("turns", 1) * 360;
    if (const auto key = element.Take("caption")) element.NoteTextKey(*key);
});

// In a repeat, {item} is the word from the list, {i} counts from 0 and {n} from 1, so RIGHT gets
// the index 1 and the x position 2. Both copies contain a "Deep", and each knob has to find the
// one beside it. The empty brackets of m_Tabs[] append an entry. A node without a name is called
// after its field, which is how Knob can refer to m_Main.
constexpr const char* PanelXml = R"x(
<ProbePanel cell="Other">
  <Dial field="m_Main" class="ProbeBigKnob" turns="2" target="Deep" turn="Pick(7); PickLater"/>
  <Node repeat="LEFT,RIGHT" field="m_Sides[{item}]" position="{n} 0 0">
    <ProbeKnob field="m_Knobs" size="{i}" m_Target="Deep" turn="Pick({i})"/>
    <Node name="Deep" active="false"/>
  </Node>
  <Set field="m_Tabs[]" Knob="m_Main"><Set field="Costs" value="3, 4"/></Set>
</ProbePanel>)x";

// Gives the tree as text, children in brackets after their parent: "a(b c)". A node without
// children is just its name.
std::string Outline(Handle<Node> node) {
    std::string text;
    for (const Handle<Node>& child : node->Children()) text += (text.empty() ? "" : " ") + Outline(child);
    return text.empty() ? node->Name() : node->Name() + "(" + text + ")";
}

class TemplateTest : public EngineTest {
protected:
    ~TemplateTest() override { Assets::Reset(); }

    static void Mount(std::map<std::string, std::string> files) {
        // The source's name is what Unmount needs later to take these files away again.
        Assets::Mount(AssetSource::FromMemory("test", std::move(files)));
    }
};

TEST_F(TemplateTest, FieldsAndHandlersAreBoundBeforeCreation) {
    const auto panel = Template("Panel.xml", PanelXml).Instantiate()->GetComponent<ProbePanel>();
    EXPECT_EQ(Outline(panel->GetNode()), "Panel(m_Main m_Sides(m_Knobs Deep) m_Sides(m_Knobs Deep))");
    EXPECT_TRUE(panel->WasBoundAtCreation);
    EXPECT_EQ(panel->m_Main.As<ProbeBigKnob>()->m_Size, 720);
    // Nothing is mounted here, so the reference keeps its name without the asset being there.
    EXPECT_EQ(panel->m_Cell.Name(), "Other");
    EXPECT_EQ(panel->m_Tabs.at(0).Knob, panel->m_Main);
    EXPECT_THAT(panel->m_Tabs.at(0).Costs, ElementsAre(3, 4));

    const Handle<Node> right = panel->m_Sides.at(ProbeSide::RIGHT);
    EXPECT_EQ(right->LocalPosition().x, 2);
    EXPECT_EQ(panel->m_Knobs.at(1)->m_Target, right->Child(1));
    EXPECT_FALSE(right->Child(1)->IsActive());

    panel->m_Main->OnTurn.Invoke();
    panel->m_Knobs.at(1)->OnTurn.Invoke();
    Step(2);
    // The dial calls Pick(7) at once but PickLater waits a frame, so the second knob's 1 comes
    // before the -1.
    EXPECT_THAT(panel->Picks, ElementsAre(7, 1, -1));
}

TEST_F(TemplateTest, BaseTemplatesTakeParametersSlotsAndOverrides) {
    Mount({{"Badge.xml", "<Node><Slot><Node name='Dot'/></Slot></Node>"},
           {"Frame.xml", R"(<Node class="ProbeKnob" size="1" target="{aim}">
              <Param name="aim"/> <Param name="title"/>
              <Badge/> <Node name="{title}" if="{title}"/> <Node name="Body"><Slot/></Node>
              <Node name="Foot"><Slot name="foot"/></Node> <Node name="Shade"/></Node>)"},
           {"Sheet.xml", "<Frame title='Title'><Node name='Inner'><Slot/></Node></Frame>"},
           {"Shop.xml", R"(<Sheet class="ProbeBigKnob" size="5">
              <Badge><Node name="Star"/></Badge> <Node name="Buy" slot="foot"/>
              <Override target="Shade" remove="true"/> <Override target="Body/Inner" active="false"/></Sheet>)"}});

    // Without a title the node that depends on it is left out, and an empty target is accepted
    // because the field is optional. Badge keeps the default content of its slot.
    EXPECT_EQ(Outline(Instantiate("Frame")), "Frame(Badge(Dot) Body Foot Shade)");
    const Handle<Node> shop = Instantiate("Shop");
    // The star replaces the default dot. Shop's own content goes into the slot that Sheet opens
    // inside "Inner", while "Buy" passes through Sheet to the foot slot of Frame. "Shade" has been
    // removed by the override.
    EXPECT_EQ(Outline(shop), "Shop(Badge(Dot) Title Body(Inner(Badge(Star))) Foot(Buy))");
    EXPECT_FALSE(shop->FindByName("Inner")->IsActive());
    // A class given further out replaces the one on the base's root instead of adding a second
    // component, and its size of 5 wins over the base's 1.
    ASSERT_EQ(shop->GetComponents<ProbeKnob>().size(), 1u);
    EXPECT_EQ(shop->GetComponent<ProbeBigKnob>()->m_Size, 5);
}

TEST_F(TemplateTest, BuiltTemplatesAndTheirBasesOutlastSweepsUntilTheirSourceGoes) {
    Mount({{"Badge.xml", "<Node><Node name='Dot'/></Node>"},
           {"Card.xml", "<Node><Badge/></Node>"},
           {"Spare.xml", "<Node/>"},
           {"Town.xml", "<Scene><Card/></Scene>"}});
    Instantiate("Card");
    const auto town = Scenes::Load("Town");
    ASSERT_TRUE(RunUntil([&] { return town->IsDone(); }));
    // Finding a template loads it if need be, even "Spare", which nothing builds. The shared
    // pointer is gone at the end of the expression, so watching keeps nothing alive.
    const auto watch = [](const char* name) { return std::weak_ptr<Template>(Assets::Find<Template>(name).Share()); };
    const std::weak_ptr<Template> card = watch("Card"), badge = watch("Badge"), spare = watch("Spare"),
                                  scene = watch("Town");

    Assets::UnloadUnused();
    EXPECT_FALSE(card.expired()) << "built";
    EXPECT_FALSE(badge.expired()) << "the base of one built";
    EXPECT_TRUE(spare.expired()) << "never built";
    EXPECT_TRUE(scene.expired()) << "a scene is its own";
    // The same object, not one loaded afresh under the same name.
    EXPECT_EQ(Assets::Find<Template>("Card").Get(), card.lock().get());
    EXPECT_EQ(Outline(Instantiate("Card")), "Card(Badge(Dot))");

    Assets::Unmount("test");
    // Having been built protects a template only while its source is mounted; the next sweep then
    // takes it and its base.
    Assets::UnloadUnused();
    EXPECT_TRUE(card.expired());
    EXPECT_TRUE(badge.expired());
}

TEST_F(TemplateTest, EachMistakeIsReportedWithItsFileAndLine) {
    // Ping and Pong are each based on the other; the loop has to end in an error rather than in
    // endless loading.
    Mount({{"Plain.xml", "<Node/>"}, {"Ping.xml", "<Pong/>"}, {"Pong.xml", "<Ping/>"}});
    const std::pair<std::string, const char*> cases[] = {
        {"<Node", "T.xml:2: "},
        {"<Nod/>", "T.xml:2: Unknown element <Nod>"},
        {"<Node class='Nope'/>", "T.xml:2: Unknown class Nope"},
        {"<Node class='ProbeTab'/>", "not a component"},
        {"<Dial\n colour='1'/>", "T.xml:3: Unknown attribute or field \"colour\""},
        {"<Dial size='big'/>", "\"big\" is not a valid int"},
        {"<Dial size='1' size='2'/>", "given twice"},
        {"<Dial target='Nowhere'/>", "no node \"Nowhere\""},
        {"<Dial target='../..'/>", "no node"},
        {"<Dial turn='Nope'/>", "Unknown handler"},
        {"<Dial turn='Pick'/>", "needs an argument"},
        {"<Dial turn='PickLater(1)'/>", "takes no argument"},
        {"<Node field='m_Nope'/>", "Unknown field"},
        {"<Dial field='m_Main'/>", "bound twice"},
        {"<Node field='m_Knobs'/>", "has no ProbeKnob"},
        {"<Node field='m_Only' repeat='2'/>", "holds only 1"},
        {"<Node field='m_Sides[UP]'/>", "[UP] is not"},
        {"<Node field='m_Knobs[99999999999]'/>", "is not an index"},
        {"<ProbePanel/>", "T.xml:2: ProbePanel.m_Main is not bound"},
        {"<Node repeat='lots'/>", "neither a count nor a list"},
        {"<Set field='m_Tabs[0]' Price='1'/>", "\"Price\""},
        {"<Plain><Override target='X'/></Plain>", "no \"X\" to override"},
        {"<Plain><Node slot='x'/></Plain>", "no slot \"x\""},
        {"<Ping/>", "Unknown element <Ping>"},
    };
    for (const auto& [line, error] : cases) {
        const std::string xml = "<ProbePanel><Dial field='m_Main'/>\n" + line + "</ProbePanel>";
        EXPECT_THAT(Template::Check("T.xml", xml).Errors, ElementsAre(HasSubstr(error))) << line;
    }
    // Checking so many templates must not leave a single node behind.
    EXPECT_TRUE(Node::Roots().empty());

    // Building is more lenient than checking: the unknown element becomes a plain node, the rest
    // is still made, and one error is reported.
    EXPECT_EQ(Outline(Template("T.xml", "<Node><Nod/><Dial/></Node>").Instantiate()), "T(Nod Dial)");
    EXPECT_EQ(TakeError("T.xml:1"), 1);
}

TEST_F(TemplateTest, NoClassBindsAFieldByTheNameOfANodeWrittenInsideIt) {
    // Each template with a part of the error it must give, or an empty text if it must give none.
    // Naming a node written inside the element is an error for a class, whereas a tag like Dial, a
    // sibling, "." and binding from within by field are accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"<ProbePanel m_Main='Knob'>\n<Dial name='Knob'/></ProbePanel>",
         "T.xml:1: m_Main=\"Knob\" on the root binds a node by its name"},
        {"<ProbePanel m_Knobs='A, B'>\n<ProbeKnob name='A'/><ProbeKnob name='B'/></ProbePanel>", "m_Knobs=\"A, B\""},
        {"<ProbePanel>\n<Dial name='Knob' field='m_Main'/></ProbePanel>", ""},
        {"<ProbeKnob m_Target='.'/>", ""},
        {"<Dial target='Deep'>\n<Node name='Deep'/></Dial>", ""},
        {"<ProbePanel>\n<Dial field='m_Main'/><Node><ProbeKnob\nm_Target='Inner/Deep'><Node name='Inner'><Node "
         "name='Deep'/></Node></ProbeKnob></Node></ProbePanel>",
         "T.xml:3: m_Target=\"Inner/Deep\" on <ProbeKnob> binds a node by its name"},
        {"<ProbePanel>\n<Dial field='m_Main'/><ProbeKnob><Node name='Deep' field='m_Target'/></ProbeKnob></ProbePanel>",
         ""},
        {"<ProbePanel>\n<Dial field='m_Main'/><ProbeKnob m_Target='Deep'/><Node name='Deep'/></ProbePanel>", ""},
    };
    for (const auto& [xml, error] : cases) {
        const std::vector<std::string> errors = Template::Check("T.xml", xml).Errors;
        // True when the expected text is not empty.
        if (*error)
            EXPECT_THAT(errors, Contains(HasSubstr(error))) << xml;
        else
            EXPECT_THAT(errors, IsEmpty()) << xml;
    }
}

TEST_F(TemplateTest, CheckingListsTextKeysAndAssets) {
    const TemplateReport report =
        Template::Check("T.xml", "<ProbePanel cell='Cell'>\n<Dial field='m_Main' caption='SYS_OK'/></ProbePanel>");
    // The key comes from the caption that the Dial tag notes, placed at the line of its element
    // and not at the root's.
    EXPECT_THAT(report.TextKeys, ElementsAre(testing::FieldsAre("T.xml:2", "SYS_OK", "")));
    EXPECT_THAT(report.Assets, ElementsAre(testing::FieldsAre("T.xml:1", "Cell", "Template")));
}

TEST_F(TemplateTest, ClonesRemapReferencesInsideAndKeepThoseOutside) {
    const auto panel = Template("Panel.xml", PanelXml).Instantiate()->GetComponent<ProbePanel>();
    // Lies outside the panel, so the copy must go on pointing at this very node.
    panel->m_Main->m_Target = Node::Create("Outside");
    panel->m_Main->SetEnabled(false);

    const Handle<ProbePanel> copy = Clone(panel);
    EXPECT_EQ(Outline(copy->GetNode()), Outline(panel->GetNode()));
    EXPECT_TRUE(copy->WasBoundAtCreation);
    EXPECT_EQ(copy->m_Main->GetNode(), copy->GetNode()->Child(0).Get());
    EXPECT_EQ(copy->m_Tabs.at(0).Knob, copy->m_Main);
    EXPECT_EQ(copy->m_Sides.at(ProbeSide::RIGHT), copy->GetNode()->Child(2));
    EXPECT_EQ(copy->m_Main->m_Target, panel->m_Main->m_Target);
    EXPECT_FALSE(copy->m_Main->IsEnabled());

    // The handler was remapped with the rest: it reaches the copy's Pick, and the original panel
    // hears nothing of it.
    copy->m_Knobs.at(1)->OnTurn.Invoke();
    const Handle<Node> side = panel->m_Sides.at(ProbeSide::LEFT);
    // Only one side is copied, so the panel its handler calls lies outside and stays the same; the
    // 0 arrives there. Placing the copy under its own source must not make it copy itself again.
    Clone(side, side)->GetComponentInChildren<ProbeKnob>()->OnTurn.Invoke();
    EXPECT_THAT(copy->Picks, ElementsAre(1));
    EXPECT_THAT(panel->Picks, ElementsAre(0));
    EXPECT_EQ(Outline(side), "m_Sides(m_Knobs Deep m_Sides(m_Knobs Deep))");
}

TEST_F(TemplateTest, ScenesReplaceEachOtherInALaterFrameOnceAllowed) {
    Mount({{"Town.xml", "<Scene><ProbeKeeper name='Music'/><Node name='Well'/></Scene>"},
           {"Cave.xml", "<Scene><Node name='Rock'/></Scene>"}});
    const auto town = Scenes::Load("Town");
    // Loading has only been asked for here; the scene comes in a later frame.
    EXPECT_FALSE(Scenes::IsLoaded("Town"));
    ASSERT_TRUE(RunUntil([&] { return town->IsDone(); }));

    const auto cave = Scenes::Load("Cave");
    cave->AllowActivation = false;
    bool sawRock = false;
    // Looks for the new scene's node when the callback runs, to show that the nodes exist by then.
    cave->OnDone = [&] { sawRock = bool(Node::FindAnywhere("Rock")); };
    Step(5);
    // Progress stops at 0.9 while activation is held back, and the old scene stays whole.
    EXPECT_EQ(cave->Progress(), 0.9f);
    EXPECT_TRUE(Node::FindAnywhere("Well"));

    cave->AllowActivation = true;
    Step();
    EXPECT_TRUE(sawRock);
    EXPECT_FALSE(Node::FindAnywhere("Well"));
    // The keeper on this node asked for it to outlive its scene.
    EXPECT_TRUE(Node::FindAnywhere("Music"));
    EXPECT_EQ(Scenes::ActiveName(), "Cave");
}

TEST_F(TemplateTest, AdditiveScenesUnloadAloneAndFailuresChangeNothing) {
    Mount({{"Town.xml", "<Scene><Node name='Well'/></Scene>"}, {"Rain.xml", "<Node/>"}});
    Scenes::Load("Town");
    Scenes::Load("Rain", SceneMode::Additive);
    const auto missing = Scenes::Load("Nowhere");
    // The failing load was asked for last, so when it is done the two before it are in place.
    ASSERT_TRUE(RunUntil([&] { return missing->IsDone(); }));
    EXPECT_THAT(missing->Error(), HasSubstr("Nowhere"));
    EXPECT_EQ(TakeError("Nowhere"), 1);

    const Handle<Node> rain = Scenes::Roots("Rain").at(0);
    // Goes to the active scene, which is still Town, so it counts among Town's roots and survives
    // the unloading of Rain.
    Node::Create("Visitor");
    Scenes::Unload("Rain");
    Step(2);
    EXPECT_FALSE(rain);
    EXPECT_EQ(Scenes::Roots("Town").size(), 2u);
}

}  // namespace
