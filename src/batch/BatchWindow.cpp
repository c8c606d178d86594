#include "batch/BatchWindow.h"

#include "batch/BatchReportDialog.h"
#include "batch/BatchThread.h"
#include "batch/BatchTreeLock.h"
#include "batch/FolderEdit.h"
#include "common/AccessibleNames.h"
#include "common/Error.h"
#include "common/ErrorBox.h"
#include "common/WindowSize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace mf {

QString BatchWindow::tildeQuestion()
{
    return tr("There are files with prefix (~) in the folder,\nare you sure you want to continue?");
}

namespace {

// The window's size at the usual font.
constexpr QSize Designed(400, 330);

template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

BatchWindow::BatchWindow(const Folders &folders, QWidget *parent)
    : QDialog(parent), AppDir(folders.programFolder()), m_folders(folders),
      m_workers(qMax(1, QThread::idealThreadCount()))
{
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(tr("Marrowfane batch process"));
    // A small tool window whose only caption button closes it, above other windows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setModal(true);
    move(264, 54);
    buildControls();
    nameControlsByTheirLabels(this);
    fixSizeToContents(this, Designed);
    FormCreate();
}

void BatchWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A bigger desktop font, or another style, may need a bigger window.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && layout())
        fixSizeToContents(this, Designed);
}

BatchWindow::~BatchWindow() = default;

