/*
 * Builds the main window and carries out its commands, with the editor above, the message list
 * below and three status panels. The constructor creates the widgets first, then loads the
 * highlighter settings and a file named on the command line. Commands arrive by name in
 * runCommand(), which runs the handler under the error guard and then has ApplicationEventsIdle()
 * recompute the enabled states and the first two panels. The file routines share CurrentFileName,
 * which is empty while no document is open, and the editor's modified flag. Loading, closing and
 * saving under a new name each update both, along with the window title.
 */
#include "main/TfrMain.h"

#include "about/TfrmAbout.h"
#include "batch/TfrmBatch.h"
#include "editor/CodeEditor.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "common/BusyCursor.h"
#include "main/CommandSet.h"
#include "common/Error.h"
#include "common/ErrorBox.h"
#include "common/Paths.h"
#include "search/SearchController.h"
#include "settings/LanguageFile.h"
#include "tidy/MessageLine.h"
#include "tidy/MessageList.h"
#include "tidy/TidyRun.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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

const QString TfrMain::VersionTextValue = QStringLiteral("2.2.0.10");

namespace {

// The tidy run's view of the main window.
class MainTidyView : public TidyView
{
public:
    // Holds the window by reference and borrows the label. RunTidy1Execute() makes the view on the
    // stack for a single run, so it must not be kept beyond that.
    MainTidyView(TfrMain &window, QLabel *status) : m_window(window), m_status(status) {}
    void clearMessages() override { m_window.VTmsg->messages()->clear(); }
    void addMessages(const TMsgList &entries) override { m_window.VTmsg->messages()->append(entries); }
    void setTidyStatus(const QString &text) override { m_status->setText(text); }
    void replaceText(const QString &path) override { m_window.Editor->replaceTextFromFile(path); }
    void setModified() override { m_window.Editor->setDocumentModified(true); }
    // Qt keeps override cursors on a stack, so each call with true needs exactly one later call
    // with false. An unmatched one would leave the wait cursor on over the whole application.
    void setBusy(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    TfrMain &m_window;
    QLabel *m_status;
};

QString statusCaretText(int line, int column)
{
    if (line <= 0 || column <= 0)
        return {};
    return QString::asprintf(" %6d:%3d ", line, column);
}

} // namespace

TfrMain::TfrMain(const QString &appDir, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), AppDir(appDir)
{
    setObjectName(QStringLiteral("frMain"));
    // Must come before FormCreate(), which already uses the editor, the toolbar and the command
    // set made here.
    buildLayout();
    FormCreate(arguments);
}

TfrMain::~TfrMain()
{
    FormDestroy();
}

void TfrMain::buildLayout()
{
    setWindowTitle(QStringLiteral("Marrowfane"));
    setGeometry(369, 55, 676, 651);
    setAcceptDrops(false);

    // Made before the other parts because the toolbar, the Edit menu and the search rules are all
    // reached through it. Its callback sends each command to runCommand(), so menu items and
    // buttons share one error guard and one refresh of the states.
    m_commands = new CommandSet(this, [this](const QString &name) { runCommand(name); });
    Toolbar1 = m_commands->toolbar();
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a global
    // bar.
    menuBar()->setNativeMenuBar(false);

    Editor = new CodeEditor(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    Editor->setFont(font);
    Editor->setMarginType(0, QsciScintilla::NumberMargin);
    Editor->setMarginLineNumbers(0, true);
    Editor->setMarginWidth(0, 20);
    QFont gutterFont(QStringLiteral("Courier New"));
    gutterFont.setStyleHint(QFont::Monospace);
    gutterFont.setPixelSize(11);
    Editor->setMarginsFont(gutterFont);
    Editor->setAutoIndent(true);
    Editor->setIndentationsUseTabs(false);
    Editor->setTabWidth(8);
    // Qt emits customContextMenuRequested only under this policy. The Edit menu then takes the
    // place of the editor's own context menu.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { editMenu()->exec(Editor->mapToGlobal(pos)); });

    // The lexers take the editor's font as their default, so the font has to be set before this
    // call.
    createHighlighters();
    Editor->setLexer(SynMultiSyn1);

    MessagesPanel = new QWidget(this);
    MessagesPanel->setObjectName(QStringLiteral("MessagesPanel"));
    auto *panelLayout = new QVBoxLayout(MessagesPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("Messages"), MessagesPanel);
    caption->setObjectName(QStringLiteral("MessagesCaption"));
    caption->setContentsMargins(4, 2, 4, 2);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Mid);
    VTmsg = new MessageList(MessagesPanel);
    panelLayout->addWidget(caption);
    panelLayout->addWidget(VTmsg);
    // A click on a message goes through runCommand() like a menu command, which gives it the same
    // error guard and state refresh.
    connect(VTmsg, &MessageList::entryClicked, this, [this] { runCommand(QStringLiteral("VTmsgClick")); });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(2);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(Editor);
    m_splitter->addWidget(MessagesPanel);
    // When the window grows, the editor takes the extra height and the message panel keeps its
    // own.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({400, 136});
    setCentralWidget(m_splitter);

    // Panel 0 shows the caret position, panel 1 the modified mark and panel 2 the status of the
    // tidy run.
    const int widths[3] = {70, 80, 100};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(m_panels[i]);
    }

