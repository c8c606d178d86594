#pragma once
#include "settings/EditorProperties.h"
#include "settings/GutterNumberFormat.h"

#include <QObject>

namespace mf {

class CodeEditor;

// The gutter (margin 0) as stored: visible or not, its least width, line
// numbers or not. Plain numbers are Scintilla's own; numbers from zero, from
// another first number, with leading zeros or in an auto-sized gutter are
// written here into Scintilla's text margin, for the lines on screen only,
// so a document of any size costs the same. The gutter is always wide enough
// for the widest number: an auto-sized gutter exactly so (DigitCount digits
// at least), any other never narrower than its stored width.
class GutterNumbering : public QObject
{
    Q_OBJECT
public:
    explicit GutterNumbering(CodeEditor &editor);

    void apply(const EditorGutter &gutter);
    // Whether the numbers are written here (rather than by Scintilla).
    bool writesNumbers() const { return m_own; }
    // The text in the gutter of a line counted from 0 (written numbers only).
    QString textOf(int line) const;

private:
    void refresh();

    CodeEditor &m_editor;
    EditorGutter m_gutter;
    GutterNumberFormat m_format;
    bool m_own = false;
    bool m_refreshing = false;
};

} // namespace mf
