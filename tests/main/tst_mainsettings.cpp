// What the main window keeps between runs: the recent-files list, the toolbar
// setting, the window placement and the editor properties.
#include "TestSupport.h"
#include "settings/ScreenFit.h"
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "editor/Language.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "editor/CaretPainter.h"
#include "editor/EditorCommands.h"
#include "settings/EditorDisplayPage.h"
#include "settings/EditorOptionsPage.h"
#include "settings/EditorPropertyApplier.h"
#include "editor/GutterNumbering.h"
#include "settings/ShortcutCode.h"
#include "settings/EditorOptionsDialog.h"
#include "settings/IniFileStorage.h"
#include "settings/ProfileFile.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QTest>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QWindow>

using namespace mf;

namespace {

// Runs a window on the program folder from its first show to its close, as a
// user's session does.
template<typename Fn>
void session(const mft::TempAppDir &app, Fn &&fn)
{
    // The window lives in this function alone, so it has been closed and destroyed by the time
    // session() returns. Callers rely on that when they read the ini files on the next line.
    MainWindow w(app.folders());
    w.show();
    // A failed QVERIFY leaves session() only: fn and close() are then skipped, but the calling
    // test goes on with its next statement. The same holds for checks inside the lambdas, which
    // end just the lambda.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    fn(w);
    w.close();
}

// Loads the file anew on each call, so the result is what is on disk at that moment and not what a
// window still holds in memory.
IniFileStorage storedSettings(const mft::TempAppDir &app)
{
    IniFileStorage storage(app.settingsPath("storage.ini"));
    storage.load();
    return storage;
}

QString storedValue(const mft::TempAppDir &app, const QString &path)
{
    // A missing key gives this text instead of an empty string, so a failed QCOMPARE tells an
    // absent key from one stored empty.
    return storedSettings(app).readString(path).value_or(QStringLiteral("<missing>"));
}

} // namespace

// Each test builds its own TempAppDir, so no settings pass from one test to the next; what passes
// between two windows of one test goes through the files in that folder. Only m_docs is shared,
// which is why tests that use a.htm all write the same content to it.
class TstMainSettings : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

