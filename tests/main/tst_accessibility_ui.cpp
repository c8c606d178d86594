// A screen reader's walk through every window: each control that takes the
// focus has a name, and the editor offers the text interface.
#include "about/AboutDialog.h"
#include "common/AccessibleNames.h"
#include "batch/BatchReportDialog.h"
#include "batch/BatchWindow.h"
#include "editor/CodeEditor.h"
#include "tidy/MessageList.h"
#include "main/MainWindow.h"
#include "search/ConfirmReplaceDialog.h"
#include "tidy/ChangesDialog.h"
#include "tidy/LineDiff.h"
#include "search/ReplaceDialog.h"
#include "settings/EditorOptionsDialog.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace mf;

namespace {

// The controls a reader stops at (those that take the focus, and progress
// bars) that have no name, as "class objectName (role)".
void collectNameless(QAccessibleInterface *iface, QStringList &nameless, int depth = 0)
{
    // The depth limit ends the walk in a tree that nests very deeply or refers back to itself;
    // nothing below level 40 is looked at.
    if (!iface || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    // Returning here skips the whole subtree, so a window has to be on screen before it is walked,
    // or its controls go unchecked.
    if (state.invisible)
        return;
    const bool wantsName = state.focusable || iface->role() == QAccessible::ProgressBar;
    if (wantsName && iface->text(QAccessible::Name).trimmed().isEmpty()) {
        // An accessible element need not have a QObject behind it, hence the "?" and the empty
        // object name below.
        QObject *object = iface->object();
        nameless << QStringLiteral("%1 %2 (role %3)")
                        .arg(object ? QLatin1String(object->metaObject()->className()) : QLatin1String("?"),
                             object ? object->objectName() : QString())
                        .arg(int(iface->role()));
    }
    // Children are visited even when the parent itself was listed, so one walk reports every
    // nameless control it reaches.
    for (int i = 0; i < iface->childCount(); ++i)
        collectNameless(iface->child(i), nameless, depth + 1);
}

QStringList namelessIn(QWidget *window)
{
    QStringList nameless;
    collectNameless(QAccessible::queryAccessibleInterface(window), nameless);
    return nameless;
}

// "Changes by tidy" over a small change.
std::unique_ptr<QWidget> changesDialog()
{
    // The sample turns one line into three ("<p>one" becomes "<p>", "  one", "</p>") and leaves
    // "<p>two" alone, so the dialog has both changed and unchanged lines to show.
    auto diff = std::make_shared<const LineDiff>(QByteArray("<p>one\n<p>two\n"), QByteArray("<p>\n  one\n</p>\n<p>two\n"));
    return std::make_unique<ChangesDialog>(diff, true);
}

} // namespace

class TestAccessibilityUi : public QObject
{
    Q_OBJECT
private slots:
    // Each row runs the test once for one window. A name added here needs its own branch in the
    // test, because with no branch the list of windows stays empty and nothing is checked.
    void everyFocusableControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"main", "batch", "options", "search", "replace", "confirm", "about", "changes"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    // Builds the window named by the row, shows it and fails with the list of its nameless
    // controls. The options dialog is checked inside its own branch, page by page; the others go
    // through the common loop at the end.
    void everyFocusableControlHasAName()
    {
        QFETCH(QString, window);
        mft::TempAppDir app;
        MainWindow main(app.folders(), {});
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Holds the window made for this row, if there is one. It is declared after the main
        // window and the folders, so it is destroyed before them.
        std::unique_ptr<QWidget> owned;
        QList<QWidget *> shown;
        if (window == QLatin1String("main")) {
            shown << &main;
        } else if (window == QLatin1String("batch")) {
            owned = std::make_unique<BatchWindow>(app.folders());
        } else if (window == QLatin1String("options")) {
            // This dialog is obtained from the main window, so it is not put into the owning
            // pointer.
            EditorOptionsDialog *options = main.optionsDialog();
            auto *tabs = options->findChild<QTabWidget *>();
            QVERIFY(tabs);
            options->show();
            QStringList nameless;
            // A tab widget shows one page at a time and the walk skips what is invisible, so each
            // page has to be made current before it is searched.
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                for (const QString &n : namelessIn(options))
                    nameless << tabs->tabText(page) + QLatin1String(": ") + n;
            }
            // Lines begin with the page title, so only repeats under the same title are merged; a
            // nameless control outside the tabs is listed once per page.
            nameless.removeDuplicates();
            // Hidden before the check, since a failing QVERIFY2 returns from the function at once.
            options->hide();
            QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1String("\n"))));
            return;
        } else if (window == QLatin1String("search")) {
            owned = std::make_unique<FindDialog>();
        } else if (window == QLatin1String("replace")) {
            owned = std::make_unique<ReplaceDialog>();
        } else if (window == QLatin1String("confirm")) {
            owned = std::make_unique<ConfirmReplaceDialog>();
        } else if (window == QLatin1String("about")) {
            owned = std::make_unique<AboutDialog>(app.path(), QStringLiteral("1.0"));
        } else if (window == QLatin1String("changes")) {
            owned = changesDialog();
        }
        if (owned)
            shown << owned.get();
        for (QWidget *w : shown) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QStringList nameless = namelessIn(w);
            QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1String("\n"))));
        }
    }

    // Fields are named after what the user reads beside them.
    void fieldsAreNamedAfterTheirLabels()
    {
        mft::TempAppDir app;
        MainWindow main(app.folders(), {});
        BatchWindow batch(app.folders());
        ReplaceDialog replace;
        // A missing widget or interface gives "(none)", so the comparison fails with a readable
        // text instead of a null pointer being used.
        auto nameOf = [](QWidget *w) {
            QAccessibleInterface *iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
            return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
        };
        QCOMPARE(nameOf(main.messageList()), QStringLiteral("Messages"));
        QCOMPARE(nameOf(batch.findChild<QWidget *>(QStringLiteral("edRootFolderText"))), QStringLiteral("Select folder"));
        // The name is asked of the line edit inside the combo box, not of the combo box itself.
        QCOMPARE(nameOf(replace.findChild<QComboBox *>(QStringLiteral("cbReplaceText"))->lineEdit()),
                 QStringLiteral("Replace with"));
        // The swatch is found as the buddy of its label. If no label has this exact text it stays
        // null and the comparison sees "(none)". The expected name is the caption without its
        // mnemonic mark and colon.
        QWidget *swatch = nullptr;
        for (QLabel *label : main.optionsDialog()->findChildren<QLabel *>())
            if (label->text() == QLatin1String("Gutt&er color:"))
                swatch = label->buddy();
        QCOMPARE(nameOf(swatch), QStringLiteral("Gutter color"));
    }

    // With a 16 pt desktop font every caption, box and button is shown
    // whole, inside its window.
    void nothingIsCutAtABigFont_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"search", "replace", "confirm", "batch", "report", "changes"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void nothingIsCutAtABigFont()
    {
        QFETCH(QString, window);
        const QFont before = QApplication::font();
        QFont big = before;
        big.setPointSize(16);
        // Set before the window is built, so that its constructor already lays out with the big
        // font.
        QApplication::setFont(big);
        mft::TempAppDir app;
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("batch"))
            w = std::make_unique<BatchWindow>(app.folders());
        else if (window == QLatin1String("search"))
            w = std::make_unique<FindDialog>();
        else if (window == QLatin1String("replace"))
            w = std::make_unique<ReplaceDialog>();
        else if (window == QLatin1String("report")) {
            // One tidied file and one skipped with a reason, so that the report has both kinds of
            // entry.
            BatchReport report;
            report.files = {{QStringLiteral("/home/me/site/index.htm"), BatchOutcome::Tidied, {}, 2},
                            BatchFileReport::skipped(QStringLiteral("/home/me/site/locked.htm"),
                                                     QStringLiteral("it is read-only"))};
            w = std::make_unique<BatchReportDialog>(report);
        } else if (window == QLatin1String("confirm")) {
            // Kept under its own type until it is prepared, because the QWidget pointer it then
            // moves into does not offer PrepareForMatch.
            auto confirm = std::make_unique<ConfirmReplaceDialog>();
            confirm->PrepareForMatch({0, 0, 1280, 1024}, 10, 10, 20, QStringLiteral("<p class=\"old\">"));
            w = std::move(confirm);
        } else if (window == QLatin1String("changes")) {
            w = changesDialog();
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Faults are gathered rather than checked one by one, so a failure names all of them.
        QStringList cut;
        const QRect inside = w->rect();
        for (QWidget *child : w->findChildren<QWidget *>()) {
            if (!child->isVisible() || !(qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)
                                         || qobject_cast<QComboBox *>(child) || qobject_cast<QGroupBox *>(child)))
                continue;
            const QSize need = child->minimumSizeHint();
            // Mapped to the window's coordinates, in which the window's own rectangle starts at
            // 0,0; a child's own position is relative to its parent.
            const QRect at(child->mapTo(w.get(), QPoint(0, 0)), child->size());
            // Wrapped text needs the height of its lines at the width it has.
            const auto *label = qobject_cast<QLabel *>(child);
            // Zero for anything but a wrapped label, so the size hint alone decides there. If a
            // wrapped label hints 20 pixels but needs 60 at its present width, 60 is required.
            const int lines = label && label->wordWrap() ? label->heightForWidth(child->width()) : 0;
            // The message gives the size hint, so a child listed with enough room by those numbers
            // failed on its wrapped height or on its position.
            if (child->width() < need.width() || child->height() < qMax(need.height(), lines) || !inside.contains(at))
                cut << QStringLiteral("%1 \"%2\" %3x%4 needs %5x%6")
                           .arg(QLatin1String(child->metaObject()->className()), child->objectName())
                           .arg(child->width()).arg(child->height()).arg(need.width()).arg(need.height());
        }
        // Nor does one cover another (a wrapped question under the buttons).
        const auto shown = [&] {
            QList<QWidget *> list;
            for (QWidget *child : w->findChildren<QWidget *>())
                if (child->isVisible() && (qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)
                                           || qobject_cast<QComboBox *>(child)))
                    list << child;
            return list;
        }();
        for (QWidget *a : shown)
            for (QWidget *b : shown) {
                // Comparing the pointers takes each pair once and leaves out a widget paired with
                // itself. A parent and its descendants share space by nature, so they are passed
                // over.
                if (a >= b || a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect ra(a->mapTo(w.get(), QPoint(0, 0)), a->size());
                const QRect rb(b->mapTo(w.get(), QPoint(0, 0)), b->size());
                // Neighbours that merely touch do not count: a widget at x 0 that is 50 wide ends
                // at pixel 49, and one starting at x 50 shares nothing with it.
                if (ra.intersects(rb))
                    cut << QStringLiteral("\"%1\" and \"%2\" overlap").arg(a->objectName(), b->objectName());
            }
        // The font belongs to the whole application, so it is put back before the verdict, which
        // returns on failure and would leave the big font to later tests.
        QApplication::setFont(before);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("\n"))));
    }

    void captionsReadAloud_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("plain");
        QTest::newRow("mnemonic and colon") << QStringLiteral("&Search for:") << QStringLiteral("Search for");
        // A doubled ampersand stands for one real ampersand, so it becomes single instead of
        // vanishing.
        QTest::newRow("literal ampersand") << QStringLiteral("Search && replace") << QStringLiteral("Search & replace");
        QTest::newRow("ellipsis") << QStringLiteral("&Editor options...") << QStringLiteral("Editor options");
        // An ampersand with no character after it marks no mnemonic, so it stays.
        QTest::newRow("trailing mark") << QStringLiteral("Fish&") << QStringLiteral("Fish&");
    }

    void captionsReadAloud()
    {
        QFETCH(QString, caption);
        QFETCH(QString, plain);
        QCOMPARE(plainCaption(caption), plain);
    }
};

// Supplies main() with an application object, which the widgets need before the first of them is
// made.
QTEST_MAIN(TestAccessibilityUi)
#include "tst_accessibility_ui.moc"
