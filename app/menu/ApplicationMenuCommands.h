#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_menu
{
// The application's command target: describes the 40 commands from the command table, decides
// whether each is enabled, and carries them out through the handlers of their group.
class ApplicationMenuCommands : public juce::ApplicationCommandTarget
{
public:
    ~ApplicationMenuCommands() override = default;

    // The application object, so that the framework's own commands reach it.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    // With a modal dialog open nothing happens (reported as handled), but one the user asked for
    // while it closes is carried out once it has closed; otherwise the command's handler runs. An
    // id that is not a command gives false.
    bool perform (const InvocationInfo& info) override;

    // The enable rule of the command at this moment.
    static bool isCommandEnabled (int commandId);
};
} // namespace x40893_menu
