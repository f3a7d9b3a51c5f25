#pragma once

#include <juce_core/juce_core.h>

namespace qztest
{
// Reads one line of a child process's output, blocking until it comes or the child ends.
inline juce::String readLine (juce::ChildProcess& child)
{
    juce::String line;
    char c = 0;
    while (child.readProcessOutput (&c, 1) == 1 && c != '\n')
        line += c;
    return line;
}
} // namespace qztest
