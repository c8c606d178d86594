/*
 * Lets the user edit the colours and text styles of each language's elements, with a code sample
 * beside them. Edits go to working copies in m_working, never to the languages passed to
 * setLanguages(); the caller fetches the results with workingCopy(). Control flows downwards:
 * choosing a language fills the element list, choosing an element fills the colour and style
 * controls, and changing those writes back to the working copy. Because the program also sets
 * these controls itself, signal blockers and m_showing keep such updates from being taken for user
 * input.
 */
#include "settings/EditorColourPage.h"
#include <QCoreApplication>
#include "editor/Language.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "settings/EditorOptionsRules.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

namespace mf {

using namespace EditorOptionsRules;

namespace {

// A few lines per language that show each of its elements.
const char *const Samples[] = {
    "<!-- Comment -->\n"
    "<html>\n"
    "<body bgcolor=\"white\">\n"
    "<p align=center>Text &amp; more text</p>\n"
    "<blink>Unknown word</blink>\n"
    "</body>\n"
    "</html>\n",
    "/* Comment */\n"
    "@import url(\"print.css\");\n"
    "body {\n"
    "  color: #FF0000;\n"
    "  margin: 10px auto;\n"
    "  font-family: \"Courier New\";\n"
    "  bogus-property: 2em;\n"
    "}\n",
    "// Comment\n"
    "function show(count) {\n"
    "  var text = \"String\";\n"
    "  window.onload = null;\n"
    "  return count + 1;\n"
    "}\n",
};

// One entry per language index, in the same order as Samples. The constructor, showLanguage() and
// the working set all use that index, so a new language needs an entry at the same place in each.
const SchemeLexer::Scheme Schemes[] = {SchemeLexer::Html, SchemeLexer::Css, SchemeLexer::JavaScript};

// Each entry carries the colour's raw value as its data, which colourChosen() turns back into a
// Colour. The order must stay "None" first and then namedColours(), since colourEntry() computes
// positions from it.
QComboBox *colourList()
{
    auto *list = new QComboBox;
    list->addItem(QCoreApplication::translate("mf::EditorColourPage", "None"), QVariant::fromValue(Colour::none().value()));
    for (const NamedColour &named : namedColours()) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(named.colour.red(), named.colour.green(), named.colour.blue()));
        list->addItem(QIcon(swatch), QCoreApplication::translate("mf::EditorColourPage", named.name),
                      QVariant::fromValue(named.colour.value()));
    }
    return list;
}

// The list entry of a colour: "None" is entry 0, the named colours follow;
// -1 for a colour without an entry.
int colourEntry(Colour colour)
{
    if (colour.isNone())
        return 0;
    const int named = namedColourIndex(colour);
    // Example: the named colour with index 3 is entry 4, as "None" takes entry 0.
    return named < 0 ? -1 : named + 1;
}

} // namespace

