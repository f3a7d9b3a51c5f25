#pragma once

#include <cstddef>

namespace x40893_application
{
// The first-start install of the factory presets that the program carries: when no preset is
// installed yet, the carried archive passes through a private temporary file into the
// installed presets. Every failure is silent; the next start tries again. True when it installed.
bool installFactoryPresetsIfNoneInstalled();

// The same with another archive (the carried one is used by the overload above).
bool installFactoryPresetsIfNoneInstalled (const void* archive, size_t numBytes);
} // namespace x40893_application
