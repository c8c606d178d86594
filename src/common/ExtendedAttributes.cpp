#include "common/ExtendedAttributes.h"

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace mf {

namespace {

constexpr char AccessAcl[] = "system.posix_acl_access";

bool unsupported(int err)
{
    return err == ENOTSUP || err == ENOSYS;
}

// Calls `get(buffer, size)` (listxattr or getxattr) until the buffer is big
// enough: the attributes may grow between the call that sizes it and the one
// that fills it. Returns 0 or the errno.
template <typename Get>
int fetch(QByteArray &out, Get get)
{
    for (;;) {
        ssize_t n = get(nullptr, 0);
        if (n < 0)
            return errno;
        out.resize(n);
        if (n == 0)
            return 0;
        n = get(out.data(), size_t(out.size()));
        if (n >= 0) {
            out.resize(n);
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

} // namespace

bool ExtendedAttributes::isCarriedOver(const char *name)
{
    return std::strcmp(name, AccessAcl) == 0 || std::strncmp(name, "user.", 5) == 0;
}

int ExtendedAttributes::copy(const QByteArray &from, int to)
{
    QByteArray names;
    int err = fetch(names, [&](char *buffer, size_t size) { return ::listxattr(from.constData(), buffer, size); });
    if (err != 0)
        return unsupported(err) ? 0 : err;
    bool hasAcl = false;
    for (const char *name = names.constData(); name < names.constData() + names.size(); name += std::strlen(name) + 1) {
        if (!isCarriedOver(name))
            continue;
        QByteArray value;
        err = fetch(value, [&](char *buffer, size_t size) { return ::getxattr(from.constData(), name, buffer, size); });
        if (err == ENODATA)
            continue; // removed in the meantime
        if (err != 0)
            return err;
        if (::fsetxattr(to, name, value.constData(), size_t(value.size()), 0) != 0)
            return errno;
        hasAcl = hasAcl || std::strcmp(name, AccessAcl) == 0;
    }
    if (!hasAcl && ::fremovexattr(to, AccessAcl) != 0 && errno != ENODATA && !unsupported(errno))
        return errno;
    return 0;
}

} // namespace mf
