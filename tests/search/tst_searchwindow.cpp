// Search and replace on the real main window: the dialogs, the remembered
// options and histories, the keys, the replace question and when Find and
// Replace are available.
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "search/SearchController.h"
#include "search/SearchOptions.h"
#include "search/ConfirmReplaceDialog.h"
#include "search/ReplaceDialog.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace mf;

namespace {

// The entries in list order, top first, so a test can compare a whole history with one expected
// list.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// What a test wants done in the search or replace dialog when it opens.
struct DialogInput
{
    // Typed key by key into the search box. Left empty it types nothing, and since the box is
    // cleared first, it ends up empty.
    QString search;
    // Used only when the dialog that opens is the replace dialog; left empty it asks for the
    // matches to be deleted.
    QString replace;
    bool backwards = false;
    bool fromCaret = false;
    bool regex = false;
    // False presses Cancel after the fields are filled, so a test can show that the entries made
    // are dropped.
    bool accept = true;
};

// Fills the next search or replace dialog by typing, then presses OK or Cancel.
void answerSearchDialog(const DialogInput &in)
{
    mft::onNextModal([in](QWidget *w) {
        auto *dialog = qobject_cast<FindDialog *>(w);
        QVERIFY(dialog);
        dialog->cbSearchText->lineEdit()->clear();
        QTest::keyClicks(dialog->cbSearchText->lineEdit(), in.search);
        if (auto *replace = qobject_cast<ReplaceDialog *>(dialog)) {
            replace->cbReplaceText->lineEdit()->clear();
            QTest::keyClicks(replace->cbReplaceText->lineEdit(), in.replace);
        }
        (in.backwards ? dialog->rbBackward : dialog->rbForward)->setChecked(true);
        dialog->cbSearchFromCursor->setChecked(in.fromCaret);
        dialog->cbRegularExpression->setChecked(in.regex);
        (in.accept ? dialog->btnOK : dialog->btnCancel)->click();
    });
}

// Answers the coming replace questions, in order, by clicking the named buttons.
void answerConfirmations(QStringList buttons, std::shared_ptr<QStringList> questions)
{
    if (buttons.isEmpty())
        return;
    mft::onNextModal([buttons, questions](QWidget *w) mutable {
        auto *dialog = qobject_cast<ConfirmReplaceDialog *>(w);
        QVERIFY(dialog);
        *questions << dialog->windowTitle() + QLatin1Char('|') + dialog->lblConfirmation->text();
        const QString name = buttons.takeFirst();
        answerConfirmations(buttons, questions);
        dialog->findChild<QPushButton *>(name)->click();
    });
}

QByteArray editorBytes(const MainWindow &w)
{
    return QByteArray(w.editor()->characterPointer(), int(w.editor()->textLength()));
}

} // namespace

class TestSearchWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<mft::TempAppDir> m_appDir;
    std::unique_ptr<MainWindow> m_window;

    MainWindow &window() { return *m_window; }
    SearchController *search() { return m_window->findChild<SearchController *>(); }
    void trigger(const char *command) { window().commands()->command(QLatin1String(command))->trigger(); }
    void setText(const QByteArray &text, int anchor, int caret)
    {
        window().editor()->setText(QString::fromUtf8(text));
        window().editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), long(caret));
        window().ApplicationEventsIdle();
    }
    // The offscreen platform does not hand activation back after a modal
    // dialog; window shortcuts need the window active.
    void reactivate()
    {
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->editor()->setFocus();
    }
    QPair<int, int> selection()
    {
        return {int(window().editor()->SendScintilla(QsciScintillaBase::SCI_GETANCHOR)),
                int(window().editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))};
    }

