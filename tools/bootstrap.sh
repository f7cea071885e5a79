#!/usr/bin/env bash
# Installs what building, running and testing the assistant need: Debian 12's packages, or on
# macOS Homebrew's formulae and the adb cask. Installs only what is missing.
set -euo pipefail

if [ "$(uname -s)" = Darwin ]; then
    if ! command -v brew >/dev/null 2>&1; then
        echo "tools/bootstrap.sh: macOS needs Homebrew (brew on PATH): install it as https://brew.sh shows, then run this script again." >&2
        exit 1
    fi
    formulae=(cmake ninja qtbase qtdeclarative qcoro6)
    # Google's adb (platform-tools, signed by Google); the build bundles the file behind its link.
    casks=(android-platform-tools)
    installed_formulae=" $(brew list --formula -1 | tr '\n' ' ') "
    installed_casks=" $(brew list --cask -1 | tr '\n' ' ') "
    missing_formulae=()
    for f in "${formulae[@]}"; do
        [[ "$installed_formulae" == *" $f "* ]] || missing_formulae+=("$f")
    done
    missing_casks=()
    for c in "${casks[@]}"; do
        [[ "$installed_casks" == *" $c "* ]] || missing_casks+=("$c")
    done
    if [ ${#missing_formulae[@]} -gt 0 ]; then
        brew install "${missing_formulae[@]}"
    fi
    if [ ${#missing_casks[@]} -gt 0 ]; then
        brew install --cask "${missing_casks[@]}"
    fi
    # ${a[@]+...}: an empty array under set -u is an error before bash 4.4 (macOS has 3.2).
    installed=(${missing_formulae[@]+"${missing_formulae[@]}"} ${missing_casks[@]+"${missing_casks[@]}"})
    if [ ${#installed[@]} -gt 0 ]; then
        echo "tools/bootstrap.sh: installed ${installed[*]}"
    else
        echo "tools/bootstrap.sh: nothing was missing (${formulae[*]} ${casks[*]} are installed)"
    fi
    exit 0
fi

packages=(
    build-essential cmake ninja-build git python3
    qt6-base-dev qt6-declarative-dev qcoro-qt6-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qttest qml6-module-qtquick-shapes qml6-module-qtquick-dialogs
    qt6-qpa-plugins qt6-gtk-platformtheme fonts-noto-cjk adb
    # A stand-in USB bus (in /sys) for the tests of the USB listing.
    umockdev
    # The benchmarks' X rows: a virtual X server with Mesa's OpenGL, and a tool that unmaps
    # the window as a window manager does when it minimizes it.
    xvfb xauth libgl1-mesa-dri xdotool
    # Fuzzing (libFuzzer and the sanitizer runtimes of clang, llvm-symbolizer for reports)
    # and the .deb's shared-library dependencies.
    clang libclang-rt-14-dev llvm dpkg-dev
    # The syntax checks against libc++, the C++ library of macOS (tools/check-libcxx.sh), and
    # of the macOS-only sources (tools/check-mac-sources.sh, clang's Objective-C++ with it).
    libc++-dev libc++abi-dev
    # What a screen reader sees, through AT-SPI on a private session bus; the announcement
    # test switches the offscreen platform's accessibility on through a private Qt header.
    python3-pyatspi at-spi2-core dbus-x11 qt6-base-private-dev
    # A real screen reader for the end-to-end test of what it says.
    orca
)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
    echo "tools/bootstrap.sh: installed ${missing[*]}"
else
    echo "tools/bootstrap.sh: nothing was missing (all ${#packages[@]} Debian packages are installed)"
fi
