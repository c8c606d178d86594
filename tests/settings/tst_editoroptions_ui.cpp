// The editor options dialog on a carrier value: what OK keeps and changes,
// what Cancel leaves alone, the key binding fields and the working copies of
// the languages; and the main window's OK handling of the language files.
#include "TestSupport.h"
#include "editor/Language.h"
#include "editor/LanguageSet.h"
#include "main/TfrMain.h"
#include "editor/SchemeLexer.h"
#include "settings/EditorColourPage.h"
#include "editor/EditorCommands.h"
#include "settings/EditorDisplayPage.h"
#include "settings/EditorKeystrokesPage.h"
#include "settings/EditorOptionsPage.h"
#include "settings/ShortcutCode.h"
#include "settings/TfmEditorOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <QTest>
#include <QTreeWidget>

using namespace mf;

// Picks a control of the dialog for a table row.
using PickControl = std::function<QWidget *(TfmEditorOptionsDialog &)>;
Q_DECLARE_METATYPE(PickControl)

namespace {

// A dialog asking for the languages of `source`, as the main window does.
struct Fixture
{
    LanguageSet source;
    TfmEditorOptionsDialog dialog;
    Fixture()
    {
        dialog.OnGetHighlighterCount = [] { return int(LanguageSet::Count); };
        dialog.OnGetHighlighter = [this](int index) -> const Language * { return source.language(index); };
    }
    // Runs the dialog on the carrier: `act` while it is up, then OK or Cancel.
    bool run(EditorProperties &carrier, bool ok, std::function<void(TfmEditorOptionsDialog &)> act = {})
    {
        mft::onNextModal([&](QWidget *) {
            if (act)
                act(dialog);
            if (ok)
                dialog.accept();
            else
                dialog.reject();
        });
        return dialog.Execute(carrier);
    }
};

// A carrier that differs from the defaults everywhere the dialog shows.
EditorProperties unusualCarrier()
{
    EditorProperties p;
    p.gutter.visible = true;
    p.gutter.autoSize = false;
    p.gutter.showLineNumbers = false;
    p.gutter.zeroStart = true;
    p.gutter.leadingZeros = true;
    p.gutter.useFontStyle = false;
    p.gutter.color = Colour(0x123456);
    p.gutter.font.name = QStringLiteral("DejaVu Sans Mono");
    p.gutter.width = 44;
    p.rightEdge = 123;
    p.rightEdgeColor = Colour(0x00FF00);
    p.tabWidth = 3;
    p.extraLineSpacing = 2;
    p.bookMarkOptions.enableKeys = false;
    p.font.name = QStringLiteral("Liberation Mono");
    p.font.height = -17;
    p.font.style = fsItalic;
    p.insertCaret = CaretType::ctHalfBlock;
    p.overwriteCaret = CaretType::ctHorizontalLine;
    p.wantTabs = true;
    p.options = EditorOptions{};
    for (int i = 0; i < EditorOptions::Count; ++i)
        p.options.set(EditorOption(i), true);
    p.keystrokes.append(KeyStroke{1005, 0, 0}); // a user command
    return p;
}

} // namespace

class TestEditorOptions : public QObject
{
    Q_OBJECT

private slots:
    void opensWithFocusOnThePageTabs();
    void enterAndEscape_data();
    void enterAndEscape();
    void everyControlHasItsOwnMnemonic_data();
    void everyControlHasItsOwnMnemonic();
    void okWithoutChangesKeepsAllButTheSwitchesWithoutABox()
    {
        Fixture f;
        EditorProperties carrier = unusualCarrier();
        bool autosizeShown = true;
        QVERIFY(f.run(carrier, true, [&](TfmEditorOptionsDialog &d) {
            autosizeShown = d.displayPage()->ckGutterAutosize->isChecked();
        }));
        QVERIFY(!autosizeShown);
        EditorProperties expected = unusualCarrier();
        for (EditorOption o : {EditorOption::eoAutoSizeMaxScrollWidth, EditorOption::eoEnhanceEndKey,
                               EditorOption::eoSpecialLineDefaultFg, EditorOption::eoTabIndent})
            expected.options.set(o, false);
        QCOMPARE(carrier.gutter, expected.gutter);
        QVERIFY(!carrier.gutter.autoSize);
        QCOMPARE(carrier.font, expected.font);
        QCOMPARE(carrier.keystrokes, expected.keystrokes);
        QCOMPARE(carrier.options.bits(), expected.options.bits());
        QVERIFY(carrier == expected);
    }

