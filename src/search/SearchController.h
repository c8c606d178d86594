#pragma once
#include "search/PlainSearchEngine.h"
#include "search/RegexSearchEngine.h"
#include "search/SearchOptions.h"
#include "search/SearchReplace.h"

#include <QMargins>
#include <QObject>

#include <memory>
#include <optional>

class QWidget;

namespace mf {

class CodeEditor;
class ConfirmReplaceDialog;

// The main window's search and replace: the dialogs, the searches they start,
// "Find next" / "Find prev", the replace question and when Find and Replace
// are available. Works on the window's editor with the remembered options.
class SearchController : public QObject
{
    Q_OBJECT
public:
    // Watches the editor for F3 with modifiers the commands do not take.
    SearchController(QWidget *window, CodeEditor *editor);
    ~SearchController() override;

    // The options and histories this window remembers.
    SearchOptions &options() { return m_options; }
    // The replace question being asked, or none (it lasts one search).
    ConfirmReplaceDialog *confirmDialog() const { return m_confirm.get(); }

    // Where the next search starts: false covers the whole scope, true starts
    // at the caret.
    bool NextSearchFromCaret = false;

    void Find1Execute() { RunSearchDialog(false); }
    void Replace1Execute() { RunSearchDialog(true); }
    void FindNext1Execute() { ExecuteSearch(false, false); }
    void FindPrev1Execute() { ExecuteSearch(false, true); }

    // Shows the search or replace dialog, remembers its choices and runs the
    // first search.
    void RunSearchDialog(bool replace);
    // One search or replace pass with the remembered options.
    void ExecuteSearch(bool replace, bool backwards);
    // The answer to the editor's question about one match.
    ReplaceAction EditorReplaceText(const ReplaceQuestion &question);

    bool Find1Enabled() const;
    bool Replace1Enabled() const;

signals:
    // The information beep of a search that found nothing.
    void informationBeep();


private:
    void EditorKeyDown(int key);

    QWidget *m_window;
    CodeEditor *m_editor;
    SearchOptions m_options;
    std::unique_ptr<ConfirmReplaceDialog> m_confirm;
    // The frame the window manager gave the last question, so the next one,
    // not framed yet when it is placed, does not cover its match.
    std::optional<QMargins> m_lastConfirmFrame;
    PlainSearchEngine SynEditSearch;
    RegexSearchEngine SynEditRegexSearch;
};

} // namespace mf
