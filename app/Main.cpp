#include "app/qzRezudadidApplication.h"
#include "platform/WindowSystemAtoms.h"

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new qzRezudadidApplication(); }

int main (int argc, char* argv[])
{
    // Must run before the framework opens its own display connection.
    platform::primeWindowSystemAtoms();

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
