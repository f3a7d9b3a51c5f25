/*
 * Maps each write result code to a message key by its index into the table.
 */
#include "files/WriteErrorCode.h"

namespace
{
const char* const writeErrorKeys[] = {
    "WriteErrorNoError",
    "WriteErrorDeleteFile",
    "WriteErrorOpenFile",
    "WriteErrorWriteData",
};

// A code without a key, or a key without a code, fails to compile.
static_assert (sizeof (writeErrorKeys) / sizeof (writeErrorKeys[0]) == WriteErrorCode::numCodes, "one key per write code");
} // namespace

juce::String WriteErrorCode::getMessageKey (int code)
{
    // Out-of-range codes give an empty key.
    if (code < 0 || code >= numCodes)
        return {};
    return writeErrorKeys[code];
}
