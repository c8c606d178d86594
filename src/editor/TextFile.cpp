/*
 * Moves document bytes between disk and memory. Reading passes every chunk through the analyzer,
 * so encoding, line-break style and size are known at the end without a second pass. Writing goes
 * through a FileReplacer: text already in the wanted style is written as it is, other text is
 * converted in slices, and the commit comes last.
 */
#include "editor/TextFile.h"

#include <QCoreApplication>

#include "common/Error.h"
#include "common/FileReplacer.h"
#include "common/ReadableFile.h"

#include <cstring>

namespace mf {

void TextFile::checkReadable(const QString &path)
{
    ReadableFile::check(path);
}

TextFileInfo TextFile::read(const QString &path, const Sink &sink)
{
    TextFileReader reader(path);
    for (QByteArrayView chunk = reader.next(); !chunk.isEmpty(); chunk = reader.next())
        sink(chunk.constData(), chunk.size());
    return reader.info();
}

// m_size is taken from m_file, so m_file must stay declared before it: members are initialized in
// declaration order.
TextFileReader::TextFileReader(const QString &path) : m_file(path), m_size(m_file.size())
{
}

// The buffer is allocated on the first call and then reused, so each call overwrites the bytes
// behind the view returned before. Callers that use only readInto never allocate it.
QByteArrayView TextFileReader::next()
{
    if (m_chunk.isEmpty())
        m_chunk = QByteArray(TextFile::ChunkSize, Qt::Uninitialized);
    const qint64 n = readInto(m_chunk.data(), m_chunk.size());
    return QByteArrayView(m_chunk.constData(), n);
}

qint64 TextFileReader::readInto(char *buffer, qint64 capacity)
{
    const qint64 n = m_file.read(buffer, capacity);
    m_analyzer.feed(buffer, n);
    m_read += n;
    return n;
}

// Before the end of the file, utf8 can be false merely because the last chunk stopped inside a
// character; utf8SoFar tells the two cases apart.
TextFileInfo TextFileReader::info() const
{
    TextFileInfo info;
    info.utf8 = m_analyzer.isUtf8();
    info.lineBreak = m_analyzer.lineBreak();
    info.size = m_read;
    return info;
}

QByteArray TextFile::readAll(const QString &path)
{
    ReadableFile file(path);
    QByteArray data;
    // The size is only a reservation; the loop reads until nothing more comes, so a file that has
    // grown since is still read to its end.
    data.reserve(file.size());
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (qint64 n = file.read(chunk.data(), chunk.size()); n > 0; n = file.read(chunk.data(), chunk.size()))
        data.append(chunk.constData(), n);
    return data;
}

QString TextFile::writeTarget(const QString &path)
{
    return FileReplacer::resolveTarget(path);
}

// Text without any line break passes for every style.
bool TextFile::hasOnlyLineBreak(const char *data, qsizetype size, LineBreak style)
{
    const char *end = data + size;
    switch (style) {
    case LineBreak::LF:
        return std::memchr(data, '\r', size) == nullptr;
    case LineBreak::CR:
        return std::memchr(data, '\n', size) == nullptr;
    case LineBreak::CRLF:
        // Each pass checks one CR. For "a\r\nb\n" the first pass accepts the pair and moves to
        // "b"; the second finds no CR but a lone LF, and returns false.
        for (const char *p = data; p < end; ++p) {
            const char *cr = static_cast<const char *>(std::memchr(p, '\r', end - p));
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', (cr ? cr : end) - p));
            if (lf)
                return false; // LF without CR
            if (!cr)
                return true;
            if (cr + 1 >= end || cr[1] != '\n')
                return false;
            p = cr + 1;
        }
        return true;
    }
    return true;
}

void TextFile::convertLineBreaks(const char *data, qsizetype size, LineBreak style, QByteArray &out)
{
    const QByteArray br = lineBreakBytes(style);
    const char *p = data;
    const char *end = data + size;
    while (p < end) {
        const char *q = p;
        while (q < end && *q != '\r' && *q != '\n')
            ++q;
        out.append(p, q - p);
        if (q >= end)
            break;
        out.append(br);
        // CR LF counts as one break, so "a\r\r\nb" becomes "a\n\nb" for LF. A CR at the end of
        // data counts as a whole break, so callers passing slices must not cut between CR and LF.
        if (*q == '\r' && q + 1 < end && q[1] == '\n')
            q += 2;
        else
            ++q;
        p = q;
    }
}

static void writeConverted(FileReplacer &file, const char *data, qsizetype size, LineBreak style);

void TextFile::write(const QString &path, const char *data, qsizetype size, LineBreak style,
                     const QString &workFolder)
{
    if (path.isEmpty())
        throw Error(QCoreApplication::translate("mf::TextFile", "Cannot create a file without a name: the document has never been saved."));
    FileReplacer file(path, workFolder);
    writeConverted(file, data, size, style);
}

void TextFile::writeCopy(const QString &path, const char *data, qsizetype size, LineBreak style,
                         const QString &modeFrom)
{
    FileReplacer file(path, QString(), FileReplacer::Links::Replace);
    if (!modeFrom.isEmpty())
        file.takeAttributesFrom(modeFrom, false);
    writeConverted(file, data, size, style);
}

static void writeConverted(FileReplacer &file, const char *data, qsizetype size, LineBreak style)
{
    using namespace mf;
    const qsizetype ChunkSize = TextFile::ChunkSize;
    if (TextFile::hasOnlyLineBreak(data, size, style)) {
        file.write(data, size);
    } else {
        // Convert in slices that end on a line break, so CR LF is never split.
        QByteArray buffer;
        const char *p = data;
        const char *end = data + size;
        while (p < end) {
            const char *sliceEnd = p + qMin<qsizetype>(ChunkSize, end - p);
            // A slice ending in CR grows until its last byte is something else or the data ends.
            // Cutting "\r\r\nx" after the first CR extends the slice to "\r\r\n".
            while (sliceEnd < end && (sliceEnd[-1] == '\r'))
                ++sliceEnd;
            buffer.clear();
            TextFile::convertLineBreaks(p, sliceEnd - p, style, buffer);
            file.write(buffer.constData(), buffer.size());
            p = sliceEnd;
        }
    }
    // Reached only when every write succeeded; an exception on the way leaves the function without
    // a commit.
    file.commit();
}

} // namespace mf
