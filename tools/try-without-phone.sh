#!/usr/bin/env bash
# Tries the assistant without a phone: starts the phone simulator with a scenario, connects
# it to an adb server of its own (free port, temporary HOME, so your adb server and keys stay
# untouched), and runs the built assistant against it. Everything stops when the assistant's
# window closes, on Ctrl+C, and when the script gets SIGTERM (the screen-reader recipe of
# docs/screen-readers.md runs it in the background and ends it so).
#
#   tools/try-without-phone.sh [SCENARIO] [--usb BUS] [--set JSON]...
#
# SCENARIO is a file name from tools/phone-simulator/scenarios (without .json) or a path to a
# scenario file; --set changes scenario keys (see tools/phone-simulator/README.md).
# --usb runs the assistant under umockdev-run with the USB devices that BUS describes (a file
# name from tests/data/usb without .umockdev, or a path); the adb server and the simulator
# stay outside, so adb does not see them. Without SCENARIO adb lists no phone at all.
# Needs the default build (build/default); ZORVAN_BUILD_DIR names another build folder. On Linux
# it needs a display too, and without one says how to run it under Xvfb, before starting anything.
# Runs under macOS's /bin/bash 3.2: arrays that may be empty are expanded as
# ${a[@]+"${a[@]}"} (set -u rejects "${a[@]}" of an empty array before bash 4.4), and the
# simulator's input is the fixed descriptor 9 (exec {fd}> needs bash 4.1).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVAN_BUILD_DIR:-$root/build/default}"
scenarios="$root/tools/phone-simulator/scenarios"
usb_buses="$root/tests/data/usb"

