/*
 * Checks how image, tiled image and hidden elements take their size, draw, run in time, answer
 * events and copy themselves. A test writes element entries as text, loads them as a scene through
 * the fixture, finds the elements by name and compares their state or the quads they draw.
 * Animations must be stored with AddAnimation before the scene that names them is loaded. Clones
 * are added to the scene at the end of a test, so they are released with its tree when the scenes
 * are cleared.
 */
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/UiHidden.h"
#include "engine/ui/elements/UiImage.h"
#include "engine/ui/elements/UiTiledImage.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/TileSet.h"
#include "tests/engine/ui/elements/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace ElementTest
{
namespace
{

// Adds helpers for animations without image files, scenes under fresh file names and typed lookup.
class ImageElementsTest : public ElementFixture
{
protected:
    // An animation over a tile set of frames of the given size (4 columns, 2 rows),
    // kept by the resource manager under name.
    Animation* AddAnimation(const std::string& name, const std::string& frames, int tileWidth, int tileHeight)
    {
        // The text is a tile set name, a frame count, then a tile index and a duration in
        // milliseconds for each frame. "2 4 100 5 100" shows tile 4 and then tile 5 for 0.1 s
        // each.
        Write("res/anims/" + name, "tiles.ts " + frames);
        TileSet* tiles = new TileSet(tileWidth, tileHeight, 4, 2);
        resources->StoreResource(RenderResources::kTileSetKind, name + ".ts", tiles);
        Animation* animation = new Animation();
        EXPECT_TRUE(animation->Load("res/anims/" + name));
        // Connected by hand, since the set is stored as, say, "walk.anim.ts" and not under the
        // name written in the file.
        animation->SetTileSet(tiles);
        resources->StoreResource(RenderResources::kAnimationKind, name, animation);
        return animation;
    }

    UiScene* Scene(const std::string& elements)
    {
        // Templates are cached by file name, so each load gets its own number. The first scene of
        // a test is "images1.scn".
        return LoadScene(SceneText(elements), "images" + std::to_string(++loads_) + ".scn");
    }

    template <class T> T* Find(UiElement* scene, const char* name)
    {
        // Null comes back both for an unknown name and for an element of another type. The check
        // below is not fatal, so callers must assert before they use the pointer.
        T* element = dynamic_cast<T*>(scene != nullptr ? scene->FindByName(name) : nullptr);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }

private:
    int loads_ = 0;
};

TEST_F(ImageElementsTest, AnImageTakesItsAnimationsFrameSizeWhateverTheFileSays)
{
    AddAnimation("walk.anim", "2 4 100 5 100", 32, 16);
    // The width stands before the image and the height after it, so neither order of reading may
    // beat the animation's 32 by 16.
    UiScene* scene =
        Scene("<element><type>UiImage</type><name>i</name><width>5</width><image>walk.anim</image>"
              "<height>7</height></element>"
              "<element><type>UiImage</type><name>still</name><image>ui.tga</image></element>"
              "<element><type>UiImage</type><name>none</name><width>20</width><height>30</height>"
              "<image>nothing.anim</image></element>");
    UiImage* image = Find<UiImage>(scene, "i");
    UiImage* still = Find<UiImage>(scene, "still");
    UiImage* none = Find<UiImage>(scene, "none");
    ASSERT_TRUE(image && still && none);
    EXPECT_EQ(image->GetWidth(), 32);
    EXPECT_EQ(image->GetHeight(), 16);
    // A plain image is a one-frame animation of its whole texture.
    EXPECT_EQ(still->GetWidth(), kImageSize);
    EXPECT_EQ(still->GetHeight(), kImageSize);
    // A name that is no animation and no image leaves no animation and the size as read.
    EXPECT_EQ(none->GetAnimation(), nullptr);
    EXPECT_EQ(none->GetWidth(), 20);
    EXPECT_TRUE(Draw(none).empty());

    // Cloning takes the size from the animation again.
    image->SetWidth(3);
    // The width of 3 set by hand must not reach the copy, which measures 32 again.
    UiImage* clone = dynamic_cast<UiImage*>(image->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetWidth(), 32);
    EXPECT_EQ(clone->GetAnimation(), image->GetAnimation());
    EXPECT_FLOAT_EQ(clone->GetTime(), 0.0f);
    // Hands the clone to the scene, which releases it with its other children.
    scene->AddChild(clone);
}

TEST_F(ImageElementsTest, AlignmentShiftsThePictureButNotTheRectangle)
{
    // The odd width shows the rounding: centring shifts by 31 / 2 = 15, from 100 to 85. Right
    // alignment shifts by the full 31, to 69, and justified does not shift.
    AddAnimation("wide.anim", "1 0 100", 31, 16);
    UiScene* scene = Scene("<element><type>UiImage</type><name>c</name><left>100</left><top>4</top>"
                           "<image>wide.anim</image><align>center</align></element>"
                           "<element><type>UiImage</type><name>r</name><left>100</left>"
                           "<image>wide.anim</image><align>right</align></element>"
                           "<element><type>UiImage</type><name>j</name><left>100</left>"
                           "<image>wide.anim</image><align>justified</align></element>");
    UiImage* centred = Find<UiImage>(scene, "c");
    ASSERT_NE(centred, nullptr);
    centred->SetOpacity(0.25f);
    std::vector<Quad> quads = Draw(centred);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].left, 85.0f);
    EXPECT_EQ(quads[0].top, 4.0f);
    EXPECT_EQ(quads[0].Width(), 31.0f);
    EXPECT_FLOAT_EQ(quads[0].color[0], 1.0f);
    EXPECT_FLOAT_EQ(quads[0].color[3], 0.25f);
    // Only the drawn picture moved; the element still reports the left edge from the file.
    EXPECT_EQ(centred->GetLeft(), 100);
    EXPECT_EQ(Draw(Find<UiImage>(scene, "r")).at(0).left, 69.0f);
    EXPECT_EQ(Draw(Find<UiImage>(scene, "j")).at(0).left, 100.0f);
}

