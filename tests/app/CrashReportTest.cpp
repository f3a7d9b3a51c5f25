// A crash of the program leaves the crashing thread's stack in its output, and the program still
// ends by the signal: the program itself, on a display of its own, sent the signal of a crash.

#include "support/FramedDisplay.h"
#include "support/ProgramOnDisplay.h"

#include <gtest/gtest.h>

#include <csignal>

// In a sanitizer build the program leaves crashes to the sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QZ_TEST_UNDER_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define QZ_TEST_UNDER_SANITIZER 1
 #endif
#endif
#ifndef QZ_TEST_UNDER_SANITIZER
 #define QZ_TEST_UNDER_SANITIZER 0
#endif
#if defined(__SANITIZE_ADDRESS__)
 #define QZ_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QZ_TEST_ADDRESS_SANITIZER 1
 #endif
#endif
#ifndef QZ_TEST_ADDRESS_SANITIZER
 #define QZ_TEST_ADDRESS_SANITIZER 0
#endif

TEST (CrashReportTest, EachCrashSignalPrintsTheStackAndEndsTheProgramByThatSignal)
{
    struct Case
    {
        int number;
        const char* name;
    };
    for (const auto& c : { Case { SIGSEGV, "SIGSEGV" }, Case { SIGBUS, "SIGBUS" }, Case { SIGABRT, "SIGABRT" } })
    {
        SCOPED_TRACE (c.name);
        qztest::FramedDisplay display (qztest::FramedDisplay::WindowManager::none);
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the program's crash report is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
        qztest::ProgramOnDisplay app (display);
        ASSERT_TRUE (app.start());
        ASSERT_TRUE (app.waitForMainWindow().has_value()) << "no window: " << app.describe();

        ASSERT_EQ (::kill (app.getPid(), c.number), 0);
        app.waitForExit();
        ASSERT_FALSE (app.isRunning());

        const auto log = display.getProgramLog();
        if (QZ_TEST_UNDER_SANITIZER)
        {
            // The address sanitizer's own report of a SEGV, whose frames are numbered (it ends
            // the program with its own exit code).
            if (QZ_TEST_ADDRESS_SANITIZER && c.number == SIGSEGV)
                EXPECT_TRUE (log.contains ("AddressSanitizer") && log.contains ("#0 ")) << log;
            continue;
        }
        EXPECT_EQ (app.process().describeEnd(), "it ended through signal " + std::to_string (c.number));
        // What it was, then the frames down to the end of the stack, some of them the program's own.
        const juce::String heading = "fatal signal " + juce::String (c.number) + " (" + c.name + ")";
        ASSERT_TRUE (log.contains (heading)) << log;
        const auto stack = log.fromFirstOccurrenceOf (heading, false, false);
        EXPECT_TRUE (stack.contains ("end of stack")) << log;
        EXPECT_TRUE (stack.upToFirstOccurrenceOf ("end of stack", false, false).contains (juce::File (QZ_APPLICATION).getFileName() + "("))
            << log;
    }
}
