/*
 * Builds the Display page and carries editor settings between an EditorProperties and the widgets.
 * load() fills the check boxes, number fields, swatches and the two fonts, the user edits them,
 * and store() reads them back. The fonts live in m_gutterFont and m_font; their labels are
 * pictures that showFont() redraws, so a dialog's result has to go into the EditorFont first.
 * Colours stay stored as Colour and are resolved to a QColor for display, which lets a system
 * colour survive a visit to the page.
 */
#include "settings/EditorDisplayPage.h"
#include "editor/ColourResolver.h"
#include "settings/EditorOptionsRules.h"
#include "settings/EditorPropertyApplier.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace mf {

using namespace EditorOptionsRules;

ColourSwatch::ColourSwatch(QWidget *parent) : QPushButton(parent)
{
    setMinimumWidth(60);
    connect(this, &QPushButton::clicked, this, &ColourSwatch::choose);
}

// The stored value and the painted one are kept apart: colour() hands back what was set here, a
// system colour included, while the style sheet gets the concrete RGB it resolves to under the
// palette of this moment.
void ColourSwatch::setColour(Colour colour)
{
    m_colour = colour;
    const QColor shown = resolveColour(colour, palette().color(QPalette::Base), palette());
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); min-height: 1.4em; }")
                      .arg(shown.name()));
}

void ColourSwatch::choose()
{
    // Resolving with the same arguments as setColour() makes the dialog start on the colour the
    // button shows. A cancelled dialog returns an invalid colour, and the swatch then stays as it
    // is.
    const QColor start = resolveColour(m_colour, palette().color(QPalette::Base), palette());
    const QColor chosen = QColorDialog::getColor(start, this);
    // OK on the colour it started from keeps the stored one (a system colour stays one).
    if (chosen.isValid() && chosen.rgb() != start.rgb())
        setColour(Colour::rgb(chosen.red(), chosen.green(), chosen.blue()));
}

