// The editor options dialog on a carrier value: what OK keeps and changes,
// what Cancel leaves alone, the key binding fields and the working copies of
// the languages; and the main window's OK handling of the language files.
#include "TestSupport.h"
#include "editor/Language.h"
#include "editor/LanguageSet.h"
#include "main/MainWindow.h"
#include "editor/SchemeLexer.h"
#include "settings/EditorColourPage.h"
#include "editor/EditorCommands.h"
#include "settings/EditorDisplayPage.h"
#include "settings/EditorKeystrokesPage.h"
#include "settings/EditorOptionsPage.h"
#include "settings/ShortcutCode.h"
#include "settings/EditorOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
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
using PickControl = std::function<QWidget *(EditorOptionsDialog &)>;
Q_DECLARE_METATYPE(PickControl)

namespace {

// A dialog asking for the languages of `source`, as the main window does.
struct Fixture
{
    LanguageSet source;
    EditorOptionsDialog dialog;
    Fixture()
    {
        dialog.OnGetHighlighterCount = [] { return int(LanguageSet::Count); };
        dialog.OnGetHighlighter = [this](int index) -> const Language * { return source.language(index); };
    }
    // Runs the dialog on the carrier: `act` while it is up, then OK or Cancel.
    bool run(EditorProperties &carrier, bool ok, std::function<void(EditorOptionsDialog &)> act = {})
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
    // A field that the dialog failed to load or to write back would come out as its default. With
    // unusual values here, the comparison after OK shows the loss.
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
    // Starts from an empty set and switches every option on, so options without a box are included
    // too.
    p.options = EditorOptions{};
    for (int i = 0; i < EditorOptions::Count; ++i)
        p.options.set(EditorOption(i), true);
    // It has no keys, so it also covers a row with an empty key column.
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
    void okWithoutChangesKeepsEverything()
    {
        Fixture f;
        EditorProperties carrier = unusualCarrier();
        bool autosizeShown = true;
        QVERIFY(f.run(carrier, true, [&](EditorOptionsDialog &d) {
            autosizeShown = d.displayPage()->ckGutterAutosize->isChecked();
        }));
        QVERIFY(!autosizeShown);
        const EditorProperties expected = unusualCarrier();
        QCOMPARE(carrier.gutter, expected.gutter);
        QVERIFY(!carrier.gutter.autoSize);
        QCOMPARE(carrier.font, expected.font);
        QCOMPARE(carrier.keystrokes, expected.keystrokes);
        QCOMPARE(carrier.options.bits(), expected.options.bits());
        QVERIFY(carrier == expected);
    }

    // The switches without a box (the enhanced End key, tab indent, ...) are
    // kept by OK, whether on or off.
    void okKeepsTheSwitchesWithoutABox_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void okKeepsTheSwitchesWithoutABox()
    {
        QFETCH(bool, on);
        Fixture f;
        EditorProperties carrier;
        // These four have no box on the options page. If OK built the set from the boxes alone,
        // they would come out off in the "on" row.
        for (EditorOption o : {EditorOption::eoAutoSizeMaxScrollWidth, EditorOption::eoEnhanceEndKey,
                               EditorOption::eoSpecialLineDefaultFg, EditorOption::eoTabIndent})
            carrier.options.set(o, on);
        const EditorProperties before = carrier;
        QVERIFY(f.run(carrier, true));
        QCOMPARE(carrier.options.bits(), before.options.bits());
        QVERIFY(carrier == before);
    }

    void scrollHintFollowsSurvivesAReopen()
    {
        Fixture f;
        EditorProperties carrier;
        QVERIFY(!carrier.options.has(EditorOption::eoScrollHintFollows));
        QVERIFY(f.run(carrier, true, [](EditorOptionsDialog &d) {
            d.optionsPage()->box(QStringLiteral("Scroll hint follows mouse"))->setChecked(true);
        }));
        QVERIFY(carrier.options.has(EditorOption::eoScrollHintFollows));
        bool shown = false;
        QVERIFY(!f.run(carrier, false, [&](EditorOptionsDialog &d) {
            shown = d.optionsPage()->box(QStringLiteral("Scroll hint follows mouse"))->isChecked();
        }));
        QVERIFY(shown);
    }

