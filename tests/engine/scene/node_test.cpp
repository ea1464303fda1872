/*
 * Builds small node trees, steps the engine and compares the words that the hooks wrote, so the
 * exact order of calls is pinned down as text. Probes made through the fixture share one journal,
 * and taking its text empties it, so a comparison covers just what came since the last one. Quiet
 * probes have been stepped once and their words thrown away, which keeps creation out of tests
 * about later events. The tests of searches, paths and transforms compare handles and numbers
 * directly.
 */
#include "base/pointers.h"
#include "engine/scene/scene_probe.h"

namespace {
using NodeTest = ProbedTest;

// Does not derive from Component, so finding it shows that a search matches a component's other
// base classes too.
struct Named {
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};

// A Component but not a Behaviour; the search test counts on this when it asks for a Behaviour and
// must get none.
struct NamedPart : Component, Named {
    std::string Label() const override { return GetNode()->Name(); }
};

struct TreeListener : Component {
    void OnTransformChanged() override { journal.Add("moved"); }
    void OnParentChanged(bool keptPlace) override { journal.Add(keptPlace ? "parent(kept)" : "parent"); }
    void OnAncestryChanged() override { journal.Add("ancestry"); }
    void OnChildrenChanged() override { journal.Add("children"); }

    // Kept apart from the fixture's journal, so the words of probes cannot mix in.
    Journal journal;
};
}  // namespace

TEST_F(NodeTest, CreationWaitsForFirstActivationAndHooksNeedARealChange) {
    const auto pool = Node::Create("pool", nullptr, false);
    const auto probe = AddProbe("a", pool);
    // The node's own flag stays true under an inactive parent, but being active in the tree needs
    // the ancestors as well. Until then not even the created hook runs.
    EXPECT_TRUE(probe->GetNode()->IsActive());
    EXPECT_FALSE(probe->GetNode()->IsActiveInTree());
    EXPECT_EQ(Frames(), "");

    // Leaving the pool makes the node active in the tree, so created and enable run inside this
    // call. The SetActive(true) after it changes nothing and adds no word. Start waits for the
    // next frame, ahead of the first update.
    probe->GetNode()->SetParent(nullptr);
    probe->GetNode()->SetActive(true);
    EXPECT_EQ(journal.Take(), "a.created a.enable");
    EXPECT_EQ(Frames(), "a.start a.update");

    // Returning to the pool gives the one disable. Switching the component off there is silent,
    // and activating the pool then brings no enable, because the component itself is still off.
    probe->GetNode()->SetParent(pool);
    probe->SetEnabled(false);
    pool->SetActive(true);
    EXPECT_EQ(Frames(), "a.disable");
    probe->SetEnabled(true);
    EXPECT_EQ(Frames(), "a.enable a.update");
}

TEST_F(NodeTest, AHookMayUndoTheActivationThatCalledIt) {
    const auto root = Node::Create("root", nullptr, false);
    // The hook switches the root off while it is being switched on: "a" must not get its enable,
    // and the walk must stop before it creates "b".
    AddProbe("a", root)->on["created"] = [&] { root->SetActive(false); };
    AddProbe("b", root);

    root->SetActive(true);
    EXPECT_EQ(Frames(), "a.created");
    // The second activation picks up where the first broke off. "a" is not created again, so its
    // hook does not interfere this time.
    root->SetActive(true);
    EXPECT_EQ(journal.Take(), "a.enable b.created b.enable");
}

TEST_F(NodeTest, DestructionComesAtTheEndOfTheFrameAndHandlesStayStale) {
    const auto parent = AddQuietProbe("a");
    const auto child = AddQuietProbe("b", parent->GetNode());
    const auto other = AddQuietProbe("c");
    // Was never active, so it goes down with its parent without a disable or destroy word.
    AddProbe("never", parent->GetNode(), false);
    // Asks for a further destruction while the frame's destructions are being carried out; it is
    // still handled in the same frame.
    child->on["destroy"] = [&] { other->DestroyComponent(); };
    const auto guarded = child->Guard([](int value) { return value; });

    parent->GetNode()->Destroy();
    // A second request for the same node must not run the hooks twice.
    parent->GetNode()->Destroy();
    EXPECT_EQ(guarded(4), 4);
    // The whole subtree is disabled before any of it is destroyed, parents ahead of children in
    // both passes.
    EXPECT_EQ(Frames(), "a.disable b.disable a.destroy b.destroy c.disable c.destroy");

    // Gives freed storage a chance to be used again; the old handle must not come to mean one of
    // the new probes.
    for (int reuse = 0; reuse < 10; ++reuse) AddProbe("new");
    EXPECT_TRUE(child == nullptr);
    EXPECT_TRUE(child.IsDestroyed());
    // A handle that never pointed at anything is empty but not destroyed, unlike one whose object
    // has gone.
    EXPECT_FALSE(Handle<Node>().IsDestroyed());
    EXPECT_THROW(child->SetEnabled(true), NullPointerError);
    // With its owner gone the guarded function is not called, and the caller gets a zero value
    // instead of 4.
    EXPECT_EQ(guarded(4), 0);
}

