/*
 * Works out how many batch workers the process can have from its limit of open files, the
 * descriptors in use and a fixed reserve.
 */
#include "batch/DescriptorLimit.h"

#include <dirent.h>
#include <sys/resource.h>

namespace mf {

namespace {

// A hard limit of "unlimited" is not a number the kernel takes for open files.
constexpr rlim_t MostFiles = 1 << 20;

} // namespace

qint64 DescriptorLimit::raiseToHard()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return softLimit();
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? MostFiles : limit.rlim_max;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted)
        return softLimit();
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // The limit is read again, so a refused setrlimit yields the old value.
    return softLimit();
}

qint64 DescriptorLimit::softLimit()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return qint64(MostFiles);
    return qint64(limit.rlim_cur);
}

int DescriptorLimit::openNow()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return 0;
    int count = 0;
    while (const dirent *d = ::readdir(dir))
        if (d->d_name[0] != '.')
            ++count;
    ::closedir(dir);
    return count - 1; // the listing's own descriptor
}

int DescriptorLimit::workersAllowed()
{
    const qint64 free = softLimit() - openNow() - Reserve;
    // With a limit of 1024 and 12 open, 1024 - 12 - 32 leaves 980, and 980 / 16 gives 61 workers.
    // When too little or less than nothing is left, the lower bound still gives 1.
    return int(qBound(qint64(1), free / PerWorker, qint64(1) << 20));
}

} // namespace mf