    OpenDialog = new QFileDialog(this, QStringLiteral("Open"));
    OpenDialog->setObjectName(QStringLiteral("FileOpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setNameFilters({QStringLiteral("HTML files (*.html, *.htm) (*.htm*)"),
                                QStringLiteral("All files (*.*) (*)")});
    SaveAsDialog = new QFileDialog(this, QStringLiteral("Save As"));
    SaveAsDialog->setObjectName(QStringLiteral("FileSaveAsDialog"));
    SaveAsDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveAsDialog->setFileMode(QFileDialog::AnyFile);
    // FileSaveAsAccept() asks about overwriting itself. With the dialog's own question left on,
    // the user would be asked twice.
    SaveAsDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    SaveAsDialog->setDefaultSuffix(QString());
    SaveAsDialog->setNameFilters({QStringLiteral("HTML file (*.htm*)"), QStringLiteral("All files (*.*) (*)")});

    // A drop does not pass through runCommand(), so it brings its own error guard.
    connect(Editor, &CodeEditor::filesDropped, this, [this](const QStringList &files) {
        ErrorBox::guard(this, [&] { EditorDropFiles(files); });
    });
    connect(Editor, &QsciScintilla::textChanged, this, &TfrMain::ApplicationEventsIdle);
    connect(Editor, &QsciScintilla::cursorPositionChanged, this, &TfrMain::ApplicationEventsIdle);
    connect(Editor, &CodeEditor::documentModifiedChanged, this, &TfrMain::ApplicationEventsIdle);
    // Queued, unlike the three connections above, so the refresh runs from the event loop once the
    // code that emitted the signal has returned.
    connect(Editor, &CodeEditor::userActed, this, &TfrMain::ApplicationEventsIdle, Qt::QueuedConnection);
    // actions() lists only what has been added to the window so far, so this must stay after the
    // creation of the command set. A command added later would not be among the reserved keys.
    QList<QKeySequence> reserved;
    for (QAction *command : actions())
        reserved += command->shortcuts();
    Editor->setReservedKeys(reserved);
    createSearch();
    Editor->setFocus();
}

void TfrMain::createHighlighters()
{
    // All four lexers are built on this one set, which is also what loadHighlighterSettings()
    // fills. The Multi lexer therefore has no settings file of its own.
    m_languages = new LanguageSet(this);
    SynHTMLSyn1 = new SchemeLexer(SchemeLexer::Html, m_languages, this);
    SynCssSyn1 = new SchemeLexer(SchemeLexer::Css, m_languages, this);
    SynJScriptSyn1 = new SchemeLexer(SchemeLexer::JavaScript, m_languages, this);
    SynMultiSyn1 = new SchemeLexer(SchemeLexer::Multi, m_languages, this);
    for (SchemeLexer *lexer : {SynHTMLSyn1, SynCssSyn1, SynJScriptSyn1, SynMultiSyn1})
        lexer->setDefaultFont(Editor->font());
}

