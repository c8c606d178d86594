/*
 * Checks the source and the target first, then streams the bytes through a FileReplacer and
 * commits once the source has been read to its end. Failures, whether found here or thrown as
 * Error, end up as false with a reason in why.
 */
#include "batch/SafeCopy.h"

#include <QCoreApplication>

#include "common/Error.h"

#include <QFile>
#include <QFileInfo>

namespace mf {

bool SafeCopy::copyFile(const QString &source, const QString &target, CopyKind kind, const QString &workFolder,
                        QString *why)
{
    const auto failed = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QFile in(source);
    if (QFileInfo(source).isDir())
        return failed(QCoreApplication::translate("mf::SafeCopy", "\"%1\" is a folder").arg(source));
    if (!in.open(QIODevice::ReadOnly))
        return failed(QCoreApplication::translate("mf::SafeCopy", "cannot read \"%1\": %2").arg(source, in.errorString()));

    // The permissions tested are those of the file a link leads to, while the message names the
    // path the caller gave.
    const QFileInfo targetInfo(FileReplacer::resolveTarget(target));
    // A read-only file is not replaced, not even by the superuser.
    if (targetInfo.exists() && !(targetInfo.permissions() & QFileDevice::WriteOwner))
        return failed(QCoreApplication::translate("mf::SafeCopy", "\"%1\" is read-only").arg(target));

    try {
        FileReplacer out(target, workFolder);
        if (kind == CopyKind::Backup)
            out.takeAttributesFrom(source);
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (;;) {
            // Up to 64 KiB a round. A read may return less, so only the first n bytes of the
            // uninitialized buffer are passed on.
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0) {
                // A read error after some bytes were written must not reach commit(), or the
                // target would get a truncated copy.
                const QString reason = QCoreApplication::translate("mf::SafeCopy", "cannot read \"%1\": %2").arg(source, in.errorString());
                out.cancel();
                return failed(reason);
            }
            if (n == 0)
                break;
            out.write(buffer.constData(), n);
        }
        out.commit();
        return true;
    } catch (const Error &e) {
        return failed(e.message());
    }
}

} // namespace mf