// The widgets are made without a parent. The layouts hand them to their group boxes, and the grid
// on the page adopts the boxes, so the page ends up owning them. No settings are read here; load()
// brings the values.
EditorDisplayPage::EditorDisplayPage(QWidget *parent) : QWidget(parent)
{
    auto *gutter = new QGroupBox(tr("Gutter"));
    ckGutterVisible = new QCheckBox(tr("&Visible"));
    ckGutterAutosize = new QCheckBox(tr("&Autosize"));
    ckGutterShowLineNumbers = new QCheckBox(tr("Show line n&umbers"));
    ckGutterStartAtZero = new QCheckBox(tr("&Start at zero"));
    ckGutterShowLeaders = new QCheckBox(tr("Show leading &zeros"));
    cbGutterFont = new QCheckBox(tr("Use &Gutter Font"));
    lblGutterFont = new QLabel;
    btnGutterFont = new QPushButton(tr("&Font"));
    btnGutterFontColor = new QPushButton(tr("Font colo&r"));
    pGutterColor = new ColourSwatch;
    auto *gutterGrid = new QGridLayout(gutter);
    gutterGrid->addWidget(ckGutterVisible, 0, 0);
    gutterGrid->addWidget(ckGutterAutosize, 1, 0);
    gutterGrid->addWidget(ckGutterShowLineNumbers, 2, 0);
    gutterGrid->addWidget(ckGutterStartAtZero, 0, 1);
    gutterGrid->addWidget(ckGutterShowLeaders, 1, 1);
    gutterGrid->addWidget(cbGutterFont, 2, 1);
    auto *gutterFontRow = new QHBoxLayout;
    gutterFontRow->addWidget(lblGutterFont, 1);
    gutterFontRow->addWidget(btnGutterFont);
    gutterFontRow->addWidget(btnGutterFontColor);
    gutterGrid->addLayout(gutterFontRow, 3, 0, 1, 2);
    auto *gutterColourRow = new QHBoxLayout;
    auto *gutterColourLabel = new QLabel(tr("Gutt&er color:"));
    // This label sits in a plain row, so its shortcut letter needs a buddy set by hand. The labels
    // made by addRow() below get theirs from QFormLayout.
    gutterColourLabel->setBuddy(pGutterColor);
    gutterColourRow->addWidget(gutterColourLabel);
    gutterColourRow->addWidget(pGutterColor);
    gutterColourRow->addStretch();
    gutterGrid->addLayout(gutterColourRow, 4, 0, 1, 2);

    auto *edge = new QGroupBox(tr("Right Edge"));
    eRightEdge = new QLineEdit;
    pRightEdgeColor = new ColourSwatch;
    auto *edgeForm = new QFormLayout(edge);
    edgeForm->addRow(tr("Edge Colu&mn:"), eRightEdge);
    edgeForm->addRow(tr("E&dge color:"), pRightEdgeColor);

    auto *spacing = new QGroupBox(tr("Line spacing / Tab spacing"));
    eLineSpacing = new QLineEdit;
    eTabWidth = new QLineEdit;
    auto *spacingForm = new QFormLayout(spacing);
    spacingForm->addRow(tr("E&xtra Lines:"), eLineSpacing);
    spacingForm->addRow(tr("&Tab Width:"), eTabWidth);

    auto *bookmarks = new QGroupBox(tr("Bookmarks"));
    ckBookmarkKeys = new QCheckBox(tr("&Bookmark keys"));
    ckBookmarkVisible = new QCheckBox(tr("Bookmarks v&isible"));
    auto *bookmarkColumn = new QVBoxLayout(bookmarks);
    bookmarkColumn->addWidget(ckBookmarkKeys);
    bookmarkColumn->addWidget(ckBookmarkVisible);

    auto *editorFont = new QGroupBox(tr("Editor Font"));
    lblFont = new QLabel;
    btnFont = new QPushButton(tr("Fo&nt"));
    btnFontColor = new QPushButton(tr("Font co&lor"));
    auto *fontRow = new QHBoxLayout(editorFont);
    fontRow->addWidget(lblFont, 1);
    fontRow->addWidget(btnFont);
    fontRow->addWidget(btnFontColor);

    auto *grid = new QGridLayout(this);
    // The gutter box spans two rows so that the edge and spacing boxes stack beside it. Row 3 is
    // empty and takes the spare height.
    grid->addWidget(gutter, 0, 0, 2, 1);
    grid->addWidget(edge, 0, 1);
    grid->addWidget(spacing, 1, 1);
    grid->addWidget(bookmarks, 2, 0);
    grid->addWidget(editorFont, 2, 1);
    grid->setRowStretch(3, 1);

    connect(cbGutterFont, &QCheckBox::toggled, this, &EditorDisplayPage::updateGutterFontEnabled);
    // The lambdas pass the member by reference, so the dialogs write straight into the page's copy
    // of the font. An EditorProperties sees the change when store() runs.
    connect(btnGutterFont, &QPushButton::clicked, this, [this] { chooseFont(m_gutterFont, lblGutterFont); });
    connect(btnFont, &QPushButton::clicked, this, [this] { chooseFont(m_font, lblFont); });
    connect(btnGutterFontColor, &QPushButton::clicked, this,
            [this] { chooseFontColour(m_gutterFont, lblGutterFont); });
    connect(btnFontColor, &QPushButton::clicked, this, [this] { chooseFontColour(m_font, lblFont); });
}

// Stored sizes are converted with this number, so a resolution of zero or less is replaced by 96
// before it gets there.
int EditorDisplayPage::pixelsPerInch() const
{
    return logicalDpiY() > 0 ? logicalDpiY() : 96;
}

QFont EditorDisplayPage::toQFont(const EditorFont &font, int pixelsPerInch)
{
    // A name that is not installed is drawn as the editor shows it.
    QFont result(EditorPropertyApplier::shownFamily(font.name));
    // QFont refuses a point size of zero or less, so a stored size that converts to 0 is drawn at
    // 1.
    result.setPointSize(std::max(1, font.size(pixelsPerInch)));
    result.setBold(font.style & fsBold);
    result.setItalic(font.style & fsItalic);
    result.setUnderline(font.style & fsUnderline);
    result.setStrikeOut(font.style & fsStrikeOut);
    return result;
}

