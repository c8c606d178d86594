/*
 * Builds the main window and joins its editor, message list, controllers and settings. A command
 * goes through runCommand() to dispatch(), which hands it to a controller or to a method here,
 * with ErrorBox::guard around the call. ApplicationEventsIdle() then works out again which
 * commands are enabled and what the status bar shows; editor signals and the controllers'
 * stateChanged lead there too. Settings are read during construction, but the stored placement and
 * editor properties wait for the first show. finishSettings() writes them at the end, and
 * writeSettingsNow() at a logout request.
 */
#include "main/MainWindow.h"

#include "about/AboutDialog.h"
#include "app/Version.h"
#include "batch/BatchWindow.h"
#include "common/AccessibleNames.h"
#include "common/DialogPopups.h"
#include "editor/CodeEditor.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "common/BusyCursor.h"
#include "main/CommandSet.h"
#include "main/CheckAsYouType.h"
#include "main/DiskChanges.h"
#include "main/Document.h"
#include "main/TidyController.h"
#include "common/Error.h"
#include "common/ErrorBox.h"
#include "common/Paths.h"
#include "search/SearchController.h"
#include "settings/EditorDisplayPage.h"
#include "settings/EditorPropertyApplier.h"
#include "settings/FormStorage.h"
#include "settings/LanguageFile.h"
#include "settings/MainSettings.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsLock.h"
#include "settings/EditorOptionsDialog.h"
#include "tidy/MessageFilterBar.h"
#include "tidy/MessageLine.h"
#include "tidy/MessageMuting.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyConfigLocator.h"
#include "tidy/TidyQuery.h"
#include "tidy/TidyRun.h"
#include "tidy/TidySettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace mf {

const QString MainWindow::VersionTextValue = QLatin1String(ProgramVersion);
const QString MainWindow::RecentFilesName = QStringLiteral("mf.ini");
const QString MainWindow::RecentFilesSection = QStringLiteral("MRUList");

namespace {

QString statusCaretText(int line, int column)
{
    if (line <= 0 || column <= 0)
        return {};
    return QString::asprintf(" %6d:%3d ", line, column);
}

} // namespace

