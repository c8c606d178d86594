#include "editor/EditorSwitches.h"

#include "editor/CaretPainter.h"
#include "editor/CodeEditor.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace mf {

namespace {

using Sci = QsciScintillaBase;

bool holdsFiles(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

} // namespace

EditorSwitches::EditorSwitches(CodeEditor &editor) : m_editor(editor)
{
    setObjectName(QStringLiteral("EditorSwitches"));
    // "No selection": whatever selects (keys, mouse, Select All) leaves only the caret.
    connect(&m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (has(EditorOption::eoNoSelection) && (updated & Sci::SC_UPDATE_SELECTION)
            && m_editor.SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0)
            m_editor.SendScintilla(Sci::SCI_SETEMPTYSELECTION, m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS));
    });
    QScrollBar *bar = m_editor.verticalScrollBar();
    connect(bar, &QScrollBar::sliderMoved, this, [this] { showScrollHint(); });
    connect(bar, &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
}

QString EditorSwitches::scrollHintText(int topLine)
{
    return tr("Top Line: %1").arg(topLine);
}

void EditorSwitches::apply(EditorOptions options)
{
    m_options = options;
    CodeEditor &e = m_editor;
    e.setAutoIndent(has(EditorOption::eoAutoIndent));
    e.setIndentationsUseTabs(!has(EditorOption::eoTabsToSpaces));
    e.setTabIndents(has(EditorOption::eoTabIndent));
    e.setBackspaceUnindents(has(EditorOption::eoSmartTabDelete));
    const bool special = has(EditorOption::eoShowSpecialChars);
    e.setWhitespaceVisibility(special ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    e.setEolVisibility(special);
    e.SendScintilla(Sci::SCI_SETENDATLASTLINE, !has(EditorOption::eoScrollPastEof));
    const Qt::ScrollBarPolicy policy = has(EditorOption::eoHideShowScrollbars) ? Qt::ScrollBarAsNeeded
                                                                                 : Qt::ScrollBarAlwaysOn;
    e.setVerticalScrollBarPolicy(policy);
    e.setHorizontalScrollBarPolicy(policy);
    // Past the end of a line the caret moves into virtual space.
    e.SendScintilla(Sci::SCI_SETVIRTUALSPACEOPTIONS,
                    has(EditorOption::eoScrollPastEol) ? Sci::SCVS_USERACCESSIBLE | Sci::SCVS_RECTANGULARSELECTION
                                                       : Sci::SCVS_RECTANGULARSELECTION);
    // Alt with the mouse selects a column; without the switch only Super does.
    e.SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONMODIFIER,
                    has(EditorOption::eoAltSetsColumnMode) ? Sci::SCMOD_ALT : Sci::SCMOD_SUPER);
    // The horizontal scroll range grows with the longest line shown.
    e.SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, has(EditorOption::eoAutoSizeMaxScrollWidth));
    e.caretPainter().setCaretHidden(has(EditorOption::eoNoCaret));
    if (has(EditorOption::eoNoSelection))
        e.SendScintilla(Sci::SCI_SETEMPTYSELECTION, e.SendScintilla(Sci::SCI_GETCURRENTPOS));
}

void EditorSwitches::showScrollHint()
{
    if (!has(EditorOption::eoShowScrollHint))
        return;
    const long visible = m_editor.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const int top = int(m_editor.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, visible)) + 1;
    QScrollBar *bar = m_editor.verticalScrollBar();
    // Beside the scroll bar's top, or beside the pointer when it follows the mouse.
    const QPoint at = has(EditorOption::eoScrollHintFollows)
                          ? QCursor::pos() + QPoint(-80, 0)
                          : bar->mapToGlobal(QPoint(-80, 0));
    QToolTip::showText(at, scrollHintText(top), bar);
}

bool EditorSwitches::refusesDrop(const QDropEvent &drop) const
{
    if (!has(EditorOption::eoDropFiles) && holdsFiles(drop.mimeData()))
        return true;
    // Text dragged in from elsewhere is still taken; moving a selection is not.
    return !has(EditorOption::eoDragDropEditing)
           && (drop.source() == &m_editor || drop.source() == m_editor.viewport());
}

bool EditorSwitches::mousePress(const QMouseEvent &mouse)
{
    const QPoint at = mouse.position().toPoint();
    const long pos = m_editor.SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    const long start = m_editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    const bool inSelection = pos >= 0 && start < end && pos >= start && pos < end;
    if (mouse.button() == Qt::RightButton) {
        // The context menu follows either way.
        if (has(EditorOption::eoRightMouseMovesCursor) && pos >= 0 && !inSelection)
            m_editor.SendScintilla(Sci::SCI_SETEMPTYSELECTION, pos);
        return true;
    }
    // Without drag and drop editing a click in the selection only places the caret.
    if (mouse.button() == Qt::LeftButton && inSelection && !has(EditorOption::eoDragDropEditing))
        m_editor.SendScintilla(Sci::SCI_SETEMPTYSELECTION, pos);
    return false;
}

} // namespace mf
