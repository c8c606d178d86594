#pragma once
#include "common/FileReplacer.h"
#include "common/ReadableFile.h"
#include "editor/LineBreak.h"
#include "editor/TextAnalyzer.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace mf {

// What a load found out about a document's bytes.
struct TextFileInfo
{
    bool utf8 = true;
    LineBreak lineBreak = LineBreak::CRLF;
    qint64 size = 0;
};

// Documents are bytes: read in chunks without conversion, written back with
// one line-break style. Failures throw mf::Error naming the file and the reason.
class TextFile
{
public:
    using Sink = std::function<void(const char *data, qsizetype size)>;
    static constexpr qsizetype ChunkSize = 1 << 20;

    // Opens the file; throws when it cannot be opened. Returns its size.
    // Reads the whole file and hands every chunk to sink.
    static TextFileInfo read(const QString &path, const Sink &sink);

    // Throws the error a read of path would fail with at its start (missing,
    // a folder, no permission, not a regular file: a FIFO, a device), so
    // callers can check before changing anything. Only regular files are read.
    static void checkReadable(const QString &path);

    // Reads a whole file into memory (small files only: reports, settings).
    static QByteArray readAll(const QString &path);

    // Writes data with every line break made `style`, replacing the file
    // through FileReplacer: mode, owner, group and hard links are kept, and a
    // failure leaves the old contents whole (a write in place keeps a copy of
    // them in workFolder until it is complete). A symbolic link is written
    // through to its target.
    static void write(const QString &path, const char *data, qsizetype size, LineBreak style,
                      const QString &workFolder = defaultWorkFolder());

    // Writes a working copy such as the preview: whatever `path` is (a
    // symbolic link, a file with other hard links) is replaced by a new file
    // and never written through. The copy gets the permission bits of
    // `modeFrom` when that names a file.
    static void writeCopy(const QString &path, const char *data, qsizetype size, LineBreak style,
                          const QString &modeFrom = QString());

    // The file a write to `path` really changes (symbolic links resolved).
    static QString writeTarget(const QString &path);

    // data with every CR, LF and CR LF made `style`; appends to out.
    static void convertLineBreaks(const char *data, qsizetype size, LineBreak style, QByteArray &out);
    // True when every line break in data already is `style`.
    static bool hasOnlyLineBreak(const char *data, qsizetype size, LineBreak style);
};

// Reads a document's bytes a chunk at a time, for callers that take them in
// steps, and finds out what TextFile::read reports. Failures throw mf::Error
// naming the file and the reason.
class TextFileReader
{
public:
    // Opens the file.
    explicit TextFileReader(const QString &path);

    // The file's size when it was opened.
    qint64 size() const { return m_size; }
    // The next chunk (up to TextFile::ChunkSize bytes; valid until the next
    // call); empty at the end of the file.
    QByteArrayView next();
    // The same into `buffer` (room for `capacity` bytes); returns the bytes
    // read, 0 at the end of the file.
    qint64 readInto(char *buffer, qint64 capacity);
    // What the chunks read so far were found to be.
    TextFileInfo info() const;
    // False once the bytes read so far cannot be UTF-8 whatever follows.
    bool utf8SoFar() const { return m_analyzer.isUtf8SoFar(); }

private:
    ReadableFile m_file;
    qint64 m_size = 0;
    qint64 m_read = 0;
    TextAnalyzer m_analyzer;
    QByteArray m_chunk;
};

} // namespace mf
