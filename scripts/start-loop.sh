#!/usr/bin/env bash
# Starts and quits the program again and again as a user does, to catch a rare crash at a start or
# a quit: each start on a private Xvfb display, with or without a window manager, at a stored place
# and height, the preset window shown at every other start, quit in turn by Ctrl+Q, by the window's
# close button (WM_DELETE_WINDOW where no window manager draws one) and by SIGTERM, now and then
# before its window is shown. Stops at the first crash (an end by a signal it was not sent, a
# sanitizer's report, an exit code other than 0), a start whose window never showed (unless the
# loop quit it before its window) or a quit that does not end the program, and prints how many
# starts ran, the loads seen (/proc/loadavg) and where the evidence is.
#
# Usage: scripts/start-loop.sh [runs]   (default 1000)
#   QZ_BUILD=<build folder>   the program's build folder (default build; build-asan for the sanitizer)
#   QZ_APP=<executable>       the program itself, instead of <build>/qzRezudadid
#   QZ_LOOP_DIR=<folder>      where each run keeps its evidence (default <build>/start-loop)
#   QZ_LOOP_MANAGERS="none openbox fluxbox icewm twm"   the window managers taken in turn
# Each start's standard error is kept in <folder>/starts/<n>.err; a core is written into
# <folder>/cwd (the machine's core pattern permitting) and read by gdb into <folder>/backtrace.txt.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

runs=${1:-1000}
build=${QZ_BUILD:-build}
app=${QZ_APP:-$root/$build/qzRezudadid}
out=${QZ_LOOP_DIR:-$root/$build/start-loop}
managers=(${QZ_LOOP_MANAGERS:-none openbox fluxbox icewm twm})

if [ ! -x "$app" ]; then
    echo "No program at $app: build it first (scripts/setup.sh --target qzRezudadid $build)" >&2
    exit 2
fi

