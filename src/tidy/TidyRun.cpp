#include "tidy/TidyRun.h"

#include <QCoreApplication>

#include "editor/TextAnalyzer.h"
#include "editor/TextFile.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "tidy/BodyFragment.h"
#include "tidy/MessageLine.h"
#include "tidy/TidyConfigLocator.h"
#include "tidy/PageEncoding.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyRunConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace mf {

QString TidyRun::summaryText()
{
    return tr("This document has errors that must be fixed before generating a tidied up version.");
}

QString TidyRun::okText()
{
    return tr("Document Ok!");
}

QString TidyRun::stoppedText()
{
    return tr("The tidy run was stopped: tidy was ended and the document is as it was.");
}


TidyRun::TidyRun(Folders folders, TidyView &view) : m_folders(std::move(folders)), m_view(view) {}

// Splits at CR, LF or CR LF and keeps empty lines: "a\r\n\r\nb" gives "a", "" and "b". Bytes that
// are not valid UTF-8 are read as Latin-1, so a report quoting such a page can still be searched.
QStringList TidyRun::readReportLines(const QString &path)
{
    const QByteArray bytes = TextFile::readAll(path);
    TextAnalyzer analyzer;
    analyzer.feed(bytes.constData(), bytes.size());
    const QString text = analyzer.isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A last line without a line break counts too; a text that ends in a break adds no empty line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void TidyRun::removeIfExists(const QString &path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw Error(QCoreApplication::translate("mf::TidyRun", "Cannot delete \"%1\": %2").arg(path, file.errorString()));
}

TidyRun::~TidyRun() = default;

QString TidyRun::documentName() const
{
    return m_source.path.isEmpty() ? QCoreApplication::translate("mf::TidyRun", "the document") : m_source.path;
}

std::optional<TidyRun::PassReport> TidyRun::runPass(const QString &program, const TidyPaths &paths,
                                                    const QString &workingFolder, const std::atomic<bool> *stop)
{
    if (stop && stop->load())
        return std::nullopt;
    const ProcessResult result = runTidyPass(program, paths, workingFolder, stop);
    if (result.end == ProcessEnd::Stopped)
        return std::nullopt;
    const QString document = documentName();
    // A tidied text cut short (a full disk) is never taken for the whole one.
    if (!result.outputError.isEmpty())
        throw Error(QCoreApplication::translate("mf::TidyRun", "The tidied text of \"%1\" could not be written to \"%2\": %3. "
                                   "The document is as it was.")
                        .arg(document, paths.output, writeFailureReason(workingFolder, result.outputError)));
    if (!result.started)
        throw Error(QCoreApplication::translate("mf::TidyRun", "The program tidy could not be started (%1): %2")
                        .arg(program, result.errorText));
    // A crashed or killed tidy may have written part of its output: none of it is used.
    if (!tidyEndedNormally(result))
        throw Error(QCoreApplication::translate("mf::TidyRun", "The program tidy ended abnormally (%1, %2); its output is not used.")
                        .arg(program, result.describe()));
    QStringList lines = readReportLines(paths.report);
    if (!tidyReportComplete(lines))
        throw Error(QCoreApplication::translate("mf::TidyRun", "tidy's report on \"%1\" is incomplete (\"%2\": %3). "
                                   "Its output is not used; the document is as it was.")
                        .arg(document, paths.report,
                             writeFailureReason(workingFolder, QCoreApplication::translate("mf::TidyRun", "it ends before tidy's summary line"))));
    return PassReport{lines, result.exitCode == 2, result.outputSize, result.outputBreaks};
}

void TidyRun::takeLock(const QString &lockPath, const QString &workingFolder, const std::atomic<bool> *stop)
{
    // Another copy of the program may be tidying a document of the same
    // file name: the runs take turns, so neither reads or deletes the
    // other's working files. A lock whose owner died is taken over.
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    const auto refused = [&] {
        return Error(QCoreApplication::translate("mf::TidyRun", "Cannot lock the working files \"%1\" in \"%2\".")
                         .arg(fileNameOf(m_files.output), workingFolder));
    };
    if (!stop) {
        if (!lock->lock())
            throw refused();
    } else {
        // Wait in steps, so that a stop is seen while the other copy's run goes on.
        while (!lock->tryLock(100)) {
            if (lock->error() != QLockFile::LockFailedError)
                throw refused();
            if (stop->load())
                return;
        }
    }
    m_lock = std::move(lock);
}

void TidyRun::TidyDocument(const QString &path)
{
    TidyDocument(TidySource::file(path));
}

void TidyRun::TidyDocument(const TidySource &source)
{
    begin(source);
    runPasses();
    finish();
}

void TidyRun::begin(TidySource source)
{
    m_source = std::move(source);
    m_outcome = Outcome::None;
    m_messages.clear();
    m_status.clear();
    m_failure.clear();
    m_kept = false;
    m_configNote.clear();
    m_messageIds = false;
    m_lock.reset();
    m_view.clearMessages();
    m_view.setBusy(true);
    m_busy = true;
}

void TidyRun::runPasses(const std::atomic<bool> *stop)
{
    try {
        const QString &path = m_source.path;
        // A part tidy would take out of the body is never given to it: only the body comes back.
        if (m_source.fragment) {
            if (const QString lost = BodyFragment::lostPart(m_source.text); !lost.isEmpty())
                throw Error(QCoreApplication::translate("mf::TidyRun",
                                                        "The selection can't be tidied on its own: tidy would move %1 out "
                                                        "of the page's body, and it would be lost. Select body content "
                                                        "only, or nothing to tidy the whole page. The text is as it was.")
                                .arg(lost));
        }
        if (!m_source.fromText) {
            if (path.isEmpty())
                throw Error(QCoreApplication::translate("mf::TidyRun", "There is no document file to check: save the document first."));
            if (!QFileInfo(path).isFile())
                throw Error(QCoreApplication::translate("mf::TidyRun", "The file \"%1\" does not exist any more.").arg(path));
        }

        // A site's own .tidyrc wins over default.tidy; the list says when one is used.
        const TidyConfigChoice config = TidyConfigLocator(m_folders).configFor(path);
        if (config.source == TidyConfigSource::Site)
            m_configNote = QCoreApplication::translate("mf::TidyRun", "Using %1").arg(config.path);
        const QString working = m_folders.ensureWorkingFolder();
        m_files = TidyWorkFiles::forDocument(config.path, working, fileNameOf(path));
        takeLock(m_files.output + QStringLiteral(".lock"), working, stop);
        if (!m_lock) {
            m_outcome = Outcome::Stopped;
            return;
        }

        // Nothing an earlier run left behind may be taken for this run's result.
        for (const QString &file : m_files.passFiles())
            removeIfExists(file);

        // tidy reads and writes the page in the encoding it is in (the text's
        // line breaks, which the copy may change, make no difference to it).
        QString input = path;
        std::optional<PageEncoding> page;
        if (m_source.fromText) {
            page = PageEncoding::ofBytes(m_source.text);
            // The text as Save would write it; the document's own file is not touched.
            input = textInputPath(m_files);
            TextFile::writeCopy(input, m_source.text.constData(), m_source.text.size(),
                                m_source.lineBreak.value_or(LineBreak::LF));
            m_source.text = QByteArray();
        } else {
            page = PageEncoding::ofFile(input);
        }
        const qint64 inputSize = QFileInfo(input).size();
        const QString program = tidyProgram(m_folders.programFolder());
        // Where tidy can name its messages, every entry carries its id.
        m_messageIds = TidyRunConfig::supportsMessageIds(program, stop);
        // A fragment goes back into the document in the document's encoding,
        // and declares none of its own.
        const TidyFragment *fragment = m_source.fragment ? &*m_source.fragment : nullptr;
        const QString encoding =
            fragment ? QString::fromLatin1(fragment->utf8 ? "utf8" : "latin1") : page->tidyName();
        TidyRunConfig::write(m_files.config, m_files.runConfig, encoding, m_messageIds, fragment != nullptr);
        const QString encodingWarning = fragment ? QString() : page->mismatchWarning();

        std::optional<PassReport> pass =
            runPass(program, {m_files.runConfig, m_files.output, m_files.report1, input}, working, stop);
        if (!pass) {
            m_outcome = Outcome::Stopped;
            return;
        }

        TidyMessageList errors;
        for (const QString &line : std::as_const(pass->lines))
            if (isErrorLine(line))
                errors.append(reportMessage(line, mkError));
        int errorCount = int(errors.size());
        // A configuration that hides tidy's error lines (show-errors: 0) still
        // leaves its summary line and its exit status: the page has errors.
        if (errors.isEmpty() && pass->foundErrors) {
            const ReportSummary summary = tidyReportSummary(pass->lines);
            errors.append({summary.line, mkError});
            errorCount = qMax(1, summary.errors);
        }
        if (!errors.isEmpty()) {
            m_status = tr("%n error(s)", nullptr, errorCount);
            errors.prepend({summaryText(), mkErrorSummary});
            if (!encodingWarning.isEmpty())
                errors.append({encodingWarning, mkWarning});
            m_messages = errors;
            noteConfig();
            m_outcome = Outcome::Errors;
            return;
        }
        checkPlausible(pass->outputSize, inputSize);
        if (m_source.checkOnly) {
            // A check reports on the text as it stands: pass 1 read it, so its
            // report names the text's own lines (pass 2 reads the tidied text,
            // whose lines are others).
            listWarnings(pass->lines, encodingWarning);
            m_outcome = Outcome::Tidied;
            return;
        }

        pass = runPass(program, {m_files.runConfig, m_files.tidied, m_files.report2, m_files.output}, working, stop);
        if (!pass) {
            m_outcome = Outcome::Stopped;
            return;
        }
        checkPlausible(pass->outputSize, inputSize);
        replaceWorkingFile(m_files.tidied, m_files.output);
        listWarnings(pass->lines, encodingWarning);

        // The tidied text keeps the document's line breaks. They were seen
        // as tidy wrote them: the text is read again only when it has others.
        if (m_source.lineBreak && !pass->outputBreaks.onlyBreak(*m_source.lineBreak)
            && QFileInfo::exists(m_files.output)) {
            const QByteArray tidied = TextFile::readAll(m_files.output);
            TextFile::writeCopy(m_files.output, tidied.constData(), tidied.size(), *m_source.lineBreak);
        }
        m_outcome = Outcome::Tidied;
    } catch (const Error &e) {
        m_failure = e.message();
        m_outcome = Outcome::Failed;
    } catch (const std::exception &e) {
        // Off the window's thread nothing may escape (out of memory, say).
        m_failure = QString::fromLocal8Bit(e.what());
        m_outcome = Outcome::Failed;
    }
}

void TidyRun::listWarnings(const QStringList &report, const QString &encodingWarning)
{
    TidyMessageList collected;
    int warnings = 0;
    if (!encodingWarning.isEmpty()) {
        collected.append({encodingWarning, mkWarning});
        ++warnings;
    }
    for (const QString &line : report) {
        const bool isWarning = isWarningLine(line);
        const bool isError = isErrorLine(line);
        if (isWarning)
            ++warnings;
        if (isWarning || isError)
            collected.append(reportMessage(line, isError ? mkError : mkWarning));
    }
    m_messages = warnings == 0 ? TidyMessageList{{okText(), mkOk}} : collected;
    m_status = tr("%n warning(s)", nullptr, warnings);
    noteConfig();
}

void TidyRun::noteConfig()
{
    if (!m_configNote.isEmpty())
        m_messages.prepend({m_configNote, mkInfo});
}

TidyMessage TidyRun::reportMessage(const QString &line, qint32 kind) const
{
    MessageText split = m_messageIds ? splitMessageId(line) : MessageText{line, {}};
    // A fragment's lines are counted from its start: the list names the document's.
    if (m_source.fragment)
        split.text = placeMessageLine(split.text, m_source.fragment->firstLine, m_source.fragment->firstColumn);
    return {std::move(split.text), kind, std::move(split.id)};
}

// Call this only while m_lock is held, since another run may use the same names. It throws at the
// first file that cannot be deleted and leaves the rest.
void TidyRun::removeWorkingFiles() const
{
    for (const QString &file : m_files.passFiles())
        removeIfExists(file);
}

void TidyRun::checkPlausible(qint64 outputSize, qint64 inputSize) const
{
    // tidy always puts out something for a page with text in it; nothing at
    // all means its output was lost on the way.
    if (inputSize > 0 && outputSize == 0)
        throw Error(QCoreApplication::translate("mf::TidyRun", "tidy put out no text for \"%1\"; the document is as it was.").arg(documentName()));
}

void TidyRun::replaceWorkingFile(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw Error(QCoreApplication::translate("mf::TidyRun", "Cannot rename \"%1\" to \"%2\": %3")
                        .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void TidyRun::finishOutcome()
{
    switch (m_outcome) {
    case Outcome::None:
        return;
    case Outcome::Failed:
        // A failure after the passes follows their entries, which hold the note.
        if (m_messages.isEmpty() && !m_configNote.isEmpty())
            m_view.addMessages({{m_configNote, mkInfo}});
        m_view.addMessages({{m_failure, mkError}});
        return;
    case Outcome::Stopped:
        m_view.addMessages({{stoppedText(), mkError}});
        if (m_lock)
            removeWorkingFiles();
        return;
    case Outcome::Errors:
        // The pass-1 report (and any output) stay for the user to look at.
        removeIfExists(m_files.runConfig);
        if (QFileInfo(m_files.output).size() == 0)
            removeIfExists(m_files.output);
        m_view.addMessages(m_messages);
        m_view.setTidyStatus(m_status);
        return;
    case Outcome::Tidied:
        // The tidied text is in place by now.
        m_view.addMessages(m_messages);
        m_view.setTidyStatus(m_status);
        removeWorkingFiles();
        if (!m_source.checkOnly && !m_kept)
            m_view.setModified();
        return;
    }
}

// Ends a run without any call to the view, and done is not called. Files that cannot be deleted
// are passed over silently, and the lock is released only after the deletions.
void TidyRun::abandon()
{
    if (m_lock) {
        for (const QString &path : m_files.passFiles() << textInputPath(m_files))
            QFile::remove(path);
    }
    m_lock.reset();
    m_busy = false;
}

void TidyRun::finish(std::function<void()> done)
{
    m_done = std::move(done);
    if (m_outcome == Outcome::Tidied && !m_source.checkOnly && QFileInfo::exists(m_files.output)) {
        m_replacing = true;
        try {
            const auto replaced = [this](TidyView::ReplaceEnd end, const QString &failure) { textReplaced(end, failure); };
            if (m_source.fragment)
                m_view.replaceFragment(tidiedFragment(), replaced);
            else
                m_view.replaceText(m_files.output, replaced);
        } catch (const Error &e) {
            textReplaced(TidyView::ReplaceEnd::Failed, e.message());
        } catch (const std::exception &e) {
            textReplaced(TidyView::ReplaceEnd::Failed, QString::fromLocal8Bit(e.what()));
        }
        return;
    }
    showOutcome();
}

QByteArray TidyRun::tidiedFragment() const
{
    QByteArray text = TextFile::readAll(m_files.output);
    // tidy ends its text with a line break; a part that had none gets none.
    if (!m_source.fragment->endsWithLineBreak) {
        if (text.endsWith("\r\n"))
            text.chop(2);
        else if (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
    }
    return text;
}

void TidyRun::stopFinishing()
{
    if (m_replacing)
        m_view.stopReplacing();
}

void TidyRun::textReplaced(TidyView::ReplaceEnd end, const QString &failure)
{
    if (!m_replacing)
        return;
    m_replacing = false;
    switch (end) {
    case TidyView::ReplaceEnd::Replaced:
        break;
    case TidyView::ReplaceEnd::Kept:
        m_kept = true;
        break;
    case TidyView::ReplaceEnd::Stopped:
        m_outcome = Outcome::Stopped;
        break;
    case TidyView::ReplaceEnd::Failed:
        // The report is listed; the tidied output stays in the working folder.
        m_view.addMessages(m_messages);
        m_failure = failure;
        m_outcome = Outcome::Failed;
        break;
    }
    showOutcome();
}

// The last step of a run that goes through finish. An error during cleanup becomes one more
// message, so the lock is still released, the busy state still ends and done is still called.
void TidyRun::showOutcome()
{
    try {
        finishOutcome();
    } catch (const Error &e) {
        m_view.addMessages({{e.message(), mkError}});
    } catch (const std::exception &e) {
        m_view.addMessages({{QString::fromLocal8Bit(e.what()), mkError}});
    }
    // The copy of the editor's text is the program's own: it never stays behind.
    if (m_lock && m_source.fromText)
        QFile::remove(textInputPath(m_files));
    // Released only after the text copy is gone; the other way round, a waiting run could write
    // its copy under the same name and lose it to this deletion.
    m_lock.reset();
    if (m_busy) {
        m_busy = false;
        m_view.setBusy(false);
    }
    // The callback is moved out of m_done first and nothing follows the call, so it may begin
    // another run on this object.
    if (const std::function<void()> done = std::exchange(m_done, {}))
        done();
}

} // namespace mf
