// Message control in the main window: the list's filter with its counts, and
// "Hide this kind of message", which the next run honours.
#include "editor/CodeEditor.h"
#include "main/DiskChanges.h"
#include "main/DocumentController.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageFilterBar.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"
#include "tidy/TidyRun.h"
#include "tidy/TidySettingsDialog.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mf;

namespace {

// Pass 2 reports two warnings and an error, each on a line of its own.
const QByteArray MixedTidy = "#!/bin/sh\n"
                             "case \"$6\" in\n"
                             "  *errsx1.txt) : > \"$6\"; cp \"$7\" \"$4\" ;;\n"
                             "  *) printf 'line 2 column 1 - Warning: two\\nline 4 column 1 - Error: four\\n"
                             "line 6 column 1 - Warning: six\\n' > \"$6\"; cat \"$7\" > \"$4\" ;;\n"
                             "esac\n";

// A page whose tidied text still draws two warnings from tidy.
const QByteArray TwoWarnings = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
                               "<p align=\"center\"><img src=\"a.png\"></p>\n</body></html>\n";

// Once the next popup menu is up, hands its item with the text (or null) to
// `act`, which must close the menu.
void withNextMenuItem(const QString &text, std::function<void(QMenu *, QAction *)> act)
{
    QTimer::singleShot(50, qApp, [text, act] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            withNextMenuItem(text, act);
            return;
        }
        QAction *item = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == text)
                item = action;
        act(menu, item);
    });
}

// The Menu key on the list's focused entry.
void openEntryMenu(MessageList *list)
{
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), list->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(list, &menuKey);
}

QStringList visibleTexts(const MessageList *list)
{
    QStringList texts;
    for (int row = 0; row < list->messages()->rowCount(); ++row)
        if (!list->isRowHidden(row, QModelIndex()))
            texts << list->messages()->entry(row).Text;
    return texts;
}

QStringList idsOf(const MessageList *list)
{
    QStringList ids;
    for (const TidyMessage &m : list->messages()->entries())
        ids << m.id;
    return ids;
}

} // namespace

class TstMessageControl : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    void runAndWait(MainWindow &w, CommandId command)
    {
        w.runCommand(command);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
    }

