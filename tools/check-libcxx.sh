#!/usr/bin/env bash
# Compiles every translation unit of src/ once more with clang++ against libc++, the C++ library
# of macOS, as a syntax check (-fsyntax-only): an include that only libstdc++ happens to provide
# fails here before it fails on a Mac. The flags are the default build's, from its
# compile_commands.json, so new folders are covered without editing this script.
#   tools/check-libcxx.sh [build folder, default build/default]
# Covered: the sources of src/ and the moc and QML type registration files generated for them
# (they include the project's headers). Left out: the generated resource and QML cache files
# under .rcc/, which are Qt's own code around data and include no header of this project.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/default}
compile_commands="$build_dir/compile_commands.json"
if [ ! -f "$compile_commands" ]; then
    echo "check-libcxx: no $compile_commands; build the default preset first" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One response file per translation unit, and a list of "response file, source" pairs.
python3 - "$compile_commands" "$PWD" "$(cd "$build_dir" && pwd)" "$work" <<'EOF'
import json, os, re, shlex, sys

commands_path, source_root, build_root, work = sys.argv[1:5]
in_src = (os.path.join(source_root, "src") + os.sep, os.path.join(build_root, "src") + os.sep)
compiler = re.compile(r"(^|/)((clang|g)\+\+|c\+\+)(-[0-9.]+)?$")
# GCC-only options that clang rejects.
gcc_only = {"-fcoroutines"}
pairs = []
for entry in json.load(open(commands_path)):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if not source.startswith(in_src) or "/.rcc/" in source:
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    # Drop a compiler launcher (ccache) and the compiler itself.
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
    # Warnings (-w) belong to the default build; this check is only about what compiles.
    rsp = os.path.join(work, "%04d.rsp" % len(pairs))
    with open(rsp, "w") as out:
        out.write("\n".join(shlex.quote(f) for f in
                            ["-stdlib=libc++", "-fsyntax-only", "-w",
                             "-working-directory=" + entry["directory"]] + flags + [source]))
    pairs.append((rsp, os.path.relpath(source, source_root)))
with open(os.path.join(work, "list"), "wb") as out:
    for rsp, name in pairs:
        out.write(rsp.encode() + b"\0" + name.encode() + b"\0")
print("check-libcxx: %d translation units" % len(pairs))
EOF

tools/compile-each.sh check-libcxx "$work/list" "translation units that do not compile with libc++:" "all compile with libc++"
