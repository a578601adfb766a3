#include "engine/ui/handlers/UiNavigation.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/handlers/HandlerTestSupport.h"

#include <tinyxml.h>

#include <chrono>

namespace UiHandlerTest
{
namespace
{

typedef std::vector<std::string> Log;

TEST(UiNavigationKeys, EveryDirectionAndActivateCode)
{
    struct Case
    {
        KeyCode key;
        int direction;
        bool activate;
    };
    const Case cases[] = {
        {273, UiNavConnection::Up, false},
        {340, UiNavConnection::Up, false},
        {359, UiNavConnection::Up, false},
        {363, UiNavConnection::Up, false},
        {274, UiNavConnection::Down, false},
        {341, UiNavConnection::Down, false},
        {358, UiNavConnection::Down, false},
        {362, UiNavConnection::Down, false},
        {276, UiNavConnection::Left, false},
        {342, UiNavConnection::Left, false},
        {360, UiNavConnection::Left, false},
        {364, UiNavConnection::Left, false},
        {275, UiNavConnection::Right, false},
        {343, UiNavConnection::Right, false},
        {361, UiNavConnection::Right, false},
        {365, UiNavConnection::Right, false},
        {13, -1, true},
        {'x', -1, true},
        {'z', -1, true},
        {352, -1, true},
        {'a', -1, false},
        {353, -1, false},
        {344, -1, false},
        {27, -1, false},
        {0, -1, false},
        {356, -1, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UiNavigation::DirectionOfKey(c.key), c.direction) << c.key;
        EXPECT_EQ(UiNavigation::IsActivateKey(c.key), c.activate) << c.key;
    }
}

TEST(UiNavigationFile, ReadsConnectionsWithReusedRecordAndExactDirectionWords)
{
    TiXmlDocument doc;
    doc.Parse("<navigator><default-focus>start</default-focus><connections>"
              "<connection><from>a</from><to>b</to><direction>down</direction></connection>"
              "<connection><to>c</to><direction>Up</direction></connection>"
              "<connection><from>c</from><direction>left</direction></connection>"
              "<other><direction>up</direction></other>"
              "<connection></connection>"
              "</connections></navigator>");
    XmlReader reader(doc.RootElement());
    UiNavigation navigation;
    navigation.Serialize(&reader);

    EXPECT_EQ(navigation.GetDefaultFocus(), "start");
    const std::vector<UiNavConnection>& c = navigation.GetConnections();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].from, "a");
    EXPECT_EQ(c[0].to, "b");
    EXPECT_EQ(c[0].direction, UiNavConnection::Down);
    // "from" carried over; a capitalised word is a right connection.
    EXPECT_EQ(c[1].from, "a");
    EXPECT_EQ(c[1].to, "c");
    EXPECT_EQ(c[1].direction, UiNavConnection::Right);
    EXPECT_EQ(c[2].from, "c");
    EXPECT_EQ(c[2].to, "c");
    EXPECT_EQ(c[2].direction, UiNavConnection::Left);
    // Every sibling after the first connection counts, whatever its tag.
    EXPECT_EQ(c[3].direction, UiNavConnection::Up);
    // No direction at all: right.
    EXPECT_EQ(c[4].from, "c");
    EXPECT_EQ(c[4].direction, UiNavConnection::Right);

    // The first connection in list order wins.
    ASSERT_NE(navigation.FindConnection("a", UiNavConnection::Right), nullptr);
    EXPECT_EQ(navigation.FindConnection("a", UiNavConnection::Right)->to, "c");
    EXPECT_EQ(navigation.FindConnection("a", UiNavConnection::Up), nullptr);
    EXPECT_EQ(navigation.FindConnection("zz", UiNavConnection::Down), nullptr);
}

