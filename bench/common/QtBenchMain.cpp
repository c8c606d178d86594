// The main() of the benchmarks that need a QApplication: windows and editors
// are created on the offscreen platform unless another one is asked for.
#include "BenchSupport.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return mfb::runBenchmarks(argc, argv);
}
