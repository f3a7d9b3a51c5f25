/*
 * Plays an instrument that exchanges SysEx messages, for tests: it holds programs, global data,
 * scale and octave tunings and module slots, and answers requests as the device would. receive
 * logs every message, checks its framing, lets answer parse it, change the stored data and build
 * the replies, and then applies any injected fault to those replies. emit sends each reply at
 * once, through sendLater, or from a thread of its own after a delay. The mutex guards the log,
 * counters, faults, delayed threads and data, and no sending happens while it is held.
 */
#include "support/SimulatedInstrument.h"

#include <chrono>

namespace qztest
{

namespace
{
    constexpr uint8_t sysExStart = 0xF0;
    constexpr uint8_t sysExEnd = 0xF7;
    constexpr uint8_t universalNonRealTime = 0x7E;
    constexpr uint8_t otherMaker = 0x41;

    constexpr uint8_t fnGlobalRequest = 0x0E;
    constexpr uint8_t fnScaleRequest = 0x14;
    constexpr uint8_t fnOctaveRequest = 0x15;
    constexpr uint8_t fnUnitStatusRequest = 0x19;
    constexpr uint8_t fnUnitClear = 0x1B;
    constexpr uint8_t fnProgramRequest = 0x1C;
    constexpr uint8_t fnUnitSwap = 0x1E;
    constexpr uint8_t fnAck = 0x23;
    constexpr uint8_t fnNak = 0x24;
    constexpr uint8_t fnUnitError = 0x27;
    constexpr uint8_t fnCurrentProgram = 0x40;
    constexpr uint8_t fnScaleDump = 0x44;
    constexpr uint8_t fnOctaveDump = 0x45;
    constexpr uint8_t fnUnitStatus = 0x49;
    constexpr uint8_t fnUnitDump = 0x4A;
    constexpr uint8_t fnProgramDump = 0x4C;
    constexpr uint8_t fnGlobalDump = 0x51;

