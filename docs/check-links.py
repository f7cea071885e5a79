#!/usr/bin/env python3
"""Checks README.md and docs/*.md by hand: every relative link resolves to a file (and #anchor to
a heading), and every backticked path under a top-level folder (build outputs aside) exists.
  docs/check-links.py [project root, default .]"""
import glob, os, re, sys
root = sys.argv[1] if len(sys.argv) > 1 else "."
os.chdir(root)
top = {d for d in os.listdir(".") if os.path.isdir(d) and not d.startswith(".git") and d != "build"} | {".ci", ".github"}
def anchors(path):
    out = set()
    for line in open(path, encoding="utf-8"):
        m = re.match(r"#+\s+(.*)", line)
        if m:
            a = re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-")
            out.add(a)
    return out
bad = 0
for md in ["README.md"] + sorted(glob.glob("docs/*.md")):
    text = open(md, encoding="utf-8").read()
    base = os.path.dirname(md)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+://", target):
            continue
        path, _, anchor = target.partition("#")
        full = os.path.normpath(os.path.join(base, path)) if path else md
        if not os.path.exists(full):
            print(f"{md}: link to missing {target}"); bad += 1
        elif anchor and anchor not in anchors(full):
            print(f"{md}: missing anchor {target}"); bad += 1
    for code in re.findall(r"`([^`\s]+)`", text):
        first = code.split("/")[0]
        if "/" in code and first in top and not any(c in code for c in "<>*…$"):
            if not os.path.exists(code.rstrip("/")):
                print(f"{md}: path `{code}` does not exist"); bad += 1
print("links and paths:", "ok" if not bad else f"{bad} broken")
sys.exit(1 if bad else 0)