packages=(xvfb xdotool x11-utils gdb openbox fluxbox icewm twm python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

rm -rf "$out"
mkdir -p "$out/starts" "$out/cwd"
# A copy, so that a build meanwhile does not take the program away between two starts.
cp "$app" "$out/program" || exit 2
app="$out/program"
home="$out/home"
ulimit -c unlimited 2>/dev/null || true

# The sanitizer's report and exit code stand for a crash; its leak check uses the suite's list.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

screens=(1600x1200 1280x1024 1920x1080 1024x768)
places=("526 265" "-1 -1" "0 0" "100 40" "1200 900" "660 0" "526 265" "30 700")
heights=(620 800 1100 1400 700)
quits=(ctrlq close sigterm)
blockSize=20   # starts on one display before the next screen and window manager

xvfb=0; wm=0; display=""; manager=none
loads=()
ran=0

stopDisplay()
{
    [ "$wm" -ne 0 ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ "$xvfb" -ne 0 ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    wm=0; xvfb=0
}

cleanup()
{
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    stopDisplay
}
trap cleanup EXIT
trap 'echo "interrupted"; summary; exit 130' INT TERM

startDisplay()
{
    local screen=$1
    stopDisplay
    rm -rf "$home"
    mkdir -p "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    local fifo="$out/displayfd"
    rm -f "$fifo"; mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$fifo" >"$out/Xvfb.log" 2>&1 &
    xvfb=$!
    local number
    read -r -t 30 number <"$fifo" || { echo "Xvfb did not start"; return 1; }
    rm -f "$fifo"
    display=":$number"
    if [ "$manager" != none ]; then
        local command=("$manager")
        [ "$manager" = openbox ] && command+=(--sm-disable)
        if [ "$manager" = fluxbox ]; then
            mkdir -p "$home/.fluxbox"; echo "background: none" >"$home/.fluxbox/overlay"
        fi
        DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
            "${command[@]}" >"$out/$manager.log" 2>&1 &
        wm=$!
        # Managing once it redirects the root's children (twm announces nothing else).
        for _ in $(seq 300); do
            if DISPLAY=$display xprop -root 2>/dev/null | grep -q "_NET_SUPPORTING_WM_CHECK\|^_MOTIF_WM_INFO" \
               || { [ "$manager" = twm ] && sleep 1; }; then
                break
            fi
            sleep 0.1
        done
    fi
}

writePreferences()
{
    local x=$1 y=$2 height=$3 preset=$4 scan=$5 receive=$6
    local folder="$home/config/VELK parvoline qz Raruv Rezudadid"
    mkdir -p "$folder"
    cat >"$folder/PreferencesData.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>

<PreferencesData>
  <MidiPortAutoScan Value="$scan"/>
  <AutoReceive Value="$receive"/>
  <ShowPresetWindow Value="$preset"/>
  <MainWindowPositionX Value="$x"/>
  <MainWindowPositionY Value="$y"/>
  <MainWindowWidth Value="940"/>
  <MainWindowHeight Value="$height"/>
</PreferencesData>
EOF
}

# The program's main window (its largest shown one), if any.
mainWindow()
{
    local best="" bestArea=0 w geometry width height
    for w in $(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        geometry=$(DISPLAY=$display xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
        width=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
        if [ $((width * height)) -gt "$bestArea" ]; then best=$w; bestArea=$((width * height)); fi
    done
    echo "$best"
}

# Asks the window to close as a window manager's close button does.
deleteWindow()
{
    DISPLAY=$display python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_char * 96)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
w = int(sys.argv[1])
e = ClientMessage()
e.type = 33
e.window = w
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.format = 32
e.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, w, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
EOF
}

# Clicks the close button of the frame the window manager drew around the window: the frame's
# top-right corner, half its title bar down. Without a frame (or one without the button, twm's),
# the window manager's message instead.
clickCloseButton()
{
    local window=$1
    local extents frame top right fx fy fw
    extents=$(DISPLAY=$display xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    if [ "$manager" = none ] || [ "$manager" = twm ] || [ -z "$extents" ]; then
        deleteWindow "$window"
        return
    fi
    IFS=', ' read -r _ right top _ <<<"$extents"
    frame=$(DISPLAY=$display xwininfo -id "$window" 2>/dev/null)
    fx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$frame")
    fy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$frame")
    fw=$(sed -n 's/.*Width: *//p' <<<"$frame")
    local bx=$((fx + fw + right - 12)) by=$((fy - top / 2))
    DISPLAY=$display xdotool mousemove "$bx" "$by"
    # Another window may lie over the button (the preset window, centred on the screen, does over
    # a main window placed low): a user brings the main window to the front first.
    if ! DISPLAY=$display xdotool getmouselocation 2>/dev/null | grep -q "window:$window\$"; then
        echo "loop: the close button is covered; the main window is brought to the front" >>"$err"
        DISPLAY=$display xdotool windowactivate --sync "$window" 2>/dev/null
        DISPLAY=$display xdotool mousemove "$bx" "$by"
    fi
    DISPLAY=$display xdotool click 1
}

typeCtrlQ()
{
    local window=$1
    if [ "$manager" = none ] || [ "$manager" = twm ]; then
        DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null
    else
        DISPLAY=$display xdotool windowactivate --sync "$window" 2>/dev/null
    fi
    DISPLAY=$display xdotool key ctrl+q
}

summary()
{
    local lows highs
    if [ ${#loads[@]} -gt 0 ]; then
        lows=$(printf '%s\n' "${loads[@]}" | sort -g | head -1)
        highs=$(printf '%s\n' "${loads[@]}" | sort -g | tail -1)
        echo "starts run: $ran; load (1-minute average) from $lows to $highs"
    else
        echo "starts run: $ran"
    fi
    echo "evidence: $out"
}

# Why a start counts as a crash; nothing when it ended as it should.
verdict()
{
    local status=$1 sent=$2 err=$3
    if grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:\|WARNING: ThreadSanitizer\|fatal signal" "$err"; then
        echo "a crash or sanitizer report on standard error"; return
    fi
    if [ "$status" -gt 128 ]; then
        local signal=$((status - 128))
        if [ "$sent" = sigterm ] && [ "$signal" -eq 15 ]; then
            return   # SIGTERM before the program caught it: its default end
        fi
        echo "ended by signal $signal"; return
    fi
    [ "$status" -ne 0 ] && echo "exit code $status"
}

for ((run = 1; run <= runs; run++)); do
    block=$(((run - 1) / blockSize))
    if [ $(((run - 1) % blockSize)) -eq 0 ]; then
        manager=${managers[$((block % ${#managers[@]}))]}
        screen=${screens[$(((block / ${#managers[@]}) % ${#screens[@]}))]}
        startDisplay "$screen" || { summary; exit 1; }
    fi

    read -r x y <<<"${places[$((run % ${#places[@]}))]}"
    height=${heights[$((run % ${#heights[@]}))]}
    preset=$((run % 2))
    quit=${quits[$((run % ${#quits[@]}))]}
    # Every seventh start searches for devices, whose end comes while the start goes on; every
    # other one of those goes on as a default start does, to the library's receive and its
    # message (no instrument here), and is quit by the signal, which ends the message too.
    scan=$((run % 7 == 0 ? 1 : 0))
    receive=$((run % 14 == 0 ? 1 : 0))
    [ "$receive" -eq 1 ] && quit=sigterm
    # When the quit comes: before the window shows (signal only), as it shows, or after a while.
    timing=$(((run / 3) % 4))
    [ "$quit" != sigterm ] && [ "$timing" -eq 0 ] && timing=1
    # A receive start is quit while its search, its receive or its message runs.
    [ "$receive" -eq 1 ] && timing=$((4 + RANDOM % 4))
    writePreferences "$x" "$y" "$height" "$preset" "$scan" "$receive"

    err="$out/starts/$run.err"
    load=$(cut -d' ' -f1 /proc/loadavg)
    loads+=("$load")
    echo "start $run: $screen, $manager, place $x,$y height $height, preset $preset, scan $scan, receive $receive, quit $quit timing $timing, load $load" >"$err"

    (cd "$out/cwd" && exec env DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
        "$app" >>"$err" 2>&1) &
    pid=$!
    ran=$run

    sent=""
    if [ "$timing" -eq 0 ]; then
        sleep "0.$((RANDOM % 9))$((RANDOM % 10))"
        kill -TERM "$pid" 2>/dev/null; sent=sigterm
    else
        # As long as a start may take under the sanitizers on a busy machine.
        window=""
        shown=$((SECONDS + 90))
        while [ $SECONDS -lt $shown ]; do
            window=$(mainWindow)
            [ -n "$window" ] || ! kill -0 "$pid" 2>/dev/null && break
            sleep 0.05
        done
        # A start that ends, or stays, without ever showing its window is no start at all.
        if [ -z "$window" ]; then
            if kill -0 "$pid" 2>/dev/null; then
                state="it still runs"; kill -9 "$pid"; wait "$pid" 2>/dev/null
            else
                wait "$pid"; state="it ended with status $?"
            fi
            pid=""
            echo "start $run: its window never showed ($state; see $err)" | tee "$out/result.txt"
            tail -60 "$err"
            summary | tee -a "$out/result.txt"
            exit 1
        fi
        case $timing in
            1) ;;
            2) sleep 0.5 ;;
            3) sleep 2 ;;
            *) sleep $((timing - 3)) ;;
        esac
        # Repeated while the program runs: a quit during the device search is refused.
        deadline=$((SECONDS + 60))
        while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
            window=$(mainWindow)
            echo "loop: $quit sent to window ${window:-none}" >>"$err"
            case $quit in
                ctrlq) [ -n "$window" ] && typeCtrlQ "$window" ;;
                close) [ -n "$window" ] && clickCloseButton "$window" ;;
                sigterm) kill -TERM "$pid" 2>/dev/null; sent=sigterm ;;
            esac
            [ "$quit" != sigterm ] && sent=$quit
            for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
            [ "$quit" = sigterm ] && break
        done
        if [ "$quit" = sigterm ]; then
            for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        fi
    fi

    if kill -0 "$pid" 2>/dev/null; then
        for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    if kill -0 "$pid" 2>/dev/null; then
        echo "start $run: the $quit quit did not end the program within a minute; its stacks:" | tee -a "$out/result.txt"
        gdb -p "$pid" -batch -ex "thread apply all bt" >"$out/backtrace.txt" 2>&1
        kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""
        summary | tee -a "$out/result.txt"
        exit 1
    fi
    wait "$pid"; status=$?; pid=""
    why=$(verdict "$status" "$sent" "$err")
    if [ -n "$why" ]; then
        echo "start $run crashed: $why (see $err)" | tee "$out/result.txt"
        core=$(ls -t "$out/cwd"/core* 2>/dev/null | head -1)
        if [ -n "$core" ]; then
            gdb -batch -ex "thread apply all bt" "$app" "$core" >"$out/backtrace.txt" 2>&1
            echo "core: $core, its stacks in $out/backtrace.txt" | tee -a "$out/result.txt"
        fi
        tail -60 "$err"
        summary | tee -a "$out/result.txt"
        exit 1
    fi
    rm -f "$out/cwd"/core*
    [ $((run % 100)) -eq 0 ] && echo "$run starts, load $load"
done

echo "no crash" | tee "$out/result.txt"
summary | tee -a "$out/result.txt"
