#include "engine/core/AssetNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Tamrik
{

namespace
{

// Recorded during start-up like the program's own constants.
const char* const kFile = RequireFile("asset-names-test.anim");
const char* const kPath = RequirePath("res/asset-names-test.pal");
const char* const kSound = RequireSound("asset-names-test");

const RequiredAsset* Find(const char* name)
{
    for (const RequiredAsset& asset : RequiredAssets())
    {
        if (asset.name == name)
        {
            return &asset;
        }
    }
    return nullptr;
}

TEST(AssetNames, ConstantsAreRecordedWithTheirKindAndFile)
{
    struct Case
    {
        const char* constant;
        const char* text;
        AssetKind kind;
    };
    const Case cases[] = {
        {kFile, "asset-names-test.anim", AssetKind::File},
        {kPath, "res/asset-names-test.pal", AssetKind::Path},
        {kSound, "asset-names-test", AssetKind::Sound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The constant is the literal itself, so nothing else can drift from the record.
        EXPECT_STREQ(c.text, c.constant);
        const RequiredAsset* asset = Find(c.constant);
        ASSERT_NE(nullptr, asset) << "not recorded before main";
        EXPECT_EQ(c.kind, asset->kind);
        const std::string source = asset->source;
        EXPECT_NE(std::string::npos, source.find("AssetNamesTest.cpp")) << source;
    }
}

TEST(AssetNames, TheEnginesOwnNamesAreRecordedBeforeMain)
{
    // Names from code linked into this program, recorded by their files' constants.
    bool config = false;
    for (const RequiredAsset& asset : RequiredAssets())
    {
        config = config || std::strcmp(asset.name, "EngineCore.cfg") == 0;
    }
    EXPECT_TRUE(config);
}

} // namespace

} // namespace Tamrik
