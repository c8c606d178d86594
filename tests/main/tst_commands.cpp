// The command set: menus, toolbar, context menu, keys, document commands and
// the availability rules with the status bar.
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "tidy/MessageList.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

using namespace mf;

// Receives the URLs the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // viewInBrowser compares the whole list, so a page opened twice would fail there just as one
    // never opened.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot through the name "open" given to setUrlHandler. It must
    // stay a slot taking one QUrl, and a new name must be carried over to the strings in keysWork
    // and viewInBrowser.
    void open(const QUrl &url) { urls << url; }
};

namespace {

// Texts keep their ampersands, so a layout comparison covers the access keys as well as the
// wording, the order and the grouping by separators. A submenu counts as one entry, under its
// title.
QStringList menuEntries(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QByteArray editorBytes(const MainWindow &w)
{
    return mft::editorBytes(w.editor());
}

// Closes every file dialog that opens while it lives.
class DialogCanceller
{
public:
    // The flag is shared with the queued timer callback, whose context is qApp and not this
    // object. The callback can therefore fire after the destructor and still has a flag to read.
    DialogCanceller() : m_alive(std::make_shared<bool>(true)) { poll(m_alive); }
    // The callback still in the queue finds false and returns before it touches this object, which
    // ends the chain.
    ~DialogCanceller() { *m_alive = false; }
    int count() const { return *m_count; }

private:
    // Each callback arms the next one 20 ms later. A dialog that blocks in its own event loop is
    // thus rejected from inside that loop, and the key press that opened it can return.
    void poll(std::shared_ptr<bool> alive)
    {
        auto countPtr = m_count;
        QTimer::singleShot(20, qApp, [this, alive, countPtr] {
            if (!*alive)
                return;
            // A message box is a QDialog too, so questions and errors are rejected as well as file
            // dialogs.
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++*countPtr;
                d->reject();
            }
            poll(alive);
        });
    }
    std::shared_ptr<bool> m_alive;
    // This initialiser runs before the constructor's body, so poll already finds a counter to
    // copy.
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named with _data
// supplies the rows of the test it is named after. Each test builds its own settings folder and
// window, while the document folder is one member for the whole run, so a file left there can be
// met by a later test or row.
class TstCommands : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

    QString document(const QString &name, const QByteArray &bytes) { return m_docs.document(name, bytes); }

private slots:
    void menuBarLayout()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        QStringList bar;
        for (QAction *a : w.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, QStringList({"&File", "&Edit", "&View", "&About"}));
        QCOMPARE(menuEntries(w.commands()->menu("mnFile")),
                 QStringList({"&Open...", "&Run tidy", "Chec&k", "&Batch process...", "&Save", "Save &As...", "&Close",
                              "R&ecent files", "-", "E&xit"}));
        // The menu shows Alt+F4 as Exit's shortcut; the key holder has it once.
        QCOMPARE(w.commands()->item("FileExit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        // item() is the menu entry and command() the action that holds the keys. Comparing the
        // whole list shows that Alt+F4 is there once and that no other key leads to Exit.
        QCOMPARE(w.commands()->command("FileExit")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_F4)});
        QCOMPARE(w.commands()->item("FileOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(menuEntries(w.editMenu()),
                 QStringList({"&Undo", "&Cut", "C&opy", "&Paste", "-", "Select &All", "&Wordwrap", "-", "&Find...",
                              "&Replace..."}));
        QCOMPARE(menuEntries(w.commands()->menu("mnView")),
                 QStringList({"&View in browser", "&Editor options...", "T&idy settings\u2026", "-", "&Toolbar"}));
    }

    void toolbarLayout()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        QStringList buttons;
        for (QAction *a : w.toolbar()->actions()) {
            // With text beside the icon a button shows iconText, not the menu text, so this is the
            // wording the user sees.
            buttons << (a->isSeparator() ? QStringLiteral("-") : a->iconText());
            QVERIFY(a->isSeparator() || !a->icon().isNull());
        }
        QCOMPARE(buttons, QStringList({"Open...", "Run tidy", "Check", "-", "Save", "Save As...", "-", "Find...",
                                       "Batch process...", "View in browser"}));
        QCOMPARE(w.toolbar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(!w.toolbar()->isMovable());
    }

    void contextMenuIsEditMenu()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QMenu *shown = nullptr;
        // The timer has to be armed before the signal is sent, because the menu is expected to
        // block inside the emit. It notes the popup from within that wait and closes it, which
        // lets the emit return.
        QTimer::singleShot(50, [&] {
            shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (shown)
                shown->close();
        });
        emit w.editor()->customContextMenuRequested(QPoint(10, 10));
        // If no popup was open when the timer fired, shown is still null and the comparison fails.
        QCOMPARE(shown, w.editMenu());
    }

