// What a screen reader reads of the editor: the text interface answers in
// Qt's character offsets (UTF-16) on a UTF-8 page with multi-byte characters,
// and changes and caret moves are announced with the right offsets.
#include "editor/AccessibleTextEvents.h"
#include "editor/CodeEditor.h"

#include <QAccessible>
#include <QtTest>

using namespace mf;
using B = QsciScintillaBase;

namespace {

// Two-byte, three-byte and four-byte (two UTF-16 units) characters.
const QByteArray Page = "h\xc3\xa9llo w\xc3\xb6rld\n\xe2\x82\xac und \xf0\x9f\x98\x80x\nlast";

// One announcement, reduced to what the tests compare.
struct Recorded
{
    QAccessible::Event type;
    // Stays -1 unless the event type gives a position; counted in UTF-16 units, not bytes.
    int offset;
    // The inserted or removed text; empty for caret moves.
    QString text;
};
// Filled by record, a plain function that can't capture a test's local variables. A test has to
// clear it before the step it wants to watch.
QList<Recorded> g_recorded;

// Takes the place of the real delivery to a screen reader. The event type decides which subclass
// the event is cast to.
void record(QAccessibleEvent *event)
{
    Recorded r{event->type(), -1, {}};
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        r.offset = e->changePosition();
        r.text = e->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        r.offset = e->changePosition();
        r.text = e->textRemoved();
        break;
    }
    case QAccessible::TextCaretMoved:
        r.offset = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
        break;
    default:
        // Other event types are dropped, so they can't upset the count of changes.
        return;
    }
    g_recorded.append(r);
}

void setText(CodeEditor &editor, const QByteArray &bytes)
{
    // The text is passed as a C string, so it ends at the first zero byte.
    editor.SendScintilla(B::SCI_SETTEXT, bytes.constData());
}

} // namespace

// Drives the editor through Qt's accessibility interfaces and compares the answers with offsets
// worked out from the same text as a QString. The page has 32 bytes but 26 UTF-16 units, so an
// answer in bytes shows up as a wrong number.
class TestEditorAccessibleUi : public QObject
{
    Q_OBJECT

