#include "main/MarrowfaneApplication.h"
#include "main/TfrMain.h"

int main(int argc, char **argv)
{
    mf::MarrowfaneApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    mf::TfrMain window(QCoreApplication::applicationDirPath(), arguments);
    window.show();
    return app.exec();
}