MainWindow::MainWindow(const Folders &folders, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_folders(folders), m_appDir(folders.programFolder())
{
    // The name has to be set before FormStorage is made below, since objectName() is passed to it.
    setObjectName(QStringLiteral("frMain"));
    buildLayout();
    nameControlsByTheirLabels(this);
    // "storage.ini" is in memory before the start-up steps; it is applied at the first show.
    m_formStorage = std::make_unique<FormStorage>(m_folders.settingsFile(QLatin1String(FormStorage::FileName)),
                                                  objectName());
    m_formStorage->load();
    FormCreate(arguments);
    // A desktop logout may end the program without destroying the window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { writeSettingsNow(); });
    // The destructor calls finishSettings() as well; whichever comes first does the work, and the
    // other finds m_settingsFinished set.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { finishSettings(); });
}

MainWindow::~MainWindow()
{
    // The tidy run and the load are ended first, while the editor and the message list they work
    // on still exist. Cancelling the load also puts the earlier document back before the settings
    // are written.
    m_tidy->stopAndWait();
    m_documents->cancelLoading();
    finishSettings();
}

void MainWindow::setVisible(bool visible)
{
    // The first show puts the stored placement and editor properties in place before the window
    // appears. The flag is set ahead of restore(), so a nested show would not restore twice; it
    // also tells the storing code that the window now holds the user's values. An error is kept
    // until the window is up, so its box has a visible parent.
    if (visible && !m_formRestored) {
        m_formRestored = true;
        const QString error = m_formStorage->restore(*this, *m_editor);
        QMainWindow::setVisible(true);
        if (!error.isEmpty())
            ErrorBox::show(this, error);
        return;
    }
    QMainWindow::setVisible(visible);
}

// Runs once, however the program ends. After an agreed close, closeEvent() has already stored the
// placement and set m_formStored, so the values from that moment are kept and only the writing is
// left.
void MainWindow::finishSettings()
{
    if (m_settingsFinished)
        return;
    m_settingsFinished = true;
    FormDestroy();
    // A window that was never shown holds none of the stored properties:
    // storing it would put the defaults over the user's settings.
    if (!m_formStored && m_formRestored)
        m_formStorage->store(*this, *m_editor);
    writeFormStorage();
}

// Sets none of the finished flags, because the program may go on after a logout request; the
// normal end then stores and writes everything again with the newer values.
void MainWindow::writeSettingsNow()
{
    if (m_formRestored)
        m_formStorage->store(*this, *m_editor);
    saveRecentAndToolbar();
    writeFormStorage();
}

void MainWindow::writeFormStorage()
{
    // The guard matters here because the destructor reaches this code too, and an exception
    // leaving a destructor ends the program. The lock lasts until the write is done.
    ErrorBox::guard(this, [&] {
        const SettingsLock lock(m_folders);
        m_formStorage->write();
    });
}

// The order of the steps counts, because later parts are given earlier ones: the highlighters take
// the editor's font, the markers need the message list, and WindowParts needs the editor, the
// document, the list, the status panels and the commands before a controller can be made.
void MainWindow::buildLayout()
{
    setWindowTitle(QStringLiteral("Marrowfane"));
    setGeometry(369, 55, 676, 651);
    setAcceptDrops(false);

    m_commands = new CommandSet(this, [this](CommandId id) { runCommand(id); });
    m_toolbar = m_commands->toolbar();
    menuBar()->setNativeMenuBar(false);

    m_editor = new CodeEditor(this);
    m_document = new Document(*m_editor, this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setAccessibleName(tr("Page text"));
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { editMenu()->exec(m_editor->mapToGlobal(pos)); });

    createHighlighters();
    m_editor->setLexer(m_pageLexer);
    // The highlighters paint with the editor's font, and "None" with its text colour.
    connect(m_editor, &CodeEditor::lookChanged, this, [this] {
        // Each highlighter gets its own paper colour handed back, so just the font and the text
        // colour come from the editor.
        for (SchemeLexer *lexer : {m_htmlLexer, m_cssLexer, m_javaScriptLexer, m_pageLexer}) {
            lexer->setDefaultFont(m_editor->font());
            lexer->setEditorColours(m_editor->palette().color(QPalette::Text), lexer->defaultPaper());
        }
    });
    // The editor's initial properties; storage.ini changes them at the first show.
    EditorPropertyApplier::apply(*m_editor, EditorPropertyApplier::initialProperties());

    m_messagesPanel = new QWidget(this);
    m_messagesPanel->setObjectName(QStringLiteral("MessagesPanel"));
    auto *panelLayout = new QVBoxLayout(m_messagesPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // The heading: the caption, and the choice of the messages shown with their counts.
    auto *heading = new QWidget(m_messagesPanel);
    heading->setObjectName(QStringLiteral("MessagesHeading"));
    heading->setAutoFillBackground(true);
    heading->setBackgroundRole(QPalette::Mid);
    auto *headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(tr("Messages"), heading);
    caption->setObjectName(QStringLiteral("MessagesCaption"));
    caption->setContentsMargins(4, 2, 4, 2);
    m_messageList = new MessageList(m_messagesPanel);
    m_messageList->setAccessibleName(tr("Messages")); // the heading above it
    m_messageFilter = new MessageFilterBar(m_messageList, heading);
    // Stretch 1 gives the caption the spare width, which keeps the filter at the far end of the
    // heading.
    headingLayout->addWidget(caption, 1);
    headingLayout->addWidget(m_messageFilter);
    panelLayout->addWidget(heading);
    panelLayout->addWidget(m_messageList);
    setTabOrder(m_messageFilter->choices(), m_messageList);
    connect(m_messageList, &MessageList::entryClicked, this, [this] {
        ErrorBox::guard(this, [&] { VTmsgClick(); });
        ApplicationEventsIdle();
    });
    connect(m_messageList, &MessageList::hideKindRequested, this,
            [this](const QString &id) { ErrorBox::guard(this, [&] { hideMessageKind(id); }); });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(2);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_editor);
    m_splitter->addWidget(m_messagesPanel);
    // When the window grows, the extra height goes to the editor and the messages keep theirs.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({400, 136});
    setCentralWidget(m_splitter);

    // The widths are minimums: a longer text widens its panel.
    const int widths[3] = {70, 80, 100};
    for (int i = 0; i < 3; ++i) {
        // Panel 0 shows the caret position and panel 1 the modified mark, both filled by
        // ApplicationEventsIdle(). Panel 2 is handed to the controllers through WindowParts and is
        // not written here.
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        m_panels[i]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(m_panels[i]);
    }

    m_fileDialogs = std::make_unique<DocumentFileDialogs>(this);

    const WindowParts parts{*this, *m_editor, *m_document, *m_messageList, *m_panels[2], *m_commands};
    // The function that reports a tidy run tests m_tidy first, because the document controller is
    // made before the tidy controller and could ask too early.
    m_documents = new DocumentController(
        parts, {m_recentList, recentFiles(), *m_fileDialogs, *m_cssLexer, *m_javaScriptLexer,
                *m_pageLexer, [this] { return m_tidy && m_tidy->isRunning(); }, m_folders.workingFolder()});
    connect(m_documents, &DocumentController::stateChanged, this, &MainWindow::ApplicationEventsIdle);
    m_markers = new MessageMarkers(m_editor, m_messageList->messages());
    m_tidy = new TidyController(m_folders, parts);
    connect(m_tidy, &TidyController::stateChanged, this, &MainWindow::ApplicationEventsIdle);
    m_checkAsYouType = new CheckAsYouType(m_folders, parts, *m_tidy, *m_markers);
    // A check that is still waiting is dropped when a tidy run is about to start.
    connect(m_tidy, &TidyController::aboutToStart, m_checkAsYouType, &CheckAsYouType::cancel);
    connect(m_editor, &QsciScintilla::textChanged, m_checkAsYouType, &CheckAsYouType::textChanged);
    // Text that arrives by loading has its own signal, so the check listens to both.
    connect(m_editor, &CodeEditor::textLoaded, m_checkAsYouType, &CheckAsYouType::textChanged);
    connect(m_tidy, &TidyController::finished, this, [this] {
        m_markers->show();
        m_documents->refreshRecentMenu();
        ApplicationEventsIdle();
    });
    connect(m_editor, &CodeEditor::filesDropped, this, [this](const QStringList &files) {
        ErrorBox::guard(this, [&] { m_documents->EditorDropFiles(files); });
    });
    connect(m_editor, &QsciScintilla::textChanged, this, &MainWindow::ApplicationEventsIdle);
    connect(m_editor, &QsciScintilla::cursorPositionChanged, this, &MainWindow::ApplicationEventsIdle);
    connect(m_editor, &CodeEditor::documentModifiedChanged, this, &MainWindow::ApplicationEventsIdle);
    // Queued, so the rules are worked out after the editor has finished handling what the user did
    // and control is back in the event loop.
    connect(m_editor, &CodeEditor::userActed, this, &MainWindow::ApplicationEventsIdle, Qt::QueuedConnection);
    // The Wordwrap item shows the editor's wrap, however it was changed.
    QAction *wrapItem = m_commands->item(CommandId::Wordwrap1);
    wrapItem->setChecked(m_editor->wrapMode() != QsciScintilla::WrapNone);
    connect(m_editor, &CodeEditor::wrapChanged, wrapItem, &QAction::setChecked);
    // Collects the shortcuts of the actions the window has at this point. A command added to the
    // window later would not be among the editor's reserved keys.
    QList<QKeySequence> reserved;
    for (QAction *command : actions())
        reserved += command->shortcuts();
    m_editor->setReservedKeys(reserved);
    createSearch();
    m_editor->setFocus();
}

// All four highlighters are given the same LanguageSet, so a language changed through the options
// dialog is changed for each of them. The editor must exist already, as its font is taken here.
void MainWindow::createHighlighters()
{
    m_languages = new LanguageSet(this);
    m_htmlLexer = new SchemeLexer(SchemeLexer::Html, m_languages, this);
    m_cssLexer = new SchemeLexer(SchemeLexer::Css, m_languages, this);
    m_javaScriptLexer = new SchemeLexer(SchemeLexer::JavaScript, m_languages, this);
    m_pageLexer = new SchemeLexer(SchemeLexer::Multi, m_languages, this);
    for (SchemeLexer *lexer : {m_htmlLexer, m_cssLexer, m_javaScriptLexer, m_pageLexer})
        lexer->setDefaultFont(m_editor->font());
}

void MainWindow::loadHighlighterSettings()
{
    // Reading asks languageFileToRead() for the path, while SynEditOptionsDialog1SetHighlighter()
    // saves to settingsFile(), so the two need not be the same file.
    for (Language *language : {m_languages->css(), m_languages->html(), m_languages->javaScript()})
        LoadHighlighterSettings(*language, m_folders.languageFileToRead(language->name()));
}

void MainWindow::createSearch()
{
    m_search = new SearchController(this, m_editor);
}

void MainWindow::searchRules()
{
    // Editor signals are connected before createSearch() runs, so the rules can be asked for while
    // there is no search controller yet.
    if (!m_search)
        return;
    m_commands->command(CommandId::Find1)->setEnabled(m_search->Find1Enabled());
    m_commands->command(CommandId::Replace1)->setEnabled(m_search->Replace1Enabled());
}

QMenu *MainWindow::editMenu() const
{
    return m_commands->menu(QStringLiteral("mnEdit"));
}

void MainWindow::FormCreate(const QStringList &arguments)
{
    // One guard covers all the steps, so the first failure skips those after it; the menu and the
    // rules below are brought up to date either way. The recent list and the highlighter settings
    // are read before the document, because opening one works with both.
    ErrorBox::guard(this, [&] {
        m_versionText = VersionTextValue;
        recentFiles().load(m_recentList);
        m_editor->setDocumentModified(false);
        ReadMainSettings();
        loadHighlighterSettings();
        // Just the first argument is opened. openDocumentWindows() makes a separate window for
        // each further document.
        if (!arguments.isEmpty()) {
            // A missing file is a new document of that name; one that can't be
            // read as a document (a folder, a FIFO, a device) is refused with the reason.
            const QString path = absoluteCommandLinePath(arguments.first());
            if (QFileInfo::exists(path))
                LoadDocument(path);
            else
                m_documents->newDocumentNamed(path);
        }
    });
    m_documents->refreshRecentMenu();
    ApplicationEventsIdle();
}

void MainWindow::FormDestroy()
{
    // Keeps the recent list and the toolbar setting from being saved again by a second call.
    if (m_destroyed)
        return;
    m_destroyed = true;
    saveRecentAndToolbar();
}

void MainWindow::saveRecentAndToolbar()
{
    // A failing recent list leaves the toolbar setting unsaved on this exit.
    // Other windows' recent files stay: the list is merged, not written over.
    ErrorBox::guard(this, [&] {
        recentFiles().store(m_recentList);
        const SettingsLock lock(m_folders);
        WriteMainSettings();
    });
}

void MainWindow::ReadMainSettings()
{
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function that reads the file.
    const bool shown = mf::ReadMainSettings(m_folders.settingsFile(MainSettings::FileName));
    m_toolbar->setVisible(shown);
    m_commands->item(CommandId::mnToolbar)->setChecked(shown);
    const QString path = m_folders.settingsFile(MainSettings::FileName);
    const bool checking = readMainSwitch(path, QLatin1String(MainSettings::CheckAsYouTypeKey));
    m_commands->item(CommandId::CheckAsYouType1)->setChecked(checking);
    m_checkAsYouType->setEnabled(checking);
    m_tidy->setShowChanges(readMainSwitch(path, QLatin1String(MainSettings::ShowChangesKey)));
    m_commands->item(CommandId::ShowChanges1)->setChecked(m_tidy->showsChanges());
}

void MainWindow::WriteMainSettings()
{
    const QString path = m_folders.settingsFile(MainSettings::FileName);
    // isHidden() tells whether the toolbar itself was switched off. isVisible() would also be
    // false when merely the window is hidden, as it is after a close, and the toolbar would then
    // be stored as off.
    mf::WriteMainSettings(path, !m_toolbar->isHidden());
    writeMainSwitch(path, QLatin1String(MainSettings::CheckAsYouTypeKey), m_checkAsYouType->isEnabled());
    writeMainSwitch(path, QLatin1String(MainSettings::ShowChangesKey), m_tidy->showsChanges());
}

bool MainWindow::FormClose()
{
    // Starts as false so that a save that throws during the question keeps the window open, with
    // the unsaved text still in it.
    bool mayClose = false;
    ErrorBox::guard(this, [&] { mayClose = m_documents->closeQuery(); });
    return mayClose;
}

// The tidy run and the waiting check are ended before the save question, so neither can change the
// text or the messages while the user decides. If the user cancels, the window stays open but the
// stopped run is not started again.
void MainWindow::closeEvent(QCloseEvent *event)
{
    m_tidy->stopAndWait(); // a run going is stopped first
    m_checkAsYouType->cancel();
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // The close is agreed: the placement and editor properties go into the memory copy.
    if (m_formRestored) {
        // Storing now catches the placement while the window is still on screen. m_formStored then
        // stops finishSettings() from storing again later; the file itself is written there.
        m_formStorage->store(*this, *m_editor);
        m_formStored = true;
    }
    event->accept();
}

void MainWindow::runCommand(CommandId id)
{
    // The rules are applied after a failed command too, since it may have changed part of the
    // state before it threw.
    ErrorBox::guard(this, [&] { dispatch(id); });
    ApplicationEventsIdle();
}

void MainWindow::dispatch(CommandId id)
{
    // While tidy runs, nothing may change or replace the document; while a
    // page is loaded, nothing that needs all of its text.
    if (m_tidy->isRunning() && !CommandTable::leavesDocumentAlone(id))
        return;
    if (m_documents->isLoading() && !CommandTable::runsDuringLoad(id))
        return;
    // No default: a command without a handler does not compile.
    switch (id) {
    case CommandId::FileOpen: m_documents->FileOpenExecute(); return;
    case CommandId::RunTidy1: RunTidy1Execute(); return;
    case CommandId::CheckTidy1: m_tidy->check(); return;
    case CommandId::acBatch: acBatchExecute(); return;
    case CommandId::FileSave: m_documents->btSaveClick(); return;
    case CommandId::FileSaveAs: m_documents->FileSaveAsExecute(); return;
    case CommandId::Close1: Close1Run(); return;
    case CommandId::FileExit: FileExitExecute(); return;
    case CommandId::EditUndo1: EditUndo1Execute(); return;
    case CommandId::EditCut1: EditCut1Execute(); return;
    case CommandId::EditCopy1: EditCopy1Execute(); return;
    case CommandId::EditPaste1: EditPaste1Execute(); return;
    case CommandId::EditSelectAll1: EditSelectAll1Execute(); return;
    case CommandId::Wordwrap1: Wordwrap1Execute(); return;
    case CommandId::Find1:
    case CommandId::Replace1:
        // Find and Replace check their rule again just before they run.
        searchRules();
        if (!m_commands->command(id)->isEnabled())
            return;
        if (id == CommandId::Find1)
            m_search->Find1Execute();
        else
            m_search->Replace1Execute();
        return;
    case CommandId::FindNext1: m_search->FindNext1Execute(); return;
    case CommandId::FindPrev1: m_search->FindPrev1Execute(); return;
    case CommandId::ViewInBrowser1: m_documents->ViewInBrowser1Execute(); return;
    case CommandId::mnEdOptions: mnEdOptionsClick(); return;
    case CommandId::TidySettings: showTidySettings(); return;
    case CommandId::mnToolbar: mnToolbarClick(); return;
    case CommandId::CheckAsYouType1:
        // The check-as-you-type object holds the setting, and the tick is set from what it
        // reports, so the two agree. ShowChanges1 below works the same way with the tidy
        // controller.
        m_checkAsYouType->setEnabled(!m_checkAsYouType->isEnabled());
        m_commands->item(CommandId::CheckAsYouType1)->setChecked(m_checkAsYouType->isEnabled());
        return;
    case CommandId::ShowChanges1:
        m_tidy->setShowChanges(!m_tidy->showsChanges());
        m_commands->item(CommandId::ShowChanges1)->setChecked(m_tidy->showsChanges());
        return;
    case CommandId::TBXItem1: TBXItem1Click(); return;
    case CommandId::NextMessage1: goToMessage(true); return;
    case CommandId::PrevMessage1: goToMessage(false); return;
    // CommandTable::leavesDocumentAlone() has to admit this command, or the test at the top would
    // drop it during the very run it is meant to stop.
    case CommandId::StopTidy1: m_tidy->stop(); return;
    }
}

void MainWindow::Close1Run()
{
    Close1Update(); // the command's own rule is checked again just before it runs
    if (m_commands->command(CommandId::Close1)->isEnabled())
        m_documents->Close1Execute();
}

// Goes through closeEvent(), so Exit asks about unsaved changes just as the window's close button
// does.
void MainWindow::FileExitExecute() { close(); }
void MainWindow::EditUndo1Execute() { m_editor->undo(); }
void MainWindow::EditCut1Execute() { m_editor->cut(); }
void MainWindow::EditCopy1Execute() { m_editor->copy(); }
void MainWindow::EditPaste1Execute() { m_editor->paste(); }
void MainWindow::EditSelectAll1Execute() { m_editor->selectAll(true); }

void MainWindow::RunTidy1Execute()
{
    m_tidy->RunTidy1Execute();
}

void MainWindow::goToMessage(bool forward)
{
    // Only the messages the filter shows are stepped through.
    const int row = m_markers->nextRow(m_messageList->focusedRow(), forward,
                                       [this](int r) { return !m_messageList->isRowHidden(r, QModelIndex()); });
    // A negative row means there is no shown message to step to, so the caret and the selection
    // stay where they are.
    if (row < 0)
        return;
    const QModelIndex index = m_messageList->messages()->index(row);
    // The row must be made current before VTmsgClick() is called, because that method takes its
    // message from the list's focused row.
    m_messageList->setCurrentIndex(index);
    m_messageList->scrollTo(index);
    VTmsgClick();
}

void MainWindow::Wordwrap1Execute()
{
    // Any wrap mode other than none is switched off, and none becomes word wrap. The menu tick is
    // not set here: it follows the editor's wrapChanged signal.
    m_editor->setWrapMode(m_editor->wrapMode() == QsciScintilla::WrapNone ? QsciScintilla::WrapWord
                                                                      : QsciScintilla::WrapNone);
}

void MainWindow::mnToolbarClick()
{
    const bool show = m_toolbar->isHidden();
    m_toolbar->setVisible(show);
    m_commands->item(CommandId::mnToolbar)->setChecked(show);
}

void MainWindow::TBXItem1Click()
{
    AboutDialog about(m_appDir, m_versionText, this);
    about.exec();
}

void MainWindow::acBatchExecute()
{
    // A fresh window for every use, so nothing of one use carries over to the next.
    BatchWindow batch(m_folders, this);
    batch.exec();
}

EditorOptionsDialog *MainWindow::optionsDialog()
{
    // Built at the first use and then kept, with the functions through which it reaches the
    // window's languages.
    if (!SynEditOptionsDialog1)
        createOptionsDialog();
    return SynEditOptionsDialog1;
}

void MainWindow::createOptionsDialog()
{
    SynEditOptionsDialog1 = new EditorOptionsDialog(this);
    SynEditOptionsDialog1->setObjectName(QStringLiteral("SynEditOptionsDialog1"));
    SynEditOptionsDialog1->OnGetHighlighterCount = [] { return int(LanguageSet::Count); };
    // The dialog gets a read-only pointer to the language in use. Its edits come back as working
    // copies, which mnEdOptionsClick() applies after the dialog is accepted.
    SynEditOptionsDialog1->OnGetHighlighter = [this](int index) -> const Language * {
        return m_languages->language(index);
    };
}

void MainWindow::mnEdOptionsClick()
{
    // The dialog works on this copy of the editor's properties, so a cancelled dialog leaves the
    // editor and the languages as they were.
    EditorProperties carrier = readEditorProperties();
    if (!optionsDialog()->Execute(carrier))
        return;
    applyEditorProperties(carrier);
    // Every language is applied and written even when an earlier file fails;
    // the failures are reported together, once.
    QStringList failures;
    for (int index = 0; index < SynEditOptionsDialog1->workingCopyCount(); ++index) {
        // An index without a working copy has nothing to apply and is passed over.
        if (const Language *copy = SynEditOptionsDialog1->workingCopy(index)) {
            try {
                SynEditOptionsDialog1SetHighlighter(index, *copy);
            } catch (const std::exception &failure) {
                failures << QString::fromUtf8(failure.what());
            }
        }
    }
    failures.removeDuplicates(); // a settings folder that can't be made fails every file alike
    if (!failures.isEmpty())
        ErrorBox::show(this, failures.join(QLatin1Char('\n')));
}

void MainWindow::showTidySettings()
{
    // The dialog is prepared inside the guard but run outside it. The busy pointer belongs to the
    // guarded part, so it is gone by the time the dialog opens, and a failure while tidy is asked
    // for its options leaves no dialog to run.
    std::unique_ptr<TidySettingsDialog> dialog;
    const bool ready = ErrorBox::guard(this, [&] {
        const BusyCursor busy;
        const QString work = m_folders.ensureWorkingFolder();
        const QString program = tidyProgram(m_folders.programFolder());
        // The configuration in force for the document: its site's .tidyrc, else the user's default.tidy.
        const EditableTidyConfig target = TidyConfigLocator(m_folders).editableConfigFor(m_document->path());
        TidyConfigEdit edit(TidyOptionCatalog::parse(TidyQuery(program, work).xmlConfig()), target.path,
                            target.templatePath);
        dialog = std::make_unique<TidySettingsDialog>(std::move(edit), program, work, this);
    });
    if (ready)
        dialog->exec();
}

EditorProperties MainWindow::readEditorProperties() const
{
    return EditorPropertyApplier::read(*m_editor);
}

void MainWindow::applyEditorProperties(const EditorProperties &properties)
{
    // The highlighters follow the editor's font (see the font-change hook).
    EditorPropertyApplier::apply(*m_editor, properties);
}

void MainWindow::SynEditOptionsDialog1SetHighlighter(int index, const Language &copy)
{
    // An index with no language behind it is ignored, and no file is written for it.
    Language *language = m_languages->language(index);
    if (!language)
        return;
    // The language in use is changed before the file is written, so the new colours hold for this
    // session even when the save throws. The caller collects that failure and goes on with the
    // next language.
    language->assignFrom(copy);
    const QString path = m_folders.settingsFile(copy.name() + QLatin1String(".ini"));
    const SettingsLock lock(m_folders);
    // The failure names the file and the system's reason.
    SaveHighlighterSettings(copy, path);
}

void MainWindow::VTmsgClick()
{
    // The messages are about the text before the page being loaded.
    if (m_documents->isLoading())
        return;
    // Working from the focused row lets a mouse click and goToMessage() share this code. Without a
    // focused row there is nothing to jump to.
    const int row = m_messageList->focusedRow();
    if (row < 0)
        return;
    const TidyMessage &entry = m_messageList->messages()->entry(row);
    // A summary or an all-is-well entry is not about a place in the text.
    if (entry.Kind == mkErrorSummary || entry.Kind == mkOk)
        return;
    // The entry's marker follows its line through edits.
    int line = m_markers->lineOf(row);
    // Zero or less means the entry has no marker to go by, so the line number is read from the
    // message text instead. That number is the one from the time of the run and does not follow
    // later edits.
    if (line <= 0) {
        try {
            line = messageLineNumber(entry.Text);
        } catch (const Error &) {
            return; // an entry that names no line has nowhere to go
        }
    }
    m_editor->setTopLine(line - 5);
    m_editor->moveCaretToLine(line);
    m_editor->setActiveLineColor(QToolTip::palette().color(QPalette::ToolTipBase));
    // Puts the keyboard in the editor, so the user can type at the line at once.
    m_editor->setFocus();
}

void MainWindow::hideMessageKind(const QString &id)
{
    // hide() returns the file it changed, and the note names that file so the user can find the
    // entry again. The messages already listed are left alone.
    const QString changed = MessageMuting::hide(m_folders, m_document->path(), id);
    // Both values are filled in by one arg() call, so a percent sign with a digit inside the first
    // is not taken for a place to fill.
    m_documents->diskChanges()->showNote(tr("%1 is hidden from the next run (\"mute\" in %2)").arg(id, changed));
}

// A document without a file name leaves Close grey, unless a load is going on that it can end.
void MainWindow::Close1Update()
{
    // Close also ends a load going on.
    m_commands->command(CommandId::Close1)->setEnabled(!m_document->path().isEmpty()
                                                       || (m_documents && m_documents->isLoading()));
}

// The steps build on each other: the hold of a finished load is released first, then the general
// rules run, then tidy's rules, which may overrule them, and last the hold of a load still going
// on. It is called very often, from caret moves to finished runs, so each step must be harmless
// when repeated.
void MainWindow::ApplicationEventsIdle()
{
    const bool loading = m_documents && m_documents->isLoading();
    // With no hold in place this does nothing, so it needs no record of whether a load has just
    // ended.
    if (!loading)
        m_loadHold.release(*m_commands);
    const bool modified = m_editor->isDocumentModified();
    const bool hasText = !m_editor->isTextEmpty();
    // Save depends on the modified flag alone, so a text the user has emptied can still be saved,
    // while the commands below need some text.
    m_commands->setItemEnabled(CommandId::FileSave, modified);
    for (CommandId id : {CommandId::RunTidy1, CommandId::CheckTidy1, CommandId::FileSaveAs, CommandId::ViewInBrowser1, CommandId::Wordwrap1,
                         CommandId::EditSelectAll1})
        m_commands->setItemEnabled(id, hasText);
    Close1Update();
    searchRules();
    if (m_tidy)
        m_tidy->applyRules(*m_commands);
    // Scintilla knows at once whether there is a step to undo; during a run
    // the tidy rules keep Undo grey.
    if (!m_tidy || !m_tidy->isRunning())
        m_commands->setItemEnabled(CommandId::EditUndo1, m_editor->isUndoAvailable());
    // Has to come after every rule above, since those have just enabled items again without regard
    // to the load. The states noted at the first hold are kept through the repeated ones.
    if (loading)
        m_loadHold.hold(*m_commands, &CommandTable::runsDuringLoad);

    // status bar
    if (!hasText) {
        // An empty text shows neither a position nor the modified mark. The third panel is left as
        // it is, because the controllers write to it.
        m_panels[0]->clear();
        m_panels[1]->clear();
        return;
    }
    m_panels[0]->setText(statusCaretText(m_editor->caretLine(), m_editor->caretColumn()));
    m_panels[1]->setText(modified ? tr("Modified") : QString());
}

} // namespace mf
