// The simulated editor: ⌘V reaching the system while it is in front inserts the pasteboard's
// text into its focused field, and nothing else does.

#include "platform/AXElement.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

namespace Flag = plat::EventFlag;
using Field = plat::SimEditor::Field;

// Builds a key-down event without sending it. flags is the whole modifier state, so 0 means the
// bare key.
plat::Event key(std::uint16_t code, plat::EventFlags flags)
{
    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = code;
    event.flags = flags;
    return event;
}

// Sets up a state in which ⌘V does insert: the editor running and in front, with text on the
// pasteboard. Each check that nothing is inserted then changes one of these conditions, the key or
// the focus.
class SimEditorTest : public ::testing::Test {
protected:
    plat::Sim& sim = plat::Sim::instance();
    plat::SimEditor& editor = sim.editor();

    void SetUp() override
    {
        editor.start();
        sim.workspace().bringToFront(editor.app());
        plat::Pasteboard::general().copyFromAnotherApp("words");
    }
};

TEST_F(SimEditorTest, CommandVInsertsThePasteboardsTextIntoTheFocusedField)
{
    sim.events().inject(key(plat::KeyCodes::Code::v, Flag::command));
    sim.events().inject(key(plat::KeyCodes::Code::v, Flag::command));
    // No field was chosen, so this is the one focused from the start. The second press adds to the
    // text instead of replacing it.
    EXPECT_EQ(editor.text(Field::textField), "wordswords");

    editor.focus(Field::webTextArea);
    sim.events().inject(key(plat::KeyCodes::Code::v, Flag::command));
    EXPECT_EQ(editor.text(Field::webTextArea), "words");
    EXPECT_EQ(editor.text(Field::textField), "wordswords");
    EXPECT_EQ(plat::Pasteboard::general().reads(), 0) << "the editor's reads are not the program's";
}

TEST_F(SimEditorTest, OtherKeysADisabledFieldOrAnotherAppInFrontInsertNothing)
{
    // The modifiers have to be Command alone: without it, or with Shift added, V inserts nothing.
    for (const auto& event :
         {key(plat::KeyCodes::Code::v, 0), key(plat::KeyCodes::Code::v, Flag::command | Flag::shift),
          key(plat::KeyCodes::Code::c, Flag::command)})
        sim.events().inject(event);
    EXPECT_EQ(editor.text(Field::textField), "");

    editor.focus(Field::disabled);
    sim.events().inject(key(plat::KeyCodes::Code::v, Flag::command));
    EXPECT_EQ(editor.text(Field::disabled), "");

    // With no focus there is no field to look at here; the text field check at the end covers this
    // press too.
    editor.focus(std::nullopt);
    sim.events().inject(key(plat::KeyCodes::Code::v, Flag::command));

    // The focus returns to a field that takes text, so the app in front is the only thing left
    // that can stop the insertion.
    editor.focus(Field::textField);
    sim.workspace().bringToFront(sim.workspace().launch("com.apple.Safari", "Safari"));
    sim.events().inject(key(plat::KeyCodes::Code::v, Flag::command));
    EXPECT_EQ(editor.text(Field::textField), "");
}

TEST_F(SimEditorTest, TheFocusedElementIsTheFieldChosen)
{
    // Granted first, because everything below is read through the accessibility interface.
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    const plat::AXElement app = plat::AX::application(editor.app().pid());
    for (const Field field : {Field::comboBox, Field::secure, Field::unknownRole}) {
        // The focused element is reached through the application and compared with the one looked
        // up by the field's node, so both ways must lead to the same element.
        editor.focus(field);
        EXPECT_EQ(app.element(plat::AX::Attribute::focusedUIElement), sim.ax().element(editor.node(field)));
    }
    const auto secure = sim.ax().element(editor.node(Field::secure));
    EXPECT_EQ(secure.string(plat::AX::Attribute::subrole), "AXSecureTextField");
    // Starts as false, so the true below must come from the call. A secure field hides its role in
    // the subrole but still accepts a value.
    bool settable = false;
    EXPECT_EQ(secure.isSettable(plat::AX::Attribute::value, settable), plat::AX::success);
    EXPECT_TRUE(settable);
}

} // namespace