// Takes name, size and style, but not the colour: a QFont has none, so font.color keeps its value.
void EditorDisplayPage::takeQFont(EditorFont &font, const QFont &chosen, int pixelsPerInch)
{
    font.name = chosen.family();
    // pointSize() is -1 for a font whose size was set in pixels; the stored size is then left
    // alone.
    if (chosen.pointSize() > 0)
        font.setSize(chosen.pointSize(), pixelsPerInch);
    // The style is built from nothing, so flags that are off in the chosen font are cleared. Bold
    // with underline gives fsBold | fsUnderline.
    font.style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0)
               | (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
}

void EditorDisplayPage::showFont(QLabel *label, const EditorFont &font)
{
    label->setFont(toQFont(font, pixelsPerInch()));
    // The text names the stored family, even where toQFont() had to draw the label with a
    // substitute.
    label->setText(tr("%1 %2pt").arg(font.name).arg(font.size(pixelsPerInch())));
    // The colour goes into the label's own palette, but it is resolved against the page's, so a
    // colour set by an earlier call has no influence on this one.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, resolveColour(font.color, palette().color(QPalette::WindowText), palette()));
    label->setPalette(colours);
}

QFont EditorDisplayPage::shownFace(const QFont &font)
{
    // The face the label is drawn with when the dialog lists it (fixed
    // pitch); else the system's fixed-pitch face, else the first listed.
    QString family = QFontInfo(font).family();
    if (!QFontDatabase::isFixedPitch(family)) {
        // The dialog lists fixed-pitch families, so starting it on a proportional one would select
        // nothing in its list. QFontInfo gives the family really used, as the system font's name
        // may be an alias.
        family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        if (!QFontDatabase::isFixedPitch(family)) {
            const QStringList families = QFontDatabase::families();
            const auto fixed = std::find_if(families.cbegin(), families.cend(),
                                            [](const QString &f) { return QFontDatabase::isFixedPitch(f); });
            if (fixed != families.cend())
                family = *fixed;
        }
    }
    // Its style nearest to the label's: the same slant, then the nearest weight.
    QString style;
    // Starting at INT_MAX lets the first style win over nothing. A family without styles leaves
    // the name empty.
    int bestDistance = INT_MAX;
    for (const QString &candidate : QFontDatabase::styles(family)) {
        // An oblique style slants too (QFontDatabase::italic only knows italics).
        const QFont styled = QFontDatabase::font(family, candidate, font.pointSize());
        // Weights end at 1000, so 10000 for a wrong slant outweighs every weight gap. For an
        // upright label of weight 700, an upright 400 scores 300, an upright 700 scores 0 and an
        // italic 700 scores 10000.
        const int distance = (styled.italic() != font.italic() ? 10000 : 0) + qAbs(styled.weight() - font.weight());
        // The strict comparison keeps the first listed style when two are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            style = candidate;
        }
    }
    QFont face = QFontDatabase::font(family, style, font.pointSize());
    face.setStyleName(style); // the dialog selects its style by this name
    // Underline and strikeout are not part of a family's styles, so they are carried over
    // separately.
    face.setUnderline(font.underline());
    face.setStrikeOut(font.strikeOut());
    return face;
}

void EditorDisplayPage::chooseFont(EditorFont &font, QLabel *label)
{
    QFontDialog dialog(this);
    dialog.setOptions(QFontDialog::MonospacedFonts);
    dialog.setCurrentFont(shownFace(label->font()));
    // What the dialog shows before the user touches it: OK on that changes nothing.
    const QFont start = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFont() == start)
        return;
    takeQFont(font, dialog.selectedFont(), pixelsPerInch());
    showFont(label, font);
}