// Reads one file per language from the program folder, named after the language itself: with
// AppDir "/opt/mf", a language named "X" is read from "/opt/mf/X.ini".
void TfrMain::loadHighlighterSettings()
{
    for (Language *language : {m_languages->css(), m_languages->html(), m_languages->javaScript()})
        LoadHighlighterSettings(*language, AppDir + QLatin1Char('/') + language->name() + QLatin1String(".ini"));
}

void TfrMain::createSearch()
{
    m_search = new SearchController(this, Editor);
}

// Receives each name for which runCommand() has no handler. A name that matches none of the four
// below does nothing.
void TfrMain::searchCommand(const QString &name)
{
    // Find and Replace check their rule again just before they run.
    searchRules();
    if (name == QLatin1String("Find1")) {
        if (m_commands->command(name)->isEnabled())
            m_search->Find1Execute();
    } else if (name == QLatin1String("Replace1")) {
        if (m_commands->command(name)->isEnabled())
            m_search->Replace1Execute();
    } else if (name == QLatin1String("FindNext1")) {
        m_search->FindNext1Execute();
    } else if (name == QLatin1String("FindPrev1")) {
        m_search->FindPrev1Execute();
    }
}

void TfrMain::searchRules()
{
    // The editor's signals are connected before createSearch() runs, so a refresh can arrive while
    // there is no search controller yet.
    if (!m_search)
        return;
    m_commands->command(QStringLiteral("Find1"))->setEnabled(m_search->Find1Enabled());
    m_commands->command(QStringLiteral("Replace1"))->setEnabled(m_search->Replace1Enabled());
}

QMenu *TfrMain::editMenu() const
{
    return m_commands->menu(QStringLiteral("mnEdit"));
}

void TfrMain::FormCreate(const QStringList &arguments)
{
    ErrorBox::guard(this, [&] {
        VersionText = VersionTextValue;
        // recent-files list from mf.ini: read by the settings store
        Editor->setDocumentModified(false);
        // toolbar setting: read by the settings store
        loadHighlighterSettings();
        if (!arguments.isEmpty()) {
            const QString path = absoluteCommandLinePath(arguments.first());
            // A first argument that names no existing file, a folder included, is passed over
            // without a message and the window starts empty. Further arguments are not looked at.
            if (QFileInfo(path).isFile())
                LoadDocument(path);
        }
    });
    // Uses isHidden() because isVisible() stays false until the window itself is shown, even for a
    // toolbar that will appear with it. This and the two steps below stand outside the guarded
    // block, so a failure in there does not skip them.
    m_commands->item(QStringLiteral("mnToolbar"))->setChecked(!Toolbar1->isHidden());
    refreshRecentMenu();
    ApplicationEventsIdle();
}

void TfrMain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // recent-files list and toolbar setting are written by the settings store
}

// Returns whether the window may close. AskSaveChanges() reports no answer, so Yes and No both let
// the close go ahead; with unsaved changes the result is that of the guard.
bool TfrMain::FormClose()
{
    if (!CurrentFileName.isEmpty())
        deletePreviewBeside(CurrentFileName);
    if (Editor->isDocumentModified())
        return ErrorBox::guard(this, [&] { AskSaveChanges(CurrentFileName); });
    return true;
}

