#pragma once

#include "platform/SingleInstanceChannel.h"

#include <ostream>

namespace platform
{
// The channel's results by name in a failed test's message.
inline void PrintTo (SingleInstanceChannel::StartResult result, std::ostream* out)
{
    using R = SingleInstanceChannel::StartResult;
    *out << (result == R::listening ? "listening" : result == R::handedOver ? "handedOver" : "failed");
}

inline void PrintTo (SingleInstanceChannel::Answer answer, std::ostream* out)
{
    using A = SingleInstanceChannel::Answer;
    *out << (answer == A::acknowledged ? "acknowledged" : answer == A::refused ? "refused" : "unreachable");
}
} // namespace platform