    static QAccessibleTextInterface *textOf(CodeEditor &editor)
    {
        // Qt keeps and owns the interface, so callers must not delete it. The result is null if
        // the editor has no accessible interface or that one has no text part.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&editor);
        return iface ? iface->textInterface() : nullptr;
    }

private slots:
    void editorIsEditableText()
    {
        CodeEditor editor;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&editor);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->textInterface());
        QVERIFY(iface->editableTextInterface());
    }

    // Caret offset and the character, word and line at it, at places where
    // byte positions and character offsets differ.
    void offsetsAreCharacters_data()
    {
        QTest::addColumn<QByteArray>("before"); // the text before the caret
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("line");
        const QString line1 = QString::fromUtf8("h\xc3\xa9llo w\xc3\xb6rld\n");
        const QString line2 = QString::fromUtf8("\xe2\x82\xac und \xf0\x9f\x98\x80x\n");
        QTest::newRow("start") << QByteArray() << QStringLiteral("h") << QString::fromUtf8("h\xc3\xa9llo") << line1;
        QTest::newRow("after a two-byte character")
            << QByteArray("h\xc3\xa9") << QStringLiteral("l") << QString::fromUtf8("h\xc3\xa9llo") << line1;
        QTest::newRow("a word with an umlaut")
            << QByteArray("h\xc3\xa9llo w") << QString::fromUtf8("\xc3\xb6") << QString::fromUtf8("w\xc3\xb6rld") << line1;
        // The empty word means that the word is not checked in this row.
        QTest::newRow("second line, the euro sign")
            << QByteArray("h\xc3\xa9llo w\xc3\xb6rld\n") << QString::fromUtf8("\xe2\x82\xac") << QString() << line2;
        // The emoji takes four bytes and two UTF-16 units, so the expected end is two past the
        // start.
        QTest::newRow("a character outside the BMP")
            << QByteArray("h\xc3\xa9llo w\xc3\xb6rld\n\xe2\x82\xac und ") << QString::fromUtf8("\xf0\x9f\x98\x80")
            << QString() << line2;
        QTest::newRow("after it")
            << QByteArray("h\xc3\xa9llo w\xc3\xb6rld\n\xe2\x82\xac und \xf0\x9f\x98\x80") << QStringLiteral("x")
            << QStringLiteral("x") << line2;
        // Cutting two bytes off the page puts the caret between "la" and "st". This line has no
        // line break at its end.
        QTest::newRow("last line") << Page.left(Page.size() - 2) << QStringLiteral("s") << QStringLiteral("last")
                                   << QStringLiteral("last");
    }

    void offsetsAreCharacters()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, character);
        QFETCH(QString, word);
        QFETCH(QString, line);
        CodeEditor editor;
        setText(editor, Page);
        // Scintilla wants a byte position, which is just the length of the text before the caret
        // in bytes.
        editor.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(before.size()));
        QAccessibleTextInterface *text = textOf(editor);
        QVERIFY(text);
        const QString all = QString::fromUtf8(Page);
        // The same place in UTF-16 units. In the row after the emoji, byte 26 is offset 20.
        const int offset = int(QString::fromUtf8(before).size());
        QCOMPARE(text->characterCount(), int(all.size()));
        QCOMPARE(text->cursorPosition(), offset);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end), character);
        QCOMPARE(start, offset);
        QCOMPARE(end, offset + int(character.size()));
        if (!word.isEmpty())
            QCOMPARE(text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end), word);
        QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), line);
        // The start and end just returned must cut the same line out of the whole text, which
        // catches bounds given in bytes.
        QCOMPARE(all.mid(start, end - start), line);
        QCOMPARE(text->text(offset, int(all.size())), all.mid(offset));
        // And back: the caret set by offset lands on the same byte.
        editor.SendScintilla(B::SCI_GOTOPOS, 0ul);
        text->setCursorPosition(offset);
        // The caret was moved to 0 first, so this holds only if setCursorPosition turned the
        // offset back into the right byte.
        QCOMPARE(editor.SendScintilla(B::SCI_GETCURRENTPOS), long(before.size()));
    }

    void linesBeforeAndAfter()
    {
        CodeEditor editor;
        setText(editor, Page);
        QAccessibleTextInterface *text = textOf(editor);
        const QString all = QString::fromUtf8(Page);
        // This is offset 14: twelve units of the first line with its line break, then the euro
        // sign and a space.
        const int inSecond = int(all.indexOf(QLatin1String("und")));
        int start = -1, end = -1;
        QCOMPARE(text->textBeforeOffset(inSecond, QAccessible::LineBoundary, &start, &end),
                 QString::fromUtf8("h\xc3\xa9llo w\xc3\xb6rld\n"));
        QCOMPARE(start, 0);
        QCOMPARE(text->textAfterOffset(inSecond, QAccessible::LineBoundary, &start, &end), QStringLiteral("last"));
        // The last line has no line break, so its end is the end of the text, offset 26.
        QCOMPARE(end, int(all.size()));
        // The word before is the euro sign; the space between is passed over.
        QCOMPARE(text->textBeforeOffset(inSecond, QAccessible::WordBoundary, &start, &end),
                 QString::fromUtf8("\xe2\x82\xac"));
        QCOMPARE(text->textAfterOffset(0, QAccessible::WordBoundary, &start, &end), QString::fromUtf8("w\xc3\xb6rld"));
    }

    // A document that is not UTF-8 holds one character per byte.
    void oneByteDocumentCountsBytes()
    {
        CodeEditor editor;
        // Set before the text goes in. As UTF-8, the single byte 0xe9 would not be a valid
        // character.
        editor.setUtf8(false);
        setText(editor, "caf\xe9 au lait\nzwei");
        QAccessibleTextInterface *text = textOf(editor);
        // Twelve characters, the line break and "zwei" make 17, one for each byte.
        QCOMPARE(text->characterCount(), 17);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(3, QAccessible::CharBoundary, &start, &end), QString(QChar(0xe9)));
        // Offset 14 lies inside "zwei", so the answer has to reach back to the line's start at 13.
        QCOMPARE(text->textAtOffset(14, QAccessible::LineBoundary, &start, &end), QStringLiteral("zwei"));
        QCOMPARE(start, 13);
    }

    // Typing, deleting and moving the caret are announced with character offsets.
    void changesAndCaretMovesAreAnnounced()
    {
        CodeEditor editor;
        setText(editor, Page);
        // A reader listening (the offscreen platform has no accessibility of its own).
        AccessibleTextEvents events(editor, [] { return true; }, record);
        editor.show(); // Scintilla tells of caret moves as it paints
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Offset 20, while the caret is set below by the byte position 26.
        const int afterEmoji = int(QString::fromUtf8(Page.left(Page.indexOf('x'))).size());
        editor.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(Page.indexOf('x')));
        QCoreApplication::processEvents();
        // Drops what was announced while the editor was shown and the caret placed, so that only
        // the two keys below are recorded.
        g_recorded.clear();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("\xc3\xa4"));
        QApplication::sendEvent(&editor, &typed);
        // Takes away the character just typed. The insertion and the removal must therefore carry
        // the same text and the same offset.
        QTest::keyClick(&editor, Qt::Key_Backspace);
        auto caretMoves = [] {
            QList<int> at;
            for (const Recorded &r : g_recorded)
                if (r.type == QAccessible::TextCaretMoved)
                    at << r.offset;
            return at;
        };
        // Caret moves are told while painting, after the keys were handled, so the test has to
        // wait for them.
        QTRY_VERIFY(!caretMoves().isEmpty());
        QList<Recorded> changes;
        // Caret moves are left out here because their number depends on how often the editor
        // painted; the text changes must be exactly two.
        for (const Recorded &r : g_recorded)
            if (r.type != QAccessible::TextCaretMoved)
                changes << r;
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0].type, QAccessible::TextInserted);
        QCOMPARE(changes[0].offset, afterEmoji);
        QCOMPARE(changes[0].text, QString::fromUtf8("\xc3\xa4"));
        QCOMPARE(changes[1].type, QAccessible::TextRemoved);
        QCOMPARE(changes[1].offset, afterEmoji);
        QCOMPARE(changes[1].text, QString::fromUtf8("\xc3\xa4"));
        QCOMPARE(caretMoves().constLast(), afterEmoji);
        // Ctrl+End: the caret's new place is told in characters.
        QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
        // The end is offset 26, not byte 32.
        QTRY_COMPARE(caretMoves().constLast(), int(QString::fromUtf8(Page).size()));
    }

    // The editable interface edits, except while input is locked or the text is read-only.
    void editingThroughTheInterface()
    {
        CodeEditor editor;
        setText(editor, Page);
        QAccessibleEditableTextInterface *edit = QAccessible::queryAccessibleInterface(&editor)->editableTextInterface();
        const QString all = QString::fromUtf8(Page);
        const int euro = int(all.indexOf(QChar(0x20ac)));
        // Replaces the range from euro up to, but not including, euro + 1: one character of three
        // bytes.
        edit->replaceText(euro, euro + 1, QStringLiteral("EUR"));
        QVERIFY(editor.text().contains(QLatin1String("EUR und")));
        editor.setInputLocked(true);
        // With input locked this has no effect. The check further down sees the result of this
        // call and of the read-only one together.
        edit->insertText(0, QStringLiteral("no"));
        editor.setInputLocked(false);
        editor.setReadOnly(true);
        edit->deleteText(0, 3);
        editor.setReadOnly(false);
        QVERIFY(editor.text().startsWith(QString::fromUtf8("h\xc3\xa9llo")));
        // Offsets 0 to 2 cover "h" and the two-byte "é", three bytes in all. Deleting two bytes
        // would cut that character in half.
        edit->deleteText(0, 2);
        QVERIFY(editor.text().startsWith(QLatin1String("llo")));
    }
};

QTEST_MAIN(TestEditorAccessibleUi)
#include "tst_editoraccessible_ui.moc"