void BatchWindow::buildControls()
{
    // The settings in a sunken panel at the top; below it the buttons, the
    // progress bar and the result. Laid out, so the desktop's font fits.
    Bevel1 = named(new QFrame, "Bevel1");
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel3 = named(new QWidget, "Bevel3");
    Bevel3->setFixedHeight(6);

    Image1 = named(new QLabel, "Image1");
    Image1->setFixedSize(49, 49);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(48, 48));

    TBXLabel1 = named(new QLabel(tr("Select folder:")), "TBXLabel1");
    TBXLabel1->setFont(boldFont(font()));
    edRootFolder = named(new FolderEdit, "edRootFolder");
    edRootFolder->setDialogTitle(tr("Select root folder"));
    TBXLabel1->setBuddy(edRootFolder);

    rgOutputOptions = named(new QGroupBox(tr("Output options")), "rgOutputOptions");
    rgOutputOptions->setFont(boldFont(font()));
    auto *items = new QVBoxLayout(rgOutputOptions);
    rbOverwrite = new QRadioButton(tr("Overwrite original files"), rgOutputOptions);
    rbBackup = new QRadioButton(tr("Make backup copies of original ( prefix with ~)"), rgOutputOptions);
    m_outputGroup = new QButtonGroup(this);
    int id = 0;
    QFont itemFont = font();
    itemFont.setBold(false); // only the group's caption is bold
    for (QRadioButton *item : {rbOverwrite, rbBackup}) {
        item->setFont(itemFont);
        items->addWidget(item);
        m_outputGroup->addButton(item, id++);
    }
    rbOverwrite->setChecked(true);

    cbIterate = named(new QCheckBox(tr("Include subfolders")), "cbIterate");
    cbIterate->setFont(boldFont(font()));

    auto *panel = new QGridLayout(Bevel1);
    panel->setContentsMargins(18, 10, 28, 12);
    panel->setHorizontalSpacing(4);
    panel->setVerticalSpacing(8);
    panel->addWidget(Image1, 0, 0, Qt::AlignLeft);
    panel->addWidget(TBXLabel1, 1, 0);
    panel->addWidget(edRootFolder, 1, 1);
    panel->setColumnStretch(1, 1);
    panel->addWidget(rgOutputOptions, 2, 0, 1, 2);
    panel->addWidget(cbIterate, 3, 0, 1, 2);

    btRun = named(new QPushButton(tr("&Run batch")), "btRun");
    btAbort = named(new QPushButton(tr("Abort batch")), "btAbort");
    for (QPushButton *button : {btRun, btAbort}) {
        button->setFont(boldFont(font()));
        button->setMinimumWidth(97);
        // Neither button is the default: Enter is handled by the folder box.
        button->setAutoDefault(false);
    }
    btAbort->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    btAbort->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(btRun);
    buttons->addWidget(btAbort);
    buttons->addStretch(1);

    ProgressBar = named(new QProgressBar, "ProgressBar");
    ProgressBar->setAccessibleName(tr("Files processed"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setMinimumWidth(273);
    auto *progress = new QHBoxLayout;
    progress->addStretch(1);
    progress->addWidget(ProgressBar, 4);
    progress->addStretch(1);

    Label1 = named(new QLabel, "Label1");
    btShowReport = named(new QPushButton(tr("Show re&port")), "btShowReport");
    btShowReport->setAutoDefault(false);
    btShowReport->setEnabled(false);
    connect(btShowReport, &QPushButton::clicked, this, &BatchWindow::showReport);
    auto *result = new QHBoxLayout;
    result->setSpacing(8);
    result->addWidget(btShowReport);
    result->addWidget(Label1, 1, Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(0);
    column->addWidget(Bevel1);
    column->addWidget(Bevel3);
    column->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(12);
    column->addLayout(progress);
    column->addSpacing(4);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->addLayout(result);
    column->addLayout(bottom);

    // The browse button is reached with the mouse only; Tab goes from the
    // folder box straight to the output options.
    edRootFolder->browseButton()->setFocusPolicy(Qt::NoFocus);
    setTabOrder(edRootFolder->lineEdit(), rbOverwrite);
    setTabOrder(rbOverwrite, rbBackup);
    setTabOrder(rbBackup, cbIterate);
    setTabOrder(cbIterate, btAbort);
    setTabOrder(btAbort, btRun);
    setTabOrder(btRun, btShowReport);
    // Enter in the folder box runs the batch, as Alt+R does.
    connect(edRootFolder->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (btRun->isEnabled())
            btRun->click();
    });

    connect(btRun, &QPushButton::clicked, this, &BatchWindow::btRunClick);
    connect(btAbort, &QPushButton::clicked, this, &BatchWindow::btAbortClick);

    // The window sees key presses before its controls.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void BatchWindow::FormCreate()
{
    FoundFiles.clear();
    SearchFiles.onProgress = [this] { return SearchFilesProgress(); };
    SearchFiles.onFindFile = [this](const QString &name) { SearchFilesFindFile(name); };
    SearchFiles.onSkipFile = [this](const QString &path, const QString &reason) {
        m_searchSkips.append({int(FoundFiles.size()), path, reason});
    };
    // Each run makes its own private working folder, so nothing is made here.
}

int BatchWindow::outputOption() const
{
    return m_outputGroup->checkedId() == 1 ? 1 : 0;
}

void BatchWindow::setOutputOption(int index)
{
    (index == 1 ? rbBackup : rbOverwrite)->setChecked(true);
}

void BatchWindow::setRunning(bool running)
{
    m_running = running;
    // During a run only Abort can be used: the settings of the run in
    // progress stay as they are, and no dialog can hold the run up.
    const QList<QWidget *> settings = {edRootFolder, rgOutputOptions, cbIterate, btRun};
    for (QWidget *control : settings)
        control->setEnabled(!running);
    btAbort->setEnabled(running);
}

bool BatchWindow::askAboutTilde()
{
    QMessageBox box(QMessageBox::Warning, tr("Files with prefix exists"), tildeQuestion(),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void BatchWindow::btRunClick()
{
    if (m_running)
        return;
    ErrorBox::guard(this, [this] {
        AbortRequested = false;
        FoundFiles.clear();
        m_searchSkips.clear();
        SearchFiles.setIncludeSubfolders(cbIterate->isChecked());
        SearchFiles.setRootDirectory(edRootFolder->text());
        setRunning(true);
        // The last run's result and report go: they are not this run's.
        m_report = BatchReport();
        Label1->clear();
        btShowReport->setEnabled(false);
        // No other batch runs over the tree (nor over a folder inside it or
        // around it) from before the search until this run has ended.
        std::unique_ptr<BatchTreeLock> lock;
        // Without a folder there is nothing to search; ProcessFileList says so.
        if (!edRootFolder->text().isEmpty()) {
            lock = std::make_unique<BatchTreeLock>(edRootFolder->text(), m_folders.ensureWorkingFolder());
            if (!SearchFiles.search() && !SearchFiles.rootError().isEmpty())
                throw Error(tr("Cannot run the batch over \"%1\": %2")
                                .arg(edRootFolder->text(), SearchFiles.rootError()));
            const bool tilde = std::any_of(FoundFiles.cbegin(), FoundFiles.cend(), [](const QString &path) {
                return path.contains(QLatin1Char('~'));
            });
            if (tilde && !askAboutTilde())
                return;
        }
        ProcessFileList(FoundFiles);
    });
    setRunning(false);
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void BatchWindow::btAbortClick()
{
    AbortRequested = true;
    // The files being tidied are given up at once and left as they were.
    if (m_batch)
        m_batch->stop();
}

void BatchWindow::SearchFilesFindFile(const QString &name)
{
    FoundFiles.append(name);
    QCoreApplication::processEvents();
}

bool BatchWindow::SearchFilesProgress()
{
    return AbortRequested;
}

void BatchWindow::ProcessFileList(const QStringList &files)
{
    if (edRootFolder->text().isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("No folder specified"),
                        tr("Please select folder to run batch process."), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    ProgressBar->setRange(0, qMax(int(files.size()), 1));
    ProgressBar->setValue(0);
    Bevel1->setCursor(Qt::WaitCursor);
    // The files are tidied off this thread; the window goes on painting and
    // answering clicks (Abort above all) until the run has ended.
    BatchRun run(m_folders);
    BatchThread batch(run);
    m_batch = &batch;
    QEventLoop loop;
    connect(&batch, &BatchThread::fileDone, ProgressBar, &QProgressBar::setValue);
    connect(&batch, &BatchThread::finished, &loop, &QEventLoop::quit);
    batch.start(files, outputOption() == 1 ? BatchOutputOption::Backup : BatchOutputOption::Overwrite, m_workers);
    if (AbortRequested)
        batch.stop();
    loop.exec();
    m_batch = nullptr;
    ProgressBar->setValue(0);
    Bevel1->unsetCursor();
    if (!batch.errorText().isEmpty())
        throw Error(batch.errorText());
    m_report = batch.report().withSearchSkips(m_searchSkips);
    showResult();
}

void BatchWindow::showResult()
{
    QString text = tr("%n File(s) processed", nullptr, m_report.processed());
    if (const int skipped = m_report.skipped())
        text = tr("%1 (%2 skipped)").arg(text).arg(skipped);
    if (AbortRequested)
        text = tr("Aborted: %1").arg(text);
    Label1->setText(text);
    btShowReport->setEnabled(true);
}

void BatchWindow::showReport()
{
    BatchReportDialog dialog(m_report, this);
    dialog.exec();
}

bool BatchWindow::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F4 && mods == Qt::ControlModifier) {
        close();
        return true;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        escapePressed();
        return true;
    }
    return false;
}

void BatchWindow::escapePressed()
{
    if (!m_running) {
        close();
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Abort batch"),
                    tr("A batch run is going on. Abort it?"), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    // The run may have ended while the question was open: then there is nothing to abort.
    if (box.exec() == QMessageBox::Yes && m_running)
        btAbortClick();
}

void BatchWindow::FormCaptionButtonClick()
{
    close();
}

bool BatchWindow::FormCloseQuery()
{
    if (!m_running)
        return true;
    // Remembered and carried out when the run has ended.
    m_closeRequested = true;
    return false;
}

void BatchWindow::FormClose()
{
    FoundFiles.clear();
}

bool BatchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void BatchWindow::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void BatchWindow::reject()
{
    if (!FormCloseQuery())
        return;
    FormClose();
    QDialog::reject();
}

} // namespace mf
