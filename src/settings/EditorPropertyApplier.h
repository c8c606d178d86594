#pragma once
#include "settings/EditorProperties.h"

#include <QFont>

namespace mf {

class CodeEditor;

// Copies the stored editor properties onto the editor control and reads them
// back. What the editor can show, it shows (font, gutter, right edge, tab
// width, line spacing, word wrap, caret shapes, WantTabs and the switches it
// has a counterpart for); everything else is kept with the editor, so that
// read() gives back exactly what apply() was given for those members.
class EditorPropertyApplier
{
public:
    static void apply(CodeEditor &editor, const EditorProperties &properties);
    // The editor's present properties (the defaults for what was never applied).
    static EditorProperties read(const CodeEditor &editor);

    // The properties the editor starts with before storage.ini is read: the
    // built-in ones, with the desktop's fixed-width font at its own size.
    static EditorProperties initialProperties();

    // The typeface a stored font name is shown in: the name itself when it
    // is installed, else the desktop's fixed-width face.
    static QString shownFamily(const QString &name);
    // The font for a stored font, in shownFamily(); fromQFont gives the
    // stored name back for it.
    static QFont toQFont(const EditorFont &font);
    // A stored font for a font; `base` gives the members a font lacks
    // (character set, colour), and the height of a font sized in points is
    // worked out at the screen's pixels per inch.
    static EditorFont fromQFont(const QFont &font, const EditorFont &base);

    // The pixels per inch that font sizes in points are worked out at.
    static int pixelsPerInch();
};

} // namespace mf
