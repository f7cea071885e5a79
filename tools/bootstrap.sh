#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the assistant need.
set -euo pipefail
packages=(
    build-essential cmake ninja-build git
    qt6-base-dev qt6-declarative-dev qcoro-qt6-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qttest qml6-module-qtquick-shapes qml6-module-qtquick-dialogs
    qt6-qpa-plugins qt6-gtk-platformtheme fonts-noto-cjk adb
    # The benchmarks' X rows: a virtual X server with Mesa's OpenGL, and a tool that unmaps
    # the window as a window manager does when it minimizes it.
    xvfb xauth libgl1-mesa-dri xdotool
    # Fuzzing (libFuzzer and the sanitizer runtimes of clang, llvm-symbolizer for reports)
    # and the .deb's shared-library dependencies.
    clang libclang-rt-14-dev llvm dpkg-dev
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
fi