    void defaultsLoseTheEnhancedEndKeyOnFirstOk()
    {
        Fixture f;
        EditorProperties carrier;
        QVERIFY(carrier.options.has(EditorOption::eoEnhanceEndKey));
        QVERIFY(f.run(carrier, true));
        QVERIFY(!carrier.options.has(EditorOption::eoEnhanceEndKey));
    }

    void scrollHintFollowsSurvivesAReopen()
    {
        Fixture f;
        EditorProperties carrier;
        QVERIFY(!carrier.options.has(EditorOption::eoScrollHintFollows));
        QVERIFY(f.run(carrier, true, [](TfmEditorOptionsDialog &d) {
            d.optionsPage()->box(QStringLiteral("Scroll hint follows mouse"))->setChecked(true);
        }));
        QVERIFY(carrier.options.has(EditorOption::eoScrollHintFollows));
        bool shown = false;
        QVERIFY(!f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            shown = d.optionsPage()->box(QStringLiteral("Scroll hint follows mouse"))->isChecked();
        }));
        QVERIFY(shown);
    }

    void hiddenBoxesStillCarryTheirSwitches()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.options.set(EditorOption::eoNoCaret, true);
        QVERIFY(f.run(carrier, true, [](TfmEditorOptionsDialog &d) {
            QVERIFY(d.optionsPage()->box(QStringLiteral("No caret"))->isHidden());
            QVERIFY(d.optionsPage()->box(QStringLiteral("No selection"))->isHidden());
            d.optionsPage()->box(QStringLiteral("No selection"))->setChecked(true);
        }));
        QVERIFY(carrier.options.has(EditorOption::eoNoCaret));
        QVERIFY(carrier.options.has(EditorOption::eoNoSelection));
    }

    void numberFields_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("wantEdge");
        QTest::addColumn<int>("wantExtra");
        QTest::addColumn<int>("wantTab");
        QTest::newRow("not numbers") << "abc" << "x1" << "8.5" << 80 << 0 << 8;
        QTest::newRow("empty") << "" << "" << "" << 80 << 0 << 8;
        QTest::newRow("numbers") << " 100 " << "3" << "4" << 100 << 3 << 4;
        QTest::newRow("beyond the limits") << "5000" << "-2" << "0" << 1000 << 0 << 1;
    }

    void numberFields()
    {
        QFETCH(QString, edge);
        QFETCH(QString, extra);
        QFETCH(QString, tab);
        Fixture f;
        EditorProperties carrier = unusualCarrier();
        QVERIFY(f.run(carrier, true, [&](TfmEditorOptionsDialog &d) {
            d.displayPage()->eRightEdge->setText(edge);
            d.displayPage()->eLineSpacing->setText(extra);
            d.displayPage()->eTabWidth->setText(tab);
        }));
        QTEST(carrier.rightEdge, "wantEdge");
        QTEST(carrier.extraLineSpacing, "wantExtra");
        QTEST(carrier.tabWidth, "wantTab");
    }

    void cancelLeavesTheCarrierAndTheNextRunShowsIt()
    {
        Fixture f;
        const EditorProperties before = unusualCarrier();
        EditorProperties carrier = before;
        QVERIFY(!f.run(carrier, false, [](TfmEditorOptionsDialog &d) {
            d.displayPage()->ckGutterVisible->setChecked(false);
            d.displayPage()->eTabWidth->setText(QStringLiteral("12"));
            d.keystrokesPage()->remove();
            d.keystrokesPage()->hkKeystroke->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12));
            QVERIFY(d.keystrokesPage()->add());
            d.pages()->setCurrentIndex(3);
        }));
        QVERIFY(carrier == before);
        int page = -1, rows = 0;
        bool visible = false;
        QString tab;
        QVERIFY(!f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            page = d.pages()->currentIndex();
            visible = d.displayPage()->ckGutterVisible->isChecked();
            tab = d.displayPage()->eTabWidth->text();
            rows = d.keystrokesPage()->KeyList->topLevelItemCount();
        }));
        QCOMPARE(page, 0);
        QVERIFY(visible);
        QCOMPARE(tab, QStringLiteral("3"));
        QCOMPARE(rows, int(before.keystrokes.size()));
    }

    void keystrokeRowsNameCommandsAndKeys()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.keystrokes = {
            {EditorCommand::ecUndo, ShortcutCode::make('Z', false, true), 0},
            {1001, ShortcutCode::make('K', false, true), ShortcutCode::make('B', false, true)},
            {777, 0, 0},
        };
        QStringList commands, keys;
        QString box;
        f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            QTreeWidget *list = d.keystrokesPage()->KeyList;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                commands << list->topLevelItem(i)->text(0);
                keys << list->topLevelItem(i)->text(1);
            }
            box = d.keystrokesPage()->cKeyCommand->currentText();
        });
        QCOMPARE(commands, (QStringList{"Undo", "User command", "777"}));
        QCOMPARE(keys, (QStringList{"Ctrl+Z", "Ctrl+K Ctrl+B", ""}));
        QCOMPARE(box, QStringLiteral("Undo")); // the first row is selected
    }

    void typingCompletesInTableOrder()
    {
        Fixture f;
        EditorProperties carrier;
        QString text, selected;
        f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            QComboBox *box = d.keystrokesPage()->cKeyCommand;
            box->lineEdit()->clear();
            QTest::keyClicks(box->lineEdit(), QStringLiteral("sel"));
            text = box->currentText();
            selected = box->lineEdit()->selectedText();
        });
        QCOMPARE(text, QStringLiteral("Select left"));
        QCOMPARE(selected, QStringLiteral("ect left"));
    }

    void updateAddAndAnUnknownName()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.keystrokes = {{EditorCommand::ecUndo, ShortcutCode::make('Z', false, true), 0}};
        QVERIFY(f.run(carrier, true, [](TfmEditorOptionsDialog &d) {
            EditorKeystrokesPage *page = d.keystrokesPage();
            page->cKeyCommand->setEditText(QStringLiteral("Redo"));
            page->hkKeystroke->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Y));
            page->update();
            page->cKeyCommand->setEditText(QStringLiteral("Copy"));
            page->hkKeystroke->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_C));
            page->add();
            // A name that is no command's (an identifier included) becomes None when the box is left.
            for (const char *typed : {"nonsense", "ecCopy"}) {
                page->cKeyCommand->setEditText(QLatin1String(typed));
                QFocusEvent left(QEvent::FocusOut);
                QCoreApplication::sendEvent(page->cKeyCommand->lineEdit(), &left);
                QCOMPARE(page->cKeyCommand->currentText(), QStringLiteral("None"));
            }
        }));
        const QList<KeyStroke> want{
            {EditorCommand::ecRedo, ShortcutCode::make('Y', false, true), 0},
            {EditorCommand::ecNone, ShortcutCode::make('C', false, true), 0}, // OK updated first
        };
        QCOMPARE(carrier.keystrokes, want);
    }

    void aDuplicatePairIsRefusedAndTheDialogStaysOpen()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.keystrokes = {{EditorCommand::ecUndo, ShortcutCode::make('Z', false, true), 0},
                              {EditorCommand::ecRedo, ShortcutCode::make('Y', false, true), 0}};
        mft::ModalAnswer answer(QMessageBox::Ok);
        bool stayedOpen = false;
        QVERIFY(!f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            EditorKeystrokesPage *page = d.keystrokesPage();
            page->KeyList->setCurrentItem(page->KeyList->topLevelItem(1));
            page->hkKeystroke->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Z));
            d.accept(); // OK updates first, and the refusal keeps the dialog up
            stayedOpen = d.isVisible();
            QCOMPARE(page->keystrokes().at(1).shortCut, ShortcutCode::make('Y', false, true));
        }));
        QVERIFY(stayedOpen);
        QCOMPARE(answer.seen().text, QStringLiteral("Shortcut already exists"));
    }

    void colourPageListsSortedCopiesAndStartsDisabled()
    {
        Fixture f;
        EditorProperties carrier;
        QStringList languages;
        bool enabled = true;
        int selected = 0;
        f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            EditorColourPage *page = d.colourPage();
            for (int i = 0; i < page->cbLanguage->count(); ++i)
                languages << page->cbLanguage->itemText(i);
            page->cbLanguage->setCurrentIndex(page->cbLanguage->findText(QStringLiteral("JavaScript")));
            selected = page->lbElements->currentRow();
            enabled = page->cbForeground->isEnabled() || page->ckBold->isEnabled();
        });
        QCOMPARE(languages, (QStringList{"Cascading Style Sheet", "HTML", "JavaScript"}));
        QCOMPARE(selected, -1);
        QVERIFY(!enabled);
        QCOMPARE(f.dialog.workingCopyCount(), 3);
        QCOMPARE(f.dialog.workingCopy(0)->name(), QStringLiteral("HTML"));
        QVERIFY(f.dialog.workingCopy(0) != f.source.html());
    }

    void aColourChangeSurvivesCancelInTheCopy()
    {
        Fixture f;
        EditorProperties carrier;
        const int comment = f.source.html()->indexOf(QStringLiteral("Comment"));
        const LanguageElement original = f.source.html()->element(comment);
        QVERIFY(!f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            EditorColourPage *page = d.colourPage();
            page->cbLanguage->setCurrentIndex(page->cbLanguage->findText(QStringLiteral("HTML")));
            page->lbElements->setCurrentRow(comment);
            page->cbForeground->setCurrentIndex(page->cbForeground->findText(QStringLiteral("Red")));
            emit page->cbForeground->activated(page->cbForeground->currentIndex());
            page->ckUnderline->setChecked(true);
        }));
        QCOMPARE(f.source.html()->element(comment), original); // nothing reached the languages
        QString shown;
        bool underline = false;
        QVERIFY(f.run(carrier, true, [&](TfmEditorOptionsDialog &d) {
            // The page kept its language and element.
            shown = d.colourPage()->cbForeground->currentText();
            underline = d.colourPage()->ckUnderline->isChecked();
        }));
        QCOMPARE(shown, QStringLiteral("Red"));
        QVERIFY(underline);
        const LanguageElement &copy = f.dialog.workingCopy(LanguageSet::HtmlIndex)->element(comment);
        QCOMPARE(copy.foreground, Colour(0x0000FF));
        QCOMPARE(copy.style, original.style | fsUnderline);
    }

    void noneSetsAColourBack()
    {
        Fixture f;
        EditorProperties carrier;
        const int reserved = f.source.html()->indexOf(QStringLiteral("Reserved Word"));
        QVERIFY(!f.source.html()->element(reserved).foreground.isNone());
        f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            EditorColourPage *page = d.colourPage();
            page->cbLanguage->setCurrentIndex(page->cbLanguage->findText(QStringLiteral("HTML")));
            page->lbElements->setCurrentRow(reserved);
            QCOMPARE(page->cbForeground->currentText(), QStringLiteral("Navy"));
            page->cbForeground->setCurrentIndex(0);
            emit page->cbForeground->activated(0);
        });
        QVERIFY(f.dialog.workingCopy(LanguageSet::HtmlIndex)->element(reserved).foreground.isNone());
    }

    void mainWindowOkWritesEveryLanguageFile()
    {
        mft::TempAppDir app;
        TfrMain w(app.folders(), {});
        const QDir settings(app.folders().settingsFolder());
        mft::onNextModal([](QWidget *d) { static_cast<QDialog *>(d)->accept(); });
        w.mnEdOptionsClick();
        for (const char *name : {"HTML.ini", "Cascading Style Sheet.ini", "JavaScript.ini"})
            QVERIFY2(QFileInfo::exists(settings.filePath(QString::fromLatin1(name))), name);
    }

    void anUnwritableFileIsReportedOnceAndTheOthersStillApply()
    {
        mft::TempAppDir app;
        QVERIFY(QDir().mkpath(app.folders().settingsFile(QStringLiteral("HTML.ini")))); // a folder can't be written as a file
        TfrMain w(app.folders(), {});
        const QDir settings(app.folders().settingsFolder());
        mft::ModalAnswer answer(QMessageBox::Ok);
        mft::onNextModal([](QWidget *d) {
            auto *dialog = static_cast<TfmEditorOptionsDialog *>(d);
            EditorColourPage *page = dialog->colourPage();
            page->cbLanguage->setCurrentIndex(page->cbLanguage->findText(QStringLiteral("JavaScript")));
            page->lbElements->setCurrentRow(0);
            page->ckBold->setChecked(!page->ckBold->isChecked());
            dialog->accept();
        });
        const int before = w.SynJScriptSyn1->languageSet()->javaScript()->element(0).style;
        w.mnEdOptionsClick();
        QVERIFY(answer.seen().seen);
        QVERIFY(answer.seen().text.startsWith(QStringLiteral("Unable to write to ") + settings.filePath(QStringLiteral("HTML.ini"))));
        QVERIFY(!answer.seen().text.contains(QLatin1Char('\n')));
        QVERIFY(QFileInfo::exists(settings.filePath(QStringLiteral("Cascading Style Sheet.ini"))));
        QVERIFY(QFileInfo::exists(settings.filePath(QStringLiteral("JavaScript.ini"))));
        QCOMPARE(w.SynJScriptSyn1->languageSet()->javaScript()->element(0).style, before ^ fsBold);
    }
};

