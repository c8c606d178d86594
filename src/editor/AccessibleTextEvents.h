#pragma once
#include "editor/CharacterOffsets.h"

#include <QList>
#include <QObject>

#include <functional>

class QAccessibleEvent;

namespace mf {

class CodeEditor;

// Tells assistive technology (a screen reader) what happens to the editor's
// text while one listens: each insertion and removal with its character
// offset and text, the caret's new offset and the selection. Nothing is
// worked out while none listens. The offsets come from the lines concerned
// (CharacterOffsets), so typing costs the same anywhere in a big page.
class AccessibleTextEvents : public QObject
{
    Q_OBJECT
public:
    // Whether anybody listens, and where the events go: Qt's accessibility
    // (a screen reader over AT-SPI) unless told otherwise.
    using Listening = std::function<bool()>;
    using Sink = std::function<void(QAccessibleEvent *)>;
    explicit AccessibleTextEvents(CodeEditor &editor, Listening listening = {}, Sink sink = {});

private:
    // Scintilla is about to insert or remove text: the offset and the text
    // are read now, and told once the change is made.
    void changeComing(long position, int type, const char *text, long length);
    // Reads the text of the last insertion, when it was not given.
    void readInsertedText();
    void tellChanges();
    void caretMoved();

    struct Change
    {
        bool inserted = false;
        int offset = 0;
        QString text;
        // An insertion whose text is still to be read: where it went.
        long position = 0;
        long length = 0;
    };

    CodeEditor &m_editor;
    Listening m_listening;
    Sink m_sink;
    CharacterOffsets m_offsets;
    QList<Change> m_changes;
};

} // namespace mf
