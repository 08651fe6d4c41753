#pragma once
// The component library's two string kinds, as our platform spells them:
// `UnicodeString` is the widgets' text (QString) and `AnsiString` a run of
// 8-bit characters (QByteArray). Inside the program text is UTF-8, which is
// also our "system 8-bit code page".
#include <QByteArray>
#include <QString>

namespace TD::platform {

using UnicodeString = QString;
using AnsiString = QByteArray;

} // namespace TD::platform
