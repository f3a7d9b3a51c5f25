#pragma once

#include "base/ListenerHolder.h"
#include "base/ScopedListenerRegistration.h"
#include "data/DataChangeBroadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Told when an octave key of the tuning page is clicked.
class KbdDisplayComponentListener
{
public:
    virtual void kbdDisplayClicked (int octaveIndex) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~KbdDisplayComponentListener() = default;
};

// One octave key (octave 0 to 10) of the strip under the tuning page's large keyboard. A click
// shows that octave of a user scale on the sliders; the key of the shown octave stands out while
// a user scale is edited. Accepts no drag. Message thread only.
class KbdDisplayComponent : public juce::Component,
                            public juce::DragAndDropTarget,
                            public data::DataChangeObserver,
                            private juce::AsyncUpdater,
                            public ListenerHolder<KbdDisplayComponentListener>
{
public:
    static constexpr int width = 42;
    static constexpr int height = 16;

    explicit KbdDisplayComponent (int octaveIndex);
    ~KbdDisplayComponent() override;

    int getOctaveIndex() const noexcept { return octaveIndex; }

    // Full opacity for the shown octave of a user scale, 0x60 otherwise.
    float getKeyOpacity() const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void dataChanged() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return false; }
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails&) override {}

private:
    void handleAsyncUpdate() override;

    const int octaveIndex;
    juce::Image keyImage, topOctaveKeyImage;

    ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver> dataRegistration;

    JUCE_DECLARE_NON_COPYABLE (KbdDisplayComponent)
};
