// An idle program sleeps: the program itself on a private display with a library open and nothing
// happening, with and without a window manager. All its threads together are woken at most 20
// times a second (over 10 s of the real clock, once it has settled):
// - while a window of another program has the keyboard focus (before, timers polling the X
//   library's queue, the pointer and the window's repaints woke it some 600 times a second);
// - in front, with the pointer resting on the program list and then on the tuning page, each
//   shown by a click on its tab (before, the tooltip window's and the desktop's looks at the
//   pointer woke it some 130 times a second).

#include "support/IdleProgram.h"

#include <gtest/gtest.h>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
constexpr int perSecond = 20;

class IdleWakeUpsTest : public ::testing::TestWithParam<Manager>
{
protected:
    void SetUp() override
    {
        if (program.getMissing().isNotEmpty())
            GTEST_SKIP() << program.getMissing().toStdString();
        const auto problem = program.start (perSecond);
        ASSERT_TRUE (problem.isEmpty()) << problem;
    }

    void expectAsleep (const char* what)
    {
        SCOPED_TRACE (what);
        const auto idle = program.measure (10.0);
        ASSERT_TRUE (program.isRunning()) << program.getProgramLog();
        EXPECT_LE (idle.wakeUps, perSecond * idle.seconds)
            << idle.wakeUps << " wake-ups in " << idle.seconds << " s, by thread:\n" << idle.byThread;
    }

    qztest::IdleProgram program { GetParam() };
};

constexpr int programListTab = 0, tuningTab = 5;
} // namespace

TEST_P (IdleWakeUpsTest, WithALibraryOpenAndNothingToDoTheProgramWakesAtMostTwentyTimesASecond)
{
    expectAsleep ("another window focused");
}

TEST_P (IdleWakeUpsTest, InFrontWithThePointerRestingOnAPageTheProgramWakesAtMostTwentyTimesASecond)
{
    for (const auto& [tab, what] : { std::pair (programListTab, "the program list"), std::pair (tuningTab, "the tuning page") })
    {
        const auto problem = program.showPageInFront (tab, perSecond);
        ASSERT_TRUE (problem.isEmpty()) << what << ": " << problem;
        expectAsleep (what);
    }
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutWindowManager, IdleWakeUpsTest, ::testing::Values (Manager::none, Manager::openbox),
                          [] (const auto& info) { return info.param == Manager::none ? "Bare" : "Framed"; });
