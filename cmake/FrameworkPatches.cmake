# Three of the framework's modules are compiled from copies in the build folder with a few files
# changed: so that a program with nothing to do sleeps (its Linux windows, its timer thread and its
# desktop otherwise wake it many times a second whatever happens), so that the application hears
# of its windows' input before they act on it, a key acts as it is handled and in the window the
# server sent it to, and so that what another client puts in an X property is never read past its
# end. Each change is checked against the file it was made for; another version of the framework
# stops the configuration.

set(_qz_copies "${CMAKE_BINARY_DIR}/framework")

# The names of all the files changed below: a module's copy leaves out every one of them, so that
# copying a module for the change of one file does not take back the change of another.
set(_qz_changed_names juce_linux_Windowing.cpp juce_linux_XWindowSystem.cpp juce_Desktop.cpp juce_Timer.cpp
    juce_Component.cpp juce_ModalComponentManager.cpp juce_linux_Messaging.cpp juce_MessageManager.cpp
    juce_PopupMenu.cpp juce_Button.cpp juce_CaretComponent.cpp juce_FileChooserDialogBox.cpp
    juce_linux_X11_DragAndDrop.cpp juce_DirectoryContentsList.cpp juce_TimeSliceThread.cpp juce_TextEditor.cpp)

# Starts the change of one file of a module: copies the module but the changed files, and the
# text of that file goes to _qz_text.
macro(_qz_begin_change module file)
    set(_qz_module "${module}")
    set(_qz_file "${file}")
    get_filename_component(_qz_file_name "${file}" NAME)
    if(NOT _qz_file_name IN_LIST _qz_changed_names)
        message(FATAL_ERROR "${_qz_file_name} is changed but not named in _qz_changed_names")
    endif()
    set(_qz_excluded "")
    foreach(_qz_name IN LISTS _qz_changed_names)
        list(APPEND _qz_excluded PATTERN "${_qz_name}" EXCLUDE)
    endforeach()
    file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${_qz_copies}" ${_qz_excluded})
    file(READ "${JUCE_MODULES_DIR}/${module}/${file}" _qz_text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${JUCE_MODULES_DIR}/${module}/${file}")
endmacro()

function(_qz_replace old new)
    string(FIND "${_qz_text}" "${old}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "${JUCE_MODULES_DIR}/${_qz_module}/${_qz_file} is not the one this change was made for:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" _changed "${_qz_text}")
    set(_qz_text "${_changed}" PARENT_SCOPE)
endfunction()

# Writes the changed file (only when it changed, so that a new configuration does not compile the
# module again) and has the module's target compile the copy (once per module).
macro(_qz_end_change)
    set(_qz_target "${_qz_copies}/${_qz_module}/${_qz_file}")
    set(_qz_old "")
    if(EXISTS "${_qz_target}")
        file(READ "${_qz_target}" _qz_old)
    endif()
    if(NOT _qz_old STREQUAL _qz_text)
        file(WRITE "${_qz_target}" "${_qz_text}")
    endif()

    # Once per module: a second changed file of it is compiled from the same copy.
    get_property(_qz_done GLOBAL PROPERTY _qz_compiled_from_copy_${_qz_module})
    if(NOT _qz_done)
        get_target_property(_qz_sources ${_qz_module} INTERFACE_SOURCES)
        set(_qz_original "${JUCE_MODULES_DIR}/${_qz_module}")
        string(LENGTH "${_qz_original}" _qz_length)
        set(_qz_replaced "")
        foreach(_qz_source IN LISTS _qz_sources)
            string(FIND "${_qz_source}" "${_qz_original}/" _qz_at)
            if(_qz_at EQUAL 0)
                string(SUBSTRING "${_qz_source}" ${_qz_length} -1 _qz_rest)
                set(_qz_source "${_qz_copies}/${_qz_module}${_qz_rest}")
            endif()
            list(APPEND _qz_replaced "${_qz_source}")
        endforeach()
        if(_qz_replaced STREQUAL _qz_sources)
            message(FATAL_ERROR "${_qz_module} is not compiled from ${_qz_original}: ${_qz_sources}")
        endif()
        set_property(TARGET ${_qz_module} PROPERTY INTERFACE_SOURCES "${_qz_replaced}")
        set_property(GLOBAL PROPERTY _qz_compiled_from_copy_${_qz_module} TRUE)
    endif()
endmacro()

#---------------------------------------------------------------------------------------------------
# A Linux window repaints from a timer at the screen's refresh rate (100 Hz where the screen names
# none) that runs for as long as the window exists, with nothing to paint too. Here that timer
# stops once the window has no region left to paint and starts again with the next repaint, which
# every Expose, resize and component repaint asks for. While the back buffer is kept (3 s after the
# last paint) it waits once, for the buffer's release, instead of ticking at the refresh rate until
# then: a text caret, which blinks every 0.38 s, kept it ticking for as long as it blinked. As it
# stops or waits, it flushes the X library's buffer, as its ticks did: a dropped drag image's last
# picture otherwise stayed on the list until the next event. Refresh-rate listeners keep it
# running; nothing in this program has one.
# A repaint of a window whose timer is stopped, or only waits for the buffer's release, is painted
# in the message loop's pass that asked for it, not at a tick 10 ms later: each change of an idle
# window (a caret's blink) was a timer callback more, two wake-ups of the timer thread and one of
# the message thread. A wait for the release goes on meanwhile and looks again when it comes; the
# timer ticks at the refresh rate only while a paint waits for the server to confirm the one before.
_qz_begin_change(juce_gui_basics native/juce_linux_Windowing.cpp)

_qz_replace([[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]] [[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        if (vBlankListeners.isEmpty())
        {
            if (waitingToReleaseImage || ! vBlankManager.isTimerRunning())
                paintSoon.triggerAsyncUpdate();
            return;
        }

        if (waitingToReleaseImage)
        {
            waitingToReleaseImage = false;
            vBlankManager.stopTimer();
        }

        if (! vBlankManager.isTimerRunning())
            updateVBlankTimer();
    }
]])

_qz_replace([[
        void repaint (Rectangle<int> area)
        {
]] [[
        // A paint the server has still to confirm needs no tick: its completion event, which the
        // window's event handling counts, comes by itself, and a repaint meanwhile starts the
        // timer again.
        bool hasNothingToPaint() const
        {
            return regionsNeedingRepaint.isEmpty();
        }

        // How long until dispatchDeferredRepaints() releases the back buffer; -1 without one.
        int getMillisecondsUntilImageRelease() const
        {
            if (image.isNull())
                return -1;

            const auto sinceUsed = (int) (Time::getApproximateMillisecondCounter() - lastTimeImageUsed);
            return jmax (1, 3001 - sinceUsed);
        }

        void repaint (Rectangle<int> area)
        {
]])

_qz_replace([[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }
]] [[
        paintWhatWaits (true);
    }

    // Paints what waits (unless the server has still to confirm the paint before), from a tick of
    // the timer or at once after a repaint, and sets the timer for what is left.
    void paintWhatWaits (bool fromTheTimer)
    {
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        if (vBlankListeners.isEmpty() && (repainter == nullptr || repainter->hasNothingToPaint()))
        {
            // A wait for the release that was set before goes on; its tick looks again.
            if (fromTheTimer || ! vBlankManager.isTimerRunning())
            {
                const auto untilRelease = repainter != nullptr ? repainter->getMillisecondsUntilImageRelease() : -1;

                if (untilRelease < 0)
                {
                    waitingToReleaseImage = false;
                    vBlankManager.stopTimer();
                }
                else
                {
                    waitingToReleaseImage = true;
                    vBlankManager.startTimer (untilRelease);
                }
            }

            // What the last paints asked of the server goes out now: the message loop sleeps
            // without flushing the X library's buffer, which the ticks at the refresh rate did
            // (each looks for the paints' completion events, flushing when none is there).
            {
                XWindowSystemUtilities::ScopedXLock xLock;
                X11Symbols::getInstance()->xFlush (XWindowSystem::getInstance()->getDisplay());
            }
        }
        else if (waitingToReleaseImage || ! vBlankManager.isTimerRunning())
        {
            // A paint waits for the server (or one was made meanwhile without a repaint, by
            // performAnyPendingRepaintsNow): ticks at the refresh rate until it is through.
            waitingToReleaseImage = false;
            vBlankManager.stopTimer();
            updateVBlankTimer();
        }
    }
]])

_qz_replace([[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
]] [[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
    bool waitingToReleaseImage = false;   // the timer waits for the back buffer's release only

    struct PaintSoon final : public AsyncUpdater
    {
        explicit PaintSoon (LinuxComponentPeer& p) : peer (p) {}
        void handleAsyncUpdate() override { peer.paintWhatWaits (false); }
        LinuxComponentPeer& peer;
    };
    PaintSoon paintSoon { *this };
]])

# The window's bounds are sent to the server again when its first back buffer is made (against
# the place the server reports for a window it has just created). The framework did so for every
# buffer made after one released, at the first paint 3 s after the last: a window manager answers
# such a request with a ConfigureNotify of its own, which the framework takes for a drag of the
# title bar, and so closes the popup menu that the paint was for (a click on a menu title, or F10,
# after the window was left alone for 3 s). Here only the first buffer sends them.
_qz_replace([[
                    if (wasImageNull)
                    {
]] [[
                    if (wasImageNull && ! madeFirstImage)
                    {
                        madeFirstImage = true;
]])

_qz_replace([[
        uint32 lastTimeImageUsed = 0;
]] [[
        uint32 lastTimeImageUsed = 0;
        bool madeFirstImage = false;
]])

# The framework counts the program as in front once it moves the keyboard focus to one of its
# windows itself, or once the focus event comes. A window manager that focuses the window under the
# pointer has often done so before the program handles the click that follows: the framework then
# finds the window focused, moves nothing, and counts the program as in the background until the
# focus event is handled, after the click's own work. A menu opened by that click, finding its
# program in the background, closes at once. Here a window found focused already counts too.
_qz_replace([[
        if (XWindowSystem::getInstance()->grabFocus (windowH))
            isActiveApplication = true;
]] [[
        if (XWindowSystem::getInstance()->grabFocus (windowH) || isFocused())
            isActiveApplication = true;
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# The application hears of its windows and their input before the framework acts on it: a hook it
# sets is told of every window made for a peer, and another is asked about every event that comes
# to one before the peer handles it (an event it takes goes no further). A third is told of the
# keys held down that the server reports right after each focus-in and pointer entry to a window
# (KeymapNotify, which names no window). A fourth picks the window a key event goes to: the server
# sends a key to the window that has its focus when the key is typed, which may be a dialog that a
# key read before has closed, or one gone already: the framework dropped the events waiting for a
# window it destroys; with the hook set, the keys among them are put back at the head of the queue
# (ahead of any typed since into the window given the focus) for the hook to place, and the
# framework's own window is sent an event, so that data comes and the queue is read. All are null
# unless the application sets them, and then the framework works as before.
_qz_begin_change(juce_gui_basics native/x11/juce_linux_XWindowSystem.cpp)

# A paint of a few pixels (a caret's blink, 2 by 14) goes to the server through the connection,
# not through shared memory: the server answers each paint through shared memory with an event
# that woke the message thread once more, and the bytes of a few thousand pixels cost less.
_qz_replace([[
       #if JUCE_USE_XSHM
        if (isUsingXShm())
            XWindowSystem::getInstance()->addPendingPaintForWindow (window);
       #endif
]] [[
       #if JUCE_USE_XSHM
        constexpr uint64 mostPixelsThroughTheConnection = 4096;
        const auto throughSharedMemory = isUsingXShm() && (uint64) dw * dh > mostPixelsThroughTheConnection;

        if (throughSharedMemory)
            XWindowSystem::getInstance()->addPendingPaintForWindow (window);
       #endif
]])

_qz_replace([[
       #if JUCE_USE_XSHM
        if (isUsingXShm())
            X11Symbols::getInstance()->xShmPutImage (display, (::Drawable) window, gc, xImage.get(), sx, sy, dx, dy, dw, dh, True);
]] [[
       #if JUCE_USE_XSHM
        if (throughSharedMemory)
            X11Symbols::getInstance()->xShmPutImage (display, (::Drawable) window, gc, xImage.get(), sx, sy, dx, dy, dw, dh, True);
]])

_qz_replace([[
//==============================================================================
static int getAllEventsMask (bool ignoresMouseClicks)
]] [[
//==============================================================================
void (*juce_linuxPeerWindowCreated) (ComponentPeer&) = nullptr;
bool (*juce_linuxPeerEventTaken) (ComponentPeer&, XEvent&) = nullptr;
void (*juce_linuxKeymapNotified) (const XKeymapEvent&) = nullptr;
ComponentPeer* (*juce_linuxKeyEventPeer) (ComponentPeer*) = nullptr;

//==============================================================================
static int getAllEventsMask (bool ignoresMouseClicks)
]])

_qz_replace([[
            if (auto* peer = dynamic_cast<LinuxComponentPeer*> (getPeerFor (event.xany.window)))
            {
                XWindowSystem::getInstance()->handleWindowMessage (peer, event);
                return;
            }
]] [[
            auto* peer = dynamic_cast<LinuxComponentPeer*> (getPeerFor (event.xany.window));

            if ((event.xany.type == KeyPressEventType || event.xany.type == KeyRelease) && juce_linuxKeyEventPeer != nullptr)
                peer = dynamic_cast<LinuxComponentPeer*> (juce_linuxKeyEventPeer (peer));

            if (peer != nullptr)
            {
                XWindowSystem::getInstance()->handleWindowMessage (peer, event);
                return;
            }
]])

_qz_replace([[
    XEvent event;
    while (X11Symbols::getInstance()->xCheckWindowEvent (display, windowH,
                                                         getAllEventsMask (peer->getStyleFlags() & ComponentPeer::windowIgnoresMouseClicks),
                                                         &event) == True)
    {}
]] [[
    XEvent event;
    std::vector<XEvent> keys;
    while (X11Symbols::getInstance()->xCheckWindowEvent (display, windowH,
                                                         getAllEventsMask (peer->getStyleFlags() & ComponentPeer::windowIgnoresMouseClicks),
                                                         &event) == True)
    {
        if (juce_linuxKeyEventPeer != nullptr && (event.type == KeyPressEventType || event.type == KeyRelease))
            keys.push_back (event);
    }

    if (! keys.empty())
    {
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            ::XPutBackEvent (display, &*key);

        XEvent wakeUp {};
        wakeUp.xclient.type = ClientMessage;
        wakeUp.xclient.window = juce_messageWindowHandle;
        wakeUp.xclient.format = 32;
        X11Symbols::getInstance()->xSendEvent (display, juce_messageWindowHandle, False, NoEventMask, &wakeUp);
        X11Symbols::getInstance()->xFlush (display);
    }
]])

_qz_replace([[
    xchangeProperty (windowH, atoms.XembedInfo, atoms.XembedInfo, 32, (unsigned char*) info, 2);

    return windowH;
}
]] [[
    xchangeProperty (windowH, atoms.XembedInfo, atoms.XembedInfo, 32, (unsigned char*) info, 2);

    if (juce_linuxPeerWindowCreated != nullptr)
        juce_linuxPeerWindowCreated (*peer);

    return windowH;
}
]])

_qz_replace([[
void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
    switch (event.xany.type)
]] [[
void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
    if (juce_linuxPeerEventTaken != nullptr && juce_linuxPeerEventTaken (*peer, event))
        return;

    switch (event.xany.type)
]])

_qz_replace([[
        auto& keymapEvent = (const XKeymapEvent&) event.xkeymap;
        memcpy (Keys::keyStates, keymapEvent.key_vector, 32);
]] [[
        auto& keymapEvent = (const XKeymapEvent&) event.xkeymap;
        memcpy (Keys::keyStates, keymapEvent.key_vector, 32);

        if (juce_linuxKeymapNotified != nullptr)
            juce_linuxKeymapNotified (keymapEvent);
]])

# A window's user time (_NET_WM_USER_TIME, sent with every activation and focus request) was copied
# as a long from whatever the property held: a value of 8 or 16 bits, or one of another type (of
# which the library hands over no items, in a buffer of one byte), was read past its end, and the
# bytes beyond went to the server as the time. Here only a 32-bit CARDINAL counts; anything else is
# no time, as a missing property is.
_qz_replace([[
    XWindowSystemUtilities::GetXProperty prop (display, windowH, atoms.userTime, 0, 65536, false, XA_CARDINAL);

    if (! prop.success)
        return 0;
]] [[
    XWindowSystemUtilities::GetXProperty prop (display, windowH, atoms.userTime, 0, 65536, false, XA_CARDINAL);

    if (! prop.success || prop.actualType != XA_CARDINAL || prop.actualFormat != 32 || prop.numItems < 1)
        return 0;
]])

# Likewise the frame a window manager announces (_NET_FRAME_EXTENTS, four CARDINALs) was read as
# four longs whatever number of values the property held. Here a frame is read only when all four
# are there. (The application hides this property from the framework, see ContentPlacedWindows;
# this is for every window the framework reads it for.)
_qz_replace([[
        XWindowSystemUtilities::GetXProperty prop (display, windowH, hints, 0, 4, false, XA_CARDINAL);

        if (prop.success && prop.actualFormat == 32)
]] [[
        XWindowSystemUtilities::GetXProperty prop (display, windowH, hints, 0, 4, false, XA_CARDINAL);

        if (prop.success && prop.actualType == XA_CARDINAL && prop.actualFormat == 32 && prop.numItems == 4)
]])

# A pasted text was read as the first 400000 bytes of the property its owner wrote (the framework
# asks for 100000 32-bit units), and what was left of a longer one was dropped: a long paste came
# out cut, with nothing to tell it so. Here the text is read in pieces until none is left, and
# pastes whole, or as nothing when a piece cannot be read or is not of the first one's type.
_qz_replace([[
            XWindowSystemUtilities::GetXProperty prop (display, window, atom, 0L, 100000, false, AnyPropertyType);

            if (prop.success)
            {
                if (prop.actualType == XWindowSystem::getInstance()->getAtoms().utf8String && prop.actualFormat == 8)
                    return String::fromUTF8 ((const char*) prop.data, (int) prop.numItems);

                if (prop.actualType == XA_STRING && prop.actualFormat == 8)
                    return String ((const char*) prop.data, prop.numItems);
            }
]] [[
            MemoryBlock text;
            Atom type = None;

            for (;;)
            {
                XWindowSystemUtilities::GetXProperty prop (display, window, atom, (long) (text.getSize() / 4), 100000, false,
                                                           AnyPropertyType);

                if (! prop.success || prop.actualFormat != 8 || (type != None && prop.actualType != type))
                    return {};

                type = prop.actualType;
                text.append (prop.data, (size_t) prop.numItems);

                if (prop.bytesLeft == 0)
                    break;
            }

            if (type == XWindowSystem::getInstance()->getAtoms().utf8String)
                return String::fromUTF8 ((const char*) text.getData(), (int) text.getSize());

            if (type == XA_STRING)
                return String ((const char*) text.getData(), text.getSize());
]])

# The settings a settings manager publishes (_XSETTINGS_SETTINGS on the owner of _XSETTINGS_S0, a
# selection any client may own where no manager runs) were read from a header of 12 bytes taken
# from any property of at least one byte: a shorter one was read past the end of the library's
# buffer, its serial and count taken from the bytes beyond. The header's serial and count were read
# in this machine's byte order whatever the property's, so the settings of a manager of the other
# order were taken once and no change after. And a setting cut short was taken with empty fields.
# Here every read stays within the property; a setting counts only when it is whole and of a known
# type, and the reading stops at the first that is not (nothing after it can be found); the serial
# is kept only once every setting was read, so that a whole property published after a cut one is
# taken.
_qz_replace([[
    if (prop.success
        && prop.actualType == settingsAtom
        && prop.actualFormat == 8
        && prop.numItems > 0)
    {
        const auto bytes = (size_t) prop.numItems;
        auto* data = prop.data;
        size_t byteNum = 0;

        const auto increment = [&] (size_t amount)
        {
            data    += amount;
            byteNum += amount;
        };

        struct Header
        {
            CARD8 byteOrder;
            CARD8 padding[3];
            CARD32 serial;
            CARD32 nSettings;
        };

        const auto* header = unalignedPointerCast<const Header*> (data);
        const auto headerSerial = (int) header->serial;
        increment (sizeof (Header));

        const auto readCARD16 = [&]() -> CARD16
        {
            if (byteNum + sizeof (CARD16) > bytes)
                return {};

            const auto value = header->byteOrder == MSBFirst ? ByteOrder::bigEndianShort (data)
                                                             : ByteOrder::littleEndianShort (data);
            increment (sizeof (CARD16));
            return value;
        };

        const auto readCARD32 = [&]() -> CARD32
        {
            if (byteNum + sizeof (CARD32) > bytes)
                return {};

            const auto value = header->byteOrder == MSBFirst ? ByteOrder::bigEndianInt (data)
                                                             : ByteOrder::littleEndianInt (data);
            increment (sizeof (CARD32));
            return value;
        };

        const auto readString = [&] (size_t nameLen) -> String
        {
            const auto padded = (nameLen + 3) & (~(size_t) 3);

            if (byteNum + padded > bytes)
                return {};

            auto* ptr = reinterpret_cast<const char*> (data);
            const String result (ptr, nameLen);
            increment (padded);
            return result;
        };

        CARD16 setting = 0;

        while (byteNum < bytes && setting < header->nSettings)
        {
            const auto type = *reinterpret_cast<const char*> (data);
            increment (2);

            const auto name   = readString (readCARD16());
            const auto serial = (int) readCARD32();

            enum { XSettingsTypeInteger, XSettingsTypeString, XSettingsTypeColor };

            const auto parsedSetting = [&]() -> XSetting
            {
                switch (type)
                {
                    case XSettingsTypeInteger:
                        return { name, (int) readCARD32() };

                    case XSettingsTypeString:
                        return { name, readString (readCARD32()) };

                    case XSettingsTypeColor:
                        // Order is important, these should be kept as separate statements!
                        const auto r = (uint8) readCARD16();
                        const auto g = (uint8) readCARD16();
                        const auto b = (uint8) readCARD16();
                        const auto a = (uint8) readCARD16();
                        return { name, Colour { r, g, b, a } };
                }

                return {};
            }();

            if (serial > lastUpdateSerial)
            {
                settings[parsedSetting.name] = parsedSetting;
                listeners.call ([&parsedSetting] (Listener& l) { l.settingChanged (parsedSetting); });
            }

            setting += 1;
        }

        lastUpdateSerial = headerSerial;
    }
}
]] [[
    if (! prop.success || prop.actualType != settingsAtom || prop.actualFormat != 8 || prop.numItems < 1
        || (prop.data[0] != LSBFirst && prop.data[0] != MSBFirst))
        return;

    const auto* const data = prop.data;
    const auto size = (size_t) prop.numItems;
    const auto mostSignificantFirst = data[0] == MSBFirst;
    size_t at = 0;

    const auto skip = [&] (size_t count)
    {
        if (count > size - at)
            return false;

        at += count;
        return true;
    };

    // An unsigned value of the property's byte order, whatever its size.
    const auto read = [&] (auto& value)
    {
        constexpr auto count = sizeof (value);

        if (count > size - at)
            return false;

        uint32 assembled = 0;

        for (size_t i = 0; i < count; ++i)
            assembled = (assembled << 8) | data[at + (mostSignificantFirst ? i : count - 1 - i)];

        value = (std::remove_reference_t<decltype (value)>) assembled;
        at += count;
        return true;
    };

    // Padded to four bytes.
    const auto readString = [&] (size_t length, String& text)
    {
        const auto padded = (length + 3) & ~(size_t) 3;

        if (padded > size - at)
            return false;

        text = String (reinterpret_cast<const char*> (data + at), length);
        at += padded;
        return true;
    };

    // A value of the setting's type; false when it is cut short or of a type this does not know.
    const auto readValue = [&] (CARD8 type, const String& name, XSetting& setting)
    {
        enum { XSettingsTypeInteger, XSettingsTypeString, XSettingsTypeColor };

        switch (type)
        {
            case XSettingsTypeInteger:
            {
                CARD32 value = 0;

                if (! read (value))
                    return false;

                setting = { name, (int) value };
                return true;
            }

            case XSettingsTypeString:
            {
                CARD32 length = 0;
                String value;

                if (! (read (length) && readString (length, value)))
                    return false;

                setting = { name, value };
                return true;
            }

            case XSettingsTypeColor:
            {
                CARD16 r = 0, g = 0, b = 0, a = 0;

                if (! (read (r) && read (g) && read (b) && read (a)))
                    return false;

                setting = { name, Colour ((uint8) r, (uint8) g, (uint8) b, (uint8) a) };
                return true;
            }

            default:
                return false;
        }
    };

    // The byte order (read above) and three unused bytes, the serial, the number of settings.
    CARD32 serial = 0, count = 0;

    if (! (skip (4) && read (serial) && read (count)))
        return;

    for (CARD32 i = 0; i < count; ++i)
    {
        CARD8 type = 0;
        CARD16 nameLength = 0;
        CARD32 changedAt = 0;
        String name;
        XSetting setting;

        if (! (read (type) && skip (1) && read (nameLength) && readString (nameLength, name) && read (changedAt)
               && readValue (type, name, setting)))
            return;

        if ((int) changedAt > lastUpdateSerial)
        {
            settings[name] = setting;
            listeners.call ([&setting] (Listener& l) { l.settingChanged (setting); });
        }
    }

    lastUpdateSerial = (int) serial;
}
]])

# A window's focus events are judged by where the server's focus is when they are read, not when
# they were sent: a window left and given the focus again before the program reads the loss keeps
# its mark of being focused, and the gain that follows then changed nothing, so the program's focus
# stayed in the window it had gone to (the keys the server sent to this one acted there). A gain
# read while the program's focus is in another window gives it to this one, as a first gain does;
# a menu or pop-up over it may hold the program's focus while the server's stays here.
_qz_replace([[
    if (isFocused ((::Window) peer->getNativeHandle()) && ! peer->focused)
    {
        peer->focused = true;
        peer->handleFocusGain();
    }
]] [[
    const auto focusIsInAnotherWindow = [peer]
    {
        auto* focused = Component::getCurrentlyFocusedComponent();
        if (focused == nullptr)
            return true;
        if (focused == &peer->getComponent() || peer->getComponent().isParentOf (focused))
            return false;
        auto* other = focused->getPeer();
        return other != nullptr && (other->getStyleFlags() & ComponentPeer::windowIsTemporary) == 0;
    };

    if (isFocused ((::Window) peer->getNativeHandle()) && (! peer->focused || focusIsInAnotherWindow()))
    {
        peer->focused = true;
        peer->handleFocusGain();
    }
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# What another program drops on a window (a file list, a text) is read from the property its owner
# writes, in pieces. The framework took each piece's values as bytes whatever their size: a list
# written as 32-bit values (or an incremental transfer's announcement, which is one) came out with
# the library's padding between every four bytes, and a drop of files named from those bytes was
# delivered. A piece that could not be read ended the reading with what had come. Here only 8-bit
# data is a drop's content; anything else, or a piece that cannot be read, leaves it empty, and
# nothing is dropped.
_qz_begin_change(juce_gui_basics native/x11/juce_linux_X11_DragAndDrop.cpp)

_qz_replace([[
                    if (! prop.success)
                        break;

                    dropData.append (prop.data, (size_t) (prop.actualFormat / 8) * prop.numItems);
]] [[
                    if (! prop.success || prop.actualFormat != 8)
                    {
                        dropData.reset();
                        break;
                    }

                    dropData.append (prop.data, (size_t) prop.numItems);
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# The timer thread wakes at least every 100 ms, with no timer due, to keep the approximate
# millisecond counter fresh. Here it sleeps until the first timer is due (a new or restarted timer
# wakes it, as before); the counter is brought up to date by every exact reading, at the latest
# when the thread wakes for the next timer.
# The framework charges the countdowns with the time since the thread's last pass, so a timer
# added or restarted while the thread slept was charged with the time slept before its start: up
# to 100 ms with the capped sleep, its whole interval with the sleep until the next timer. Here the
# countdowns are brought up to date under the lock whenever a timer is added or restarted, before
# its own countdown is set, so each timer is charged only with the time since its start.
_qz_begin_change(juce_events timers/juce_Timer.cpp)

_qz_replace([[
        auto lastTime = Time::getMillisecondCounter();
        ReferenceCountedObjectPtr<CallTimersMessage> messageToSend (new CallTimersMessage());

        while (! threadShouldExit())
        {
            auto now = Time::getMillisecondCounter();
            auto elapsed = (int) (now >= lastTime ? (now - lastTime)
                                                  : (std::numeric_limits<uint32>::max() - (lastTime - now)));
            lastTime = now;

            auto timeUntilFirstTimer = getTimeUntilFirstTimer (elapsed);
]] [[
        ReferenceCountedObjectPtr<CallTimersMessage> messageToSend (new CallTimersMessage());

        while (! threadShouldExit())
        {
            auto timeUntilFirstTimer = getTimeUntilFirstTimer();
]])

_qz_replace([[
            wait (jlimit (1, 100, timeUntilFirstTimer));
]] [[
            wait (jmax (1, timeUntilFirstTimer));
]])

_qz_replace([[
    std::vector<TimerCountdown> timers;
]] [[
    std::vector<TimerCountdown> timers;
    uint32 countdownsUpdatedAt = Time::getMillisecondCounter();   // guarded by the lock
]])

_qz_replace([[
        auto pos = timers.size();

        timers.push_back ({ t, t->timerPeriodMs });
]] [[
        countDownElapsedTime();
        auto pos = timers.size();

        timers.push_back ({ t, t->timerPeriodMs });
]])

_qz_replace([[
        auto lastCountdown = timers[pos].countdownMs;
]] [[
        countDownElapsedTime();
        auto lastCountdown = timers[pos].countdownMs;
]])

_qz_replace([[
    int getTimeUntilFirstTimer (int numMillisecsElapsed)
    {
        const LockType::ScopedLockType sl (lock);

        if (timers.empty())
            return 1000;

        for (auto& t : timers)
            t.countdownMs -= numMillisecsElapsed;

        return timers.front().countdownMs;
    }
]] [[
    int getTimeUntilFirstTimer()
    {
        const LockType::ScopedLockType sl (lock);

        countDownElapsedTime();

        if (timers.empty())
            return 1000;

        return timers.front().countdownMs;
    }

    // Charges every countdown with the time since the last charge. Called with the lock held, by
    // the thread on each pass and before a timer's countdown is set, which then counts from now.
    void countDownElapsedTime()
    {
        auto now = Time::getMillisecondCounter();
        auto elapsed = (int) (now - countdownsUpdatedAt);   // unsigned: right across the counter's wrap
        countdownsUpdatedAt = now;

        for (auto& t : timers)
            t.countdownMs -= elapsed;
    }
]])

# Each timer called cost the thread up to two sleeps more than the two it needs (until it is due,
# until the call has come back). With a timer due it first asks whether a call asked for before
# has come back meanwhile (after a message lost or late it asks again): a wait on the event with
# no time to wait, which still slept in the kernel. And the event wakes it while the message
# thread still holds the event's lock, and the lock of the timers, on which it then slept again.
# Here the question takes the event's state without waiting, and the thread is woken once both
# locks are free.
_qz_replace([[
namespace juce
{

class Timer::TimerThread  : private Thread,
]] [[
namespace juce
{

// Tells the timer thread that the timers it asked the message thread to call have been called.
// Unlike a WaitableEvent it wakes the thread once its lock is free, and can be asked without a wait.
class TimerCallsReturned
{
public:
    // Waits up to that time for a signal and takes it; false when none came.
    bool wait (int timeOutMilliseconds)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (! condition.wait_for (lock, std::chrono::milliseconds (timeOutMilliseconds), [this] { return signalled; }))
            return false;
        signalled = false;
        return true;
    }

    // Takes a signal that has come; false, at once, when none has.
    bool take()
    {
        std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (signalled, false);
    }

    void signal()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            signalled = true;
        }
        condition.notify_one();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool signalled = false;
};

class Timer::TimerThread  : private Thread,
]])

_qz_replace([[
                if (callbackArrived.wait (0))
]] [[
                if (callbackArrived.take())
]])

_qz_replace([[
    void callTimers()
    {
        auto timeout = Time::getMillisecondCounter() + 100;
]] [[
    void callTimers()
    {
        callDueTimers();
        callbackArrived.signal();
    }

    void callDueTimers()
    {
        auto timeout = Time::getMillisecondCounter() + 100;
]])

_qz_replace([[
            if (Time::getMillisecondCounter() > timeout)
                break;
        }

        callbackArrived.signal();
    }
]] [[
            if (Time::getMillisecondCounter() > timeout)
                break;
        }
    }
]])

_qz_replace([[
    WaitableEvent callbackArrived;
]] [[
    TimerCallsReturned callbackArrived;
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# While any global mouse listener is registered (a tooltip window, every text editor, an open menu)
# the desktop looks at the pointer 10 times a second, 50 times while it moves, and once more for
# each mouse event, to send the listeners moves the window system would not. On X every move over
# a window of the program comes as an event, and a move or a drag over a window that a modal
# component blocks reaches the listeners through sendMouseMove from that event (so the menu bar
# still follows the pointer while its menu is open; for drags see the change of juce_Component.cpp
# below). Here the desktop sends them only what those events bring: its timer never starts.
_qz_begin_change(juce_gui_basics desktop/juce_Desktop.cpp)

_qz_replace([[
void Desktop::resetTimer()
{
    if (mouseListeners.size() == 0)
        stopTimer();
    else
        startTimer (100);

    lastFakeMouseMove = getMousePositionFloat();
}
]] [[
void Desktop::resetTimer()
{
    stopTimer();
}
]])

_qz_replace([[
    if (! mouseListeners.isEmpty())
    {
        startTimer (20);

        lastFakeMouseMove = getMousePositionFloat();
]] [[
    if (! mouseListeners.isEmpty())
    {
        lastFakeMouseMove = getMousePositionFloat();
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# A component blocked by a modal one passes its moves on to the global mouse listeners, but not its
# drags: the desktop's timer told them where a dragging pointer was, and it no longer runs. A press
# on the menu bar opens a menu, which blocks the bar, and the window that took the press gets every
# move until the button is let go: the bar, listening globally, heard nothing of a drag along it
# and kept the first menu open. Here a blocked drag reaches the listeners as a blocked move does,
# as a drag where the pointer is (the open menu hears it too, as on its own timer).
_qz_begin_change(juce_gui_basics components/juce_Component.cpp)

_qz_replace([[
        Desktop::getInstance().getMouseListeners().callChecked (checker, [&] (MouseListener& l) { l.mouseDrag (checker.eventWithNearestParent()); });
        MouseListenerList::sendMouseEvent (checker, &MouseListener::mouseDrag);
    }
}
]] [[
        Desktop::getInstance().getMouseListeners().callChecked (checker, [&] (MouseListener& l) { l.mouseDrag (checker.eventWithNearestParent()); });
        MouseListenerList::sendMouseEvent (checker, &MouseListener::mouseDrag);
    }
    else
    {
        Desktop::getInstance().sendMouseMove();
    }
}
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# A modal loop (every dialog, the transfer window, the framework's file chooser) ran the message
# loop in turns of 20 ms, and each turn, finding nothing to dispatch, slept 1 ms and looked again:
# some 800 wake-ups a second while a dialog waits for the user. Here the message loop run for a
# time waits for the next event (the message queue, the X connection) until that time is up, and
# the modal loop waits for the next event as the application's own loop does, for as long as it
# takes: whatever ends a modal component (a key, a click, a timer, another thread's message, a
# quit) comes as an event and is dispatched by that wait. The loop still ends at a quit, as before.
# A hook is told as the message loop (either) goes to wait (with a time to wait; a look at what has
# come already is none): a key whose handling ends a modal loop ends it with no wait between. It is
# null unless set, and then nothing changes.
_qz_begin_change(juce_events native/juce_linux_Messaging.cpp)

_qz_replace([[
            if (returnIfNoPendingMessages)
                return false;

            runLoop->sleepUntilNextEvent (2000);
]] [[
            if (returnIfNoPendingMessages)
                return false;

            if (juce_messageLoopWaits != nullptr)
                juce_messageLoopWaits();

            runLoop->sleepUntilNextEvent (2000);
]])

_qz_replace([[
//==============================================================================
void LinuxEventLoop::registerFdCallback (int fd, std::function<void (int)> readCallback, short eventMask)
]] [[
// Waits until one of the run loop's files has something to read, at most 'timeoutMs'.
void sleepUntilNextMessageOnSystemQueue (int timeoutMs)
{
    if (timeoutMs > 0 && juce_messageLoopWaits != nullptr)
        juce_messageLoopWaits();

    if (auto* runLoop = InternalRunLoop::getInstanceWithoutCreating())
        runLoop->sleepUntilNextEvent (timeoutMs);
}

//==============================================================================
void LinuxEventLoop::registerFdCallback (int fd, std::function<void (int)> readCallback, short eventMask)
]])

_qz_end_change()

_qz_begin_change(juce_events messages/juce_MessageManager.cpp)

_qz_replace([[
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
]] [[
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
void sleepUntilNextMessageOnSystemQueue (int timeoutMs);
void (*juce_messageLoopWaits)() = nullptr;
]])

_qz_replace([[
    auto endTime = Time::currentTimeMillis() + millisecondsToRunFor;

    while (quitMessageReceived.get() == 0)
    {
        JUCE_TRY
        {
            if (! dispatchNextMessageOnSystemQueue (millisecondsToRunFor >= 0))
                Thread::sleep (1);
        }
]] [[
    auto endTime = Time::currentTimeMillis() + millisecondsToRunFor;

    while (quitMessageReceived.get() == 0)
    {
        JUCE_TRY
        {
            if (! dispatchNextMessageOnSystemQueue (millisecondsToRunFor >= 0))
                sleepUntilNextMessageOnSystemQueue ((int) jmax ((int64) 0, endTime - Time::currentTimeMillis()));
        }
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# The modal loop waits for its next event as the application's own loop does (the message loop's
# change above), instead of running the message loop in 20 ms turns.
# And the application hears at once that a component has left its modal state. The modal loop
# returns only once the event that ended it has been handled, with whatever that event's handling
# dispatched meanwhile, a key typed into the window the dialog gave the focus back to among them;
# the code that showed the dialog has not returned then. A hook the application sets is told of
# each such end, and whether the component was a window when it became modal; it is null unless
# the application sets it, and then the framework works as before.
_qz_begin_change(juce_gui_basics components/juce_ModalComponentManager.cpp)

_qz_replace([[
namespace juce
{

struct ModalComponentManager::ModalItem  : public ComponentMovementWatcher
{
]] [[
namespace juce
{

#if JUCE_MODAL_LOOPS_PERMITTED
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
#endif

void (*juce_modalComponentEnded) (Component&, bool isWindow) = nullptr;

struct ModalComponentManager::ModalItem  : public ComponentMovementWatcher
{
]])

# Whether the component is a window is read as it enters the modal state: once it is being deleted
# (the modal state also ends from its destructor) it is a plain Component whatever it was.
_qz_replace([[
          component (comp), autoDelete (shouldAutoDelete)
    {
        jassert (comp != nullptr);
    }
]] [[
          component (comp), autoDelete (shouldAutoDelete),
          isWindow (dynamic_cast<TopLevelWindow*> (comp) != nullptr)
    {
        jassert (comp != nullptr);
    }
]])

_qz_replace([[
    bool isActive = true, autoDelete;

    JUCE_DECLARE_NON_COPYABLE (ModalItem)
]] [[
    bool isActive = true, autoDelete;
    const bool isWindow;

    JUCE_DECLARE_NON_COPYABLE (ModalItem)
]])

_qz_replace([[
            while (! finished)
            {
                if  (! MessageManager::getInstance()->runDispatchLoopUntil (20))
                    break;
            }
]] [[
            while (! finished)
            {
                // What has come already; false once a quit has come, which ends the loop.
                if  (! MessageManager::getInstance()->runDispatchLoopUntil (0))
                    break;

                // Then the next event, waited for as long as it takes.
                if (! finished)
                {
                    JUCE_TRY
                    {
                        dispatchNextMessageOnSystemQueue (false);
                    }
                    JUCE_CATCH_EXCEPTION
                }
            }
]])

_qz_replace([[
            isActive = false;

            if (auto* mcm = ModalComponentManager::getInstanceWithoutCreating())
                mcm->triggerAsyncUpdate();
]] [[
            isActive = false;

            if (auto* mcm = ModalComponentManager::getInstanceWithoutCreating())
                mcm->triggerAsyncUpdate();

            if (juce_modalComponentEnded != nullptr)
                juce_modalComponentEnded (*component, isWindow);
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# An open menu looks at the pointer 20 times a second, each look two questions to the X server (the
# pointer's place, its buttons) and often a third (the focus), besides the timer thread's own
# turns: some 150 wake-ups a second while the menu only waits. Every move, press and release over
# the program's windows comes to the menu as an event at once (and restarts the 20 Hz looks); the
# clock is only for what no event brings: the focus going to another program, a button pressed
# outside the program's windows, the pointer resting on a scroll zone or an item with a submenu.
# Here, once the pointer has rested half a second with no button down and not on a scroll zone, the
# menu looks 4 times a second, and at 20 Hz again as soon as the pointer moves.
_qz_begin_change(juce_gui_basics menus/juce_PopupMenu.cpp)

_qz_replace([[
        if (window.windowIsStillValid())
            handleMousePosition (source.getScreenPosition().roundToInt());
    }
]] [[
        if (window.windowIsStillValid())
        {
            const auto position = source.getScreenPosition().roundToInt();
            setPaceFor (position);
            handleMousePosition (position);
        }
    }

    // 20 Hz while anything changes, 4 Hz once the pointer has rested a while.
    void setPaceFor (Point<int> position)
    {
        constexpr int movingInterval = 50, restingInterval = 250, restMs = 500;
        const auto now = Time::getMillisecondCounter();

        if (position != restingPosition || isDown || overScrollZone)
        {
            restingPosition = position;
            restingSince = now;

            if (getTimerInterval() != movingInterval)
                startTimer (movingInterval);
        }
        else if (now - restingSince > (uint32) restMs && getTimerInterval() != restingInterval)
        {
            startTimer (restingInterval);
        }
    }
]])

_qz_replace([[
    Point<int> lastMousePos;
    double scrollAcceleration = 0;
    uint32 lastScrollTime, lastMouseMoveTime = 0;
    bool isDown = false;
]] [[
    Point<int> lastMousePos;
    double scrollAcceleration = 0;
    uint32 lastScrollTime, lastMouseMoveTime = 0;
    bool isDown = false;
    Point<int> restingPosition;
    uint32 restingSince = 0;
    bool overScrollZone = false;
]])

_qz_replace([[
        const bool overScrollArea = scrollIfNecessary (localMousePos, timeNow);
]] [[
        const bool overScrollArea = scrollIfNecessary (localMousePos, timeNow);
        overScrollZone = overScrollArea;
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# A button flashes when its command is invoked from elsewhere (a key, a menu), and a timer of 10 Hz
# runs until the button has painted that flash while enabled. The command that opens a dialog (a
# transfer, the write question) disables the button at once, as every command is while a dialog is
# open: it never paints enabled, and the timer ran for as long as the dialog stayed open. Here a
# button that is disabled drops the release it waited for, as one that is hidden does (it draws
# itself released anyway), and the timer stops at its next turn.
_qz_begin_change(juce_gui_basics buttons/juce_Button.cpp)

_qz_replace([[
void Button::enablementChanged()
{
    updateState();
]] [[
void Button::enablementChanged()
{
    if (! isEnabled())
        needsToRelease = false;

    updateState();
]])

# A key that presses a button clicks it only once the events already read have been handled
# (triggerClick posts the click), so keys typed after it and read with it act first: in a dialog
# that the key closes, before it has closed. A mouse click acts at once. This function clicks as
# triggerClick's message does, at once, for the application's dialog keys.
_qz_replace([[
void Button::triggerClick()
{
    postCommandMessage (clickMessageId);
}
]] [[
void Button::triggerClick()
{
    postCommandMessage (clickMessageId);
}

void juce_clickButtonNow (Button& button)
{
    static_cast<Component&> (button).handleCommandMessage (clickMessageId);
}
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# The framework's file chooser pressed OK for a Return in its file-name field (or a double click on
# a file) by triggerClick too: keys typed with that Return were handled while the chooser was still
# open. Here it clicks at once.
_qz_begin_change(juce_gui_basics filebrowser/juce_FileChooserDialogBox.cpp)

_qz_replace([[
void FileChooserDialogBox::fileDoubleClicked (const File&)
{
    selectionChanged();
    content->okButton.triggerClick();
}
]] [[
void juce_clickButtonNow (Button&);

void FileChooserDialogBox::fileDoubleClicked (const File&)
{
    selectionChanged();
    juce_clickButtonNow (content->okButton);
}
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# A text field's caret blinks for as long as the field has the focus: some 20 wake-ups a blink (its
# timer, the window's repaint, the server's answer), 2.6 blinks a second, in a dialog the user has
# left open too. Here, as on the desktops, it blinks for 10 s after it was last placed (a key, a
# click, the focus coming to its field all place it), then stays shown until it is placed again;
# whether it shows still follows its field's focus, which places it each time it comes and goes.
# The header is left as it is: the time it was placed is kept beside it, by caret.
_qz_begin_change(juce_gui_basics keyboard/juce_CaretComponent.cpp)

_qz_replace([[
CaretComponent::~CaretComponent()
{
}
]] [[
namespace
{
    constexpr uint32 caretBlinksForMs = 10000;

    std::unordered_map<const CaretComponent*, uint32>& caretsPlacedAt()
    {
        static std::unordered_map<const CaretComponent*, uint32> placedAt;   // message thread only
        return placedAt;
    }
}

CaretComponent::~CaretComponent()
{
    caretsPlacedAt().erase (this);
}
]])

_qz_replace([[
void CaretComponent::timerCallback()
{
    setVisible (shouldBeShown() && ! isVisible());
}

void CaretComponent::setCaretPosition (const Rectangle<int>& characterArea)
{
    startTimer (380);
]] [[
void CaretComponent::timerCallback()
{
    if (Time::getMillisecondCounter() - caretsPlacedAt()[this] >= caretBlinksForMs)
    {
        stopTimer();
        setVisible (shouldBeShown());
        return;
    }

    setVisible (shouldBeShown() && ! isVisible());
}

void CaretComponent::setCaretPosition (const Rectangle<int>& characterArea)
{
    caretsPlacedAt()[this] = Time::getMillisecondCounter();
    startTimer (380);
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# The file chooser's folder list reads its folder on a thread of its own, and once it has read it
# asked to be called again every 500 ms for nothing (nothing reads the folder again but a refresh,
# which hands the list to the thread anew), and the thread, with no one to call, woke every 500 ms
# too: some 4 wake-ups a second for as long as a chooser was open. Here a list that has read its
# folder leaves the thread, and a thread with no one to call sleeps until one is handed to it.
_qz_begin_change(juce_gui_basics filebrowser/juce_DirectoryContentsList.cpp)

_qz_replace([[
            if (hasChanged)
                changed();

            return 500;
]] [[
            if (hasChanged)
                changed();

            return -1;
]])

_qz_end_change()

_qz_begin_change(juce_core threads/juce_TimeSliceThread.cpp)

_qz_replace([[
        int timeToWait = 500;
]] [[
        int timeToWait = -1;   // no one to call: until one is added (which notifies)
]])

_qz_replace([[
        if (timeToWait > 0)
            wait (timeToWait);
]] [[
        if (timeToWait != 0)
            wait (timeToWait);
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# A text field has a timer of its own (beside its caret's) that closes an edit into an undo step
# after a pause and notes the focus; once the caret had moved it ran every 350 ms for as long as
# the field kept the focus, some 8 wake-ups a second in a file chooser with a name typed. Here it
# stops once the step is closed with the focus noted; an edit or a click starts it again.
_qz_begin_change(juce_gui_basics widgets/juce_TextEditor.cpp)

_qz_replace([[
    if (now > lastTransactionTime + 200)
        newTransaction();
}
]] [[
    if (now > lastTransactionTime + 200)
    {
        newTransaction();

        if (wasFocused || ! hasKeyboardFocus (false))
            textHolder->stopTimer();
    }
}
]])

_qz_end_change()
