/*
 * Builds one settings page from a constant table and moves its values to and from an
 * EditorProperties object. The constructor turns each table row into a check box and stores the
 * box beside the option it stands for. Loading and storing then walk that one list, so neither
 * names a single option. The two caret lists are tied to CaretType by position alone. The owning
 * dialog loads the page before it is shown and stores it after OK, so until then clicks change
 * nothing but the widgets.
 */
#include "settings/EditorOptionsPage.h"
#include <QCoreApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>

namespace mf {

namespace {

// One table row, from which the constructor makes one check box. The texts stay untranslated
// literals here, because the table is constant data and translation has to wait until a page is
// constructed.
struct BoxSpec
{
    // Source text for tr(), with & before the mnemonic letter. The context given to
    // QT_TRANSLATE_NOOP has to equal the class name that tr() uses, or the lookup misses and the
    // untranslated text shows.
    const char *caption;
    const char *hint;
    // Empty for "Want tabs", whose value is a bool of its own in EditorProperties and not a member
    // of the option set. Another row without an option would read and write that same bool.
    std::optional<EditorOption> option;
    // A hidden box still takes part in load and store, so its option comes back from the page with
    // the value it was loaded with.
    bool hidden = false;
};

using enum EditorOption;

// The left column is the first twelve, the right column the rest. Each shown
// box has a mnemonic of its own on the page, the caret lists' labels included.
const BoxSpec Boxes[] = {
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "&Auto indent"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Will indent the caret on new lines with the same amount of leading white space as the preceding line"), eoAutoIndent},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "D&rag and drop editing"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Allows you to select a block of text and drag it within the document to another location"), eoDragDropEditing},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "&Drag and drop files"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Allows the editor accept OLE file drops"), eoDropFiles},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Alt sets &column mode"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Holding down the Alt Key will put the selection mode into columnar format"), eoAltSetsColumnMode},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Ma&intain caret column"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "When moving through lines the X position will always stay the same"), eoKeepCaretX},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "&Want tabs"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Let the editor accept tab characters instead of going to the next control"), std::nullopt},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "S&mart tabs"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "When tabbing, the cursor will go to the next non-white space character of the previous line"), eoSmartTabs},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Smart &tab delete"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "similar to Smart Tabs, but when you delete characters"), eoSmartTabDelete},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Right mouse mo&ves cursor"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "When clicking with the right mouse for a popup menu, move the cursor to that location"), eoRightMouseMovesCursor},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Enhance Home &Key"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "enhances home key positioning, similar to visual studio"), eoEnhanceHomeKey},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Hide scroll&bars as necessary"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "if enabled, then the scrollbars will only show when necessary.  If you have ScrollPastEOL, then it the horizontal bar will always be there (it uses MaxLength instead)"), eoHideShowScrollbars},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "No caret"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Makes it so the caret is never visible"), eoNoCaret, true},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Half &page scroll"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "When scrolling with page-up and page-down commands, only scroll a half page at a time"), eoHalfPageScroll},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Scroll b&y one less"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Forces scrolling to be one less"), eoScrollByOneLess},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Scroll past &end of file"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Allows the cursor to go past the end of file marker"), eoScrollPastEof},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Scroll hori&zontally past end of line"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Allows the cursor to go past the last character into the white space at the end of a line"), eoScrollPastEol},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Show scro&ll hint"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Shows a hint of the visible line numbers when scrolling vertically"), eoShowScrollHint},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Scroll hint &follows mouse"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "The scroll hint follows the mouse when scrolling vertically"), eoScrollHintFollows},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "E&xpand tabs to spaces"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Converts a tab character to the number of spaces in Tab Width"), eoTabsToSpaces},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Trim trailin&g spaces"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Spaces at the end of lines will be trimmed and not saved"), eoTrimTrailingSpaces},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Group &undo"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "When undoing/redoing actions, handle all continuous changes of the same kind in one call instead of undoing/redoing each command separately"), eoGroupUndo},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Disable &scroll arrows"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Disables the scroll bar arrow buttons when you can't scroll in that direction any more"), eoDisableScrollArrows},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "S&how special chars"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Shows linebreaks, spaces and tabs using special symbols"), eoShowSpecialChars},
    {QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "No selection"), QT_TRANSLATE_NOOP("mf::EditorOptionsPage", "Disables selecting text"), eoNoSelection, true},
};

// The 24 rows fill two columns exactly. A 25th row would have index 24 and open a third column,
// since 24 / 12 is 2.
constexpr int RowsPerColumn = 12;

