/*
 * Builds the table of forty display formats that turn a parameter value into text, and the
 * formatters it points to. Each entry holds a formatter (numbers zero-padded to a width, signed
 * numbers, characters, MIDI channels, note names, on/off marks), a list of value names, or
 * neither. Entry 18 also shifts the value up by one before formatting. The 256 tuning names are
 * generated at compile time into fixed slots, and a second constexpr table of pointers into those
 * slots is entry 38's name list. parameterValueText picks the entry by a descriptor's display
 * type.
 */
#include "data/parameters/ParameterDisplayFormat.h"

#include <cstdlib>

namespace
{
// Each list below is indexed by the field's value minus its descriptor's minimum, so its first
// name belongs to the minimum value; an index past the list's end gives empty text in
// parameterValueText.
const char* const enableNames[] = { "Disable", "Enable" };
const char* const categoryNames[] = { "POLY SYNTH", "BASS", "LEAD", "PAD/STRINGS", "KEY/BELL",
                                      "CHORD", "ARP", "COMBINATION", "SFX" };
const char* const effectTypeNames[] = { "OFF", "DELAY", "REVERB" };
const char* const timbreTypeNames[] = { "LAYER", "XFADE", "SPLIT" };
const char* const mainSubNames[] = { "MAIN", "(+)", "SUB" };
const char* const waveNames[] = { "SQR", "TRI", "SAW" };
const char* const octaveNames[] = { "2'", "4'", "8'", "16'" };
const char* const pitchEgTargetNames[] = { "VCO1", "VCO1+2", "VCO2" };
const char* const ringSyncNames[] = { "RING ON", "OFF", "SYNC ON" };
const char* const multiTypeNames[] = { "NOISE", "VPM", "USER" };
const char* const percentNames[] = { "0 %", "50 %", "100%" };
const char* const egModeNames[] = { "1-SHOT", "SLOW", "FAST" };
const char* const targetNames[] = { "CUTOFF", "SHAPE", "PITCH" };
const char* const voiceTypeNames[] = { "----", "ARP", "CHORD", "UNISON", "POLY" };
const char* const modulationTargetNames[] = {
    "OFF", "VOLUME", "BALANCE", "PORTAMENTO", "V.SPREAD", "V.M DEPTH", "VCO1 PITCH", "VCO1 SHAPE",
    "VCO2 PITCH", "VCO2 SHAPE", "CROSS MOD", "PITCH EG INT", "MULTI SHAPE", "VCO1 LEVEL", "VCO2 LEVEL",
    "MULTI LEVEL", "CUTOFF", "RESONANCE", "CUTOFF EG INT", "A.EG ATTACK", "A.EG DECAY", "A.EG SUSTAIN",
    "A.EG RELEASE", "EG ATTACK", "EG DECAY", "EG SUSTAIN", "EG RELEASE", "LFO RATE", "LFO INT",
    "MOD FX SPEED", "MOD FX DEPTH", "DL/RV TIME", "DL/RV DEPTH", "GATE TIME"
};

// The 256 names of a program's tuning number, built at compile time. A slot holds the longest
// name ("Werckmeister", "UserOctave6": 12 characters) and its terminator.
constexpr int numTuningNames = 256;
// The slot size includes the terminator; the static_asserts below stop the build if a name needs
// more.
constexpr int tuningNameSize = 13;

constexpr const char* templateTuningNames[] = {
    "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister", "kirnberger", "Slendro",
    "Pelog", "Ionian", "Dorian", "Aelian", "Major Penta", "Minor Penta", "Reverse", "JNX001", "JNX002",
    "JNX003", "JNX004", "JNX005", "JNX006", "ZR001", "ZR002", "ZR003"
};
constexpr int numTemplateTunings = 23;
static_assert (sizeof (templateTuningNames) / sizeof (templateTuningNames[0]) == numTemplateTunings, "one name per template");

struct TuningNameTexts
{
    // Zero-filled, so every slot is terminated even before anything is copied into it.
    char text[numTuningNames][tuningNameSize] {};
};

constexpr int textLength (const char* text)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// True when each of the count names leaves room for its terminator: a 12-character name fits a
// 13-byte slot, a 13-character one does not.
constexpr bool allFit (const char* const* names, int count, int slotSize)
{
    for (int i = 0; i < count; ++i)
        if (textLength (names[i]) >= slotSize)
            return false;
    return true;
}

static_assert (allFit (templateTuningNames, numTemplateTunings, tuningNameSize), "a tuning name does not fit its slot");
// A user name is its stem plus one digit plus a terminator, so the stem must be at least two
// shorter than the slot: 10 + 1 < 13.
static_assert (textLength ("UserOctave") + 1 < tuningNameSize, "a user tuning name does not fit its slot");

constexpr void copyText (char* dest, const char* source)
{
    // Copies up to and including the terminator with no bound; the asserts above are what keep it
    // inside a slot.
    while ((*dest++ = *source++) != 0) {}
}

constexpr TuningNameTexts makeTuningNameTexts()
{
    TuningNameTexts t;

    // Index 0 to 22 takes a template name, 128 to 133 "UserScale1" to "UserScale6", 134 to 139
    // "UserOctave1" to "UserOctave6", and every other index a numbered "TUNE" name.
    for (int i = 0; i < numTuningNames; ++i)
    {
        char* dest = t.text[i];

        if (i < numTemplateTunings)
        {
            copyText (dest, templateTuningNames[i]);
        }
        else if (i >= 128 && i < 140)
        {
            const bool scale = i < 134;
            copyText (dest, scale ? "UserScale" : "UserOctave");
            const int length = scale ? 9 : 10;
            // The digit overwrites the stem's terminator and a new one follows: i = 135 gives
            // "UserOctave" plus '1' + 1, "UserOctave2".
            dest[length] = static_cast<char> ('1' + (i - (scale ? 128 : 134)));
            dest[length + 1] = 0;
        }
        else
        {
            // "TUNE" and the number i + 1 right-aligned in three characters.
            copyText (dest, "TUNE");
            const int n = i + 1;
            // i = 23 gives n = 24 and "TUNE 24"; i = 199 gives "TUNE200"; i = 255 gives "TUNE256".
            dest[4] = n >= 100 ? static_cast<char> ('0' + n / 100) : ' ';
            dest[5] = n >= 10 ? static_cast<char> ('0' + (n / 10) % 10) : ' ';
            dest[6] = static_cast<char> ('0' + n % 10);
            dest[7] = 0;
        }
    }

    return t;
}

// Evaluated during compilation; tuningNames below has to come after it because its pointers refer
// into these slots.
constexpr TuningNameTexts tuningNameTexts = makeTuningNameTexts();

struct TuningNamePointers
{
    const char* names[numTuningNames] {};
};

constexpr TuningNamePointers makeTuningNamePointers()
{
    TuningNamePointers p;

    for (int i = 0; i < numTuningNames; ++i)
        p.names[i] = tuningNameTexts.text[i];

    return p;
}

// Entry 38 of the display table uses these 256 pointers as its list, so a tuning number's name is
// found at its value minus the descriptor's minimum.
constexpr TuningNamePointers tuningNames = makeTuningNamePointers();

template <size_t N>
constexpr ParameterDisplayFormat valueList (const char* const (&names)[N])
{
    // valueCount comes from the array's own size N, so the bound check in parameterValueText
    // always matches the list.
    return { nullptr, nullptr, nullptr, names, static_cast<int> (N) };
}

constexpr ParameterDisplayFormat formatted (juce::String (*formatter) (int16_t))
{
    return { nullptr, nullptr, formatter, nullptr, 0 };
}

// Display type 0: with no formatter and no list, parameterValueText returns empty text.
constexpr ParameterDisplayFormat noDisplay { nullptr, nullptr, nullptr, nullptr, 0 };

// Pads with zeros so sign and digits together fill width; the sign counts toward the width and a
// longer number is never cut. -5, width 3, plusSign gives "-05"; 7, width 3, no plus gives "007";
// 0, width 3, plusSign gives "+00"; 1234 at width 2 stays "1234".
juce::String withSign (int16_t value, int width, bool plusSign)
{
    // Widened to int before std::abs, so -32768 gives 32768 instead of overflowing int16_t.
    const auto magnitude = std::abs (static_cast<int> (value));
    const auto sign = value < 0 ? juce::String ("-") : (plusSign ? juce::String ("+") : juce::String());
    const auto digits = juce::String (magnitude);
    const auto zeros = juce::jmax (0, width - sign.length() - digits.length());
    return sign + juce::String::repeatedString ("0", zeros) + digits;
}
} // namespace