void TestEditorOptions::opensWithFocusOnThePageTabs()
{
    Fixture f;
    EditorProperties carrier;
    for (int opening = 0; opening < 2; ++opening) {
        QWidget *focus = nullptr, *page = nullptr;
        f.run(carrier, false, [&](TfmEditorOptionsDialog &d) {
            QTRY_VERIFY(d.isActiveWindow());
            focus = QApplication::focusWidget();
            page = d.pages()->currentWidget();
            // Left elsewhere, on another page: the next opening starts at the tabs again.
            d.pages()->setCurrentWidget(d.keystrokesPage());
            d.keystrokesPage()->btnRemove->setFocus();
        });
        QCOMPARE(focus, f.dialog.pages()->tabBar());
        QCOMPARE(page, f.dialog.displayPage());
    }
}

void TestEditorOptions::enterAndEscape_data()
{
    using Pick = PickControl;
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome"); // "ok", "cancel" or "open"
    const QList<std::pair<const char *, Pick>> controls = {
        {"tabs", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.pages()->tabBar(); }},
        {"gutter font button", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.displayPage()->btnGutterFont; }},
        {"gutter colour", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.displayPage()->pGutterColor; }},
        {"edge column", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.displayPage()->eRightEdge; }},
        {"option box", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.optionsPage()->box("Group undo"); }},
        {"caret list", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.optionsPage()->cInsertCaret; }},
        {"key list", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->KeyList; }},
        {"command chooser", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->cKeyCommand->lineEdit(); }},
        {"update button", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->btnUpdate; }},
        {"element list", [](TfmEditorOptionsDialog &d) -> QWidget * { return d.colourPage()->lbElements; }},
    };
    for (const auto &[name, pick] : controls) {
        QTest::addRow("Enter on %s", name) << pick << int(Qt::Key_Return) << "ok";
        QTest::addRow("Escape on %s", name) << pick << int(Qt::Key_Escape) << "cancel";
    }
    // A key field takes Enter and Escape as the keys to bind.
    const Pick keyField = [](TfmEditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->hkKeystroke; };
    QTest::newRow("Enter in a key field") << keyField << int(Qt::Key_Return) << "open";
    QTest::newRow("Escape in a key field") << keyField << int(Qt::Key_Escape) << "open";
    // The code sample is many lines.
    QTest::newRow("Enter in the code sample")
        << Pick([](TfmEditorOptionsDialog &d) -> QWidget * { return d.colourPage()->sample; }) << int(Qt::Key_Return)
        << "open";
}

