/*
 * Drives the tidy settings dialog with simulated keys and clicks, then compares what it shows and
 * the bytes of its config file with what is expected. initTestCase must run first: it fills the
 * option catalog from the installed tidy, and the dialogs that dialogFor builds over a file in the
 * shared temporary folder are made from that catalog. Other tests open the dialog from
 * MainWindow::showTidySettings in an application folder of their own, where the script for the
 * modal dialog has to be registered before the call.
 */
#include "main/MainWindow.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyQuery.h"
#include "tidy/TidySettingsDialog.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace mf;

namespace {

// A config with the things an edit has to carry over untouched: comments, a blank line and an
// option tidy does not know. Tests derive the expected file from it with replace(), which changes
// nothing when the text is not found, so a line reworded here must be reworded there too. The
// final newline matters as well: a new option is expected to be appended as a line of its own.
const QByteArray Commented = "// the site's tidy settings\n"
                             "indent: auto\n"
                             "\n"
                             "# keep lines long\n"
                             "wrap: 0\n"
                             "mute: MISSING_ATTRIBUTE, TRIM_EMPTY_ELEMENT\n"
                             "some-future-option: 1\n";

// Looks the editor up by its object name, "option:" plus the tidy option name. The result is a
// plain QWidget because the editor may be a check box, combo box, spin box or line edit; callers
// cast it to the kind they need. It is null when the dialog has no such option.
QWidget *control(QWidget *dialog, const QString &option)
{
    return dialog->findChild<QWidget *>(QStringLiteral("option:") + option);
}

// A real click on the button, so that the dialog's own handling of OK and Cancel runs, including
// its checks and messages.
void press(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
}

// Selecting everything and pressing Delete empties the field first; otherwise the keys would be
// added to the old text. Key events also make the line edit emit textEdited, which setText() does
// not.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestTidySettingsUi : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the other slots, then runs the tests in the order declared. A slot
    // ending in _data is not a test itself: it supplies the rows for the slot of the same name
    // without the ending.
    void initTestCase();
    void search_data();
    void search();
    void okWritesTheUsersCopy();
    void cancelWritesNothing();
    void rejectedValueWritesNothing();
    void resetToDefault();
    void failuresKeepTheDialogOpen_data();
    void failuresKeepTheDialogOpen();
    void untouchedValuesStayAsTheyAre();
    void hiddenMessageShownAgain();
    void marksWhatDiffersFromTheDefault();
    void everyControlHasANameAndDescription();
    void optionsTheProgramSetsAreOff();
    void keyboardReachesSearchAndGroups();
    void tidyMissingIsReported();

private:
    // Kept out of the slots section, since Qt Test would otherwise treat a private slot as a test.
    std::unique_ptr<TidySettingsDialog> dialogFor(const QString &path, const QString &templatePath = {});

    // Filled once in initTestCase and only read afterwards.
    TidyOptionCatalog m_catalog;
    // Lives as long as the test object, so a file written by one test is still there for the next.
    // Each test therefore uses a file name of its own.
    QTemporaryDir m_dir;
};

void TestTidySettingsUi::initTestCase()
{
    // A skip in initTestCase skips the whole test class, so no test runs with an empty catalog.
    if (!mft::haveTidy())
        QSKIP("tidy is not installed");
    // Names, defaults and descriptions come from the tidy that is installed, so literal defaults
    // in the tests, such as 68 for wrap, have to agree with it.
    m_catalog = TidyOptionCatalog::parse(TidyQuery(QStringLiteral("tidy"), m_dir.path()).xmlConfig());
}

// Opens the dialog with show(), not exec(), so the call returns and the test can work on the
// dialog while it is open. The caller owns it; when the pointer goes out of scope the dialog is
// destroyed.
std::unique_ptr<TidySettingsDialog> TestTidySettingsUi::dialogFor(const QString &path, const QString &templatePath)
{
    auto dialog = std::make_unique<TidySettingsDialog>(TidyConfigEdit(m_catalog, path, templatePath),
                                                       QStringLiteral("tidy"), m_dir.path());
    dialog->show();
    // QApplication::focusWidget() is null while no window of the program is active, so focus
    // checks depend on this. A failure to activate gives only a warning: tests that don't look at
    // the focus can still pass.
    QApplication::setActiveWindow(dialog.get());
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("the dialog did not become the active window");
    return dialog;
}

