// Renders the main window offscreen with an HTML page that has style and
// script blocks, and saves the picture (docs/highlighting.png by default).
// Run: QT_QPA_PLATFORM=offscreen ./mf_highlight_screenshot [output.png]
#include "editor/CodeEditor.h"
#include "main/TfrMain.h"

#include "TestSupport.h"

#include <QApplication>
#include <QPixmap>

// Loads a small HTML page into the real main window and saves a picture of that window. The page
// mixes markup, a style block, a script block, a comment and character entities, so that one
// picture shows several kinds of colouring. The page is written to a temporary folder first,
// because the window loads documents by path. Loading, colouring and event processing must all
// come before the grab.
static const char page[] =
    "<!DOCTYPE html>\r\n"
    "<html lang=\"en\">\r\n"
    "<head>\r\n"
    "  <title>Opening hours &amp; prices</title>\r\n"
    "  <style type=\"text/css\">\r\n"
    "    /* Page layout */\r\n"
    "    body { font-family: Georgia, serif; margin: 0 2em; }\r\n"
    "    #prices td.amount { color: #336699; text-align: right; }\r\n"
    "  </style>\r\n"
    "  <script type=\"text/javascript\">\r\n"
    "    // Highlight today's row\r\n"
    "    window.onload = function () {\r\n"
    "      var day = new Date().getDay();\r\n"
    "      document.getElementById('day' + day).className = \"today\";\r\n"
    "    };\r\n"
    "  </script>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "  <!-- Table of the week -->\r\n"
    "  <h1>Opening hours</h1>\r\n"
    "  <table id=\"prices\" border=0>\r\n"
    "    <tr id=\"day1\"><td>Monday</td><td class=\"amount\">9&ndash;17</td></tr>\r\n"
    "    <blink>Closed on holidays</blink>\r\n"
    "  </table>\r\n"
    "</body>\r\n"
    "</html>\r\n";

int main(int argc, char **argv)
{
    // The platform is chosen while QApplication is constructed, so the default has to be set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(MF_SOURCE_DIR "/docs/highlighting.png");
    mft::TempAppDir appDir;
    const QString path = appDir.filePath(QStringLiteral("hours.htm"));
    mft::writeFile(path, page);
    mf::TfrMain window(appDir.path());
    window.show();
    window.LoadDocument(path);
    // From 0 to -1 means the whole document, so the colours don't depend on which part has been
    // painted.
    window.Editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    app.processEvents();
    // Saving fails if, for instance, the target folder doesn't exist; the exit code then tells the
    // calling script.
    if (!window.grab().save(output)) {
        qWarning("cannot write %s", qPrintable(output));
        return 1;
    }
    return 0;
}
