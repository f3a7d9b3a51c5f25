// The tuning page against an instrument at the MIDI cable's pace: a slider dragged for seconds
// (how far what the instrument plays lags behind the pointer, and whether anything piles up),
// and notes played on the instrument (how long until their keys are repainted). Measures and
// prints only.

#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/tuning/TuningGlobals.h"
#include "data/tuning/TuningNote.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/notes/NoteOnOffReceiver.h"
#include "midi/protocol/SysExMessageBuilder.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "platform/desktop/WindowSystemAtoms.h"
#include "platform/desktop/WindowSystemErrors.h"
#include "tuning_ui/TuningEditComponent.h"
#include "ui/FontLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using x40893_midi::SysExMessageBuilder;

constexpr int familyCode = 0x151;
// The MIDI cable's rate: 31250 baud at ten bits a byte, so a 3125-byte message takes one second to
// cross.
constexpr double wireBytesPerSecond = 3125.0;

// The end point defaults to the moment of the call. Passing two stored points measures an interval
// that has already passed, such as release to the last arrival.
double msSince (Clock::time_point start, Clock::time_point end = Clock::now())
{
    return std::chrono::duration<double, std::milli> (end - start).count();
}

// Takes the values by copy, so sorting never reorders the caller's vector. The index is rounded to
// the nearest entry and clamped. With five values, p 0.5 gives index 2 (the median), p 0.95 gives
// 4.3 and so index 4, and p 1.0 gives the largest value.
double percentile (std::vector<double> values, double p)
{
    // With no samples every statistic prints as 0, for example when no dump arrived during the
    // drag.
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[(size_t) std::min (values.size() - 1, (size_t) (p * (double) (values.size() - 1) + 0.5))];
}

// An instrument behind virtual ports that takes each current-scale dump as long as the cable
// would to carry it, then acknowledges it; it remembers what arrived and when.
class WireInstrument
{
public:
    // Installs the virtual backend, points the device manager at this instrument's ports without
    // scanning, and opens them. portsOpen records whether that worked, and benchmarkDrag checks it
    // before doing anything.
    WireInstrument()
    {
        backend = std::make_shared<platform::MidiVirtualBackend>();
        ports = backend->addInstrument ("parvoline qz", [this] (const std::vector<uint8_t>& m) { arrived (m); });
        platform::MidiSystem::setBackend (backend);

        auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
        manager->setDeviceFamilyCode (familyCode);
        manager->setAutoScan (false);
        manager->setPortNames (CQRVMidi::getInputName (ports.sourceIndex), CQRVMidi::getOutputName (ports.destinationIndex));
        portsOpen = manager->openPorts();
    }

    ~WireInstrument() { platform::MidiSystem::setBackend (nullptr); }

    struct Arrival
    {
        Clock::time_point time;
        // Cents relative to C4, so an entry shown as note 61 plus 20 cents gives 120. It is
        // compared directly with the cent slider's value.
        int centsOfC4;   // entry 60 of the scale, as the page shows it
    };

    // The arrivals are shared with arrived, so they are handed over under the same lock that
    // arrived takes to add to them.
    std::vector<Arrival> takeArrivals()
    {
        std::lock_guard<std::mutex> g (lock);
        return std::move (arrivals);
    }

    // Feeds a message into the program as if the instrument had sent it.
    void play (std::vector<uint8_t> message) { backend->deliver (ports.sourceIndex, message); }

