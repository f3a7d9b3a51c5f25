// How often the program itself is woken when it has nothing to do: started on a private display
// (without a window manager) with a library open, while another window has the keyboard focus.

#include "Benchmarks.h"
#include "support/IdleProgram.h"

#include <cstdio>

void runIdleBenchmark (bool quick)
{
    std::printf ("\nAn idle program: wake-ups of all its threads (context switches), a library open, another window focused\n\n");
    qztest::IdleProgram program (qztest::FramedDisplay::WindowManager::none);
    if (const auto problem = program.start (20); problem.isNotEmpty())
    {
        std::printf ("    not measured: %s\n", problem.toRawUTF8());
        return;
    }

    const auto idle = program.measure (quick ? 5.0 : 10.0);
    std::printf ("%-52s %9.1f\n", "wake-ups per second, all threads", idle.perSecond());
    for (const auto& line : juce::StringArray::fromLines (idle.byThread.trim()))
        std::printf ("    %s\n", line.toRawUTF8());
}
