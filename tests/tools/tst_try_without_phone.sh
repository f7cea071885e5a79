#!/usr/bin/env bash
# What tools/try-without-phone.sh refuses before it starts anything: wrong arguments, then a
# missing display. The build folder it is given is empty, so a check that passes ends at the
# missing build; none of the cases may get as far as starting adb (which prints to stdout).
#   tst_try_without_phone.sh <path of try-without-phone.sh>
set -uo pipefail
script="$1"
empty_build="$(mktemp -d)"
trap 'rm -rf "$empty_build"' EXIT
linux=false
[[ $(uname -s) == Linux ]] && linux=true
failures=0

# case NAME STATUS TEXT "VARIABLE=value …" [ARGUMENT…]: without DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM unless the variables set them.
case_() {
    local name="$1" status="$2" text="$3" variables="$4"
    shift 4
    local out err actual
    out="$(mktemp)"
    err="$(mktemp)"
    # shellcheck disable=SC2086 # the variables are words on purpose
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ZORVAN_BUILD_DIR="$empty_build" \
        $variables bash "$script" "$@" >"$out" 2>"$err"
    actual=$?
    # The display's word is one line, alone.
    local lines=any
    [[ $text == "$display_line"* ]] && lines=1
    if [[ $actual -ne $status ]] || ! grep -qF -- "$text" "$err" || [[ -s $out ]] ||
        [[ $lines != any && $(wc -l <"$err") -ne $lines ]]; then
        echo "FAIL $name: status $actual (expected $status), expected \"$text\" on stderr"
        echo "  stdout: $(cat "$out")"
        echo "  stderr: $(cat "$err")"
        failures=$((failures + 1))
    else
        echo "PASS $name"
    fi
    rm -f "$out" "$err"
}

display_line="needs one; without a desktop, run under Xvfb: xvfb-run -a $script"
missing_build="no built assistant or phone simulator in $empty_build"

# Arguments come first, display or not.
case_ "no scenario and no bus" 2 "usage:" "DISPLAY=:99"
case_ "unknown scenario" 2 'no scenario "no-such-phone"' "DISPLAY=:99" no-such-phone
case_ "unknown scenario without a display" 2 'no scenario "no-such-phone"' "" no-such-phone
case_ "--set without a scenario" 2 "--set needs a scenario" "DISPLAY=:99" \
    --usb vivo-charging --set '{}'
case_ "unknown USB bus" 2 'no USB bus "no-such-bus"' "DISPLAY=:99" --usb no-such-bus
if $linux; then
    case_ "no display" 1 "$display_line app-missing" "" app-missing
    case_ "no display, arguments quoted for the shell" 1 \
        "$display_line app-missing --set '{\"grant\": \"securityException\"}'" "" \
        app-missing --set '{"grant": "securityException"}'
    case_ "QT_QPA_PLATFORM=xcb without a display" 1 "$display_line" "QT_QPA_PLATFORM=xcb" \
        app-missing
    case_ "QT_QPA_PLATFORM=wayland;xcb without a display" 1 "$display_line" \
        "QT_QPA_PLATFORM=wayland;xcb" app-missing
fi
case_ "X11" 1 "$missing_build" "DISPLAY=:99" app-missing
case_ "Wayland" 1 "$missing_build" "WAYLAND_DISPLAY=wayland-9" app-missing
case_ "offscreen needs no display" 1 "$missing_build" "QT_QPA_PLATFORM=offscreen" app-missing
case_ "vnc with its options needs no display" 1 "$missing_build" \
    "QT_QPA_PLATFORM=vnc:size=800x600" app-missing

[[ $failures -eq 0 ]]