EditorColourPage::EditorColourPage(QWidget *parent) : QWidget(parent), m_working(new LanguageSet(this))
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < LanguageSet::Count; ++i) {
        // The lexers are built on the working set, not on the caller's languages, and m_lexers[i]
        // belongs to language i.
        auto *lexer = new SchemeLexer(Schemes[i], m_working, this);
        lexer->setDefaultFont(fixed);
        m_lexers.append(lexer);
    }

    auto *languageGroup = new QGroupBox(tr("Editor Syntax Language"));
    cbLanguage = new QComboBox;
    auto *languageRow = new QVBoxLayout(languageGroup);
    languageRow->addWidget(cbLanguage);

    lbElements = new QListWidget;
    auto *elementLabel = new QLabel(tr("&Element:"));
    elementLabel->setBuddy(lbElements);

    cbForeground = colourList();
    cbBackground = colourList();
    auto *colourForm = new QFormLayout;
    auto *foregroundLabel = new QLabel(tr("&Foreground Color:"));
    foregroundLabel->setBuddy(cbForeground);
    auto *backgroundLabel = new QLabel(tr("B&ackground Color:"));
    backgroundLabel->setBuddy(cbBackground);
    colourForm->addRow(foregroundLabel, cbForeground);
    colourForm->addRow(backgroundLabel, cbBackground);

    auto *attributes = new QGroupBox(tr(" Text attributes "));
    ckBold = new QCheckBox(tr("&Bold"));
    ckItalic = new QCheckBox(tr("&Italic"));
    ckUnderline = new QCheckBox(tr("&Underline"));
    ckStrikeOut = new QCheckBox(tr("&Strike Out"));
    auto *attributeGrid = new QGridLayout(attributes);
    attributeGrid->addWidget(ckBold, 0, 0);
    attributeGrid->addWidget(ckItalic, 0, 1);
    attributeGrid->addWidget(ckUnderline, 1, 0);
    attributeGrid->addWidget(ckStrikeOut, 1, 1);

    auto *sampleGroup = new QGroupBox(tr("Code Sample"));
    sample = new QsciScintilla;
    sample->setReadOnly(true);
    // Width 0 hides this margin, so the sample shows code only.
    sample->setMarginWidth(1, 0);
    sample->setMinimumHeight(120);
    auto *sampleColumn = new QVBoxLayout(sampleGroup);
    sampleColumn->addWidget(sample);

    auto *left = new QVBoxLayout;
    left->addWidget(languageGroup);
    left->addWidget(elementLabel);
    left->addWidget(lbElements, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(colourForm);
    right->addWidget(attributes);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(sampleGroup, 1);

    connect(cbLanguage, &QComboBox::currentIndexChanged, this, &EditorColourPage::showLanguage);
    connect(lbElements, &QListWidget::currentRowChanged, this, &EditorColourPage::showElement);
    // activated comes only from a user's choice, so showElement() can set the lists without a
    // write back. The check boxes below use toggled, which also fires on setChecked(), and
    // therefore need the m_showing guard.
    connect(cbForeground, &QComboBox::activated, this, [this] { colourChosen(true); });
    connect(cbBackground, &QComboBox::activated, this, [this] { colourChosen(false); });
    for (QCheckBox *style : {ckBold, ckItalic, ckUnderline, ckStrikeOut})
        connect(style, &QCheckBox::toggled, this, &EditorColourPage::styleChosen);
    // No language is loaded yet, so this disables the colour and style controls.
    showElement();
}

EditorColourPage::~EditorColourPage()
{
    // The lexers and the sample are deleted later as children of the page; detaching first means
    // the sample holds no lexer when that happens.
    sample->setLexer(nullptr);
}

// Copies the given languages into the working set and starts with the first by name. A position in
// sources is the language's index from then on. Example: with entries at 0 and 2 and null at 1,
// languageCount() is 2 and workingCopy(1) is null.
void EditorColourPage::setLanguages(const QList<const Language *> &sources)
{
    m_indexes.clear();
    for (int i = 0; i < sources.size(); ++i) {
        Language *copy = m_working->language(i);
        if (!sources[i] || !copy)
            continue;
        copy->assignFrom(*sources[i]);
        m_indexes.append(i);
    }
    QList<int> sorted = m_indexes;
    // Only the display order is sorted, ignoring letter case; m_indexes keeps the order of
    // sources.
    std::sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        return m_working->language(a)->name().compare(m_working->language(b)->name(), Qt::CaseInsensitive) < 0;
    });
    // Clearing and filling the box would call showLanguage() for half-filled states. It is called
    // once at the end instead, which also covers an empty list.
    const QSignalBlocker quiet(cbLanguage);
    cbLanguage->clear();
    // The index travels as item data because the row in the sorted box says nothing about it.
    for (int index : sorted)
        cbLanguage->addItem(m_working->language(index)->name(), index);
    cbLanguage->setCurrentIndex(sorted.isEmpty() ? -1 : 0);
    showLanguage();
}

int EditorColourPage::languageCount() const
{
    return int(m_indexes.size());
}

// Null for an index that setLanguages() skipped or never got, even if the working set has a
// language there.
Language *EditorColourPage::workingCopy(int index) const
{
    return m_indexes.contains(index) ? m_working->language(index) : nullptr;
}

