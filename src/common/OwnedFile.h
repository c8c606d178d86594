#pragma once
#include <QString>

namespace mf {

// A file the program made under a name that others may use too (the preview
// "~temp.htm" beside a document), remembered by its device and inode, so that
// removing it never removes a file someone put under that name since (or
// changed since: the change time is compared too).
class OwnedFile
{
public:
    // Remembers the file now under path (a link itself, not what it points
    // to). False, and nothing remembered, when there is none.
    bool take(const QString &path);
    // Removes the file when its name still leads to the one remembered, and
    // forgets it either way. True when it was removed.
    bool remove();
    void forget() { m_path.clear(); }

    bool isSet() const { return !m_path.isEmpty(); }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
    long long m_changedSec = 0;
    long long m_changedNsec = 0;
};

} // namespace mf
