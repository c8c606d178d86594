#pragma once
#include "common/Folders.h"
#include "tidy/TMsgData.h"
#include "tidy/TidyCommandLine.h"

#include <QString>
#include <QStringList>

namespace mf {

// What a tidy run writes to: the message list, the status panel and the editor.
class TidyView
{
public:
    virtual ~TidyView() = default;
    virtual void clearMessages() = 0;
    // Adds entries in one batch update.
    virtual void addMessages(const TMsgList &entries) = 0;
    virtual void setTidyStatus(const QString &text) = 0;
    // Replaces the editor's text with the file's, as one undoable step; throws mf::Error.
    virtual void replaceText(const QString &tidiedPath) = 0;
    virtual void setModified() = 0;
    virtual void setBusy(bool busy) = 0;
};

// Checks and tidies a document with two tidy passes over working files in the
// working folder. Runs of several program copies over documents of the same
// file name take turns: each working name is locked for the whole run.
class TidyRun
{
public:
    static const QString SummaryText; // "This document has errors that must be fixed ..."
    static const QString OkText;      // "Document Ok!"

    TidyRun(Folders folders, TidyView &view);

    void TidyDocument(const QString &path);

    // A report's lines: breaks at CR, LF and CR LF; UTF-8 when valid, else one character per byte.
    static QStringList readReportLines(const QString &path);

private:
    void runPass(const QString &program, const TidyPaths &paths, const QString &workingFolder);
    static void removeIfExists(const QString &path);

    Folders m_folders;
    TidyView &m_view;
};

} // namespace mf
