#pragma once
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QsciScintilla;

namespace mf {

class Language;
class LanguageSet;
class SchemeLexer;

// The Color page of the editor options: working copies of the languages,
// their elements' colours and styles, and a sample coloured by the copy.
// Changes go to the copies at once; the copies live as long as the page.
class EditorColourPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditorColourPage(QWidget *parent = nullptr);
    ~EditorColourPage() override;

    // Makes the working copies anew from the languages in index order; a
    // nullptr entry adds nothing.
    void setLanguages(const QList<const Language *> &sources);
    int languageCount() const;
    // The working copy for an index (0 HTML, 1 CSS, 2 JavaScript), or nullptr.
    Language *workingCopy(int index) const;
    // Shows the copies' current values, keeping the chosen language and element.
    void refresh();

    QComboBox *cbLanguage;
    QListWidget *lbElements;
    QComboBox *cbForeground, *cbBackground;
    QCheckBox *ckBold, *ckItalic, *ckUnderline, *ckStrikeOut;
    QsciScintilla *sample;

private:
    Language *currentLanguage() const;
    void showLanguage();
    void showElement();
    void colourChosen(bool foreground);
    void styleChosen();

    LanguageSet *m_working;
    QList<SchemeLexer *> m_lexers; // by index
    QList<int> m_indexes;          // the copies' indexes, in index order
    bool m_showing = false;
};

} // namespace mf
