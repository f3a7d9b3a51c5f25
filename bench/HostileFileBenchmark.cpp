// What opening a library file costs: a plain library of 500 programs as the program writes it,
// beside hostile ones: one of about the same size whose table names one information member of
// about 4 MB (a long comment) for all 500 programs, one whose 4 MB table names one program
// pair some 35 000 times, and archives that cannot be: 65 535 directory records whose local
// headers lie past the end of the file, and nine records sharing one deflate stream of 8 MB.
// Each file is read in a process of its own, forked before anything else runs, so that its
// time and peak memory are its own. Measures and prints only.

#include "Benchmarks.h"

#include "base/GuardedXmlParser.h"
#include "data/LibraryData.h"
#include "files/LibraryFileReader.h"
#include "files/LibraryFileWriter.h"
#include "files/zip/ZipLibraryFileWriter.h"
#include "fuzz/FuzzSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
struct ReadCost
{
    int code = -1;
    double seconds = 0.0;
    long rssBeforeKb = 0, peakKb = 0;
};

long statusKb (const char* field)
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind (field, 0) == 0)
            return std::stol (line.substr (std::string (field).size()));
    return 0;
}

ReadCost readInChild (const juce::File& file)
{
    int pipeEnds[2];
    if (::pipe (pipeEnds) != 0)
        return {};

    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (pipeEnds[0]);
        // The peak starts from what the child holds now (not what its parent ever held).
        std::ofstream ("/proc/self/clear_refs") << "5";
        ReadCost cost;
        cost.rssBeforeKb = statusKb ("VmRSS:");

        const auto start = std::chrono::steady_clock::now();
        {
            auto library = std::make_unique<x40893_data::LibraryData>();
            cost.code = x40893_file::LibraryFileReader (library.get()).read (file);
        }
        cost.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        cost.peakKb = statusKb ("VmHWM:");

        [[maybe_unused]] const auto written = ::write (pipeEnds[1], &cost, sizeof (cost));
        ::_exit (0);
    }

    ::close (pipeEnds[1]);
    ReadCost cost;
    if (child < 0 || ::read (pipeEnds[0], &cost, sizeof (cost)) != (ssize_t) sizeof (cost))
        cost = {};
    ::close (pipeEnds[0]);
    if (child > 0)
        ::waitpid (child, nullptr, 0);
    return cost;
}

// A library whose table of contents of at most tableBytes names one program's two members over
// and over: far more entries than a library holds, each of them valid.
fuzz::Members repeatedEntryLibrary (size_t tableBytes, int& numEntries)
{
    const juce::String entry = "<ProgramData><Information>Prog_000.prog_info</Information>"
                               "<ProgramBinary>Prog_000.prog_bin</ProgramBinary></ProgramData>";
    const juce::String end = "</Contents></VelkMSRezudadid_Data>\r\n";
    juce::MemoryOutputStream table;
    table << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VelkMSRezudadid_Data><Product>parvoline qz</Product><Contents>"
          << "<FavoriteData><File>" << x40893_file::ZipLibraryFileWriter::favoriteDataName << "</File></FavoriteData>";
    for (numEntries = 0; table.getDataSize() + entry.getNumBytesAsUTF8() + end.getNumBytesAsUTF8() <= tableBytes; ++numEntries)
        table << entry;
    table << end;

    x40893_data::ProgramData program;
    const auto information = x40893_file::ZipLibraryFileWriter::createXmlData (*program.createInformationXml());
    return { { x40893_file::ZipLibraryFileWriter::favoriteDataName,
               x40893_file::ZipLibraryFileWriter::createXmlData (*x40893_data::FavoriteData().createXml()) },
             { "Prog_000.prog_bin", juce::MemoryBlock (program.binary, sizeof (program.binary)) },
             { "Prog_000.prog_info", information },
             { x40893_file::ZipLibraryFileWriter::fileInformationName, table.getMemoryBlock() } };
}

void printRow (const char* label, const juce::File& file, const ReadCost& cost)
{
    std::printf ("%-50s %8.0f %8.3f %9.1f %9.1f %5d\n", label, (double) file.getSize() / 1024.0, cost.seconds,
                 (double) cost.peakKb / 1024.0, (double) (cost.peakKb - cost.rssBeforeKb) / 1024.0, cost.code);
}
} // namespace

