// An idle program sleeps: the program itself on a private display with a library open, while a
// window of another program has the keyboard focus and nothing happens, with and without a window
// manager. All its threads together are woken at most 20 times a second (over 10 s of the real
// clock, once it has settled); before, timers polling the X library's queue, the pointer and the
// window's repaints woke it some 600 times a second.

#include "support/IdleProgram.h"

#include <gtest/gtest.h>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
class IdleWakeUpsTest : public ::testing::TestWithParam<Manager>
{
protected:
    qztest::IdleProgram program { GetParam() };
};
} // namespace

TEST_P (IdleWakeUpsTest, WithALibraryOpenAndNothingToDoTheProgramWakesAtMostTwentyTimesASecond)
{
    if (program.getMissing().isNotEmpty())
        GTEST_SKIP() << program.getMissing().toStdString();
    constexpr int perSecond = 20;
    const auto problem = program.start (perSecond);
    ASSERT_TRUE (problem.isEmpty()) << problem;

    const auto idle = program.measure (10.0);
    ASSERT_TRUE (program.isRunning()) << program.getProgramLog();
    EXPECT_LE (idle.wakeUps, perSecond * idle.seconds)
        << idle.wakeUps << " wake-ups in " << idle.seconds << " s, by thread:\n" << idle.byThread;
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutWindowManager, IdleWakeUpsTest, ::testing::Values (Manager::none, Manager::openbox),
                          [] (const auto& info) { return info.param == Manager::none ? "Bare" : "Framed"; });
