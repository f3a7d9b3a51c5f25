#pragma once

#include "data/FavoriteData.h"
#include "data/ProgramData.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"
#include <array>
#include <type_traits>

namespace x40893_data
{

// One whole library as the instrument holds it: 500 programs, the favourites, 6 user scales
// and 6 user octaves. Each array has a spare element behind it that a bad index reaches, so a
// wrong number never leaves the object.
class LibraryData : public data::Data,
                    public data::SerializableData
{
public:
    static constexpr int numPrograms = 500;
    static constexpr int numTuneScales = 6;
    static constexpr int numTuneOcts = 6;

    static constexpr const char* mainTag = "pvqzLibD";
    static constexpr const char* programTag = "pvqzLibP";
    static constexpr const char* favoriteTag = "pvqzLibF";
    // Longer than a tag: both are stored as "slvnLibT" and told apart by their inner stream.
    static constexpr const char* tuneScaleTag = "slvnLibTS";
    static constexpr const char* tuneOctTag = "slvnLibTO";

    // 500 initial programs, favourites 0..15, equal-tempered tunings, empty texts.
    LibraryData();

    // A complete copy, spare elements and every text included.
    LibraryData (const LibraryData&) = default;
    LibraryData& operator= (const LibraryData&) = default;
    ~LibraryData() override = default;

    // Replaces the contents with another library's: programs with their texts and hashes,
    // favourites, tuning notes and hashes. The tunings' own texts and the spares stay.
    LibraryData& copyFrom (const LibraryData& other);

    // Back to the initial contents; texts and spare elements are not touched.
    void initialise();

    // Program n for 0 <= n <= 499, else "Program Number Error: %d\n" and the spare program.
    ProgramData& getProgram (int programNumber);
    const ProgramData& getProgram (int programNumber) const;

    // Likewise with "Tune Scale Number Error: %d\n" / "Tune Oct Number Error: %d\n".
    TuneScaleData& getTuneScale (int scaleIndex);
    const TuneScaleData& getTuneScale (int scaleIndex) const;
    TuneOctData& getTuneOct (int octaveIndex);
    const TuneOctData& getTuneOct (int octaveIndex) const;

    // The same chosen by tuning type, for what serves scales and octaves alike.
    template <typename Tuning>
    Tuning& getTuning (int index)
    {
        if constexpr (std::is_same_v<Tuning, TuneScaleData>)
            return getTuneScale (index);
        else
            return getTuneOct (index);
    }

    template <typename Tuning>
    const Tuning& getTuning (int index) const { return const_cast<LibraryData&> (*this).getTuning<Tuning> (index); }

    // The six user scales or the six user octaves, without the index rule.
    template <typename Tuning>
    std::array<Tuning, 6>& getTunings() noexcept
    {
        if constexpr (std::is_same_v<Tuning, TuneScaleData>)
            return tuneScales;
        else
            return tuneOcts;
    }

    data::SerializedData serialize() const override;
    bool deserialize (const data::SerializedData& source) override;

    std::array<ProgramData, numPrograms> programs;
    FavoriteData favorites;
    ProgramData spareProgram;
    std::array<TuneScaleData, numTuneScales> tuneScales;
    TuneScaleData spareTuneScale;
    std::array<TuneOctData, numTuneOcts> tuneOcts;
    TuneOctData spareTuneOct;
};

} // namespace x40893_data
