#include "main/MarrowfaneApplication.h"

#include "app/Version.h"
#include "common/ErrorBox.h"

namespace mf {

MarrowfaneApplication::MarrowfaneApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The application title. No separate display name: the platform would
    // append it to every window and message box title.
    setApplicationName(QStringLiteral("Marrowfane"));
    setApplicationVersion(QLatin1String(ProgramVersion));
}

bool MarrowfaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ErrorBox::show(activeWindow(), e);
    } catch (...) {
        ErrorBox::show(activeWindow(), tr("An unknown failure occurred."));
    }
    return false;
}

} // namespace mf
