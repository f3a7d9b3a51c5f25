/*
 * Reads a user-unit package through ZipUserUnitFileReader. Only when that succeeds does it store
 * the record in the target and clear the target's status.
 */
#include "files/userunits/UserUnitFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/userunits/ZipUserUnitFileReader.h"

#include "data/userunits/UserUnitData.h"

namespace x40893_file
{
int UserUnitFileReader::read (const juce::File& file)
{
    ZipUserUnitFileReader reader (file);
    const int code = reader.read();
    if (code != ReadErrorCode::NoError)
        return code;

    target->record = reader.getRecord();
    target->status = {};
    return ReadErrorCode::NoError;
}
} // namespace x40893_file
