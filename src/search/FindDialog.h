#pragma once
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace mf {

// "Search Text": the text to find with its history, the options and the
// direction. Closes with 1 (OK) or 2 (Cancel, Escape, close box).
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    bool backwards() const;
    void setBackwards(bool value);
    bool caseSensitive() const;
    void setCaseSensitive(bool value);
    bool fromCaret() const;
    void setFromCaret(bool value);
    bool selectedOnly() const;
    void setSelectedOnly(bool value);
    bool wholeWords() const;
    void setWholeWords(bool value);
    bool regularExpression() const;
    QString searchText() const;
    void setSearchText(const QString &text);
    QString searchHistory() const;
    void setSearchHistory(const QString &history);

    void done(int result) override;
    void reject() override;

    QLabel *Label1 = nullptr;
    QComboBox *cbSearchText = nullptr;
    QGroupBox *gbSearchOptions = nullptr;
    QCheckBox *cbSearchCaseSensitive = nullptr;
    QCheckBox *cbSearchWholeWords = nullptr;
    QCheckBox *cbSearchFromCursor = nullptr;
    QCheckBox *cbSearchSelectedOnly = nullptr;
    QCheckBox *cbRegularExpression = nullptr;
    QGroupBox *rgSearchDirection = nullptr;
    QRadioButton *rbForward = nullptr;
    QRadioButton *rbBackward = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The size at the usual font; the layout may need more.
    virtual QSize designedSize() const;
    // Fixes the size to the contents (after the replace dialog adds its row).
    void fitSize();

    // The text fields: label and box, a row each.
    QGridLayout *m_fields = nullptr;
    // The box keeps the text as typed, letter case included: no inline
    // completion from the history, and Enter accepts the dialog without
    // first swapping the text for a history entry that differs in case.
    void keepTypedText(QComboBox *box);

    // Runs as the dialog closes: an accepted text goes to the top of its list.
    virtual void FormCloseQuery(int result);

    // Helpers shared with the replace dialog.
    static QString historyOf(const QComboBox *box);
    static void setHistoryOf(QComboBox *box, const QString &history);
    static void enterText(QComboBox *box);
};

} // namespace mf