// For each search text: options that must be visible, options that must not, the exact titles left
// in the group list in their order, and whether the hidden messages group is visible. An empty
// groups list means that no group is filtered out.
void TestTidySettingsUi::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<bool>("hiddenMessages");

    QTest::newRow("by name") << "accessibility-check" << QStringList{"accessibility-check"}
                             << QStringList{"indent", "wrap", "mute"} << QStringList{"Common"} << false;
    // Neither expected option has these words in its name, so they can be found only through the
    // description.
    QTest::newRow("words of the description") << "comma separated tag"
                                              << QStringList{"new-blocklevel-tags", "new-inline-tags"}
                                              << QStringList{"indent", "priority-attributes"}
                                              << QStringList{"New tags"} << false;
    // Typed in capitals but still finds wrap-attributes. The shorter "wrap" must go, as the search
    // text has to be contained in the option's texts and not the other way round.
    QTest::newRow("letter case ignored") << "WRAP-ATTRIBUTES" << QStringList{"wrap-attributes"}
                                         << QStringList{"wrap"} << QStringList{"Layout"} << false;
    QTest::newRow("hidden messages by title") << "hidden mess" << QStringList{} << QStringList{"indent", "mute"}
                                              << QStringList{"Hidden messages"} << true;
    // One text can match in two groups: the options mute and mute-id in Messages, and the list of
    // hidden messages that belongs to mute.
    QTest::newRow("hidden messages by their option") << "mute" << QStringList{"mute", "mute-id"}
                                                     << QStringList{"indent"}
                                                     << QStringList{"Messages", "Hidden messages"} << true;
    QTest::newRow("empty shows all") << "" << QStringList{"indent", "mute", "char-encoding"} << QStringList{}
                                     << QStringList{} << true;
}

void TestTidySettingsUi::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, groups);
    QFETCH(bool, hiddenMessages);
    const auto dialog = dialogFor(m_dir.filePath(QStringLiteral("search.tidy")));
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("search"));
    QTest::keyClicks(search, text);
    // isVisibleTo() also takes the parents up to the dialog into account, so an option counts as
    // hidden when the group around it is hidden.
    for (const QString &name : shown)
        QVERIFY2(control(dialog.get(), name)->isVisibleTo(dialog.get()), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!control(dialog.get(), name)->isVisibleTo(dialog.get()), qPrintable(name));
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("groups"));
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            listed << list->item(i)->text();
    // With no titles given, the number of visible rows must equal the number of all rows;
    // otherwise titles and order must match exactly.
    if (groups.isEmpty())
        QCOMPARE(listed.size(), list->count());
    else
        QCOMPARE(listed, groups);
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("group:hidden"))->isVisibleTo(dialog.get()), hiddenMessages);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("noMatch"))->isVisibleTo(dialog.get()), shown.isEmpty());
    // These keys are added to the text already in the field, for example "mutezzqqx", which no
    // option contains. So every row also checks the step from its own result to no match.
    QTest::keyClicks(search, QStringLiteral("zzqqx"));
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("noMatch"))->isVisibleTo(dialog.get()));
}

// Through the menu command: the user has no default.tidy yet; OK after one
// change makes it, the shipped one with that value changed.
void TestTidySettingsUi::okWritesTheUsersCopy()
{
    mft::TempAppDir app;
    const QByteArray shipped = mft::readFile(app.filePath(QStringLiteral("default.tidy")));
    const QString user = app.folders().settingsFile(QStringLiteral("default.tidy"));
    MainWindow w(app.folders(), {});
    // Shows that the dialog really opened. Without it, a handler that never ran would be noticed
    // only through the file comparison.
    bool seen = false;
    // Registered before showTidySettings(), which returns only after the dialog is closed; the
    // handler does its work in between. A failing QVERIFY or QCOMPARE in here returns from the
    // lambda, not from the test.
    mft::onNextModal([&](QWidget *dialog) {
        seen = true;
        auto *spin = qobject_cast<QSpinBox *>(control(dialog, QStringLiteral("indent-spaces")));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 2);
        spin->setFocus();
        // Each Up adds one step of 1, so the shipped value goes from 2 to 3 to 4.
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);
        press(dialog, QDialogButtonBox::Ok);
    });
    w.showTidySettings();
    QVERIFY(seen);
    // Built from the shipped file, so the comparison covers every other byte of the user's copy
    // too.
    QByteArray expected = shipped;
    expected.replace("indent-spaces: 2", "indent-spaces: 4");
    QCOMPARE(mft::readFile(user), expected);
    QCOMPARE(mft::readFile(app.filePath(QStringLiteral("default.tidy"))), shipped);
}

