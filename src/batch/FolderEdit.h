#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace mf {

// A folder box: an edit field for a typed path and a browse button that opens
// the system's folder-selection dialog and puts the chosen folder in the field.
class FolderEdit : public QWidget
{
    Q_OBJECT
public:
    explicit FolderEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString dialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }

public slots:
    void browse();

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
    QString m_dialogTitle;
};

} // namespace mf
