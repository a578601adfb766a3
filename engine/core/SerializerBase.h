#pragma once

#include <string>

class TiXmlElement;

namespace Tamrik
{

class Vector3;

// A cursor over an XML element tree that lets one piece of code both load and save an
// object field by field. A field is a child element holding its value as text.
// Once the cursor has left the root it stands nowhere: every call then does nothing
// and answers false (GetName answers an empty text).
class SerializerBase
{
public:
    static const int ReadMode = 0;
    static const int WriteMode = 1;

    virtual bool Enter(const std::string& name) = 0;
    virtual bool EnterFirstChild() = 0;
    virtual bool Leave() = 0;
    virtual bool Next() = 0;
    virtual bool SerializeInt(int& value) = 0;
    virtual bool SerializeFloat(float& value) = 0;
    virtual bool SerializeString(std::string& value) = 0;
    virtual std::string GetName() = 0;

    // XmlFile owns its serializers and deletes them through this base.
    virtual ~SerializerBase();

    int GetMode() const { return mode_; }
    bool IsReading() const { return mode_ == ReadMode; }
    bool IsWriting() const { return mode_ == WriteMode; }
    // False once the cursor has left the root (or never stood on an element).
    bool HasCursor() const { return current_ != nullptr; }

protected:
    SerializerBase(int mode, TiXmlElement* current);

    // Shared by both directions: the cursor moves the same way whichever it is.
    bool MoveToFirstChild();
    bool MoveToParent();
    bool MoveToNextSibling();
    std::string CurrentName() const;

    int mode_;
    TiXmlElement* current_; // not owned; null once the cursor left the root

private:
    SerializerBase(const SerializerBase&) = delete;
    SerializerBase& operator=(const SerializerBase&) = delete;
};

// Written as "True" or "False". Read as true when the text holds any of 't', 'T' or
// '1' (so "False" is false and "Fat" true), false when there is no text.
// Used inside the usual Enter/Leave pair. Answers what the string call answered.
bool SerializeBool(SerializerBase* serializer, bool& value);

// The fields "x", "y" and "z", each optional when reading; w is never touched.
void SerializeVector3(SerializerBase* serializer, Vector3& value);

// Reads the integer fields "r", "g", "b" and "a" (0 to 255) into the four channels as
// fractions of 255. A channel the element leaves out becomes 0, except "a", which
// becomes 255 (opaque), so a colour never keeps stale values. Does nothing at all when
// writing; answers whether it read.
bool ReadUiColor(SerializerBase* serializer, float& r, float& g, float& b, float& a);

// The field pattern: Enter(name), serialize the value, Leave. A missing element keeps the
// value when reading; writing always writes it. A null serializer does nothing.
void SerializeField(SerializerBase* serializer, const char* name, int& value);
void SerializeField(SerializerBase* serializer, const char* name, float& value);
void SerializeField(SerializerBase* serializer, const char* name, std::string& value);
void SerializeField(SerializerBase* serializer, const char* name, bool& value);
void SerializeField(SerializerBase* serializer, const char* name, Vector3& value);

} // namespace Tamrik
