#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace qztest
{
// A Unix stream socket bound to 'path' and listening with room for 'backlog' connections; its
// descriptor, or -1 when any step failed (nothing is left open then).
inline int listenAt (const std::string& path, int backlog)
{
    const int server = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server < 0)
        return -1;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);
    if (::bind (server, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 || ::listen (server, backlog) != 0)
    {
        ::close (server);
        return -1;
    }
    return server;
}
} // namespace qztest
