#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mf {

// Asks the installed tidy about itself and about a configuration, with its
// files in a private folder of the working folder that goes afterwards.
// Failures (tidy missing, crashing, the folder not writable) throw mf::Error
// with the reason.
class TidyQuery
{
public:
    TidyQuery(QString program, QString workingFolder);

    // What `tidy -xml-config` prints: every option tidy has.
    QByteArray xmlConfig() const;
    // What tidy says while it reads the configuration (its "Config: ..."
    // lines, each once, in its order): the options and values it rejects.
    QStringList configComplaints(const QByteArray &config) const;

private:
    QString m_program;
    QString m_workingFolder;
};

} // namespace mf