// Makes one list of caret shapes without a parent; the form layout gives it one later. As a free
// function it has no tr() and has to name the page's translation context itself.
QComboBox *caretList()
{
    auto *list = new QComboBox;
    // The order is that of CaretType, because load and store cast between index and enum value:
    // "Half Block" is index 2 and ctHalfBlock is 2. Reordering the texts alone would select the
    // wrong shapes.
    list->addItems({QCoreApplication::translate("mf::EditorOptionsPage", "Vertical Line"), QCoreApplication::translate("mf::EditorOptionsPage", "Horizontal Line"),
                    QCoreApplication::translate("mf::EditorOptionsPage", "Half Block"), QCoreApplication::translate("mf::EditorOptionsPage", "Block")});
    return list;
}

} // namespace

EditorOptionsPage::EditorOptionsPage(QWidget *parent) : QWidget(parent)
{
    // The widgets here are created without a parent. Each gets one when its layout adds it, so the
    // page ends up owning them all and needs no cleanup code.
    auto *options = new QGroupBox(tr("Options"));
    auto *grid = new QGridLayout(options);
    int index = 0;
    for (const BoxSpec &spec : Boxes) {
        auto *check = new QCheckBox(tr(spec.caption));
        // The caption and hint are translated once, here, so a page that already exists keeps its
        // texts if the application's language changes later.
        check->setToolTip(tr(spec.hint));
        if (spec.hidden) {
            // Present but not shown; keeps its place so the columns line up.
            QSizePolicy keep = check->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            check->setSizePolicy(keep);
            check->setVisible(false);
        }
        // Fills down the first column, then the second: index 5 lands in row 5, column 0, and
        // index 13 in row 1, column 1. Moving a table row therefore moves its box and those after
        // it.
        grid->addWidget(check, index % RowsPerColumn, index / RowsPerColumn);
        // Records hidden boxes as well as shown ones, since load, store and box() see only this
        // list.
        m_boxes.append({check, spec.option});
        ++index;
    }

    auto *caret = new QGroupBox(tr("Caret"));
    cInsertCaret = caretList();
    cOverwriteCaret = caretList();
    auto *caretForm = new QFormLayout(caret);
    caretForm->addRow(tr("I&nsert caret:"), cInsertCaret);
    caretForm->addRow(tr("&Overwrite caret:"), cOverwriteCaret);

    auto *column = new QVBoxLayout(this);
    column->addWidget(options);
    column->addWidget(caret);
    // The stretch takes any spare height, so the two groups stay together at the top when the page
    // is taller than they need.
    column->addStretch();
}

// Searches by the translated text, with or without its mnemonic mark: "Group &undo" and "Group
// undo" find the same box. The comparison is case-sensitive, and hidden boxes are found too.
QCheckBox *EditorOptionsPage::box(const QString &caption) const
{
    for (const Box &entry : m_boxes) {
        if (entry.check->text() == caption || QString(entry.check->text()).remove(QLatin1Char('&')) == caption)
            return entry.check;
    }
    return nullptr;
}

// Overwrites the state of every control, so edits left from an earlier, cancelled showing of the
// reused dialog disappear.
void EditorOptionsPage::load(const EditorProperties &properties)
{
    for (const Box &entry : m_boxes)
        entry.check->setChecked(entry.option ? properties.options.has(*entry.option) : properties.wantTabs);
    // The enum value serves directly as the list index, so ctBlock, value 3, selects the fourth
    // entry.
    cInsertCaret->setCurrentIndex(int(properties.insertCaret));
    cOverwriteCaret->setCurrentIndex(int(properties.overwriteCaret));
}

// Writes only the option set, the tab switch and the caret shapes. The other properties belong to
// other pages that share the object and are left alone.
void EditorOptionsPage::store(EditorProperties &properties) const
{
    // The switches without a box (the enhanced End key among them) keep their state.
    EditorOptions options = properties.options;
    // Both states are written, so clearing a box switches off an option that was on before. Only
    // options that appear in the list are touched in the copy.
    for (const Box &entry : m_boxes) {
        if (entry.option)
            options.set(*entry.option, entry.check->isChecked());
        else
            properties.wantTabs = entry.check->isChecked();
    }
    properties.options = options;
    // A combo box without a selection reports -1, which is no CaretType. Raising it to 0 yields
    // the vertical line instead.
    properties.insertCaret = CaretType(std::max(0, cInsertCaret->currentIndex()));
    properties.overwriteCaret = CaretType(std::max(0, cOverwriteCaret->currentIndex()));
}

} // namespace mf