Language *EditorColourPage::currentLanguage() const
{
    return cbLanguage->currentIndex() < 0 ? nullptr : m_working->language(cbLanguage->currentData().toInt());
}

// Reads the chosen element again from its working copy, for use after the copy was changed other
// than through these controls.
void EditorColourPage::refresh()
{
    showElement();
}

void EditorColourPage::showLanguage()
{
    {
        // Keeps clear() and setCurrentRow() from calling showElement() in between; the one call at
        // the end sees the finished list.
        const QSignalBlocker quiet(lbElements);
        lbElements->clear();
        if (const Language *language = currentLanguage()) {
            for (const LanguageElement &element : language->elements())
                lbElements->addItem(QCoreApplication::translate("mf::LanguageElement", element.name.toUtf8().constData()));
        }
        // A new language starts with no element chosen, so its controls stay disabled until the
        // user picks one.
        lbElements->setCurrentRow(-1);
    }
    const int index = cbLanguage->currentIndex() < 0 ? -1 : cbLanguage->currentData().toInt();
    // The bounds check covers both arrays, since Samples and m_lexers run in parallel.
    if (index >= 0 && index < int(m_lexers.size())) {
        sample->setLexer(m_lexers[index]);
        // Opened for this one change and closed again, so the user cannot edit the sample.
        sample->setReadOnly(false);
        sample->setText(QString::fromLatin1(Samples[index]));
        sample->setReadOnly(true);
    }
    showElement();
}

void EditorColourPage::showElement()
{
    const Language *language = currentLanguage();
    const int row = lbElements->currentRow();
    // The list was filled in the order of elements(), so a row is also the element's index.
    const bool chosen = language && row >= 0 && row < language->elementCount();
    for (QWidget *control : std::initializer_list<QWidget *>{cbForeground, cbBackground, ckBold, ckItalic,
                                                             ckUnderline, ckStrikeOut})
        control->setEnabled(chosen);
    // The disabled controls keep the values of the element shown before.
    if (!chosen)
        return;
    const LanguageElement &element = language->element(row);
    // Without this flag, each setChecked() that changes a box would run styleChosen() while the
    // other boxes still show the previous element. Going from a bold element to an italic one,
    // clearing ckBold would store a style without italic before ckItalic is set.
    m_showing = true;
    cbForeground->setCurrentIndex(colourEntry(element.foreground));
    cbBackground->setCurrentIndex(colourEntry(element.background));
    ckBold->setChecked(element.style & fsBold);
    ckItalic->setChecked(element.style & fsItalic);
    ckUnderline->setChecked(element.style & fsUnderline);
    ckStrikeOut->setChecked(element.style & fsStrikeOut);
    m_showing = false;
}

// Writes the chosen entry of one list to the chosen element; foreground tells which list.
void EditorColourPage::colourChosen(bool foreground)
{
    Language *language = currentLanguage();
    const int row = lbElements->currentRow();
    QComboBox *list = foreground ? cbForeground : cbBackground;
    // An index of -1 means the element's colour has no entry, so there is no value to store and
    // the colour stays as it is.
    if (!language || row < 0 || list->currentIndex() < 0)
        return;
    const Colour colour(list->currentData().toUInt());
    if (foreground)
        language->setForeground(row, colour);
    else
        language->setBackground(row, colour);
}

// Stores the style again as a whole from the four boxes, whichever one was toggled. Example: bold
// and underline checked give fsBold | fsUnderline, and a bit without a box would not be kept.
void EditorColourPage::styleChosen()
{
    Language *language = currentLanguage();
    const int row = lbElements->currentRow();
    // Leaves at once while showElement() is filling the boxes, and when there is no element to
    // write to.
    if (m_showing || !language || row < 0)
        return;
    language->setStyle(row, (ckBold->isChecked() ? fsBold : 0) | (ckItalic->isChecked() ? fsItalic : 0)
                                | (ckUnderline->isChecked() ? fsUnderline : 0)
                                | (ckStrikeOut->isChecked() ? fsStrikeOut : 0));
}

} // namespace mf
