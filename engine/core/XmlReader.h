#pragma once

#include "engine/core/SerializerBase.h"

namespace Tamrik
{

// Loads fields from an element tree. Numbers are taken as atoi and atof take them, so
// text that is no number reads as 0; an element without text leaves the value alone.
class XmlReader : public SerializerBase
{
public:
    // root may be null: the reader then stands nowhere and every field keeps its value.
    explicit XmlReader(TiXmlElement* root);

    bool Enter(const std::string& name) override;
    bool EnterFirstChild() override;
    bool Leave() override;
    bool Next() override;
    bool SerializeInt(int& value) override;
    bool SerializeFloat(float& value) override;
    bool SerializeString(std::string& value) override;
    std::string GetName() override;
};

} // namespace Tamrik
