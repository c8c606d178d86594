#pragma once
#include <QtGlobal>

namespace mf {

// The number of files this process may have open, and how many batch
// workers it leaves room for. Each worker holds a handful of descriptors at
// once (its folder, the page, tidy's pipes and output file, the copy being
// written, its thread's event notifier); a run with more workers than the
// limit allows would fail to open files half-way.
class DescriptorLimit
{
public:
    // The descriptors one worker may need at once, and those kept free for
    // the rest of the program.
    static constexpr int PerWorker = 16;
    static constexpr int Reserve = 32;

    // Raises the soft limit of open files to the hard limit, which any
    // process may do. Returns the soft limit in force afterwards.
    static qint64 raiseToHard();
    static qint64 softLimit();
    // The descriptors this process has open now.
    static int openNow();
    // The most workers the soft limit leaves room for, at least 1.
    static int workersAllowed();
};

} // namespace mf