usage() {
    echo "usage: $0 [SCENARIO] [--usb BUS] [--set JSON]... (SCENARIO, --usb or both)" >&2
    echo "scenarios:" >&2
    for file in "$scenarios"/*.json; do
        echo "  $(basename "$file" .json)" >&2
    done
    echo "USB buses:" >&2
    for file in "$usb_buses"/*.umockdev; do
        echo "  $(basename "$file" .umockdev)" >&2
    done
    exit 2
}

# This very command, quoted for a shell, for the Xvfb advice below.
command_line="$0"
for argument in "$@"; do
    if [[ $argument =~ ^[A-Za-z0-9_./:=,+-]+$ ]]; then
        command_line+=" $argument"
    else
        command_line+=" '$(printf '%s' "$argument" | sed "s/'/'\\\\''/g")'"
    fi
done

scenario_file=""
if [[ $# -ge 1 && $1 != -* ]]; then
    if [[ -f $1 ]]; then
        scenario_file="$1"
    elif [[ -f $scenarios/$1.json ]]; then
        scenario_file="$scenarios/$1.json"
    else
        echo "no scenario \"$1\"" >&2
        usage
    fi
    shift
fi
usb_file=""
simulator_options=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --usb)
        [[ $# -ge 2 ]] || usage
        if [[ -f $2 ]]; then
            usb_file="$2"
        elif [[ -f $usb_buses/$2.umockdev ]]; then
            usb_file="$usb_buses/$2.umockdev"
        else
            echo "no USB bus \"$2\"" >&2
            usage
        fi
        shift 2
        ;;
    *)
        simulator_options+=("$1")
        shift
        ;;
    esac
done
[[ -n $scenario_file || -n $usb_file ]] || usage
if [[ -z $scenario_file && -n ${simulator_options[0]+set} ]]; then
    echo "${simulator_options[0]} needs a scenario" >&2
    usage
fi
umockdev_run=()
if [[ -n $usb_file ]]; then
    if ! command -v umockdev-run >/dev/null; then
        echo "--usb needs umockdev-run (Debian package umockdev)" >&2
        exit 1
    fi
    umockdev_run=(umockdev-run --device "$usb_file" --)
fi
# The window needs a display: without one Qt aborts only after the simulator and adb have started.
# A platform chosen in QT_QPA_PLATFORM that needs none (offscreen, vnc, …) is left to Qt.
if [[ $(uname -s) == Linux && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    needs_display=true
    IFS=';' read -r -a platforms <<<"${QT_QPA_PLATFORM:-}"
    for platform in ${platforms[@]+"${platforms[@]}"}; do
        platform="${platform%%:*}"
        [[ $platform == xcb || $platform == wayland* ]] || needs_display=false
    done
    if $needs_display; then
        echo "no display (neither DISPLAY nor WAYLAND_DISPLAY is set), and the assistant's window needs one; without a desktop, run under Xvfb: xvfb-run -a $command_line" >&2
        exit 1
    fi
fi

bundle=""
for name in ZorvanAutoAssistant.app AssistantShell.app; do
    if [[ -x $build/$name/Contents/MacOS/AssistantShell ]]; then
        bundle="$build/$name"
        break
    fi
done
simulator="$build/tools/phone-simulator/phone-simulator"
if [[ -z $bundle || ! -x $simulator ]]; then
    echo "no built assistant or phone simulator in $build; build first:" >&2
    echo "  cmake --preset default && cmake --build --preset assistant" >&2
    exit 1
fi
assistant="$bundle/Contents/MacOS/AssistantShell"
adb="$bundle/Contents/Resources/platform-tools/adb"

work="$(mktemp -d)"
port=""
simulator_pid=""
assistant_pid=""
cleanup() {
    set +e
    if [[ -n $assistant_pid ]]; then
        kill "$assistant_pid" 2>/dev/null
        wait "$assistant_pid" 2>/dev/null
    fi
    if [[ -n $port ]]; then
        HOME="$work" "$adb" -P "$port" kill-server >/dev/null 2>&1
    fi
    if [[ -n $simulator_pid ]]; then
        exec 9>&- # --exit-with-stdin
        kill "$simulator_pid" 2>/dev/null
        wait "$simulator_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Variables that would point adb at another server, phone or key set.
unset ANDROID_SERIAL ADB_VENDOR_KEYS ANDROID_SDK_HOME ANDROID_USER_HOME ADB_TRACE \
    ANDROID_ADB_SERVER_ADDRESS

# A port nobody listens on; adb itself fails if another program takes it meanwhile.
port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
for _ in $(seq 50); do
    candidate=$((20000 + RANDOM % 40000))
    if port_is_free "$candidate"; then
        port="$candidate"
        break
    fi
done
[[ -n $port ]] || { echo "no free port for the adb server" >&2; exit 1; }

echo "adb server on port $port (HOME $work)"
HOME="$work" ANDROID_ADB_SERVER_PORT="$port" "$adb" start-server

# The simulated phone, connected to that server.
start_phone() {
    # The simulator quits when its standard input closes, so it never outlives this script. Its
    # first output line names its ports.
    mkfifo "$work/simulator-in"
    "$simulator" --scenario "$scenario_file" --exit-with-stdin \
        ${simulator_options[@]+"${simulator_options[@]}"} \
        <"$work/simulator-in" >"$work/ports" 2>"$work/simulator.log" &
    simulator_pid=$!
    exec 9>"$work/simulator-in" # the simulator's input, open until this script ends
    ports=""
    for _ in $(seq 100); do
        if IFS= read -r ports <"$work/ports"; then
            break # a whole line
        fi
        ports=""
        kill -0 "$simulator_pid" 2>/dev/null || break
        sleep 0.1
    done
    serial="$(sed -n 's/.*"serial":"\([^"]*\)".*/\1/p' <<<"$ports")"
    control_port="$(sed -n 's/.*"controlPort":\([0-9]*\).*/\1/p' <<<"$ports")"
    if [[ -z $serial ]]; then
        echo "the phone simulator did not start:" >&2
        cat "$work/simulator.log" >&2
        exit 1
    fi

    # adb connect exits 0 even when it fails: its words and the device list decide. A phone that
    # stalls its handshake makes adb connect give up after 10 s ("failed to connect") while adb
    # keeps it listed.
    connected="$(HOME="$work" ANDROID_ADB_SERVER_PORT="$port" "$adb" connect "$serial" 2>&1 ||
        true)"
    echo "$connected"
    state=""
    for _ in $(seq 100); do
        state="$(HOME="$work" ANDROID_ADB_SERVER_PORT="$port" "$adb" devices |
            awk -v s="$serial" '$1 == s { print $2 }')"
        [[ $state == device || $state == unauthorized || $state == authorizing ]] && break
        sleep 0.1
    done
    if [[ -z $state ]]; then
        echo "adb could not connect to the simulated phone" >&2
        exit 1
    fi
    echo "simulated phone $serial: $state"
    echo "phone control port $control_port (requests: tools/phone-simulator/README.md)"
    printf '%s\n' "to list the shell commands the phone received, run in another terminal:" \
        "  bash -c '{ echo commands >&3; read -r _ n <&3; head -n \"\$n\" <&3; } 3<>/dev/tcp/127.0.0.1/$control_port'"
    if [[ $state == unauthorized ]]; then
        printf '%s\n' "to allow USB debugging on the phone, run in another terminal (bash):" \
            "  printf 'authorized true\\n' >/dev/tcp/127.0.0.1/$control_port"
    elif [[ $state == authorizing || $state == offline ]]; then
        printf '%s\n' "to let the phone finish its handshake, run in another terminal (bash):" \
            "  printf 'release-handshake\\n' >/dev/tcp/127.0.0.1/$control_port"
    fi
}

if [[ -n $scenario_file ]]; then
    start_phone
else
    echo "no simulated phone: adb lists nothing"
fi
if [[ -n $usb_file ]]; then
    echo "USB bus as $usb_file describes it (only the assistant sees it)"
fi

# The assistant runs its bundled adb against this server; the rest of its environment is yours.
# It runs as a child that the script waits for: bash runs a trap only once a foreground command
# has ended, but interrupts `wait` at once, so SIGTERM or Ctrl+C to the script ends everything
# (the assistant, a background child, ignores SIGINT itself; cleanup sends it SIGTERM, which
# umockdev-run passes on).
ANDROID_ADB_SERVER_PORT="$port" ${umockdev_run[@]+"${umockdev_run[@]}"} "$assistant" &
assistant_pid=$!
status=0
wait "$assistant_pid" || status=$?
assistant_pid="" # reaped: cleanup must not signal a pid that may be reused
[[ $status -eq 0 ]] || exit "$status"