TEST_F(ImageElementsTest, AnimationRunsOnlyAfterTheFirstActivationAndWraps)
{
    // Two frames of 100 ms make a cycle of 0.2 s.
    AddAnimation("walk.anim", "2 4 100 5 100", 16, 16);
    AddAnimation("second.anim", "1 0 1000", 16, 16);
    UiScene* scene = Scene("<element><type>UiImage</type><name>i</name><image>walk.anim</image></element>");
    UiImage* image = Find<UiImage>(scene, "i");
    ASSERT_NE(image, nullptr);
    // The template was never activated: it does not run.
    UiImage* original =
        dynamic_cast<UiImage*>(UiFactory::GetInstance().FindTemplate("images1.scn")->FindByName("i"));
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->IsRegisterPending());
    EXPECT_FALSE(ui->HasUpdatable(original));

    // The pushed clone was activated; activating again registers nothing more.
    EXPECT_TRUE(ui->HasUpdatable(image));
    // Were the image registered twice, the update below would advance it by 0.30 s and wrap to
    // 0.10 instead of 0.15.
    image->SetActive(true);
    ui->Update(0.15f);
    EXPECT_FLOAT_EQ(image->GetTime(), 0.15f);
    // At 0.15 s the second frame, tile 5: column 1 of row 1 of the 4 by 2 tile set.
    const std::vector<Quad> quads = Draw(image);
    ASSERT_EQ(quads.size(), 1u);
    // Column 1 of 4 starts at a quarter of the texture and row 1 of 2 at half, which Quads scales
    // by 64 to (16, 32).
    EXPECT_FLOAT_EQ(quads[0].sourceX, kImageSize / 4.0f);
    EXPECT_FLOAT_EQ(quads[0].sourceY, kImageSize / 2.0f);

    // A one-second animation updated by 2.5 s is at 0.5 s.
    image->SetImage("second.anim");
    image->SetTime(0.0f);
    // Called on the image itself, so the step does not depend on its registration with the UI
    // system.
    image->Update(2.5f);
    EXPECT_FLOAT_EQ(image->GetTime(), 0.5f);

    // An animation without length cannot wrap: the time stays at the start.
    Animation empty;
    image->SetAnimation(&empty);
    image->Update(1.0f);
    EXPECT_FLOAT_EQ(image->GetTime(), 0.0f);
    // The image lives until the scenes are cleared, but the local animation ends with this
    // function, so it must be detached first.
    image->SetAnimation(nullptr);
}

