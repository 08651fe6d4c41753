/*
 * message_box goes to whichever boxes are installed. ScopedScriptedMessageBoxes installs scripted
 * boxes for its scope: they answer with the scripted results in order, then with the default
 * button, record each box asked, and bring back the previous boxes when the scope ends.
 */
#include <gtest/gtest.h>
#include <thread>

#include "platform/message_box.h"

using namespace TD::platform;

TEST(MessageBoxSeam, ScriptedBoxesRecordAndAnswerInOrder)
{
    ScopedScriptedMessageBoxes boxes;
    boxes.script(MessageResult::no);
    EXPECT_EQ(message_box("Save?", "Lithoscan", MessageIcon::question, MessageButtons::yes_no_cancel),
              MessageResult::no);
    // Script exhausted: the default button answers.
    EXPECT_EQ(message_box("Failed", "Error", MessageIcon::error), MessageResult::ok);
    // Still past the script: the default of yes_no is yes.
    EXPECT_EQ(message_box("Again?", "Q", MessageIcon::question, MessageButtons::yes_no), MessageResult::yes);

    auto asked = boxes.asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "Save?");
    EXPECT_EQ(asked[1].caption, "Error");
    EXPECT_EQ(asked[1].icon, MessageIcon::error);
    EXPECT_EQ(asked[2].buttons, MessageButtons::yes_no);
}

TEST(MessageBoxSeam, WorkerThreadsReachTheInstalledBoxes)
{
    ScopedScriptedMessageBoxes boxes;
    // The boxes installed here are reached from another thread too.
    std::thread worker([] { message_box("from worker", "Error", MessageIcon::error); });
    worker.join();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "from worker");
}

TEST(MessageBoxSeam, ScopeRestoresThePreviousBoxes)
{
    ScopedScriptedMessageBoxes outer;
    {
        ScopedScriptedMessageBoxes inner;
        // This box goes to `inner` only, so `outer` later records just its own box.
        message_box("inner", "c");
        EXPECT_EQ(inner.asked().size(), 1u);
    }
    message_box("outer", "c");
    ASSERT_EQ(outer.asked().size(), 1u);
    EXPECT_EQ(outer.asked()[0].text, "outer");
}
