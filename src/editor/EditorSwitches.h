#pragma once
#include "settings/EditorProperties.h"

#include <QObject>

class QDropEvent;
class QMouseEvent;

namespace mf {

class CodeEditor;

// The behaviour switches that are not about keys: each is put on the editor
// through Scintilla's own setting where it has one, and here where it has not
// ("Drag and drop editing", "Drag and drop files", "Right mouse moves cursor",
// "No selection", the scroll hint); the editor asks this about each drop and
// mouse press. The key-bound switches live in EditorCommandRunner, "No caret"
// in CaretPainter.
class EditorSwitches : public QObject
{
    Q_OBJECT
public:
    explicit EditorSwitches(CodeEditor &editor);

    void apply(EditorOptions options);
    EditorOptions options() const { return m_options; }

    // The text the scroll hint shows for the first visible line (from 1).
    static QString scrollHintText(int topLine);

    // Whether a drag or drop must be refused (files without "Drag and drop
    // files", moving the selection without "Drag and drop editing").
    bool refusesDrop(const QDropEvent &drop) const;
    // Handles what the switches say about a mouse press; true when the press
    // is done with (a right click: the context menu follows).
    bool mousePress(const QMouseEvent &mouse);

private:
    bool has(EditorOption option) const { return m_options.has(option); }
    void showScrollHint();

    CodeEditor &m_editor;
    EditorOptions m_options = EditorProperties::defaultOptions();
};

} // namespace mf
