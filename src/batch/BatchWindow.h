#pragma once
#include "batch/BatchReport.h"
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

class BatchThread;
class FolderEdit;

// The batch window: tidies every HTML file of a folder (optionally with its
// subfolders) in one go, overwriting the files or keeping a "~" copy of each.
// The files are tidied on threads of their own, up to workers() at a time,
// while the window stays responsive; Abort kills the running tidy processes
// and leaves their files as they were. After a run, "Show report" lists what
// happened to every file. A close request made during a run takes effect when
// the run has ended; Escape closes the window, or during a run asks whether
// to abort it. Enter in the folder box starts a run as "Run batch" does. The tree is locked against other batches during the
// search and the run; links that lead out of it are skipped (and reported).
class BatchWindow : public QDialog
{
    Q_OBJECT
public:
    static QString tildeQuestion();

    explicit BatchWindow(const Folders &folders, QWidget *parent = nullptr);
    ~BatchWindow() override;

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
    QPushButton *btShowReport; // "Show report", enabled once a run has ended

    QString AppDir; // the program folder
    QStringList FoundFiles;
    bool AbortRequested = false;
    FileSearch SearchFiles;

    // The selected item of rgOutputOptions (0 or 1).
    int outputOption() const;
    void setOutputOption(int index);
    bool isRunning() const { return m_running; }
    // How many files are tidied at once (the number of cores unless set).
    int workers() const { return m_workers; }
    void setWorkers(int workers) { m_workers = qMax(1, workers); }
    // The report of the last run, files that the search skipped included.
    const BatchReport &lastReport() const { return m_report; }

public slots:
    void btRunClick();
    void btAbortClick();
    void FormCaptionButtonClick();
    void showReport();

public:
    void ProcessFileList(const QStringList &files);
    void SearchFilesFindFile(const QString &name);
    bool SearchFilesProgress();
    bool FormKeyDown(QKeyEvent *event);
    bool FormCloseQuery();
    void FormClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormCreate();
    void buildControls();
    void setRunning(bool running);
    bool askAboutTilde();
    void escapePressed();
    void showResult();

    Folders m_folders;
    QButtonGroup *m_outputGroup = nullptr;
    BatchThread *m_batch = nullptr; // the run in progress
    QList<BatchSearchSkip> m_searchSkips;
    BatchReport m_report;
    int m_workers = 1;
    bool m_running = false;
    bool m_closeRequested = false;
};

} // namespace mf
