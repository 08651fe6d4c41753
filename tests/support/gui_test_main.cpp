// Test entry for subsystems with widgets: one application for the whole
// binary, the program's own (exceptions escaping a handler go to the
// exception box), on the offscreen platform unless the caller chose another.
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/message_box.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    TD::platform::TApplication app(argc, argv);
    // A box no test scripted is said on the terminal: a real modal box
    // would wait for a click that never comes.
    TD::platform::set_default_message_boxes(nullptr);
    return RUN_ALL_TESTS();
}