private slots:
    void initTestCase()
    {
        // Pages live in this home, where the search for a .tidyrc stops.
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    // The filter above the list: reached with Alt+W, named for screen
    // readers, counting each kind; "Errors only" hides the warnings, and F8
    // steps through what is shown only. The choice stays for the next run.
    void errorsOnlyFilterAndCounts()
    {
        mft::TempAppDir app;
        app.installFakeTidy(MixedTidy);
        QByteArray lines;
        for (int i = 1; i <= 8; ++i)
            lines += "<p>" + QByteArray::number(i) + "</p>\n";
        MainWindow w(app.folders(), {m_home.filePath("lines.htm")});
        mft::writeFile(m_home.filePath("lines.htm"), lines);
        w.LoadDocument(m_home.filePath("lines.htm"));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        runAndWait(w, CommandId::RunTidy1);
        QComboBox *choice = w.messageFilter()->choices();
        QCOMPARE(choice->accessibleName(), QStringLiteral("Show messages"));
        QCOMPARE(choice->itemText(0), QStringLiteral("All (3)"));
        QCOMPARE(choice->itemText(1), QStringLiteral("Errors only (1)"));
        QCOMPARE(choice->itemText(2), QStringLiteral("Warnings only (2)"));
        QCOMPARE(visibleTexts(w.messageList()).size(), 3);

        QTest::keyClick(&w, Qt::Key_W, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), choice);
        QTest::keyClick(choice, Qt::Key_Down);
        QCOMPARE(w.messageFilter()->show(), MessageFilter::Show::Errors);
        QCOMPARE(visibleTexts(w.messageList()), QStringList{"line 4 column 1 - Error: four"});
        // F8 goes to the error's line only, and round again to it.
        for (int i = 0; i < 2; ++i) {
            w.runCommand(CommandId::NextMessage1);
            QCOMPARE(w.messageList()->focusedRow(), 1);
            QCOMPARE(w.editor()->caretLine(), 4);
        }

        QTest::keyClick(choice, Qt::Key_Down);
        QCOMPARE(visibleTexts(w.messageList()), (QStringList{"line 2 column 1 - Warning: two", "line 6 column 1 - Warning: six"}));
        // The next run is shown through the same choice, counted anew. (A run:
        // this tidy reports on its second pass only, which a check leaves out.)
        w.editor()->setDocumentModified(false);
        runAndWait(w, CommandId::RunTidy1);
        QCOMPARE(w.messageFilter()->show(), MessageFilter::Show::Warnings);
        QCOMPARE(visibleTexts(w.messageList()).size(), 2);
        QCOMPARE(choice->itemText(2), QStringLiteral("Warnings only (2)"));
        w.editor()->setDocumentModified(false);
    }

    // With the real tidy: a page with errors counts its errors and no warnings.
    void realErrorsCounted()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        const QString page = m_home.filePath("errors/page.htm");
        mft::writeFile(page, "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<foo>x</foo>\n<bar>y</bar>\n"
                             "</body></html>\n");
        MainWindow w(app.folders(), {page});
        w.show();
        runAndWait(w, CommandId::CheckTidy1);
        QComboBox *choice = w.messageFilter()->choices();
        QCOMPARE(choice->itemText(1), QStringLiteral("Errors only (2)"));
        QCOMPARE(choice->itemText(2), QStringLiteral("Warnings only (0)"));
        w.messageFilter()->setShow(MessageFilter::Show::Errors);
        QCOMPARE(visibleTexts(w.messageList()),
                 (QStringList{TidyRun::summaryText(), "line 3 column 1 - Error: <foo> is not recognized!",
                              "line 4 column 1 - Error: <bar> is not recognized!"}));
        w.messageFilter()->setShow(MessageFilter::Show::Warnings);
        QCOMPARE(visibleTexts(w.messageList()), QStringList());
    }

    void mutedIdGoneFromNextRun_data()
    {
        QTest::addColumn<bool>("site"); // a .tidyrc is in force, else default.tidy
        QTest::newRow("a site's .tidyrc") << true;
        QTest::newRow("the user's default.tidy, made from the shipped one") << false;
    }

    // The entry's menu (the Menu key on the focused entry) hides its kind:
    // the id is added to "mute" of the configuration in force, whose other
    // lines stay, and the next run no longer shows it.
    void mutedIdGoneFromNextRun()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(bool, site);
        mft::TempAppDir app;
        QTemporaryDir folder(m_home.filePath("site-XXXXXX"));
        const QString tidyrc = folder.filePath(".tidyrc");
        const QByteArray siteConfig = "// our site's settings\nindent: yes\n\nmute: MISSING_DOCTYPE\n";
        if (site)
            mft::writeFile(tidyrc, siteConfig);
        const QString page = folder.filePath("page.htm");
        mft::writeFile(page, TwoWarnings);
        const QByteArray shipped = mft::readFile(app.filePath("default.tidy"));

        MainWindow w(app.folders(), {page});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        runAndWait(w, CommandId::CheckTidy1);
        const QStringList ids = idsOf(w.messageList());
        QVERIFY2(ids.contains("MISSING_ATTRIBUTE") && ids.contains("MISMATCHED_ATTRIBUTE_WARN"), qPrintable(ids.join(',')));
        const int row = int(ids.indexOf("MISSING_ATTRIBUTE"));
        w.messageList()->setFocus();
        w.messageList()->setCurrentIndex(w.messageList()->messages()->index(row));
        bool found = false;
        withNextMenuItem(MessageList::tr(MessageList::HideKindText), [&found](QMenu *menu, QAction *hide) {
            found = hide && hide->isEnabled();
            if (!found) {
                menu->close();
                return;
            }
            menu->setActiveAction(hide);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        openEntryMenu(w.messageList());
        QVERIFY(found);

        const QString changed = site ? tidyrc : app.settingsPath("default.tidy");
        const QByteArray written = mft::readFile(changed);
        if (site) {
            QCOMPARE(written, QByteArray("// our site's settings\nindent: yes\n\nmute: MISSING_DOCTYPE, MISSING_ATTRIBUTE\n"));
        } else {
            QVERIFY2(written.startsWith(shipped), written.constData());
            QCOMPARE(written.mid(shipped.size()).trimmed(), QByteArray("mute: MISSING_ATTRIBUTE"));
            QCOMPARE(mft::readFile(app.filePath("default.tidy")), shipped);
        }
        QVERIFY2(w.documents()->diskChanges()->notePanel()->text().contains(changed),
                 qPrintable(w.documents()->diskChanges()->notePanel()->text()));

        runAndWait(w, CommandId::CheckTidy1);
        const QStringList after = idsOf(w.messageList());
        QVERIFY2(!after.contains("MISSING_ATTRIBUTE"), qPrintable(after.join(',')));
        QVERIFY2(after.contains("MISMATCHED_ATTRIBUTE_WARN"), qPrintable(after.join(',')));
    }

    void settingsEditTheConfigurationInForce_data()
    {
        QTest::addColumn<bool>("site");
        QTest::newRow("a site's .tidyrc") << true;
        QTest::newRow("the user's default.tidy") << false;
    }

    // Tidy settings opens the configuration in force for the document, whose
    // hidden kinds include the one just hidden (so they can be shown again).
    void settingsEditTheConfigurationInForce()
    {
        QFETCH(bool, site);
        mft::TempAppDir app;
        QTemporaryDir folder(m_home.filePath("settings-XXXXXX"));
        const QString tidyrc = folder.filePath(".tidyrc");
        if (site)
            mft::writeFile(tidyrc, "indent: no\n");
        const QString page = folder.filePath("page.htm");
        mft::writeFile(page, "<p>x</p>\n");
        MainWindow w(app.folders(), {page});
        w.hideMessageKind("MISSING_ATTRIBUTE");
        QString opened;
        QStringList hidden;
        mft::onNextModal([&](QWidget *dialog) {
            if (auto *settings = qobject_cast<TidySettingsDialog *>(dialog)) {
                opened = settings->edit().path();
                hidden = settings->edit().hiddenMessages();
            }
            dialog->close();
        });
        w.showTidySettings();
        QCOMPARE(opened, site ? tidyrc : app.settingsPath("default.tidy"));
        QCOMPARE(hidden, QStringList{"MISSING_ATTRIBUTE"});
    }

    // An entry of the program's own has no id: its menu offers no hiding.
    void entryWithoutIdCannotBeHidden()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        w.messageList()->messages()->append({{QStringLiteral("The program tidy could not be started"), mkError}});
        w.messageList()->setCurrentIndex(w.messageList()->messages()->index(0));
        bool shown = false;
        bool enabled = true;
        withNextMenuItem(MessageList::tr(MessageList::HideKindText), [&](QMenu *menu, QAction *hide) {
            shown = hide != nullptr;
            enabled = hide && hide->isEnabled();
            menu->close();
        });
        openEntryMenu(w.messageList());
        QVERIFY(shown);
        QVERIFY(!enabled);
        QVERIFY(!QFile::exists(app.settingsPath("default.tidy")));
    }
};

QTEST_MAIN(TstMessageControl)
#include "tst_messagecontrol_ui.moc"