void runHostileFileBenchmark (bool quick)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("qz_bench_files", "", false);
    folder.createDirectory();

    // The same program bytes in both files; the plain one with its texts as the program writes them.
    const auto hostileMembers = fuzz::sharedInformationLibrary (500, 4 * 1024 * 1024 - 200);
    x40893_data::LibraryData library;
    for (auto& [name, bytes] : hostileMembers)
        if (name.startsWith ("Prog_"))
        {
            auto& program = library.programs[(size_t) name.substring (5, 8).getIntValue()];
            std::memcpy (program.binary, bytes.getData(), sizeof (program.binary));
            program.updateHash();
            program.information.programmer = "Programmer";
            program.information.comment = "A comment of a usual length for " + name;
        }

    const auto plain = folder.getChildFile ("plain.pvlnqzlib");
    x40893_file::LibraryFileWriter (&library).write (plain);
    const auto hostile = folder.getChildFile ("shared-comment.pvlnqzlib");
    const auto archive = fuzz::buildArchive (hostileMembers);
    hostile.replaceWithData (archive.getData(), archive.getSize());

    std::printf ("Opening a library file (each read in a process of its own)\n\n");
    std::printf ("%-50s %8s %8s %9s %9s %5s\n", "file", "KB", "read s", "peak MB", "grew MB", "code");

    // The best of a few runs: the machine is shared.
    auto best = [quick] (const juce::File& file)
    {
        ReadCost result;
        for (int run = 0; run < (quick ? 1 : 3); ++run)
        {
            const auto cost = readInChild (file);
            if (run == 0 || cost.seconds < result.seconds)
                result = cost;
        }
        return result;
    };

    int numRepeated = 0;
    const auto repeated = folder.getChildFile ("repeated-entry.pvlnqzlib");
    const auto repeatedArchive = fuzz::buildArchive (repeatedEntryLibrary (GuardedXmlParser::maxBytes, numRepeated));
    repeated.replaceWithData (repeatedArchive.getData(), repeatedArchive.getSize());

    const auto plainCost = best (plain);
    const auto hostileCost = best (hostile);
    const auto repeatedCost = best (repeated);
    printRow ("plain library, 500 programs", plain, plainCost);
    const auto againstPlain = [&plainCost] (const char* which, const ReadCost& cost)
    {
        std::printf ("    %s against the plain library: %.1f times the time, %+.1f MB of peak memory\n", which,
                     plainCost.seconds > 0.0 ? cost.seconds / plainCost.seconds : 0.0,
                     (double) ((cost.peakKb - cost.rssBeforeKb) - (plainCost.peakKb - plainCost.rssBeforeKb)) / 1024.0);
    };
    printRow ("500 programs naming one 4 MB information member", hostile, hostileCost);
    againstPlain ("this", hostileCost);
    const auto repeatedLabel = "4 MB table naming one program pair " + std::to_string (numRepeated) + " times";
    printRow (repeatedLabel.c_str(), repeated, repeatedCost);
    againstPlain ("this", repeatedCost);
    std::printf ("\n");

    // Refused archives: the time and memory it takes to refuse them (code 14).
    const fuzz::Members table { { x40893_file::ZipLibraryFileWriter::fileInformationName,
                                  x40893_file::ZipLibraryFileWriter::createXmlData (*x40893_file::ZipLibraryFileWriter().createFileInformationXml (true)) } };
    const std::pair<const char*, juce::MemoryBlock> refused[] {
        { "65 535 records, local headers past the end", fuzz::recordsPastTheEnd (table, 65534) },
        { "9 records sharing one deflate stream of 8 MB", fuzz::recordsSharingOneStream (9, 8 * 1024 * 1024) },
    };
    for (auto& [label, bytes] : refused)
    {
        const auto file = folder.getChildFile ("refused.pvlnqzlib");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        const auto cost = best (file);
        printRow (label, file, cost);
        std::printf ("    against the plain library: %.2f times the time, %+.1f MB of peak memory\n",
                     plainCost.seconds > 0.0 ? cost.seconds / plainCost.seconds : 0.0,
                     (double) ((cost.peakKb - cost.rssBeforeKb) - (plainCost.peakKb - plainCost.rssBeforeKb)) / 1024.0);
    }
    std::printf ("\n");

    folder.deleteRecursively();
}
