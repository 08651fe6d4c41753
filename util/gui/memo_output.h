#pragma once
// Appending to a memo control: `*memo << "\n" << text` adds the text on a
// new line. A memo is a QPlainTextEdit; each append replaces the memo's whole
// text by the old text followed by the argument. (The memo is taken by
// reference: C++ allows no operator on a plain pointer.) Callers outside
// TD::util bring these in with `using TD::util::operator<<;`, as argument
// lookup searches only the memo's own (global) namespace.
#include "platform/strings.h"

class QPlainTextEdit;

namespace TD::util {

using TMemo = QPlainTextEdit;

// `text` is UTF-8; null appends nothing.
TMemo& operator<<(TMemo& memo, const char* text);
TMemo& operator<<(TMemo& memo, const platform::UnicodeString& text);

} // namespace TD::util
