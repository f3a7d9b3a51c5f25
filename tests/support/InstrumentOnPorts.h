#pragma once

#include "platform/MidiVirtualBackend.h"
#include "support/SimulatedInstrument.h"

#include <memory>

namespace qztest
{
// The simulated instrument behind a pair of virtual ports named like the instrument's, so that
// a device search finds it. It answers on the thread that wrote to it.
struct InstrumentOnPorts
{
    explicit InstrumentOnPorts (platform::MidiVirtualBackend& backend)
    {
        auto* instrument = sim.get();
        ports = backend.addInstrument ("parvoline qz", [instrument] (const std::vector<uint8_t>& m) { instrument->receive (m); });
        sim->send = [&backend, source = ports.sourceIndex] (std::vector<uint8_t> reply) { backend.deliver (source, reply); };
    }

    int requests (SimulatedInstrument::Request request) const { return sim->requestCount (request); }

    std::unique_ptr<SimulatedInstrument> sim = std::make_unique<SimulatedInstrument>();
    platform::MidiVirtualBackend::Instrument ports {};
};
} // namespace qztest
