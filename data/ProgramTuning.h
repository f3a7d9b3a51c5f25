#pragma once

namespace x40893_data
{

// The position chosen in the program-tuning dialog's list: 0..22 the template tunings,
// 23..34 the user scales and user octaves.
class ProgramTuning
{
public:
    explicit ProgramTuning (int initialValue = 0) noexcept : value (initialValue) {}
    virtual ~ProgramTuning() = default;

    int getValue() const noexcept { return value; }
    void setValue (int newValue) noexcept { value = newValue; }

private:
    int value;
};

} // namespace x40893_data
