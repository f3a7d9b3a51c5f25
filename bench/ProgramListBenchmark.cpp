// How fast the program page draws and rebuilds: a full repaint of the visible program list
// (rows, parameter texts, name and tuning cells) at each offered row height, and the rebuild
// of the list after undoing a drop that changed all 500 programs. Measures and prints only.

#include "Benchmarks.h"

#include "support/ProgramPageFixture.h"
#include "base/PreferencesDataChangeBroadcaster.h"
#include "ui/programlist/ProgramPaneComponent.h"
#include "ui/widgets/DragDescription.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

struct Summary
{
    double median, p95, worst;
};

Summary summarise (std::vector<double> samples)
{
    std::sort (samples.begin(), samples.end());
    const auto at = [&samples] (double q) { return samples[(size_t) (q * (double) (samples.size() - 1))]; };
    return { at (0.5), at (0.95), samples.back() };
}

void printRow (const char* label, const Summary& s)
{
    std::printf ("%-52s %8.3f %8.3f %8.3f\n", label, s.median, s.p95, s.worst);
}

void setRowHeight (int height)
{
    x40893_preferences::PreferencesData::getInstance()->setInt (x40893_preferences::keys::programListHeight, height);
    auto* fonts = ui::FontLibrary::getInstance();
    for (const char* key : { "ProgramListNumber", "ProgramListName", "ProgramListVoiceType", "ProgramListVco1Wave",
                             "ProgramListVco2Wave", "ProgramListMultiType", "ProgramListScaleSet" })
        fonts->setFontHeight (key, (int) ((float) height * 0.6f));
    auto* broadcaster = application::PreferencesDataChangeBroadcaster::getInstance();
    broadcaster->triggerAsyncUpdate();
    broadcaster->handleUpdateNowIfNeeded();
}

// The list as the screen shows it: every visible row with its cells, into the list's own
// area of a window-sized image.
double paintListOnce (juce::Component& list, juce::Image& image)
{
    juce::Graphics g (image);
    const auto start = Clock::now();
    list.paintEntireComponent (g, true);
    return millisecondsSince (start);
}
} // namespace

void runProgramListBenchmark (bool quick)
{
    programpage::PageEnvironment environment;
    const int repaints = quick ? 60 : 400;
    const int undos = quick ? 10 : 40;

    std::printf ("\nProgram page (milliseconds; median, 95th percentile, worst)\n\n");
    std::printf ("%-52s %8s %8s %8s\n", "", "median", "p95", "worst");

    auto pane = std::make_unique<ProgramPaneComponent>();
    pane->setBounds (0, 0, 1110, 650); // the page in the main window at its usual height
    pane->setVisible (true);
    programpage::flushMessages();
    programpage::settle();

    auto& list = pane->getLeftPane().getProgramList();
    auto& table = list.getListBox();
    juce::Image image (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);

    for (int height : { 20, 25, 40 })
    {
        setRowHeight (height);
        programpage::flushMessages();
        table.getViewport()->setViewPosition (0, 0);
        paintListOnce (list, image); // warm the glyph cache

        std::vector<double> samples;
        for (int i = 0; i < repaints; ++i)
        {
            // Scroll as a user does, so each paint shows other rows.
            table.getViewport()->setViewPosition (0, (i * 7 * height) % (500 * height - table.getViewport()->getViewHeight()));
            samples.push_back (paintListOnce (list, image));
        }

        char label[96];
        std::snprintf (label, sizeof (label), "full repaint of the visible list, rows %d px (%d rows)", height,
                       table.getNumRowsOnScreen());
        printRow (label, summarise (samples));
    }

    setRowHeight (25);
    programpage::flushMessages();
    table.getViewport()->setViewPosition (0, 0);

    // A drop that changes all 500 programs: the last row moved to the top.
    std::vector<double> dropTimes, undoTimes, rebuildTimes, rebuildAndPaintTimes;
    const auto description = ui::makeDragDescription ("ProgramListDragItem", { 499 });

    for (int i = 0; i < undos; ++i)
    {
        auto& undoManager = programpage::undoManager();
        undoManager.clearUndoHistory();
        programpage::settle();

        const juce::DragAndDropTarget::SourceDetails details (description, &list, { 100, table.getHeaderHeight() + 3 });
        auto start = Clock::now();
        table.itemDragEnter (details);
        table.itemDropped (details);
        dropTimes.push_back (millisecondsSince (start));
        programpage::settle();

        start = Clock::now();
        undoManager.undo();
        undoTimes.push_back (millisecondsSince (start));

        // The change reaches the list as it does in the application: the undo manager's
        // message, the data-change broadcast, the list's rebuild.
        const auto rebuildStart = Clock::now();
        undoManager.dispatchPendingMessages();
        data::DataChangeBroadcaster::getInstance()->handleUpdateNowIfNeeded();
        rebuildTimes.push_back (millisecondsSince (rebuildStart));
        juce::Graphics g (image);
        list.paintEntireComponent (g, true);
        rebuildAndPaintTimes.push_back (millisecondsSince (start));
        programpage::settle();
    }

    printRow ("drop moving row 500 to the top (500 programs change)", summarise (dropTimes));
    printRow ("undo of that drop", summarise (undoTimes));
    printRow ("rebuild of the list after the undo", summarise (rebuildTimes));
    printRow ("undo, rebuild and repaint together", summarise (rebuildAndPaintTimes));

    pane = nullptr;
}