void TestTidySettingsUi::cancelWritesNothing()
{
    mft::TempAppDir app;
    const QString user = app.folders().settingsFile(QStringLiteral("default.tidy"));
    MainWindow w(app.folders(), {});
    mft::onNextModal([&](QWidget *dialog) {
        auto *box = qobject_cast<QCheckBox *>(control(dialog, QStringLiteral("tidy-mark")));
        QVERIFY(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        // Makes sure there is a change to throw away. If the key had not reached the check box,
        // Cancel would leave no file either and the test would prove nothing.
        QVERIFY(static_cast<TidySettingsDialog *>(dialog)->edit().hasChanges());
        press(dialog, QDialogButtonBox::Cancel);
    });
    w.showTidySettings();
    QVERIFY(!QFileInfo::exists(user));
    // Not even the folder may appear, so neither opening the dialog nor cancelling it may create
    // it.
    QVERIFY(!QFileInfo::exists(app.folders().settingsFolder()));
}

// tidy refuses a doctype it does not know: its message is shown, the file
// keeps every byte, the dialog stays open on that option.
void TestTidySettingsUi::rejectedValueWritesNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("rejected.tidy"));
    mft::writeFile(path, Commented);
    const auto dialog = dialogFor(path);
    auto *doctype = qobject_cast<QLineEdit *>(control(dialog.get(), QStringLiteral("doctype")));
    typeInto(doctype, QStringLiteral("nonsense"));
    // Must exist before the click: the message box is modal and opens while the click is being
    // handled, so nothing after press() could answer it.
    mft::ModalAnswer answer(QMessageBox::Ok);
    press(dialog.get(), QDialogButtonBox::Ok);
    QVERIFY(answer.seen().seen);
    QVERIFY2(answer.seen().text.contains(QStringLiteral("Config: missing or malformed argument for option: doctype")),
             qPrintable(answer.seen().text));
    // The file also holds an option tidy does not know. That was there before the edit, so it must
    // not be mentioned in the message about the new value.
    QVERIFY2(!answer.seen().text.contains(QStringLiteral("some-future-option")), qPrintable(answer.seen().text));
    QCOMPARE(mft::readFile(path), Commented);
    QVERIFY(dialog->isVisible());
    // The focus returns to the field with the refused value, so the user can correct it at once.
    QCOMPARE(dialog->focusWidget(), doctype);
    // Put right, the same OK writes.
    typeInto(doctype, QStringLiteral("html5"));
    press(dialog.get(), QDialogButtonBox::Ok);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The file had no doctype line, so the new one goes at the end and all earlier lines keep
    // their place.
    QCOMPARE(mft::readFile(path), Commented + "doctype: html5\n");
}

// The file turned into something that can't be read, or tidy gone, between
// opening and OK: the reason is shown, nothing is written, the dialog stays.
void TestTidySettingsUi::failuresKeepTheDialogOpen_data()
{
    // Chooses the failure: true gives the dialog a tidy that crashes, false keeps the real tidy
    // and makes the file unreadable.
    QTest::addColumn<bool>("tidyGone");
    QTest::addColumn<QString>("says");

    QTest::newRow("file unreadable") << false << "failures.tidy";
    QTest::newRow("tidy crashes") << true << "could not be checked with tidy";
}

