#include "batch/SafeCopy.h"

#include "editor/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mf {

bool SafeCopy::copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        return false;

    const QString realTarget = TextFile::writeTarget(target);
    const QFileInfo targetInfo(realTarget);
    // A read-only file is not replaced, not even by the superuser.
    if (targetInfo.isDir()
        || (targetInfo.exists()
            && (!targetInfo.isWritable() || !(targetInfo.permissions() & QFileDevice::WriteOwner))))
        return false;

    QSaveFile out(realTarget);
    // Never fall back to writing into the target itself: that could truncate it.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace mf
