/*
 * Decides who draws the numbers in margin 0 and keeps that margin's width and texts in step with
 * the document. apply() stores the settings, then leaves the margin to the editor's own calls or,
 * when m_own is set, makes it a right-aligned text margin and calls refresh(). Update, line-count
 * and zoom signals also lead to refresh(), which does nothing while m_own is false.
 */
#include "editor/GutterNumbering.h"

#include "editor/CodeEditor.h"

namespace mf {

namespace {

using Sci = QsciScintillaBase;
constexpr int Margin = 0;
// Scintilla keeps a few pixels clear right of the number; as much again left of it.
constexpr int Padding = 6;

} // namespace

GutterNumbering::GutterNumbering(CodeEditor &editor) : m_editor(editor)
{
    setObjectName(QStringLiteral("GutterNumbering"));
    connect(&m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, &GutterNumbering::refresh);
    connect(&m_editor, &QsciScintilla::linesChanged, this, &GutterNumbering::refresh);
    connect(&m_editor, &QsciScintillaBase::SCN_ZOOM, this, &GutterNumbering::refresh);
}

void GutterNumbering::apply(const EditorGutter &gutter)
{
    m_gutter = gutter;
    m_format = GutterNumberFormat::of(gutter);
    const bool wasOwn = m_own;
    m_own = gutter.visible && gutter.showLineNumbers && (!m_format.isPlain() || gutter.autoSize);
    // Scintilla stores margin texts per line, so they are cleared when it takes over the numbers;
    // otherwise textOf() would still find them.
    if (wasOwn && !m_own)
        m_editor.SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
    const int width = qMax(0, gutter.width);
    if (!gutter.visible) {
        m_editor.hideLineNumbers(0);
    } else if (!gutter.showLineNumbers) {
        m_editor.hideLineNumbers(width);
    } else if (!m_own) {
        m_editor.showLineNumbers(width);
    } else {
        m_editor.hideLineNumbers(width);
        m_editor.SendScintilla(Sci::SCI_SETMARGINTYPEN, Margin, Sci::SC_MARGIN_RTEXT);
        refresh();
    }
}

QString GutterNumbering::textOf(int line) const
{
    char buffer[64] = {};
    // Asked first without a buffer for the length alone, then again for the bytes. A text of 64
    // bytes or more would not fit and gives an empty string.
    const long length = m_editor.SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                                static_cast<void *>(nullptr));
    if (length <= 0 || length >= long(sizeof buffer))
        return {};
    m_editor.SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line), static_cast<void *>(buffer));
    return QString::fromLatin1(buffer, int(length));
}

void GutterNumbering::refresh()
{
    if (!m_own || m_refreshing)
        return;
    // Changing the margin may raise one of the signals connected to refresh(); the flag keeps it
    // from entering itself.
    m_refreshing = true;
    const qint64 lines = m_editor.lineCount();
    const QByteArray widest = m_format.widest(lines, m_gutter.autoSize ? m_format.digitCount : 0).toLatin1();
    // Measured in the line number style. With a stored width of 30, a 20-pixel number gives 26 and
    // so 30, while a 40-pixel number gives 46.
    int width = int(m_editor.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, widest.constData())) + Padding;
    if (!m_gutter.autoSize)
        width = qMax(width, m_gutter.width);
    if (m_editor.marginWidth(Margin) != width)
        m_editor.setMarginWidth(Margin, width);

    const long firstVisible = m_editor.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long screen = m_editor.SendScintilla(Sci::SCI_LINESONSCREEN) + 2;
    const long first = m_editor.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstVisible);
    const long last = qMin<long>(lines - 1, m_editor.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstVisible + screen));
    for (long line = first; line <= last; ++line) {
        const QString text = m_format.text(line, lines);
        // Lines that already show the right text are left alone, so a repeated refresh writes
        // nothing.
        if (textOf(int(line)) == text)
            continue;
        const QByteArray bytes = text.toLatin1();
        m_editor.SendScintilla(Sci::SCI_MARGINSETTEXT, static_cast<uintptr_t>(line), bytes.constData());
        m_editor.SendScintilla(Sci::SCI_MARGINSETSTYLE, static_cast<unsigned long>(line), long(Sci::STYLE_LINENUMBER));
    }
    m_refreshing = false;
}

} // namespace mf
