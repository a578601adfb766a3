#pragma once

#include "engine/core/SerializerBase.h"

namespace Tamrik
{

// Saves fields into an element tree: Enter appends a child element, the serialize calls
// append the value as text (floats as an ostream writes them by default: 0.5 is "0.5").
class XmlWriter : public SerializerBase
{
public:
    explicit XmlWriter(TiXmlElement* root);

    bool Enter(const std::string& name) override;
    bool EnterFirstChild() override;
    bool Leave() override;
    bool Next() override;
    bool SerializeInt(int& value) override;
    bool SerializeFloat(float& value) override;
    bool SerializeString(std::string& value) override;
    std::string GetName() override;

private:
    bool AppendText(const std::string& text);
};

} // namespace Tamrik
