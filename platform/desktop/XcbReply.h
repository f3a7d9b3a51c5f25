#pragma once

#include <cstdlib>
#include <memory>

namespace platform
{
// An xcb reply, which the caller frees with free().
struct XcbReplyFree
{
    void operator() (void* reply) const { std::free (reply); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbReplyFree>;
} // namespace platform