void TfrMain::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TfrMain::runCommand(const QString &name)
{
    using Handler = void (TfrMain::*)();
    // Static, so the table is built once, on the first command. QHash::value() returns a null
    // Handler for a name it doesn't hold, and that is what sends the search commands to the other
    // branch.
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("FileOpen"), &TfrMain::FileOpenExecute},
        {QStringLiteral("RunTidy1"), &TfrMain::RunTidy1Execute},
        {QStringLiteral("acBatch"), &TfrMain::acBatchExecute},
        {QStringLiteral("FileSave"), &TfrMain::btSaveClick},
        {QStringLiteral("FileSaveAs"), &TfrMain::FileSaveAsExecute},
        {QStringLiteral("Close1"), &TfrMain::Close1Run},
        {QStringLiteral("FileExit"), &TfrMain::FileExitExecute},
        {QStringLiteral("EditUndo1"), &TfrMain::EditUndo1Execute},
        {QStringLiteral("EditCut1"), &TfrMain::EditCut1Execute},
        {QStringLiteral("EditCopy1"), &TfrMain::EditCopy1Execute},
        {QStringLiteral("EditPaste1"), &TfrMain::EditPaste1Execute},
        {QStringLiteral("EditSelectAll1"), &TfrMain::EditSelectAll1Execute},
        {QStringLiteral("Wordwrap1"), &TfrMain::Wordwrap1Execute},
        {QStringLiteral("ViewInBrowser1"), &TfrMain::ViewInBrowser1Execute},
        {QStringLiteral("mnEdOptions"), &TfrMain::mnEdOptionsClick},
        {QStringLiteral("mnToolbar"), &TfrMain::mnToolbarClick},
        {QStringLiteral("TBXItem1"), &TfrMain::TBXItem1Click},
        {QStringLiteral("VTmsgClick"), &TfrMain::VTmsgClick},
    };
    ErrorBox::guard(this, [&] {
        if (const Handler handler = handlers.value(name))
            (this->*handler)();
        else
            searchCommand(name); // Find1, Replace1, FindNext1, FindPrev1
    });
    ApplicationEventsIdle();
}

void TfrMain::FileOpenExecute()
{
    if (OpenDialog->exec() == QDialog::Accepted && !OpenDialog->selectedFiles().isEmpty())
        FileOpenAccept(OpenDialog->selectedFiles().first());
}

void TfrMain::FileSaveAsExecute()
{
    if (SaveAsDialog->exec() == QDialog::Accepted && !SaveAsDialog->selectedFiles().isEmpty())
        FileSaveAsAccept(SaveAsDialog->selectedFiles().first());
}

void TfrMain::Close1Run()
{
    Close1Update(); // the command's own rule is checked again just before it runs
    if (m_commands->command(QStringLiteral("Close1"))->isEnabled())
        Close1Execute();
}

void TfrMain::FileExitExecute() { close(); }
void TfrMain::EditUndo1Execute() { Editor->undo(); }
void TfrMain::EditCut1Execute() { Editor->cut(); }
void TfrMain::EditCopy1Execute() { Editor->copy(); }
void TfrMain::EditPaste1Execute() { Editor->paste(); }
void TfrMain::EditSelectAll1Execute() { Editor->selectAll(true); }

void TfrMain::setCaptionFor(const QString &path)
{
    setWindowTitle(QStringLiteral("Marrowfane [") + fileNameOf(path) + QLatin1Char(']'));
}

// Refreshes the states at once because Close1 is enabled only while a path is set.
void TfrMain::setCurrentFileName(const QString &path)
{
    CurrentFileName = path;
    ApplicationEventsIdle();
}

// Removes the file that ViewInBrowser1Execute() writes for a modified document. Both get its path
// from previewPathFor() and must go on doing so, or previews would be left behind.
void TfrMain::deletePreviewBeside(const QString &documentPath)
{
    const QString preview = previewPathFor(documentPath);
    if (QFileInfo::exists(preview))
        QFile::remove(preview);
}

// Replaces the text without asking, so callers deal with unsaved changes first. The file is read
// before the path, the recent list and the title change, so if reading throws, these still
// describe the previous document.
void TfrMain::LoadDocument(const QString &path)
{
    VTmsg->messages()->clear();
    m_panels[2]->clear();
    // Takes back the line colour that VTmsgClick() may have set for a message of the previous
    // document.
    Editor->setActiveLineColor(QColor());
    // The names compared are in upper case: ".CSS" picks the CSS lexer and ".JS" the JavaScript
    // one. Any other extension, or none, gets the Multi lexer.
    const QString ext = upperExtensionOf(path);
    SchemeLexer *lexer = ext == QLatin1String(".CSS") ? SynCssSyn1
                         : ext == QLatin1String(".JS") ? SynJScriptSyn1
                                                       : SynMultiSyn1;
    {
        BusyCursor busy;
        Editor->loadFile(path, lexer);
    }
    // CurrentFileName is still the previous document here. After setCurrentFileName() below, this
    // would look for the new document's preview and leave the old one behind.
    if (!CurrentFileName.isEmpty())
        deletePreviewBeside(CurrentFileName);
    OpenDialog->setDirectory(folderOf(path));
    MRUList.add(path);
    refreshRecentMenu();
    setCurrentFileName(path);
    SaveAsDialog->setDirectory(folderOf(path));
    Editor->setDocumentModified(false);
    setCaptionFor(path);
}

