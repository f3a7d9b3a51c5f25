/*
 * Supplies the real clock behind ExchangeClock. It reads the framework's millisecond counter and
 * blocks on the queue's own wait.
 */
#include "midi/communication/ExchangeClock.h"
#include "midi/communication/MidiMessageQueue.h"

namespace x40893_midi
{

namespace
{
    class SystemExchangeClock final : public ExchangeClock
    {
    public:
        juce::uint32 getMillisecondCounter() override
        {
            return juce::Time::getMillisecondCounter();
        }

        void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override
        {
            queue.waitForMessage (milliseconds);
        }
    };
}

ExchangeClock& ExchangeClock::getSystemClock()
{
    // Function-local static: built on the first call, and the same instance is returned for the
    // life of the program.
    static SystemExchangeClock clock;
    return clock;
}

} // namespace x40893_midi