private slots:
    // The window is neither shown nor closed here: leaving the inner block destroys it, and the
    // files are read only after that. This covers the recent list and toolbar being stored without
    // a close event.
    void restartKeepsRecentListAndToolbar()
    {
        mft::TempAppDir app;
        const QString a = m_docs.document("a.htm", "<p>a</p>\n");
        // The "&" in the name is there for the menu check further down.
        const QString b = m_docs.document("b&c.htm", "<p>b</p>\n");
        {
            MainWindow w(app.folders(), {a});
            w.LoadDocument(b);
            w.mnToolbarClick();
            // isHidden() rather than !isVisible(): a child of a window that was never shown is not
            // visible in any case, so isVisible() would say nothing about the toolbar's own
            // setting.
            QVERIFY(w.toolbar()->isHidden());
        }
        const ProfileFile mru(app.settingsPath("mf.ini"));
        QCOMPARE(mru.sectionKeys("MRUList"), (QStringList{"MRU1", "MRU2"}));
        // The newest document comes first: a was given at the start and b loaded after it, so b is
        // MRU1 and a is MRU2.
        QCOMPARE(mru.readString("MRUList", "MRU1"), b);
        QCOMPARE(ProfileFile(app.settingsPath("marrowfane.ini")).readString("Main", "Toolbar"), QStringLiteral("0"));

        MainWindow w(app.folders());
        QCOMPARE(w.recentList().items(), (QStringList{b, a}));
        QVERIFY(w.toolbar()->isHidden());
        QVERIFY(!w.commands()->item(CommandId::mnToolbar)->isChecked());
        // The menu shows the path as written: the "&" is doubled so it is no accelerator.
        const QList<QAction *> entries = w.commands()->recentMenu()->actions();
        QCOMPARE(entries.size(), 2);
        // A path ending in "b&c.htm" must appear as "&1 " and then the path ending in "b&&c.htm".
        // The "&" before the 1 stays single, as it marks the entry's key. QString(b) makes a copy
        // because replace() changes the string it is called on.
        QCOMPARE(entries.at(0)->text(), QStringLiteral("&1 ") + QString(b).replace("&", "&&"));

        // Its first use shows the toolbar again, and the next run keeps that.
        w.mnToolbarClick();
        QVERIFY(!w.toolbar()->isHidden());
        QVERIFY(w.commands()->item(CommandId::mnToolbar)->isChecked());
    }

    // Each row gives the raw bytes of the two ini files and what the window must make of them; an
    // empty byte array means that the file is not written.
    void handWrittenSettingsAreRead_data()
    {
        QTest::addColumn<QByteArray>("mruIni");
        QTest::addColumn<QByteArray>("mainIni");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<bool>("toolbarShown");
        // MRU1, MRU3 and MRU4 are absent, yet both stored paths are read, in the order of their
        // numbers. On the way out they must become MRU1 and MRU2.
        QTest::newRow("gaps close up, toolbar 0") << QByteArray("[MRUList]\r\nMRU2=/x/two.htm\r\nMRU5=/x/five.htm\r\n")
                                                  << QByteArray("[Main]\r\nToolbar=0\r\n")
                                                  << QStringList{"/x/two.htm", "/x/five.htm"} << false;
        QTest::newRow("not a number shows the toolbar") << QByteArray() << QByteArray("[Main]\r\nToolbar=off\r\n")
                                                        << QStringList() << true;
        // "0x0" is read as the number zero and hides the toolbar just as "0" does, while "off" in
        // the row above is no number and leaves it shown.
        QTest::newRow("hexadecimal zero hides it") << QByteArray() << QByteArray("[Main]\r\nToolbar=0x0\r\n")
                                                   << QStringList() << false;
        QTest::newRow("no files") << QByteArray() << QByteArray() << QStringList() << true;
    }

    void handWrittenSettingsAreRead()
    {
        QFETCH(QByteArray, mruIni);
        QFETCH(QByteArray, mainIni);
        QFETCH(QStringList, recent);
        QFETCH(bool, toolbarShown);
        mft::TempAppDir app;
        if (!mruIni.isEmpty())
            mft::writeFile(app.settingsPath("mf.ini"), mruIni);
        if (!mainIni.isEmpty())
            mft::writeFile(app.settingsPath("marrowfane.ini"), mainIni);
        {
            // Nothing is changed in this window, so what is on disk after the block is the list
            // just as it was read, written back by the window's end.
            MainWindow w(app.folders());
            QCOMPARE(w.recentList().items(), recent);
            QCOMPARE(!w.toolbar()->isHidden(), toolbarShown);
            QCOMPARE(w.commands()->item(CommandId::mnToolbar)->isChecked(), toolbarShown);
            // The submenu is on only when it has something to offer, so the rows with an empty
            // list expect it disabled.
            QCOMPARE(w.commands()->recentMenu()->isEnabled(), !recent.isEmpty());
        }
        // Saved back without gaps and without keys past the list.
        const ProfileFile mru(app.settingsPath("mf.ini"));
        // The keys expected on disk run from MRU1 to the length of the list. Comparing the whole
        // key list also proves that an old key such as MRU5 is gone, which reading single values
        // would not show.
        QStringList keys;
        for (int i = 1; i <= recent.size(); ++i)
            keys << QStringLiteral("MRU%1").arg(i);
        QStringList written = mru.sectionKeys("MRUList");
        // The order of keys in the file is not under test, so they are sorted first. Text order
        // equals number order here because the rows need one digit at most; MRU10 would sort
        // before MRU2.
        written.sort();
        QCOMPARE(written, keys);
        for (int i = 0; i < recent.size(); ++i)
            QCOMPARE(mru.readString("MRUList", keys.at(i)), recent.at(i));
    }

    // The two files are written one after the other, the recent list first. When mf.ini cannot be
    // written the message is shown and the toolbar setting is not stored, although the toolbar was
    // switched.
    void recentListWriteFailureSkipsToolbarSetting()
    {
        mft::TempAppDir app(mft::TempAppDir::Settings::AsShipped);
        const QString a = m_docs.document("a.htm", "<p>a</p>\n");
        // A folder where the file should be: it cannot be written.
        QVERIFY(QDir().mkpath(app.settingsPath("mf.ini")));
        // Must exist before the window and outlive it, as the message is waited for up to the
        // window's end and the answer is looked at only after the block.
        mft::ModalAnswer answer(QMessageBox::Ok);
        {
            MainWindow w(app.folders(), {a});
            w.mnToolbarClick();
        }
        QVERIFY(answer.seen().seen);
        QVERIFY2(answer.seen().text.startsWith("Unable to write to " + app.settingsPath("mf.ini")),
                 qPrintable(answer.seen().text));
        QVERIFY(!QFile::exists(app.settingsPath("marrowfane.ini")));
    }

    void restartKeepsSizePlaceAndState()
    {
        mft::TempAppDir app;
        // QRect takes left, top, width and height, but the stored form is left, top, right,
        // bottom, with the last two just past the window: 60 + 500 = 560 and 70 + 400 = 470.
        // QRect::right() would give 559.
        const QRect placed(60, 70, 500, 400);
        session(app, [&](MainWindow &w) { w.setGeometry(placed); });
        const IniFileStorage stored = storedSettings(app);
        QCOMPARE(stored.readString("frMain\\NormPos").value_or(QString()), QStringLiteral("60,70,560,470"));
        // ShowCmd is 1 for a window in its normal state and 3 for a maximized one, as the next
        // session shows.
        QCOMPARE(stored.readString("frMain\\ShowCmd").value_or(QString()), QStringLiteral("1"));
        QCOMPARE(stored.sectionNames().first(), QStringLiteral("frMain"));

        session(app, [&](MainWindow &w) {
            QCOMPARE(w.geometry(), placed);
            w.setWindowState(Qt::WindowMaximized);
        });
        QCOMPARE(storedValue(app, "frMain\\ShowCmd"), QStringLiteral("3"));
        // While the window is maximized the stored rectangle stays the normal one, not the size of
        // the screen. Without that, the third session would have nothing to go back to.
        QCOMPARE(storedValue(app, "frMain\\NormPos"), QStringLiteral("60,70,560,470"));

        session(app, [&](MainWindow &w) {
            QVERIFY(w.isMaximized());
            w.setWindowState(Qt::WindowNoState);
            // The window system may apply a state change later than the call, so the geometry is
            // polled until it arrives.
            QTRY_COMPARE(w.geometry(), placed);
        });
    }

    // The rows are in the file's own terms (left, top, right, bottom), the expected rectangles in
    // Qt's (left, top, width, height).
    void handWrittenPlacement_data()
    {
        QTest::addColumn<QByteArray>("frMain");
        QTest::addColumn<QRect>("expected"); // null: anywhere on the screen
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("framed"); // expected is the window with its frame
        // The built-in rectangle, kept wholly on the (small) test screen.
        const QRect form = keepInsideScreen(QRect(369, 55, 676, 651),
                                            QGuiApplication::primaryScreen()->availableGeometry());
        // A rectangle stored for another resolution is dropped and the built-in one used, but
        // ShowCmd=3 from the same section still counts, so the window comes up maximized.
        QTest::newRow("other pixels per inch: state only")
            << QByteArray("PixelsPerInch=1\r\nNormPos=10,10,510,410\r\nShowCmd=3\r\n") << form << true << false;
        // Only the place may change: 5500 - 5000 by 5400 - 5000 is 500 x 400, and the test asks
        // for that size anywhere in the free area.
        QTest::newRow("off every screen: moved onto one")
            << QByteArray("NormPos=5000,5000,5500,5400\r\n") << QRect() << false << false;
        // Cut to the screen's free area, frame and all, once the frame is known.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // The width, 2000000000 + 50000 = 2000050000, still fits a 32-bit int, whose limit is
        // 2147483647, so the row tests the cutting to size and not an overflow.
        QTest::newRow("larger than the screen: cut to its free area")
            << QByteArray("NormPos=-50000,-50000,2000000000,2000000000\r\n") << free << false << true;
        QTest::newRow("3000x2000: cut to the free area")
            << QByteArray("NormPos=100,100,3100,2100\r\n") << free << false << true;
        // Two rectangles are stored, and the one whose key names the current screen size must win
        // over the plain NormPos. The test fills in the %1, since the size is known only when it
        // runs.
        QTest::newRow("screen-size key wins") << QByteArray("NormPos=10,10,510,410\r\nNormPos(%1)=20,30,520,430\r\n")
                                              << QRect(20, 30, 500, 400) << false << false;
    }

    void handWrittenPlacement()
    {
        QFETCH(QByteArray, frMain);
        QFETCH(QRect, expected);
        QFETCH(bool, maximized);
        QFETCH(bool, framed);
        mft::TempAppDir app;
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // On a 1024x768 screen the key becomes NormPos(1024x768). Rows without a %1 pass through
        // unchanged.
        frMain.replace("%1", QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height()));
        mft::writeFile(app.settingsPath("storage.ini"), "[frMain]\r\n" + frMain);
        QRect last;
        session(app, [&](MainWindow &w) {
            QCOMPARE(w.isMaximized(), maximized);
            // geometry() of a maximized window is the maximized area; the rectangle it will return
            // to is in normalGeometry().
            const QRect normal = maximized ? w.normalGeometry() : w.geometry();
            if (expected.isNull()) {
                QCOMPARE(normal.size(), QSize(500, 400));
                QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(normal));
            } else if (framed) {
                // The free area must hold the window with its frame, while geometry() leaves the
                // frame out, so the margins are added before comparing. They are known only once
                // the window system has framed the window, hence the retry.
                QTRY_COMPARE(w.geometry().marginsAdded(w.windowHandle()->frameMargins()), expected);
            } else {
                QCOMPARE(normal, expected);
            }
            // Copied out because the window is gone when session() returns.
            last = w.geometry();
        });
        // What the window had is written back, so the next start is the same.
        if (!maximized)
            QCOMPARE(storedValue(app, "frMain\\NormPos"), QStringLiteral("%1,%2,%3,%4")
                                                               .arg(last.left()).arg(last.top())
                                                               .arg(last.left() + last.width())
                                                               .arg(last.top() + last.height()));
    }

    // Covers a restore that ends halfway: what the editor shows and what the file holds then
    // differ, and closing the window must not let the first replace the second.
    void badPlacementValueKeepsTheInitialEditorProperties()
    {
        mft::TempAppDir app;
        mft::writeFile(app.settingsPath("storage.ini"),
                       "[frMain]\r\nShowCmd=abc\r\nEditor_WordWrap=TRUE\r\nEditor_TabWidth=3\r\n"
                       "Editor_RightEdge=120\r\n");
        mft::ModalAnswer answer(QMessageBox::Ok);
        session(app, [&](MainWindow &w) {
            // The message may come up after the window is exposed, so the test waits for it; the
            // checks below make sense only once the restore has been tried.
            QTRY_VERIFY(answer.seen().seen);
            QCOMPARE(answer.seen().text, QStringLiteral("'abc' is not a valid integer value"));
            // The restore stopped at the bad value: the editor is as the window made it.
            QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapNone);
            QCOMPARE(w.editor()->tabWidth(), 8);
            QCOMPARE(w.editor()->edgeColumn(), 80);
            // Compares the full property set, so a property that slipped through before the bad
            // value was met would be noticed even if it is not among the three above.
            QVERIFY(EditorPropertyApplier::read(*w.editor()) == EditorPropertyApplier::initialProperties());
        });
        // The user's settings, never shown and not changed, stay in the file;
        // the placement is written anew, so the next start restores them.
        QCOMPARE(storedValue(app, "frMain\\ShowCmd"), QStringLiteral("1"));
        // The file still says 3, although the window that has just closed had a tab width of 8.
        QCOMPARE(storedValue(app, "frMain\\Editor_TabWidth"), QStringLiteral("3"));
        QCOMPARE(storedValue(app, "frMain\\Editor_WordWrap"), QStringLiteral("TRUE"));
        // No answer to a message is prepared this time: ShowCmd is now a valid 1, so the restore
        // runs through and reaches the editor's keys.
        session(app, [&](MainWindow &w) {
            QCOMPARE(w.editor()->tabWidth(), 3);
            QCOMPARE(w.editor()->edgeColumn(), 120);
        });
    }

    // The counterpart of the test above: once the user changes a property in such a session, the
    // editor's properties are written at the end, and not just the changed one. The tab width goes
    // from the stored 3 to the 8 that the editor was showing.
    void badPlacementValueThenAChangeStoresTheChange()
    {
        mft::TempAppDir app;
        mft::writeFile(app.settingsPath("storage.ini"), "[frMain]\r\nShowCmd=abc\r\nEditor_TabWidth=3\r\n");
        mft::ModalAnswer answer(QMessageBox::Ok);
        session(app, [&](MainWindow &w) {
            QTRY_VERIFY(answer.seen().seen);
            // Word wrap is off in the initial properties, so one call turns it on.
            w.Wordwrap1Execute();
        });
        QCOMPARE(storedValue(app, "frMain\\Editor_WordWrap"), QStringLiteral("TRUE"));
        QCOMPARE(storedValue(app, "frMain\\Editor_TabWidth"), QStringLiteral("8")); // what the editor had
    }

    // With no storage.ini the editor has its initial properties, and the
    // first exit stores them.
    void freshStartHasTheInitialProperties()
    {
        mft::TempAppDir app;
        session(app, [&](MainWindow &w) {
            CodeEditor *e = w.editor();
            QCOMPARE(e->edgeMode(), QsciScintilla::EdgeLine);
            QCOMPARE(e->edgeColumn(), 80);
            // Compared as rgb() so that only the colour values count and not how each QColor was
            // made. The same colour is expected in the file under the name clSilver.
            QCOMPARE(e->edgeColor().rgb(), QColor(0xC0, 0xC0, 0xC0).rgb());
            QVERIFY(e->backspaceUnindents()); // "Smart tab delete"
            QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn); // not "Hide scrollbars as necessary"
            QVERIFY(e->autoIndent());
            QVERIFY(!e->indentationsUseTabs());
            QCOMPARE(e->tabWidth(), 8);
            QVERIFY(EditorPropertyApplier::read(*e) == EditorPropertyApplier::initialProperties());
        });
        // Read after the session, so these are the values written by the first exit and not
        // defaults supplied while reading.
        QCOMPARE(storedValue(app, "frMain\\Editor_RightEdge"), QStringLiteral("80"));
        QCOMPARE(storedValue(app, "frMain\\Editor_RightEdgeColor"), QStringLiteral("clSilver"));
        QCOMPARE(storedValue(app, "frMain\\Editor_Options\\eoSmartTabDelete"), QStringLiteral("TRUE"));
        QCOMPARE(storedValue(app, "frMain\\Editor_Options\\eoHideShowScrollbars"), QStringLiteral("FALSE"));
        QCOMPARE(storedValue(app, "frMain\\Editor_Options\\eoEnhanceEndKey"), QStringLiteral("TRUE"));
    }

    // The options dialog opened and confirmed without a change changes
    // nothing: not the editor, not the stored file.
    void optionsDialogOkWithoutChangesKeepsTheStoredFile()
    {
        mft::TempAppDir app;
        // An empty session is enough to create storage.ini; its bytes are the reference for the
        // second run.
        session(app, [](MainWindow &) {});
        const QByteArray first = mft::readFile(app.settingsPath("storage.ini"));
        session(app, [&](MainWindow &w) {
            const EditorProperties before = EditorPropertyApplier::read(*w.editor());
            // Has to be set up before mnEdOptionsClick(), which does not return until the dialog
            // is closed.
            mft::onNextModal([](QWidget *d) { static_cast<QDialog *>(d)->accept(); });
            w.mnEdOptionsClick();
            QVERIFY(EditorPropertyApplier::read(*w.editor()) == before);
        });
        // Comparing bytes rather than values also catches keys that are reordered, added or
        // written in another form.
        QCOMPARE(mft::readFile(app.settingsPath("storage.ini")), first);
    }

    // The editor's font is the desktop's fixed-width one, at its size, when
    // storage.ini names none; a named font that is not installed is shown in
    // it, and the name stays in the file as the user wrote it.
    void editorFontFallsBackToTheDesktops_data()
    {
        QTest::addColumn<QByteArray>("fontSection");
        QTest::addColumn<int>("pixels"); // 0: the desktop font's own size
        QTest::newRow("no font stored") << QByteArray() << 0;
        // Height=-15 stands for a size of 15 pixels. The name has two letters outside ASCII, given
        // as UTF-8 bytes, so that a wrong encoding on reading or writing changes the stored name
        // and fails the test.
        QTest::newRow("a font that is not installed")
            << QByteArray("[frMain\\Editor_Font]\r\nHeight=-15\r\nName=Nonesuch Mon\xc3\xb6 Cod\xc3\xa9\r\n") << 15;
    }

    void editorFontFallsBackToTheDesktops()
    {
        QFETCH(QByteArray, fontSection);
        QFETCH(int, pixels);
        mft::TempAppDir app;
        // The tab width of 4 differs from the initial 8 and serves as proof that the file was
        // read; otherwise the row without a font would also pass on a file that was ignored.
        mft::writeFile(app.settingsPath("storage.ini"), "[frMain]\r\nEditor_TabWidth=4\r\n" + fontSection);
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // pixelSize() is -1 for a font set in points, so the size is then converted: 10 points at
        // 96 pixels per inch give 10 * 96 / 72 = 13.3, rounded to 13. The point size is rounded
        // before the conversion too.
        if (pixels == 0)
            pixels = desktop.pixelSize() > 0 ? desktop.pixelSize()
                                             : qRound(qRound(desktop.pointSizeF()) * EditorPropertyApplier::pixelsPerInch() / 72.0);
        session(app, [&](MainWindow &w) {
            QCOMPARE(w.editor()->tabWidth(), 4); // storage.ini was read
            QCOMPARE(w.editor()->font().family(), desktop.family());
            QCOMPARE(w.editor()->font().pixelSize(), pixels);
            for (SchemeLexer *lexer : {w.htmlLexer(), w.pageLexer()})
                QCOMPARE(lexer->font(0).family(), desktop.family());
        });
        const QByteArray stored = mft::readFile(app.settingsPath("storage.ini"));
        // With no stored name the font in use is written. With a stored one the raw bytes are
        // searched for the whole line, line ends included, so a name replaced by the fallback or
        // cut short is noticed.
        if (fontSection.isEmpty())
            QCOMPARE(storedValue(app, "frMain\\Editor_Font\\Name"), desktop.family());
        else
            QVERIFY2(stored.contains("\r\nName=Nonesuch Mon\xc3\xb6 Cod\xc3\xa9\r\n"), stored.constData());
        // The size goes back as a negative height, so the second row must end with the -15 it
        // began with.
        QCOMPARE(storedValue(app, "frMain\\Editor_Font\\Height"), QString::number(-pixels));
    }

    void restartKeepsWordWrapAndFont()
    {
        mft::TempAppDir app;
        session(app, [&](MainWindow &w) {
            QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapNone);
            w.Wordwrap1Execute();
            // The current properties are read, changed and applied as a whole, so everything not
            // named here keeps its value.
            EditorProperties p = EditorPropertyApplier::read(*w.editor());
            // This font has to be installed where the test runs. A missing one would be shown in
            // the desktop's fixed-width font, and the family checks below would then compare
            // against that.
            p.font.name = QStringLiteral("DejaVu Sans Mono");
            p.font.height = -17;
            p.font.style = fsBold;
            EditorPropertyApplier::apply(*w.editor(), p);
        });
        QCOMPARE(storedValue(app, "frMain\\Editor_WordWrap"), QStringLiteral("TRUE"));
        QCOMPARE(storedValue(app, "frMain\\Editor_Font\\Name"), QStringLiteral("DejaVu Sans Mono"));
        session(app, [&](MainWindow &w) {
            QCOMPARE(w.editor()->wrapMode(), QsciScintilla::WrapWord);
            QCOMPARE(w.editor()->font().family(), QStringLiteral("DejaVu Sans Mono"));
            // The stored height of -17 comes back as 17 pixels.
            QCOMPARE(w.editor()->font().pixelSize(), 17);
            QVERIFY(w.editor()->font().bold());
            // The highlighters paint with it too.
            for (SchemeLexer *lexer : {w.htmlLexer(), w.cssLexer(), w.javaScriptLexer(), w.pageLexer()})
                QCOMPARE(lexer->font(0).family(), QStringLiteral("DejaVu Sans Mono"));
        });
    }

    // The first session changes the properties and the second, built from the file alone, proves
    // them by use: keys are pressed and the text, the file and the caret line are checked. The
    // steps in the second session build on each other's text, so their order matters.
    void restartShowsEachStoredPropertyInTheEditor()
    {
        using enum EditorCommand;
        using namespace ShortcutCode;
        mft::TempAppDir app;
        const QString doc = m_docs.document("props.htm", "one\ntwo\nthree\nfour\n");
        // Key codes of letters follow one another, so VkA + 'K' - 'A' is the code of K. The last
        // argument adds Ctrl.
        const int ctrlK = make(VkA + 'K' - 'A', false, true);
        session(app, [&](MainWindow &w) {
            EditorProperties p = EditorPropertyApplier::read(*w.editor());
            p.rightEdge = 100;
            p.tabWidth = 3;
            p.insertCaret = CaretType::ctHalfBlock;
            // Taken by reference so the changes land in p. The existing entries get a new key
            // instead of a second entry being added, which is what frees Ctrl+Y and Ctrl+2.
            for (KeyStroke &k : p.keystrokes) {
                // Function keys are counted from F1, so VkF1 + 6 is F7 and VkF1 + 7 is F8.
                if (k.command == number(ecDeleteLine))
                    k.shortCut = make(VkF1 + 6, false, true); // Ctrl+F7 instead of Ctrl+Y
                if (k.command == number(ecGotoMarker2))
                    k.shortCut = make(VkF1 + 7, false, true); // Ctrl+F8 instead of Ctrl+2
            }
            // A command on two keys in a row: Ctrl+K first, then U with no modifier.
            p.keystrokes.append({ecUpperCase, ctrlK, VkA + 'U' - 'A'});
            // A sequence whose second key is the window's Save key.
            p.keystrokes.append({ecLowerCase, ctrlK, make(VkA + 'S' - 'A', false, true)});
            EditorPropertyApplier::apply(*w.editor(), p);
        });
        session(app, [&](MainWindow &w) {
            w.LoadDocument(doc);
            CodeEditor *e = w.editor();
            QCOMPARE(e->edgeColumn(), 100);
            QCOMPARE(e->edgeMode(), QsciScintilla::EdgeLine);
            QCOMPARE(e->tabWidth(), 3);
            QVERIFY(e->caretPainter().drawsCaret());
            QCOMPARE(e->caretPainter().currentShape(), CaretPainter::HalfBlock);

            QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier); // the old key
            QCOMPARE(e->text(), QStringLiteral("one\ntwo\nthree\nfour\n"));
            // The caret is still on the first line of the freshly loaded page, so "one" is the
            // line that goes.
            QTest::keyClick(e, Qt::Key_F7, Qt::ControlModifier);
            QCOMPARE(e->text(), QStringLiteral("two\nthree\nfour\n"));

            QTest::keyClick(e, Qt::Key_K, Qt::ControlModifier);
            // Nothing is selected, so the command works on the word at the caret, now "two".
            QTest::keyClick(e, Qt::Key_U);
            QCOMPARE(e->text(), QStringLiteral("TWO\nthree\nfour\n"));
            QTest::keyClick(e, Qt::Key_K, Qt::ControlModifier);
            // In the middle of a sequence the editor must get Ctrl+S before the window's Save
            // does. The text turns back to lower case, and the file still has all four lines.
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(e->text(), QStringLiteral("two\nthree\nfour\n"));
            QCOMPARE(mft::readFile(doc), QByteArray("one\ntwo\nthree\nfour\n")); // not saved
            // Ctrl+S on its own is still the window's.
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            // Saving here also clears the modified state, which the bookmark check below depends
            // on.
            QCOMPARE(mft::readFile(doc), QByteArray("two\nthree\nfour\n"));

            // Bookmark 2: set on the third line, jumped to on its moved key.
            e->moveCaretToLine(3);
            QTest::keyClick(e, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
            e->moveCaretToLine(1);
            QTest::keyClick(e, Qt::Key_2, Qt::ControlModifier); // its old key types nothing either
            QCOMPARE(e->caretLine(), 1);
            // The document was saved just before, so any character typed by the bookmark keys
            // would show up as a modification.
            QVERIFY(!e->isDocumentModified());
            QTest::keyClick(e, Qt::Key_F8, Qt::ControlModifier);
            QCOMPARE(e->caretLine(), 3);
        });
    }

    void optionsDialogOkReachesTheNextRun()
    {
        mft::TempAppDir app;
        session(app, [&](MainWindow &w) {
            // Made with the window, and the same one each time.
            EditorOptionsDialog *dialog = w.optionsDialog();
            QVERIFY(dialog);
            // Works on the page widgets as a user would, instead of applying properties directly,
            // so the way from the controls through the dialog to the editor is covered too.
            mft::onNextModal([](QWidget *d) {
                auto *options = static_cast<EditorOptionsDialog *>(d);
                options->displayPage()->eTabWidth->setText(QStringLiteral("5"));
                options->displayPage()->eRightEdge->setText(QStringLiteral("66"));
                options->displayPage()->ckGutterShowLeaders->setChecked(true);
                // The box lists the caret shapes in the order of CaretType, so the enum value
                // serves as the index.
                options->optionsPage()->cInsertCaret->setCurrentIndex(int(CaretType::ctHorizontalLine));
                options->accept();
            });
            w.mnEdOptionsClick();
            QCOMPARE(w.optionsDialog(), dialog);
            QCOMPARE(w.editor()->tabWidth(), 5);
        });
        QCOMPARE(storedValue(app, "frMain\\Editor_TabWidth"), QStringLiteral("5"));
        session(app, [&](MainWindow &w) {
            QCOMPARE(w.editor()->tabWidth(), 5);
            QCOMPARE(w.editor()->edgeColumn(), 66);
            QCOMPARE(w.editor()->caretPainter().currentShape(), CaretPainter::HorizontalLine);
            QVERIFY(w.editor()->caretPainter().drawsCaret());
            QCOMPARE(w.editor()->gutterNumbering().textOf(0), QStringLiteral("0001"));
        });
    }

    // The editor font's "Font color" paints the text whose element colour is
    // "None", at once and after a restart.
    void fontColourPaintsTextWithoutAColourOfItsOwn()
    {
        mft::TempAppDir app;
        // In the stored number blue is the highest of three bytes: 0xC0 * 65536 = 192 * 65536 =
        // 12582912.
        const QColor chosen(0, 0, 0xC0); // stored as 12582912
        // Used on the window where the colour was picked and again on a restarted one, so both are
        // held to the same rule.
        const auto check = [&](MainWindow &w) {
            for (SchemeLexer *lexer : {w.htmlLexer(), w.cssLexer(), w.javaScriptLexer(), w.pageLexer()}) {
                int uncoloured = 0;
                for (int style = 0; style < lexer->styleCount(); ++style) {
                    const LanguageElement *element = lexer->element(style);
                    // A style may have no element, so the pointer is tested first. Elements with a
                    // colour of their own are passed over, as the font colour does not apply to
                    // them.
                    if (element && element->foreground.isNone()) {
                        QCOMPARE(lexer->color(style), chosen);
                        ++uncoloured;
                    }
                }
                // Without this count the loop would pass on a lexer that has no uncoloured element
                // and so compares nothing.
                QVERIFY(uncoloured > 0);
            }
            // What the editor paints HTML's "Text" with.
            const int text = w.pageLexer()->languageSet()->html()->indexOf(QStringLiteral("Text"));
            // Scintilla gives the colour with red in the lowest byte, so it is taken apart by
            // hand: 12582912 gives red 0, green 0 and blue 192.
            const long bgr = w.editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, text);
            QCOMPARE(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)), chosen);
        };
        session(app, [&](MainWindow &w) {
            // Two modal dialogs, one inside the other. The handler for the colour dialog is set
            // within the first handler, before the click that opens it, so that it meets the
            // colour dialog and not the options dialog.
            mft::onNextModal([&](QWidget *d) {
                auto *options = static_cast<EditorOptionsDialog *>(d);
                mft::onNextModal([&](QWidget *colours) {
                    if (auto *dialog = qobject_cast<QColorDialog *>(colours))
                        dialog->setCurrentColor(chosen);
                    static_cast<QDialog *>(colours)->accept();
                });
                // Returns once the colour dialog has been accepted, so the options dialog is
                // confirmed with the new colour already in it.
                options->displayPage()->btnFontColor->click();
                options->accept();
            });
            w.mnEdOptionsClick();
            check(w);
        });
        QCOMPARE(storedValue(app, "frMain\\Editor_Font\\Color"), QStringLiteral("12582912"));
        session(app, check);
    }

    void neverShownWindowKeepsStoredProperties()
    {
        mft::TempAppDir app;
        mft::writeFile(app.settingsPath("storage.ini"), "[frMain]\r\nEditor_TabWidth=3\r\n");
        { MainWindow w(app.folders()); }
        // A window that was never shown has its initial tab width of 8, and its end must not write
        // that over the user's 3.
        QCOMPARE(storedValue(app, "frMain\\Editor_TabWidth"), QStringLiteral("3"));
    }

    void logoutWritesSettingsWhileOpen()
    {
        mft::TempAppDir app;
        const QString a = m_docs.document("a.htm", "<p>a</p>\n");
        // This window stays open until the test ends, so the files checked below can come only
        // from writeSettingsNow() and not from a close or the window's end.
        MainWindow w(app.folders(), {a});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Wordwrap1Execute();
        w.writeSettingsNow();
        QCOMPARE(storedValue(app, "frMain\\Editor_WordWrap"), QStringLiteral("TRUE"));
        QCOMPARE(ProfileFile(app.settingsPath("mf.ini")).readString("MRUList", "MRU1"), a);
        // Nothing but the finished file is left in the folder.
        QCOMPARE(QDir(app.settingsPath(QString())).entryList(QDir::Files),
                 (QStringList{"marrowfane.ini", "mf.ini", "storage.ini"}));
    }
};

// Supplies a main() with a QApplication, which the windows and the screen queries in the data
// functions need.
QTEST_MAIN(TstMainSettings)
#include "tst_mainsettings.moc"
