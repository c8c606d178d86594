#pragma once
// A tidy view for tests of the run without a window: it records what the run
// does to the window and puts the tidied text in at once.
#include "tidy/TidyRun.h"
#include "TestSupport.h"

namespace mft {

class RecordingTidyView : public mf::TidyView
{
public:
    mf::TidyMessageList messages;
    QString status = QStringLiteral("<untouched>");
    QString replacedWith; // the bytes of the tidied file (or fragment), one character per byte, when the text was replaced
    bool replaced = false;
    bool modified = false;
    int busyDepth = 0;
    int batches = 0;

    void clearMessages() override { messages.clear(); }
    void addMessages(const mf::TidyMessageList &entries) override
    {
        messages += entries;
        ++batches;
    }
    void setTidyStatus(const QString &text) override { status = text; }
    void replaceText(const QString &path, ReplaceDone done) override
    {
        replaced = true;
        replacedWith = QString::fromLatin1(readFile(path));
        done(ReplaceEnd::Replaced, QString());
    }
    void replaceFragment(const QByteArray &text, ReplaceDone done) override
    {
        replaced = true;
        replacedWith = QString::fromLatin1(text);
        done(ReplaceEnd::Replaced, QString());
    }
    void setModified() override { modified = true; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
};

} // namespace mft
