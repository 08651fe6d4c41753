/*
 * Tests append_exception_message, which, called inside a catch handler, appends a text for the
 * exception in flight to a given string and returns that string. It also tests ErrorDialog, which
 * shows its collected message in a box when destroyed. message_of throws through a lambda and
 * returns what the append produced. The dialog cases record box requests through
 * ScopedScriptedMessageBoxes instead of showing anything.
 */
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "platform/exception.h"
#include "platform/message_box.h"
#include "util/error_dialog.h"
#include "util/exception_message.h"

using TD::util::append_exception_message;

namespace {

// `start` is taken by value and returned, so with the default the result is just the appended
// text.
std::string message_of(const std::function<void()>& thrower, std::string start = "")
{
    try {
        thrower();
    } catch (...) {
        // Called inside the catch-all, where the caught exception is still the current one.
        append_exception_message(start);
    }
    return start;
}

// A type with no exception base, used to reach the fallback text.
struct Unrelated {};

} // namespace

TEST(AppendExceptionMessage, EachKindGivesItsText)
{
    struct Case {
        const char* what;
        std::function<void()> thrower;
        std::string expected;
    };
    // Expected mapping: platform and standard exceptions give their message, C strings and
    // std::string give their text, and a null C string gives nothing. Anything else gives
    // "internal error".
    const Case cases[] = {
        {"platform exception", [] { throw TD::platform::Exception("Resource 7 not found"); }, "Resource 7 not found"},
        {"platform exception, empty", [] { throw TD::platform::Exception(""); }, ""},
        {"registry exception", [] { throw TD::platform::RegistryException("Invalid data type for 'R'"); },
         "Invalid data type for 'R'"},
        {"standard exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"out of range", [] { throw std::out_of_range("Array::at"); }, "Array::at"},
        {"C string", [] { throw "Can't open file"; }, "Can't open file"},
        {"null C string", [] { throw static_cast<const char*>(nullptr); }, ""},
        {"std::string", [] { throw std::string("file seek error"); }, "file seek error"},
        {"int", [] { throw 42; }, "internal error"},
        {"other class", [] { throw Unrelated{}; }, "internal error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message_of(c.thrower), c.expected) << c.what;
}

TEST(AppendExceptionMessage, AppendsAfterTheOpeningLineAndChains)
{
    std::string text = "Assertion failed. File: cellview, line: 44\n";
    try {
        throw std::string("bad");
    } catch (...) {
        // Compares addresses: the call returns the very string it appended to, so calls can be
        // chained.
        EXPECT_EQ(&append_exception_message(text), &text);
    }
    // Nothing goes between the existing text and the message; the caller supplies any newline.
    EXPECT_EQ(text, "Assertion failed. File: cellview, line: 44\nbad");
}

TEST(AppendExceptionMessage, PlatformExceptionWinsOverItsStandardBase)
{
    // The platform's exception is also a std::exception; its message is the
    // same text either way, in UTF-8.
    EXPECT_EQ(message_of([] { throw TD::platform::Exception(QString::fromUtf8("Fehler: Größe")); }),
              "Fehler: Größe");
}

TEST(AppendExceptionMessage, OutsideAHandlerSaysInternalError)
{
    // With no exception in flight, the fallback text is still appended.
    std::string text = "x: ";
    EXPECT_EQ(append_exception_message(text), "x: internal error");
}

TEST(AppendExceptionMessage, HandlerInsideAnotherHandlerSeesTheInnerException)
{
    std::string text;
    try {
        throw 1;
    } catch (...) {
        // Inside nested handlers the innermost caught exception is the current one, so the int
        // thrown first is not reported.
        try {
            throw std::string("inner");
        } catch (...) {
            append_exception_message(text);
        }
    }
    EXPECT_EQ(text, "inner");
}

TEST(ErrorDialog, ShowsItsTextWhenDestroyed)
{
    // Records each message box request instead of showing a window, for as long as this object
    // lives.
    TD::platform::ScopedScriptedMessageBoxes boxes;
    {
        TD::util::ErrorDialog dialog;
        dialog.message += "Graphic driver error.\n";
        try {
            throw std::runtime_error("no memory for tile");
        } catch (...) {
            append_exception_message(dialog.message);
        }
        // Nothing is shown while the dialog lives; the box comes only from its destructor.
        EXPECT_TRUE(boxes.asked().empty());
    }
    ASSERT_EQ(boxes.asked().size(), 1u);
    const auto request = boxes.asked()[0];
    EXPECT_EQ(request.text, "Graphic driver error.\nno memory for tile");
    // The dialog's box has a fixed caption, the error icon and only an OK button.
    EXPECT_EQ(request.caption, "Error");
    EXPECT_EQ(request.icon, TD::platform::MessageIcon::error);
    EXPECT_EQ(request.buttons, TD::platform::MessageButtons::ok);
}

TEST(ErrorDialog, ShowsAnEmptyTextToo)
{
    TD::platform::ScopedScriptedMessageBoxes boxes;
    { TD::util::ErrorDialog dialog; }
    // A dialog that never got a message still shows exactly one box, with empty text.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "");
}
