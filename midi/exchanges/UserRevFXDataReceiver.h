#pragma once

#include "midi/exchanges/UserUnitDataReceiver.h"

namespace x40893_midi
{

// Asks the instrument what one user reverb effect slot holds.
class UserRevFXDataReceiver : public UserUnitDataReceiver<UserRevFXModule>
{
public:
    using UserUnitDataReceiver::UserUnitDataReceiver;
};

} // namespace x40893_midi
