// Angle brackets are checked too.
#include <app/PreferencesData.h>
