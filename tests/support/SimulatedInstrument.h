#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace qztest
{

// A stand-in for the instrument on the far side of the MIDI cable. It speaks the
// System Exclusive protocol on its own (its 7-bit packing is its own too), so the
// librarian's codec is checked against an independent reading of the protocol.
//
// Plug it into any transport: hand every whole received message to receive();
// replies leave through the send callback (and through sendLater when delayed).
class SimulatedInstrument
{
public:
    static constexpr int numPrograms = 500;
    static constexpr int programSize = 1024;
    static constexpr int globalSize = 80;
    static constexpr int scaleSize = 384;
    static constexpr int octaveSize = 36;
    static constexpr int numTunings = 6;

    // Module codes of the user units.
    enum Module { modFx = 1, delFx = 2, revFx = 3, osc = 4 };

    // Every request the instrument knows, for counting and fault injection.
    enum class Request
    {
        deviceSearch,
        identity,
        globalRequest,
        scaleRequest,
        octaveRequest,
        programRequest,
        unitStatus,
        programWrite,
        currentProgram,
        scaleWrite,        // also the current scale (number 7F)
        octaveWrite,       // also the current octave (number 7F)
        globalWrite,
        unitWrite,
        unitClear,
        unitSwap,
        numRequests
    };

    enum class Fault
    {
        none,
        silent,         // no reply at all
        nak,            // negative acknowledgement (function 24)
        unitError,      // unit command error (function 27 + faultArg, 0..8)
        shortReply,     // the proper reply one byte short (still closed by F7)
        foreign,        // the proper reply with another maker's ID
        otherFamily,    // the proper reply naming another device family
        duplicate,      // the proper reply sent twice
        wrongNumber,    // a dump of the next program/tuning/slot number instead
        delay           // the proper reply after faultArg milliseconds
    };

    struct UnitSlot
    {
        bool occupied = false;
        std::vector<uint8_t> record;   // the unit record; its first 32 bytes are the header head
    };

    SimulatedInstrument();
    ~SimulatedInstrument();

    // One whole System Exclusive message (F0 .. F7) arriving at the instrument.
    void receive (const std::vector<uint8_t>& msg);

    // Where replies go. Called on the thread that called receive() (or, for delayed
    // replies without sendLater, on a thread of the simulator's own).
    std::function<void (std::vector<uint8_t>)> send;

    // Optional: takes over delayed replies (a test's virtual clock, for instance).
    std::function<void (int delayMs, std::vector<uint8_t>)> sendLater;

    // Fault injection. occurrence counts requests of that kind from 1 (the 250th
    // program request is occurrence 250); 0 applies the fault to every one.
    void injectFault (Request request, Fault fault, int occurrence = 0, int arg = 0);
    void clearFaults();

    // Identity of the instrument.
    int deviceChannel = 0;         // 0..15
    int familyCode = 0x151;
    int memberCode = 0x0001;
    uint8_t makerId = 0x7D;

    // Stored data.
    std::vector<std::array<uint8_t, programSize>> programs;
    std::array<uint8_t, globalSize> globalData {};
    std::array<std::array<uint8_t, scaleSize>, numTunings> scales {};
    std::array<std::array<uint8_t, octaveSize>, numTunings> octaves {};
    std::array<uint8_t, programSize> currentProgram {};
    std::array<uint8_t, scaleSize> currentScale {};
    std::array<uint8_t, octaveSize> currentOctave {};
    std::map<int, std::vector<UnitSlot>> units;   // module code -> its slots

    // Favourite k (0..15) as the global block stores it.
    int getFavourite (int k) const;
    void setFavourite (int k, int programNumber);

    void setUnit (int module, int slot, std::vector<uint8_t> record);
    static int slotCountOf (int module);

    // What arrived.
    int requestCount (Request request) const;
    int ignoredCount() const;      // messages not for this instrument, or not understood
    std::vector<std::vector<uint8_t>> receivedMessages() const;

    // Builds a proper dump the way the instrument would send it, for tests that
    // want to feed a stray one in.
    std::vector<uint8_t> makeProgramDump (int number) const;
    std::vector<uint8_t> makeScaleDump (int number) const;
    std::vector<uint8_t> makeOctaveDump (int number) const;

    // The instrument's own 7-bit packing.
    static std::vector<uint8_t> pack (const uint8_t* data, size_t size);
    static std::vector<uint8_t> unpack (const uint8_t* data, size_t packedSize, size_t outSize);

private:
    struct FaultRule
    {
        Request request;
        Fault fault;
        int occurrence;
        int arg;
    };

    std::vector<uint8_t> header (uint8_t function) const;
    std::vector<uint8_t> reply (uint8_t function) const;       // ACK / NAK / error: header, fn, 00, F7
    std::vector<uint8_t> unitStatusReply (int module, int slot) const;
    std::vector<std::vector<uint8_t>> answer (const std::vector<uint8_t>& msg, Request& kind, bool& known);
    bool isForMe (const std::vector<uint8_t>& msg) const;
    void emit (std::vector<uint8_t> msg, int delayMs);
    UnitSlot* findSlot (int module, int slot);

    mutable std::mutex lock;
    std::vector<FaultRule> faults;
    std::array<int, (size_t) Request::numRequests> counts {};
    int ignored = 0;
    std::vector<std::vector<uint8_t>> log;
    std::vector<std::thread> delayed;
};

} // namespace qztest
