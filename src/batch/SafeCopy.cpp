#include "batch/SafeCopy.h"

#include "common/Error.h"

#include <QFile>
#include <QFileInfo>

namespace mf {

bool SafeCopy::copyFile(const QString &source, const QString &target, CopyKind kind, const QString &workFolder)
{
    QFile in(source);
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        return false;

    const QFileInfo targetInfo(FileReplacer::resolveTarget(target));
    // A read-only file is not replaced, not even by the superuser.
    if (targetInfo.exists() && !(targetInfo.permissions() & QFileDevice::WriteOwner))
        return false;

    try {
        FileReplacer out(target, workFolder);
        if (kind == CopyKind::Backup)
            out.takeAttributesFrom(source);
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0) {
                out.cancel();
                return false;
            }
            if (n == 0)
                break;
            out.write(buffer.constData(), n);
        }
        out.commit();
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace mf
