#pragma once
#include <QByteArray>

namespace mf {

// The extended attributes a file's replacement takes over from it, as the
// desktop's own file replacement does: the access ACL
// ("system.posix_acl_access") and the user's own "user.*" attributes.
// Security labels and trusted attributes are the system's business and are
// left to it.
class ExtendedAttributes
{
public:
    static bool isCarriedOver(const char *name);

    // Gives the open file `to` the carried-over attributes of the file at
    // `from` (an encoded path, links followed), and takes from it an access
    // ACL that `from` lacks (one a new file inherits from its folder's
    // default ACL). Returns 0, or the errno of the first that failed. A file
    // system without extended attributes has none to give.
    static int copy(const QByteArray &from, int to);
};

} // namespace mf
