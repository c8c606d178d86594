#include "settings/EditorOptionsPage.h"
#include <QCoreApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>

namespace mf {

namespace {

struct BoxSpec
{
    const char *caption;
    const char *hint;
    std::optional<EditorOption> option;
    bool hidden = false;
};

using enum EditorOption;

// The left column is the first twelve, the right column the rest. Each shown
// box has a mnemonic of its own on the page, the caret lists' labels included.
const BoxSpec Boxes[] = {
    {"&Auto indent", "Will indent the caret on new lines with the same amount of leading white space as the preceding line", eoAutoIndent},
    {"D&rag and drop editing", "Allows you to select a block of text and drag it within the document to another location", eoDragDropEditing},
    {"&Drag and drop files", "Allows the editor accept OLE file drops", eoDropFiles},
    {"Alt sets &column mode", "Holding down the Alt Key will put the selection mode into columnar format", eoAltSetsColumnMode},
    {"Ma&intain caret column", "When moving through lines the X position will always stay the same", eoKeepCaretX},
    {"&Want tabs", "Let the editor accept tab characters instead of going to the next control", std::nullopt},
    {"S&mart tabs", "When tabbing, the cursor will go to the next non-white space character of the previous line", eoSmartTabs},
    {"Smart &tab delete", "similar to Smart Tabs, but when you delete characters", eoSmartTabDelete},
    {"Right mouse mo&ves cursor", "When clicking with the right mouse for a popup menu, move the cursor to that location", eoRightMouseMovesCursor},
    {"Enhance Home &Key", "enhances home key positioning, similar to visual studio", eoEnhanceHomeKey},
    {"Hide scroll&bars as necessary", "if enabled, then the scrollbars will only show when necessary.  If you have ScrollPastEOL, then it the horizontal bar will always be there (it uses MaxLength instead)", eoHideShowScrollbars},
    {"No caret", "Makes it so the caret is never visible", eoNoCaret, true},
    {"Half &page scroll", "When scrolling with page-up and page-down commands, only scroll a half page at a time", eoHalfPageScroll},
    {"Scroll b&y one less", "Forces scrolling to be one less", eoScrollByOneLess},
    {"Scroll past &end of file", "Allows the cursor to go past the end of file marker", eoScrollPastEof},
    {"Scroll hori&zontally past end of line", "Allows the cursor to go past the last character into the white space at the end of a line", eoScrollPastEol},
    {"Show scro&ll hint", "Shows a hint of the visible line numbers when scrolling vertically", eoShowScrollHint},
    {"Scroll hint &follows mouse", "The scroll hint follows the mouse when scrolling vertically", eoScrollHintFollows},
    {"E&xpand tabs to spaces", "Converts a tab character to the number of spaces in Tab Width", eoTabsToSpaces},
    {"Trim trailin&g spaces", "Spaces at the end of lines will be trimmed and not saved", eoTrimTrailingSpaces},
    {"Group &undo", "When undoing/redoing actions, handle all continous changes of the same kind in one call instead undoing/redoing each command separately", eoGroupUndo},
    {"Disable &scroll arrows", "Disables the scroll bar arrow buttons when you can't scroll in that direction any more", eoDisableScrollArrows},
    {"S&how special chars", "Shows linebreaks, spaces and tabs using special symbols", eoShowSpecialChars},
    {"No selection", "Disables selecting text", eoNoSelection, true},
};

constexpr int RowsPerColumn = 12;

QComboBox *caretList()
{
    auto *list = new QComboBox;
    list->addItems({QCoreApplication::translate("mf::EditorOptionsPage", "Vertical Line"), QCoreApplication::translate("mf::EditorOptionsPage", "Horizontal Line"),
                    QCoreApplication::translate("mf::EditorOptionsPage", "Half Block"), QCoreApplication::translate("mf::EditorOptionsPage", "Block")});
    return list;
}

} // namespace

EditorOptionsPage::EditorOptionsPage(QWidget *parent) : QWidget(parent)
{
    auto *options = new QGroupBox(tr("Options"));
    auto *grid = new QGridLayout(options);
    int index = 0;
    for (const BoxSpec &spec : Boxes) {
        auto *check = new QCheckBox(QString::fromLatin1(spec.caption));
        check->setToolTip(QString::fromLatin1(spec.hint));
        if (spec.hidden) {
            // Present but not shown; keeps its place so the columns line up.
            QSizePolicy keep = check->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            check->setSizePolicy(keep);
            check->setVisible(false);
        }
        grid->addWidget(check, index % RowsPerColumn, index / RowsPerColumn);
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
    column->addStretch();
}

QCheckBox *EditorOptionsPage::box(const QString &caption) const
{
    for (const Box &entry : m_boxes) {
        if (entry.check->text() == caption || QString(entry.check->text()).remove(QLatin1Char('&')) == caption)
            return entry.check;
    }
    return nullptr;
}

void EditorOptionsPage::load(const EditorProperties &properties)
{
    for (const Box &entry : m_boxes)
        entry.check->setChecked(entry.option ? properties.options.has(*entry.option) : properties.wantTabs);
    cInsertCaret->setCurrentIndex(int(properties.insertCaret));
    cOverwriteCaret->setCurrentIndex(int(properties.overwriteCaret));
}

void EditorOptionsPage::store(EditorProperties &properties) const
{
    // The switches without a box (the enhanced End key among them) keep their state.
    EditorOptions options = properties.options;
    for (const Box &entry : m_boxes) {
        if (entry.option)
            options.set(*entry.option, entry.check->isChecked());
        else
            properties.wantTabs = entry.check->isChecked();
    }
    properties.options = options;
    properties.insertCaret = CaretType(std::max(0, cInsertCaret->currentIndex()));
    properties.overwriteCaret = CaretType(std::max(0, cOverwriteCaret->currentIndex()));
}

} // namespace mf
