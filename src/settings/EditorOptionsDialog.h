#pragma once
#include "settings/EditorProperties.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QTabWidget;

namespace mf {

class EditorColourPage;
class EditorDisplayPage;
class EditorKeystrokesPage;
class EditorOptionsPage;
class Language;

// "Editor Options": the pages Display, Options, Keystrokes and Color. It
// edits a copy of the editor's properties (the carrier) and keeps working
// copies of the languages for as long as it lives. Made once and reused.
class EditorOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditorOptionsDialog(QWidget *parent = nullptr);
    ~EditorOptionsDialog() override;

    // The languages to copy: how many there are, and the one for an index
    // (nullptr for an index without one).
    std::function<int()> OnGetHighlighterCount;
    std::function<const Language *(int)> OnGetHighlighter;

    // Shows the dialog modally on the carrier. With OK the carrier takes the
    // dialog's values and the result is true; otherwise the carrier is untouched.
    bool Execute(EditorProperties &carrier);

    // The working copies, in index order (0 HTML, 1 CSS, 2 JavaScript).
    int workingCopyCount() const;
    const Language *workingCopy(int index) const;

    QTabWidget *pages() const { return m_pages; }
    EditorDisplayPage *displayPage() const { return m_display; }
    EditorOptionsPage *optionsPage() const { return m_options; }
    EditorKeystrokesPage *keystrokesPage() const { return m_keystrokes; }
    EditorColourPage *colourPage() const { return m_colour; }
    QDialogButtonBox *buttons() const { return m_buttons; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTabWidget *m_pages;
    EditorDisplayPage *m_display;
    EditorOptionsPage *m_options;
    EditorKeystrokesPage *m_keystrokes;
    EditorColourPage *m_colour;
    QDialogButtonBox *m_buttons;
};

} // namespace mf
