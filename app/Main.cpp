#include "app/qzRezudadidApplication.h"

START_JUCE_APPLICATION (qzRezudadidApplication)
