#!/usr/bin/env bash
# Regenerates the seed corpora from the phone simulator's scenarios, through the real adb:
#   tests/fuzz/collect-seeds.sh <phone-simulator executable> [adb]
# Each target's seed format is described at the top of its fuzz_*.cpp. Fixtures from
# tests/data/ are added as they are. Run it by hand when the scenarios change; CI only reads
# the committed corpora.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
simulator="$(realpath "${1:?usage: collect-seeds.sh <phone-simulator> [adb]}")"
adb="${2:-$(realpath /usr/bin/adb)}"
corpus="$here/corpus"
package=com.orbelwick.zorvan
permission=android.permission.WRITE_SECURE_SETTINGS

work="$(mktemp -d)"
port=$((20000 + RANDOM % 20000))
export HOME="$work" ANDROID_ADB_SERVER_PORT="$port"
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    "$adb" kill-server >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
"$adb" start-server >/dev/null 2>&1

for target in device_list getprop current_user package_list app_version dumpsys_version \
              dumpsys_permission permission_query redact usb_descriptors; do
    mkdir -p "$corpus/$target"
done

# One seed file; the name says where it came from.
seed() { cat > "$corpus/$1/$2"; }

# Output, a NUL, standard error; the exit code goes first in its own line.
query_seed() {
    local target=$1 name=$2
    shift 2
    local out err code=0
    out="$work/out" err="$work/err"
    "$adb" -s "$serial" shell "$@" >"$out" 2>"$err" || code=$?
    { echo "$code"; cat "$out"; printf '\0'; cat "$err"; } | seed "$target" "$name"
}

start_simulator() {
    local scenario=$1
    shift
    rm -f "$work/sim.out"
    "$simulator" --scenario "$scenario" "$@" >"$work/sim.out" 2>/dev/null &
    sim_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/sim.out" ] && break
        sleep 0.1
    done
    serial="$(sed -n 's/.*"serial":"\([^"]*\)".*/\1/p' "$work/sim.out" | head -1)"
    "$adb" connect "$serial" >/dev/null 2>&1 || true
    for _ in $(seq 100); do
        "$adb" devices | grep -q "^$serial[[:space:]]" && break
        sleep 0.1
    done
}

stop_simulator() {
    "$adb" disconnect "$serial" >/dev/null 2>&1 || true
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""
}

collect() {
    local name=$1 scenario=$2
    shift 2
    start_simulator "$scenario" "$@"
    sleep 0.5
    "$adb" devices -l | seed device_list "$name"
    if ! "$adb" devices | grep -q "^$serial[[:space:]]device"; then
        stop_simulator
        return
    fi
    local getprop user packages dumpsys
    getprop="$("$adb" -s "$serial" shell getprop)"
    { echo ro.product.model; echo "$getprop"; } | seed getprop "$name"
    user="$("$adb" -s "$serial" shell am get-current-user)"
    echo "$user" | seed current_user "$name"
    "$adb" -s "$serial" shell pm list packages --user "$user" | seed package_list "$name"
    "$adb" -s "$serial" shell pm list packages | seed package_list "$name-all"
    dumpsys="$("$adb" -s "$serial" shell dumpsys package "$package")"
    echo "$dumpsys" | seed dumpsys_version "$name"
    { echo "$user"; echo "$dumpsys"; } | seed dumpsys_permission "$name"
    sed -n 's/^ *versionName=//p' <<<"$dumpsys" | head -1 | seed app_version "$name"
    query_seed permission_query "$name-cmd" cmd package check-permission "$permission" "$package" "$user"
    query_seed permission_query "$name-pm" pm check-permission "$permission" "$package" "$user"
    query_seed permission_query "$name-missing" no-such-tool
    # A log line as the controller writes it, with the phone's serial and a home folder.
    { echo "$serial"; echo "操作失败：adb -s $serial shell dumpsys package $package";
      echo "Installed as /Users/alice/Library/zorvan/platform-tools/adb"; } | seed redact "$name"
    stop_simulator
}

scenarios="$root/tools/phone-simulator/scenarios"
for file in "$scenarios"/*.json; do
    collect "$(basename "$file" .json)" "$file"
done
# The other dumpsys permission forms.
collect second-user-userid "$scenarios/second-user.json" --set '{"app":{"installedUsers":[0,10],"grantedUsers":[10],"versionName":"4.6.0","versionCode":1300,"minSdk":24,"targetSdk":34,"declaresPermission":true,"permissionLines":["userId"]}}'
collect no-shell-v2 "$scenarios/xiaomi-hyperos-ready.json" --set '{"features":["cmd"]}'

# The tests' own fixtures.
cp "$root/tests/data/getprop_xiaomi_hyperos.txt" "$corpus/getprop/fixture-xiaomi-hyperos"
sed -i '1i ro.mi.os.version.name' "$corpus/getprop/fixture-xiaomi-hyperos"
{ echo 10; cat "$root/tests/data/dumpsys_package_two_users.txt"; } | seed dumpsys_permission fixture-two-users
cp "$root/tests/data/dumpsys_package_two_users.txt" "$corpus/dumpsys_version/fixture-two-users"
{ echo 0; cat "$root/tests/data/dumpsys_package_android14_user10_granted.txt"; } |
    seed dumpsys_permission fixture-android14-user10-granted
# Each described device's raw descriptors (the "H: descriptors=" lines, in hex).
for file in "$root"/tests/data/usb/*.umockdev; do
    n=0
    while read -r hex; do
        n=$((n + 1))
        python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]))' "$hex" |
            seed usb_descriptors "$(basename "$file" .umockdev)-$n"
    done < <(sed -n 's/^H: descriptors=//p' "$file")
done

# Forms the scenarios do not produce, taken from the unit tests.
printf 'List of devices attached\nR58M12ABCDE\tdevice usb:1-1 product:o1s model:SM_G991B device:o1s transport_id:3\nQV7 unauthorized usb:1-2 transport_id:2\n   def    offline\nc recovery\nd no permissions (user in plugdev group); see [http://developer.android.com/tools/device.html]\n\n' | seed device_list multi-state
printf '* daemon not running; starting now at tcp:5037\n* daemon started successfully\nList of devices attached\r\nabc device model:Pixel_8\r\n\r\n' | seed device_list daemon-start
for version in 4.5.1-1212 4.5.1 v4.5.1 4.5 4.5.10.3-beta 99999999999999999999.1.1; do
    echo "$version" | seed app_version "edge-$version"
done
printf -- '-0\n' | seed current_user edge-minus-zero
printf '0\nUnknown option: --user\n\0Error: java.lang.SecurityException\n' | seed permission_query edge-error

# Identical outputs of different scenarios are kept once.
for dir in "$corpus"/*/; do
    declare -A seen=()
    for file in "$dir"*; do
        sum="$(sha256sum "$file" | cut -d' ' -f1)"
        if [ -n "${seen[$sum]:-}" ]; then rm "$file"; else seen[$sum]=1; fi
    done
    unset seen
done
