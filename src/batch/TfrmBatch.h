#pragma once
#include "batch/BatchRun.h"
#include "batch/FileSearch.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace mf {

class FolderEdit;

// The batch window: tidies every HTML file of a folder (optionally with its
// subfolders) in one go, overwriting the files or keeping a "~" copy of each.
// It stays responsive during a run only at two points: after each found file
// and after each processed file. A close request made during a run takes
// effect when the run has ended.
class TfrmBatch : public QDialog
{
    Q_OBJECT
public:
    static const QString TildeQuestion;

    explicit TfrmBatch(const Folders &folders, QWidget *parent = nullptr);
    ~TfrmBatch() override;

    // Controls, named as on the window.
    QFrame *Bevel1;
    QWidget *Bevel3;
    QLabel *Image1;
    QLabel *TBXLabel1;
    FolderEdit *edRootFolder;
    QGroupBox *rgOutputOptions;
    QRadioButton *rbOverwrite;
    QRadioButton *rbBackup;
    QCheckBox *cbIterate;
    QPushButton *btRun;
    QPushButton *btAbort;
    QProgressBar *ProgressBar;
    QLabel *Label1;

    QString AppDir; // the program folder
    QStringList FoundFiles;
    bool AbortRequested = false;
    FileSearch SearchFiles;

    // The selected item of rgOutputOptions (0 or 1).
    int outputOption() const;
    void setOutputOption(int index);
    bool isRunning() const { return m_running; }

public slots:
    void btRunClick();
    void btAbortClick();
    void FormCaptionButtonClick();

public:
    void ProcessFileList(const QStringList &files);
    void SearchFilesFindFile(const QString &name);
    bool SearchFilesProgress();
    bool FormKeyDown(QKeyEvent *event);
    bool FormCloseQuery();
    void FormClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormCreate();
    void buildControls();
    void setRunning(bool running);
    bool askAboutTilde();
    // Files the search or the run left alone are listed in one box after the run.
    void fileSkipped(const QString &path, const QString &reason);
    void reportSkipped();

    Folders m_folders;
    QButtonGroup *m_outputGroup = nullptr;
    QStringList m_skipped;
    bool m_running = false;
    bool m_closeRequested = false;
};

} // namespace mf