    void hiddenBoxesStillCarryTheirSwitches()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.options.set(EditorOption::eoNoCaret, true);
        QVERIFY(f.run(carrier, true, [](EditorOptionsDialog &d) {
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
        // Text that is not a whole number gives the standard value: 80, 0 and 8. "8.5" counts as
        // such a text and is not cut to a number, though the result happens to be 8 too.
        QTest::newRow("not numbers") << "abc" << "x1" << "8.5" << 80 << 0 << 8;
        QTest::newRow("empty") << "" << "" << "" << 80 << 0 << 8;
        // Spaces around a number are accepted.
        QTest::newRow("numbers") << " 100 " << "3" << "4" << 100 << 3 << 4;
        // A number outside the range is brought to the nearest limit: 5000 becomes 1000, -2
        // becomes 0, and a tab width of 0 becomes 1.
        QTest::newRow("beyond the limits") << "5000" << "-2" << "0" << 1000 << 0 << 1;
    }

    void numberFields()
    {
        QFETCH(QString, edge);
        QFETCH(QString, extra);
        QFETCH(QString, tab);
        Fixture f;
        EditorProperties carrier = unusualCarrier();
        QVERIFY(f.run(carrier, true, [&](EditorOptionsDialog &d) {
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
        QVERIFY(!f.run(carrier, false, [](EditorOptionsDialog &d) {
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
        QVERIFY(!f.run(carrier, false, [&](EditorOptionsDialog &d) {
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
            {number(EditorCommand::ecUndo), ShortcutCode::make('Z', false, true), 0},
            {1001, ShortcutCode::make('K', false, true), ShortcutCode::make('B', false, true)},
            {777, 0, 0},
        };
        QStringList commands, keys;
        QString box;
        f.run(carrier, false, [&](EditorOptionsDialog &d) {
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

    // Keys go to the box itself, as in a real window (its line edit only
    // hears of them from the box).
    void typingCompletesInTableOrder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // The part added by completion. It is selected, so the next key typed replaces it.
        QTest::addColumn<QString>("selected");
        // Several names start with "Select". The one that comes first in the command table is
        // offered, with the eight characters after "sel" selected.
        QTest::newRow("sel: the first name in table order") << "sel" << "Select left" << "ect left";
        // The text takes the spelling of the table entry. Eight characters were typed and the
        // entry has twelve, so the last four are selected.
        QTest::newRow("letter case ignored") << "SELECT R" << "Select right" << "ight";
        QTest::newRow("move caret u") << "move caret u" << "Move caret up" << "p";
        QTest::newRow("no name starts so: typed as it is") << "zzz" << "zzz" << "";
    }

    void typingCompletesInTableOrder()
    {
        QFETCH(QString, typed);
        Fixture f;
        EditorProperties carrier;
        QString text, selected;
        f.run(carrier, false, [&](EditorOptionsDialog &d) {
            QComboBox *box = d.keystrokesPage()->cKeyCommand;
            box->lineEdit()->clear();
            QTest::keyClicks(box, typed);
            text = box->currentText();
            selected = box->lineEdit()->selectedText();
        });
        QTEST(text, "text");
        QTEST(selected, "selected");
    }

    // Enter in the box is "&Update": the row takes the command, and the dialog stays open.
    void enterInTheCommandBoxUpdates()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.keystrokes = {{number(EditorCommand::ecUndo), ShortcutCode::make('Z', false, true), 0}};
        bool open = false;
        QString row;
        int command = -1;
        QVERIFY(!f.run(carrier, false, [&](EditorOptionsDialog &d) {
            EditorKeystrokesPage *page = d.keystrokesPage();
            d.pages()->setCurrentWidget(page);
            page->cKeyCommand->setFocus();
            page->cKeyCommand->lineEdit()->clear();
            QTest::keyClicks(page->cKeyCommand, QStringLiteral("red"));
            QTest::keyClick(page->cKeyCommand, Qt::Key_Return);
            open = d.isVisible();
            row = page->KeyList->topLevelItem(0)->text(0);
            command = page->keystrokes().at(0).command;
        }));
        QVERIFY(open);
        QCOMPARE(row, QStringLiteral("Redo"));
        QCOMPARE(command, int(number(EditorCommand::ecRedo)));
        QCOMPARE(carrier.keystrokes.at(0).command, int(number(EditorCommand::ecUndo))); // Cancel
    }

    void updateAddAndAnUnknownName()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.keystrokes = {{number(EditorCommand::ecUndo), ShortcutCode::make('Z', false, true), 0}};
        QVERIFY(f.run(carrier, true, [](EditorOptionsDialog &d) {
            QTRY_VERIFY(d.isActiveWindow());
            EditorKeystrokesPage *page = d.keystrokesPage();
            d.pages()->setCurrentWidget(page);
            page->cKeyCommand->setEditText(QStringLiteral("Redo"));
            page->hkKeystroke->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Y));
            page->update();
            page->cKeyCommand->setEditText(QStringLiteral("Copy"));
            page->hkKeystroke->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_C));
            page->add();
            // A name that is no command's (an identifier included) becomes None
            // when the focus leaves the box.
            for (const char *typed : {"nonsense", "ecCopy"}) {
                page->cKeyCommand->setFocus(Qt::TabFocusReason);
                QCOMPARE(QApplication::focusWidget(), page->cKeyCommand);
                page->cKeyCommand->setEditText(QLatin1String(typed));
                page->KeyList->setFocus(Qt::TabFocusReason);
                QCOMPARE(page->cKeyCommand->currentText(), QStringLiteral("None"));
            }
            // A known name stays.
            page->cKeyCommand->setFocus(Qt::TabFocusReason);
            page->cKeyCommand->setEditText(QStringLiteral("Paste"));
            page->KeyList->setFocus(Qt::TabFocusReason);
            QCOMPARE(page->cKeyCommand->currentText(), QStringLiteral("Paste"));
            page->cKeyCommand->setEditText(QStringLiteral("nonsense"));
            page->cKeyCommand->setFocus(Qt::TabFocusReason);
            page->KeyList->setFocus(Qt::TabFocusReason);
        }));
        const QList<KeyStroke> want{
            {number(EditorCommand::ecRedo), ShortcutCode::make('Y', false, true), 0},
            {number(EditorCommand::ecNone), ShortcutCode::make('C', false, true), 0}, // OK updated first
        };
        QCOMPARE(carrier.keystrokes, want);
    }

    // A font dialog opened and confirmed without a change changes nothing,
    // and starts from the face the label is drawn with.
    void fontDialogConfirmedWithoutAChange_data()
    {
        QTest::addColumn<bool>("gutter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("style");
        // The gutter and the text have separate fonts and buttons, so every case runs once for
        // each.
        for (const bool gutter : {true, false}) {
            const char *which = gutter ? "gutter" : "editor";
            // A face that is not installed is drawn with a substitute. Confirming the dialog must
            // keep the name in the settings and not store the substitute's.
            QTest::addRow("%s: Courier New, not installed", which) << gutter << "Courier New" << -11 << 0;
            QTest::addRow("%s: DejaVu Sans Mono", which) << gutter << "DejaVu Sans Mono" << -13 << 0;
            QTest::addRow("%s: DejaVu Sans Mono bold", which) << gutter << "DejaVu Sans Mono" << -16 << int(fsBold);
            QTest::addRow("%s: DejaVu Sans Mono italic, underlined", which)
                << gutter << "DejaVu Sans Mono" << -13 << int(fsItalic | fsUnderline);
            QTest::addRow("%s: a face nobody has, bold", which) << gutter << "No Such Mono" << -20 << int(fsBold);
        }
    }

    void fontDialogConfirmedWithoutAChange()
    {
        QFETCH(bool, gutter);
        QFETCH(QString, name);
        QFETCH(int, height);
        QFETCH(int, style);
        Fixture f;
        EditorProperties carrier;
        EditorFont &font = gutter ? carrier.gutter.font : carrier.font;
        font.name = name;
        font.height = height;
        font.style = style;
        const EditorProperties before = carrier;
        QFont started, labelFont;
        QString opened;
        QVERIFY(f.run(carrier, true, [&](EditorOptionsDialog &d) {
            EditorDisplayPage *page = d.displayPage();
            labelFont = (gutter ? page->lblGutterFont : page->lblFont)->font();
            mft::onNextModal([&](QWidget *modal) {
                opened = modal->metaObject()->className();
                if (auto *dialog = qobject_cast<QFontDialog *>(modal)) {
                    started = dialog->currentFont();
                    dialog->accept();
                } else {
                    modal->close();
                }
            });
            (gutter ? page->btnGutterFont : page->btnFont)->click();
        }));
        QCOMPARE(opened, QStringLiteral("QFontDialog"));
        QCOMPARE(carrier.gutter.font, before.gutter.font);
        QCOMPARE(carrier.font, before.font);
        QVERIFY(carrier == before);
        // The dialog showed the face the label is drawn with (a face it lists
        // where it does not list that one), in its style and size.
        const QFontInfo shown(labelFont);
        if (QFontDatabase::isFixedPitch(shown.family()))
            QCOMPARE(started.family(), shown.family());
        else
            QVERIFY2(QFontDatabase::isFixedPitch(started.family()), qPrintable(started.family()));
        QCOMPARE(started.italic(), bool(style & fsItalic));
        QCOMPARE(started.bold(), bool(style & fsBold));
        QCOMPARE(started.underline(), bool(style & fsUnderline));
        QCOMPARE(started.pointSize(), labelFont.pointSize());
    }

    // A change made in the font dialog still reaches the font.
    void fontDialogChangeIsTaken()
    {
        Fixture f;
        EditorProperties carrier;
        int dpi = 96;
        QVERIFY(f.run(carrier, true, [&](EditorOptionsDialog &d) {
            dpi = d.displayPage()->logicalDpiY();
            mft::onNextModal([](QWidget *modal) {
                auto *dialog = qobject_cast<QFontDialog *>(modal);
                if (dialog)
                    dialog->setCurrentFont(QFontDatabase::font(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Bold"), 14));
                static_cast<QDialog *>(modal)->accept();
            });
            d.displayPage()->btnFont->click();
        }));
        QCOMPARE(carrier.font.name, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(carrier.font.style, int(fsBold));
        QCOMPARE(carrier.font.size(dpi), 14);
        QCOMPARE(carrier.gutter.font, EditorProperties().gutter.font);
    }

    // The colour dialogs: OK on the colour they started from keeps a system colour.
    void colourDialogConfirmedWithoutAChange()
    {
        Fixture f;
        EditorProperties carrier; // gutter clBtnFace, font clWindowText: system colours
        const EditorProperties before = carrier;
        QStringList opened;
        QVERIFY(f.run(carrier, true, [&](EditorOptionsDialog &d) {
            EditorDisplayPage *page = d.displayPage();
            for (QPushButton *button : {static_cast<QPushButton *>(page->pGutterColor), page->btnFontColor,
                                        page->btnGutterFontColor, static_cast<QPushButton *>(page->pRightEdgeColor)}) {
                mft::onNextModal([&](QWidget *modal) {
                    opened << modal->metaObject()->className();
                    static_cast<QDialog *>(modal)->accept();
                });
                button->click();
            }
        }));
        QCOMPARE(opened, (QStringList{"QColorDialog", "QColorDialog", "QColorDialog", "QColorDialog"}));
        QVERIFY(carrier == before);
    }

    void aDuplicatePairIsRefusedAndTheDialogStaysOpen()
    {
        Fixture f;
        EditorProperties carrier;
        carrier.keystrokes = {{number(EditorCommand::ecUndo), ShortcutCode::make('Z', false, true), 0},
                              {number(EditorCommand::ecRedo), ShortcutCode::make('Y', false, true), 0}};
        mft::ModalAnswer answer(QMessageBox::Ok);
        bool stayedOpen = false;
        QVERIFY(!f.run(carrier, false, [&](EditorOptionsDialog &d) {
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
        f.run(carrier, false, [&](EditorOptionsDialog &d) {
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
        QVERIFY(!f.run(carrier, false, [&](EditorOptionsDialog &d) {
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
        QVERIFY(f.run(carrier, true, [&](EditorOptionsDialog &d) {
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
        f.run(carrier, false, [&](EditorOptionsDialog &d) {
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
        MainWindow w(app.folders(), {});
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
        MainWindow w(app.folders(), {});
        const QDir settings(app.folders().settingsFolder());
        mft::ModalAnswer answer(QMessageBox::Ok);
        mft::onNextModal([](QWidget *d) {
            auto *dialog = static_cast<EditorOptionsDialog *>(d);
            EditorColourPage *page = dialog->colourPage();
            page->cbLanguage->setCurrentIndex(page->cbLanguage->findText(QStringLiteral("JavaScript")));
            page->lbElements->setCurrentRow(0);
            page->ckBold->setChecked(!page->ckBold->isChecked());
            dialog->accept();
        });
        const int before = w.javaScriptLexer()->languageSet()->javaScript()->element(0).style;
        w.mnEdOptionsClick();
        QVERIFY(answer.seen().seen);
        QVERIFY(answer.seen().text.startsWith(QStringLiteral("Unable to write to ") + settings.filePath(QStringLiteral("HTML.ini"))));
        QVERIFY(!answer.seen().text.contains(QLatin1Char('\n')));
        QVERIFY(QFileInfo::exists(settings.filePath(QStringLiteral("Cascading Style Sheet.ini"))));
        QVERIFY(QFileInfo::exists(settings.filePath(QStringLiteral("JavaScript.ini"))));
        QCOMPARE(w.javaScriptLexer()->languageSet()->javaScript()->element(0).style, before ^ fsBold);
    }
};

void TestEditorOptions::opensWithFocusOnThePageTabs()
{
    Fixture f;
    EditorProperties carrier;
    for (int opening = 0; opening < 2; ++opening) {
        QWidget *focus = nullptr, *page = nullptr;
        f.run(carrier, false, [&](EditorOptionsDialog &d) {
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
        {"tabs", [](EditorOptionsDialog &d) -> QWidget * { return d.pages()->tabBar(); }},
        {"gutter font button", [](EditorOptionsDialog &d) -> QWidget * { return d.displayPage()->btnGutterFont; }},
        {"gutter colour", [](EditorOptionsDialog &d) -> QWidget * { return d.displayPage()->pGutterColor; }},
        {"edge column", [](EditorOptionsDialog &d) -> QWidget * { return d.displayPage()->eRightEdge; }},
        {"option box", [](EditorOptionsDialog &d) -> QWidget * { return d.optionsPage()->box("Group undo"); }},
        {"caret list", [](EditorOptionsDialog &d) -> QWidget * { return d.optionsPage()->cInsertCaret; }},
        {"key list", [](EditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->KeyList; }},
        {"update button", [](EditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->btnUpdate; }},
        {"element list", [](EditorOptionsDialog &d) -> QWidget * { return d.colourPage()->lbElements; }},
    };
    for (const auto &[name, pick] : controls) {
        QTest::addRow("Enter on %s", name) << pick << int(Qt::Key_Return) << "ok";
        QTest::addRow("Escape on %s", name) << pick << int(Qt::Key_Escape) << "cancel";
    }
    // Enter in the command box is "&Update"; a key field takes Enter and
    // Escape as the keys to bind.
    const Pick commandBox = [](EditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->cKeyCommand; };
    QTest::newRow("Enter on command chooser") << commandBox << int(Qt::Key_Return) << "open";
    QTest::newRow("Escape on command chooser") << commandBox << int(Qt::Key_Escape) << "cancel";
    const Pick keyField = [](EditorOptionsDialog &d) -> QWidget * { return d.keystrokesPage()->hkKeystroke; };
    QTest::newRow("Enter in a key field") << keyField << int(Qt::Key_Return) << "open";
    QTest::newRow("Escape in a key field") << keyField << int(Qt::Key_Escape) << "open";
    // The code sample is many lines.
    QTest::newRow("Enter in the code sample")
        << Pick([](EditorOptionsDialog &d) -> QWidget * { return d.colourPage()->sample; }) << int(Qt::Key_Return)
        << "open";
}

void TestEditorOptions::enterAndEscape()
{
    QFETCH(PickControl, pick);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    Fixture f;
    EditorProperties carrier;
    carrier.keystrokes = {{number(EditorCommand::ecUndo), ShortcutCode::make('Z', false, true), 0}};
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
    EditorOptionsDialog d;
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