const char* const noteNames[12] = { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };

juce::String formatParameterNumber (int16_t value, int width)       { return withSign (value, width, false); }
juce::String formatSignedParameterNumber (int16_t value, int width) { return withSign (value, width, true); }

juce::String formatNumber1 (int16_t value)       { return formatParameterNumber (value, 1); }
juce::String formatNumber2 (int16_t value)       { return formatParameterNumber (value, 2); }
juce::String formatNumber3 (int16_t value)       { return formatParameterNumber (value, 3); }
juce::String formatNumber4 (int16_t value)       { return formatParameterNumber (value, 4); }
juce::String formatNumber5 (int16_t value)       { return formatParameterNumber (value, 5); }
juce::String formatSignedNumber3 (int16_t value) { return formatSignedParameterNumber (value, 3); }
juce::String formatSignedNumber4 (int16_t value) { return formatSignedParameterNumber (value, 4); }

juce::String formatCharacter (int16_t value)
{
    // The byte's code is the character (Latin-1); a zero byte gives an empty text.
    return juce::String::charToString (static_cast<juce::juce_wchar> (value & 0xff));
}

// 0 means the global channel; 1 to 16 are shown with two digits, "01" to "16"; above 16 gives
// empty text.
juce::String formatMidiChannel (int16_t value)
{
    if (value == 0)
        return "Global";

    if (value > 16)
        return {};

    return formatParameterNumber (value, 2);
}

