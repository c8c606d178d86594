// The configuration a run gives tidy: whatever the user's file holds, no line
// before the program's own block sets an option the program owns (so tidy,
// which lets a later setting win, ends with the program's values), the block
// closes the file unchanged, and the lines kept are the user's, in order.
#include "FuzzSupport.h"

#include "tidy/TidyRunConfig.h"

namespace {

// The lines of a configuration as tidy reads them: broken at CR, LF or CR LF.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines << text.mid(start, i - start);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The option a line sets, lower case, or empty.
QString optionSetBy(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-' || line[i] == '_'))
        ++i;
    if (i == 0)
        return {};
    qsizetype j = i;
    while (j < line.size() && (line[j] == ' ' || line[j] == '\t'))
        ++j;
    if (j >= line.size() || (line[j] != ':' && line[j] != '='))
        return {};
    return QString::fromLatin1(line.left(i)).toLower();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray user(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray composed = mf::TidyRunConfig::compose(user, QStringLiteral("utf8"));
    const QByteArray block = mf::TidyRunConfig::compose({}, QStringLiteral("utf8"));
    MF_FUZZ_CHECK(composed.endsWith(block), "the program's block is not last" << composed);
    const QByteArray kept = composed.left(composed.size() - block.size());
    const QList<QByteArray> keptLines = linesOf(kept);
    for (const QByteArray &line : keptLines)
        MF_FUZZ_CHECK(!mf::TidyRunConfig::OwnedOptions.contains(optionSetBy(line)), "owned option kept:" << line);
    // The kept lines are the user's, in order.
    const QList<QByteArray> userLines = linesOf(user);
    qsizetype u = 0;
    for (const QByteArray &line : keptLines) {
        while (u < userLines.size() && userLines[u] != line)
            ++u;
        MF_FUZZ_CHECK(u < userLines.size(), "a kept line is not the user's:" << line);
        ++u;
    }
    // What is kept passes through again unchanged.
    const QByteArray again = mf::TidyRunConfig::compose(kept, QStringLiteral("utf8"));
    MF_FUZZ_CHECK(again == composed, "not stable:" << composed << again);
    return 0;
}
