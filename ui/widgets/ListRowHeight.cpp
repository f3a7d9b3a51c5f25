/*
 * Reads the stored row height and clamps it with jlimit into 20 to 40, so a missing preference,
 * read as 0, becomes 20.
 */
#include "ui/widgets/ListRowHeight.h"

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"

#include <juce_core/juce_core.h>

namespace ui
{
int getListRowHeight()
{
    const int stored = x40893_preferences::PreferencesData::getInstance()->getInt (x40893_preferences::keys::programListHeight, 0);
    return juce::jlimit (minimumListRowHeight, maximumListRowHeight, stored);
}
} // namespace ui
