/*
 * Keeps one file-wide pointer to the transmitter the model sends to. connect() overwrites it, and
 * disconnect() clears it only for the transmitter it holds.
 */
#include "data/CurrentValueTransmitter.h"

namespace x40893_data
{
namespace
{
CurrentValueTransmitter* connectedTransmitter = nullptr;
} // namespace

CurrentValueTransmitter* CurrentValueTransmitter::getConnected() noexcept
{
    return connectedTransmitter;
}

void CurrentValueTransmitter::connect (CurrentValueTransmitter* transmitter) noexcept
{
    connectedTransmitter = transmitter;
}

void CurrentValueTransmitter::disconnect (CurrentValueTransmitter* transmitter) noexcept
{
    // A transmitter leaving after another has connected does not cut off its successor.
    if (connectedTransmitter == transmitter)
        connectedTransmitter = nullptr;
}
} // namespace x40893_data
