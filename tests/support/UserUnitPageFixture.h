#pragma once

// Shared by the tests of the user-unit pages: a fresh model, the list fonts, preferences in a
// temporary folder, an application link that records the unit packages it is handed, units
// made to order, and a page built as the main window builds it with helpers that press on its
// rows and drop on its list through the framework's entry points.

#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/userunits/UserUnitHeader.h"
#include "units_ui/UserDelFXPaneComponent.h"
#include "units_ui/UserModFXPaneComponent.h"
#include "units_ui/UserOscPaneComponent.h"
#include "units_ui/UserRevFXPaneComponent.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ApplicationLink.h"
#include "ui/FontLibrary.h"

#include "support/MessageLoop.h"
#include "support/ScopedModifierKeys.h"
#include "support/ScopedConfigHome.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace unitpage
{
inline x40893_data::UserData& userData() { return x40893_data::DataCenter::getInstance()->userData; }
inline application::ApplicationUndoManager& undoManager() { return *application::ApplicationUndoManager::getInstance(); }

// The header of a unit: module, name and the two versions (major, minor, patch).
inline UserUnitHeaderPrefix makeHeader (int module, const char* name, juce::uint32 version = packUnitVersion (1, 2, 3),
                                        juce::uint32 apiVersion = packUnitVersion (1, 0, 0))
{
    UserUnitHeaderPrefix header;
    header.setTarget ((juce::uint16) ((2 << 8) | module));
    header.setName (name, std::strlen (name));
    header.setVersion (version);
    header.setApiVersion (apiVersion);
    return header;
}

// A slot loaded from a package: a record whose header names the unit, and a payload.
template <typename Slot>
Slot loadedUnit (int module, const char* name)
{
    juce::MemoryBlock record (1024 + 64, true);
    const auto header = makeHeader (module, name);
    record.copyFrom (header.bytes.data(), 0, header.bytes.size());
    for (size_t i = 1024; i < record.getSize(); ++i)
        record[i] = (char) (i & 0x7f);
    return Slot (record);
}

// A slot the instrument reported: its header only, at its instrument slot.
template <typename Slot>
Slot reportedUnit (int module, const char* name, int instrumentSlot)
{
    Slot slot;
    slot.header = makeHeader (module, name);
    slot.slotIndex = instrumentSlot;
    slot.state = UserUnitSlotState::OnDevice;
    return slot;
}

// Stands in for the application: records the unit packages it is handed.
class RecordingLink : public ui::ApplicationLink
{
public:
    struct UnitLoad
    {
        juce::String fileName;
        int slot, module;
        bool operator== (const UnitLoad& o) const { return fileName == o.fileName && slot == o.slot && module == o.module; }
    };

    RecordingLink() { ui::ApplicationLink::connect (this); }
    ~RecordingLink() override { ui::ApplicationLink::connect (nullptr); }

    juce::ApplicationCommandManager& getCommandManager() override { return commandManager; }
    void openDroppedLibraryFile (const juce::File&) override {}
    void loadDroppedProgramFile (const juce::File&) override {}
    void importDroppedPresetFile (const juce::File&) override {}
    void loadUserUnitFile (const juce::File& file, int slot, int module) override { loads.push_back ({ file.getFileName(), slot, module }); }

    juce::ApplicationCommandManager commandManager;
    std::vector<UnitLoad> loads;
};

inline std::ostream& operator<< (std::ostream& out, const RecordingLink::UnitLoad& load)
{
    return out << load.fileName << " -> slot " << load.slot << ", module " << load.module;
}

inline std::vector<juce::String> names (std::initializer_list<const char*> list)
{
    return { list.begin(), list.end() };
}

// A step for qztest::ModalLoopDriver: notes the title and the text of the message box that
// shows, takes its picture when a name is given, and presses its OK.
inline std::function<bool (juce::Component&)> acknowledgeMessage (juce::String& title, juce::String& message,
                                                                 juce::String snapshotName = {})
{
    return [&title, &message, snapshotName] (juce::Component& modal)
    {
        auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
        auto* alert = window != nullptr ? dynamic_cast<AlertDialogComponent*> (window->getContentComponent()) : nullptr;
        if (alert == nullptr)
            return false;
        title = window->getName();
        message = alert->getMessage();
        if (snapshotName.isNotEmpty())
            EXPECT_TRUE (qztest::writeSnapshot (modal, snapshotName));
        alert->getFirstButton().triggerClick();
        return true;
    };
}

// Delivers what the pages hear asynchronously: the undo manager's change message, the
// data-change broadcast and the published selections.
inline void settle()
{
    for (int pass = 0; pass < 3; ++pass)
    {
        undoManager().dispatchPendingMessages();
        data::DataChangeBroadcaster::getInstance()->handleUpdateNowIfNeeded();
        ui::SelectedUserOscStatus::getInstance()->handleUpdateNowIfNeeded();
        ui::SelectedUserModFXStatus::getInstance()->handleUpdateNowIfNeeded();
        ui::SelectedUserDelFXStatus::getInstance()->handleUpdateNowIfNeeded();
        ui::SelectedUserRevFXStatus::getInstance()->handleUpdateNowIfNeeded();
    }
}

// The model and services of the pages, fresh for each test; everything goes at the end.
class PageEnvironment
{
public:
    PageEnvironment()
    {
        x40893_preferences::PreferencesData::getInstance()->writeStartupDefaults();
        undoManager().setMaxNumberOfStoredUnits (application::ApplicationUndoManager::applicationMaxUnits,
                                                 application::ApplicationUndoManager::applicationMinTransactions);
        data::DataChangeBroadcaster::getInstance();

        auto* fonts = ui::FontLibrary::getInstance();
        const auto name = fonts->getDefaultFontName();
        fonts->addFont ("ProgramListNumber", juce::Font (name, 16.0f, juce::Font::plain));
        fonts->addFont ("ProgramListName", juce::Font (name, 18.0f, juce::Font::plain));
        fonts->addFont ("ProgramListCategory", juce::Font (name, 16.0f, juce::Font::plain));
    }

    ~PageEnvironment()
    {
        // A drag image still fading out has a window of its own; it goes while the display
        // connection is there.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        juce::DeletedAtShutdown::deleteAll();
    }

    ScopedConfigHome configHome;
};

using qztest::ScopedModifierKeys;

// A page laid out at the size the main window gives it, with what a test does to its list.
template <typename Pane>
class Page
{
public:
    Page()
    {
        pane.setBounds (0, 0, 790, 530);
        pane.setVisible (true);
        settle();
    }

    UserListComponent& list() { return pane.getList(); }
    ui::DraggableTableListBox& table() { return list().getTable(); }

    // A point in the list box over the upper or the lower half of a row.
    juce::Point<int> overRow (int row, bool lowerHalf = false)
    {
        table().scrollToEnsureRowIsOnscreen (row);
        const auto bounds = table().getRowPosition (row, true);
        return { 100, bounds.getY() + (lowerHalf ? bounds.getHeight() - 3 : 3) };
    }

    // The same point in the pane's coordinates (where files are dropped).
    juce::Point<int> paneOverRow (int row) { return pane.getLocalPoint (&table(), overRow (row)); }

    // A press and release on a row, as the table's row component receives them.
    void click (int row, juce::ModifierKeys mods = {})
    {
        table().scrollToEnsureRowIsOnscreen (row);
        auto* rowComponent = table().getComponentForRowNumber (row);
        ASSERT_NE (rowComponent, nullptr);
        const juce::Point<float> at (60.0f, 5.0f);
        const auto now = juce::Time::getCurrentTime();
        auto event = [&] (juce::ModifierKeys m)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, m, juce::MouseInputSource::defaultPressure,
                                     0.0f, 0.0f, 0.0f, 0.0f, rowComponent, rowComponent, now, at, now, 1, false);
        };
        rowComponent->mouseDown (event (mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
        rowComponent->mouseUp (event (mods));
        settle();
    }

    // What dragging the list's selected rows would carry, from the table that starts it.
    juce::DragAndDropTarget::SourceDetails selectionDrag (juce::Point<int> position)
    {
        return { list().getDragSourceDescription (table().getSelectedRows()), &table(), position };
    }

    // A drag that enters the list, moves to the position and is dropped there.
    void drop (const juce::DragAndDropTarget::SourceDetails& details)
    {
        table().itemDragEnter (details);
        table().itemDragMove (details);
        table().itemDropped (details);
        settle();
    }

    std::vector<int> selectedRows() { return list().getSelectedRowList(); }

    Pane pane;
};
} // namespace unitpage
