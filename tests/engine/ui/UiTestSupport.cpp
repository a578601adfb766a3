/*
 * Gives UI tests something to watch the engine with: element and handler kinds that write calls
 * into one shared log, a fixture that registers and removes them, a GL device that turns vertex
 * calls into quads, and a PNG writer. The log and the handler hook are function-local statics, so
 * they outlive a test and the fixture resets both on the way in and out. Test callbacks run inside
 * event handling and may change the tree, so the code after them reads no member.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tamrik;

namespace UiTest
{

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

std::string JoinLog()
{
    std::string text;
    for (const std::string& line : Log())
    {
        // The space goes in only once there is text: "a:draw" and "b:code1" give "a:draw b:code1",
        // and an empty log gives an empty string.
        text += text.empty() ? line : " " + line;
    }
    return text;
}

void TestElement::Draw()
{
    Log().push_back(GetName() + ":draw");
}

bool TestElement::OnUiEvent(int code, UiEventArgs* args)
{
    Log().push_back(GetName() + ":code" + std::to_string(code));
    if (args != nullptr)
    {
        // Stored by value, so a test can read the args after the sender's are gone. Calls with
        // null args add nothing, so received can be shorter than the logged codes.
        received.push_back(*args);
    }
    if (onEvent)
    {
        // Runs from a local copy because deleting the element would destroy onEvent while it
        // executes. With a hook set, answerCodes is ignored and no window-family event is sent.
        std::function<void(TestElement&, int)> hook = onEvent;
        hook(*this, code); // may delete this element
        return true;
    }
    // Decided first: a handler of the sent event may delete this element.
    const bool answer = std::find(answerCodes.begin(), answerCodes.end(), code) != answerCodes.end();
    SendWindowFamilyEvent(code, args);
    return answer;
}

UiElement* TestElement::Clone() const
{
    TestElement* clone = static_cast<TestElement*>(UiFactory::GetInstance().Create("TestElement", false));
    CopyTo(clone);
    clone->answerCodes = answerCodes;
    return clone;
}

void TestElement::Serialize(SerializerBase* serializer)
{
    ReadCommonAttributes(serializer);
    // Stays at -1 when no code is given; 0 is a valid code, hence the test for 0 and up.
    int answer = -1;
    SerializeField(serializer, "answer", answer);
    if (answer >= 0)
    {
        answerCodes.push_back(answer);
    }
    ReadElements(serializer);
    ReadHandlers(serializer);
}

TAMRIK_DEFINE_BINDING_TABLE(TestHandler)

void TestHandler::RegisterBindings(ClassBindings& table)
{
    // Initialize subscribes to only four of these names; the timer and ping methods are bound
    // without a subscription.
    table.Bind<TestHandler>("OnUiMouseDown", &TestHandler::OnUiMouseDown);
    table.Bind<TestHandler>("OnUiKeyDown", &TestHandler::OnUiKeyDown);
    table.Bind<TestHandler>("OnUiMouseClick", &TestHandler::OnUiMouseClick);
    table.Bind<TestHandler>("OnUiActivate", &TestHandler::OnUiActivate);
    table.Bind<TestHandler>("OnUiTimerExpired", &TestHandler::OnUiTimerExpired);
    table.Bind<TestHandler>("OnTestPing", &TestHandler::OnTestPing);
}

TestHandler::~TestHandler()
{
    Log().push_back(tag + ":deleted");
}

std::function<void(TestHandler&, const std::string&)>& TestHandler::Hook()
{
    // One hook serves all handlers, whichever element they belong to.
    static std::function<void(TestHandler&, const std::string&)> hook;
    return hook;
}

void TestHandler::Initialize(UiElement* element)
{
    owner = element;
    initialized = true;
    EventTable& events = element->GetEvents();
    for (const char* name :
         {UiEventName::MouseDown, UiEventName::KeyDown, UiEventName::MouseClick, UiEventName::Activate})
    {
        events.Subscribe(name, this);
    }
}

void TestHandler::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "tag", tag);
}

void TestHandler::Uninitialize()
{
    Log().push_back(tag + ":uninit");
}

void TestHandler::CopyFrom(const TestHandler& source)
{
    tag = source.tag;
}

void TestHandler::Note(const std::string& event)
{
    Log().push_back(tag + ":" + event);
    if (Hook())
    {
        // The copy lets the hook replace or clear Hook() while it runs. It is the last step
        // because the handler itself may be gone afterwards.
        std::function<void(TestHandler&, const std::string&)> hook = Hook();
        hook(*this, event);
    }
}

void TestHandler::OnUiMouseDown(UiElement*, UiEventArgs*)
{
    Note("down");
}

void TestHandler::OnUiKeyDown(UiElement*, UiEventArgs*)
{
    Note("key");
}

void TestHandler::OnUiMouseClick(UiElement*, UiEventArgs*)
{
    Note("click");
}

void TestHandler::OnUiActivate(bool active)
{
    Note(active ? "activate1" : "activate0");
}

void TestHandler::OnUiTimerExpired(int)
{
    Note("timer");
}

void TestHandler::OnTestPing()
{
    Note("ping");
}

void RegisterTestKinds()
{
    // Runs before each test, since TearDown clears the element factory.
    UiFactory::GetInstance().Register<TestElement>("TestElement");
    UiFactory::GetInstance().Register<UiScene>("UiScene");
    UiEventHandlerFactory::GetInstance().Register<TestHandler>("TestHandler");
}

void UiFixture::SetUp()
{
    ResTreeTest::InTempDir::SetUp();
    RegisterTestKinds();
    Log().clear();
    TestHandler::Hook() = nullptr;
}

void UiFixture::TearDown()
{
    // The hook goes first so that no test callback runs during the cleanup. The log is cleared
    // after the handlers are deleted, because their destructors still write ":deleted" lines to
    // it.
    TestHandler::Hook() = nullptr;
    UiFactory::GetInstance().Clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    Log().clear();
    ResTreeTest::InTempDir::TearDown();
}

TestElement* UiFixture::MakeElement(const std::string& name, int left, int top, int width, int height)
{
    TestElement* element = static_cast<TestElement*>(UiFactory::GetInstance().Create("TestElement", true));
    element->SetName(name);
    element->SetLeft(left);
    element->SetTop(top);
    element->SetWidth(width);
    element->SetHeight(height);
    return element;
}

QuadRecorder::QuadRecorder() : previous_(GlDevice::Install(this)) {}

QuadRecorder::~QuadRecorder()
{
    // Recorders must end in the reverse order of their creation to put the right device back. If
    // the remembered device is this recorder, null is installed instead of a pointer to a dead
    // object.
    GlDevice::Install(previous_ == this ? nullptr : previous_);
}

void QuadRecorder::Begin(Primitive)
{
    // Only the vertex data restarts here; colour and texture carry over between primitives, as
    // current state does in GL.
    xs_.clear();
    ys_.clear();
    us_.clear();
    vs_.clear();
}

void QuadRecorder::End()
{
    if (xs_.empty())
    {
        return;
    }
    Quad quad;
    // Takes the bounding box, so vertex order does not matter: corners (10,20) and (50,44) give
    // left 10, top 20, right 50, bottom 44. Everything between one Begin and End becomes a single
    // quad.
    quad.left = *std::min_element(xs_.begin(), xs_.end());
    quad.right = *std::max_element(xs_.begin(), xs_.end());
    quad.top = *std::min_element(ys_.begin(), ys_.end());
    quad.bottom = *std::max_element(ys_.begin(), ys_.end());
    if (!us_.empty())
    {
        quad.u0 = *std::min_element(us_.begin(), us_.end());
        quad.u1 = *std::max_element(us_.begin(), us_.end());
        quad.v0 = *std::min_element(vs_.begin(), vs_.end());
        quad.v1 = *std::max_element(vs_.begin(), vs_.end());
    }
    // This is the last colour set before End; differing colours per vertex are not kept.
    std::copy(color_, color_ + 4, quad.color);
    quad.texture = texture_;
    quads.push_back(quad);
}

void QuadRecorder::Color(float r, float g, float b, float a)
{
    color_[0] = r;
    color_[1] = g;
    color_[2] = b;
    color_[3] = a;
}

void QuadRecorder::TexCoord(float u, float v)
{
    us_.push_back(u);
    vs_.push_back(v);
}

void QuadRecorder::Vertex(float x, float y)
{
    xs_.push_back(x);
    ys_.push_back(y);
}

namespace
{

uint32_t Crc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes)
    {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
        {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // CRC-32 polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, uint32_t v)
{
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void Chunk(std::string& out, const char* type, const std::string& data)
{
    // In PNG the length counts the data alone, while the checksum covers type and data.
    Put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    out += body;
    Put32(out, Crc(body));
}

} // namespace

bool WriteSolidPng(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::string raw;
    for (int y = 0; y < height; ++y)
    {
        // Each PNG row starts with a filter byte, 0 for none, so a 2 by 2 image takes 2 * (1 + 8)
        // = 18 bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x)
        {
            raw += static_cast<char>(r);
            raw += static_cast<char>(g);
            raw += static_cast<char>(b);
            raw += static_cast<char>(a);
        }
    }
    // zlib stream of stored blocks.
    std::string z = "\x78\x01";
    size_t pos = 0;
    do
    {
        // A stored block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, with
        // only the second marked last.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length is repeated inverted, low byte first: 18 is written as 12 00 ED FF in hex.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, stored high byte first, unlike the block lengths.
    uint32_t s1 = 1, s2 = 0;
    for (unsigned char c : raw)
    {
        s1 = (s1 + c) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    Put32(z, (s2 << 16) | s1);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string after two
    // characters.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        // For "a/b/c.png" this makes "a", then "a/b". Failures are ignored, as the folder may
        // exist already; a folder still missing shows up when the file is opened.
        mkdir(path.substr(0, slash).c_str(), 0777);
    }
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

} // namespace UiTest
