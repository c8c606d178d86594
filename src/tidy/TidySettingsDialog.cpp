/*
 * Shows a tidy configuration with a row per option, lets it be searched, edited and reset, and
 * writes it once tidy has accepted it. The constructor builds the page; m_sections holds the
 * option groups with the hidden messages last, and its indexes are also the rows of the group list
 * and the values of Row::group. An edit goes from a control into m_edit, and refreshRow then
 * brings the row in step with m_edit. The mute option appears both as a row and as the list of
 * hidden messages, which are refreshed together. The file is written in accept, after the check
 * with tidy.
 */
#include "tidy/TidySettingsDialog.h"

#include "common/BusyCursor.h"
#include "common/Error.h"
#include "common/ErrorBox.h"
#include "tidy/TidyOptionControl.h"
#include "tidy/TidyOptionGroups.h"
#include "tidy/TidyQuery.h"
#include "tidy/TidyRunConfig.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace mf {

namespace {

QString typeText(const TidyOption &option)
{
    switch (option.type) {
    case TidyOptionType::Boolean: return TidySettingsDialog::tr("yes or no");
    case TidyOptionType::AutoBool: return TidySettingsDialog::tr("no, yes or auto");
    case TidyOptionType::Integer: return TidySettingsDialog::tr("a number");
    case TidyOptionType::Enum:
    case TidyOptionType::Encoding: return TidySettingsDialog::tr("one of: %1").arg(option.choices.join(QStringLiteral(", ")));
    case TidyOptionType::String: return TidySettingsDialog::tr("text");
    case TidyOptionType::TagList: return TidySettingsDialog::tr("tag names, separated by commas");
    case TidyOptionType::AttributeList: return TidySettingsDialog::tr("attribute names, separated by commas");
    case TidyOptionType::Unknown: return option.typeName;
    }
    // The switch has no default label, so a compiler can warn about an enumerator it lacks; a
    // value outside the list ends up here.
    return option.typeName;
}

// The placeholder is for display and must not be given to m_edit as a value.
QString defaultText(const TidyOption &option)
{
    return option.defaultValue.isEmpty() ? TidySettingsDialog::tr("(empty)") : option.defaultValue;
}

QString setByProgramNote()
{
    return TidySettingsDialog::tr("Marrowfane sets this option for every run; a value here changes nothing.");
}

} // namespace

