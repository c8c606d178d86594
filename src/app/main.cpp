#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "common/Folders.h"
#include "main/MarrowfaneApplication.h"
#include "main/TfrMain.h"
#include "tidy/TidyVersion.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char **argv)
{
    // Requests that only print are answered before the window system is
    // touched, so they work without a display. Qt's own options (-platform,
    // -style...) are not known yet here; the window's application object
    // takes them out before the command line is read for real.
    const mf::CommandLine early = mf::CommandLine::parse(rawArguments(argc, argv));
    switch (early.action()) {
    case mf::CommandLine::Action::ShowHelp:
        print(stdout, early.helpText());
        return 0;
    case mf::CommandLine::Action::ShowVersion: {
        QCoreApplication core(argc, argv);
        const QString programFolder = mf::Folders::forApplication().programFolder();
        print(stdout, mf::versionReport(mf::tidyVersion(programFolder), programFolder));
        return 0;
    }
    case mf::CommandLine::Action::OpenWindow:
    case mf::CommandLine::Action::Fail:
        break;
    }

    mf::MarrowfaneApplication app(argc, argv);
    const mf::CommandLine commandLine = mf::CommandLine::parse(app.arguments());
    if (commandLine.action() == mf::CommandLine::Action::Fail) {
        print(stderr, QStringLiteral("marrowfane: %1\nTry 'marrowfane --help' for the options.\n")
                          .arg(commandLine.errorText()));
        return 1;
    }
    mf::applyApplicationIdentity(app);
    mf::TfrMain window(mf::Folders::forApplication(), commandLine.documents());
    window.show();
    return app.exec();
}
