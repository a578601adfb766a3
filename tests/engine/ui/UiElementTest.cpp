/*
 * Checks how a tree of UI elements links, hit-tests, draws, clones and dies by driving small trees
 * and comparing what they log. Test elements and handlers append entries such as "a:code4" to one
 * shared log, and JoinLog returns them as a string, so the expected text fixes the order of the
 * walk as well as its members. Hover state carries over from event to event within a test. An
 * element that dies before its scene is unlinked first, then released from the factory and
 * deleted. The last tests read attributes from XML and compare colours.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/UiScene.h"

using namespace Tamrik;
using namespace UiTest;

namespace
{

// Gives each test the same three-element tree. The scene takes the tree down with it in TearDown,
// so a test that deletes one of these elements itself must first remove it from its parent.
class UiElementTest : public UiFixture
{
protected:
    // scene (0,0 .. huge) > parent (10,10 40x40) > a (5,5 10x10), b (20,5 10x10)
    void SetUp() override
    {
        UiFixture::SetUp();
        scene = new UiScene();
        scene->SetName("scene");
        parent = MakeElement("parent", 10, 10, 40, 40);
        a = MakeElement("a", 5, 5, 10, 10);
        b = MakeElement("b", 20, 5, 10, 10);
        parent->AddChild(a);
        parent->AddChild(b);
        scene->AddChild(parent);
    }
    void TearDown() override
    {
        // The tree goes before the scene object, because handlers and children are taken down by
        // ReleaseTree.
        scene->ReleaseTree();
        delete scene;
        UiFixture::TearDown();
    }

    // Coordinates are the scene's. The result is true when something in the tree answered the
    // event, which also ends the walk.
    bool Mouse(int code, int x, int y)
    {
        UiEventArgs args = UiEventArgs::Mouse(x, y, 1, false);
        return scene->DispatchEvent(code, &args);
    }

    // Makes a working handler: created through the factory so that it counts as created, tagged so
    // that its log entries can be told apart, then initialised before the owner gets it. A test
    // that needs an uninitialised handler has to create it by hand.
    TestHandler* Handler(UiElement* owner, const std::string& tag)
    {
        TestHandler* handler =
            static_cast<TestHandler*>(UiEventHandlerFactory::GetInstance().Create("TestHandler"));
        handler->tag = tag;
        handler->Initialize(owner);
        owner->AddHandler(handler);
        return handler;
    }

    UiScene* scene = nullptr;
    TestElement* parent = nullptr;
    TestElement* a = nullptr;
    TestElement* b = nullptr;
};

TEST_F(UiElementTest, TreeLinksAndLookUps)
{
    TestElement* c = MakeElement("a", 0, 0, 1, 1); // a second "a", deeper in b
    b->AddChild(c);
    EXPECT_EQ(scene->FindByName("a"), a); // depth first, parent first: the first "a" wins
    EXPECT_EQ(scene->FindByName("scene"), scene);
    EXPECT_EQ(scene->FindByName("nobody"), nullptr);
    EXPECT_TRUE(scene->ContainsDescendant(c));
    EXPECT_FALSE(scene->HasChild(c));
    EXPECT_TRUE(b->HasChild(c));
    // Offsets add up along the parents: 10 of parent, 20 of b, 0 of its own, so 30.
    EXPECT_EQ(c->GetAbsoluteLeft(), 10 + 20 + 0);
    EXPECT_EQ(a->GetAbsoluteTop(), 10 + 5);

    // Re-adding elsewhere moves the child.
    a->AddChild(c);
    EXPECT_FALSE(b->HasChild(c));
    EXPECT_EQ(c->GetParent(), a);
    a->RemoveChild(c);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(a->GetChildCount(), 0u);
    // No parent owns c any more, so TearDown would not reach it; the test has to release and
    // delete it.
    UiFactory::GetInstance().Release(c);
    delete c;

    // Moving the right or bottom edge keeps left and top and changes the size: 40 - 5 = 35 wide, 8
    // - 5 = 3 high.
    a->SetRight(40);
    a->SetBottom(8);
    EXPECT_EQ(a->GetWidth(), 35);
    EXPECT_EQ(a->GetHeight(), 3);
}

// The rows depend on their order, because each starts with the hover left by the one before. Row
// one enters parent and a (code4), so row two can leave a (code5) while parent stays hovered, and
// row three can leave parent. Entering is logged parent first, the press itself (code0) child
// first.
TEST_F(UiElementTest, MouseHitTestingTable)
{
    struct Case
    {
        int x, y;
        const char* expected;
    };
    // Scene coordinates; a spans x 15..24, y 15..24 absolutely; the right/bottom edge is out.
    const Case cases[] = {
        {16, 16, "parent:code4 a:code4 a:code0 parent:code0"},
        {25, 16, "a:code5 parent:code0"}, // x = left + width of a: outside a
        {10 + 40, 20, "parent:code5"},    // parent's right edge: outside, no child asked
        {9, 9, ""},                       // nothing but the scene
    };
    for (const Case& c : cases)
    {
        // Only the log starts afresh for each row; the hover state must stay.
        Log().clear();
        Mouse(UiEventCode::MouseDown, c.x, c.y);
        EXPECT_EQ(JoinLog(), c.expected) << c.x << "," << c.y;
    }
    // Child coordinates are relative to the parent: a got (16-10, 16-10).
    ASSERT_FALSE(a->received.empty());
    // Only the parent's offset is taken off, not the element's own left of 5, so x is 6 and not 1.
    // Entry 0 is the enter event and entry 1 the press.
    EXPECT_EQ(a->received[0].x, 6);
    EXPECT_EQ(a->received[1].y, 6);
}

TEST_F(UiElementTest, APointInsideAChildButOutsideItsParentReachesNeither)
{
    // Absolutely it spans x 40..69, while parent ends before 50. The press at x 55 is therefore
    // inside wide but outside parent, and children are asked only when their parent is hit.
    TestElement* wide = MakeElement("wide", 30, 0, 30, 10); // sticks out to the right of parent
    parent->AddChild(wide);
    Log().clear();
    Mouse(UiEventCode::MouseDown, 10 + 45, 12);
    EXPECT_EQ(JoinLog(), "");
}

TEST_F(UiElementTest, AnAnswerStopsTheDispatchAndLaterSiblingsKeepTheirHover)
{
    Mouse(UiEventCode::MouseMove, 10 + 25, 10 + 8); // over b
    ASSERT_TRUE(b->IsHovered());
    // From here a answers true to a move, which ends the walk before b, the later sibling, is
    // looked at.
    a->answerCodes = {UiEventCode::MouseMove};
    Log().clear();
    EXPECT_TRUE(Mouse(UiEventCode::MouseMove, 10 + 6, 10 + 6)); // over a
    // Parent is missing for two reasons: it was already hovered by the first move, and its own
    // turn for the move would come after its children.
    EXPECT_EQ(JoinLog(), "a:code4 a:code3");
    EXPECT_TRUE(b->IsHovered()); // never hit-tested by that event
}

TEST_F(UiElementTest, KeysVisitEveryVisibleElementChildrenFirst)
{
    // b drops out of the expected log, and with no element answering the dispatch returns false.
    b->SetVisible(false);
    UiEventArgs key = UiEventArgs::Key(13, false);
    EXPECT_FALSE(scene->DispatchEvent(UiEventCode::KeyDown, &key));
    EXPECT_EQ(JoinLog(), "a:code6 parent:code6");

    // An invisible parent hides its whole subtree from events and from drawing.
    b->SetVisible(true);
    parent->SetVisible(false);
    Log().clear();
    scene->DispatchEvent(UiEventCode::KeyDown, &key);
    Mouse(UiEventCode::MouseDown, 16, 16);
    scene->Draw();
    EXPECT_EQ(JoinLog(), "");
    parent->SetVisible(true);
    scene->Draw();
    // Drawing goes parent first, so children are painted over it; key events go the other way
    // round.
    EXPECT_EQ(JoinLog(), "parent:draw a:draw b:draw");
}

// The handlers are attached in the order scene, a, parent, which differs from the expected log, so
// the log shows the order of the tree and not that of attaching.
TEST_F(UiElementTest, ActivationRunsDeepestFirstAndHandlersOfChildrenBeforeTheScene)
{
    Handler(scene, "sceneH");
    Handler(a, "aH");
    Handler(parent, "parentH");
    scene->SetActive(true);
    EXPECT_EQ(JoinLog(), "aH:activate1 parentH:activate1 sceneH:activate1");
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(scene->IsActive());
}

TEST_F(UiElementTest, CallsByNameFanOutToEveryChildAndHandler)
{
    Handler(a, "aH");
    Handler(scene, "sceneH");
    Handler(b, "bH");
    // One call reaches every handler that binds the name, and true means at least one did. A name
    // that nobody binds gives false, with or without a result to fill.
    EXPECT_TRUE(scene->Invoke("OnTestPing"));
    EXPECT_EQ(JoinLog(), "aH:ping bH:ping sceneH:ping");
    EXPECT_FALSE(scene->Invoke("OnNothingBindsThis"));
    Variant result;
    EXPECT_FALSE(scene->Invoke("OnNothingBindsThis", EmptyArgs(), result));
}

TEST_F(UiElementTest, CloningCopiesStateAndInitialisesOnlyTheCopiedHandlers)
{
    parent->SetColor(UiColorKind::Hover, UiColor(1.0f, 0.0f, 0.0f, 1.0f));
    parent->SetOpacity(0.25f);
    TestHandler* original =
        static_cast<TestHandler*>(UiEventHandlerFactory::GetInstance().Create("TestHandler"));
    original->tag = "t";
    parent->AddHandler(original); // as read from a file: not initialised
    // The point (12,12) is inside parent but left of and above a, which starts at 15, so parent
    // alone becomes hovered.
    Mouse(UiEventCode::MouseMove, 12, 12);
    ASSERT_TRUE(parent->IsHovered());

    UiElement* copy = parent->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetColor(UiColorKind::Hover).IsSet());
    EXPECT_FALSE(copy->GetColor(UiColorKind::Color).IsSet());
    EXPECT_TRUE(IsDefault(copy->GetColor(UiColorKind::Color)));
    // Hover and opacity are not carried over: the clone starts unhovered and at 1.0 although the
    // template has 0.25.
    EXPECT_FALSE(copy->IsHovered());
    EXPECT_FLOAT_EQ(copy->GetOpacity(), 1.0f);
    EXPECT_EQ(copy->GetWidth(), 40);
    ASSERT_EQ(copy->GetChildCount(), 2u);
    UiElement* copiedA = copy->FindByName("a");
    ASSERT_NE(copiedA, nullptr);
    EXPECT_NE(copiedA, a);
    EXPECT_EQ(copiedA->GetParent(), copy);

    // Inherited colours come from the clone, not the template.
    copy->SetColor(UiColorKind::Hover, UiColor(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(copiedA->GetInheritedColor(UiColorKind::Hover).g, 1.0f);
    EXPECT_FLOAT_EQ(a->GetInheritedColor(UiColorKind::Hover).r, 1.0f);
    // Neither a nor its parents set this colour, so the look-up up the tree ends with an unset
    // one.
    EXPECT_FALSE(a->GetInheritedColor(UiColorKind::Background).IsSet());

    ASSERT_EQ(copy->GetHandlers().size(), 1u);
    TestHandler* copied = static_cast<TestHandler*>(copy->GetHandlers()[0]);
    EXPECT_TRUE(copied->initialized);
    EXPECT_EQ(copied->owner, copy);
    EXPECT_EQ(copied->tag, "t");
    EXPECT_FALSE(original->initialized);

    // Only the copy reacts.
    Log().clear();
    // Both are activated, but the template's handler was never initialised and stays silent, which
    // leaves one entry in the log.
    copy->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(JoinLog(), "t:activate1");

    // The clone was never added to the scene, so the test has to take it down itself.
    UiFactory::GetInstance().Release(copy);
    copy->ReleaseTree();
    delete copy;
}

TEST_F(UiElementTest, ReleaseTreeUninitialisesDeletesAndForgets)
{
    Handler(a, "aH");
    Handler(parent, "pH");
    UiFactory& factory = UiFactory::GetInstance();
    EXPECT_TRUE(factory.IsCreated(a));
    // Counted after both handlers were made, so the check below expects exactly these two to be
    // gone.
    const size_t handlers = UiEventHandlerFactory::GetInstance().GetCreatedCount();
    // Unlinked first, or the scene would still hold the deleted parent when TearDown releases the
    // tree. Afterwards a and b point to deleted elements too and must not be dereferenced.
    scene->RemoveChild(parent);
    factory.Release(parent);
    parent->ReleaseTree();
    delete parent;
    // Handlers first, then children, each one's own before its children's.
    EXPECT_EQ(JoinLog(), "pH:uninit pH:deleted aH:uninit aH:deleted");
    EXPECT_FALSE(factory.IsCreated(a));
    EXPECT_EQ(UiEventHandlerFactory::GetInstance().GetCreatedCount(), handlers - 2);
    EXPECT_EQ(scene->GetChildCount(), 0u);
}

// Walks that meet a changing tree.

TEST_F(UiElementTest, AHandlerThatDeletesASiblingDuringAKeyWalk)
{
    // a was added before b, so b is still ahead in the walk when it is deleted here.
    a->onEvent = [this](TestElement&, int)
    {
        parent->RemoveChild(b);
        UiFactory::GetInstance().Release(b);
        b->ReleaseTree();
        delete b;
        b = nullptr;
    };
    // With no codes to answer, the true result below can come only from onEvent.
    a->answerCodes = {};
    UiEventArgs key = UiEventArgs::Key(32, false);
    // onEvent answers true: the walk stops at a; b is gone and never visited.
    EXPECT_TRUE(scene->DispatchEvent(UiEventCode::KeyDown, &key));
    EXPECT_EQ(parent->GetChildCount(), 1u);
    EXPECT_EQ(JoinLog(), "a:code6");
}

TEST_F(UiElementTest, AnElementDeletedByItsOwnEventStopsTheWalkSafely)
{
    b->onEvent = [this](TestElement& self, int)
    {
        parent->RemoveChild(&self);
        UiFactory::GetInstance().Release(&self);
        self.ReleaseTree();
        delete &self;
        b = nullptr;
    };
    // The enter event arrives before the move itself, so the walk must notice that b is gone
    // before it would pass the move on to it.
    Mouse(UiEventCode::MouseMove, 10 + 25, 10 + 8); // MouseEnter on b deletes it inside UpdateHover
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    // The tree still works.
    Log().clear();
    Mouse(UiEventCode::MouseDown, 16, 16);
    EXPECT_EQ(JoinLog(), "a:code4 a:code0 parent:code0"); // parent was hovered already
}

TEST_F(UiElementTest, AHandlerDeletingItsOwnScene)
{
    UiScene* doomed = new UiScene();
    TestElement* inside = MakeElement("inside", 0, 0, 10, 10);
    doomed->AddChild(inside);
    TestHandler* handler = Handler(inside, "h");
    (void)handler;
    // The hook runs while the dispatch is still inside the scene, so every level of the walk has
    // to cope with the scene being gone when the handler returns.
    TestHandler::Hook() = [&doomed](TestHandler&, const std::string& event)
    {
        if (event == "down" && doomed != nullptr)
        {
            // This local hides the fixture's scene. Clearing doomed before the release means a
            // further call of the hook would find nothing left to delete.
            UiScene* scene = doomed;
            doomed = nullptr;
            scene->ReleaseTree();
            delete scene;
        }
    };
    UiEventArgs args = UiEventArgs::Mouse(2, 2, 1, false);
    EXPECT_TRUE(doomed->DispatchEvent(UiEventCode::MouseDown, &args));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(JoinLog(), "inside:code4 inside:code0 h:down h:uninit h:deleted");
}

TEST_F(UiElementTest, HandlersAddedOrRemovedDuringActivationAndFanOut)
{
    TestHandler* first = Handler(scene, "first");
    TestHandler* second = Handler(scene, "second");
    bool added = false;
    // During the call by name, the first handler removes the one that is next in line and appends
    // another. The same walk must skip the deleted one and still reach the new one.
    TestHandler::Hook() = [&](TestHandler& self, const std::string& event)
    {
        if (&self == first && event == "ping")
        {
            // Drop the next handler and add an element and a handler.
            scene->RemoveHandler(second);
            UiEventHandlerFactory::GetInstance().Release(second);
            delete second;
            second = nullptr;
            if (!added)
            {
                added = true;
                scene->AddChild(MakeElement("late", 0, 0, 1, 1));
                Handler(scene, "third");
            }
        }
    };
    EXPECT_TRUE(scene->Invoke("OnTestPing"));
    EXPECT_EQ(JoinLog(), "first:ping second:deleted third:ping");
    // Two at the start, one removed, one added: first and third remain.
    EXPECT_EQ(scene->GetHandlers().size(), 2u);
    EXPECT_NE(scene->FindByName("late"), nullptr);

    // Activation while a handler removes itself from its owner.
    Log().clear();
    // Here the handler being called deletes itself, and the walk must still go on to third.
    TestHandler::Hook() = [&](TestHandler& self, const std::string&)
    {
        if (&self == first)
        {
            scene->RemoveHandler(first);
            UiEventHandlerFactory::GetInstance().Release(first);
            delete first;
            first = nullptr;
        }
    };
    scene->SetActive(true);
    EXPECT_EQ(JoinLog(), "first:activate1 first:deleted third:activate1");
}

TEST_F(UiElementTest, ReadsCommonAttributesAndColoursOnlyWhenPresent)
{
    Write("e.xml", "<element><name>n</name><left>3</left><width>7</width><text>hi</text>"
                   "<visible>False</visible><color><r>255</r><g>0</g><b>0</b><a>128</a></color></element>");
    // Top 2 and height 9 are missing from the file, so they show whether absent attributes leave
    // the old values alone.
    TestElement* e = MakeElement("", 1, 2, 0, 9);
    {
        XmlFile file(false, "e.xml");
        e->ReadCommonAttributes(file.CreateReader());
    }
    EXPECT_EQ(e->GetName(), "n");
    EXPECT_EQ(e->GetLeft(), 3);
    EXPECT_EQ(e->GetTop(), 2);    // absent: kept
    EXPECT_EQ(e->GetHeight(), 9); // absent: kept
    EXPECT_EQ(e->GetText(), "hi");
    EXPECT_FALSE(e->IsVisible());
    // Channels are read as 0..255 and stored as 0..1: 255 becomes 1.0 and 128 becomes 128 / 255 =
    // 0.50196.
    const UiColor& color = e->GetColor(UiColorKind::Color);
    EXPECT_TRUE(color.IsSet());
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.0f);
    EXPECT_NEAR(color.a, 0.50196f, 1e-5);
    EXPECT_FALSE(e->GetColor(UiColorKind::Hover).IsSet());
    // Handing e to the scene lets TearDown delete it.
    scene->AddChild(e);
}

TEST(UiColorTest, DefaultAndEquality)
{
    EXPECT_TRUE(IsDefault(UiColor()));
    EXPECT_FALSE(IsDefault(UiColor(0, 0, 0, 0))); // set, even if black
    EXPECT_EQ(UiColor(1, 0, 0, 1), UiColor(1, 0, 0, 1));
    EXPECT_NE(UiColor(1, 0, 0, 1), UiColor(1, 0, 0, 0.5f));
}

} // namespace