TEST(UiNavigationFile, EmptyOrMissingNavigatorReadsNothing)
{
    TiXmlDocument doc;
    doc.Parse("<navigator><connections><bogus/></connections></navigator>");
    XmlReader reader(doc.RootElement());
    UiNavigation navigation;
    navigation.Serialize(&reader);
    navigation.Serialize(nullptr);
    EXPECT_EQ(navigation.GetDefaultFocus(), "");
    EXPECT_TRUE(navigation.GetConnections().empty());
}

class UiNavigationTest : public UiHandlerFixture
{
protected:
    // Three boxes in a column, a over b over c; down and up wrap round; b also has a
    // right neighbour d.
    void WriteMenu(const std::string& extraConnections = "", const std::string& defaultFocus = "a")
    {
        WriteScene("menu.scn", "<navigator><default-focus>" + defaultFocus + "</default-focus><connections>" +
                                   Connection("a", "b", "down") + Connection("b", "c", "down") +
                                   Connection("c", "a", "down") + Connection("a", "c", "up") +
                                   Connection("c", "b", "up") + Connection("b", "a", "up") +
                                   Connection("b", "d", "right") + extraConnections +
                                   "</connections></navigator><elements>" + Box("a", 0, 0) + Box("b", 0, 20) +
                                   Box("c", 0, 40) + Box("d", 20, 20) + "</elements>");
    }

    UiNavigation* Navigation() const { return Top() != nullptr ? Top()->GetNavigation() : nullptr; }
};

TEST_F(UiNavigationTest, ActivationFocusesTheDefaultAndArrowsWalkTheConnectionsRoundTheEnds)
{
    WriteMenu();
    UiElement* scene = Push("menu.scn");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(Navigation(), nullptr);
    EXPECT_EQ(TestBox::log, Log({"+a"}));
    EXPECT_EQ(Navigation()->GetFocus(), scene->FindByName("a"));

    TestBox::log.clear();
    Key(274); // down arrow
    EXPECT_EQ(TestBox::log, Log({"-a", "+b"}));
    Key(341); // D-pad down
    Key(358); // left stick down: from the last back to the first
    EXPECT_EQ(TestBox::log, Log({"-a", "+b", "-b", "+c", "-c", "+a"}));

    TestBox::log.clear();
    Key(363); // right stick up wraps to the bottom
    Key(273);
    EXPECT_EQ(TestBox::log, Log({"-a", "+c", "-c", "+b"}));

    TestBox::log.clear();
    Key(343); // D-pad right
    EXPECT_EQ(TestBox::log, Log({"-b", "+d"}));
    EXPECT_EQ(Navigation()->GetFocus(), scene->FindByName("d"));
}

TEST_F(UiNavigationTest, NoConnectionInThatDirectionSendsNothing)
{
    WriteMenu();
    Push("menu.scn");
    TestBox::log.clear();
    Key(340); // D-pad up: a to c
    Key(274); // and down from c back to a
    TestBox::log.clear();
    Key(276); // left from a: none
    Key(342); // D-pad left: none
    Key(361); // right from a: none
    Key('a'); // not a navigation key
    Key(353); // pad B
    EXPECT_TRUE(TestBox::log.empty());
    EXPECT_EQ(Navigation()->GetFocus()->GetName(), "a");
}

TEST_F(UiNavigationTest, ActivateKeysSendActivateToEveryVisibleElementButNotTheHiddenOne)
{
    WriteMenu();
    UiElement* scene = Push("menu.scn");
    scene->FindByName("c")->SetVisible(false);
    for (unsigned key : {13u, 120u, 122u, 352u})
    {
        TestBox::log.clear();
        Key(key);
        EXPECT_EQ(TestBox::log, Log({"!a", "!b", "!d"})) << key;
    }
    // Key releases and other keys activate nothing.
    TestBox::log.clear();
    ui->OnKeyEvent(13, 0);
    Key('q');
    EXPECT_TRUE(TestBox::log.empty());
}

