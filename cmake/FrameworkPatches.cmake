# Two of the framework's modules are compiled from copies in the build folder, with a few files
# changed, so that a program with nothing to do sleeps: its Linux windows, its timer thread and its
# desktop otherwise wake it many times a second whatever happens. Each change is checked against
# the file it was made for; another version of the framework stops the configuration.

set(_qz_copies "${CMAKE_BINARY_DIR}/framework")
set(_qz_changes_file "${CMAKE_CURRENT_LIST_FILE}")

# Starts the change of one file of a module, whose text goes to _qz_text. The first change of a
# module copies it but every file changed here (each named by a line that starts with
# _qz_begin_change): copied again, a changed file would have the framework's text until its change
# is written anew, and the module would compile again at each configuration.
macro(_qz_begin_change module file)
    set(_qz_module "${module}")
    set(_qz_file "${file}")
    if(NOT DEFINED _qz_changed_in_${module})
        file(STRINGS "${_qz_changes_file}" _qz_lines REGEX "^_qz_begin_change\\(${module} ")
        set(_qz_changed_in_${module} "")
        set(_qz_excluded "")
        foreach(_qz_line IN LISTS _qz_lines)
            string(REGEX REPLACE "^_qz_begin_change\\(${module} ([^)]+)\\).*" "\\1" _qz_changed "${_qz_line}")
            list(APPEND _qz_changed_in_${module} "${_qz_changed}")
            list(APPEND _qz_excluded REGEX "/${module}/${_qz_changed}$" EXCLUDE)
        endforeach()
        file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${_qz_copies}" ${_qz_excluded})
    endif()
    if(NOT "${file}" IN_LIST _qz_changed_in_${module})
        message(FATAL_ERROR "_qz_begin_change(${module} ${file}) must start a line of ${_qz_changes_file}")
    endif()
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

    if(NOT _qz_redirected_${_qz_module})
        set(_qz_redirected_${_qz_module} TRUE)
        _qz_compile_the_copy()
    endif()
endmacro()

macro(_qz_compile_the_copy)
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
endmacro()

#---------------------------------------------------------------------------------------------------
# A Linux window repaints from a timer at the screen's refresh rate (100 Hz where the screen names
# none) that runs for as long as the window exists, with nothing to paint too. Here that timer
# stops once the window has nothing left to do (no region waiting, no paint the server has still
# to confirm, the back buffer released after its 3 s) and starts again with the next repaint,
# which every Expose, resize and component repaint asks for. Refresh-rate listeners keep it
# running; nothing in this program has one.
_qz_begin_change(juce_gui_basics native/juce_linux_Windowing.cpp)

_qz_replace([[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]] [[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        if (! vBlankManager.isTimerRunning())
            updateVBlankTimer();
    }
]])

_qz_replace([[
        void repaint (Rectangle<int> area)
        {
]] [[
        bool hasNothingToDo() const
        {
            return regionsNeedingRepaint.isEmpty() && image.isNull()
                && XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) == 0;
        }

        void repaint (Rectangle<int> area)
        {
]])

_qz_replace([[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }
]] [[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        if (vBlankListeners.isEmpty() && (repainter == nullptr || repainter->hasNothingToDo()))
            vBlankManager.stopTimer();
    }
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# The timer thread wakes at least every 100 ms, with no timer due, to keep the approximate
# millisecond counter fresh. Here it sleeps until the first timer is due (a new or restarted timer
# wakes it, as before); the counter is brought up to date by every exact reading, at the latest
# when the thread wakes for the next timer.
_qz_begin_change(juce_events timers/juce_Timer.cpp)

_qz_replace([[
            wait (jlimit (1, 100, timeUntilFirstTimer));
]] [[
            wait (jmax (1, timeUntilFirstTimer));
]])

_qz_end_change()

#---------------------------------------------------------------------------------------------------
# While any global mouse listener is registered (a tooltip window, every text editor, an open menu)
# the desktop looks at the pointer 10 times a second, 50 times while it moves, and once more for
# each mouse event, to send the listeners moves the window system would not. On X every move over
# a window of the program comes as an event, and a move over a window that a modal component
# blocks reaches the listeners through sendMouseMove from that event (so the menu bar still
# follows the pointer while its menu is open). Here the desktop sends them only what those events
# bring: its timer never starts.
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