void TestEditorOptions::enterAndEscape()
{
    QFETCH(PickControl, pick);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    Fixture f;
    EditorProperties carrier;
    carrier.keystrokes = {{EditorCommand::ecUndo, ShortcutCode::make('Z', false, true), 0}};
    const EditorProperties before = carrier;
    bool stillOpen = false;
    QStringList nested;
    // Any other dialog that a key opens (a font or colour chooser) is noted and closed.
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != &f.dialog && modal->isVisible()) {
            nested << modal->metaObject()->className();
            modal->close();
        }
    });
    guard.start();
    mft::onNextModal([&](QWidget *) {
        QWidget *control = pick(f.dialog);
        for (QWidget *page = control; page; page = page->parentWidget())
            if (f.dialog.pages()->indexOf(page) >= 0)
                f.dialog.pages()->setCurrentWidget(page);
        control->setFocus();
        f.dialog.keystrokesPage()->hkKeystroke->clear();
        QTest::keyClick(control, Qt::Key(key));
        QCoreApplication::processEvents();
        stillOpen = f.dialog.isVisible();
        if (stillOpen)
            f.dialog.reject();
    });
    const bool accepted = f.dialog.Execute(carrier);
    guard.stop();
    QCOMPARE(nested, QStringList());
    QCOMPARE(accepted, outcome == "ok");
    QCOMPARE(stillOpen, outcome == "open");
    if (outcome == "open" && pick(f.dialog) == f.dialog.keystrokesPage()->hkKeystroke)
        QCOMPARE(f.dialog.keystrokesPage()->hkKeystroke->keySequence(), QKeySequence(key));
    if (outcome != "ok")
        QCOMPARE(carrier, before);
}

