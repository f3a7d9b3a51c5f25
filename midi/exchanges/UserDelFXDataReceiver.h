#pragma once

#include "midi/exchanges/UserUnitDataReceiver.h"

namespace x40893_midi
{

// Asks the instrument what one user delay effect slot holds.
class UserDelFXDataReceiver : public UserUnitDataReceiver<UserDelFXModule>
{
public:
    using UserUnitDataReceiver::UserUnitDataReceiver;
};

} // namespace x40893_midi
