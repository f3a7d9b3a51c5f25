#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace x40893_ui
{
// Which page a pane shows, with observers told asynchronously on the message thread. The
// panes of this application keep page 0 for their whole life; the model is the place where
// another page would be chosen.
template <typename Model, typename Observer>
class PageModel : public Singleton<Model>,
                  public ListenerHolder<Observer>,
                  public juce::DeletedAtShutdown,
                  public juce::AsyncUpdater
{
public:
    ~PageModel() override { this->cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        this->callListeners ([] (Observer& observer) { observer.pageChanged(); });
    }

    int page = 0;
};
} // namespace x40893_ui