// Saves on Yes only and returns nothing, so callers carry on after No just as after Yes. An
// exception from the save is what would stop them.
void TfrMain::AskSaveChanges(const QString &path)
{
    const auto answer = QMessageBox::question(this, QStringLiteral("Save file"),
                                              QStringLiteral("The file has been modified, do you want to save it?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        Editor->saveTo(path);
}

void TfrMain::FileOpenAccept(const QString &path)
{
    if (Editor->isDocumentModified())
        AskSaveChanges(CurrentFileName);
    LoadDocument(path);
}

void TfrMain::EditorDropFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    // Unlike the file manager's view of it, a drop must not throw away unsaved work.
    if (Editor->isDocumentModified())
        AskSaveChanges(CurrentFileName);
    // Only the first of several dropped files is opened.
    LoadDocument(files.first());
}

void TfrMain::MRUListClick(const QString &fileName)
{
    const int index = int(MRUList.items().indexOf(fileName));
    MRUList.moveToTop(index);
    refreshRecentMenu();
    if (QFileInfo(fileName).isFile()) {
        if (Editor->isDocumentModified())
            AskSaveChanges(CurrentFileName);
        LoadDocument(fileName);
        return;
    }
    // The missing file stays in the list until the user has closed this message, and is then taken
    // out of the list and the menu.
    QMessageBox::information(this, QStringLiteral("File does not exist"),
                             fileNameOf(fileName) + QStringLiteral(" does not exist in ") + folderOf(fileName));
    MRUList.remove(fileName);
    refreshRecentMenu();
}

// Rebuilds the whole menu from the list, so it has to be called after each change to MRUList. The
// numbers follow the list order and serve as access keys: a first entry "/w/a.html" reads "&1
// /w/a.html".
void TfrMain::refreshRecentMenu()
{
    QMenu *menu = m_commands->recentMenu();
    menu->clear();
    const QStringList &items = MRUList.items();
    for (int i = 0; i < items.size(); ++i) {
        const QString path = items.at(i);
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        // Captures the path rather than its position, because positions shift whenever an entry
        // moves to the top. These actions bypass runCommand(), hence the guard and the refresh of
        // their own.
        connect(action, &QAction::triggered, this, [this, path] {
            ErrorBox::guard(this, [&] { MRUListClick(path); });
            ApplicationEventsIdle();
        });
    }
    menu->setEnabled(!items.isEmpty());
}

void TfrMain::btSaveClick()
{
    BusyCursor busy;
    Editor->saveTo(CurrentFileName);
    // Reached only when saveTo() has returned, so an exception leaves the document marked as
    // modified.
    Editor->setDocumentModified(false);
}

void TfrMain::FileSaveAsAccept(const QString &path)
{
    // Any answer but Yes, closing the box included, leaves before the path, the file or the title
    // is touched.
    if (QFileInfo::exists(path)) {
        const auto answer = QMessageBox::question(this, QStringLiteral("File exists"),
                                                  QStringLiteral("The file exists, do you want to overwrite?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    setCurrentFileName(path);
    {
        BusyCursor busy;
        Editor->saveTo(CurrentFileName);
    }
    Editor->setDocumentModified(false);
    setCaptionFor(path);
}

void TfrMain::Close1Execute()
{
    m_panels[2]->clear();
    if (!CurrentFileName.isEmpty())
        deletePreviewBeside(CurrentFileName);
    // Has to come before the clear below, since saving writes what the editor holds.
    if (Editor->isDocumentModified())
        AskSaveChanges(CurrentFileName);
    Editor->clear();
    // Without this, Undo could bring the closed document's text back into the empty editor.
    Editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    VTmsg->messages()->clear();
    setCurrentFileName(QString());
    // Clearing the text is itself an edit, so the flag is reset after it.
    Editor->setDocumentModified(false);
    setWindowTitle(QStringLiteral("Marrowfane"));
    Editor->setActiveLineColor(QColor());
}

// Opens an unmodified document from its own file. A modified one is first written to the preview
// path, so the browser shows the editor's text while the document's file is left alone. Loading
// another document, closing this one or closing the window removes the preview.
void TfrMain::ViewInBrowser1Execute()
{
    QString target = CurrentFileName;
    if (Editor->isDocumentModified()) {
        target = previewPathFor(CurrentFileName);
        Editor->saveTo(target);
    }
    // fromLocalFile() turns a relative path into a relative URL, so the path is made absolute
    // first.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

void TfrMain::RunTidy1Execute()
{
    // The run reports through this view into the message list, the editor and panel 2.
    // ApplicationEventsIdle() leaves that panel alone, so the status stays until a document is
    // loaded or closed.
    MainTidyView view(*this, m_panels[2]);
    TidyRun(AppDir, view).TidyDocument(CurrentFileName);
}

void TfrMain::Wordwrap1Execute()
{
    // Switches between no wrapping and wrapping at words. Any mode other than WrapNone counts as
    // on and is turned off.
    Editor->setWrapMode(Editor->wrapMode() == QsciScintilla::WrapNone ? QsciScintilla::WrapWord
                                                                      : QsciScintilla::WrapNone);
}

void TfrMain::mnToolbarClick()
{
    // The toolbar and the check mark are both set from this one value, which keeps them in step.
    const bool show = Toolbar1->isHidden();
    Toolbar1->setVisible(show);
    m_commands->item(QStringLiteral("mnToolbar"))->setChecked(show);
}

void TfrMain::TBXItem1Click()
{
    TfrmAbout about(AppDir, VersionText, this);
    about.exec();
}

void TfrMain::acBatchExecute()
{
    // A fresh window for every use, so nothing of one use carries over to the next.
    TfrmBatch batch(AppDir, this);
    batch.exec();
}

void TfrMain::mnEdOptionsClick()
{
    // The editor options dialog is opened here.
}

// Jumps to the line a message names. Nothing happens without a focused row, or on an error summary
// or OK entry.
void TfrMain::VTmsgClick()
{
    const int row = VTmsg->focusedRow();
    if (row < 0)
        return;
    const TMsgData &entry = VTmsg->messages()->entry(row);
    if (entry.Kind == mkErrorSummary || entry.Kind == mkOk)
        return;
    const int line = messageLineNumber(entry.Text);
    Editor->setTopLine(line - 5);
    Editor->moveCaretToLine(line);
    // The tooltip background colour marks the line. Loading or closing a document takes it off
    // again.
    Editor->setActiveLineColor(QToolTip::palette().color(QPalette::ToolTipBase));
    Editor->setFocus();
}

void TfrMain::Close1Update()
{
    m_commands->command(QStringLiteral("Close1"))->setEnabled(!CurrentFileName.isEmpty());
}

// Runs after each command and on the editor's text, caret and modified signals. It must not change
// the text or the caret itself, as that would signal straight back into it.
void TfrMain::ApplicationEventsIdle()
{
    const bool modified = Editor->isDocumentModified();
    const bool hasText = !Editor->isTextEmpty();
    // Saving depends on the modified flag alone, so a document whose text was wholly deleted can
    // still be saved. The five commands below need text instead.
    m_commands->setItemEnabled(QStringLiteral("FileSave"), modified);
    for (const char *name : {"RunTidy1", "FileSaveAs", "ViewInBrowser1", "Wordwrap1", "EditSelectAll1"})
        m_commands->setItemEnabled(QLatin1String(name), hasText);
    Close1Update();
    searchRules();

    // status bar
    if (!hasText) {
        // An empty editor shows neither a position nor the modified mark, even when the flag is
        // set.
        m_panels[0]->clear();
        m_panels[1]->clear();
        return;
    }
    m_panels[0]->setText(statusCaretText(Editor->caretLine(), Editor->caretColumn()));
    m_panels[1]->setText(modified ? QStringLiteral("Modified") : QString());
}

} // namespace mf