TEST_F(UiNavigationTest, AHiddenTargetTakesTheFocusButHearsNoneOfIt)
{
    // The connections decide; a hidden element is not skipped, it just receives no events.
    WriteMenu();
    UiElement* scene = Push("menu.scn");
    scene->FindByName("b")->SetVisible(false);
    TestBox::log.clear();
    Key(274);
    EXPECT_EQ(TestBox::log, Log({"-a"}));
    EXPECT_EQ(Navigation()->GetFocus(), scene->FindByName("b"));
    Key(274);
    EXPECT_EQ(TestBox::log, Log({"-a", "+c"}));
}

TEST_F(UiNavigationTest, DeactivationKeepsTheFocusAndReactivationAnnouncesItAgain)
{
    WriteMenu();
    UiElement* scene = Push("menu.scn");
    Key(274);
    TestBox::log.clear();
    scene->SetActive(false);
    EXPECT_EQ(TestBox::log, Log({"-b"}));
    scene->SetActive(true);
    EXPECT_EQ(TestBox::log, Log({"-b", "+b"}));
    EXPECT_EQ(Navigation()->GetFocus(), scene->FindByName("b"));
}

TEST_F(UiNavigationTest, UnknownNamesLeaveTheFocusEmptyAndKeysIgnored)
{
    // The default names nothing: no focus, no event, keys do nothing.
    WriteMenu("", "nowhere");
    Push("menu.scn");
    EXPECT_TRUE(TestBox::log.empty());
    EXPECT_EQ(Navigation()->GetFocus(), nullptr);
    Key(274);
    Key(13);
    EXPECT_TRUE(TestBox::log.empty());

    // A connection to a missing element drops the focus after the focus-off.
    WriteMenu(Connection("a", "ghost", "left"));
    ui->ClearScenes();
    UiFactory::GetInstance().Clear();
    TestBox::log.clear();
    Push("menu.scn");
    Key(276);
    EXPECT_EQ(TestBox::log, Log({"+a", "-a"}));
    EXPECT_EQ(Navigation()->GetFocus(), nullptr);
    Key(274);
    Key(13);
    EXPECT_EQ(TestBox::log, Log({"+a", "-a"}));
}

TEST_F(UiNavigationTest, AFocusAnnouncementFromElsewhereMovesTheFocusOnlyInsideTheTree)
{
    WriteMenu();
    UiElement* scene = Push("menu.scn");
    UiElement* c = scene->FindByName("c");
    UiEventArgs on = UiEventArgs::Focus(true, c);
    ui->DispatchEvent(UiEventCode::Focus, &on);
    EXPECT_EQ(Navigation()->GetFocus(), c);
    // A focus-off leaves it; a focus-on for something outside clears it.
    UiEventArgs off = UiEventArgs::Focus(false, scene->FindByName("a"));
    ui->DispatchEvent(UiEventCode::Focus, &off);
    EXPECT_EQ(Navigation()->GetFocus(), c);
    UiEventArgs outside = UiEventArgs::Focus(true, scene);
    ui->DispatchEvent(UiEventCode::Focus, &outside);
    EXPECT_EQ(Navigation()->GetFocus(), nullptr);
    // A focus record without a target, and events without a record, are harmless.
    UiEventArgs none = UiEventArgs::Focus(true, nullptr);
    ui->DispatchEvent(UiEventCode::Focus, &none);
    ui->DispatchEvent(UiEventCode::KeyDown, nullptr);
    EXPECT_EQ(Navigation()->GetFocus(), nullptr);
}

TEST_F(UiNavigationTest, NothingIsAnnouncedWhileTheUiIsHidden)
{
    WriteMenu();
    ui->SetVisible(false);
    Push("menu.scn");
    EXPECT_TRUE(TestBox::log.empty());
    // The focus is nevertheless taken from the default.
    EXPECT_EQ(Navigation()->GetFocus()->GetName(), "a");
}

