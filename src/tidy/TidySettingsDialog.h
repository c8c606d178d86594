#pragma once
#include "tidy/TidyConfigEdit.h"

#include <QDialog>
#include <QString>

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace mf {

class TidyOptionControl;

// "Tidy settings": every option of the installed tidy, grouped ("Common"
// first, then tidy's classes), each with a control for its type, its
// default, a Reset button and a mark when it differs from the default; the
// focused option's description below; a search over names and
// descriptions; the kinds of message the configuration hides, which can be
// shown again. OK checks the new configuration with tidy and writes it only
// when tidy takes every changed value; Cancel writes nothing.
class TidySettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // Edits the configuration `edit` is about. tidyProgram checks the result
    // before it is written; workFolder (which exists) holds the check's files.
    TidySettingsDialog(TidyConfigEdit edit, QString tidyProgram, QString workFolder, QWidget *parent = nullptr);

    const TidyConfigEdit &edit() const { return m_edit; }

public slots:
    void accept() override;

private:
    struct Row
    {
        TidyOptionControl *control = nullptr;
        QLabel *label = nullptr;
        QLabel *defaultLabel = nullptr;
        QToolButton *reset = nullptr;
        int group = 0;
    };
    struct Section
    {
        QGroupBox *box = nullptr;
        QString title;
    };

    QWidget *buildPage();
    void addRow(QWidget *box, int group, const TidyOption &option);
    void alignColumns();
    void refreshRow(Row &row);
    Row *rowOf(const QString &name);
    void applySearch(const QString &text);
    void showSection(int index);
    void enterSection(int index);
    void enterSearchResult();
    void showDetails(const TidyOption &option);
    void fillHiddenMessages();
    void showHiddenAgain();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TidyConfigEdit m_edit;
    QString m_tidyProgram;
    QString m_workFolder;
    std::vector<Row> m_rows;
    std::vector<Section> m_sections; // the option groups, then the hidden messages
    QLineEdit *m_search = nullptr;
    QListWidget *m_sectionList = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QLabel *m_noMatch = nullptr;
    QListWidget *m_hidden = nullptr;
    QPushButton *m_showAgain = nullptr;
};

} // namespace mf
