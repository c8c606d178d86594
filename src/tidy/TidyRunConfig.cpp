/*
 * Builds the configuration a tidy run uses and asks a tidy program whether it can give message
 * ids. compose walks the user's bytes line by line, leaves out the settings named in OwnedOptions
 * and appends the program's own; it touches no file. write reads the user's file, passes it
 * through compose and puts the result in place with a FileReplacer. supportsMessageIds gives the
 * answer that decides whether messageIds may be true.
 */
#include "tidy/TidyRunConfig.h"

#include "common/FileReplacer.h"
#include "editor/TextFile.h"
#include "tidy/TidyOptionNames.h"

#include <QFileInfo>

namespace mf {

// Looked up with a name that optionOf has lowered, so an entry with a capital would never match.
// Some, such as output-file and error-file, are dropped from the user's text without compose
// writing a value for them.
const QStringList TidyRunConfig::OwnedOptions = {
    QStringLiteral("char-encoding"), QStringLiteral("input-encoding"), QStringLiteral("output-encoding"),
    QStringLiteral("write-back"),    QStringLiteral("force-output"),   QStringLiteral("output-file"),
    QStringLiteral("error-file"),    QStringLiteral("gnu-emacs"),      QStringLiteral("gnu-emacs-file"),
    QStringLiteral("markup"),        QStringLiteral("quiet"),          QStringLiteral("keep-time"),
    QStringLiteral("mute-id"),
};

namespace {

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The option a line of a tidy configuration sets, in lower case; empty for a
// comment, a blank line or a continuation line (which starts with a blank).
QByteArray optionOf(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && isNameChar(line[i]))
        ++i;
    if (i == 0)
        return {};
    qsizetype j = i;
    while (j < line.size() && (line[j] == ' ' || line[j] == '\t'))
        ++j;
    // A name counts when a colon or an equals sign follows, with blanks allowed between: "Wrap :
    // 72" gives "wrap", while "wrap 72" gives nothing and its line is kept.
    if (j >= line.size() || (line[j] != ':' && line[j] != '='))
        return {};
    return line.first(i).toByteArray().toLower();
}

} // namespace

QByteArray TidyRunConfig::compose(const QByteArray &userConfig, const QString &encoding, bool messageIds,
                                  bool bodyOnly)
{
    QByteArray out;
    out.reserve(userConfig.size() + 512);
    // Outlives a single line, so that the continuation lines of a dropped option go with it.
    bool dropping = false;
    qsizetype start = 0;
    const qsizetype n = userConfig.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && userConfig[end] != '\n' && userConfig[end] != '\r')
            ++end;
        // The line keeps its own break, be it LF, CR or CR LF: for an "a" at 0 followed by CR LF,
        // end is 1 and next is 3.
        qsizetype next = end;
        if (next < n && userConfig[next] == '\r')
            ++next;
        if (next < n && userConfig[next] == '\n' && (next == end || userConfig[next - 1] == '\r'))
            ++next;
        const QByteArrayView line(userConfig.constData() + start, end - start);
        const bool continuation = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
        if (!continuation) {
            const QByteArray option = optionOf(line);
            dropping = !option.isEmpty() && OwnedOptions.contains(QString::fromLatin1(option));
        }
        if (!dropping)
            out.append(userConfig.constData() + start, next - start);
        start = next;
    }
    // Without this, a last line that lacks a break would run into the comment below.
    if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
        out.append('\n');
    out.append("// Set by Marrowfane for this run: the page's encoding, and that tidy's\n"
               "// output and complete report go only where the program reads them.\n");
    out.append("char-encoding: " + encoding.toLatin1() + '\n');
    out.append("write-back: no\n"
               "force-output: no\n"
               "markup: yes\n"
               "quiet: no\n"
               "gnu-emacs: no\n"
               "keep-time: no\n");
    out.append(messageIds ? "mute-id: yes\n" : "");
    // The last setting of an option counts: this one wins over the user's.
    out.append(bodyOnly ? "show-body-only: yes\n" : "");
    return out;
}

void TidyRunConfig::write(const QString &userConfig, const QString &runConfig, const QString &encoding,
                          bool messageIds, bool bodyOnly)
{
    // Composed before the replacer exists, so a user file that can't be read leaves runConfig
    // untouched.
    const QByteArray composed = compose(TextFile::readAll(userConfig), encoding, messageIds, bodyOnly);
    FileReplacer replacer(runConfig, QFileInfo(runConfig).absolutePath(), FileReplacer::Links::Replace);
    replacer.write(composed.constData(), composed.size());
    replacer.commit();
}

bool TidyRunConfig::supportsMessageIds(const QString &program, const std::atomic<bool> *stop)
{
    return TidyOptionNames::knows(program, QStringLiteral("mute-id"), stop);
}

} // namespace mf