juce::String formatNoteName (int16_t value)
{
    // Only note numbers have a name; anything else would index outside the name table.
    if (value < 0 || value > 127)
        return {};

    // Octaves count from -1: 60 gives "C " + "4", "C 4"; 0 gives "C -1"; 127 gives "G 9".
    return juce::String (noteNames[value % 12]) + juce::String (value / 12 - 1);
}

juce::String formatDashesOrAt (int16_t value) { return value == 0 ? "---" : "@"; }
juce::String formatOnOff (int16_t value)      { return value == 0 ? "Off" : "On"; }

// Display type 18 shows a stored value one higher, so a stored 0 appears as "001";
// fromDisplayMinusOne is the inverse mapping.
int16_t toDisplayPlusOne (int value)    { return static_cast<int16_t> (value + 1); }
int16_t fromDisplayMinusOne (int value) { return static_cast<int16_t> (value - 1); }

// Indexed by ParameterDescriptor::displayType, so the position of each entry is the number
// descriptors store and no entry may move; entries that share a formatter, such as 1, 2 and 10,
// still keep their own numbers.
const ParameterDisplayFormat parameterDisplayTable[numParameterDisplayTypes] = {
    /*  0 */ noDisplay,
    /*  1 */ formatted (formatNumber2),
    /*  2 */ formatted (formatNumber2),
    /*  3 */ formatted (formatNumber3),
    /*  4 */ formatted (formatNumber3),
    /*  5 */ formatted (formatNumber4),
    /*  6 */ formatted (formatNumber5),
    /*  7 */ formatted (formatNumber5),
    /*  8 */ formatted (formatNumber1),
    /*  9 */ formatted (formatNumber1),
    /* 10 */ formatted (formatNumber2),
    /* 11 */ formatted (formatSignedNumber3),
    /* 12 */ formatted (formatSignedNumber3),
    /* 13 */ formatted (formatSignedNumber3),
    /* 14 */ formatted (formatSignedNumber3),
    /* 15 */ formatted (formatSignedNumber4),
    /* 16 */ formatted (formatSignedNumber4),
    /* 17 */ formatted (formatNumber3),
    /* 18 */ { toDisplayPlusOne, fromDisplayMinusOne, formatNumber3, nullptr, 0 },
    /* 19 */ formatted (formatCharacter),
    /* 20 */ valueList (enableNames),
    /* 21 */ valueList (categoryNames),
    /* 22 */ valueList (effectTypeNames),
    /* 23 */ valueList (timbreTypeNames),
    /* 24 */ valueList (mainSubNames),
    /* 25 */ formatted (formatMidiChannel),
    /* 26 */ formatted (formatNoteName),
    /* 27 */ valueList (waveNames),
    /* 28 */ valueList (octaveNames),
    /* 29 */ valueList (pitchEgTargetNames),
    /* 30 */ valueList (ringSyncNames),
    /* 31 */ valueList (multiTypeNames),
    /* 32 */ valueList (percentNames),
    /* 33 */ valueList (egModeNames),
    /* 34 */ valueList (targetNames),
    /* 35 */ valueList (voiceTypeNames),
    /* 36 */ formatted (formatDashesOrAt),
    /* 37 */ valueList (modulationTargetNames),
    /* 38 */ { nullptr, nullptr, nullptr, tuningNames.names, numTuningNames },
    /* 39 */ formatted (formatOnOff),
};
