/*
 * Moves a cursor through an XML tree and builds compound values from the basic serializer calls.
 * The derived classes supply Enter, Leave and the calls for single values; the free functions
 * combine these so that the same code reads and writes. Each Leave follows a successful Enter,
 * which brings the cursor back to where it started.
 */
#include "engine/core/SerializerBase.h"

#include "engine/core/Vector3.h"

#include <tinyxml.h>

namespace Tamrik
{

SerializerBase::SerializerBase(int mode, TiXmlElement* current) : mode_(mode), current_(current) {}

SerializerBase::~SerializerBase() {}

// A failed move leaves the cursor where it was, so the caller can carry on from the same element.
bool SerializerBase::MoveToFirstChild()
{
    if (!current_)
    {
        return false;
    }
    TiXmlElement* child = current_->FirstChildElement();
    if (!child)
    {
        return false;
    }
    current_ = child;
    return true;
}

// Leaving the root still answers true; it is the next call that finds no cursor.
bool SerializerBase::MoveToParent()
{
    if (!current_)
    {
        return false;
    }
    TiXmlNode* parent = current_->Parent();
    if (!parent)
    {
        return false;
    }
    // The root's parent is the document, which is no element: the cursor then stands nowhere.
    current_ = parent->ToElement();
    return true;
}

bool SerializerBase::MoveToNextSibling()
{
    if (!current_)
    {
        return false;
    }
    TiXmlElement* sibling = current_->NextSiblingElement();
    if (!sibling)
    {
        return false;
    }
    current_ = sibling;
    return true;
}

std::string SerializerBase::CurrentName() const
{
    if (!current_)
    {
        return std::string();
    }
    return current_->ValueStr();
}

bool SerializeBool(SerializerBase* serializer, bool& value)
{
    if (!serializer)
    {
        return false;
    }
    if (serializer->IsWriting())
    {
        // SerializeString takes a changeable reference, so the text needs a variable of its own.
        std::string text = value ? "True" : "False";
        return serializer->SerializeString(text);
    }
    std::string text;
    bool answered = serializer->SerializeString(text);
    // Without an answer the caller's value stays as it was.
    if (answered)
    {
        value = text.find_first_of("tT1") != std::string::npos;
    }
    return answered;
}

void SerializeVector3(SerializerBase* serializer, Vector3& value)
{
    if (!serializer)
    {
        return;
    }
    // Leave belongs inside the check: after a failed Enter it would move the cursor up out of the
    // vector's own element.
    if (serializer->Enter("x"))
    {
        serializer->SerializeFloat(value.x);
        serializer->Leave();
    }
    if (serializer->Enter("y"))
    {
        serializer->SerializeFloat(value.y);
        serializer->Leave();
    }
    if (serializer->Enter("z"))
    {
        serializer->SerializeFloat(value.z);
        serializer->Leave();
    }
}

namespace
{

float ReadChannel(SerializerBase* serializer, const char* name, int missing)
{
    // Starts at the fallback, which remains if the field is absent. A stored 51 becomes 0.2.
    int channel = missing;
    if (serializer->Enter(name))
    {
        serializer->SerializeInt(channel);
        serializer->Leave();
    }
    return static_cast<float>(channel) / 255.0f;
}

} // namespace

bool ReadUiColor(SerializerBase* serializer, float& r, float& g, float& b, float& a)
{
    // Checked before any channel is touched. Without a cursor each field would count as missing,
    // and the colour would turn opaque black.
    if (!serializer || !serializer->IsReading() || !serializer->HasCursor())
    {
        return false;
    }
    r = ReadChannel(serializer, "r", 0);
    g = ReadChannel(serializer, "g", 0);
    b = ReadChannel(serializer, "b", 0);
    a = ReadChannel(serializer, "a", 255);
    return true;
}

namespace
{

// Runs the body only after a successful Enter, so a missing field leaves the value alone. The body
// runs before this returns, so the lambdas below may capture by reference.
template <typename Body>
void WithField(SerializerBase* serializer, const char* name, Body body)
{
    if (serializer != nullptr && serializer->Enter(name))
    {
        body();
        serializer->Leave();
    }
}

} // namespace

// The value is a non-const reference, so the overload follows the variable's exact type and no
// conversion takes place.
void SerializeField(SerializerBase* serializer, const char* name, int& value)
{
    WithField(serializer, name, [&] { serializer->SerializeInt(value); });
}

void SerializeField(SerializerBase* serializer, const char* name, float& value)
{
    WithField(serializer, name, [&] { serializer->SerializeFloat(value); });
}

void SerializeField(SerializerBase* serializer, const char* name, std::string& value)
{
    WithField(serializer, name, [&] { serializer->SerializeString(value); });
}

void SerializeField(SerializerBase* serializer, const char* name, bool& value)
{
    WithField(serializer, name, [&] { SerializeBool(serializer, value); });
}

void SerializeField(SerializerBase* serializer, const char* name, Vector3& value)
{
    // Nests two levels: the named element holds the "x", "y" and "z" elements.
    WithField(serializer, name, [&] { SerializeVector3(serializer, value); });
}

} // namespace Tamrik
