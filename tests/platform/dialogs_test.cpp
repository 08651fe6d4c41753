/*
 * Tests the scripted dialog layer. While a ScopedScriptedMessageBoxes object lives, the file,
 * colour, font, folder and print dialogs and the message boxes take their answers from what its
 * script calls queued. Each request is recorded for inspection through file_requests, asked and
 * the like. An unscripted dialog comes back cancelled. Save and open also add a default extension
 * and may ask an overwrite or create question. When that question is answered No, the file dialog
 * is shown again on the refused name and takes the next scripted file.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "tests/support/test_paths.h"

using namespace TD::platform;

TEST(Dialogs, UnscriptedDialogsAreCancelledWithoutWaiting)
{
    // Nothing is scripted, so every call below is answered as cancelled and only leaves its
    // request behind.
    ScopedScriptedMessageBoxes boxes;
    EXPECT_FALSE(open_dialog({}).ok());
    EXPECT_FALSE(save_dialog({}).ok());
    EXPECT_FALSE(color_dialog(clRed));
    EXPECT_FALSE(font_dialog({}));
    EXPECT_FALSE(folder_dialog("Pick"));
    PrintDialogRequest print;
    EXPECT_FALSE(print_dialog(print));
    // Open and save both count as file requests, hence two; the colour request records the initial
    // colour that was passed in.
    EXPECT_EQ(boxes.file_requests().size(), 2u);
    EXPECT_EQ(boxes.color_requests(), std::vector<TColor>{clRed});
    EXPECT_EQ(boxes.folder_requests(), std::vector<std::string>{"Pick"});
    EXPECT_EQ(boxes.print_requests(), 1);
}

TEST(Dialogs, ScriptedAnswersComeBackInOrder)
{
    ScopedScriptedMessageBoxes boxes;
    // The second argument comes back as the result's filter_index.
    boxes.script_files({"/a.gds", "/b.gds"}, 2);
    boxes.script_color(clLime);
    TFont courier;
    courier.Name = "Courier";
    courier.Height = -20;
    boxes.script_font(courier);
    boxes.script_folder("/tmp");
    // The scripted copy count is written back into the PrintDialogRequest handed to print_dialog.
    boxes.script_print(3);

    FileDialogRequest request;
    request.title = "Open layout";
    request.multi_select = true;
    const FileDialogResult opened = open_dialog(request);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.files, (std::vector<std::string>{"/a.gds", "/b.gds"}));
    EXPECT_EQ(opened.filter_index, 2);
    EXPECT_EQ(boxes.file_requests()[0].kind, FileDialogKind::open);
    EXPECT_EQ(boxes.file_requests()[0].title, "Open layout");
    // The scripted colour replaces the initial clRed.
    EXPECT_EQ(color_dialog(clRed), clLime);
    FontDialogRequest font_request;
    font_request.printer_fonts = true;
    EXPECT_EQ(font_dialog(font_request), courier);
    EXPECT_TRUE(boxes.font_requests()[0].printer_fonts);
    EXPECT_EQ(folder_dialog("Where"), "/tmp");
    PrintDialogRequest print;
    EXPECT_TRUE(print_dialog(print));
    EXPECT_EQ(print.copies, 3);
}

TEST(Dialogs, SaveAddsTheDefaultExtensionOnlyToNamesWithout)
{
    struct Case {
        std::string chosen, ext, saved;
    };
    // A bare extension gains a dot, a leading dot is not doubled, a name that already has an
    // extension is kept, a dot in a folder name does not count, and an empty extension adds
    // nothing.
    for (const Case& c : {Case{"/x/layout", "gds", "/x/layout.gds"}, Case{"/x/layout.txt", "gds", "/x/layout.txt"},
                          Case{"/x/layout", ".lsproject", "/x/layout.lsproject"},
                          Case{"/x.d/layout", "gds", "/x.d/layout.gds"}, Case{"/x/layout", "", "/x/layout"}}) {
        // A fresh scope per case, so file_requests()[0] is always this case's request.
        ScopedScriptedMessageBoxes boxes;
        boxes.script_files({c.chosen});
        FileDialogRequest request;
        request.default_ext = c.ext;
        const FileDialogResult saved = save_dialog(request);
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved.file_name(), c.saved) << c.chosen;
        EXPECT_EQ(boxes.file_requests()[0].kind, FileDialogKind::save);
        // overwrite_prompt is left off here, so no question is asked even if the file existed.
        EXPECT_TRUE(boxes.asked().empty());
    }
}

TEST(Dialogs, SaveOverAnExistingFileAsksAndNoShowsTheDialogAgain)
{
    TD::test::TempDir dir;
    // Only old.gds is written; the path in fresh names no file.
    const std::string existing = dir.write("old.gds", "x").string();
    const std::string fresh = dir.file("new").string();
    ScopedScriptedMessageBoxes boxes;
    boxes.script_files({existing});
    // This No answers the overwrite question for the first name, so the dialog reopens and takes
    // the next scripted name.
    boxes.script(MessageResult::no);
    boxes.script_files({fresh});
    FileDialogRequest request;
    request.title = "Save layout";
    request.default_ext = "gds";
    request.overwrite_prompt = true;
    const FileDialogResult saved = save_dialog(request);
    ASSERT_TRUE(saved.ok());
    // The default extension is added to the second name, and that file does not exist, so there is
    // no second question.
    EXPECT_EQ(saved.file_name(), fresh + ".gds");
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, existing + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes.asked()[0].buttons, MessageButtons::yes_no);
    ASSERT_EQ(boxes.file_requests().size(), 2u);
    EXPECT_EQ(boxes.file_requests()[1].file_name, existing); // reopened on the refused name

    // Yes takes the existing file; without the prompt nobody is asked.
    boxes.clear();
    boxes.script_files({existing});
    boxes.script(MessageResult::yes);
    EXPECT_EQ(save_dialog(request).file_name(), existing);
    request.overwrite_prompt = false;
    boxes.clear();
    boxes.script_files({existing});
    // With the prompt off, the existing name is taken without a question.
    EXPECT_EQ(save_dialog(request).file_name(), existing);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(Dialogs, OpenOfANewNameAsksToCreateItAndNoShowsTheDialogAgain)
{
    TD::test::TempDir dir;
    const std::string existing = dir.write("old.cfg", "x").string();
    const std::string fresh = dir.file("new.cfg").string();
    ScopedScriptedMessageBoxes boxes;
    FileDialogRequest request;
    request.title = "Open Config File";
    request.create_prompt = true;

    // Pick the missing name and refuse to create it, then pick it again and accept; two questions
    // and two file requests.
    boxes.script_files({fresh});
    boxes.script(MessageResult::no);
    boxes.script_files({fresh});
    boxes.script(MessageResult::yes);
    const FileDialogResult opened = open_dialog(request);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.file_name(), fresh);
    // Yes only accepts the name; the dialog layer does not create the file.
    EXPECT_FALSE(std::filesystem::exists(fresh)); // asked for, not created
    const auto asked = boxes.asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, fresh + " does not exist.\nDo you want to create it?");
    EXPECT_EQ(asked[0].caption, "Open Config File");
    EXPECT_EQ(asked[0].buttons, MessageButtons::yes_no);
    ASSERT_EQ(boxes.file_requests().size(), 2u);
    EXPECT_EQ(boxes.file_requests()[1].file_name, fresh); // reopened on the refused name

    // An existing file is taken at once; without the prompt nobody is asked.
    boxes.clear();
    boxes.script_files({existing});
    // create_prompt is still on, but the file exists, so nothing is asked.
    EXPECT_EQ(open_dialog(request).file_name(), existing);
    request.create_prompt = false;
    boxes.script_files({fresh});
    // With the prompt off, a missing name is accepted without a question.
    EXPECT_EQ(open_dialog(request).file_name(), fresh);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(Dialogs, MessageConfirmationAndErrorBoxes)
{
    ScopedScriptedMessageBoxes boxes;
    // The title becomes the caption of the plain message box.
    set_application_title("Lithoscan 2.1");
    ShowMessage("Done.");
    // The scripted No is used by the first confirm; the second finds nothing queued and gets the
    // default Yes.
    boxes.script(MessageResult::no);
    EXPECT_FALSE(confirm("Delete?"));
    EXPECT_TRUE(confirm("Keep?")); // the default button: Yes
    error_box("Broken.");
    const auto asked = boxes.asked();
    // Four boxes: the message, two confirmations and the error.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].caption, "Lithoscan 2.1");
    EXPECT_EQ(asked[0].icon, MessageIcon::information);
    EXPECT_EQ(asked[1].buttons, MessageButtons::yes_no);
    // The error box uses its own caption rather than the application title.
    EXPECT_EQ(asked[3].caption, "Error");
    EXPECT_EQ(asked[3].icon, MessageIcon::error);
    // The title is global state, so it is reset for the tests that follow.
    set_application_title("");
}
