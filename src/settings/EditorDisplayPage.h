#pragma once
#include "settings/EditorProperties.h"

#include <QPushButton>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace mf {

// A button that shows a stored colour; clicking it opens the colour dialog
// with that colour, and OK there takes the chosen one.
class ColourSwatch : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget *parent = nullptr);
    Colour colour() const { return m_colour; }
    void setColour(Colour colour);

private:
    void choose();
    Colour m_colour;
};

// The Display page of the editor options: gutter, right edge, spacing,
// bookmarks and the two fonts.
class EditorDisplayPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditorDisplayPage(QWidget *parent = nullptr);

    void load(const EditorProperties &properties);
    // Writes the page's values into `properties`, leaving the rest alone.
    void store(EditorProperties &properties) const;

    // A stored font as a QFont at the screen's pixels per inch, and back.
    static QFont toQFont(const EditorFont &font, int pixelsPerInch);
    static void takeQFont(EditorFont &font, const QFont &chosen, int pixelsPerInch);
    // Where a font dialog starts for a label's font: the installed face the
    // label is drawn with (another fixed-pitch face where the dialog does not
    // list that one), in its style nearest to the label's, at its size.
    static QFont shownFace(const QFont &font);

    QCheckBox *ckGutterVisible, *ckGutterAutosize, *ckGutterShowLineNumbers, *ckGutterStartAtZero,
        *ckGutterShowLeaders, *cbGutterFont, *ckBookmarkKeys, *ckBookmarkVisible;
    QLabel *lblGutterFont, *lblFont;
    QPushButton *btnGutterFont, *btnFont, *btnGutterFontColor, *btnFontColor;
    ColourSwatch *pGutterColor, *pRightEdgeColor;
    QLineEdit *eRightEdge, *eLineSpacing, *eTabWidth;

private:
    void showFont(QLabel *label, const EditorFont &font);
    void chooseFont(EditorFont &font, QLabel *label);
    void chooseFontColour(EditorFont &font, QLabel *label);
    void updateGutterFontEnabled();
    int pixelsPerInch() const;

    EditorFont m_gutterFont;
    EditorFont m_font;
};

} // namespace mf
