/*
 * Ties the rows of the message list to Scintilla markers in the editor's margin. show() walks the
 * model's entries, reads the line each one names and stores a marker handle per row; lineOf(),
 * nextRow(), textsAt() and the tooltips all work from those handles. Scintilla moves a marker with
 * its line, so the present line is asked for by handle and never kept here. A reset of the model
 * clears everything, while appended entries get markers only at the next show().
 */
#include "tidy/MessageMarkers.h"

#include "common/Error.h"
#include "editor/CodeEditor.h"
#include "tidy/MessageIcons.h"
#include "tidy/MessageLine.h"
#include "tidy/MessageListModel.h"

#include <QPainter>
#include <QPointer>
#include <QTextDocument>

namespace mf {

namespace {

using Sci = QsciScintillaBase;
constexpr int KindCount = 4;
// Bit n of a margin mask stands for marker n: (1 << 4) - 1 is 15, and shifted by 20 it covers bits
// 20 to 23.
constexpr int MarkerMask = ((1 << KindCount) - 1) << MessageMarkers::FirstMarker;

} // namespace

MessageMarkers::MessageMarkers(CodeEditor *editor, MessageListModel *messages)
    : QObject(editor), m_editor(editor), m_messages(messages)
{
    // The icons' outlines follow the gutter's colour. They are drawn when the
    // first marker is shown: a page without messages never needs them.
    connect(m_editor, &CodeEditor::lookChanged, this, [this] {
        if (m_picturesDefined)
            definePictures();
    });
    m_editor->setMarginType(Margin, QsciScintilla::SymbolMargin);
    m_editor->setMarginMarkerMask(Margin, MarkerMask);
    // At width 0 the margin takes no room; show() opens it once a marker is placed.
    m_editor->setMarginWidth(Margin, 0);
    // The symbol margin of the bookmarks shows every marker by default.
    for (int margin = 0; margin < Margin; ++margin)
        m_editor->setMarginMarkerMask(margin, m_editor->marginMarkerMask(margin) & ~MarkerMask);
    // The callback is handed to the editor and may be called after this object is gone; the
    // QPointer is null by then, and the answer is nullopt.
    m_editor->setToolTipSource([self = QPointer<MessageMarkers>(this)](const QPoint &pos) -> std::optional<QString> {
        return self ? self->toolTipAt(pos) : std::nullopt;
    });
    connect(m_messages, &QAbstractItemModel::modelReset, this, &MessageMarkers::clear);
}

void MessageMarkers::definePictures()
{
    m_picturesDefined = true;
    const QColor gutter = m_editor->marginsBackgroundColor();
    for (int kind = 0; kind < KindCount; ++kind) {
        const QPixmap picture = MessageIcons::pixmap(kind, gutter);
        if (!m_outdated) {
            m_editor->markerDefine(picture, FirstMarker + kind);
            continue;
        }
        QPixmap faded(picture.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        // Scintilla is given a finished picture, so the fading is painted into a transparent copy.
        // Markers refer to their picture by number, so redefining it also changes those already
        // placed.
        painter.setOpacity(0.35);
        painter.drawPixmap(0, 0, picture);
        painter.end();
        m_editor->markerDefine(faded, FirstMarker + kind);
    }
}

void MessageMarkers::setOutdated(bool outdated)
{
    if (outdated == m_outdated)
        return;
    m_outdated = outdated;
    if (m_picturesDefined)
        definePictures();
}

// There are three answers: nullopt when there are no entries or the point is outside the marker
// margin, an empty string when it is in the margin at a line without messages, and otherwise the
// messages as rich text.
std::optional<QString> MessageMarkers::toolTipAt(const QPoint &pos) const
{
    if (m_handles.isEmpty())
        return std::nullopt;
    const int line = marginLineAt(pos);
    if (line <= 0)
        return std::nullopt;
    // Plain text: a message quotes tags ("<img> lacks ...").
    QStringList texts = textsAt(line);
    if (texts.isEmpty())
        return QString();
    if (m_outdated)
        texts.prepend(tr("(checked before your last changes)"));
    return Qt::convertFromPlainText(texts.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap);
}

void MessageMarkers::clear()
{
    // Deleting a marker number visits every line of the document: on a big
    // page that is worth skipping when none was placed.
    if (markerCount() > 0) {
        for (int kind = 0; kind < KindCount; ++kind)
            m_editor->SendScintilla(Sci::SCI_MARKERDELETEALL, static_cast<unsigned long>(FirstMarker + kind));
    }
    // This comes after the deletion above, since markerCount() counts these handles.
    m_handles.clear();
    m_editor->setMarginWidth(Margin, 0);
    setOutdated(false);
}

void MessageMarkers::show()
{
    clear();
    const TidyMessageList &entries = m_messages->entries();
    // One slot per entry, with or without a marker, keeps the handle's index equal to the model's
    // row.
    m_handles.fill(-1, entries.size());
    const int lines = m_editor->lineCount();
    bool any = false;
    for (int row = 0; row < entries.size(); ++row) {
        const TidyMessage &entry = entries.at(row);
        if (entry.Kind != mkWarning && entry.Kind != mkError)
            continue;
        int line = 0;
        try {
            line = messageLineNumber(entry.Text);
        } catch (const Error &) {
            continue; // a failure of the run names no line
        }
        if (line < 1 || line > lines)
            continue;
        if (!m_picturesDefined)
            definePictures();
        // Scintilla counts lines from 0 and the messages from 1. The returned handle stays with
        // the marker through edits; it is -1 when the marker could not be added.
        m_handles[row] = int(m_editor->SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(line - 1),
                                                     long(FirstMarker + entry.Kind)));
        any = any || m_handles[row] >= 0;
    }
    if (any)
        m_editor->setMarginWidth(Margin, Width);
}

int MessageMarkers::markerCount() const
{
    return int(std::count_if(m_handles.begin(), m_handles.end(), [](int h) { return h >= 0; }));
}

int MessageMarkers::lineOf(int row) const
{
    if (row < 0 || row >= m_handles.size() || m_handles.at(row) < 0)
        return 0;
    // Scintilla answers -1 for a handle it no longer knows, which becomes 0, the same as for an
    // entry without a marker.
    const long line = m_editor->SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(m_handles.at(row)));
    return line < 0 ? 0 : int(line) + 1;
}

