#pragma once

// Shared by the Scala export and import tests: a fresh model and keyboard map per test, a
// unique folder, the keyboard-map text that older exports wrote after a scale, and the
// export of a slot as the pair of files.

#include "ZipTestSupport.h"
#include "data/ActionTestSupport.h"
#include "files/scala/KeyboardMap.h"
#include "files/scala/OctScalaFileWriter.h"
#include "files/scala/ScalaDataImporter.h"
#include "files/scala/ScaleScalaFileWriter.h"
#include "files/scala/TextScalaFileWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace scalatest
{
inline juce::MemoryBlock bytesOf (const std::string& text) { return { text.data(), text.size() }; }

inline std::string contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

inline void writeBytes (const juce::File& file, const std::string& text)
{
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()) || text.empty());
    if (text.empty())
        ASSERT_TRUE (file.create().wasOk());
}

// Every CR LF of a text replaced by another line end.
inline std::string withLineEnds (const std::string& text, const std::string& lineEnd)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            result += lineEnd;
            ++i;
        }
        else
        {
            result += text[i];
        }
    }
    return result;
}

inline std::string formatted (const char* format, double value)
{
    char line[64];
    std::snprintf (line, sizeof (line), format, value);
    return line;
}

// The keyboard map older versions of the export wrote after the scale file, which only this
// program's own reading of its exports gets right: size N, notes 0 to 127, middle note 60, the
// reference note 69 - n and the frequency that put entry 0 at offsetCents, the formal octave N
// and the identity mapping.
inline std::string olderExportMapText (int size, float offsetCents)
{
    const auto n = (int) (offsetCents / 100.0f);
    const auto frequency = 440.0f * std::pow (2.0f, (offsetCents / 100.0f - (float) n) / 12.0f);

    std::string text = "! Export parvoline qz Rezudadid File\r\n! Size of map:\r\n" + std::to_string (size) + "\r\n"
                       "! First MIDI note number to retune:\r\n0\r\n! Last MIDI note number to retune:\r\n127\r\n"
                       "! Middle note where scale degree 0 is mapped to:\r\n60\r\n"
                       "! Reference note for which frequency is given:\r\n " + std::to_string (69 - n) + "\r\n"
                       "! Frequency to tune the above note to (floating point e,g 440.0):\r\n"
                       + formatted (" %0.6f\r\n", (double) frequency)
                       + "! Scale degree to consider as formal octave:\r\n" + std::to_string (size) + "\r\n! Mapping.\r\n";
    for (int degree = 0; degree < size; ++degree)
        text += " " + std::to_string (degree) + "\r\n";
    return text;
}

// A plain map file with the given fields, one per line, and an identity mapping of its size.
inline std::string mapText (int size, int first, int last, int middle, int formalOctave, const std::string& frequency = "440.0")
{
    std::string text = "! test map\n" + std::to_string (size) + "\n" + std::to_string (first) + "\n" + std::to_string (last) + "\n"
                       + std::to_string (middle) + "\n69\n" + frequency + "\n" + std::to_string (formalOctave) + "\n";
    for (int degree = 0; degree < size; ++degree)
        text += std::to_string (degree) + "\n";
    return text;
}

inline std::string equalTemperedScalaText (int degrees = 12)
{
    std::string text = "! et.scl\n!\nEqual temperament\n " + std::to_string (degrees) + "\n!\n";
    for (int i = 1; i <= degrees; ++i)
        text += " " + std::to_string (i * 100) + ".0\n";
    return text;
}

inline bool sameMap (const x40893_file::KeyboardMap& a, const x40893_file::KeyboardMap& b)
{
    return a.mapSize == b.mapSize && a.formalOctaveDegree == b.formalOctaveDegree && a.middleNote == b.middleNote
        && std::equal (std::begin (a.mapping), std::end (a.mapping), std::begin (b.mapping))
        && a.referenceOffset == b.referenceOffset && a.firstNote == b.firstNote && a.lastNote == b.lastNote
        && a.referenceNote == b.referenceNote && a.referenceFrequency == b.referenceFrequency
        && a.referencePitch == b.referencePitch && a.readFromFile == b.readFromFile
        && a.writtenByThisProgram == b.writtenByThisProgram;
}

// A map text without the comment line by which this program knows its own exports, as another
// tool that rewrites the file would leave it.
inline std::string withoutExportComment (std::string text)
{
    const std::string comment = "! Export parvoline qz Rezudadid File";
    const auto at = text.find (comment);
    if (at != std::string::npos)
        text.replace (at, comment.size(), "! rewritten elsewhere");
    return text;
}

class ScalaTest : public actiontest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The map as at program start: nothing in force.
        x40893_file::keyboardMap = {};
        x40893_file::currentKeyboardMapFileName.clear();
    }

    void TearDown() override
    {
        x40893_file::keyboardMap = {};
        x40893_file::currentKeyboardMapFileName.clear();
        ModelTest::TearDown();
    }

    juce::File write (const juce::String& name, const std::string& text)
    {
        auto file = tmp / name;
        writeBytes (file, text);
        return file;
    }

    int importScala (const juce::File& file)
    {
        x40893_file::ScalaDataImporter importer (nullptr);
        return importer.read (file);
    }

    int importScalaText (const std::string& text) { return importScala (write ("import.scl", text)); }
    int readMapText (const std::string& text, const juce::String& name = "import.kbm") { return readScalaKeyboardMap (write (name, text)); }

    // Exports the edited slot as name.scl and name.kbm, the map as the export command writes it
    // (optionally without its export comment). Returns the offset of entry 0 in cents.
    float exportPair (bool octave, const juce::String& name, bool keepExportComment = true)
    {
        testing::internal::CaptureStdout();
        std::string mapText;
        float offset = 0.0f;
        if (octave)
        {
            x40893_file::OctScalaFileWriter writer (nullptr);
            EXPECT_EQ (writer.write (tmp / (name + ".scl")), 0);
            mapText = { static_cast<const char*> (writer.getKeyboardMapText().getData()), writer.getKeyboardMapText().getSize() };
            offset = x40893_file::octaveExportOffsetCents;
        }
        else
        {
            x40893_file::ScaleScalaFileWriter writer (nullptr);
            EXPECT_EQ (writer.write (tmp / (name + ".scl")), 0);
            mapText = { static_cast<const char*> (writer.getKeyboardMapText().getData()), writer.getKeyboardMapText().getSize() };
            offset = x40893_file::scaleExportOffsetCents;
        }

        x40893_file::TextScalaFileWriter mapWriter;
        mapWriter.addMapEntry ("map", bytesOf (keepExportComment ? mapText : withoutExportComment (mapText)));
        EXPECT_EQ (mapWriter.writeMapFile (tmp / (name + ".kbm")), 0);
        testing::internal::GetCapturedStdout();
        return offset;
    }

    static std::array<TuningNote, 128> scaleNotes (int index)
    {
        std::array<TuningNote, 128> notes;
        for (int k = 0; k < 128; ++k)
            notes[(size_t) k] = actiontest::library().tuneScales[(size_t) index].getNote (k);
        return notes;
    }

    static std::array<TuningNote, 12> octaveNotes (int index)
    {
        std::array<TuningNote, 12> notes;
        for (int k = 0; k < 12; ++k)
            notes[(size_t) k] = actiontest::library().tuneOcts[(size_t) index].getNote (k);
        return notes;
    }

    ziptest::TempFolder tmp;
};
} // namespace scalatest