    bool portsOpen = false;

private:
    // Three cases. An identity inquiry is answered after a delay covering both messages. A
    // current-scale dump is held for its wire time, recorded, then acknowledged. Anything else is
    // dropped with no reply.
    void arrived (const std::vector<uint8_t>& m)
    {
        // Every background send asks who is there first.
        if (m.size() == 6 && m[1] == 0x7E)
        {
            const std::vector<uint8_t> reply { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, familyCode & 0x7F, (familyCode >> 8) & 0x7F,
                                               0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
            // The delay covers both directions: 6 bytes in plus 15 bytes out is 21 bytes, about
            // 6.7 ms at 3125 bytes/s.
            std::this_thread::sleep_for (std::chrono::duration<double> ((double) (m.size() + reply.size()) / wireBytesPerSecond));
            backend->deliver (ports.sourceIndex, reply);
            return;
        }

        // Only full-length scale dumps whose byte 7 is 0x7F count as current-scale dumps. All
        // other messages get no answer.
        if (m.size() != (size_t) SysExMessageBuilder::scaleDumpLength || m[6] != SysExMessageBuilder::scaleDump || m[7] != 0x7F)
            return;

        // The acknowledgement is held back for the dump's own wire time, so the sender cannot
        // start the next dump sooner than a cable would allow.
        std::this_thread::sleep_for (std::chrono::duration<double> ((double) m.size() / wireBytesPerSecond));

        // Each note entry is three bytes after an 8-byte start, so entry 60 begins at byte 188.
        const auto* entry = &m[8 + 60 * 3];
        TuningNote note { entry[0], entry[1], entry[2] };
        const auto shown = note.showScale();
        {
            std::lock_guard<std::mutex> g (lock);
            // Stamped after the wire delay, so the time is when the dump would have finished
            // arriving.
            arrivals.push_back ({ Clock::now(), shown.cents + (shown.note - 60) * 100 });
        }

        // The acknowledgement reuses the low four bits of the dump's byte 2, followed by 0x00 and
        // the end-of-exclusive byte.
        auto ack = SysExMessageBuilder::header (m[2] & 0x0F, familyCode, SysExMessageBuilder::acknowledge);
        ack.push_back (0x00);
        ack.push_back (0xF7);
        backend->deliver (ports.sourceIndex, std::vector<uint8_t> (ack.begin(), ack.end()));
    }

    std::shared_ptr<platform::MidiVirtualBackend> backend;
    platform::MidiVirtualBackend::Instrument ports {};
    std::mutex lock;
    std::vector<Arrival> arrivals;
};

// The press position stays at the component's centre, and only the current position moves by dy.
// The slider therefore sees a drag of dy pixels from where the press began, with negative dy
// meaning upward.
juce::MouseEvent dragEvent (juce::Component& c, float dy, bool dragged)
{
    const juce::Point<float> down (c.getWidth() / 2.0f, c.getHeight() / 2.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), down + juce::Point<float> (0.0f, dy),
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, now, down, now, 1, dragged);
}

// A temporary six-tab bar with tab 5 selected without notification is passed to the page's change
// callback. The page then reacts as though that tab had been chosen.
void showTuningTab (TuningEditComponent& page)
{
    juce::TabbedButtonBar tabs (juce::TabbedButtonBar::TabsAtTop);
    for (int i = 0; i < 6; ++i)
        tabs.addTab ("T" + juce::String (i), juce::Colours::black, i);
    tabs.setCurrentTabIndex (5, false);
    page.changeListenerCallback (&tabs);
}

