/// @file MaterialTest.cpp
/// Materials and their named properties: shared looks, a renderer's own
/// instance, part slots, and an image's gradient colours.
#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/ui/Image.h"

namespace engine {
namespace {

// Follows a material name from a renderer or an image to the property values it resolves to. SetUp
// registers two shared materials in the static MaterialLibrary before each test, and TearDown
// empties it so that names do not carry over. The tests name a material, write through the
// component's own instance, then read both the resolved material and the shared one to see which
// of them changed.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Material fill{"Fill", {0.9f, 0.6f, 0.2f, 1}};
        fill.SetFloat(shaderprops::kFillAmount, 0);
        fill.SetFloat(shaderprops::kRangeDown, 0);
        fill.SetFloat(shaderprops::kRangeUp, 2);
        MaterialLibrary::Register(fill);
        MaterialLibrary::Register({"Black", Color::black()});
    }
    void TearDown() override { MaterialLibrary::Clear(); }
    Engine engine;
};

TEST_F(MaterialTest, OwnInstanceChangesOneRendererAndLeavesTheSharedLookAlone) {
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->material = b->material = "Fill";
    // Asking for the instance is what separates this renderer from the shared material; b never
    // asks, so it keeps reading the library's values.
    a->MaterialInstance().SetFloat(shaderprops::kFillAmount, 0.5f);
    EXPECT_FLOAT_EQ(a->ResolvedMaterial()->GetFloat(shaderprops::kFillAmount), 0.5f);
    EXPECT_FLOAT_EQ(b->ResolvedMaterial()->GetFloat(shaderprops::kFillAmount), 0.f);
    EXPECT_FLOAT_EQ(MaterialLibrary::Get("Fill")->GetFloat(shaderprops::kFillAmount), 0.f);
    // This property was never written on a, so the 2 can only have come from Fill.
    EXPECT_FLOAT_EQ(a->ResolvedMaterial()->GetFloat(shaderprops::kRangeUp), 2.f)
        << "the instance starts as a copy of the shared material";

    // Naming another material drops the instance, as giving a renderer a
    // new material does.
    a->material = "Black";
    EXPECT_EQ(a->ResolvedColor(), Color::black());
    // Coming back to the first name does not revive the old instance: the value is the shared 0
    // again, not 0.5.
    a->material = "Fill";
    EXPECT_FLOAT_EQ(a->ResolvedMaterial()->GetFloat(shaderprops::kFillAmount), 0.f);
}

TEST_F(MaterialTest, PartSlotsOverrideTheMaterialPartByPart) {
    auto* r = GameObject::Create("Scenery")->AddComponent<MeshRenderer>();
    r->material = "Fill";
    // Slot 0 names its own material and slot 1 is left empty, so index 7 below lies past the end
    // of the list.
    r->materials = {"Black", ""};
    EXPECT_EQ(r->SlotMaterial(0)->name, "Black");
    EXPECT_EQ(r->SlotMaterial(1)->name, "Fill") << "an empty slot uses the material";
    EXPECT_EQ(r->SlotMaterial(7)->name, "Fill") << "so does a part beyond the slots";
}

TEST_F(MaterialTest, MissingPropertiesReadTheirFallbackAndUnknownMaterialsShowMagenta) {
    const Material* m = MaterialLibrary::Get("Fill");
    // Fill never sets this property, so the caller's fallback comes back. 0.25 cannot be mistaken
    // for a plain zero default.
    EXPECT_FLOAT_EQ(m->GetFloat(shaderprops::kBlackOut, 0.25f), 0.25f);
    EXPECT_EQ(m->GetColor(shaderprops::kTopColor, Color::clear()), Color::clear());
    auto* r = GameObject::Create("Lost")->AddComponent<MeshRenderer>();
    r->material = "NoSuchMaterial";
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(r->ResolvedColor(), (Color{1, 0, 1, 1}));
}

TEST_F(MaterialTest, ImageGradientColoursAreSetOnItsOwnInstance) {
    Material sky{"Sky", Color::white()};
    sky.SetColor(shaderprops::kTopColor, {0, 0, 1, 1});
    MaterialLibrary::Register(sky);
    auto* image = GameObject::Create("Bg")->AddComponent<Image>();
    image->material.name = "Sky";
    EXPECT_EQ(image->material.Resolved()->GetColor(shaderprops::kTopColor), (Color{0, 0, 1, 1}));
    // Once the instance exists, Resolved() returns it in place of the library's material, so the
    // image turns red while Sky stays blue.
    image->material.Instance().SetColor(shaderprops::kTopColor, {1, 0, 0, 1});
    EXPECT_EQ(image->material.Resolved()->GetColor(shaderprops::kTopColor), (Color{1, 0, 0, 1}));
    EXPECT_EQ(MaterialLibrary::Get("Sky")->GetColor(shaderprops::kTopColor), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace engine