// The order matters: buildPage fills m_sections and m_rows and creates m_hidden, which the group
// list, the event filters, fillHiddenMessages and the size calculation then use.
TidySettingsDialog::TidySettingsDialog(TidyConfigEdit edit, QString tidyProgram, QString workFolder, QWidget *parent)
    : QDialog(parent), m_edit(std::move(edit)), m_tidyProgram(std::move(tidyProgram)),
      m_workFolder(std::move(workFolder))
{
    setObjectName(QStringLiteral("TidySettingsDialog"));
    setWindowTitle(tr("Tidy settings"));

    auto *file = new QLabel(this);
    file->setObjectName(QStringLiteral("fileLabel"));
    // A path may hold characters such as "<" or "&", which must be shown and not read as markup.
    file->setTextFormat(Qt::PlainText);
    file->setWordWrap(true);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file->setText(m_edit.createsFile()
                      ? tr("Settings file: %1 (made from the shipped settings when you press OK)").arg(m_edit.path())
                      : tr("Settings file: %1").arg(m_edit.path()));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(tr("Option name or words of its description"));
    m_search->setAccessibleName(tr("Search options"));
    auto *searchLabel = new QLabel(tr("&Search:"), this);
    searchLabel->setBuddy(m_search);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);

    m_sectionList = new QListWidget(this);
    m_sectionList->setObjectName(QStringLiteral("groups"));
    m_sectionList->setAccessibleName(tr("Groups"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("options"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus); // its controls take the focus
    m_scroll->setWidget(buildPage());
    // Row i of this list stands for m_sections[i]; applySearch, showSection and enterSection rely
    // on the two having the same order.
    for (const Section &section : m_sections)
        m_sectionList->addItem(section.title);
    int titles = 0;
    for (const Section &section : m_sections)
        titles = std::max(titles, m_sectionList->fontMetrics().horizontalAdvance(section.title));
    // The scroll bar's width is included even while no bar is needed, so that the longest title
    // isn't cut when one appears.
    m_sectionList->setFixedWidth(titles + 3 * fontMetrics().averageCharWidth() + 2 * m_sectionList->frameWidth()
                                 + m_sectionList->verticalScrollBar()->sizeHint().width());
    auto *groupsLabel = new QLabel(tr("&Groups:"), this);
    groupsLabel->setBuddy(m_sectionList);
    auto *left = new QVBoxLayout;
    left->addWidget(groupsLabel);
    left->addWidget(m_sectionList, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(m_scroll, 1);

    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setReadOnly(true);
    m_details->setAccessibleName(tr("Description"));
    m_details->setTabChangesFocus(true);
    // Room for six lines of text, plus the frame and the document's margin, each counted at the
    // top and at the bottom.
    m_details->setFixedHeight(fontMetrics().lineSpacing() * 6 + 2 * m_details->frameWidth()
                              + int(m_details->document()->documentMargin() * 2));
    m_details->setPlainText(tr("Choose an option to read what it does."));
    auto *detailsBox = new QGroupBox(tr("Description"), this);
    auto *detailsLayout = new QVBoxLayout(detailsBox);
    detailsLayout->addWidget(m_details);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TidySettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TidySettingsDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addLayout(searchRow);
    layout->addLayout(middle, 1);
    layout->addWidget(detailsBox);
    layout->addWidget(buttons);

    connect(m_search, &QLineEdit::textChanged, this, &TidySettingsDialog::applySearch);
    connect(m_sectionList, &QListWidget::currentRowChanged, this, &TidySettingsDialog::showSection);
    // Enter (or a double click) on a group goes to its first option.
    connect(m_sectionList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { enterSection(m_sectionList->row(item)); });
    // The filters catch Enter in the list and the search before the dialog can press its default
    // button, and Delete in the hidden messages. The option controls got theirs in addRow.
    m_sectionList->installEventFilter(this);
    m_search->installEventFilter(this);
    m_hidden->installEventFilter(this);
    fillHiddenMessages();

    // Wide enough for every row: the page scrolls up and down only.
    // (on a screen too small for that, it scrolls sideways too).
    const QScreen *screen = parent ? parent->screen() : this->screen();
    // What 90% of the screen leaves beside the group list: with 1000 pixels available, a list of
    // 150 and a spacing of 6, room is 900 - 150 - 24 = 726. Without a screen there is no limit.
    const int room = screen ? int(screen->availableSize().width() * 0.9) - m_sectionList->width()
                                  - 4 * style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)
                            : INT_MAX;
    // The vertical bar and the frame take their space from the viewport, so their widths are added
    // to what the page itself asks for.
    m_scroll->setMinimumWidth(std::min(room, m_scroll->widget()->sizeHint().width()
                                                 + m_scroll->verticalScrollBar()->sizeHint().width()
                                                 + 2 * m_scroll->frameWidth()));
    const QFontMetrics metrics = fontMetrics();
    // At least 120 average characters by 40 lines, more if the layout needs it, then cut to 90% of
    // the screen: a wanted 1100 by 900 on an available 1280 by 800 becomes 1100 by 720.
    QSize size = QSize(metrics.averageCharWidth() * 120, metrics.lineSpacing() * 40).expandedTo(sizeHint());
    if (screen)
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    m_search->setFocus();
}

// Creates the whole scrolled page, with its rows, and returns it without a parent;
// QScrollArea::setWidget then takes ownership of it.
QWidget *TidySettingsDialog::buildPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_noMatch = new QLabel(tr("No option matches the search."), page);
    m_noMatch->setObjectName(QStringLiteral("noMatch"));
    m_noMatch->hide();
    layout->addWidget(m_noMatch);

    const TidyOptionGroups groups(m_edit.catalog());
    for (const TidyOptionGroups::Group &group : groups.groups()) {
        auto *box = new QGroupBox(group.title, page);
        box->setObjectName(QStringLiteral("group:") + group.id);
        auto *grid = new QGridLayout(box);
        auto *heading = new QLabel(tr("Default"), box);
        heading->setEnabled(false); // a quiet heading
        grid->addWidget(heading, 0, 2);
        // Pushed before its rows are made, because addRow gets the index of the section just
        // added, the size minus one.
        m_sections.push_back({box, group.title});
        for (const QString &name : group.options)
            addRow(box, int(m_sections.size()) - 1, *m_edit.catalog().find(name));
        static_cast<QGridLayout *>(box->layout())->setColumnStretch(1, 1);
        layout->addWidget(box);
    }

    auto *hiddenBox = new QGroupBox(tr("Hidden messages"), page);
    hiddenBox->setObjectName(QStringLiteral("group:hidden"));
    auto *hiddenLayout = new QGridLayout(hiddenBox);
    auto *hiddenNote = new QLabel(tr("Messages of these kinds are not listed after a run (tidy's option \"mute\"). "
                                     "Show a kind again to see its messages."),
                                  hiddenBox);
    hiddenNote->setWordWrap(true);
    m_hidden = new QListWidget(hiddenBox);
    m_hidden->setObjectName(QStringLiteral("hiddenMessages"));
    m_hidden->setAccessibleName(tr("Hidden kinds of message"));
    m_showAgain = new QPushButton(tr("S&how again"), hiddenBox);
    m_showAgain->setObjectName(QStringLiteral("showAgain"));
    // An auto-default button in a dialog can be pressed by Enter, which must not show a message
    // kind again by accident.
    m_showAgain->setAutoDefault(false);
    hiddenLayout->addWidget(hiddenNote, 0, 0, 1, 2);
    hiddenLayout->addWidget(m_hidden, 1, 0);
    hiddenLayout->addWidget(m_showAgain, 1, 1, Qt::AlignTop);
    connect(m_showAgain, &QPushButton::clicked, this, &TidySettingsDialog::showHiddenAgain);
    // current is null once the list is cleared, and the "(none)" entry isn't selectable; in both
    // cases there is nothing to show again.
    connect(m_hidden, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current) {
        m_showAgain->setEnabled(current && (current->flags() & Qt::ItemIsSelectable));
    });
    // This section has to stay the last one: alignColumns, applySearch, enterSection and
    // enterSearchResult find it by that place.
    m_sections.push_back({hiddenBox, hiddenBox->title()});
    alignColumns();
    layout->addWidget(hiddenBox);
    layout->addStretch(1);
    return page;
}

