// Message lines: the line number a report line names is the run of ASCII
// digits after its first four characters and the spaces that follow; a line
// without such digits, or a number past the int range, is an error, never a
// wrong number. The id split off a line with its parentheses and blank gives
// back the whole line, and is one upper-case word.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "tidy/MessageLine.h"

#include <optional>

namespace {

std::optional<int> reference(const QString &text)
{
    qsizetype i = 4;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    qint64 number = 0;
    qsizetype digits = 0;
    for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i, ++digits) {
        number = number * 10 + (text[i].unicode() - '0');
        if (number > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return int(number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Report lines come as text: UTF-8 here, or one character per byte.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const std::optional<int> expected = reference(text);
        std::optional<int> got;
        try {
            got = mf::messageLineNumber(text);
        } catch (const mf::Error &) {
        }
        MF_FUZZ_CHECK(got == expected, "line" << text << "gave" << (got ? *got : -1) << "expected"
                                              << (expected ? *expected : -1));
        const mf::MessageText split = mf::splitMessageId(text);
        if (split.id.isEmpty()) {
            MF_FUZZ_CHECK(split.text == text, "line" << text << "changed without an id:" << split.text);
        } else {
            MF_FUZZ_CHECK(split.text + QStringLiteral(" (") + split.id + QLatin1Char(')') == text,
                          "line" << text << "split into" << split.text << split.id);
            MF_FUZZ_CHECK(split.id.at(0) >= QLatin1Char('A') && split.id.at(0) <= QLatin1Char('Z'), "id" << split.id);
            for (const QChar c : split.id)
                MF_FUZZ_CHECK((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                  || c == QLatin1Char('_'),
                              "id" << split.id);
        }
    }
    return 0;
}