void EditorDisplayPage::chooseFontColour(EditorFont &font, QLabel *label)
{
    // Same start colour as showFont() gives the label. OK without a change therefore leaves a
    // stored system colour in place instead of freezing it to RGB.
    const QColor start = resolveColour(font.color, palette().color(QPalette::WindowText), palette());
    const QColor chosen = QColorDialog::getColor(start, this);
    if (!chosen.isValid() || chosen.rgb() == start.rgb())
        return;
    font.color = Colour::rgb(chosen.red(), chosen.green(), chosen.blue());
    showFont(label, font);
}

// Greys out the font label and its buttons while the gutter font is off. m_gutterFont is
// untouched, so the choice is still there when the box is ticked again.
void EditorDisplayPage::updateGutterFontEnabled()
{
    const bool on = cbGutterFont->isChecked();
    lblGutterFont->setEnabled(on);
    btnGutterFont->setEnabled(on);
    btnGutterFontColor->setEnabled(on);
}

void EditorDisplayPage::load(const EditorProperties &properties)
{
    const EditorGutter &gutter = properties.gutter;
    ckGutterVisible->setChecked(gutter.visible);
    ckGutterAutosize->setChecked(gutter.autoSize);
    ckGutterShowLineNumbers->setChecked(gutter.showLineNumbers);
    ckGutterStartAtZero->setChecked(gutter.zeroStart);
    ckGutterShowLeaders->setChecked(gutter.leadingZeros);
    cbGutterFont->setChecked(gutter.useFontStyle);
    // The font is copied first and then shown; later dialogs start from this copy.
    m_gutterFont = gutter.font;
    showFont(lblGutterFont, m_gutterFont);
    pGutterColor->setColour(gutter.color);
    eRightEdge->setText(QString::number(properties.rightEdge));
    pRightEdgeColor->setColour(properties.rightEdgeColor);
    eLineSpacing->setText(QString::number(properties.extraLineSpacing));
    eTabWidth->setText(QString::number(properties.tabWidth));
    ckBookmarkKeys->setChecked(properties.bookMarkOptions.enableKeys);
    ckBookmarkVisible->setChecked(properties.bookMarkOptions.glyphsVisible);
    m_font = properties.font;
    showFont(lblFont, m_font);
    // setChecked() emits toggled on a change of state and not otherwise. The box starts unticked,
    // so loading a false value emits nothing, and without this call the buttons would stay
    // enabled.
    updateGutterFontEnabled();
}

// Reads the widgets and the two font members without changing them, so it can run more than once
// with the same result.
void EditorDisplayPage::store(EditorProperties &properties) const
{
    EditorGutter &gutter = properties.gutter;
    gutter.visible = ckGutterVisible->isChecked();
    gutter.autoSize = ckGutterAutosize->isChecked();
    gutter.showLineNumbers = ckGutterShowLineNumbers->isChecked();
    gutter.zeroStart = ckGutterStartAtZero->isChecked();
    gutter.leadingZeros = ckGutterShowLeaders->isChecked();
    gutter.useFontStyle = cbGutterFont->isChecked();
    // The gutter font is stored even when its box is off; useFontStyle alone records whether it
    // applies.
    gutter.font = m_gutterFont;
    gutter.color = pGutterColor->colour();
    // The number fields hold free text until this point. fieldValue() gets that text with a
    // default (80 here, 0 extra lines, 8 for the tab width) and the limits from
    // EditorOptionsRules.
    properties.rightEdge = fieldValue(eRightEdge->text(), 80, MinRightEdge, MaxRightEdge);
    properties.rightEdgeColor = pRightEdgeColor->colour();
    properties.extraLineSpacing = fieldValue(eLineSpacing->text(), 0, MinExtraLines, MaxExtraLines);
    properties.tabWidth = fieldValue(eTabWidth->text(), 8, MinTabWidth, MaxTabWidth);
    properties.bookMarkOptions.enableKeys = ckBookmarkKeys->isChecked();
    properties.bookMarkOptions.glyphsVisible = ckBookmarkVisible->isChecked();
    properties.font = m_font;
}

} // namespace mf
