// How often the program itself is woken when it has nothing to do: started on a private display
// (without a window manager) with a library open, while another window has the keyboard focus,
// then in front with the pointer resting on the program list and on the tuning page.

#include "Benchmarks.h"
#include "support/IdleProgram.h"

#include <cstdio>

namespace
{
void printWakeUps (const char* what, const qztest::IdleProgram::WakeUps& idle)
{
    std::printf ("%-52s %9.1f\n", what, idle.perSecond());
    for (const auto& line : juce::StringArray::fromLines (idle.byThread.trim()))
        std::printf ("    %s\n", line.toRawUTF8());
}
} // namespace

void runIdleBenchmark (bool quick)
{
    std::printf ("\nAn idle program: wake-ups per second of all its threads (context switches), a library open\n\n");
    constexpr int settled = 20;
    const double seconds = quick ? 5.0 : 10.0;
    qztest::IdleProgram program (qztest::FramedDisplay::WindowManager::none);
    if (const auto problem = program.start (settled); problem.isNotEmpty())
    {
        std::printf ("    not measured: %s\n", problem.toRawUTF8());
        return;
    }
    printWakeUps ("another window focused", program.measure (seconds));

    for (const auto& [tab, what] : { std::pair (0, "in front, the pointer on the program list"), std::pair (5, "in front, the pointer on the tuning page") })
    {
        if (const auto problem = program.showPageInFront (tab, settled); problem.isNotEmpty())
        {
            std::printf ("%s: not measured: %s\n", what, problem.toRawUTF8());
            return;
        }
        printWakeUps (what, program.measure (seconds));
    }
}
