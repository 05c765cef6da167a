#!/usr/bin/env python3
"""Fails when an include crosses the arrows app -> src -> engine or leaves the declared dependencies.

The graph comes from the build (layers.json, written when configuring): every module and program with
its folder, the folders of everything it links and the outside libraries it links. Rules:
  - engine/ includes nothing of src/ or app/ (the engine knows nothing of the game);
  - src/ includes no device backend (engine/backends/sdl, engine/backends/gles3, SDL or GL headers);
  - a file includes only folders its target links, and SDL or GL headers only when it links them
    (the headers of shared test fixtures answer to the tests that include them);
  - no module links, directly or through others, a module that links it back: arrows point down only.
usage: check-layers.py <layers.json> [source root]
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)
# Outside headers that need a device library behind them.
DEVICE_HEADERS = [
    (re.compile(r"^SDL[^/]*\.h$|^SDL2/"), "SDL2::SDL2"),
    (re.compile(r"^epoxy/|^GLES\d*/|^GL/|^EGL/"), "PkgConfig::EPOXY"),
]
DEVICE_BACKENDS = ("engine/backends/sdl/", "engine/backends/gles3/")
SOURCES = (".h", ".hpp", ".cpp")


def owner_of(path, targets):
    """The target whose folder holds `path` (the deepest one)."""
    best = None
    for name, t in targets.items():
        d = t["dir"] + "/"
        if path.startswith(d) and (best is None or len(d) > len(targets[best]["dir"]) + 1):
            best = name
    return best


def check(root, targets):
    problems = []
    project_dirs = sorted({t["dir"] for t in targets.values()})
    for top in ("engine", "src", "app", "tests", "bench"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if not f.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(folder, f), root)
                owner = owner_of(path, targets)
                try:
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                        text = source.read()
                except OSError as e:
                    problems.append(f"{path}: cannot be read: {e}")
                    continue
                for m in INCLUDE.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    where = f"{path}:{line}: includes {m.group(2)}"
                    problem = judge(path, owner, targets, m.group(1), m.group(2), project_dirs)
                    if problem:
                        problems.append(f"{where}: {problem}")
    return problems


def cycles(targets):
    """One problem per circle of modules that link each other (each strongly connected group once),
    naming the circle from its first module in name order."""
    modules = {n for n, t in targets.items() if t["kind"] == "module"}
    graph = {n: sorted(d for d in targets[n].get("deps", []) if d in modules) for n in sorted(modules)}
    # Tarjan's strongly connected components, iteratively (the module graph is small but deep).
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(graph[start]))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1 or node in graph[node]:
                        groups.append(set(group))
            elif child not in index:
                index[child] = low[child] = len(index)
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(graph[child])))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
    problems = []
    for group in sorted(groups, key=min):
        problems.append("the modules link each other in a circle: " + " -> ".join(circle_in(group, graph)))
    return problems


def circle_in(group, graph):
    """A shortest path from the group's first module back to itself, inside the group."""
    first = min(group)
    paths = {first: [first]}
    queue = [first]
    while queue:
        node = queue.pop(0)
        for child in graph[node]:
            if child == first:
                return paths[node] + [first]
            if child in group and child not in paths:
                paths[child] = paths[node] + [child]
                queue.append(child)
    return [first, first]


def judge(path, owner, targets, quote, header, project_dirs):
    if quote == '"':
        if header.startswith(("src/", "app/")) and path.startswith("engine/"):
            return "the engine may not include the game"
        if header.startswith("app/") and path.startswith("src/"):
            return "the game's systems may not include the programs"
        if header.startswith(DEVICE_BACKENDS) and path.startswith("src/"):
            return "the game may not include a device backend; app/ chooses them"
        folder = os.path.dirname(header)
        if folder not in project_dirs:
            return None  # not a module's header (a relative or generated include)
        if owner is None:
            return "this file belongs to no declared module or program"
        if targets[owner]["kind"] == "fixtures" and path.endswith(".h"):
            return None  # compiled only into the tests that include it, and checked with them
        if folder not in targets[owner]["dirs"]:
            return f"{owner} does not link the module in {folder}"
        return None
    for pattern, library in DEVICE_HEADERS:
        if pattern.search(header):
            if path.startswith("src/"):
                return "the game may not include a device library; it sits behind engine/backends"
            if owner is not None and library not in targets[owner]["externals"]:
                return f"{owner} does not link {library}"
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..")
    with open(sys.argv[1], encoding="utf-8") as f:
        targets = json.load(f)
    problems = cycles(targets) + check(os.path.abspath(root), targets)
    for p in problems:
        print(f"check-layers: {p}", file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} problem(s) with the layers", file=sys.stderr)
        return 1
    print(f"check-layers: {len(targets)} targets, every include within its layers, no circles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