TEST_F(ImageElementsTest, AnImageCanShowASkinObjectsCentreTileWithItsOwnSkin)
{
    // This skin has no objects, so an Icon drawn while it is current can only come from the
    // image's own skin.
    Write("res/ui/other.skn", "<Skin><image>ui.tga</image></Skin>");
    // The width of 50 must give way to the Icon tile's 12 by 14, while the missing object has no
    // tile to take a size from.
    UiScene* scene =
        Scene("<element><type>UiImage</type><name>icon</name><width>50</width><skin>ui.skn</skin>"
              "<tile-name>Icon</tile-name><left>3</left><top>5</top></element>"
              "<element><type>UiImage</type><name>missing</name><width>20</width><height>30</height>"
              "<skin>ui.skn</skin><tile-name>NoSuchObject</tile-name></element>"
              "<element><type>UiImage</type><name>noskin</name><tile-name>Icon</tile-name></element>");
    UiImage* icon = Find<UiImage>(scene, "icon");
    UiImage* missing = Find<UiImage>(scene, "missing");
    UiImage* noskin = Find<UiImage>(scene, "noskin");
    ASSERT_TRUE(icon && missing && noskin);
    EXPECT_EQ(icon->GetWidth(), 12);
    EXPECT_EQ(icon->GetHeight(), 14);
    EXPECT_EQ(icon->GetSkin(), skin);
    EXPECT_TRUE(noskin->GetTileName().empty()); // "tile-name" only counts with a "skin"

    // The image draws with its own skin and gives the current one back afterwards.
    Skin* other = UiFactory::GetInstance().GetSkin("other.skn");
    UiFactory::GetInstance().SetCurrentSkin(other);
    device.Reset();
    // Called directly, because the fixture's Draw would first make its own skin current and hide
    // whether the image switches skins and restores the old one.
    icon->Draw();
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].left, 3.0f);
    EXPECT_EQ(quads[0].top, 5.0f);
    EXPECT_EQ(quads[0].Width(), 12.0f);
    // The place where the skin text puts the Icon tile.
    EXPECT_FLOAT_EQ(quads[0].sourceX, 40.0f);
    EXPECT_FLOAT_EQ(quads[0].sourceY, 24.0f);
    EXPECT_EQ(UiFactory::GetInstance().GetCurrentSkin(), other);

    // A missing object draws nothing and leaves the file's size.
    EXPECT_TRUE(Draw(missing).empty());
    EXPECT_EQ(missing->GetWidth(), 20);
    EXPECT_EQ(missing->GetHeight(), 30);

    UiImage* clone = dynamic_cast<UiImage*>(icon->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSkin(), skin);
    EXPECT_EQ(clone->GetTileName(), "Icon");
    EXPECT_EQ(Draw(clone).size(), 1u);
    scene->AddChild(clone);
}

TEST_F(ImageElementsTest, ReleasingAnImageLeavesTheUpdatesAndReleasesItsHandlers)
{
    // Without this builder the handler named in the scene text could not be made, and the test
    // would have nothing to release.
    ASSERT_TRUE(UiEventHandlerFactory::GetInstance().HasBuilder("SampleUiEventHandler"));
    UiScene* scene = Scene("<element><type>UiImage</type><name>i</name><handlers><handler>"
                           "<type>SampleUiEventHandler</type></handler></handlers></element>");
    UiImage* image = Find<UiImage>(scene, "i");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetHandlers().size(), 1u);
    UiEventHandlerBase* handler = image->GetHandlers().front();
    // Added by code and not by the scene text, to show that releasing the tree reaches such
    // children too.
    UiElement* child = UiFactory::GetInstance().Create("UiLabel", true);
    image->AddChild(child);
    EXPECT_TRUE(ui->HasUpdatable(image));

    ui->ClearScenes();
    // After the scenes are cleared, the old pointers serve just as keys to look up and must not be
    // dereferenced.
    EXPECT_FALSE(ui->HasUpdatable(image));
    EXPECT_FALSE(UiEventHandlerFactory::GetInstance().IsCreated(handler));
    EXPECT_FALSE(UiFactory::GetInstance().IsCreated(child));
}

TEST_F(ImageElementsTest, ImagesAnswerAsTheWindowFamily)
{
    UiScene* scene =
        Scene("<element><type>UiImage</type><name>i</name><width>10</width><height>10</height></element>"
              "<element><type>UiTiledImage</type><name>t</name><left>20</left><width>10</width>"
              "<height>10</height></element>");
    for (const char* name : {"i", "t"})
    {
        UiElement* element = scene->FindByName(name);
        ASSERT_NE(element, nullptr);
        // A fresh listener for each element, so the order of names below holds events of this one
        // alone.
        Listener listener;
        for (const char* event :
             {"OnUiMouseDown", "OnUiMouseUp", "OnUiMouseEnter", "OnUiMouseLeave", "OnUiKeyDown"})
        {
            element->GetEvents().Subscribe(event, &listener);
        }
        // Five pixels in from the left lies inside the 10-pixel-wide element: x is 25 for the
        // tiled image at 20.
        const int x = element->GetLeft() + 5;
        // The listener answers true to each call, yet dispatching still answers false: images
        // report events without consuming them.
        EXPECT_FALSE(Mouse(UiEventCode::MouseMove, x, 5));
        EXPECT_FALSE(Mouse(UiEventCode::MouseDown, x, 5));
        EXPECT_FALSE(Mouse(UiEventCode::MouseUp, x, 5, 1, true));
        // Moving outside both rectangles triggers the leave event and means the next element
        // starts without the pointer over it.
        EXPECT_FALSE(Mouse(UiEventCode::MouseMove, 100, 100));
        UiEventArgs key = UiEventArgs::Key(13, false);
        EXPECT_FALSE(ui->DispatchEvent(UiEventCode::KeyDown, &key));
        EXPECT_EQ(listener.names, (std::vector<std::string>{"OnUiMouseEnter", "OnUiMouseDown", "OnUiMouseUp",
                                                            "OnUiMouseLeave", "OnUiKeyDown"}))
            << name;
        // Entry 1 is the mouse-down, invoked with the sender first and the event record second.
        ASSERT_EQ(listener.arguments[1].size(), 2u);
        EXPECT_EQ(listener.arguments[1][0].ToPointer(), element);
        for (const char* event :
             {"OnUiMouseDown", "OnUiMouseUp", "OnUiMouseEnter", "OnUiMouseLeave", "OnUiKeyDown"})
        {
            // The listener ends with this pass of the loop while the element lives on, so no
            // subscription may remain.
            element->GetEvents().Unsubscribe(event, &listener);
        }
    }
}

