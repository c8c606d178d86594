#pragma once
#include <functional>
#include <QList>
#include <QObject>

#include <optional>
#include <QStringList>

namespace mf {

class CodeEditor;
class MessageListModel;

// The message list's entries in the editor: each entry that names a line puts
// its kind's icon in a margin of its own at that line. The markers move with
// their lines as the text is edited; hovering one shows its messages. They go
// when the list is cleared (a new run, a load, Close).
class MessageMarkers : public QObject
{
    Q_OBJECT
public:
    static constexpr int Margin = 2;
    static constexpr int FirstMarker = 20; // markers 20 to 23, one per message kind
    static constexpr int Width = 16;

    MessageMarkers(CodeEditor *editor, MessageListModel *messages);

    // Marks the line of every entry that names one; call once the text the
    // entries are about is in place. Entries naming a line past the end get none.
    void show();
    void clear();

    // Markers of a check whose text has since been edited: they are drawn
    // faded and their tooltips say so, until the next show() or clear().
    void setOutdated(bool outdated);
    bool isOutdated() const { return m_outdated; }

    int markerCount() const;
    // The line (from 1) the entry's marker is on now, 0 when it has none.
    int lineOf(int row) const;
    // The next entry after `row` (or the previous one before it) that has a
    // marker (and that `shown` accepts, when given: the list's filter),
    // going round at the ends; -1 when no entry has one.
    int nextRow(int row, bool forward, const std::function<bool(int)> &shown = {}) const;
    // The texts of the entries marked on a line (from 1), in list order.
    QStringList textsAt(int line) const;
    // The tooltip over the message margin at `pos` (see CodeEditor::setToolTipSource).
    std::optional<QString> toolTipAt(const QPoint &pos) const;


private:
    // The document line (from 1) under a point of the viewport in the marker margin, else 0.
    int marginLineAt(const QPoint &pos) const;

    CodeEditor *m_editor;
    MessageListModel *m_messages;
    // The icons, drawn to stand out from the gutter's present colour (faded while outdated).
    void definePictures();

    QList<int> m_handles; // per row: the Scintilla marker handle, -1 for none
    bool m_outdated = false;
    bool m_picturesDefined = false;
};

} // namespace mf