void TestEditorOptions::everyControlHasItsOwnMnemonic_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Display") << 0;
    QTest::newRow("Options") << 1;
}

void TestEditorOptions::everyControlHasItsOwnMnemonic()
{
    QFETCH(int, page);
    TfmEditorOptionsDialog d;
    QWidget *shown = d.pages()->widget(page);
    const QList<QLabel *> labels = shown->findChildren<QLabel *>();
    QHash<QKeySequence, QString> owners;
    auto claim = [&](const QKeySequence &mnemonic, const QString &owner) {
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(owner + " has no mnemonic"));
        QVERIFY2(!owners.contains(mnemonic),
                 qPrintable(mnemonic.toString() + ": " + owners.value(mnemonic) + " and " + owner));
        owners.insert(mnemonic, owner);
    };
    for (QAbstractButton *button : d.buttons()->findChildren<QAbstractButton *>())
        if (!QKeySequence::mnemonic(button->text()).isEmpty())
            claim(QKeySequence::mnemonic(button->text()), button->text());
    int controls = 0;
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(shown) || !(control->focusPolicy() & Qt::TabFocus)
            || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                 || qobject_cast<QComboBox *>(control)))
            continue;
        ++controls;
        auto *button = qobject_cast<QAbstractButton *>(control);
        QString text = button ? button->text() : QString();
        if (text.isEmpty()) // named by a label
            for (QLabel *label : labels)
                if (label->buddy() == control)
                    text = label->text();
        claim(QKeySequence::mnemonic(text), text.isEmpty() ? control->metaObject()->className() : text);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(controls >= (page == 0 ? 17 : 24));
}

QTEST_MAIN(TestEditorOptions)
#include "tst_editoroptions_ui.moc"
