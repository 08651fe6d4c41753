/*
 * Appends UTF-8 or Unicode text to a plain-text edit by rewriting the edit's whole text.
 */
#include "util/gui/memo_output.h"

#include <QPlainTextEdit>

namespace TD::util {

TMemo& operator<<(TMemo& memo, const char* text)
{
    return memo << QString::fromUtf8(text ? text : "");
}

TMemo& operator<<(TMemo& memo, const platform::UnicodeString& text)
{
    memo.setPlainText(memo.toPlainText() + text);
    return memo;
}

} // namespace TD::util
