#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

namespace mf {

// The configuration one tidy run uses: the user's, without the options that
// decide where and whether tidy writes and in which encoding, followed by the
// program's own values for them. So a user's "write-back: yes" or
// "force-output: yes" can never make tidy rewrite a page in place or hand
// over the text of a page it could not parse, and every report ends with its
// summary line.
class TidyRunConfig
{
public:
    // The option names the program sets for every run, in lower case.
    static const QStringList OwnedOptions;

    // The user's configuration with every setting of an owned option left
    // out (with its continuation lines), then the program's values; `encoding`
    // is tidy's name of the page's encoding ("utf8", "latin1"). With
    // messageIds (for a tidy that knows "mute-id") every message ends with
    // its id, which the message list shows and the "mute" option takes.
    // With bodyOnly (a fragment of body content) tidy takes the text as
    // part of a body and gives back that part only ("show-body-only: yes").
    static QByteArray compose(const QByteArray &userConfig, const QString &encoding, bool messageIds = false,
                              bool bodyOnly = false);

    // Writes compose(the file userConfig, encoding, messageIds) to runConfig,
    // a working file of the program's own. Throws mf::Error naming the file
    // that could not be read or written and the reason.
    static void write(const QString &userConfig, const QString &runConfig, const QString &encoding,
                      bool messageIds = false, bool bodyOnly = false);

    // True when program knows the option that makes every message carry its id.
    static bool supportsMessageIds(const QString &program, const std::atomic<bool> *stop = nullptr);
};

} // namespace mf
