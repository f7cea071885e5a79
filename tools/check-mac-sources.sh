#!/usr/bin/env bash
# Compiles the macOS-only sources of src/ on Linux as a syntax check (clang -fsyntax-only,
# Objective-C++ for .mm files, libc++), against tools/mac-declarations: declarations of just the
# Apple APIs they use, written from Apple's documentation. A wrong type, a missing include or
# a call that does not exist fails here before it fails on a Mac.
#   tools/check-mac-sources.sh [build folder, default build/default]
# The macOS-only sources are the .mm files of src/ and the .cpp files that the Linux build does
# not compile (they are missing from its compile_commands.json, or only a test compiles them
# against these declarations). Each one borrows the flags of a
# translation unit of its own folder (include paths, definitions, the C++ standard), so new
# files are covered without editing this script. Warnings count as errors, as they would in a
# build that keeps -Wall -Wextra clean. What this cannot see: tools/mac-declarations/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/default}
compile_commands="$build_dir/compile_commands.json"
if [ ! -f "$compile_commands" ]; then
    echo "check-mac-sources: no $compile_commands; build the default preset first" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$compile_commands" "$PWD" "$PWD/tools/mac-declarations" "$work" <<'PYTHON'
import json, os, re, shlex, sys

commands_path, source_root, declarations, work = sys.argv[1:5]
compiler = re.compile(r"(^|/)((clang|g)\+\+|c\+\+)(-[0-9.]+)?$")
gcc_only = {"-fcoroutines"}
flags_of_folder, compiled = {}, set()
for entry in json.load(open(commands_path)):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    args = entry.get("arguments") or shlex.split(entry["command"])
    # A test may compile a macOS-only source against these same declarations (the IORegistry
    # reader's): that is no Linux source, and its flags are a test's.
    if any(declarations in a for a in args):
        continue
    compiled.add(source)
    folder = os.path.dirname(source)
    if folder in flags_of_folder or "/.rcc/" in source or not source.endswith(".cpp"):
        continue
    start = next(i for i, a in enumerate(args) if compiler.search(a)) + 1
    flags, skip = [], False
    for a in args[start:]:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-c", "-MD", "-MMD") or a in gcc_only or a == entry["file"] or a == source:
            pass
        else:
            flags.append(a)
    flags_of_folder[folder] = (entry["directory"], flags)

mac_only = []
for folder, _, files in os.walk(os.path.join(source_root, "src")):
    for name in sorted(files):
        path = os.path.join(folder, name)
        if name.endswith(".mm") or (name.endswith(".cpp") and path not in compiled):
            mac_only.append(path)
if not mac_only:
    sys.exit("check-mac-sources: no macOS-only sources found under src/")

pairs, missing = [], []
for source in sorted(mac_only):
    folder = os.path.dirname(source)
    if folder not in flags_of_folder:
        missing.append(os.path.relpath(source, source_root))
        continue
    directory, flags = flags_of_folder[folder]
    language = []
    if source.endswith(".mm"):
        # Objective-C++ as the Mac build compiles it: Apple's runtime, blocks, manual
        # reference counting (the build does not ask for ARC).
        language = ["-x", "objective-c++", "-fobjc-runtime=macosx-14.0", "-fblocks"]
    rsp = os.path.join(work, "%04d.rsp" % len(pairs))
    with open(rsp, "w") as out:
        out.write("\n".join(shlex.quote(f) for f in
                            ["-stdlib=libc++", "-fsyntax-only", "-Werror",
                             "-working-directory=" + directory, "-isystem", declarations]
                            + flags + language + [source]))
    pairs.append((rsp, os.path.relpath(source, source_root)))
if missing:
    sys.exit("check-mac-sources: no translation unit of the Linux build shares a folder with: "
             + ", ".join(missing))
with open(os.path.join(work, "list"), "wb") as out:
    for rsp, name in pairs:
        out.write(rsp.encode() + b"\0" + name.encode() + b"\0")
print("check-mac-sources: " + ", ".join(name for _, name in pairs))
PYTHON

tools/compile-each.sh check-mac-sources "$work/list" "macOS-only sources that do not compile:" "all compile against the declared Apple APIs"