private slots:
    void init()
    {
        m_appDir = std::make_unique<mft::TempAppDir>();
        m_window = std::make_unique<MainWindow>(m_appDir->folders());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->editor()->setFocus();
    }

    void cleanup()
    {
        // The window goes first, while the folder it was built on still exists.
        m_window.reset();
        m_appDir.reset();
    }

    void firstDialogShowsTheInitialOptions()
    {
        setText("abc", 0, 0);
        QString title;
        QSize size;
        bool backwards = true, anyTicked = true;
        QString text = "x";
        int items = -1;
        mft::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<FindDialog *>(w);
            QVERIFY(d);
            title = d->windowTitle();
            size = d->size();
            backwards = d->rbBackward->isChecked() || !d->rbForward->isChecked();
            anyTicked = false;
            for (QCheckBox *box : d->gbSearchOptions->findChildren<QCheckBox *>())
                anyTicked = anyTicked || box->isChecked();
            text = d->cbSearchText->currentText();
            items = d->cbSearchText->count();
            d->btnCancel->click();
        });
        QTest::keyClick(window().editor(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral("Search Text"));
        // The designed size, or what the font needs beyond it.
        QVERIFY2(size.width() >= 332 && size.height() >= 180, qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QVERIFY(!backwards);
        QVERIFY(!anyTicked);
        QCOMPARE(text, QString());
        QCOMPARE(items, 0);
    }

    // Typing a text and pressing Enter uses that text, letter case and all,
    // whatever the history holds.
    void enterUsesTheTypedText_data()
    {
        QTest::addColumn<bool>("replaceBox");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("expectedHistory");
        // Where the match is expected to start, or -1 for a row whose typed text does not occur in
        // "tgt TGT".
        QTest::addColumn<int>("selectionStart");

        // The list holds "TGT" and the user types "tgt". Completion must not put the stored
        // spelling in place of the typed one, and the history then holds the new spelling only.
        QTest::newRow("an entry in other letter case") << false << "TGT" << "tgt" << false << "tgt" << 0;
        QTest::newRow("the history example") << false << "alpha\r\nBeta\r\ngamma" << "beta" << false
                                             << "beta\r\nalpha\r\ngamma" << -1;
        // "tgt" is the beginning of "tgt-long". Enter must take the three typed letters and not
        // the completed entry, so both texts end up in the history, the typed one on top.
        QTest::newRow("the start of an entry") << false << "tgt-long" << "tgt" << false << "tgt\r\ntgt-long" << 0;
        // With case respected the first "tgt" does not count, so the match is the second word, at
        // 4 to 7. Had the stored "tgt" been used, the selection would start at 0.
        QTest::newRow("case sensitive search") << false << "tgt" << "TGT" << true << "TGT" << 4;
        QTest::newRow("replacement in other letter case") << true << "TGT" << "tgt" << false << "tgt" << 0;
        QTest::newRow("replacement, the start of an entry") << true << "tgt-long" << "tgt" << false
                                                            << "tgt\r\ntgt-long" << 0;
    }

    void enterUsesTheTypedText()
    {
        QFETCH(bool, replaceBox);
        QFETCH(QString, history);
        QFETCH(QString, typed);
        QFETCH(bool, matchCase);
        QFETCH(QString, expectedHistory);
        QFETCH(int, selectionStart);
        setText("tgt TGT", 0, 0);
        search()->options().SearchHistory = replaceBox ? QString() : history;
        search()->options().ReplaceHistory = replaceBox ? history : QString();
        mft::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<FindDialog *>(w);
            QVERIFY(dialog);
            dialog->cbSearchCaseSensitive->setChecked(matchCase);
            QComboBox *box = dialog->cbSearchText;
            if (replaceBox) { // search and replacement equal: no question follows
                QTest::keyClicks(box, QStringLiteral("tgt"));
                box = static_cast<ReplaceDialog *>(dialog)->cbReplaceText;
                box->setFocus();
            }
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->btnCancel->click();
        });
        trigger(replaceBox ? "Replace1" : "Find1");
        if (replaceBox) {
            QCOMPARE(search()->options().ReplaceText, typed);
            QCOMPARE(search()->options().ReplaceHistory, expectedHistory);
        } else {
            QCOMPARE(search()->options().SearchText, typed);
            QCOMPARE(search()->options().SearchHistory, expectedHistory);
            if (selectionStart >= 0)
                QCOMPARE(selection(), qMakePair(selectionStart, selectionStart + 3));
        }
    }

    void labelsShowTheirWholeCaption()
    {
        setText("abc", 0, 0);
        QStringList problems;
        mft::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<ReplaceDialog *>(w);
            QVERIFY(dialog);
            for (QLabel *label : {dialog->Label1, dialog->Label2}) {
                if (label->width() < label->sizeHint().width() || label->height() < label->sizeHint().height())
                    problems << label->text() + QStringLiteral(" is cut");
            }
            dialog->btnCancel->click();
        });
        trigger("Replace1");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
    }

    void historyAfterDialog_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        // "Beta" leaves its place and the newly typed spelling "beta" goes on top, so the list
        // stays at three entries.
        QTest::newRow("equal ignoring case moves to the top")
            << "alpha\r\nBeta\r\ngamma" << "beta" << true << "beta\r\nalpha\r\ngamma";
        // The history holds ten entries at most: "new" goes on top, 1 to 9 move down, and "10"
        // falls off the end.
        QTest::newRow("an eleventh entry drops the oldest")
            << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10" << "new" << true
            << "new\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9";
        // The old "10" is taken out before the limit counts, so no other entry is lost: ten
        // before, ten after, with "9" now last.
        QTest::newRow("one of ten again only moves")
            << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10" << "10" << true
            << "10\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9";
        QTest::newRow("cancel stores nothing") << "alpha" << "beta" << false << "alpha";
    }

    void historyAfterDialog()
    {
        QFETCH(QString, history);
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        setText("alpha beta", 0, 0);
        search()->options().SearchHistory = history;
        search()->options().SearchText = QStringLiteral("old");
        DialogInput in;
        in.search = typed;
        in.accept = accept;
        answerSearchDialog(in);
        trigger("Find1");
        QCOMPARE(search()->options().SearchHistory, expected);
        QCOMPARE(search()->options().SearchText, accept ? typed : QStringLiteral("old"));
    }

    void searchDialogKeepsTheReplacementHistory()
    {
        setText("abc", 0, 0);
        search()->options().ReplaceText = QStringLiteral("r1");
        search()->options().ReplaceHistory = QStringLiteral("r1\r\nr0");
        DialogInput in;
        in.search = QStringLiteral("b");
        answerSearchDialog(in);
        trigger("Find1");
        QCOMPARE(search()->options().ReplaceText, QStringLiteral("r1"));
        QCOMPARE(search()->options().ReplaceHistory, QStringLiteral("r1\r\nr0"));

        QString shownText;
        QStringList shownItems;
        QString title;
        mft::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<ReplaceDialog *>(w);
            QVERIFY(d);
            title = d->windowTitle();
            shownText = d->cbReplaceText->currentText();
            shownItems = itemsOf(d->cbReplaceText);
            d->btnCancel->click();
        });
        trigger("Replace1");
        QCOMPARE(title, QStringLiteral("Replace text"));
        QCOMPARE(shownText, QStringLiteral("r1"));
        QCOMPARE(shownItems, (QStringList{"r1", "r0"}));
    }

    void regularExpressionBoxOpensUnticked()
    {
        setText("a1 a2", 0, 0);
        DialogInput in;
        in.search = QStringLiteral("a\\d");
        in.regex = true;
        answerSearchDialog(in);
        trigger("Find1");
        QVERIFY(search()->options().RegularExpression);
        QCOMPARE(selection(), qMakePair(0, 2));

        bool ticked = true;
        mft::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<FindDialog *>(w);
            QVERIFY(d);
            ticked = d->cbRegularExpression->isChecked();
            d->btnOK->click();
        });
        trigger("Find1");
        QVERIFY(!ticked);
        // accepted without ticking it again: a plain search for "a\d" finds nothing
        QVERIFY(!search()->options().RegularExpression);
        QCOMPARE(selection(), qMakePair(2, 2));
    }

    void keysSearchInTheirOwnDirections()
    {
        setText("abc abc abc abc", 15, 15);
        DialogInput in;
        in.search = QStringLiteral("abc");
        in.backwards = true; // governs only the search right after the dialog
        answerSearchDialog(in);
        QTest::keyClick(window().editor(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(selection(), qMakePair(15, 12)); // the whole text, backwards
        QVERIFY(search()->NextSearchFromCaret);
        reactivate();

        window().editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0ul, 0l);
        QTest::keyClick(window().editor(), Qt::Key_F3);
        QCOMPARE(selection(), qMakePair(0, 3));
        QTest::keyClick(window().editor(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selection(), qMakePair(4, 7));
        QTest::keyClick(window().editor(), Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(selection(), qMakePair(8, 11));
        QTest::keyClick(window().editor(), Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(selection(), qMakePair(11, 8)); // the match ending at the caret
        QTest::keyClick(window().editor(), Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(selection(), qMakePair(7, 4));
        QCOMPARE(editorBytes(window()), QByteArray("abc abc abc abc"));
    }

    void findNextBeforeAnyDialogBeepsAndClearsTheSelection()
    {
        setText("abc def", 1, 5);
        QSignalSpy beeps(search(), &SearchController::informationBeep);
        QTest::keyClick(window().editor(), Qt::Key_F3);
        QCOMPARE(beeps.count(), 1);
        QCOMPARE(selection(), qMakePair(5, 5));

        setText("abc def", 5, 1);
        QTest::keyClick(window().editor(), Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(beeps.count(), 2);
        QCOMPARE(selection(), qMakePair(1, 1));
    }

    void replaceAnsweredThroughTheQuestion()
    {
        setText("x a a a a", 0, 0);
        DialogInput in;
        in.search = QStringLiteral("a");
        in.replace = QStringLiteral("bc");
        answerSearchDialog(in);
        auto questions = std::make_shared<QStringList>();
        answerConfirmations({"btnSkip", "btnReplace", "btnReplaceAll"}, questions);
        QSignalSpy beeps(search(), &SearchController::informationBeep);
        QTest::keyClick(window().editor(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(editorBytes(window()), QByteArray("x a bc bc bc"));
        QCOMPARE(questions->size(), 3);
        QCOMPARE(questions->first(), QStringLiteral("Confirm replace|Replace this occurrence of \"a\"?"));
        QCOMPARE(beeps.count(), 0);
        QVERIFY(!search()->confirmDialog()); // freed after the search
        QCOMPARE(search()->options().ReplaceHistory, QStringLiteral("bc"));

        // the whole pass is one undo step
        window().editor()->undo();
        QCOMPARE(editorBytes(window()), QByteArray("x a a a a"));

        // F3 after a replace dialog only finds
        reactivate();
        window().editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0ul, 0l);
        QTest::keyClick(window().editor(), Qt::Key_F3);
        QCOMPARE(selection(), qMakePair(2, 3));
        QCOMPARE(editorBytes(window()), QByteArray("x a a a a"));
    }

    // Cancel stops the pass but does not take back what was already replaced: the first "a" stays
    // "b", and the second, at 2 to 3, stays selected.
    void cancelEndsThePassWithTheMatchSelected()
    {
        setText("a a a", 0, 0);
        DialogInput in;
        in.search = QStringLiteral("a");
        in.replace = QStringLiteral("b");
        answerSearchDialog(in);
        auto questions = std::make_shared<QStringList>();
        answerConfirmations({"btnReplace", "btnCancel"}, questions);
        trigger("Replace1");
        QCOMPARE(editorBytes(window()), QByteArray("b a a"));
        QCOMPARE(selection(), qMakePair(2, 3));
        QCOMPARE(questions->size(), 2);
    }

    void emptyReplacementDeletesConfirmedMatches()
    {
        setText("a-b-c", 0, 0);
        search()->options().ReplaceHistory = QStringLiteral("old");
        DialogInput in;
        in.search = QStringLiteral("-");
        answerSearchDialog(in);
        auto questions = std::make_shared<QStringList>();
        answerConfirmations({"btnReplace", "btnReplace"}, questions);
        trigger("Replace1");
        QCOMPARE(editorBytes(window()), QByteArray("abc"));
        QCOMPARE(search()->options().ReplaceText, QString());
        QCOMPARE(search()->options().ReplaceHistory, QStringLiteral("old"));
    }

    void equalTextsAreSkippedWithoutAQuestion()
    {
        setText("ABC abc", 0, 0);
        window().editor()->setModified(false);
        DialogInput in;
        in.search = QStringLiteral("abc");
        in.replace = QStringLiteral("abc");
        answerSearchDialog(in);
        QSignalSpy beeps(search(), &SearchController::informationBeep);
        trigger("Replace1");
        bool asked = false;
        mft::onNextModal([&](QWidget *w) { asked = true; static_cast<QDialog *>(w)->reject(); }, 300);
        QTest::qWait(400);
        QVERIFY(!asked);
        QCOMPARE(beeps.count(), 0);
        QCOMPARE(editorBytes(window()), QByteArray("ABC abc"));
        QVERIFY(!window().editor()->isModified());
    }

    void invalidExpressionIsShownAndKeepsTheOptions()
    {
        setText("a(b", 0, 0);
        DialogInput in;
        in.search = QStringLiteral("a(");
        in.regex = true;
        answerSearchDialog(in);
        mft::ModalAnswer box(QMessageBox::Ok);
        trigger("Find1");
        QTRY_VERIFY(box.seen().seen);
        QVERIFY(box.seen().text.contains(QLatin1String("missing closing parenthesis")));
        QCOMPARE(box.seen().icon, QMessageBox::Critical);
        QCOMPARE(search()->options().SearchText, QStringLiteral("a("));
        QVERIFY(search()->options().RegularExpression);
        QVERIFY(!search()->NextSearchFromCaret); // the dialog's "from caret" choice stays
        QCOMPARE(editorBytes(window()), QByteArray("a(b"));
    }

    void findAndReplaceAvailability_data()
    {
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("find");
        QTest::addColumn<bool>("replace");
        QTest::newRow("nothing at all") << "" << QByteArray() << false << false << false;
        QTest::newRow("text") << "" << QByteArray("x") << false << true << true;
        QTest::newRow("read-only text") << "" << QByteArray("x") << true << true << false;
        // A remembered search text is enough for both commands, even with an empty read-only
        // document. Without one, Find needs some text, and Replace also needs the document to be
        // writable.
        QTest::newRow("remembered search text") << "x" << QByteArray() << true << true << true;
    }

    void findAndReplaceAvailability()
    {
        QFETCH(QString, searchText);
        QFETCH(QByteArray, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, find);
        QFETCH(bool, replace);
        search()->options().SearchText = searchText;
        window().editor()->setReadOnly(false);
        setText(text, 0, 0);
        window().editor()->setReadOnly(readOnly);
        window().ApplicationEventsIdle();
        QCOMPARE(window().commands()->command("Find1")->isEnabled(), find);
        QCOMPARE(window().commands()->command("Replace1")->isEnabled(), replace);
    }

    void disabledAtStartEnabledOnceRemembered()
    {
        QVERIFY(!window().commands()->command("Find1")->isEnabled());
        QVERIFY(!window().commands()->command("Replace1")->isEnabled());
        bool opened = false;
        mft::onNextModal([&](QWidget *w) { opened = true; static_cast<QDialog *>(w)->reject(); }, 300);
        QTest::keyClick(window().editor(), Qt::Key_F, Qt::ControlModifier);
        QTest::qWait(400);
        QVERIFY(!opened); // a disabled command ignores its key

        setText("abc", 0, 0);
        DialogInput in;
        in.search = QStringLiteral("b");
        answerSearchDialog(in);
        trigger("Find1");
        window().editor()->setDocumentModified(false);
        window().Close1Execute();
        window().ApplicationEventsIdle();
        QVERIFY(window().editor()->isTextEmpty());
        QVERIFY(window().commands()->command("Find1")->isEnabled());
        QVERIFY(window().commands()->command("Replace1")->isEnabled());
    }

    void questionStandsBesideTheMatch()
    {
        setText("x a", 0, 0);
        DialogInput in;
        in.search = QStringLiteral("a");
        in.replace = QStringLiteral("b");
        answerSearchDialog(in);
        QPoint at;
        QRect area;
        mft::onNextModal([&](QWidget *w) {
            at = w->frameGeometry().topLeft();
            area = QRect(window().mapToGlobal(QPoint(0, 0)), window().size());
            static_cast<ConfirmReplaceDialog *>(w)->btnCancel->click();
        });
        trigger("Replace1");
        // The match is near the top of a wide window: the question goes below its line.
        const QPoint match = window().editor()->viewport()->mapToGlobal(QPoint(
            int(window().editor()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, 2l)),
            int(window().editor()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, 2l))));
        QVERIFY(area.width() > 328);
        QCOMPARE(at.x(), match.x());
        QVERIFY(at.y() > match.y());
    }

    // A match low in the window: the question stands above its line, 4 pixels
    // clear of it, also the first time it is shown (the window manager frames
    // a window only once it shows, so its bare size is not its height).
    void firstQuestionAboveTheMatchLeavesItVisible()
    {
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += "line\n";
        text += "x a\n";
        setText(text, 0, 0);
        const int visible = int(window().editor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        window().editor()->setTopLine(200 - visible + 3);
        QVERIFY(!search()->confirmDialog()); // each search makes its own question
        DialogInput in;
        in.search = QStringLiteral("a");
        in.replace = QStringLiteral("b");
        answerSearchDialog(in);
        QRect frame;
        mft::onNextModal([&](QWidget *w) {
            frame = w->frameGeometry();
            static_cast<ConfirmReplaceDialog *>(w)->btnCancel->click();
        });
        trigger("Replace1");
        const long at = long(text.size()) - 2;
        const int matchTop = window().editor()->viewport()->mapToGlobal(QPoint(0,
            int(window().editor()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, at)))).y();
        QVERIFY(frame.isValid());
        QVERIFY2(frame.top() < matchTop, "the question should stand above the line");
        QCOMPARE(frame.top() + frame.height() + 4, matchTop);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// below; without it the test does not link.
QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
