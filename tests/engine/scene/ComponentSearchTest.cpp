// Searches for components by type answer as a cast would, whatever the type list knows of the types.
#include "engine/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"

namespace sb::testing {
namespace {

struct Tappable {
    virtual ~Tappable() = default;
};

class Pad : public Component, public Tappable {
    SB_OBJECT(Pad, Component)
};
class BigPad : public Pad {
    SB_OBJECT(BigPad, Pad)
};
// Declares no type of its own: the type list takes it for a Pad.
class PlainPad : public Pad {};
class Knob : public Component {
    SB_OBJECT(Knob, Component)
};

using ComponentSearch = SceneFixture;

TEST_F(ComponentSearch, FindsWhatACastFinds) {
    SceneObject* root = scene->CreateObject("Root");
    root->AddComponent<Knob>();
    auto* big = root->AddComponent<BigPad>();
    SceneObject* child = scene->CreateObject("Child", root);
    auto* pad = child->AddComponent<Pad>();
    auto* plain = child->AddComponent<PlainPad>();

    EXPECT_EQ(root->GetComponent<Pad>(), big) << "a derived type is a Pad";
    EXPECT_EQ(root->GetComponent<BigPad>(), big);
    EXPECT_EQ(child->GetComponent<BigPad>(), nullptr);
    EXPECT_EQ(child->GetComponent<PlainPad>(), plain) << "a type the list does not know of, after a Pad";
    EXPECT_EQ(root->GetComponentInChildren<PlainPad>(), plain);
    EXPECT_EQ(child->GetComponents<Pad>(), (std::vector<Pad*>{pad, plain}));
    EXPECT_EQ(root->GetComponentsInChildren<Tappable>().size(), 3u)
        << "an interface beside the component base";
    EXPECT_EQ(root->GetComponentsInChildren<Knob>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 4u);
}

} // namespace
} // namespace sb::testing