TEST_F(ImageElementsTest, TiledImagesFillTheirRectangleWithANineSlice)
{
    // The third entry has a valid skin and object, so only its missing size can keep it from
    // drawing.
    UiScene* scene =
        Scene("<element><type>UiTiledImage</type><name>t</name><left>2</left><top>3</top>"
              "<width>40</width><height>24</height><skin>ui.skn</skin><tile-name>UiWindow</tile-name>"
              "</element>"
              "<element><type>UiTiledImage</type><name>noskin</name><width>40</width><height>24</height>"
              "<tile-name>UiWindow</tile-name></element>"
              "<element><type>UiTiledImage</type><name>zero</name><skin>ui.skn</skin>"
              "<tile-name>UiWindow</tile-name></element>");
    UiTiledImage* tiled = Find<UiTiledImage>(scene, "t");
    UiTiledImage* noskin = Find<UiTiledImage>(scene, "noskin");
    ASSERT_TRUE(tiled && noskin);
    EXPECT_EQ(tiled->GetSkin(), skin);
    // 8 by 8 tiles over 40 by 24: 4 corners, 3 + 3 edge pieces, 1 + 1, a 3 by 1 centre.
    const std::vector<Quad> quads = Draw(tiled);
    // Five columns (40 / 8) by three rows (24 / 8) give 15 pieces.
    EXPECT_EQ(quads.size(), 15u);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].left, 2.0f);
    EXPECT_EQ(quads[0].top, 3.0f);
    EXPECT_FLOAT_EQ(quads[0].color[3], 1.0f);
    // The bounds are the element's own edges: 2 + 40 = 42 on the right and 3 + 24 = 27 at the
    // bottom.
    for (const Quad& quad : quads)
    {
        EXPECT_GE(quad.left, 2.0f);
        EXPECT_LE(quad.right, 42.0f);
        EXPECT_LE(quad.bottom, 27.0f);
    }

    // Without "skin" the element asks for the skin named "", which has no objects.
    ASSERT_NE(noskin->GetSkin(), nullptr);
    EXPECT_EQ(noskin->GetSkin()->GetObjectCount(), 0u);
    EXPECT_TRUE(Draw(noskin).empty());
    // A rectangle of no size shows nothing.
    EXPECT_TRUE(Draw(Find<UiTiledImage>(scene, "zero")).empty());

    UiTiledImage* clone = dynamic_cast<UiTiledImage*>(tiled->Clone());
    ASSERT_NE(clone, nullptr);
    // Getting 15 pieces again takes the same size, skin and tile name, so this covers copying all
    // three.
    EXPECT_EQ(Draw(clone).size(), 15u);
    scene->AddChild(clone);
}

TEST_F(ImageElementsTest, HiddenHoldersCarryTheirTextAndNothingElse)
{
    // Given a real size of 30 by 30, so the empty drawing and the ignored click at (5, 5) below
    // are not due to an empty rectangle.
    UiScene* scene = Scene("<element><type>UiHidden</type><name>hdn_script</name><width>30</width>"
                           "<height>30</height><text>intro.mlg</text></element>");
    UiHidden* hidden = Find<UiHidden>(scene, "hdn_script");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetText(), "intro.mlg");
    EXPECT_TRUE(Draw(hidden).empty());
    Listener listener;
    hidden->GetEvents().Subscribe("OnUiMouseDown", &listener);
    EXPECT_FALSE(Mouse(UiEventCode::MouseDown, 5, 5));
    EXPECT_TRUE(listener.names.empty());
    // Both the listener and the subscription would otherwise part ways when the function ends
    // before the scene is cleared.
    hidden->GetEvents().Unsubscribe("OnUiMouseDown", &listener);

    UiElement* clone = hidden->Clone();
    // The copy must keep its own type as well as the text and name, since the name is how a holder
    // is found.
    ASSERT_NE(dynamic_cast<UiHidden*>(clone), nullptr);
    EXPECT_EQ(clone->GetText(), "intro.mlg");
    EXPECT_EQ(clone->GetName(), "hdn_script");
    scene->AddChild(clone);
}

} // namespace
} // namespace ElementTest
