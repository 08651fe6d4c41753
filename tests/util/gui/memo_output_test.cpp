/*
 * Checks that streaming text into a QPlainTextEdit appends to its whole text, whatever string type
 * each piece has, and that a null C string adds nothing.
 */
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "util/gui/memo_output.h"

using namespace TD::util;
using TD::platform::UnicodeString;

TEST(MemoOutput, AppendsToTheWholeText)
{
    TD::test::ensure_gui();
    QPlainTextEdit memo;
    memo.setPlainText("first");
    memo << "\n" << UnicodeString("second") << " and " << "third";
    EXPECT_EQ(memo.toPlainText(), QString("first\nsecond and third"));
    memo << static_cast<const char*>(nullptr) << QString::fromUtf8("·µ");
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("first\nsecond and third·µ"));
}