TEST_F(UiNavigationTest, AFocusedElementDeletedFromTheTreeIsForgotten)
{
    WriteMenu();
    UiElement* scene = Push("menu.scn");
    UiElement* a = scene->FindByName("a");
    scene->RemoveChild(a);
    UiFactory::GetInstance().Release(a);
    a->ReleaseTree();
    delete a;
    TestBox::log.clear();
    Key(274);
    Key(13);
    scene->SetActive(false);
    EXPECT_EQ(Navigation()->GetFocus(), nullptr);
    EXPECT_TRUE(TestBox::log.empty());
}

TEST_F(UiNavigationTest, ClonesJoinTheUpdatablesAtFirstActivationAndEachPausesTenMsAFrame)
{
    WriteMenu();
    UiScene* templ = UiFactory::GetInstance().LoadScene("menu.scn");
    ASSERT_NE(templ->GetNavigation(), nullptr);
    EXPECT_FALSE(templ->GetNavigation()->IsRegisterPending());

    UiScene* first = UiFactory::GetInstance().CreateScene("menu.scn");
    UiNavigation* navigation = first->GetNavigation();
    ASSERT_NE(navigation, nullptr);
    EXPECT_TRUE(navigation->IsRegisterPending());
    EXPECT_FALSE(ui->HasUpdatable(navigation));
    ui->PushScene(first);
    EXPECT_FALSE(navigation->IsRegisterPending());
    EXPECT_TRUE(ui->HasUpdatable(navigation));

    Frame(0.016f);
    EXPECT_EQ(SleepLog::calls, 1);
    EXPECT_EQ(SleepLog::totalMs, 10u);

    // A second scene with a navigation on the stack: 20 ms a frame. Reactivation does
    // not register twice.
    Push("menu.scn");
    ui->PopScene(true);
    Push("menu.scn");
    SleepLog::calls = 0;
    SleepLog::totalMs = 0;
    Frame(0.016f);
    EXPECT_EQ(SleepLog::calls, 2);
    EXPECT_EQ(SleepLog::totalMs, 20u);

    // A released scene's navigation leaves the updatables.
    ui->RequestPop();
    Frame(0.016f);
    SleepLog::calls = 0;
    Frame(0.016f);
    EXPECT_EQ(SleepLog::calls, 1);
}

TEST_F(UiNavigationTest, ANavigationDeletedWithoutReleaseIsNeverUpdatedAgain)
{
    WriteMenu();
    Push("menu.scn");
    UiNavigation* navigation = Navigation();
    ASSERT_TRUE(ui->HasUpdatable(navigation));
    // Replacing the navigation deletes the old one; it leaves the updatables with it.
    Top()->SetNavigation(new UiNavigation());
    EXPECT_FALSE(ui->HasUpdatable(navigation));
    Frame(0.016f);
    EXPECT_EQ(SleepLog::calls, 0);
}

TEST_F(UiNavigationTest, TheRealSleepPausesTheThread)
{
    UiNavigation::SetSleepFunction(nullptr);
    UiNavigation navigation;
    const auto start = std::chrono::steady_clock::now();
    navigation.Update(0.0f);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST_F(UiNavigationTest, NavigationInsideAWindowFocusesItsOwnChildren)
{
    // A navigation on a nested element: its focus announcements go through the top scene.
    WriteScene("nested.scn",
               "<elements>" +
                   Box("panel", 0, 0,
                       "<navigator><default-focus>p1</default-focus>"
                       "<connections>" +
                           Connection("p1", "p2", "right") + "</connections></navigator><elements>" +
                           Box("p1") + Box("p2", 20) + "</elements>") +
                   "</elements>");
    UiElement* scene = Push("nested.scn");
    ASSERT_NE(scene->FindByName("p1"), nullptr);
    Key(275);
    EXPECT_EQ(TestBox::log, Log({"+p1", "-p1", "+p2"}));
}

} // namespace
} // namespace UiHandlerTest
