#pragma once
#include <QByteArray>
#include <QByteArrayView>

namespace mf {

// "Auto indent": the blanks a new line starts with when Enter is pressed
// after `lineBeforeCaret` (the caret's line up to the caret, or just its
// start): the spaces and tabs that line begins with, as they are, so the new
// line has the same leading white space as the one above. With "Tabs to
// spaces" each tab becomes the spaces up to its tab stop at `tabWidth`.
QByteArray autoIndentOf(QByteArrayView lineBeforeCaret, bool tabsToSpaces, int tabWidth);

} // namespace mf
