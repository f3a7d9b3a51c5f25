/*
 * Builds the factory preset set by drawing each program's fields at random from per-category
 * tables, so that every run gives the same programs on every platform. make fills the preset's
 * header, builds one FieldMap to learn which body fields may be written, then walks the categories
 * in table order. Each category gets its own Random seeded from its comment text; namesFor draws
 * the category's names from it first, and makeProgram then draws each program's fields from the
 * same stream. A set of names shared across categories keeps every name unique in the set.
 * isWithinParameterRanges checks a finished program against every descriptor's range.
 */
#include "tools/FactoryPresetGenerator.h"

#include "data/parameters/ParameterDescriptor.h"
#include "data/parameters/ParameterText.h"

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace FactoryPresetGenerator
{
namespace
{
// SplitMix64: small, and the same numbers on every platform (the standard distributions are not).
class Random
{
public:
    explicit Random (juce::uint64 seed) : state (seed) {}

    juce::uint64 next()
    {
        // Each call advances the state by one fixed step and scrambles the new state with shifts
        // and multiplies; unsigned 64-bit arithmetic wraps by the language's rules, so the
        // sequence is the same on every platform.
        juce::uint64 z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Both ends are included and high must not be below low: for { 200, 700 }, next() % 501 gives
    // 0 to 500, and adding 200 gives 200 to 700.
    int between (int low, int high) { return low + (int) (next() % (juce::uint64) (high - low + 1)); }
    // The list must hold at least one value. A value repeated in a list is weighted by its
    // repeats: { 2, 2, 0, 1 } gives 2 on about half the draws.
    template <typename T> const T& pick (const std::vector<T>& values) { return values[(size_t) between (0, (int) values.size() - 1)]; }

private:
    juce::uint64 state;
};

// A category's stream depends only on its comment text, not on its place in the table, so moving a
// category keeps its sounds; its names can still change, since earlier categories may take some of
// them first.
juce::uint64 seedOf (const char* text)
{
    juce::uint64 hash = 0xcbf29ce484222325ull; // FNV-1a
    // Each character is taken as an unsigned byte, so the hash does not depend on whether char is
    // signed.
    for (; *text != 0; ++text)
        hash = (hash ^ (juce::uint8) *text) * 0x100000001b3ull;
    return hash;
}

// Inclusive bounds handed to Random::between; low may be negative, as for the pitch EG.
struct Range
{
    int low, high;
};

// How the sounds of one category are drawn: list fields from the values given, numbers from the ranges.
struct Sound
{
    // The table in categories() fills these by position: ten value lists, then sixteen ranges,
    // then the template percent and list, so adding or moving a field here shifts every row of the
    // table.
    std::vector<int> voiceType, wave1, wave2, octave1, octave2, multiType, multiOctave, ringSync, pitchEgTarget, lfoWave;
    Range portamento, shape1, shape2, crossMod, pitchEg, vco1Level, vco2Level, multiLevel, cutoff, resonance;
    Range ampAttack, ampDecay, ampSustain, ampRelease, egAttack, egDecay;
    int templatePercent;        // how many of the category use a template tuning
    std::vector<int> templates; // which ones (1 to 22)
};

// The comment is used three times: as the seed text, as each program's comment, and as the prefix
// of numbered names once the pairs run out. count is how many programs the category contributes.
struct Category
{
    const char* comment;
    int count;
    std::vector<const char*> fixedNames; // used first, in order
    std::vector<const char*> adjectives, nouns;
    Sound sound;
};

// Voice types: 0 "----", 1 ARP, 2 CHORD, 3 UNISON, 4 POLY. Waves: 0 SQR, 1 TRI, 2 SAW.
// Octaves: 0 2', 1 4', 2 8', 3 16'. Multi: 0 NOISE, 1 VPM, 2 USER. Ring/Sync: 0 RING ON, 1 OFF, 2 SYNC ON.
const std::vector<Category>& categories()
{
    // Built once on first use. The counts add up to 500, and make asserts that they fill the
    // preset's programs exactly, so changing one count means changing another.
    static const std::vector<Category> table {
        { "Pad", 50, {},
          { "Warm", "Soft", "Dark", "Glass", "Airy", "Velvet", "Hollow", "Slow", "Deep", "Misty", "Silk", "Cloud",
            "Frozen", "Dusty", "Lush", "Faded", "Golden", "Night", "Ocean", "Amber" },
          { "Pad", "Wash", "Haze", "Choir", "Drift" },
          { { 4 }, { 2, 2, 0, 1 }, { 2, 1 }, { 1, 2 }, { 1, 2, 3 }, { 0, 1 }, { 1, 2 }, { 1 }, { 0, 1, 2 }, { 1, 2 },
            { 0, 0 }, { 200, 700 }, { 200, 800 }, { 0, 150 }, { -20, 20 }, { 600, 900 }, { 500, 900 }, { 0, 300 },
            { 300, 700 }, { 100, 500 }, { 500, 900 }, { 400, 800 }, { 700, 1023 }, { 600, 950 }, { 300, 800 }, { 400, 900 },
            6, { 1, 2, 4, 5 } } },
        { "Strings", 26, {},
          { "Silk", "Dark", "Slow", "Wide", "Thin", "Warm", "Soft", "Tape", "Lush", "Aged", "Glow", "Full" },
          { "Strings", "Bows", "Violas", "Cellos" },
          { { 4 }, { 2 }, { 2 }, { 2, 3 }, { 1, 2 }, { 0 }, { 2 }, { 1 }, { 0 }, { 1 },
            { 0, 0 }, { 400, 600 }, { 400, 600 }, { 0, 50 }, { -5, 5 }, { 700, 1000 }, { 600, 1000 }, { 0, 120 },
            { 400, 800 }, { 0, 250 }, { 300, 700 }, { 400, 700 }, { 800, 1023 }, { 400, 800 }, { 200, 600 }, { 300, 700 },
            0, {} } },
        { "Lead", 46, { "Acid Lead", "Saw Lead", "Sync Lead" },
          { "Acid", "Saw", "Sync", "Sharp", "Solo", "Square", "Fat", "Thin", "Glide", "Hot", "Mono", "Laser", "Retro",
            "Cutting", "Pure", "Soft", "Wild", "Bent", "Neon" },
          { "Lead", "Solo", "Line", "Tone" },
          { { 0, 3 }, { 2, 0 }, { 0, 2, 1 }, { 2 }, { 2, 1 }, { 0, 1 }, { 2 }, { 1, 1, 2, 0 }, { 0, 2 }, { 0, 1 },
            { 0, 400 }, { 300, 800 }, { 200, 900 }, { 0, 500 }, { -100, 100 }, { 800, 1023 }, { 500, 1000 }, { 0, 200 },
            { 500, 1000 }, { 200, 700 }, { 0, 50 }, { 300, 700 }, { 700, 1023 }, { 100, 400 }, { 0, 100 }, { 200, 600 },
            0, {} } },
        { "Bass", 56, { "Acid Bass", "Sub Bass", "Rubber Bass" },
          { "Acid", "Sub", "Rubber", "Fat", "Pluck", "Deep", "Round", "Growl", "Hollow", "Punch", "Wobble", "Bouncy",
            "Dirty", "Mono", "Tight", "Warm", "Funk", "Drive", "Low", "Dark", "Hard", "Soft", "Solid", "Saw" },
          { "Bass", "Bottom", "Line", "Sub" },
          { { 0, 3 }, { 2, 0 }, { 0, 2, 1 }, { 3, 2 }, { 3, 2 }, { 0, 1 }, { 3 }, { 1 }, { 0 }, { 0, 1 },
            { 0, 150 }, { 300, 700 }, { 300, 700 }, { 0, 200 }, { -30, 30 }, { 800, 1023 }, { 600, 1023 }, { 0, 150 },
            { 150, 600 }, { 200, 800 }, { 0, 20 }, { 200, 600 }, { 300, 900 }, { 30, 200 }, { 0, 30 }, { 150, 500 },
            0, {} } },
        { "Keys", 34, { "E.Piano 1", "E.Piano 2", "Soft Keys" },
          { "Soft", "Warm", "Bright", "Dusty", "Drive", "Mellow", "Glass", "Jazz", "Vintage", "Tine", "Reed" },
          { "Keys", "Piano", "Organ", "Clav" },
          { { 4 }, { 0, 1 }, { 1, 0 }, { 2 }, { 1, 2 }, { 1 }, { 2 }, { 1 }, { 0 }, { 1 },
            { 0, 0 }, { 300, 700 }, { 300, 700 }, { 0, 300 }, { -10, 10 }, { 700, 1000 }, { 400, 900 }, { 100, 500 },
            { 400, 800 }, { 0, 300 }, { 0, 30 }, { 500, 900 }, { 0, 400 }, { 200, 500 }, { 0, 50 }, { 300, 700 },
            0, {} } },
        { "Bell", 28, { "Glass Bell", "Tiny Bells" },
          { "Glass", "Tiny", "Crystal", "Temple", "Ice", "Soft", "Bright", "Metal", "Tubular", "Night", "Star" },
          { "Bell", "Bells", "Chime", "Mallet" },
          { { 4 }, { 1, 0 }, { 1 }, { 1, 2 }, { 0, 1 }, { 1 }, { 1, 2 }, { 0, 1 }, { 2 }, { 1 },
            { 0, 0 }, { 100, 900 }, { 100, 900 }, { 200, 700 }, { -10, 10 }, { 600, 1000 }, { 400, 1000 }, { 200, 700 },
            { 600, 1000 }, { 0, 200 }, { 0, 10 }, { 600, 1000 }, { 0, 150 }, { 500, 900 }, { 0, 20 }, { 400, 900 },
            8, { 1, 3, 6, 7 } } },
        { "Pluck", 36, { "Short Pluck" },
          { "Short", "Dry", "Bright", "Soft", "Harp", "Nylon", "Muted", "Glass", "Poly", "Wooden", "Pizz", "Echo" },
          { "Pluck", "Pick", "Harp", "Kalimba" },
          { { 4 }, { 2, 0 }, { 2, 0, 1 }, { 2 }, { 1, 2 }, { 0, 1 }, { 2 }, { 1 }, { 0 }, { 1 },
            { 0, 0 }, { 200, 800 }, { 200, 800 }, { 0, 250 }, { -20, 20 }, { 700, 1023 }, { 400, 900 }, { 0, 200 },
            { 200, 600 }, { 200, 600 }, { 0, 10 }, { 200, 500 }, { 0, 100 }, { 150, 400 }, { 0, 20 }, { 100, 400 },
            0, {} } },
        { "Brass", 22, { "Synth Brass" },
          { "Synth", "Soft", "Bright", "Fat", "Poly", "Analog", "Royal", "Warm", "Big" },
          { "Brass", "Horns", "Stab" },
          { { 4, 3 }, { 2 }, { 2 }, { 2 }, { 2, 1 }, { 0 }, { 2 }, { 1 }, { 0 }, { 1 },
            { 0, 60 }, { 400, 600 }, { 400, 600 }, { 0, 100 }, { -20, 20 }, { 800, 1023 }, { 700, 1023 }, { 0, 100 },
            { 300, 650 }, { 50, 300 }, { 40, 200 }, { 300, 600 }, { 600, 900 }, { 150, 400 }, { 50, 250 }, { 300, 600 },
            0, {} } },
        { "Poly Synth", 38, { "Classic Poly" },
          { "Classic", "Wide", "Bright", "Soft", "Retro", "Hard", "Sweep", "Detuned", "Silver", "Neon", "Dream" },
          { "Poly", "Synth", "Saws", "Square" },
          { { 4 }, { 2, 0 }, { 2, 0 }, { 2 }, { 1, 2 }, { 0, 1 }, { 2 }, { 1, 2 }, { 0, 1 }, { 0, 1, 2 },
            { 0, 100 }, { 200, 800 }, { 200, 800 }, { 0, 300 }, { -40, 40 }, { 700, 1023 }, { 500, 1023 }, { 0, 200 },
            { 300, 800 }, { 100, 500 }, { 0, 200 }, { 300, 700 }, { 400, 900 }, { 200, 600 }, { 0, 300 }, { 200, 700 },
            0, {} } },
        { "Arpeggio", 30, {},
          { "Running", "Pulse", "Bubble", "Glitter", "Cascade", "Rising", "Spiral", "Falling", "Sparkle", "Twin",
            "Fast", "Soft", "Dark", "Tiny", "Bright", "Poly" },
          { "Arp", "Steps", "Run", "Chase" },
          { { 1 }, { 2, 0, 1 }, { 0, 1 }, { 2, 1 }, { 1, 2 }, { 0, 1 }, { 2 }, { 1 }, { 0 }, { 0, 1 },
            { 0, 0 }, { 200, 800 }, { 200, 800 }, { 0, 300 }, { -20, 20 }, { 700, 1023 }, { 400, 900 }, { 0, 200 },
            { 300, 800 }, { 200, 600 }, { 0, 10 }, { 150, 450 }, { 0, 300 }, { 100, 400 }, { 0, 30 }, { 100, 400 },
            0, {} } },
        { "Sequence", 30, {},
          { "Acid", "Dark", "Pulse", "Techno", "Minimal", "Bounce", "Night", "Motor", "Tick", "Steel", "Hypno", "Dub",
            "Cold", "Warm" },
          { "Seq", "Loop", "Groove" },
          { { 1, 0 }, { 2, 0 }, { 0, 2 }, { 2, 3 }, { 2, 3 }, { 0 }, { 2 }, { 1, 2 }, { 0 }, { 0, 2 },
            { 0, 80 }, { 300, 700 }, { 300, 700 }, { 0, 400 }, { -60, 60 }, { 800, 1023 }, { 500, 1000 }, { 0, 150 },
            { 100, 500 }, { 400, 900 }, { 0, 10 }, { 100, 350 }, { 0, 200 }, { 50, 250 }, { 0, 20 }, { 100, 350 },
            0, {} } },
        { "Chord", 20, { "House Chord" },
          { "Deep", "Minor", "Major", "Jazz", "Soft", "Dub", "Rave", "Lofi", "Open", "Warm", "Sad", "Lush" },
          { "Chord", "Stab" },
          { { 2 }, { 2, 0 }, { 2, 1 }, { 2 }, { 1, 2 }, { 0 }, { 2 }, { 1 }, { 0 }, { 1 },
            { 0, 0 }, { 300, 700 }, { 300, 700 }, { 0, 150 }, { -10, 10 }, { 700, 1023 }, { 500, 900 }, { 0, 100 },
            { 300, 700 }, { 100, 500 }, { 0, 20 }, { 200, 600 }, { 0, 500 }, { 150, 500 }, { 0, 50 }, { 150, 500 },
            0, {} } },
        { "Effect", 40,
          { "Laser", "Wind", "Sweep Up", "Sweep Down", "Noise Rise", "Thunder", "Zap", "Siren", "Rain", "Waves",
            "Radio", "Alarm", "Space Drone", "Saucer", "Bubbles", "Drip", "Static", "Engine", "Sonar", "Storm",
            "Whoosh", "Glitch", "Telemetry", "Comet", "Howl" },
          { "Space", "Noise", "Metal", "Dark", "Alien", "Robot", "Sci-Fi", "Deep" },
          { "Fx", "Hit", "Burst", "Swell" },
          { { 0, 3, 4 }, { 0, 1, 2 }, { 0, 1, 2 }, { 0, 1, 2, 3 }, { 0, 1, 2, 3 }, { 0, 0, 1 }, { 0, 1, 2, 3 }, { 0, 2 },
            { 0, 1, 2 }, { 0, 1, 2 },
            { 0, 600 }, { 0, 1023 }, { 0, 1023 }, { 300, 1000 }, { -500, 500 }, { 300, 1000 }, { 0, 1000 }, { 300, 1023 },
            { 100, 1000 }, { 200, 900 }, { 0, 900 }, { 100, 1000 }, { 0, 1023 }, { 100, 1000 }, { 0, 900 }, { 100, 1000 },
            0, {} } },
        { "Drums", 24, { "Analog Kick", "Snare", "Closed Hat", "Open Hat", "Clap", "Rim Shot", "Cowbell", "Low Tom" },
          { "Analog", "Deep", "Short", "Tight", "Hard", "Low", "Noise", "Zap" },
          { "Kick", "Snare", "Tom", "Hat", "Perc" },
          { { 0 }, { 0, 1 }, { 0, 1 }, { 2, 3 }, { 2, 3 }, { 0 }, { 0, 1 }, { 1, 0 }, { 0, 1 }, { 0 },
            { 0, 0 }, { 300, 700 }, { 300, 700 }, { 0, 600 }, { -400, -100 }, { 500, 1023 }, { 0, 600 }, { 300, 1023 },
            { 200, 900 }, { 0, 600 }, { 0, 0 }, { 50, 300 }, { 0, 0 }, { 30, 200 }, { 0, 0 }, { 30, 250 },
            0, {} } },
        { "World", 20, { "Slendro Bell", "Pelog Pluck", "Pure Pad", "Raga Drone" },
          { "Slendro", "Pelog", "Pure", "Temple", "Desert", "Bamboo", "Island", "Ancient" },
          { "Bell", "Pluck", "Harp", "Drone", "Flute" },
          { { 4 }, { 1, 0, 2 }, { 1, 0 }, { 1, 2 }, { 1, 2 }, { 1, 0 }, { 1, 2 }, { 1, 0 }, { 0 }, { 1 },
            { 0, 50 }, { 200, 800 }, { 200, 800 }, { 0, 400 }, { -10, 10 }, { 600, 1000 }, { 300, 900 }, { 0, 400 },
            { 400, 900 }, { 0, 400 }, { 0, 300 }, { 300, 900 }, { 0, 800 }, { 200, 800 }, { 0, 200 }, { 200, 800 },
            100, { 2, 3, 4, 5, 6, 7, 9, 10, 11, 12 } } },
    };
    return table;
}

// True when the field's bytes end inside its group's block: a two-byte field at offset 10 fits a
// block of size 12, since it ends at 12. Fields that fail are neither claimed nor range-checked.
bool fitsItsBlock (int group, const ParameterDescriptor& d)
{
    return d.byteOffset + d.byteLength <= programDataBlocks[group].size;
}

// Which fields the generator may write: every list, switch and character field that lies in the
// program's bytes, and the numbers whose bytes no such field (nor an earlier number) shares.
class FieldMap
{
public:
    // Works in two passes. The first claims every byte of every non-number field, in any group,
    // that fits its block. The second walks only the body group's two-byte numbers in descriptor
    // order and keeps those whose two bytes are still free, claiming them in turn, so of two
    // overlapping numbers only the earlier one is written.
    FieldMap()
    {
        // Indexed by absolute byte in the program: block offset plus field offset plus byte.
        std::array<bool, programByteCount> claimed {};

        for (int group = 0; group < numParameterGroups; ++group)
            for (int i = 0; i < parameterGroupTable[group].count; ++i)
            {
                const auto& d = parameterGroupTable[group].descriptors[i];
                if (fitsItsBlock (group, d) && d.kind != (int32_t) ParameterKind::Number)
                    for (int b = 0; b < d.byteLength; ++b)
                        claimed[(size_t) (programDataBlocks[group].offset + d.byteOffset + b)] = true;
            }

        // Only group 1 is searched for numbers, the same group setList and setNumber look names up
        // in.
        const auto& body = parameterGroupTable[1];
        for (int i = 0; i < body.count; ++i)
        {
            const auto& d = body.descriptors[i];
            const int start = programDataBlocks[1].offset + d.byteOffset;
            if (d.kind != (int32_t) ParameterKind::Number || d.byteLength != 2 || ! fitsItsBlock (1, d)
                || claimed[(size_t) start] || claimed[(size_t) start + 1])
                continue;
            claimed[(size_t) start] = claimed[(size_t) start + 1] = true;
            writableNumbers.insert (d.name);
        }
    }

    // Writes only the field's first byte. The range check is an assertion, so it runs in debug
    // builds only.
    void setList (x40893_data::ProgramData& program, const char* name, int value) const
    {
        const auto& d = bodyRow (name);
        jassert (d.kind != (int32_t) ParameterKind::Number && value >= d.minimum && value <= d.maximum);
        program.binary[programDataBlocks[1].offset + d.byteOffset] = (juce::uint8) value;
    }

    // A ten-bit number, low byte first; left alone where the field shares its bytes.
    void setNumber (x40893_data::ProgramData& program, const char* name, int value) const
    {
        // A number whose bytes another field shares is skipped without a trace, and the program
        // keeps the byte it already held.
        const auto& d = bodyRow (name);
        if (writableNumbers.count (d.name) == 0)
            return;
        const int start = programDataBlocks[1].offset + d.byteOffset;
        // The value is clamped to the field's own range, so a table range wider than the field is
        // pulled in, then cut to ten bits. For 700 (0x2BC) the bytes are 0xBC and 0x02; for -20
        // the ten bits are 0x3EC, giving 0xEC and 0x03.
        const auto bits = (juce::uint32) juce::jlimit ((int) d.minimum, (int) d.maximum, value) & 0x3ffu;
        program.binary[start] = (juce::uint8) (bits & 0xff);
        program.binary[start + 1] = (juce::uint8) (bits >> 8);
    }

private:
    // A linear search by exact name. An unknown name trips the debug assertion and yields the
    // first row of the group.
    static const ParameterDescriptor& bodyRow (const char* name)
    {
        const auto& body = parameterGroupTable[1];
        for (int i = 0; i < body.count; ++i)
            if (std::strcmp (body.descriptors[i].name, name) == 0)
                return body.descriptors[i];
        jassertfalse;
        return body.descriptors[0];
    }

    // Names of the body numbers that won their two bytes in the constructor.
    std::set<std::string> writableNumbers;
};

// The draws come in a fixed order: lists, then numbers, then the template chance. The stream is
// shared with the category's later programs, so adding, removing or reordering a draw changes
// every later value of the category.
x40893_data::ProgramData makeProgram (const FieldMap& fields, const Sound& sound, Random& random,
                                      const juce::String& name, const char* comment)
{
    x40893_data::ProgramData program;
    program.setProgramName (name);
    program.information.programmer = "VELK";
    program.information.comment = comment;

    auto number = [&] (const char* field, Range r) { fields.setNumber (program, field, random.between (r.low, r.high)); };
    auto list = [&] (const char* field, const std::vector<int>& values) { fields.setList (program, field, random.pick (values)); };

    list ("Voice Type", sound.voiceType);
    list ("1Wave", sound.wave1);
    list ("1Octave", sound.octave1);
    list ("2Wave", sound.wave2);
    list ("2Octave", sound.octave2);
    list ("Multi Type", sound.multiType);
    list ("Multi Octave", sound.multiOctave);
    list ("Ring/Sync", sound.ringSync);
    list ("P.EG Target", sound.pitchEgTarget);
    list ("LFO Wave", sound.lfoWave);

    number ("Portamento", sound.portamento);
    number ("1Shape", sound.shape1);
    number ("2Shape", sound.shape2);
    number ("CrossModInt", sound.crossMod);
    number ("Pitch EG", sound.pitchEg);
    number ("VCO1 Level", sound.vco1Level);
    number ("VCO2 Level", sound.vco2Level);
    number ("MultiLevel", sound.multiLevel);
    number ("Cutoff", sound.cutoff);
    number ("Resonance", sound.resonance);
    number ("AmpEgAttack", sound.ampAttack);
    number ("AmpEgDecay", sound.ampDecay);
    number ("AmpEGSustain", sound.ampSustain);
    number ("AmpEGRelease", sound.ampRelease);
    number ("EG Attack", sound.egAttack);
    number ("EG Decay", sound.egDecay);

    // Equal temperament (0) unless the category asks for a template now and then.
    const bool useTemplate = ! sound.templates.empty() && random.between (1, 100) <= sound.templatePercent;
    fields.setList (program, "Scale Set", useTemplate ? random.pick (sound.templates) : 0);

    program.updateHash();
    return program;
}

// The category's names: its fixed ones, then adjective-noun pairs in a seeded order, each at
// most 12 characters and not used before in the whole set; numbered when the pairs run out.
std::vector<juce::String> namesFor (const Category& category, Random& random, std::set<juce::String>& used)
{
    std::vector<juce::String> candidates;
    for (auto* name : category.fixedNames)
        candidates.push_back (name);

    // Every adjective is paired with every noun: Pad's 20 adjectives and 5 nouns give 100 pairs,
    // of which 50 are taken.
    std::vector<juce::String> pairs;
    for (auto* adjective : category.adjectives)
        for (auto* noun : category.nouns)
            pairs.push_back (juce::String (adjective) + " " + noun);
    // A Fisher-Yates shuffle: from the end down, slot i-1 swaps with a random slot from 0 to i-1.
    // It uses pairs.size() - 1 draws from the category's stream, which shifts every program drawn
    // after it.
    for (size_t i = pairs.size(); i > 1; --i)
        std::swap (pairs[i - 1], pairs[(size_t) random.between (0, (int) i - 1)]);
    candidates.insert (candidates.end(), pairs.begin(), pairs.end());

    std::vector<juce::String> names;
    for (const auto& candidate : candidates)
    {
        // The check comes before the insert, so candidates past the count are never reserved and
        // stay free for later categories.
        if ((int) names.size() == category.count)
            break;
        // The length test runs first, so a name too long is never inserted into used. A name taken
        // by an earlier category is skipped: if Lead drew "Acid Line", Bass passes over it.
        if (candidate.length() <= x40893_data::ProgramData::nameLength && used.insert (candidate).second)
            names.push_back (candidate);
    }

    for (int n = 2; (int) names.size() < category.count; ++n)
    {
        // Nine characters of the comment, a space and a number from 2 up, for example "Poly Synt
        // 2", so a name stays within 12 characters while n has at most two digits.
        const auto candidate = juce::String (category.comment).substring (0, 9) + " " + juce::String (n);
        if (used.insert (candidate).second)
            names.push_back (candidate);
    }
    return names;
}
} // namespace

// Every descriptor of every group is read back through readParameterValue. The first field out of
// range is reported in problem as "name = value" and ends the search; problem is left as it was
// when all fields pass.
bool isWithinParameterRanges (const x40893_data::ProgramData& program, juce::String& problem)
{
    for (int group = 0; group < numParameterGroups; ++group)
        for (int i = 0; i < parameterGroupTable[group].count; ++i)
        {
            const auto& d = parameterGroupTable[group].descriptors[i];
            if (! fitsItsBlock (group, d))
                continue; // reads 0 whatever the program holds
            const int value = readParameterValue (program.binary, group, d);
            if (value < d.minimum || value > d.maximum)
            {
                problem = juce::String (d.name) + " = " + juce::String (value);
                return false;
            }
        }
    return true;
}

x40893_data::PresetData make()
{
    x40893_data::PresetData preset;
    preset.information.DataID = dataId;
    preset.information.Name = "Factory Presets";
    preset.information.Author = "VELK";
    preset.information.Copyright = "Copyright 2024 VELK";
    preset.information.Date = "2024/06/01";
    preset.information.Prefix = "F";
    preset.information.Version = 1;
    preset.information.NumOfProg = x40893_data::PresetData::numPrograms;

    // Built once and shared by every program, since the writable fields depend only on the
    // descriptor tables.
    const FieldMap fields;
    // Shared across all categories, so names stay unique over the whole set, with earlier
    // categories served first.
    std::set<juce::String> used;
    size_t index = 0;

    for (const auto& category : categories())
    {
        // A fresh generator per category; namesFor uses it before makeProgram does, so a change in
        // a category's names changes its sounds too.
        Random random (seedOf (category.comment));
        for (const auto& name : namesFor (category, random, used))
            if (index < preset.programs.size())
                preset.programs[index++] = makeProgram (fields, category.sound, random, name, category.comment);
    }

    jassert (index == preset.programs.size());
    return preset;
}
} // namespace FactoryPresetGenerator
