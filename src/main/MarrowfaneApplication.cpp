#include "main/MarrowfaneApplication.h"

#include "app/Version.h"
#include "common/ErrorBox.h"

namespace mf {

MarrowfaneApplication::MarrowfaneApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("marrowfane"));
    setApplicationDisplayName(QStringLiteral("Marrowfane"));
    setApplicationVersion(QLatin1String(ProgramVersion));
}

bool MarrowfaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ErrorBox::show(activeWindow(), e);
    } catch (...) {
        ErrorBox::show(activeWindow(), QStringLiteral("An unknown failure occurred."));
    }
    return false;
}

} // namespace mf