// The C cent slider dragged up and down for the given time at 60 pointer events a second.
void benchmarkDrag (double seconds)
{
    WireInstrument instrument;
    if (! instrument.portsOpen)
    {
        std::printf ("  the virtual ports could not be opened\n");
        return;
    }

    TuningEditComponent page;
    showTuningTab (page);
    auto& sender = Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->getTuneScaleSender();
    // Lets the sends triggered by opening the page finish. Their arrivals are then discarded, so
    // only the drag's dumps are counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    instrument.takeArrivals();

    auto& slider = page.getCentSlider (0);
    const int frames = (int) (seconds * 60.0);
    std::vector<double> handlerMs;
    // Each entry pairs the time just after a drag event with the slider value it produced.
    // Arrivals are later matched against this history.
    std::vector<std::pair<Clock::time_point, int>> pointer;   // when the pointer gave each value
    int pendingSamples = 0, busySamples = 0, changes = 0;

    const auto start = Clock::now();
    slider.mouseDown (dragEvent (slider, 0.0f, false));
    float dy = 0.0f;
    for (int frame = 1; frame <= frames; ++frame)
    {
        // A triangle over the whole range every two seconds.
        const double phase = std::fmod (frame / 120.0, 1.0);
        // A triangle wave in pixels. Phase 0 gives dy 125, phase 0.25 gives 0, phase 0.5 gives
        // -125, and phase 0.75 gives 0 again. That is a 250-pixel sweep there and back every 120
        // frames.
        dy = (float) (phase < 0.5 ? -250.0 * phase * 2.0 : -250.0 + 250.0 * (phase - 0.5) * 2.0) + 125.0f;

        const int valueBefore = (int) slider.getValue();
        const auto before = Clock::now();
        slider.mouseDrag (dragEvent (slider, dy, true));
        changes += (int) slider.getValue() != valueBefore ? 1 : 0;
        handlerMs.push_back (msSince (before));
        pointer.push_back ({ Clock::now(), (int) slider.getValue() });

        // Sampling the sender after each event gives the share of frames with a value waiting or a
        // send under way.
        pendingSamples += sender.isPending() ? 1 : 0;
        busySamples += sender.isBusy() ? 1 : 0;

        // Deadlines count from the start, not from the previous frame, so slow handlers never
        // shift later frames; frame 3 is due at 50,000 µs. Messages are pumped meanwhile so the
        // sender can progress.
        const auto next = start + std::chrono::microseconds ((long long) (frame * 1.0e6 / 60.0));
        while (Clock::now() < next)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // Read before release. The settle loop waits for an arrival carrying exactly this value.
    const int finalValue = (int) slider.getValue();
    const auto released = Clock::now();
    slider.mouseUp (dragEvent (slider, dy, true));

    // The release commits; wait until the instrument has the last value and nothing is left.
    double settleMs = -1.0;
    std::vector<WireInstrument::Arrival> arrivals;
    // Settling needs three things: the last arrival holds the final value, it came at or after
    // release, and the sender is idle. If that does not happen within 5 s, settleMs stays -1 and
    // prints as -1.
    while (msSince (released) < 5000.0)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        auto more = instrument.takeArrivals();
        arrivals.insert (arrivals.end(), more.begin(), more.end());
        if (settleMs < 0.0 && ! arrivals.empty() && arrivals.back().centsOfC4 == finalValue && arrivals.back().time >= released
            && ! sender.isBusy())
            settleMs = msSince (released, arrivals.back().time);
        if (settleMs >= 0.0)
            break;
    }

    // How old, when it arrived, was each value the instrument played during the drag.
    std::vector<double> staleness;
    int duringDrag = 0;
    for (const auto& a : arrivals)
    {
        if (a.time > released)
            continue;
        ++duringDrag;
        // Searches backwards for the latest pointer moment, at or before the arrival, that gave
        // the same value. For example, a value set at 100 ms that arrives at 180 ms is 80 ms old.
        // Arrivals with no match add no sample.
        for (auto it = pointer.rbegin(); it != pointer.rend(); ++it)
            if (it->first <= a.time && it->second == a.centsOfC4)
            {
                staleness.push_back (msSince (it->first, a.time));
                break;
            }
    }

    // The wire time of one scale dump. The drag time divided by this is the most dumps the cable
    // could have carried.
    const double dumpMs = SysExMessageBuilder::scaleDumpLength / wireBytesPerSecond * 1000.0;
    std::printf ("  dragged %.1f s, %d pointer events, %d value changes handed to the sender\n",
                 msSince (start, released) / 1000.0, frames, changes);
    std::printf ("  instrument received %d scales during the drag (the wire carries at most %.0f: one every %.0f ms)\n",
                 duringDrag, msSince (start, released) / dumpMs, dumpMs);
    std::printf ("  sender: a value waiting at %.0f%% of the events, a send under way at %.0f%%; never more than one waiting by design\n",
                 100.0 * pendingSamples / frames, 100.0 * busySamples / frames);
    std::printf ("  pointer event handled on the message thread in %.3f ms (median), %.3f ms (max)\n",
                 percentile (handlerMs, 0.5), percentile (handlerMs, 1.0));
    std::printf ("  age of what the instrument played when it arrived: %.0f ms median, %.0f ms 95th percentile, %.0f ms max\n",
                 percentile (staleness, 0.5), percentile (staleness, 0.95), percentile (staleness, 1.0));
    std::printf ("  after release the instrument had the final value in %.0f ms\n", settleMs);
}