TEST_F(NodeTest, DelayedDestructionFollowsScaledTime) {
    const auto node = Node::Create();
    Time::SetScale(0.5f);
    // At half speed, 0.5 scaled seconds take one real second. That is 60 steps of a sixtieth, so
    // the node outlives step 59 and is gone after step 60.
    node->Destroy(0.5f);
    Step(59);
    EXPECT_TRUE(node);
    Step();
    EXPECT_FALSE(node);
}

TEST_F(NodeTest, BehavioursMayComeAndGoDuringTheUpdatePass) {
    const auto a = AddProbe("a");
    const auto b = AddProbe("b");
    AddProbe("c");
    Frames();
    // "b" goes before its turn and so gets no update, and "a" goes in the middle of its own. The
    // probe calls a copy of this function, so it stays valid after the probe is destroyed. "d"
    // starts in this frame but has its first update in the next.
    a->on["update"] = [&] {
        b->GetNode()->DestroyNow();
        a->GetNode()->DestroyNow();
        AddProbe("d");
    };

    EXPECT_EQ(Frames(), "a.update b.disable b.destroy a.disable a.destroy d.created d.enable c.update d.start");
    EXPECT_EQ(Frames(), "c.update d.update");
}

TEST_F(NodeTest, DestroyHooksMayRescueAChildOrDestroyAnAncestor) {
    const auto top = AddQuietProbe("top");
    const auto window = AddQuietProbe("window", top->GetNode());
    const auto borrowed = AddQuietProbe("borrowed", window->GetNode());
    const auto pool = Node::Create("pool", nullptr, false);
    // Runs halfway through the window's destruction. The child moved out must survive, and
    // destroying the ancestor must not destroy the window a second time.
    window->on["destroy"] = [&] {
        borrowed->GetNode()->SetParent(pool);
        top->GetNode()->DestroyNow();
    };

    window->GetNode()->Destroy();
    // "borrowed" was disabled along with the window, so moving it into the inactive pool adds no
    // second disable.
    EXPECT_EQ(Frames(), "window.disable borrowed.disable window.destroy top.disable top.destroy");
    EXPECT_EQ(borrowed->GetNode()->Path(), "pool/borrowed");
    EXPECT_EQ(Node::Roots().size(), 1u);
}

TEST_F(NodeTest, SearchesArePreOrderAndFindInterfaces) {
    const auto root = Node::Create("root");
    const auto hidden = Node::Create("hidden", root, false);
    const auto deep = Node::Create("twin", hidden);
    const auto shallow = Node::Create("twin", root);
    for (const auto& node : {root, hidden, deep, shallow}) node->AddComponent<NamedPart>();
    const auto labels = [](const std::vector<Handle<Named>>& found) {
        Journal names;
        for (const Handle<Named>& named : found) names.Add(named->Label());
        return names.Take();
    };

    EXPECT_EQ(root->FindByName("root"), root);
    // Inactive nodes count here by default, and depth comes first: the twin inside "hidden" is met
    // before the one directly under the root. Passing false skips the hidden branch.
    EXPECT_EQ(root->FindByName("twin"), deep);
    EXPECT_EQ(root->FindByName("twin", false), shallow);
    EXPECT_EQ(root->FindByPath("hidden/twin"), deep);
    EXPECT_FALSE(Node::FindAnywhere("hidden/twin"));
    EXPECT_EQ(Node::FindAnywhere("root/twin"), shallow);
    EXPECT_EQ(labels(root->GetComponentsInChildren<Named>(true)), "root hidden twin twin");
    EXPECT_EQ(labels(root->GetComponentsInChildren<Named>()), "root twin");
    // Upwards the search begins at the node itself and goes on to the root, nearest first.
    EXPECT_EQ(labels(deep->GetComponentsInParent<Named>(true)), "twin hidden root");
    // Both calls find the same component through different bases; As leads from the interface back
    // to the full type so that the two can be compared.
    EXPECT_EQ(root->GetComponent<Component>(), root->GetComponent<Named>().As<NamedPart>());
    EXPECT_FALSE(root->GetComponentInChildren<Behaviour>(true));

    shallow->SetAsFirstSibling();
    deep->SetName("renamed");
    EXPECT_EQ(labels(root->GetComponentsInChildren<Named>(true)), "root twin hidden renamed");
}

