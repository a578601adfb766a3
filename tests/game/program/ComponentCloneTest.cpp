// Every registered component type, engine and game, copies all it saves when cloned: a
// prototype's settings reach every object made from it only through Clone.
#include "game/program/Program.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "game/flow/Options.h"
#include "tests/game/flow/FlowTestDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Morv
{
namespace
{

using namespace Tamrik;

std::string Written(IComponent& component)
{
    TiXmlElement root("Component");
    XmlWriter writer(&root);
    component.Serialize(&writer);
    TiXmlPrinter printer;
    root.Accept(&printer);
    return printer.CStr();
}

// Every field's text made different from what it was, in a form the field still reads.
// Answers how many fields it changed (empty elements, such as empty lists, stay).
int ChangeEveryField(TiXmlElement* element)
{
    int count = 0;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->FirstChildElement())
        {
            count += ChangeEveryField(child);
            continue;
        }
        const std::string text = child->GetText() ? child->GetText() : "";
        if (text.empty())
        {
            continue;
        }
        std::string changed;
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (text == "True")
        {
            changed = "False";
        }
        else if (text == "False")
        {
            changed = "True";
        }
        else if (end && *end == '\0')
        {
            // Whole numbers stay whole so that int fields take them.
            changed = std::to_string(static_cast<long long>(number) + 3);
        }
        else
        {
            changed = text + "x";
        }
        child->Clear();
        child->LinkEndChild(new TiXmlText(changed.c_str()));
        ++count;
    }
    return count;
}

class ComponentClone : public FlowTest::InTempDir
{
protected:
    void SetUp() override
    {
        FlowTest::InTempDir::SetUp();
        BuildProgramTables();
        systems_ = BuildProgram(ProgramSetup());
    }

    void TearDown() override
    {
        delete systems_.core;
        GetOptions() = Options();
        FlowTest::InTempDir::TearDown();
    }

    ProgramSystems systems_;
};

TEST_F(ComponentClone, EveryRegisteredTypeCopiesEverythingItSaves)
{
    for (const auto& entry : systems_.objects->GetCreators())
    {
        SCOPED_TRACE(entry.first);
        std::unique_ptr<IComponent> fresh(entry.second->Create());
        ASSERT_NE(nullptr, fresh);
        const std::string defaults = Written(*fresh);

        TiXmlElement settings("Component");
        {
            XmlWriter writer(&settings);
            fresh->Serialize(&writer);
        }
        const int fields = ChangeEveryField(&settings);
        std::unique_ptr<IComponent> original(entry.second->Create());
        original->SetSerialized(true);
        {
            XmlReader reader(&settings);
            original->Serialize(&reader);
        }
        const std::string changed = Written(*original);
        if (fields > 0)
        {
            // The changes took, or the comparison below would prove nothing.
            EXPECT_NE(defaults, changed);
        }

        std::unique_ptr<IComponent> copy(original->Clone());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(original->GetId(), copy->GetId());
        EXPECT_TRUE(copy->IsSerialized());
        EXPECT_EQ(changed, Written(*copy));
    }
}

} // namespace
} // namespace Morv