    void aboutWindow()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        QStringList labels;
        bool modal = false;
        QSize minimum, maximum;
        bool maximisable = true;
        // Registered before the click, since the window is modal and holds up the call below. What
        // the checks need is copied out here, so that they do not depend on the dialog after it
        // has closed.
        mft::onNextModal([&](QWidget *dialog) {
            modal = dialog->isModal();
            minimum = dialog->minimumSize();
            maximum = dialog->maximumSize();
            maximisable = dialog->windowFlags() & Qt::WindowMaximizeButtonHint;
            for (QLabel *l : dialog->findChildren<QLabel *>())
                labels << l->text();
            // Closing the dialog is what lets TBXItem1Click return.
            dialog->close();
        });
        w.TBXItem1Click();
        QVERIFY(modal);
        // neither resized nor maximised
        QVERIFY(!minimum.isEmpty());
        // Equal limits leave no room to resize. The check before it rules out a minimum with a
        // zero width or height, which is what a widget has when none was set.
        QCOMPARE(maximum, minimum);
        QVERIFY(!maximisable);
        const QString all = labels.join('\n');
        QVERIFY2(all.contains("Marrowfane"), qPrintable(all));
        QVERIFY2(all.contains("2.2.0.10"), qPrintable(all));
        // The expected wording depends on the machine: the window names HTML Tidy where the tests
        // find a tidy and says "No tidy" elsewhere.
        QVERIFY2(all.contains(mft::haveTidy() ? "HTML Tidy" : "No tidy"), qPrintable(all));
    }

    void toolbarToggle()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QAction *item = w.commands()->item("mnToolbar");
        QVERIFY(item->isChecked());
        item->trigger();
        // isHidden tells whether the toolbar itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(w.toolbar()->isHidden());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(!w.toolbar()->isHidden());
        QVERIFY(item->isChecked());
    }

    // Every key runs its command wherever the focus is, also while the
    // command's menu item and button are greyed out.
    void keysWork_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("focusOnList");
        // (Alt+F4 closes the window: see altF4ClosesOnce.)
        const QList<QPair<QString, QKeySequence>> keys = {
            {"FileOpen", QKeySequence("Ctrl+O")},     {"RunTidy1", QKeySequence("Ctrl+R")},
            {"FileSave", QKeySequence("Ctrl+S")},     {"FileSaveAs", QKeySequence("F12")},
            {"EditSelectAll1", QKeySequence("Ctrl+A")}, {"Wordwrap1", QKeySequence("Ctrl+W")},
            {"ViewInBrowser1", QKeySequence("Ctrl+F12")}, {"Close1", QKeySequence("Ctrl+F4")},
            {"EditUndo1", QKeySequence("Ctrl+Z")},    {"EditCopy1", QKeySequence("Ctrl+C")},
            {"FindNext1", QKeySequence("F3")},        {"FindPrev1", QKeySequence("Ctrl+F3")},
        };
        // Twelve keys give 24 rows, one with the focus in the editor and one with it in the
        // message list, because the focused widget sees a key first and could use it up.
        for (const auto &k : keys) {
            QTest::newRow(qPrintable(k.first + " in editor")) << k.first << k.second << false;
            QTest::newRow(qPrintable(k.first + " in message list")) << k.first << k.second << true;
        }
    }

    void keysWork()
    {
        QFETCH(QString, command);
        QFETCH(QKeySequence, key);
        QFETCH(bool, focusOnList);
        mft::TempAppDir app;
        app.installFakeTidy("#!/bin/sh\n: > \"$6\"\n");
        const QString path = document("keys.htm", "");
        MainWindow w(app.folders(), {path});
        UrlCatcher catcher;
        // Ctrl+F12 hands a file URL to the desktop; with the handler set it ends in the catcher
        // and no browser is started.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        w.show();
        // Being exposed is not enough here: Qt runs a window's shortcuts only while that window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // An empty, unmodified document: the text-dependent items and Save are grey.
        for (const char *name : {"FileSave", "RunTidy1", "FileSaveAs", "ViewInBrowser1", "EditSelectAll1", "Wordwrap1"})
            QVERIFY2(!w.commands()->item(name)->isEnabled(), name);
        QWidget *focus = focusOnList ? static_cast<QWidget *>(w.messageList()) : w.editor();
        focus->setFocus();
        // The spy watches the action that holds the key, not the menu item, which is why the
        // signal is expected even though the item was found grey above.
        QSignalSpy spy(w.commands()->command(command), &QAction::triggered);
        // Must exist before the key is sent: a command such as Ctrl+O or F12 may open a dialog,
        // and keySequence would not return until it is closed.
        DialogCanceller canceller;
        QTest::keySequence(focus, key);
        // None would mean that the key was ambiguous or taken by the focused widget; two would
        // mean that one press ran the command twice.
        QCOMPARE(spy.count(), 1);
        QDesktopServices::unsetUrlHandler("file");
    }

    // Each edit command does its own job when its key is pressed (a command
    // dispatched to the wrong handler, or to none, shows here).
    void editCommandsDoTheirJob_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("wrapped");
        // Before each key: "one two" in the editor, "two" selected, "clip" on the clipboard,
        // and the last edit was typing "two".
        QTest::newRow("undo") << QKeySequence("Ctrl+Z") << QByteArray("one ") << QByteArray("clip") << 0 << false;
        // Cutting takes "two" out of "one two", which leaves "one " with its trailing space, and
        // "two" replaces "clip" on the clipboard.
        QTest::newRow("cut") << QKeySequence("Ctrl+X") << QByteArray("one ") << QByteArray("two") << 0 << false;
        QTest::newRow("copy") << QKeySequence("Ctrl+C") << QByteArray("one two") << QByteArray("two") << 3 << false;
        // The paste replaces the selected "two", so the text becomes "one clip" and nothing stays
        // selected.
        QTest::newRow("paste") << QKeySequence("Ctrl+V") << QByteArray("one clip") << QByteArray("clip") << 0 << false;
        // All seven characters of "one two" are selected; the clipboard must stay as it was.
        QTest::newRow("select all") << QKeySequence("Ctrl+A") << QByteArray("one two") << QByteArray("clip") << 7
                                    << false;
        // Wrapping changes only the view: the text, the clipboard and the three selected
        // characters stay.
        QTest::newRow("word wrap") << QKeySequence("Ctrl+W") << QByteArray("one two") << QByteArray("clip") << 3
                                   << true;
    }

    void editCommandsDoTheirJob()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, clipboard);
        QFETCH(int, selected);
        QFETCH(bool, wrapped);
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The clipboard outlives the window, so each row sets it afresh and does not start with
        // what the row before left there.
        QApplication::clipboard()->setText("clip");
        w.editor()->setFocus();
        QTest::keyClicks(w.editor(), "one ");
        // Scintilla joins characters typed in a row into one undo step. Emptying the buffer here
        // makes "one " the starting point, so Ctrl+Z takes back "two" alone and not the whole
        // line.
        w.editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        QTest::keyClicks(w.editor(), "two");
        // The arguments are line and index of both ends, counted from 0: indexes 4 to 7 of the
        // first line cover "two".
        w.editor()->setSelection(0, 4, 0, 7);
        QTest::keySequence(w.editor(), key);
        QCOMPARE(editorBytes(w), text);
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), clipboard);
        QCOMPARE(w.editor()->selectedText().size(), selected);
        QCOMPARE(w.editor()->wrapMode() != QsciScintilla::WrapNone, wrapped);
    }

    void ctrlSSavesUnmodifiedDocument()
    {
        mft::TempAppDir app;
        const QString path = document("again.htm", "<p>mine</p>");
        MainWindow w(app.folders(), {path});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Written after the load and behind the window's back, so the file no longer holds what
        // the program read.
        mft::writeFile(path, "changed on disk");
        QVERIFY(!w.commands()->item("FileSave")->isEnabled());
        // Another program's change is overwritten only when the user says so.
        mft::ModalAnswer overwrite(QMessageBox::Yes);
        // The item is grey because nothing was typed, but the key still has to save.
        QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(overwrite.seen().title, QStringLiteral("File changed on disk"));
        // The loaded text is back on disk, which proves that the save really wrote although the
        // document was unmodified.
        QCOMPARE(mft::readFile(path), QByteArray("<p>mine</p>"));
    }

    void closeKeyDoesNothingWithoutDocument()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.editor(), "abc");
        // Armed for a question that must not come. If one did, it would be answered and recorded,
        // so the test would fail on the next check and not hang in the box.
        mft::ModalAnswer unexpected(QMessageBox::No);
        QTest::keyClick(w.editor(), Qt::Key_F4, Qt::ControlModifier);
        // Gives a box that opens late the time to show itself before the check.
        QTest::qWait(100);
        QVERIFY(!unexpected.seen().seen);
        QCOMPARE(editorBytes(w), QByteArray("abc"));
    }

    // A path of thousands of characters loses its middle in the menu, which
    // stays narrower than the screen; the item still opens the whole path.
    void longRecentEntryIsShortened()
    {
        mft::TempAppDir app;
        // No such file exists, so choosing the entry ends in a message, and that message is used
        // below to read back the path the item carried.
        const QString longPath = m_docs.path() + "/" + QString(5000, QLatin1Char('x')) + "/page.htm";
        const QString shortPath = document("short.htm", "s");
        // Must be written before the window is built, because the menu is expected to be filled
        // from it at start.
        mft::writeFile(app.settingsPath("mf.ini"),
                       "[MRUList]\nMRU1=" + longPath.toUtf8() + "\nMRU2=" + shortPath.toUtf8() + "\n");
        MainWindow w(app.folders());
        QMenu *menu = w.commands()->recentMenu();
        QCOMPARE(menu->actions().size(), 2);
        QAction *item = menu->actions().first();
        // sizeHint gives the width the menu would take, without opening it.
        QVERIFY2(menu->sizeHint().width() <= w.screen()->availableGeometry().width(),
                 qPrintable(QString::number(menu->sizeHint().width())));
        QVERIFY(item->text().startsWith("&1 " + m_docs.path().left(4)));
        QVERIFY(item->text().endsWith("/page.htm"));
        QVERIFY(item->text().contains(QChar(0x2026))); // the middle left out
        // The tooltip carries the full path, since the shortened text no longer does.
        QCOMPARE(item->toolTip(), longPath);
        QCOMPARE(menu->actions().at(1)->text(), "&2 " + shortPath); // a short one stays whole
        mft::ModalAnswer answer(QMessageBox::Ok);
        item->trigger();
        QVERIFY(answer.seen().seen);
        // The message names all 5000 characters of the folder, so the item passed on the stored
        // path and not its shortened label.
        QCOMPARE(answer.seen().text, QStringLiteral("page.htm does not exist in ") + m_docs.path() + "/" + QString(5000, QLatin1Char('x')));
    }

    // No two entries of a menu share an access key.
    void menusHaveDistinctAccessKeys()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        QList<QMenu *> menus;
        QStringList bar;
        for (QAction *a : w.menuBar()->actions()) {
            bar << a->text();
            // The bar's own titles are compared among themselves, and each menu's entries among
            // themselves, because the same letter may be used again in another menu.
            if (a->menu())
                menus << a->menu();
        }
        const auto distinct = [](const QString &where, const QStringList &texts) {
            QHash<QKeySequence, QString> owners;
            for (const QString &text : texts) {
                // mnemonic turns the letter after the ampersand into a key: "&Open..." gives
                // Alt+O, and "Chec&k" gives Alt+K.
                const QKeySequence key = QKeySequence::mnemonic(text);
                // A text without an ampersand gives an empty key. Several such entries are no
                // clash, so they are left out of the map.
                if (key.isEmpty())
                    continue;
                QVERIFY2(!owners.contains(key), qPrintable(where + ": " + owners.value(key) + " and " + text));
                owners.insert(key, text);
            }
        };
        distinct("menu bar", bar);
        for (QMenu *menu : menus) {
            QStringList texts;
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text();
            distinct(menu->title(), texts);
            // A failed QVERIFY2 inside the lambda returns only from the lambda, so the loop has to
            // ask whether the test has already failed.
            if (QTest::currentTestFailed())
                return;
        }
        // Pins the letter itself, which the comparison for clashes alone would let change:
        // "R&ecent files" answers to Alt+E.
        QCOMPARE(QKeySequence::mnemonic(w.commands()->recentMenu()->title()), QKeySequence(Qt::ALT | Qt::Key_E));
    }

    void viewInBrowserWithoutABrowserSaysSo()
    {
        mft::TempAppDir app;
        const QString path = document("nobrowser.htm", "<p>v</p>");
        MainWindow w(app.folders(), {path});
        // The first argument is the number of bytes to append and has to match the text. The
        // change makes the document modified, so the page to show is the ~temp.htm copy named in
        // the message below.
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
        // The test platform has no program that opens pages.
        mft::ModalAnswer answer(QMessageBox::Ok);
        w.runCommand(CommandId::ViewInBrowser1);
        QVERIFY(answer.seen().seen);
        QCOMPARE(answer.seen().icon, QMessageBox::Critical);
        QVERIFY2(answer.seen().text.startsWith(QStringLiteral("No browser could be started to show \"%1\".")
                                                   .arg(m_docs.filePath("~temp.htm"))),
                 qPrintable(answer.seen().text));
        w.editor()->setDocumentModified(false);
    }

    void recentEntryWhoseFileIsGone()
    {
        mft::TempAppDir app;
        const QString keep = document("keep.htm", "kept");
        const QString gone = document("old.htm", "x");
        // Opening both pages puts both in the recent list, which is why the menu has two entries
        // before the click.
        MainWindow w(app.folders(), {gone});
        w.LoadDocument(keep);
        QFile::remove(gone);
        QCOMPARE(w.commands()->recentMenu()->actions().size(), 2);
        mft::ModalAnswer answer(QMessageBox::Ok);
        w.MRUListClick(gone.toUpper() == gone ? gone : gone); // chosen from the menu
        QVERIFY(answer.seen().seen);
        QCOMPARE(answer.seen().text, QStringLiteral("old.htm does not exist in ") + m_docs.path());
        QCOMPARE(answer.seen().title, QStringLiteral("File does not exist"));
        QCOMPARE(answer.seen().icon, QMessageBox::Information);
        // The dead entry is dropped from the list and the menu together, while the page that was
        // open stays open, as the last two checks show.
        QCOMPARE(w.recentList().items(), QStringList{keep});
        QCOMPARE(w.commands()->recentMenu()->actions().size(), 1);
        QCOMPARE(w.commands()->recentMenu()->actions().first()->text(), "&1 " + keep);
        QCOMPARE(editorBytes(w), QByteArray("kept"));
        QCOMPARE(w.document().path(), keep);
    }

    void recentEntryMovesToTopAndLoads()
    {
        mft::TempAppDir app;
        const QString a = document("a.htm", "A");
        const QString b = document("b.htm", "B");
        MainWindow w(app.folders(), {a});
        w.LoadDocument(b);
        w.MRUListClick(a);
        QCOMPARE(w.document().path(), a);
        // The expected list holds a twice ahead of b, so a recent list that removed duplicates
        // would not pass.
        QCOMPARE(w.recentList().items(), QStringList({a, a, b}));
    }

    void saveAsOntoExistingFile_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    void saveAsOntoExistingFile()
    {
        QFETCH(bool, yes);
        mft::TempAppDir app;
        const QString path = document("mine.htm", "mine");
        const QString other = document("other.htm", "other");
        MainWindow w(app.folders(), {path});
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
        mft::ModalAnswer answer(yes ? QMessageBox::Yes : QMessageBox::No);
        // The path goes straight to the handler that follows the file dialog, so the question
        // answered here is the program's own and not the dialog's.
        w.FileSaveAsAccept(other);
        QCOMPARE(answer.seen().text, QStringLiteral("The file exists, do you want to overwrite?"));
        QCOMPARE(answer.seen().title, QStringLiteral("File exists"));
        QCOMPARE(answer.seen().icon, QMessageBox::Question);
        // After No neither file may change: the other one keeps its text and the "!" exists only
        // in the editor, so the document also keeps its old path, title and Modified flag.
        QCOMPARE(mft::readFile(other), yes ? QByteArray("mine!") : QByteArray("other"));
        QCOMPARE(w.document().path(), yes ? other : path);
        QCOMPARE(w.windowTitle(), yes ? QStringLiteral("Marrowfane [other.htm]") : QStringLiteral("Marrowfane [mine.htm]"));
        QCOMPARE(w.editor()->isDocumentModified(), !yes);
    }

    void saveAsWithoutExtensionAndFromEmptyEditor()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        // The dialog must not ask about overwriting, because FileSaveAsAccept asks already and the
        // user would get the question twice.
        QVERIFY(w.saveAsDialog()->testOption(QFileDialog::DontConfirmOverwrite));
        // Without a default suffix the dialog adds no extension, so a name typed as "page" stays
        // "page".
        QVERIFY(w.saveAsDialog()->defaultSuffix().isEmpty());
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 5ul, "typed");
        w.FileSaveAsAccept(m_docs.filePath("page"));
        QCOMPARE(mft::readFile(m_docs.filePath("page")), QByteArray("typed"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [page]"));
        // Saving under a new name does not enter the file in the recent list.
        QVERIFY(w.recentList().items().isEmpty());
    }

    void failedSaveShowsFileAndKeepsText()
    {
        mft::TempAppDir app;
        const QString path = document("gone/page.htm", "");
        MainWindow w(app.folders(), {path});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.editor(), "typed");
        // With its folder gone the file cannot be created again, which makes the save fail
        // whatever the user's rights are.
        QDir(QFileInfo(path).path()).removeRecursively();
        mft::ModalAnswer error(QMessageBox::Ok);
        QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(error.seen().seen);
        QCOMPARE(error.seen().icon, QMessageBox::Critical);
        QVERIFY(!error.seen().text.isEmpty());
        QCOMPARE(editorBytes(w), QByteArray("typed"));
        // The flag must survive a failed save, or closing the window would no longer offer to save
        // the typed text.
        QVERIFY(w.editor()->isDocumentModified());
    }

    void dropOfThreeFiles()
    {
        mft::TempAppDir app;
        const QString first = document("d1.htm", "first");
        const QString second = document("d2.htm", "second");
        const QString current = document("cur.htm", "current");
        MainWindow w(app.folders(), {current});
        w.show();
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
        // The drag events keep only a pointer to this data, so it has to outlive both of them.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(current)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The editor is a scroll area, and its drag and drop events arrive at the viewport, not at
        // the editor widget itself.
        QApplication::sendEvent(w.editor()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        mft::ModalAnswer answer(QMessageBox::Save);
        // sendEvent delivers the drop before it returns, so the question is expected while this
        // call runs and its answer has to be armed above.
        QApplication::sendEvent(w.editor()->viewport(), &drop);
        QVERIFY(answer.seen().seen); // unsaved work is offered for saving first
        QCOMPARE(mft::readFile(current), QByteArray("current!"));
        // Of the three dropped files only the first is opened; the second does not even reach the
        // recent list.
        QCOMPARE(w.document().path(), first);
        QCOMPARE(editorBytes(w), QByteArray("first"));
        QCOMPARE(w.recentList().items().first(), first);
        QVERIFY(!w.recentList().items().contains(second));
    }

    void viewInBrowser_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("unsaved changes") << true;
        QTest::newRow("saved") << false;
    }

    void viewInBrowser()
    {
        QFETCH(bool, modified);
        mft::TempAppDir app;
        const QString path = document("view.htm", "<p>v</p>");
        MainWindow w(app.folders(), {path});
        if (modified)
            w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        w.ViewInBrowser1Execute();
        // Unset before the comparisons, since a failing QCOMPARE leaves the test at once.
        QDesktopServices::unsetUrlHandler("file");
        const QString preview = m_docs.filePath("~temp.htm");
        // A modified page is shown through a copy beside it, a saved one through its own file.
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(modified ? preview : path)});
        QCOMPARE(QFile::exists(preview), modified);
        if (modified)
            QCOMPARE(mft::readFile(preview), QByteArray("<p>v</p>!"));
        // Writing the copy is not a save: the document stays modified and keeps its own path.
        QCOMPARE(w.editor()->isDocumentModified(), modified);
        QCOMPARE(w.document().path(), path);
        // The next row uses the same folder and expects no ~temp.htm there, so the copy must not
        // stay behind.
        QFile::remove(preview);
    }

    void closeModifiedAnsweredNo()
    {
        mft::TempAppDir app;
        const QString path = document("cl.htm", "disk");
        MainWindow w(app.folders(), {path});
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
        // A message and a status text are planted by hand, so the checks below prove that closing
        // clears them and do not just find them empty.
        w.messageList()->messages()->append({{"line 1 - Warning: x", mkWarning}});
        w.statusPanel(2)->setText("1 warnings");
        mft::ModalAnswer answer(QMessageBox::Discard);
        w.Close1Execute();
        QVERIFY(answer.seen().seen);
        QCOMPARE(mft::readFile(path), QByteArray("disk"));
        QVERIFY(w.editor()->isTextEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane"));
        QCOMPARE(w.messageList()->messages()->rowCount(), 0);
        QVERIFY(w.statusPanel(2)->text().isEmpty());
        QVERIFY(w.document().path().isEmpty());
        QVERIFY(!w.editor()->isDocumentModified());
        // Unlike the commands in keysWork, Close is disabled itself and not only its menu item, so
        // its key has no effect while no document is open.
        QVERIFY(!w.commands()->command("Close1")->isEnabled());
    }

    void availabilityAndStatus_data()
    {
        QTest::addColumn<QByteArray>("file");   // empty name: no document
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("textItems");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("panel0");
        QTest::addColumn<QString>("panel1");
        QTest::newRow("no document") << QByteArray() << QByteArray() << 0 << 0 << false << false << false << "" << "";
        // One character typed puts the caret at column 2, as both numbers count from 1. The panel
        // is a space, the line padded to six, a colon, the column padded to three and a space.
        QTest::newRow("one typed character") << QByteArray() << QByteArray("a") << 0 << 0 << true << true << false
                                             << "      1:  2 " << "Modified";
        // Here "\b" stands for a Backspace that removes the only character. Save and Close stay
        // available, but with no text left the text items turn grey and both panels go blank,
        // although the document is modified.
        QTest::newRow("one empty line left") << QByteArray("x") << QByteArray("\b") << 0 << 0 << true << false
                                             << true << "" << "";
        QTest::newRow("caret at 12:5") << QByteArray("x") << QByteArray() << 12 << 5 << false << true << true
                                       << "     12:  5 " << "";
        // Numbers wider than their padding are shown whole. The name "big" only says that there is
        // a document, because a line above 0 makes the test build the text itself.
        QTest::newRow("caret at 1234567:1000") << QByteArray("big") << QByteArray() << 1234567 << 1000 << false
                                               << true << true << " 1234567:1000 " << "";
    }

    void availabilityAndStatus()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, typed);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, save);
        QFETCH(bool, textItems);
        QFETCH(bool, close);
        QFETCH(QString, panel0);
        QFETCH(QString, panel1);
        mft::TempAppDir app;
        QStringList args;
        if (!file.isEmpty()) {
            QByteArray text;
            if (line > 0)
                text = QByteArray(line - 1, '\n') + QByteArray(column + 10, 'x');
            else
                text = file;
            args << document("status.htm", text);
        }
        MainWindow w(app.folders(), args);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        if (typed == "\b") {
            // The caret has to stand behind the "x", or Backspace would have nothing to remove.
            QTest::keyClick(w.editor(), Qt::Key_End);
            QTest::keyClick(w.editor(), Qt::Key_Backspace);
        } else if (!typed.isEmpty()) {
            QTest::keyClicks(w.editor(), typed);
        }
        if (line > 0)
            w.editor()->setCursorPosition(line - 1, column - 1);
        QCoreApplication::processEvents();
        w.ApplicationEventsIdle(); // the pass the application runs when idle
        QCOMPARE(w.commands()->item("FileSave")->isEnabled(), save);
        for (const char *name : {"RunTidy1", "FileSaveAs", "ViewInBrowser1", "Wordwrap1", "EditSelectAll1"})
            QVERIFY2(w.commands()->item(name)->isEnabled() == textItems, name);
        QCOMPARE(w.commands()->command("Close1")->isEnabled(), close);
        QCOMPARE(w.statusPanel(0)->text(), panel0);
        QCOMPARE(w.statusPanel(1)->text(), panel1);
        w.statusPanel(2)->setText(QStringLiteral("222223 warnings"));
        QCoreApplication::processEvents();
        // The widths are minimums: each text shows whole.
        const int minimums[3] = {70, 80, 100};
        for (int i = 0; i < 3; ++i) {
            QLabel *panel = w.statusPanel(i);
            QVERIFY(panel->width() >= minimums[i]);
            // Measured against the contents rectangle, which leaves out frame and margins, so the
            // text has to fit in the space it is really drawn in.
            QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                     qPrintable(panel->text()));
        }
    }

    // A key that two enabled window actions hold is ambiguous to Qt and runs neither.
    void everyWindowKeyHasOneHolder_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::newRow("empty window") << false;
        QTest::newRow("document open") << true;
    }

    void everyWindowKeyHasOneHolder()
    {
        QFETCH(bool, withDocument);
        mft::TempAppDir app;
        QStringList files;
        if (withDocument)
            files << document("holders.htm", "<p>text</p>\n");
        MainWindow w(app.folders(), files);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Having text and an undo step enables more items, so more keys are held at the same time
        // than in the empty window.
        if (withDocument)
            QTest::keyClicks(w.editor(), "x"); // modified, with a step to undo
        QCoreApplication::processEvents();
        w.ApplicationEventsIdle();
        QHash<QKeySequence, QString> holders;
        int keys = 0;
        for (QAction *action : w.findChildren<QAction *>()) {
            // A disabled action does not compete for its key, and one limited to its widget does
            // so only while that widget has the focus.
            if (!action->isEnabled() || action->shortcutContext() == Qt::WidgetShortcut)
                continue;
            // Held in this window (the file dialogs' own actions work in those windows).
            const QObjectList where = action->associatedObjects();
            if (std::none_of(where.cbegin(), where.cend(), [&](QObject *object) {
                    auto *widget = qobject_cast<QWidget *>(object);
                    return widget && widget->window() == &w;
                }))
                continue;
            for (const QKeySequence &key : action->shortcuts()) {
                ++keys;
                const QString holder = action->objectName() + "/" + action->text();
                QVERIFY2(!holders.contains(key), qPrintable(key.toString() + ": " + holders.value(key) + " and " + holder));
                holders.insert(key, holder);
            }
        }
        QVERIFY(holders.contains(QKeySequence(Qt::ALT | Qt::Key_F4)));
        // A lower bound, so that the loop cannot pass by skipping nearly every action.
        QVERIFY(keys >= 15);
    }

    // Alt+F4 closes the window through Exit, asking once about a modified document.
    void altF4ClosesOnce_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Don't Save closes") << QMessageBox::Discard << true;
        QTest::newRow("Cancel keeps it open") << QMessageBox::Cancel << false;
    }

    void altF4ClosesOnce()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, closes);
        mft::TempAppDir app;
        MainWindow w(app.folders(), {document("exit.htm", "<p>text</p>\n")});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.editor(), "x");
        QVERIFY(w.editor()->isDocumentModified());
        int questions = 0;
        QTimer answering;
        answering.setInterval(10);
        // The key press blocks while the question is open, so the answer has to come from a timer
        // running inside that wait. It keeps firing, which means a second question would be
        // answered and counted too.
        connect(&answering, &QTimer::timeout, &w, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Only a box on screen counts; the click closes it, so the next tick does not count
            // the same one again.
            if (box && box->isVisible()) {
                ++questions;
                box->button(answer)->click();
            }
        });
        answering.start();
        QTest::keyClick(w.editor(), Qt::Key_F4, Qt::AltModifier);
        // Lets a close request still in the queue run while the timer is active, so a late second
        // question is counted as well.
        QCoreApplication::processEvents();
        answering.stop();
        QCOMPARE(questions, 1);
        QCOMPARE(w.isVisible(), !closes);
    }

    // The Wordwrap item is checked exactly while the editor wraps.
    void wordwrapItemShowsWrap()
    {
        mft::TempAppDir app;
        // Stored before the window is built, which reads it at start. Wrapping begins switched on,
        // so the first key press has to switch it off.
        mft::writeFile(app.settingsPath("storage.ini"), "[frMain]\r\nEditor_WordWrap=TRUE\r\n");
        MainWindow w(app.folders(), {document("wrap.htm", "<p>text</p>\n")});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QAction *item = w.commands()->item("Wordwrap1");
        QVERIFY(item->isCheckable());
        // From the stored setting at start.
        QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(item->isChecked());
        // By the key.
        QTest::keyClick(w.editor(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(!item->isChecked());
        // By the menu item, both ways.
        item->trigger();
        QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(item->isChecked());
        item->trigger();
        QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(!item->isChecked());
    }

    // Undo is grey while there is nothing to undo.
    void undoItemFollowsUndoSteps()
    {
        mft::TempAppDir app;
        const QString first = document("first.htm", "<p>one</p>\n");
        const QString second = document("second.htm", "<p>two</p>\n");
        MainWindow w(app.folders(), {first});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QAction *undo = w.commands()->item("EditUndo1");
        // The item follows the editor only once waiting events have been handled, so events are
        // processed before each look at it.
        QCoreApplication::processEvents();
        QVERIFY(!undo->isEnabled()); // freshly opened
        QTest::keyClicks(w.editor(), "x");
        QCoreApplication::processEvents();
        QVERIFY(undo->isEnabled());
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(editorBytes(w), QByteArray("<p>one</p>\n"));
        QVERIFY(!undo->isEnabled()); // all undone
        // Makes a new undo step, so the item is enabled just before the load and the last check
        // shows that the load turned it grey.
        QTest::keyClicks(w.editor(), "y");
        QCoreApplication::processEvents();
        QVERIFY(undo->isEnabled());
        {
            // The block limits the answer to this one question, which the unsaved "y" brings up.
            mft::ModalAnswer discard(QMessageBox::Discard);
            w.FileOpenAccept(second);
            QVERIFY(discard.seen().seen);
        }
        QCoreApplication::processEvents();
        QCOMPARE(editorBytes(w), QByteArray("<p>two</p>\n"));
        QVERIFY(!undo->isEnabled()); // after a load (keysWork shows Ctrl+Z alive while it is grey)
    }
};

// Creates the QApplication that widgets need and runs the tests. The include after it brings in
// the moc code, which is needed because the Q_OBJECT classes are declared in a .cpp file.
QTEST_MAIN(TstCommands)
#include "tst_commands.moc"
