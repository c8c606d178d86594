/*
 * Connects the search dialogs, the two search engines and the editor. A dialog's choices are
 * copied into the remembered options, and ExecuteSearch turns these into flags and hands the pass
 * to SearchReplace::run, which calls back into EditorReplaceText for its questions.
 * NextSearchFromCaret carries over between passes: a dialog sets it for its first search, and
 * after that it stays true so that repeated searches move on from the caret.
 */
#include "search/SearchController.h"

#include "editor/CodeEditor.h"
#include "common/ErrorBox.h"
#include "search/EditorTextBuffer.h"
#include "search/SearchOptions.h"
#include "search/ConfirmReplaceDialog.h"
#include "search/ReplaceDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

namespace mf {

// Defined here because the header only forward-declares ConfirmReplaceDialog, and the unique_ptr
// needs the complete type to delete it.
SearchController::~SearchController() = default;

SearchController::SearchController(QWidget *window, CodeEditor *editor)
    : QObject(window), m_window(window), m_editor(editor)
{
    // The handler runs a search, and an engine's prepare may throw mf::Error; the guard stands
    // between that and Qt's signal delivery, which is not meant to carry exceptions.
    connect(m_editor, &CodeEditor::keyPressed, this, [this](int key) {
        ErrorBox::guard(m_window, [&] { EditorKeyDown(key); });
    });
}

bool SearchController::Find1Enabled() const
{
    // A remembered search text is enough, even when the editor is empty.
    return !m_options.SearchText.isEmpty() || !m_editor->isTextEmpty();
}

bool SearchController::Replace1Enabled() const
{
    return !m_options.SearchText.isEmpty() || (!m_editor->isTextEmpty() && !m_editor->isReadOnly());
}

// Cancelling returns before anything is written back, so the options and NextSearchFromCaret stay
// as they were. An accepted empty text is remembered, but starts no search.
void SearchController::RunSearchDialog(bool replace)
{
    std::unique_ptr<FindDialog> dialog(replace ? new ReplaceDialog(m_window)
                                                      : new FindDialog(m_window));
    auto *replaceDialog = replace ? static_cast<ReplaceDialog *>(dialog.get()) : nullptr;
    SearchOptions &s = m_options;
    dialog->setBackwards(s.Backwards);
    dialog->setCaseSensitive(s.CaseSensitive);
    dialog->setFromCaret(s.FromCaret);
    dialog->setSelectedOnly(s.SelectedOnly);
    dialog->setSearchText(s.SearchText);
    dialog->setSearchHistory(s.SearchHistory);
    if (replaceDialog) {
        replaceDialog->setReplaceText(s.ReplaceText);
        replaceDialog->setReplaceHistory(s.ReplaceHistory);
    }
    dialog->setWholeWords(s.WholeWords);
    // The regular-expression box always opens unticked.

    if (dialog->exec() != QDialog::Accepted)
        return;

    s.Backwards = dialog->backwards();
    s.CaseSensitive = dialog->caseSensitive();
    s.FromCaret = dialog->fromCaret();
    s.SelectedOnly = dialog->selectedOnly();
    s.WholeWords = dialog->wholeWords();
    s.RegularExpression = dialog->regularExpression();
    s.SearchText = dialog->searchText();
    s.SearchHistory = dialog->searchHistory();
    if (replaceDialog) {
        s.ReplaceText = replaceDialog->replaceText();
        s.ReplaceHistory = replaceDialog->replaceHistory();
    }

    // The caret option governs only this first search. With it unticked, the first pass covers the
    // whole scope; the flag then turns true, so the next Find next continues from the caret
    // instead of finding the first match again.
    NextSearchFromCaret = s.FromCaret;
    if (!s.SearchText.isEmpty()) {
        ExecuteSearch(replace, s.Backwards);
        NextSearchFromCaret = true;
    }
}

void SearchController::ExecuteSearch(bool replace, bool backwards)
{
    const SearchOptions &s = m_options;
    const quint8 options = searchOptionsFor(s, replace, backwards, NextSearchFromCaret);
    SearchEngine &engine = s.RegularExpression ? static_cast<SearchEngine &>(SynEditRegexSearch) : SynEditSearch;
    EditorTextBuffer text(m_editor);
    const int found = SearchReplace::run(text, engine, s.SearchText, s.ReplaceText, options,
                                         [this](const ReplaceQuestion &q) { return EditorReplaceText(q); });
    if (found == 0) {
        QApplication::beep();
        emit informationBeep();
        // With nothing found, the selection collapses to the end the search was heading for: a
        // selection from 10 to 14 leaves the caret at 14 going forwards and at 10 going backwards.
        const qint64 caret = (options & ssoBackwards) ? text.selectionStart() : text.selectionEnd();
        text.setSelection(caret, caret);
    }
    m_confirm.reset(); // the next question makes a new one
}

// Called from inside SearchReplace::run, so exec() below holds up the pass until the user answers.
ReplaceAction SearchController::EditorReplaceText(const ReplaceQuestion &question)
{
    // Replacing a text by itself would change nothing, so no question is asked.
    if (question.search == question.replace)
        return raSkip;

    const auto position = static_cast<unsigned long>(question.start);
    // Scintilla takes the position in the second argument; the first is unused. The points are
    // relative to the text area, hence the mapping through the viewport rather than the editor
    // widget.
    const QPoint inEditor(int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, long(position))),
                          int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, long(position))));
    const QPoint match = m_editor->viewport()->mapToGlobal(inEditor);
    const QPoint topLeft = m_window->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = m_window->mapToGlobal(QPoint(m_window->width(), m_window->height()));
    const ScreenArea area{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    const int lineHeight = int(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT,
                                                       static_cast<unsigned long>(question.line - 1)));

    // Made at the first question and reused for the rest of the pass; a pass that asks nothing
    // creates no dialog.
    if (!m_confirm)
        m_confirm = std::make_unique<ConfirmReplaceDialog>(m_lastConfirmFrame);
    m_confirm->PrepareForMatch(area, match.x(), match.y(), match.y() + lineHeight, question.search);
    const int answer = m_confirm->exec();
    if (const auto frame = m_confirm->shownFrame())
        m_lastConfirmFrame = frame;
    switch (answer) {
    case ConfirmReplaceDialog::Yes:
        return raReplace;
    case ConfirmReplaceDialog::No:
        return raSkip;
    case ConfirmReplaceDialog::YesToAll:
        return raReplaceAll;
    // Any result other than the three named answers ends the pass.
    default:
        return raCancel;
    }
}

void SearchController::EditorKeyDown(int key)
{
    if (key == Qt::Key_F3)
        ExecuteSearch(false, false);
}

} // namespace mf