TEST_F(NodeTest, APathNamesEachNodeAnywhereBelowTheOneBefore) {
    const auto root = Node::Create("root");
    const auto a = Node::Create("a", root);
    const auto first = Node::Create("twin", a);
    const auto second = Node::Create("twin", root);
    const auto leaf = Node::Create("leaf", second);
    const auto hidden = Node::Create("hidden", root, false);
    const auto third = Node::Create("twin", hidden);

    const struct {
        const char* path;
        // What the path finds among active nodes, and what it finds when inactive ones count too.
        // An index picks among the matches in pre-order: twin[1] is the one under the root, and
        // twin[2], inside "hidden", exists only for the second search.
        Handle<Node> active, any;
    } cases[] = {
        {"twin", first, first},          {"root/twin", first, first},
        {"a/twin", first, first},        {"root/leaf", leaf, leaf},
        {"twin[1]", second, second},     {"twin[2]", nullptr, third},
        {"twin[1]/leaf", leaf, leaf},    {"twin[0]/leaf", nullptr, nullptr},
        {"hidden/twin", nullptr, third}, {"root//a", a, a},
        {"a/leaf", nullptr, nullptr},    {"twin[9]", nullptr, nullptr},
        {"leaf/root", nullptr, nullptr}, {"twin/twin", nullptr, nullptr},
    };
    for (const auto& [path, active, any] : cases) {
        EXPECT_EQ(Node::FindAnywhere(path), active) << path;
        EXPECT_EQ(Node::FindAnywhere(path, true), any) << path;
    }
}

TEST_F(NodeTest, TransformsComposeAndReparentingKeepsThePlaceOrNot) {
    const auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
    const auto parent = Node::Create("parent");
    const auto child = Node::Create("child", parent);
    child->SetLocalPosition({0, 0, 1});
    const uint32_t version = child->TransformVersion();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({-2, 2, 2});

    EXPECT_NE(child->TransformVersion(), version);
    // Scaling takes (0, 0, 1) to (0, 0, 2), the quarter turn about y takes that to (2, 0, 0), and
    // the parent's position makes it (12, 0, 0).
    EXPECT_TRUE(near(child->Position(), {12, 0, 0}));
    EXPECT_TRUE(near(child->Forward(), {1, 0, 0}));
    // A world rotation that was asked for follows a later turn of the parent.
    parent->SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(near(child->Forward(), {0, 0, -1}));
    parent->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(TransformPoint(child->WorldToLocal(), child->TransformPoint({1, 2, 3})), {1, 2, 3}));
    // By default the place in the world is kept, so the former world values become the local ones.
    child->SetParent(nullptr);
    EXPECT_TRUE(near(child->LocalPosition(), {12, 0, 0}));
    EXPECT_TRUE(near(child->LocalScale(), {-2, 2, 2}));
    child->SetParent(parent, false);
    // With false the local values are kept: (12, 0, 0) is scaled to (-24, 0, 0), turned to (0, 0,
    // 24) and moved by 10 along x.
    EXPECT_TRUE(near(child->Position(), {10, 0, 24}));

    // A rotation that is not of unit length turns as its unit one, without scaling; one of no length does not turn.
    child->SetLocalRotation(Quat(1, 0, 1, 0));
    EXPECT_NEAR(glm::length(child->LocalRotation()), 1, 1e-5f);
    // The given rotation has length √2, so its y of 1 becomes 1/√2, which is √0.5.
    EXPECT_NEAR(child->LocalRotation().y, std::sqrt(0.5f), 1e-5f);
    child->SetLocalRotation(Quat(0, 0, 0, 0));
    EXPECT_EQ(child->LocalRotation(), IdentityRotation);

    parent->SetLocalScale({0, 0, 0});
    // Under a parent of zero scale no local position can reach this point; the result must be zero
    // rather than infinite or not a number.
    child->SetPosition({1, 1, 1});
    EXPECT_TRUE(near(child->LocalPosition(), {0, 0, 0}));
    // The child is already below the parent, so this would close a loop. It is refused with one
    // error.
    parent->SetParent(child);
    EXPECT_EQ(TakeError("cannot go under"), 1);
}

TEST_F(NodeTest, ComponentsHearOfTreeChangesEvenWhenInactive) {
    const auto top = Node::Create("top", nullptr, false);
    const auto node = Node::Create("node");
    const auto listener = node->AddComponent<TreeListener>();

    // Gives both "parent" and "ancestry"; moving "top" afterwards gives "ancestry" alone, since
    // the listener's direct parent stays the same.
    node->SetParent(top, false);
    top->SetParent(Node::Create());
    // The scale is 1 already, so no "moved" comes from this line.
    node->SetLocalScale({1, 1, 1});
    node->SetLocalScale({2, 1, 1});
    // Creating, deactivating and destroying the child each give one "children".
    const auto child = Node::Create("child", node);
    child->SetActive(false);
    child->DestroyNow();
    EXPECT_EQ(listener->journal.Take(), "parent ancestry ancestry moved children children children");
}