int MessageMarkers::nextRow(int row, bool forward, const std::function<bool(int)> &shown) const
{
    const int n = int(m_handles.size());
    if (n == 0)
        return -1;
    // From no entry, F8 starts at the first and Shift+F8 at the last.
    int at = row < 0 || row >= n ? (forward ? n - 1 : 0) : row;
    // The n steps end on the starting row itself, so a lone marked entry is found again from its
    // own row.
    for (int step = 0; step < n; ++step) {
        // Adding n - 1 modulo n goes back by one without a negative number: with 5 rows, 0 becomes
        // 4. Starting from no entry, the forward walk begins at 4 and so looks at 0 first.
        at = (at + (forward ? 1 : n - 1)) % n;
        if (m_handles.at(at) >= 0 && (!shown || shown(at)))
            return at;
    }
    return -1;
}

QStringList MessageMarkers::textsAt(int line) const
{
    QStringList texts;
    // Rows are compared by the line their marker is on now, so several messages can share a line
    // and edits above it do no harm.
    for (int row = 0; row < m_handles.size(); ++row)
        if (m_handles.at(row) >= 0 && lineOf(row) == line)
            texts << m_messages->entry(row).Text;
    return texts;
}

int MessageMarkers::marginLineAt(const QPoint &pos) const
{
    // Margins lie side by side from the left, so this one starts where the widths of those before
    // it end.
    int left = 0;
    for (int margin = 0; margin < Margin; ++margin)
        left += m_editor->marginWidth(margin);
    if (pos.x() < left || pos.x() >= left + m_editor->marginWidth(Margin))
        return 0;
    const long position = m_editor->SendScintilla(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(pos.x()),
                                                  long(pos.y()));
    return int(m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))) + 1;
}

} // namespace mf
