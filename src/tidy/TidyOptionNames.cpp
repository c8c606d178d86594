/*
 * Runs tidy to list its option names and remembers the result for the life of the process. A
 * lookup first makes a key from the program file's state, then tries the shared cache, and only on
 * a miss starts tidy and parses what it prints. The cache is shared by all threads, so cache() may
 * be used only while cacheMutex() is held.
 */
#include "tidy/TidyOptionNames.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>

#include <sys/stat.h>

namespace mf {

namespace {

// How long tidy may take to list its options before it is taken to know none.
constexpr int AnswerTimeMs = 10000;

// The key changes when the file is replaced, so an updated tidy is asked anew. A relative name is
// taken from the current folder, not searched for in PATH; if there is no such file the key is
// empty and of() gives no names.
QString programKey(const QString &program)
{
    struct stat st;
    const QString path = QFileInfo(program).absoluteFilePath();
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1|%2|%3|%4")
        .arg(path)
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec)
        .arg(quint64(st.st_ino));
}

QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QStringList> &cache()
{
    static QHash<QString, QStringList> known;
    return known;
}

} // namespace

// Lines above the rule, indented lines and first words with other characters are passed over.
// Without a rule the result is empty.
QStringList TidyOptionNames::parse(const QByteArray &helpConfig)
{
    QStringList names;
    bool inTable = false;
    for (const QByteArray &raw : helpConfig.split('\n')) {
        // A carriage return left on a line holding just a name would make that name fail the
        // character test.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (!inTable) {
            inTable = line.startsWith("====");
            continue;
        }
        if (line.isEmpty() || line.at(0) == ' ' || line.at(0) == '\t')
            continue;
        qsizetype end = 0;
        while (end < line.size() && line.at(end) != ' ' && line.at(end) != '\t')
            ++end;
        const QByteArray name = line.first(end);
        // An option name is lower-case letters, digits and hyphens.
        bool plain = !name.isEmpty();
        for (const char c : name)
            plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
        if (plain)
            names << QString::fromLatin1(name);
    }
    return names;
}

QStringList TidyOptionNames::of(const QString &program, const std::atomic<bool> *stop)
{
    const QString key = programKey(program);
    if (key.isEmpty())
        return {};
    {
        // The lock ends with this block, so other threads can use the cache while tidy runs.
        const QMutexLocker lock(&cacheMutex());
        if (const auto it = cache().constFind(key); it != cache().constEnd())
            return *it;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("-help-config")});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start();
    QByteArray output;
    bool answered = false;
    if (process.waitForStarted(AnswerTimeMs)) {
        QElapsedTimer clock;
        clock.start();
        // Waiting in steps of 50 ms lets a stop be noticed soon, without waiting for tidy to end.
        while (!(stop && stop->load()) && clock.elapsed() < AnswerTimeMs) {
            if (process.waitForFinished(50)) {
                answered = true;
                break;
            }
            output += process.readAllStandardOutput();
        }
    }
    if (!answered) {
        process.kill();
        process.waitForFinished(1000);
        // A stop is no answer: the next run asks again.
        if (stop && stop->load())
            return {};
    }
    // Picks up what arrived after the last read in the loop; without it the end of the list would
    // be lost.
    output += process.readAllStandardOutput();
    const QStringList names = answered && process.exitStatus() == QProcess::NormalExit ? parse(output) : QStringList();
    const QMutexLocker lock(&cacheMutex());
    // An empty list from a failed start, a crash or a timeout is kept too, so that program isn't
    // tried again until its file changes.
    cache().insert(key, names);
    return names;
}

} // namespace mf