    // Length of n bytes after pack: eight bytes per full group of seven, plus one header byte and
    // the leftovers. For example, 10 gives 8 + 4 = 12, 7 gives 8 and 0 gives 0.
    size_t packedLength (size_t n)
    {
        return (n / 7) * 8 + (n % 7 != 0 ? n % 7 + 1 : 0);
    }
}

// Sizes the outer vector of programs. Each program's bytes differ by number and position, so a
// test can tell which program a dump carried.
SimulatedInstrument::SimulatedInstrument()
    : programs (numPrograms)
{
    // Recognisable contents with the top bit set often, so that the packing matters.
    for (int n = 0; n < numPrograms; ++n)
        for (int i = 0; i < programSize; ++i)
            programs[(size_t) n][(size_t) i] = (uint8_t) (n * 7 + i * 13 + (i >> 8));

    // Favourites are written over this afterwards, as two bytes each from byte 28 up to byte 59,
    // so the global block must be at least 60 bytes long.
    for (int i = 0; i < globalSize; ++i)
        globalData[(size_t) i] = (uint8_t) (0xC0 + i);
    for (int k = 0; k < 16; ++k)
        setFavourite (k, k * 31);

    // Every third tuning byte is its index divided by three, and the others depend on the tuning
    // number. All of them are masked to seven bits because dumps send these bytes unpacked.
    for (int n = 0; n < numTunings; ++n)
    {
        for (int i = 0; i < scaleSize; ++i)
            scales[(size_t) n][(size_t) i] = (uint8_t) ((i % 3 == 0 ? i / 3 : n * 11 + i) & 0x7F);
        for (int i = 0; i < octaveSize; ++i)
            octaves[(size_t) n][(size_t) i] = (uint8_t) ((i % 3 == 0 ? i / 3 : n * 5 + i) & 0x7F);
    }

    // Gives each known module its fixed number of empty slots. findSlot relies on these vectors
    // never being resized later, since it hands out pointers into them.
    for (int module : { osc, modFx, delFx, revFx })
        units[module].resize ((size_t) slotCountOf (module));
}

// Delayed threads call send through this object, so they must finish before its members are
// destroyed.
SimulatedInstrument::~SimulatedInstrument()
{
    for (auto& t : delayed)
        if (t.joinable())
            t.join();
}

// 16 slots for osc and modFx, 8 for delFx and revFx, and 0 for any other module, which callers
// treat as unknown.
int SimulatedInstrument::slotCountOf (int module)
{
    return (module == osc || module == modFx) ? 16 : (module == delFx || module == revFx) ? 8 : 0;
}

int SimulatedInstrument::getFavourite (int k) const
{
    // Each favourite is stored little-endian at byte 28 + 2k. For example, favourite 15 is set to
    // 465 by the constructor and lands as 209 in byte 58 and 1 in byte 59.
    return globalData[(size_t) (28 + 2 * k)] | (globalData[(size_t) (29 + 2 * k)] << 8);
}

void SimulatedInstrument::setFavourite (int k, int programNumber)
{
    globalData[(size_t) (28 + 2 * k)] = (uint8_t) (programNumber & 0xFF);
    globalData[(size_t) (29 + 2 * k)] = (uint8_t) ((programNumber >> 8) & 0xFF);
}

void SimulatedInstrument::setUnit (int module, int slot, std::vector<uint8_t> record)
{
    // An unknown module or an out-of-range slot is ignored without any report.
    if (auto* s = findSlot (module, slot))
    {
        s->occupied = true;
        s->record = std::move (record);
    }
}

SimulatedInstrument::UnitSlot* SimulatedInstrument::findSlot (int module, int slot)
{
    auto it = units.find (module);
    // Returns null for a module without slots or a negative or too-high slot, and callers answer
    // that with a unit error.
    if (it == units.end() || slot < 0 || slot >= (int) it->second.size())
        return nullptr;
    return &it->second[(size_t) slot];
}

void SimulatedInstrument::injectFault (Request request, Fault fault, int occurrence, int arg)
{
    std::lock_guard<std::mutex> g (lock);
    // An occurrence of 0 matches every request of that kind. When several faults match, the one
    // added last wins in receive.
    faults.push_back ({ request, fault, occurrence, arg });
}

void SimulatedInstrument::clearFaults()
{
    std::lock_guard<std::mutex> g (lock);
    faults.clear();
}

int SimulatedInstrument::requestCount (Request request) const
{
    std::lock_guard<std::mutex> g (lock);
    // Counts only requests that answer recognised, and it includes those whose reply a fault then
    // dropped.
    return counts[(size_t) request];
}

int SimulatedInstrument::ignoredCount() const
{
    std::lock_guard<std::mutex> g (lock);
    return ignored;
}

std::vector<std::vector<uint8_t>> SimulatedInstrument::receivedMessages() const
{
    std::lock_guard<std::mutex> g (lock);
    // Returns a copy that also includes messages that were ignored.
    return log;
}

//==============================================================================
std::vector<uint8_t> SimulatedInstrument::pack (const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve (packedLength (size));

    // Each group of up to seven bytes is sent as one byte holding their top bits, with bit j for
    // byte j, followed by their low seven bits. For example, {0x81, 0x02} packs to {0x01, 0x01,
    // 0x02}.
    for (size_t groupStart = 0; groupStart < size; groupStart += 7)
    {
        const size_t groupSize = std::min<size_t> (7, size - groupStart);
        uint8_t topBits = 0;
        for (size_t j = 0; j < groupSize; ++j)
            if (data[groupStart + j] & 0x80)
                topBits = (uint8_t) (topBits | (1u << j));

        out.push_back (topBits);
        for (size_t j = 0; j < groupSize; ++j)
            out.push_back ((uint8_t) (data[groupStart + j] & 0x7F));
    }
    return out;
}

std::vector<uint8_t> SimulatedInstrument::unpack (const uint8_t* data, size_t packedSize, size_t outSize)
{
    std::vector<uint8_t> out;
    out.reserve (outSize);
    size_t in = 0;

    // Stops when outSize bytes are made or the input ends. Input that is too short therefore gives
    // a shorter result instead of failing, and input that is too long is left unread.
    while (out.size() < outSize && in < packedSize)
    {
        const uint8_t topBits = data[in++];
        for (int j = 0; j < 7 && out.size() < outSize && in < packedSize; ++j)
            out.push_back ((uint8_t) (data[in++] | (((topBits >> j) & 1) << 7)));
    }
    return out;
}

//==============================================================================
std::vector<uint8_t> SimulatedInstrument::header (uint8_t function) const
{
    // The seven-byte header carries the channel's low four bits combined with 0x30, a zero, the
    // family code as high then low seven bits, and the function.
    return { sysExStart, makerId, (uint8_t) (0x30 | (deviceChannel & 0x0F)), 0x00,
             (uint8_t) ((familyCode >> 8) & 0x7F), (uint8_t) (familyCode & 0x7F), function };
}

std::vector<uint8_t> SimulatedInstrument::reply (uint8_t function) const
{
    // A bare reply is nine bytes long: the header, one zero byte and the end byte.
    auto m = header (function);
    m.push_back (0x00);
    m.push_back (sysExEnd);
    return m;
}

std::vector<uint8_t> SimulatedInstrument::makeProgramDump (int number) const
{
    auto m = header (fnProgramDump);
    // The number is sent as low and then high seven bits. The contents are chosen modulo
    // numPrograms, so a number outside the range still yields a dump.
    m.push_back ((uint8_t) (number & 0x7F));
    m.push_back ((uint8_t) ((number >> 7) & 0x7F));
    const auto& p = programs[(size_t) (number % numPrograms)];
    const auto packed = pack (p.data(), p.size());
    m.insert (m.end(), packed.begin(), packed.end());
    m.push_back (sysExEnd);
    return m;
}

std::vector<uint8_t> SimulatedInstrument::makeScaleDump (int number) const
{
    auto m = header (fnScaleDump);
    m.push_back ((uint8_t) number);
    // Tuning bytes go out unpacked, masked to seven bits, after the tuning number.
    for (auto b : scales[(size_t) (number % numTunings)])
        m.push_back ((uint8_t) (b & 0x7F));
    m.push_back (sysExEnd);
    return m;
}

std::vector<uint8_t> SimulatedInstrument::makeOctaveDump (int number) const
{
    auto m = header (fnOctaveDump);
    m.push_back ((uint8_t) number);
    for (auto b : octaves[(size_t) (number % numTunings)])
        m.push_back ((uint8_t) (b & 0x7F));
    m.push_back (sysExEnd);
    return m;
}

std::vector<uint8_t> SimulatedInstrument::unitStatusReply (int module, int slot) const
{
    auto m = header (fnUnitStatus);
    m.push_back ((uint8_t) module);
    m.push_back ((uint8_t) slot);

    const auto it = units.find (module);
    const UnitSlot* s = it != units.end() && slot >= 0 && slot < (int) it->second.size()
                            ? &it->second[(size_t) slot] : nullptr;

    // An occupied slot adds a zero and then the packed first 32 bytes of its record, zero-padded
    // when the record is shorter. An empty slot replies with only the module, the slot and the end
    // byte.
    if (s != nullptr && s->occupied)
    {
        std::array<uint8_t, 32> head {};
        std::copy_n (s->record.begin(), std::min<size_t> (32, s->record.size()), head.begin());
        m.push_back (0x00);
        const auto packed = pack (head.data(), head.size());
        m.insert (m.end(), packed.begin(), packed.end());
    }

    m.push_back (sysExEnd);
    return m;
}

bool SimulatedInstrument::isForMe (const std::vector<uint8_t>& msg) const
{
    // Checks bytes 1 to 5 against the header; receive has already checked the start and end bytes.
    return msg.size() >= 8
        && msg[1] == makerId
        && msg[2] == (uint8_t) (0x30 | (deviceChannel & 0x0F))
        && msg[3] == 0x00
        && msg[4] == (uint8_t) ((familyCode >> 8) & 0x7F)
        && msg[5] == (uint8_t) (familyCode & 0x7F);
}

std::vector<std::vector<uint8_t>> SimulatedInstrument::answer (const std::vector<uint8_t>& msg, Request& kind, bool& known)
{
    known = true;
    const size_t len = msg.size();

    // Universal and device-search messages are handled before isForMe because their layout does
    // not follow this device's header. When known comes back false, kind is left as it was.
    if (msg[1] == universalNonRealTime)
    {
        // Identity inquiry, to everyone (7F) or to this device's channel.
        if (len == 6 && msg[3] == 0x06 && msg[4] == 0x01 && (msg[2] == 0x7F || msg[2] == deviceChannel))
        {
            kind = Request::identity;
            // Unlike in the header, the family and member codes go low seven bits first here.
            return { { sysExStart, universalNonRealTime, (uint8_t) (deviceChannel & 0x0F), 0x06, 0x02, makerId,
                       (uint8_t) (familyCode & 0x7F), (uint8_t) ((familyCode >> 8) & 0x7F),
                       (uint8_t) (memberCode & 0x7F), (uint8_t) ((memberCode >> 8) & 0x7F),
                       0x01, 0x00, 0x02, 0x00, sysExEnd } };
        }
        known = false;
        return {};
    }

    if (msg[1] == makerId && len == 6 && msg[2] == 0x50 && msg[3] == 0x00)
    {
        kind = Request::deviceSearch;
        // The reply echoes byte 4 of the search, masked to seven bits.
        return { { sysExStart, makerId, 0x50, 0x01, 0x00, (uint8_t) (msg[4] & 0x7F),
                   (uint8_t) (familyCode & 0x7F), (uint8_t) ((familyCode >> 8) & 0x7F),
                   (uint8_t) (memberCode & 0x7F), (uint8_t) ((memberCode >> 8) & 0x7F),
                   0x00, 0x00, 0x00, 0x00, sysExEnd } };
    }

    if (! isForMe (msg))
    {
        known = false;
        return {};
    }

    const uint8_t fn = msg[6];
    const auto ack = [this] { return std::vector<std::vector<uint8_t>> { reply (fnAck) }; };
    const auto nak = [this] { return std::vector<std::vector<uint8_t>> { reply (fnNak) }; };
    const auto unitError = [this] { return std::vector<std::vector<uint8_t>> { reply (fnUnitError) }; };

    switch (fn)
    {
        case fnGlobalRequest:
            // A request with the wrong length falls out of the switch and is counted as ignored,
            // not refused.
            if (len != 8) break;
            kind = Request::globalRequest;
            {
                auto m = header (fnGlobalDump);
                const auto packed = pack (globalData.data(), globalData.size());
                m.insert (m.end(), packed.begin(), packed.end());
                m.push_back (sysExEnd);
                return { m };
            }

        case fnScaleRequest:
        case fnOctaveRequest:
            if (len != 9) break;
            kind = fn == fnScaleRequest ? Request::scaleRequest : Request::octaveRequest;
            if (msg[7] >= numTunings)
                return nak();
            return { fn == fnScaleRequest ? makeScaleDump (msg[7]) : makeOctaveDump (msg[7]) };

        case fnProgramRequest:
        {
            if (len != 10) break;
            kind = Request::programRequest;
            // Two seven-bit bytes, low first: bytes 0x05 and 0x01 ask for program 5 + 128 = 133.
            const int n = msg[7] | (msg[8] << 7);
            if (n >= numPrograms)
                return nak();
            return { makeProgramDump (n) };
        }

        case fnUnitStatusRequest:
            if (len != 10) break;
            kind = Request::unitStatus;
            if (findSlot (msg[7], msg[8]) == nullptr)
                return unitError();
            return { unitStatusReply (msg[7], msg[8]) };

        case fnUnitClear:
        {
            if (len != 10) break;
            kind = Request::unitClear;
            auto* s = findSlot (msg[7], msg[8]);
            if (s == nullptr)
                return unitError();
            *s = UnitSlot();
            return ack();
        }

        case fnUnitSwap:
        {
            if (len != 11) break;
            kind = Request::unitSwap;
            auto* a = findSlot (msg[7], msg[8]);
            auto* b = findSlot (msg[7], msg[9]);
            if (a == nullptr || b == nullptr)
                return unitError();
            std::swap (*a, *b);
            return ack();
        }

        case fnCurrentProgram:
        {
            kind = Request::currentProgram;
            // A write of the wrong length is refused with a NAK rather than ignored, unlike a
            // request.
            if (len != 8 + packedLength (programSize))
                return nak();
            const auto p = unpack (msg.data() + 7, len - 8, programSize);
            std::copy (p.begin(), p.end(), currentProgram.begin());
            return ack();
        }

        case fnProgramDump:
        {
            kind = Request::programWrite;
            if (len != 10 + packedLength (programSize))
                return nak();
            const int n = msg[7] | (msg[8] << 7);
            if (n >= numPrograms)
                return nak();
            const auto p = unpack (msg.data() + 9, len - 10, programSize);
            std::copy (p.begin(), p.end(), programs[(size_t) n].begin());
            return ack();
        }

        case fnScaleDump:
        case fnOctaveDump:
        {
            const bool scale = fn == fnScaleDump;
            kind = scale ? Request::scaleWrite : Request::octaveWrite;
            const size_t size = scale ? scaleSize : octaveSize;
            // Tuning 0x7F writes the current scale or octave buffer instead of a stored tuning.
            // Any other number at or above numTunings is refused.
            const int n = len > 7 ? msg[7] : -1;
            if (len != 9 + size || (n >= numTunings && n != 0x7F))
                return nak();
            // The tuning bytes are not packed, so a byte with its top bit set makes the whole
            // message invalid.
            for (size_t i = 0; i < size; ++i)
                if (msg[8 + i] > 0x7F)
                    return nak();
            uint8_t* target = scale ? (n == 0x7F ? currentScale.data() : scales[(size_t) n].data())
                                    : (n == 0x7F ? currentOctave.data() : octaves[(size_t) n].data());
            std::copy_n (msg.begin() + 8, size, target);
            return ack();
        }

        case fnGlobalDump:
        {
            kind = Request::globalWrite;
            if (len != 8 + packedLength (globalSize))
                return nak();
            const auto g = unpack (msg.data() + 7, len - 8, globalSize);
            std::copy (g.begin(), g.end(), globalData.begin());
            return ack();
        }

        case fnUnitDump:
        {
            kind = Request::unitWrite;
            // The length check keeps msg[8] from being read past a short message.
            auto* s = len >= 10 ? findSlot (msg[7], msg[8]) : nullptr;
            if (s == nullptr)
                return unitError();
            const size_t packedSize = len - 10;
            if (packedSize < packedLength (8))
                return nak();
            // The first eight unpacked bytes are the record length as a little-endian 32-bit
            // value, then four zero bytes. For a five-byte record, packedLength(13) is 15, so the
            // message must be 25 bytes long.
            const auto head = unpack (msg.data() + 9, packedSize, 8);
            const size_t n = (size_t) head[0] | ((size_t) head[1] << 8) | ((size_t) head[2] << 16) | ((size_t) head[3] << 24);
            if (packedSize != packedLength (n + 8) || head[4] != 0 || head[5] != 0 || head[6] != 0 || head[7] != 0)
                return nak();
            const auto all = unpack (msg.data() + 9, packedSize, n + 8);
            s->occupied = true;
            s->record.assign (all.begin() + 8, all.end());
            return ack();
        }

        default:
            break;
    }

    known = false;
    return {};
}

void SimulatedInstrument::receive (const std::vector<uint8_t>& msg)
{
    std::vector<std::pair<std::vector<uint8_t>, int>> out;   // message, delay

    {
        std::lock_guard<std::mutex> g (lock);
        // Logging comes before any check, so malformed and unknown messages appear in
        // receivedMessages too.
        log.push_back (msg);

        if (msg.size() < 2 || msg.front() != sysExStart || msg.back() != sysExEnd)
        {
            ++ignored;
            return;
        }

        Request kind = Request::numRequests;
        bool known = false;
        // answer has already applied any write by now, so a fault below changes only the reply and
        // never undoes the change.
        auto replies = answer (msg, kind, known);
        if (! known)
        {
            ++ignored;
            return;
        }

        // Occurrences are numbered from 1 for each kind, and this number is what a fault's
        // occurrence is matched against.
        const int occurrence = ++counts[(size_t) kind];

        Fault fault = Fault::none;
        int arg = 0;
        for (const auto& f : faults)
            if (f.request == kind && (f.occurrence == 0 || f.occurrence == occurrence))
            {
                fault = f.fault;
                arg = f.arg;
            }

        int delayMs = 0;
        switch (fault)
        {
            case Fault::none:
                break;
            case Fault::silent:
                replies.clear();
                break;
            case Fault::nak:
                replies = { reply (fnNak) };
                break;
            case Fault::unitError:
                // The low four bits of arg are added to the unit-error function byte, so up to 16
                // different codes are possible.
                replies = { reply ((uint8_t) (fnUnitError + (arg & 0x0F))) };
                break;
            case Fault::shortReply:
                // Removes the byte before the end byte, so the reply still ends correctly but is
                // one byte short.
                for (auto& r : replies)
                    if (r.size() > 2)
                        r.erase (r.end() - 2);
                break;
            case Fault::foreign:
                // The maker byte sits at index 5 in universal replies and at index 1 in all
                // others.
                for (auto& r : replies)
                    r[r[1] == universalNonRealTime ? 5 : 1] = otherMaker;
                break;
            case Fault::otherFamily:
                for (auto& r : replies)
                {
                    // Raises by one, wrapping within seven bits, the byte at index 6 of universal
                    // replies and at index 5 of the others.
                    if (r[1] == universalNonRealTime)
                        r[6] = (uint8_t) ((r[6] + 1) & 0x7F);
                    else
                        r[5] = (uint8_t) ((r[5] + 1) & 0x7F);
                }
                break;
            case Fault::duplicate:
                if (! replies.empty())
                    replies.push_back (replies.front());
                break;
            case Fault::wrongNumber:
                // Answers with the next number, wrapping at the top: a request for the last
                // program gets program 0. Requests of other kinds keep their true replies.
                if (kind == Request::programRequest)
                    replies = { makeProgramDump (((msg[7] | (msg[8] << 7)) + 1) % numPrograms) };
                else if (kind == Request::scaleRequest)
                    replies = { makeScaleDump ((msg[7] + 1) % numTunings) };
                else if (kind == Request::octaveRequest)
                    replies = { makeOctaveDump ((msg[7] + 1) % numTunings) };
                else if (kind == Request::unitStatus && slotCountOf (msg[7]) > 0)
                    replies = { unitStatusReply (msg[7], (msg[8] + 1) % slotCountOf (msg[7])) };
                break;
            case Fault::delay:
                delayMs = arg;
                break;
        }

        // Every reply of one message gets the same delay.
        for (auto& r : replies)
            out.emplace_back (std::move (r), delayMs);
    }

    // Sending happens after the lock is released. emit may lock the same std::mutex itself, which
    // would deadlock if it were called while the lock was held.
    for (auto& [m, delayMs] : out)
        emit (std::move (m), delayMs);
}

void SimulatedInstrument::emit (std::vector<uint8_t> msg, int delayMs)
{
    // A delay of zero or less sends at once. Without a send callback, the reply is dropped.
    if (delayMs <= 0)
    {
        if (send)
            send (std::move (msg));
        return;
    }

    if (sendLater)
    {
        sendLater (delayMs, std::move (msg));
        return;
    }

    std::lock_guard<std::mutex> g (lock);
    // One thread per delayed reply, kept under the lock and joined only by the destructor. Their
    // number therefore grows with every delayed reply until the object goes.
    delayed.emplace_back ([this, delayMs, m = std::move (msg)]() mutable
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (delayMs));
        if (send)
            send (std::move (m));
    });
}

} // namespace qztest