void TidySettingsDialog::alignColumns()
{
    // One width per column over every group, so the groups line up; the
    // names as wide as when they are bold.
    int names = 0;
    int defaults = 0;
    for (const Row &row : m_rows) {
        QFont bold = row.label->font();
        bold.setBold(true);
        // Each name is measured with the bullet and the bold font that refreshRow may give it, so
        // marking an option later doesn't shift the columns.
        names = std::max(names, QFontMetrics(bold).horizontalAdvance(QStringLiteral("\u2022 ") + row.control->option().name));
        // A default wider than its label's maximum wraps there, so it counts with the maximum:
        // with a limit of 98 pixels, a text of 200 adds 98 and one of 40 adds 40.
        defaults = std::max(defaults, std::min(row.defaultLabel->maximumWidth(),
                                               fontMetrics().horizontalAdvance(row.defaultLabel->text())));
    }
    for (std::size_t i = 0; i + 1 < m_sections.size(); ++i) { // the hidden messages have no rows
        auto *grid = static_cast<QGridLayout *>(m_sections[i].box->layout());
        grid->setColumnMinimumWidth(0, names);
        grid->setColumnMinimumWidth(2, defaults);
    }
}

// Makes an option's row in the grid of box: name, control, default and reset button in columns 0
// to 3. Row holds pointers to these widgets, so the copy put in m_rows refers to the same ones.
void TidySettingsDialog::addRow(QWidget *box, int group, const TidyOption &option)
{
    auto *grid = static_cast<QGridLayout *>(box->layout());
    const int line = grid->rowCount();
    Row row;
    row.group = group;
    row.control = new TidyOptionControl(option, box);
    row.label = new QLabel(option.name, box);
    row.label->setObjectName(QStringLiteral("label:") + option.name);
    row.label->setTextFormat(Qt::PlainText);
    row.label->setBuddy(row.control->widget());
    row.defaultLabel = new QLabel(defaultText(option), box);
    row.defaultLabel->setTextFormat(Qt::PlainText);
    row.defaultLabel->setWordWrap(true);
    row.defaultLabel->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
    row.reset = new QToolButton(box);
    row.reset->setObjectName(QStringLiteral("reset:") + option.name);
    row.reset->setText(tr("Reset"));
    row.reset->setToolTip(tr("Back to tidy's default: %1").arg(defaultText(option)));
    row.reset->setAccessibleName(tr("Reset %1 to its default").arg(option.name));
    // Filled before the edited signal is connected, so that showing the present value can't be
    // taken for a change by the user.
    row.control->setValue(m_edit.value(option.name));
    row.control->widget()->setToolTip(option.description);
    row.control->widget()->installEventFilter(this);
    // The value stays readable but can't be edited; refreshRow keeps the reset button disabled for
    // the same options.
    if (TidyConfigEdit::setByProgram(option.name)) {
        row.control->widget()->setEnabled(false);
        row.label->setEnabled(false);
    }
    grid->addWidget(row.label, line, 0);
    grid->addWidget(row.control->widget(), line, 1);
    grid->addWidget(row.defaultLabel, line, 2);
    grid->addWidget(row.reset, line, 3);

    // The handlers hold a copy of the name and look the row up when they run, since both row and
    // the option reference belong to this call.
    const QString name = option.name;
    connect(row.control, &TidyOptionControl::edited, this, [this, name] {
        Row *r = rowOf(name);
        // Stored first, because refreshRow and showDetails read the value from m_edit and not from
        // the control.
        m_edit.setValue(name, r->control->value());
        refreshRow(*r);
        showDetails(r->control->option());
    });
    connect(row.reset, &QToolButton::clicked, this, [this, name] {
        Row *r = rowOf(name);
        // The reset comes before the control is filled, which then shows whatever m_edit gives for
        // an option that was reset.
        m_edit.reset(name);
        r->control->setValue(m_edit.value(name));
        refreshRow(*r);
        r->control->widget()->setFocus();
        showDetails(r->control->option());
    });
    m_rows.push_back(row);
    refreshRow(m_rows.back());
}

