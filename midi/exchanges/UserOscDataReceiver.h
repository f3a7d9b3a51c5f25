#pragma once

#include "midi/exchanges/UserUnitDataReceiver.h"

namespace x40893_midi
{

// Asks the instrument what one user oscillator slot holds.
class UserOscDataReceiver : public UserUnitDataReceiver<UserOscModule>
{
public:
    using UserUnitDataReceiver::UserUnitDataReceiver;
};

} // namespace x40893_midi
