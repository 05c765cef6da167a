/*
 * Follows a translated string into the labels that show it. A LocalizedText looks up its key on
 * its first frame and again when the language changes, and hands the result to the TextWrapper
 * beside it, which writes it to the labels it has found. The first tests run that chain, also
 * without a manager or a wrapper; the TextWrapper tests take the last link alone and check which
 * labels a write reaches.
 */
#include "src/toolkit/localization/LocalizedText.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "tests/src/toolkit/localization/LocalizationFixture.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

using namespace Localization;
using UI::TextWrapper;

class LocalizedTextTest : public testing::LocalizationFixture {
protected:
    struct Label {
        LocalizedText* localized;
        TextLabel* label;
    };
    // A label object with its wrapper and a translated text, as the interface templates build them.
    Label AddLabel(const std::string& key) {
        SceneObject* object = scene->CreateObject("Label " + key);
        auto* label = object->AddComponent<TextLabel>();
        // Added after the label: the wrapper searches as soon as it wakes on an active object and
        // does not pick up later labels.
        object->AddComponent<TextWrapper>();
        auto* localized = object->AddComponent<LocalizedText>();
        // Setting the key this late works because the translation waits for the first frame.
        localized->key = key;
        return {localized, label};
    }
};

TEST_F(LocalizedTextTest, ALabelIsTranslatedOnItsFirstFrame) {
    AddManager();
    Label play = AddLabel("play");
    EXPECT_EQ(play.label->Text(), "");
    Step();
    EXPECT_EQ(play.label->Text(), "Jouer");
}

TEST_F(LocalizedTextTest, ChangingTheLanguageRetranslatesEveryLivingLabel) {
    LocalizationManager* manager = AddManager();
    Label play = AddLabel("play");
    Label title = AddLabel("level_title");
    Label missing = AddLabel("nope");
    Step();
    // No step follows, so the labels must be rewritten inside this call.
    manager->SetLanguage(SystemLanguage::ENGLISH);
    EXPECT_EQ(play.label->Text(), "Play");
    EXPECT_EQ(title.label->Text(), "LEVEL");
    EXPECT_EQ(missing.label->Text(), "#nope#");
}

TEST_F(LocalizedTextTest, ChangeKeyAppliesAtOnceAndAnEmptyKeyEmptiesTheLabel) {
    AddManager();
    Label label = AddLabel("play");
    Step();
    label.localized->ChangeKey("level_title");
    EXPECT_EQ(label.label->Text(), "NIVEAU");
    label.localized->ChangeKey("");
    EXPECT_EQ(label.label->Text(), "");
    // Writes the text as given, with no lookup.
    label.localized->SetText("raw");
    EXPECT_EQ(label.label->Text(), "raw");
}

TEST_F(LocalizedTextTest, WithoutAManagerLabelsShowTheNoLocaleMarker) {
    Label label = AddLabel("play");
    Step();
    EXPECT_EQ(label.label->Text(), "#####");
}

TEST_F(LocalizedTextTest, ADestroyedLabelStopsListening) {
    LocalizationManager* manager = AddManager();
    Label label = AddLabel("play");
    Step();
    const std::size_t listeners = manager->OnLangChanged.ListenerCount();
    DestroyImmediate(&label.localized->Owner());
    EXPECT_EQ(manager->OnLangChanged.ListenerCount(), listeners - 1);
    // Raises the event with the label gone; a listener left behind would be called on a destroyed
    // object.
    manager->SetLanguage(SystemLanguage::ENGLISH);
}

TEST_F(LocalizedTextTest, ALabelOnAnObjectWithoutWrapperDoesNothing) {
    AddManager();
    SceneObject* object = scene->CreateObject("Bare");
    auto* localized = object->AddComponent<LocalizedText>();
    localized->key = "play";
    Step();
    // Neither the first frame nor a direct key change may rely on the wrapper; with none, Text
    // gives null and no error is logged.
    localized->ChangeKey("level_title");
    EXPECT_EQ(localized->Text(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

class TextWrapperTest : public testing::SceneFixture {};

TEST_F(TextWrapperTest, WritesEveryLabelOfItsActiveChildrenFoundOnce) {
    SceneObject* root = scene->CreateObject("Root");
    auto* own = root->AddComponent<TextLabel>();
    SceneObject* child = scene->CreateObject("Child", root);
    auto* rich = child->AddComponent<RichTextLabel>();
    SceneObject* hidden = scene->CreateObject("Hidden", root);
    // Inactive when the wrapper searches, so its label is left out: of the two plain labels only
    // the root's own is found.
    hidden->SetActive(false);
    auto* hiddenLabel = hidden->AddComponent<TextLabel>();
    auto* wrapper = root->AddComponent<TextWrapper>();
    EXPECT_TRUE(wrapper->AutoFindDone());
    ASSERT_EQ(wrapper->texts.size(), 1u);
    ASSERT_EQ(wrapper->richTexts.size(), 1u);

    // Labels added after the search are not picked up.
    auto* late = scene->CreateObject("Late", root)->AddComponent<TextLabel>();
    wrapper->SetText("<b>42</b>");
    EXPECT_EQ(wrapper->Text(), "<b>42</b>");
    EXPECT_EQ(own->Text(), "<b>42</b>");
    EXPECT_EQ(rich->Text(), "<b>42</b>");
    EXPECT_EQ(hiddenLabel->Text(), "");
    EXPECT_EQ(late->Text(), "");
}

TEST_F(TextWrapperTest, AWriteBeforeItWakesSearchesFirst) {
    SceneObject* root = scene->CreateObject("Root");
    auto* label = root->AddComponent<TextLabel>();
    root->SetActive(false);
    auto* wrapper = root->AddComponent<TextWrapper>();
    // The search is done once the object is active, without waiting for a frame.
    root->SetActive(true);
    EXPECT_TRUE(wrapper->AutoFindDone());
    wrapper->SetText("hello");
    EXPECT_EQ(label->Text(), "hello");
}

TEST_F(TextWrapperTest, WithoutAutoFindOnlyTheGivenLabelsAreWritten) {
    SceneObject* root = scene->CreateObject("Root");
    // Inactive so that autoFind is off before the wrapper wakes; on an active object the search
    // would already have run.
    root->SetActive(false);
    auto* found = root->AddComponent<TextLabel>();
    // Outside the root's hierarchy, so only the explicit list can lead the wrapper to it.
    auto* given = scene->CreateObject("Elsewhere")->AddComponent<TextLabel>();
    auto* wrapper = root->AddComponent<TextWrapper>();
    wrapper->autoFind = false;
    wrapper->texts = {Ref<TextLabel>(given)};
    root->SetActive(true);
    wrapper->SetText("x");
    EXPECT_FALSE(wrapper->AutoFindDone());
    EXPECT_EQ(given->Text(), "x");
    EXPECT_EQ(found->Text(), "");
}

} // namespace
} // namespace sb