// Ignores case. Returns null when no row has that name, which can happen for the mute option or
// for one that tidy rejected, so callers with such names test the result.
TidySettingsDialog::Row *TidySettingsDialog::rowOf(const QString &name)
{
    for (Row &row : m_rows)
        if (row.control->option().name.compare(name, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// Derives the label, the reset button and the accessible description from m_edit. To be called
// after each change of the option there, or the row shows an old state.
void TidySettingsDialog::refreshRow(Row &row)
{
    const TidyOption &option = row.control->option();
    const bool differs = m_edit.differsFromDefault(option.name);
    const bool byProgram = TidyConfigEdit::setByProgram(option.name);
    QFont font = row.label->font();
    font.setBold(differs);
    row.label->setFont(font);
    row.label->setText(differs ? QStringLiteral("\u2022 ") + option.name : option.name);
    // Being set and differing from the default are asked separately: an option the file sets to
    // its default value has no bullet but can still be reset.
    row.reset->setEnabled(m_edit.isSet(option.name) && !byProgram);
    QStringList description;
    if (differs)
        description << tr("Differs from the default.");
    if (byProgram)
        description << setByProgramNote();
    description << tr("Default: %1.").arg(defaultText(option)) << option.description;
    row.control->widget()->setAccessibleDescription(description.join(QLatin1Char(' ')));
    // The hidden messages are another view of this option. The test of m_hidden is for the time
    // when buildPage makes the rows, before it creates that list; the constructor fills it
    // afterwards.
    if (option.name.compare(TidyConfigEdit::MuteOption, Qt::CaseInsensitive) == 0 && m_hidden)
        fillHiddenMessages();
}

// Filters the rows first, counting the matches of each section, then hides the sections left with
// none, both on the page and in the group list.
void TidySettingsDialog::applySearch(const QString &text)
{
    std::vector<int> shown(m_sections.size(), 0);
    for (Row &row : m_rows) {
        const bool match = TidyOptionGroups::matches(row.control->option(), text);
        for (QWidget *w : {static_cast<QWidget *>(row.label), row.control->widget(),
                           static_cast<QWidget *>(row.defaultLabel), static_cast<QWidget *>(row.reset)})
            w->setVisible(match);
        shown[std::size_t(row.group)] += match ? 1 : 0;
    }
    // The hidden messages show unless the search is for something else.
    const Row *mute = rowOf(TidyConfigEdit::MuteOption);
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Each word must occur in the title: "hid mess" finds "Hidden messages", "hid wrap" does not.
    // An empty search has no words, so all_of gives true and the section shows.
    const bool inTitle = std::all_of(words.begin(), words.end(), [&](const QString &word) {
        return m_sections.back().title.contains(word, Qt::CaseInsensitive);
    });
    shown.back() = inTitle || (mute && TidyOptionGroups::matches(mute->control->option(), text)) ? 1 : 0;
    bool any = false;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        m_sections[i].box->setVisible(shown[i] > 0);
        m_sectionList->item(int(i))->setHidden(shown[i] == 0);
        // The last section is left out of this, so a search that finds just the hidden messages
        // still says that no option matches.
        any = any || (i + 1 < m_sections.size() && shown[i] > 0);
    }
    m_noMatch->setVisible(!any);
    // Rows have come or gone, so the old scroll position no longer points at the same options.
    m_scroll->verticalScrollBar()->setValue(0);
}

void TidySettingsDialog::showSection(int index)
{
    // The list reports row -1 when none is current.
    if (index < 0 || index >= int(m_sections.size()))
        return;
    QGroupBox *box = m_sections[std::size_t(index)].box;
    // After a search has shown or hidden rows, the layout may not have been redone yet, and
    // box->y() would still be the old place.
    m_scroll->widget()->layout()->activate();
    m_scroll->verticalScrollBar()->setValue(box->y());
}

// Goes to the first control that can take the focus, passing over rows the search has hidden and
// options the program sets. The hidden messages have no rows, so they are handled after the loop.
void TidySettingsDialog::enterSection(int index)
{
    for (const Row &row : m_rows)
        if (row.group == index && row.control->widget()->isVisibleTo(this) && row.control->widget()->isEnabled()) {
            row.control->widget()->setFocus(Qt::TabFocusReason);
            m_scroll->ensureWidgetVisible(row.control->widget());
            return;
        }
    if (index == int(m_sections.size()) - 1)
        m_hidden->setFocus(Qt::TabFocusReason); // its first row becomes the current one
}

void TidySettingsDialog::enterSearchResult()
{
    // The option of that name, else the first whose name starts so, else
    // the first one found.
    const QString text = m_search->text().trimmed();
    const Row *found = nullptr;
    // One worse than the worst rank below, so the first usable row is taken whatever its rank.
    int rank = 3;
    for (const Row &row : m_rows) {
        QWidget *w = row.control->widget();
        if (!w->isVisibleTo(this) || !w->isEnabled())
            continue;
        const QString &name = row.control->option().name;
        const int r = name.compare(text, Qt::CaseInsensitive) == 0 ? 0
                      : name.startsWith(text, Qt::CaseInsensitive) ? 1
                                                                    : 2;
        // Less, not equal, keeps the first of several with the same rank: for "wrap", a row
        // "wrap-attributes" (1) gives way to "wrap" (0). An empty search gives each name rank 1,
        // as each starts with nothing, so the first usable row wins.
        if (r < rank) {
            found = &row;
            rank = r;
        }
    }
    if (found) {
        found->control->widget()->setFocus(Qt::TabFocusReason);
        m_scroll->ensureWidgetVisible(found->control->widget());
    } else if (m_sections.back().box->isVisible()) {
        m_hidden->setFocus(Qt::TabFocusReason);
    }
}

// Fills the description box for the option in use. The value in the file is named only when the
// file sets one, so a default isn't mistaken for a setting.
void TidySettingsDialog::showDetails(const TidyOption &option)
{
    QStringList lines;
    lines << tr("%1: %2").arg(option.name, typeText(option));
    QString state = tr("Default: %1").arg(defaultText(option));
    if (m_edit.isSet(option.name))
        state += tr("; this file: %1").arg(m_edit.value(option.name));
    lines << state;
    if (TidyConfigEdit::setByProgram(option.name))
        lines << setByProgramNote();
    lines << QString() << option.description;
    // Trimming removes the blank line that would be left at the end for an option without a
    // description.
    m_details->setPlainText(lines.join(QLatin1Char('\n')).trimmed());
}

// Sees the events of the watched widgets before they do. Keys handled here return true and go no
// further; focus and mouse entry just update the description and still reach the widget.
bool TidySettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hidden && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        showHiddenAgain(); // Delete on a hidden kind shows it again
        return true;
    }
    if ((watched == m_sectionList || watched == m_search) && event->type() == QEvent::KeyPress) {
        // Enter on a group goes to its first option, in the search to the
        // option found (it is no OK).
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_sectionList)
                enterSection(m_sectionList->currentRow());
            else
                enterSearchResult();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter) {
        // The group list, the search and the hidden messages are watched too but belong to no row,
        // so for them the description stays as it is.
        for (const Row &row : m_rows)
            if (row.control->widget() == watched) {
                showDetails(row.control->option());
                break;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TidySettingsDialog::fillHiddenMessages()
{
    m_hidden->clear();
    m_hidden->addItems(m_edit.hiddenMessages());
    if (m_hidden->count() == 0) {
        auto *none = new QListWidgetItem(tr("(none)"), m_hidden);
        // Without flags the entry isn't selectable, which is how the button and showHiddenAgain
        // tell it from a real message kind.
        none->setFlags(Qt::NoItemFlags);
    }
    // No kind is chosen after a refill; the currentItemChanged handler enables the button once one
    // is.
    m_showAgain->setEnabled(false);
}

void TidySettingsDialog::showHiddenAgain()
{
    // The current row: the one the keyboard is on, or the one clicked.
    const QListWidgetItem *chosen = m_hidden->currentItem();
    if (!chosen || !(chosen->flags() & Qt::ItemIsSelectable))
        return;
    // The row and the text are taken before the refill below, because clearing the list deletes
    // the item that chosen points to.
    const int at = m_hidden->row(chosen);
    m_edit.showAgain(chosen->text());
    // For this option refreshRow also refills the list. When there is no such row, the list has to
    // be refilled directly.
    if (Row *mute = rowOf(TidyConfigEdit::MuteOption)) {
        mute->control->setValue(m_edit.value(TidyConfigEdit::MuteOption));
        refreshRow(*mute);
    } else {
        fillHiddenMessages();
    }
    if (m_hidden->count() > 0 && (m_hidden->item(0)->flags() & Qt::ItemIsSelectable)) {
        // The next kind moves up into the freed row, so repeated presses of Delete work down the
        // list. With three kinds and the last one (row 2) shown again, two remain and min(2, 1)
        // chooses row 1.
        m_hidden->setCurrentRow(std::min(at, m_hidden->count() - 1));
        m_hidden->setFocus();
    }
}

// Reads, checks, then saves. A failure at any of these steps returns without closing the dialog,
// so the user's edits are still there to correct or try again.
void TidySettingsDialog::accept()
{
    // With nothing changed, OK closes the dialog without running tidy or writing the file.
    if (!m_edit.hasChanges()) {
        QDialog::accept();
        return;
    }
    TidyConfigFile file;
    if (!ErrorBox::guard(this, [&] { file = m_edit.toWrite(); })) // the file can't be read now
        return;
    QStringList rejected;
    try {
        // Lives only inside the try block, so it is destroyed before the error box or the warning
        // below opens.
        const BusyCursor busy;
        // Checked as a run gives it to tidy, so no setting in it makes tidy write anywhere.
        const QStringList complaints = TidyQuery(m_tidyProgram, m_workFolder)
                                           .configComplaints(TidyRunConfig::compose(file.bytes(), QStringLiteral("utf8")));
        rejected = m_edit.rejections(complaints);
    } catch (const Error &e) {
        ErrorBox::show(this, tr("The settings could not be checked with tidy, so nothing was written.\n%1")
                                 .arg(e.message()));
        return;
    }
    if (!rejected.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             tr("tidy does not accept these settings, so nothing was written to %1:\n\n%2")
                                 .arg(m_edit.path(), rejected.join(QLatin1Char('\n'))));
        const QStringList options = m_edit.rejectedOptions(rejected);
        // There may be no option to go to, either because none was named or because it has no row;
        // the warning is then all the user gets.
        if (Row *row = options.isEmpty() ? nullptr : rowOf(options.front())) {
            // Clearing the search runs applySearch at once, so a row it had filtered out is
            // visible again before it is scrolled to and given the focus.
            m_search->clear();
            m_scroll->ensureWidgetVisible(row->control->widget());
            row->control->widget()->setFocus();
        }
        return;
    }
    // Saves the same file object whose bytes tidy was asked about, instead of getting a new one
    // from m_edit, so what was checked is what is handed over.
    if (!ErrorBox::guard(this, [&] { m_edit.save(file, m_workFolder); }))
        return;
    QDialog::accept();
}

} // namespace mf