// A transparent component over a key guide that notes when its area is painted.
class PaintProbe : public juce::Component
{
public:
    // The probe is transparent and ignores clicks, so it leaves the page below it untouched. It
    // only watches when its area is repainted.
    explicit PaintProbe (int noteToWatch) : note (noteToWatch)
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }

    void paint (juce::Graphics&) override
    {
        // paintedAt changes only when the painted state flips. Repeated paints of the same state
        // keep the first time.
        const bool lit = noteOnFlags[note] != 0;
        if (lit != lastPaintedLit.load())
        {
            lastPaintedLit = lit;
            paintedAt = Clock::now();
        }
    }

    const int note;
    std::atomic<bool> lastPaintedLit { false };
    Clock::time_point paintedAt;
};

struct NoteTold : public KbdGuidDisplayComponentListener
{
    // Stamps the latest change for any note. Each measurement reads the stamp after its own note
    // has been repainted.
    void noteStateChanged (int) override { toldAt = Clock::now(); }
    Clock::time_point toldAt;
};

void benchmarkNoteLights (int notes)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::printf ("  skipped: no display (run the benchmarks under xvfb-run)\n");
        return;
    }

    WireInstrument instrument;
    TuningEditComponent page;
    showTuningTab (page);

    juce::Component window;
    window.setOpaque (true);
    window.addAndMakeVisible (page);
    window.setSize (page.getWidth(), page.getHeight());
    // Added after the page, so it sits above key guide 61 and is repainted whenever that key's
    // area is.
    PaintProbe probe (61);
    window.addAndMakeVisible (probe);
    probe.setBounds (page.getKeyGuide (61).getBounds());
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    NoteTold told;
    page.getNoteReceiver().addListener (&told);

    std::vector<double> toPage, toPaint;
    for (int i = 0; i < notes * 2; ++i)
    {
        const bool on = i % 2 == 0;
        const auto sent = Clock::now();
        // Delivery happens on a separate thread rather than the message thread. Joining waits only
        // for the delivery, not for the page's response.
        std::thread player ([&] { instrument.play ({ (uint8_t) (on ? 0x90 : 0x80), 61, (uint8_t) (on ? 100 : 0) }); });
        player.join();

        // A note whose new state is not painted within 2 s is skipped. That is why the printed
        // repainted count can be below the number of notes sent.
        const auto deadline = sent + std::chrono::seconds (2);
        while (probe.lastPaintedLit.load() != on && Clock::now() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        if (probe.lastPaintedLit.load() != on)
            continue;

        toPage.push_back (msSince (sent, told.toldAt));
        toPaint.push_back (msSince (sent, probe.paintedAt));
    }

    page.getNoteReceiver().removeListener (&told);
    window.removeFromDesktop();

    std::printf ("  %d note-ons and note-offs, %d seen repainted\n", notes * 2, (int) toPaint.size());
    std::printf ("  note in -> page told:      %.2f ms median, %.2f ms max\n", percentile (toPage, 0.5), percentile (toPage, 1.0));
    std::printf ("  note in -> key repainted:  %.2f ms median, %.2f ms 95th percentile, %.2f ms max\n",
                 percentile (toPaint, 0.5), percentile (toPaint, 0.95), percentile (toPaint, 1.0));
}
} // namespace

// The two benchmarks run in turn, each building its own instrument and page.
void runTuningPageBenchmarks (bool quick)
{
    // Windows of other programs on the same X server can vanish mid-query.
    platform::installTolerantWindowSystemErrorHandler();
    platform::primeWindowSystemAtoms();

    auto* fonts = Singleton<ui::FontLibrary>::getInstance();
    for (auto key : { "TuningSliderCent", "HeaderModeButton", "ImageTextButton", "Label" })
        fonts->addFont (key, juce::Font (13.0f));

    std::printf ("\nTuning page: a slider dragged against an instrument at %.0f bytes/s\n", wireBytesPerSecond);
    benchmarkDrag (quick ? 2.0 : 10.0);
    // Destroys every object registered for deletion at shutdown before the next benchmark. The
    // fonts are therefore added again before its page is built.
    juce::DeletedAtShutdown::deleteAll();

    std::printf ("\nTuning page: notes played on the instrument until their key is repainted\n");
    Singleton<ui::FontLibrary>::getInstance();
    for (auto key : { "TuningSliderCent", "HeaderModeButton", "ImageTextButton", "Label" })
        Singleton<ui::FontLibrary>::getInstance()->addFont (key, juce::Font (13.0f));
    benchmarkNoteLights (quick ? 20 : 100);
    juce::DeletedAtShutdown::deleteAll();
}
