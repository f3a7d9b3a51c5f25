#pragma once

#include "midi/exchanges/UserUnitDataReceiver.h"

namespace x40893_midi
{

// Asks the instrument what one user modulation effect slot holds.
class UserModFXDataReceiver : public UserUnitDataReceiver<UserModFXModule>
{
public:
    using UserUnitDataReceiver::UserUnitDataReceiver;
};

} // namespace x40893_midi
