/*
 * Defines the global state of the tuning page with its start values; both flag arrays start all
 * zero.
 */
#include "data/TuningGlobals.h"

std::uint8_t currentTuningSlot = 6;
std::uint8_t tuningPageActive = 0;
std::uint8_t displayedOctave = 5;
std::uint8_t noteOnFlags[128] = {};
std::uint8_t pitchClassOnFlags[12] = {};
