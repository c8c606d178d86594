// Runs one tidy run in a process of its own, for the tests of two program
// copies at once: tidyrun_probe PROGRAM DATA SETTINGS WORKING DOCUMENT.
// Prints the text the editor would get, or the messages when it got none.
#include "common/Folders.h"
#include "tidy/TidyRun.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

class PrintingView : public mf::TidyView
{
public:
    mf::TidyMessageList messages;
    QByteArray text;
    bool replaced = false;

    void clearMessages() override { messages.clear(); }
    void addMessages(const mf::TidyMessageList &entries) override { messages += entries; }
    void setTidyStatus(const QString &) override {}
    void replaceText(const QString &path, ReplaceDone done) override
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            text = f.readAll();
            replaced = true;
        }
        done(ReplaceEnd::Replaced, QString());
    }
    void setModified() override {}
    void setBusy(bool) override {}
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 2;
    PrintingView view;
    mf::TidyRun(mf::Folders(a[1], a[2], a[3], a[4]), view).TidyDocument(a[5]);
    if (view.replaced) {
        std::fwrite(view.text.constData(), 1, view.text.size(), stdout);
    } else {
        for (const mf::TidyMessage &m : view.messages)
            std::printf("message: %s\n", qPrintable(m.Text));
    }
    return 0;
}