void TestTidySettingsUi::failuresKeepTheDialogOpen()
{
    QFETCH(bool, tidyGone);
    QFETCH(QString, says);
    mft::TempAppDir app;
    // The script starts and then kills itself with a segmentation fault signal, so the caller sees
    // a crash rather than a program that can't be started. Only the row with tidyGone uses it.
    app.installFakeTidy("#!/bin/sh\nkill -SEGV $$\n", mft::TempAppDir::FakeReport::AsWritten);
    const QString path = m_dir.filePath(QStringLiteral("failures.tidy"));
    // An earlier row that stopped at a failed check may have left a file or a folder under this
    // name. Each of the two calls removes one kind and does nothing to the other, so writeFile()
    // finds the path free.
    QFile::remove(path);
    QDir(path).removeRecursively();
    mft::writeFile(path, Commented);
    // Built here rather than with dialogFor(), which has the real tidy fixed as its program.
    TidySettingsDialog dialog(TidyConfigEdit(m_catalog, path),
                              tidyGone ? tidyProgram(app.path()) : QStringLiteral("tidy"), m_dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *box = qobject_cast<QCheckBox *>(control(&dialog, QStringLiteral("tidy-mark")));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(dialog.edit().hasChanges());
    // Done only after the dialog has read the file. A folder of the same name can't be opened as a
    // file, whatever the user's permissions are, so this also fails when the tests run as root.
    if (!tidyGone) {
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
    }
    mft::ModalAnswer answer(QMessageBox::Ok);
    press(&dialog, QDialogButtonBox::Ok);
    QVERIFY(answer.seen().seen);
    QVERIFY2(answer.seen().text.contains(says), qPrintable(answer.seen().text));
    QVERIFY(dialog.isVisible());
    // In the first case the old bytes must still be there; in the second the folder must still
    // stand, which shows that no new file was put in its place.
    if (tidyGone)
        QCOMPARE(mft::readFile(path), Commented);
    else
        QVERIFY(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
}

void TestTidySettingsUi::resetToDefault()
{
    const QString path = m_dir.filePath(QStringLiteral("reset.tidy"));
    mft::writeFile(path, Commented);
    const auto dialog = dialogFor(path);
    auto *reset = dialog->findChild<QToolButton *>(QStringLiteral("reset:wrap"));
    // Reset is enabled for wrap, which the file sets to 0, and disabled for tidy-mark, which the
    // file does not mention.
    QVERIFY(reset->isEnabled());
    QVERIFY(!dialog->findChild<QToolButton *>(QStringLiteral("reset:tidy-mark"))->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    // The field shows tidy's default at once, before anything is written.
    QCOMPARE(qobject_cast<QSpinBox *>(control(dialog.get(), QStringLiteral("wrap")))->value(), 68);
    QVERIFY(!reset->isEnabled());
    QCOMPARE(QApplication::focusWidget(), control(dialog.get(), QStringLiteral("wrap")));
    press(dialog.get(), QDialogButtonBox::Ok);
    QByteArray expected = Commented;
    // Going back to the default removes the line instead of writing "wrap: 68". The comment line
    // above it stays.
    expected.replace("wrap: 0\n", "");
    QCOMPARE(mft::readFile(path), expected);
}

// Values the controls can't hold as written (a choice tidy does not have, a
// number past the field's range, "y" for yes) are shown, and stay in the file
// byte for byte while their options are not touched.
void TestTidySettingsUi::untouchedValuesStayAsTheyAre()
{
    const QString path = m_dir.filePath(QStringLiteral("untouched.tidy"));
    // 4294967295 is above 2147483647, the most a QSpinBox can hold, so writing back what the field
    // shows would change the file. The quotes around "q v" must survive in the same way.
    const QByteArray config = "indent: maybe\nwrap: 4294967295\ntidy-mark: y\nalt-text: \"q v\"\n";
    mft::writeFile(path, config);
    const auto dialog = dialogFor(path);
    QCOMPARE(qobject_cast<QComboBox *>(control(dialog.get(), QStringLiteral("indent")))->currentText(),
             QStringLiteral("maybe"));
    QVERIFY(qobject_cast<QCheckBox *>(control(dialog.get(), QStringLiteral("tidy-mark")))->isChecked());
    // OK without a change writes nothing.
    press(dialog.get(), QDialogButtonBox::Ok);
    // The dialog closes as accepted although tidy has no choice "maybe" for indent: with no change
    // made, the old value does not stand in the way.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(mft::readFile(path), config);
    // Another option changed: tidy's complaint about "indent" is not held
    // against it, and only that line changes.
    const auto again = dialogFor(path);
    typeInto(qobject_cast<QLineEdit *>(control(again.get(), QStringLiteral("css-prefix"))), QStringLiteral("x"));
    press(again.get(), QDialogButtonBox::Ok);
    QCOMPARE(again->result(), int(QDialog::Accepted));
    QCOMPARE(mft::readFile(path), config + "css-prefix: x\n");
}

void TestTidySettingsUi::hiddenMessageShownAgain()
{
    const QString path = m_dir.filePath(QStringLiteral("hidden.tidy"));
    mft::writeFile(path, Commented);
    const auto dialog = dialogFor(path);
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("hiddenMessages"));
    auto *again = dialog->findChild<QPushButton *>(QStringLiteral("showAgain"));
    // One row for each of the two names in the mute line.
    QCOMPARE(list->count(), 2);
    // The button needs a current row to work on, so it is off until one is chosen.
    QVERIFY(!again->isEnabled());
    list->setCurrentRow(0);
    QVERIFY(again->isEnabled());
    QTest::mouseClick(again, Qt::LeftButton);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("TRIM_EMPTY_ELEMENT"));
    // The list and the mute field show the same setting, so removing a row has to change the text
    // of the field too.
    QCOMPARE(qobject_cast<QLineEdit *>(control(dialog.get(), QStringLiteral("mute")))->text(),
             QStringLiteral("TRIM_EMPTY_ELEMENT"));
    press(dialog.get(), QDialogButtonBox::Ok);
    QByteArray expected = Commented;
    expected.replace("mute: MISSING_ATTRIBUTE, TRIM_EMPTY_ELEMENT", "mute: TRIM_EMPTY_ELEMENT");
    QCOMPARE(mft::readFile(path), expected);

    // The last one by the keyboard: Enter on its group, Delete on it; the
    // setting goes.
    const auto again2 = dialogFor(path);
    list = again2->findChild<QListWidget *>(QStringLiteral("hiddenMessages"));
    auto *groups = again2->findChild<QListWidget *>(QStringLiteral("groups"));
    groups->setFocus();
    // The hidden messages group is the last row of the group list.
    groups->setCurrentRow(groups->count() - 1);
    QTest::keyClick(groups, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Delete);
    // The one row left is a placeholder, not a message, so the count alone does not tell that the
    // list is empty. Its missing selectable flag does.
    QCOMPARE(list->count(), 1);
    QVERIFY(!(list->item(0)->flags() & Qt::ItemIsSelectable)); // "(none)"
    // Return in the group list must not have pressed OK.
    QVERIFY(again2->isVisible());
    press(again2.get(), QDialogButtonBox::Ok);
    // expected already holds the first removal, so this takes out what remained. An emptied list
    // drops the whole line and leaves no "mute:" without a value.
    expected.replace("mute: TRIM_EMPTY_ELEMENT\n", "");
    QCOMPARE(mft::readFile(path), expected);
}

void TestTidySettingsUi::marksWhatDiffersFromTheDefault()
{
    const QString path = m_dir.filePath(QStringLiteral("marks.tidy"));
    mft::writeFile(path, "tidy-mark: yes\nindent: auto\n");
    const auto dialog = dialogFor(path);
    const auto label = [&](const QString &name) {
        return dialog->findChild<QLabel *>(QStringLiteral("label:") + name);
    };
    // Bold is the visible mark; the description says the same in words for screen readers, which
    // don't announce the font.
    QVERIFY(label(QStringLiteral("indent"))->font().bold());
    QVERIFY(control(dialog.get(), QStringLiteral("indent"))->accessibleDescription().startsWith("Differs from the default."));
    // Set, but to the default.
    QVERIFY(!label(QStringLiteral("tidy-mark"))->font().bold());
    // The file does not mention wrap, so it has its default.
    QVERIFY(!label(QStringLiteral("wrap"))->font().bold());
    auto *combo = qobject_cast<QComboBox *>(control(dialog.get(), QStringLiteral("indent")));
    combo->setFocus();
    QCOMPARE(combo->currentText(), QStringLiteral("auto"));
    QTest::keyClick(combo, Qt::Key_Home); // "no", the default
    QVERIFY(!label(QStringLiteral("indent"))->font().bold());
    auto *spin = qobject_cast<QSpinBox *>(control(dialog.get(), QStringLiteral("wrap")));
    spin->setFocus();
    // From the default 68 to 69, the value expected in the details text below.
    QTest::keyClick(spin, Qt::Key_Up);
    QVERIFY(label(QStringLiteral("wrap"))->font().bold());
    // The focused option's description is shown with its default.
    const QString details = dialog->findChild<QPlainTextEdit *>(QStringLiteral("details"))->toPlainText();
    QVERIFY2(details.startsWith(QStringLiteral("wrap: a number\nDefault: 68; this file: 69")), qPrintable(details));
    QVERIFY2(details.contains(m_catalog.find(QStringLiteral("wrap"))->description), qPrintable(details));
}

void TestTidySettingsUi::everyControlHasANameAndDescription()
{
    const auto dialog = dialogFor(m_dir.filePath(QStringLiteral("names.tidy")));
    int controls = 0;
    // Goes through the whole catalog, so an option that a newer tidy adds is checked as well. The
    // file does not exist, so every option has its default here.
    for (const TidyOption &option : m_catalog.options()) {
        QWidget *w = control(dialog.get(), option.name);
        QVERIFY2(w, qPrintable(option.name));
        QCOMPARE(w->accessibleName(), option.name);
        QVERIFY2(w->accessibleDescription().contains(QStringLiteral("Default: ")), qPrintable(option.name));
        // The label's buddy ties it to the editor, for its shortcut key and for assistive tools.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("label:") + option.name)->buddy(), w);
        QVERIFY(!dialog->findChild<QToolButton *>(QStringLiteral("reset:") + option.name)->accessibleName().isEmpty());
        ++controls;
    }
    QCOMPARE(controls, int(m_catalog.options().size()));
    for (auto *list : dialog->findChildren<QListWidget *>())
        QVERIFY(!list->accessibleName().isEmpty());
}

void TestTidySettingsUi::optionsTheProgramSetsAreOff()
{
    const auto dialog = dialogFor(m_dir.filePath(QStringLiteral("owned.tidy")));
    for (const char *name : {"char-encoding", "write-back", "output-file", "quiet"}) {
        QVERIFY2(!control(dialog.get(), QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(control(dialog.get(), QString::fromLatin1(name))->accessibleDescription().contains("Marrowfane sets"));
    }
    // A counter-check: the test would otherwise pass with every control switched off.
    QVERIFY(control(dialog.get(), QStringLiteral("indent"))->isEnabled());
}

void TestTidySettingsUi::keyboardReachesSearchAndGroups()
{
    const auto dialog = dialogFor(m_dir.filePath(QStringLiteral("keys.tidy")));
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("search"));
    QCOMPARE(QApplication::focusWidget(), search);
    // Sent to the dialog, not to the list, because Alt+G has to work wherever the focus is.
    QTest::keyClick(dialog.get(), Qt::Key_G, Qt::AltModifier);
    auto *groups = dialog->findChild<QListWidget *>(QStringLiteral("groups"));
    QCOMPARE(QApplication::focusWidget(), groups);
    // Enter on a group goes to its first option.
    groups->setCurrentRow(groups->row(groups->findItems(QStringLiteral("Layout"), Qt::MatchExactly).front()));
    QTest::keyClick(groups, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), control(dialog.get(), QStringLiteral("break-before-br")));
    // Tab goes on to its Reset button when set, else to the next option.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(dialog.get(), QStringLiteral("indent-attributes")));
    QTest::keyClick(dialog.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    // Enter in the search goes to the option of that name, though others
    // (indent) that come first name it in their descriptions.
    QTest::keyClicks(search, QStringLiteral("indent-spaces"));
    // Its name does not contain "indent-spaces", so it is still listed because of its description.
    // That makes the next check meaningful: Return must not simply take the first visible option.
    QVERIFY(control(dialog.get(), QStringLiteral("indent"))->isVisibleTo(dialog.get()));
    QTest::keyClick(search, Qt::Key_Return);
    // In a dialog, Return in a line edit normally presses the default button. Here it has to stay
    // with the search and leave the dialog open.
    QVERIFY(dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), control(dialog.get(), QStringLiteral("indent-spaces")));
    // A part of a name: the first name that starts so.
    search->setFocus();
    // setText() replaces the earlier search, where typed keys would be added to it.
    search->setText(QStringLiteral("tidy-m"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), control(dialog.get(), QStringLiteral("tidy-mark")));
    search->setFocus();
    // Escape is Cancel.
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
}

// Here tidy fails before there is any dialog to work with: the fake one crashes as soon as it is
// started, and the user gets a message with the reason.
void TestTidySettingsUi::tidyMissingIsReported()
{
    mft::TempAppDir app;
    app.installFakeTidy("#!/bin/sh\nkill -SEGV $$\n", mft::TempAppDir::FakeReport::AsWritten);
    MainWindow w(app.folders(), {});
    // Created first, because showTidySettings() does not return until the message box is answered.
    mft::ModalAnswer answer(QMessageBox::Ok);
    w.showTidySettings();
    QVERIFY(answer.seen().seen);
    QVERIFY2(answer.seen().text.contains(QStringLiteral("ended abnormally")), qPrintable(answer.seen().text));
    QVERIFY(!QFileInfo::exists(app.folders().settingsFile(QStringLiteral("default.tidy"))));
}

// Makes main() with a QApplication and runs the tests. The moc file is included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestTidySettingsUi)
#include "tst_tidysettings_ui.moc"
