#pragma once

#include "midi/device/MidiDeviceManager.h"

#include "midi/port/CQRVMidi.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qzmiditest
{

using Bytes = std::vector<uint8_t>;

inline std::string hex (const uint8_t* data, size_t size)
{
    std::string s;
    for (size_t i = 0; i < size; ++i)
    {
        char b[4];
        std::snprintf (b, sizeof (b), i == 0 ? "%02X" : " %02X", data[i]);
        s += b;
    }
    return s;
}

inline std::string hex (const Bytes& b) { return hex (b.data(), b.size()); }

// Records what the port layer reports, as "S:<hex>" (short), "X:<hex>" (System Exclusive),
// "R:<n>" (receiving), "T:<n>" (sent) and "C" (setup changed).
class RecordingListener : public CQRVMidiListener
{
public:
    void onShortMessage (CQRVMidi* s, const CQRVMidiMessage& m) override      { add ("S:" + hex (m.getData(), m.getLength()), s); }
    void onSysExMessage (CQRVMidi* s, const CQRVMidiMessage& m) override      { add ("X:" + hex (m.getData(), m.getLength()), s); }
    void onSysExReceiving (CQRVMidi* s, int n, const unsigned char*) override { add ("R:" + std::to_string (n), s); }
    void onSysExSent (CQRVMidi* s, int n) override                            { add ("T:" + std::to_string (n), s); }
    void onMidiSetupChanged (CQRVMidi* s, int a, int b) override              { add ("C" + std::string (a == 0 && b == 0 ? "" : "?"), s); }

    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> g (lock);
        return log;
    }

    // The events without the receiving reports and setup changes.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (auto& e : events())
            if (e[0] == 'S' || e[0] == 'X')
                result.push_back (e);
        return result;
    }

    int count (char kind) const
    {
        int n = 0;
        for (auto& e : events())
            n += e[0] == kind ? 1 : 0;
        return n;
    }

    bool waitFor (std::function<bool()> condition, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> g (lock);
        return changed.wait_for (g, std::chrono::milliseconds (timeoutMs), [&]
        {
            g.unlock();
            const bool ok = condition();
            g.lock();
            return ok;
        });
    }

    void clear()
    {
        std::lock_guard<std::mutex> g (lock);
        log.clear();
    }

    CQRVMidi* lastSender = nullptr;

private:
    void add (std::string e, CQRVMidi* s)
    {
        {
            std::lock_guard<std::mutex> g (lock);
            log.push_back (std::move (e));
            lastSender = s;
        }
        changed.notify_all();
    }

    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> log;
};

// Installs a fresh virtual back end for one test and the default choice again afterwards.
struct ScopedVirtualMidi
{
    ScopedVirtualMidi() : backend (std::make_shared<platform::MidiVirtualBackend>())
    {
        platform::MidiSystem::setBackend (backend);
    }

    ~ScopedVirtualMidi() { platform::MidiSystem::setBackend (nullptr); }

    std::shared_ptr<platform::MidiVirtualBackend> backend;
};

// An instrument on the virtual back end whose ports the device manager opens by name, as the
// application does with stored port names. False in `opened` when they would not open.
struct InstrumentPorts
{
    platform::MidiVirtualBackend::Instrument ports {};
    bool opened = false;
};

inline InstrumentPorts openInstrumentPorts (ScopedVirtualMidi& virt)
{
    InstrumentPorts result;
    result.ports = virt.backend->addInstrument ("parvoline qz", nullptr);
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
    manager->setAutoScan (false);
    manager->setPortNames (CQRVMidi::getInputName (result.ports.sourceIndex), CQRVMidi::getOutputName (result.ports.destinationIndex));
    result.opened = manager->openPorts();
    return result;
}

// The instrument's reply to the device search (15 bytes).
inline Bytes makeSearchReply (int echoedOutput, int family = 0x151, int member = 0x0001)
{
    return { 0xF0, 0x7D, 0x50, 0x01, 0x00, (uint8_t) (echoedOutput & 0x7F),
             (uint8_t) (family & 0x7F), (uint8_t) ((family >> 8) & 0x7F),
             (uint8_t) (member & 0x7F), (uint8_t) ((member >> 8) & 0x7F),
             0x00, 0x00, 0x00, 0x00, 0xF7 };
}

inline bool isSearchRequest (const Bytes& m)
{
    return m.size() == 6 && m[0] == 0xF0 && m[1] == 0x7D && m[2] == 0x50 && m[3] == 0x00 && m[5] == 0xF7;
}

using qztest::pumpUntil;

} // namespace qzmiditest
