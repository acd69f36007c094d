#!/usr/bin/env python3
"""The deepest stack of a firmware image, from GCC's call graphs.

Reads the -fcallgraph-info=su files (.ci) beside the image's objects and the
objects' relocations (readelf), and bounds the main stack:

- thread mode: from Reset_Handler through the scheduler's dispatch, where a
  post to a higher priority runs that task inside the post, so tasks nest in
  the order of their priorities (each at most once);
- interrupts: every NVIC priority level in use may interrupt the level below
  it at its deepest point, each with a frame of the registers, and of the
  floating-point context too when the context it interrupts may have used
  the FPU (thread mode always; a handler when code it reaches has a
  floating-point instruction);
- masked functions (the trace logger) run with every maskable interrupt off
  and run no task: while one runs nothing nests above its context, so each
  chain is bounded without them and the one masked function adding most is
  added once.

GCC shows a call through a pointer only as an indirect call; the table
(m4_stack_pointer_calls.txt) names each such call's targets. The report
fails when a function calls through a pointer and the table does not name
its targets, when a function's address is taken and no pointer call of the
table names it, on a recursion, and on a frame of unbounded size. Every graph is walked once with
memoised depths: a run takes a fraction of a second.
"""
import argparse
import os
import re
import subprocess
import sys

# The registers an exception pushes, with the floating-point context and the
# alignment word, and without the floating-point context.
EXCEPTION_FRAME = 26 * 4 + 4
BASIC_FRAME = 8 * 4 + 4
INDIRECT = "__indirect_call"
CLONE = re.compile(r"\.(constprop|isra|part|cold)\.\d+$|\.(constprop|isra|part)\.\d+(?=\.)")
NODE = re.compile(r'node: \{ title: "([^"]+)" label: "([^"]*)"')
EDGE = re.compile(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
SIZE = re.compile(r"\\n(\d+) bytes \(([a-z,]+)\)")


class ReportError(Exception):
    pass


def plain(name, source_dir):
    """A function's name as the table writes it: path:name for static ones."""
    name = CLONE.sub("", name)
    prefix = source_dir.rstrip("/") + "/"
    return name[len(prefix):] if name.startswith(prefix) else name


def read_table(path):
    """Sections of the table, each line 'name = values': [calls] a caller and
    the targets of its pointer calls (functions, or @group), [groups] a
    group's functions, [tasks] a task and its priority, [levels] an NVIC
    priority and the interrupt handlers at it, [masked] functions running with
    interrupts off from entry to return, [external] a function without
    a call graph and its frame in bytes, [ceiling] functions whose posts
    dispatch nothing since they run only above every task, [roots] entries of the vector table
    that nothing runs (their line says why)."""
    sections = {}
    current = None
    with open(path) as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
                continue
            key, separator, value = line.partition(" = ")
            if current is None or not separator:
                raise ReportError(f"{path}:{number}: not 'name = values' inside a section")
            current.setdefault(key.strip(), []).extend(value.split())
    return sections


def read_graphs(ci_files, source_dir):
    sizes, calls, file_of = {}, {}, {}
    for path in ci_files:
        with open(path) as graph:
            text = graph.read()
        source = plain(re.search(r'graph: \{ title: "([^"]+)"', text).group(1), source_dir)
        for title, label in NODE.findall(text):
            name = plain(title, source_dir)
            found = SIZE.search(label)
            if found:
                file_of[name] = source
                if found.group(2) not in ("static", "dynamic,bounded"):
                    raise ReportError(f"{name}: a frame of unbounded size ({found.group(2)})")
                sizes[name] = max(sizes.get(name, 0), int(found.group(1)))
        for source, target in EDGE.findall(text):
            calls.setdefault(plain(source, source_dir), set()).add(
                INDIRECT if target == INDIRECT else plain(target, source_dir))
    return sizes, calls, file_of


def read_address_taken(objects, source_of, source_dir, readelf):
    """Functions whose address an object stores or loads: the pointer targets
    in the code, each with where its address is taken."""
    output = subprocess.run([readelf, "-srW"] + objects, check=True, capture_output=True, text=True).stdout
    # readelf names each file only when it reads more than one.
    chunks = ([[objects[0]] + output.splitlines()] if len(objects) == 1 else
              [chunk.splitlines() for chunk in re.split(r"^File: ", output, flags=re.M)[1:]])
    symbols = lambda lines: (f for f in (line.split() for line in lines) if len(f) == 8 and f[3] == "FUNC"
                             and f[6] != "UND")
    global_functions = {f[7] for lines in chunks for f in symbols(lines) if f[4] != "LOCAL"}
    taken = {}
    for lines in chunks:
        source = source_of[os.path.abspath(lines[0].strip())]
        local_functions = {f[7] for f in symbols(lines) if f[4] == "LOCAL"}
        section = None
        for line in lines:
            if line.startswith("Relocation section"):
                section = line.split("'")[1]
                continue
            fields = line.split()
            if section is None or len(fields) < 5 or not (fields[2] == "R_ARM_ABS32" or "MOVW" in fields[2]
                                                           or "MOVT" in fields[2]):
                continue
            symbol = fields[4][len(".text."):] if fields[4].startswith(".text.") else fields[4]
            if section == ".rel" + fields[4]:
                continue  # a table inside the function's own code
            if symbol in local_functions:
                name = plain(f"{source}:{symbol}", source_dir)
            elif symbol in global_functions:
                name = plain(symbol, source_dir)
            else:
                continue
            place = f"{plain(source, source_dir)}:{section.replace('.rel.', '', 1)}+0x{int(fields[0], 16):x}"
            taken.setdefault(name, set()).add(place)
    return taken


def floating_point_users(files, objdump):
    """The names of the functions with a floating-point instruction in the
    files' code (a Cortex-M4 instruction starting with v), and the names of
    all functions read."""
    users, functions = set(), set()
    for path in files:
        result = subprocess.run([objdump, "-d", path], capture_output=True, text=True)
        current = None
        for line in result.stdout.splitlines():
            found = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
            if found:
                current = found.group(1)
                functions.add(current)
                continue
            fields = line.split("\t")
            if current is not None and len(fields) >= 3 and fields[2].startswith("v"):
                users.add(current)
    return users, functions


def members(pattern, taken):
    """The functions whose address is taken at a place the group's pattern
    matches."""
    matcher = re.compile(pattern)
    return {name for name, places in taken.items() if any(matcher.search(f"{name}@{p}") for p in places)}


def expand(values, groups, taken):
    names = set()
    for value in values:
        if value == "nothing":
            continue
        if value.startswith("@"):
            if value[1:] not in groups:
                raise ReportError(f"no group {value}")
            names |= members(groups[value[1:]][0], taken)
        else:
            names.add(value)
    return names


def model_priority(values, model):
    """'12 K32=13': 12, and 13 in the K32 image."""
    for value in values[1:]:
        if value.startswith(model + "="):
            return int(value[len(model) + 1:])
    return int(values[0])


def stack_report(args):
    table = read_table(args.table)
    pick = lambda section: table.get(section, {})
    groups = pick("groups")
    ci_files, objects, source_of = [], [], {}
    for root, _, files in os.walk(args.objects):
        for name in files:
            if name.endswith(".ci"):
                path = os.path.join(root, name)
                ci_files.append(path)
                obj = path[:-3] + ".obj"
                if os.path.exists(obj):
                    objects.append(obj)
                    with open(path) as graph:
                        source_of[os.path.abspath(obj)] = re.search(r'graph: \{ title: "([^"]+)"', graph.read()).group(1)
    if not ci_files:
        raise ReportError(f"no call graphs under {args.objects}: compiled without -fcallgraph-info=su?")
    sizes, calls, file_of = read_graphs(ci_files, args.source_dir)
    for name, size in pick("external").items():
        sizes.setdefault(name, int(size[0]))

    taken = read_address_taken(objects, source_of, args.source_dir, args.readelf)
    pointer_calls = pick("calls")
    problems = []
    shared = {key.split(" < ")[0] for key in pointer_calls} | {
        key for key, values in pointer_calls.items()
        if any("{" in groups.get(v[1:], [""])[0] for v in values if v.startswith("@"))}
    for caller, targets in sorted(calls.items()):
        if INDIRECT in targets and caller not in shared:
            problems.append(f"{caller} calls through a pointer and the table names no targets for it")
    used_groups = {v[1:] for values in pointer_calls.values() for v in values if v.startswith("@")}
    for function in sorted(shared):
        if function not in calls or INDIRECT not in calls[function]:
            continue
        direct = calls[function] - {INDIRECT}
        if function in pointer_calls and not any("{" in groups[v[1:]][0] for v in pointer_calls[function]
                                                 if v.startswith("@")):
            calls[function] = direct | {t for t in expand(pointer_calls[function], groups, taken) if t in sizes}
            continue
        # Pointers handed in by the callers: a copy of the function for each
        # caller, reaching the targets of that caller's place.
        for caller in sorted(c for c, callees in calls.items() if function in callees):
            values = pointer_calls.get(f"{function} < {caller}", pointer_calls.get(function))
            if values is None:
                problems.append(f"{function} calls a pointer {caller} hands in, and the table names no "
                                "targets for it")
                continue
            name = CLONE.sub("", caller.rpartition(":")[2])
            here = {k: [v[0].replace("{file}", re.escape(file_of[caller])).replace("{function}", re.escape(name))]
                    for k, v in groups.items()}
            targets = {t for t in expand(values, here, taken) if t in sizes}
            if not targets and values != ["nothing"]:
                problems.append(f"{function} called from {caller}: the table's targets match nothing")
            copy = f"{function} < {caller}"
            sizes[copy] = sizes[function]
            calls[copy] = direct | targets
            calls[caller] = (calls[caller] - {function}) | {copy}
        calls[function] = direct
    levels = {int(priority): handlers for priority, handlers in pick("levels").items()}
    handlers = {h for hs in levels.values() for h in hs}
    outside = set(pick("roots")) | handlers
    matchers = [re.compile(groups[g][0].replace("{file}", "[^:@]+").replace("{function}", r"\w+"))
                for g in used_groups]
    for name, places in sorted(taken.items()):
        for place in sorted(places):
            if name not in outside and not any(m.search(f"{name}@{place}") for m in matchers):
                problems.append(f"{name}: its address is taken ({place}) and no pointer call of the table "
                                "names it")
    called = {callee for callees in calls.values() for callee in callees}
    for name in sorted(called - set(sizes) - {INDIRECT}):
        callers = sorted(c for c, callees in calls.items() if name in callees)
        problems.append(f"{name}: no frame size (called from {', '.join(callers)}); name it in [external]")
    if problems:
        raise ReportError("\n".join(problems))

    services = {}
    for handler, values in pick("services").items():
        services[handler] = expand(values, groups, taken)
        unknown = services[handler] - calls.get(args.service, set())
        if unknown:
            raise ReportError(f"{handler}: {args.service} calls no {', '.join(sorted(unknown))}")

    # Functions whose posts run no task: before the scheduler, or only under
    # a mutex ceiling above every task.
    no_dispatch = set(pick("startup")) | set(pick("ceiling"))
    masked = set(pick("masked"))
    stale = sorted((no_dispatch | masked) - set(sizes))
    if stale:
        raise ReportError(f"the table names functions the image does not have: {', '.join(stale)}")
    frames = {}
    def deepest(name, path, handler=None, unmasked=False):
        """The deepest stack below and with the function's frame: (bytes, the
        chain), without the dispatch: in an interrupt a post runs no task, and
        in thread mode the nesting is counted by priorities below. Below an
        interrupt handler, the port's interrupt service calls only that
        interrupt's drivers. Unmasked: up to the masked functions, without
        them."""
        key = (name, handler, unmasked)
        if key in frames:
            return frames[key]
        if name in path:
            raise ReportError("recursion: " + " -> ".join(path[path.index(name):] + [name]))
        if unmasked and name in masked:
            return (0, [])
        best = (0, [])
        callees = calls.get(name, set())
        if name == args.service and handler in services:
            callees = services[handler]
        for callee in sorted(callees):
            if callee == args.dispatch:
                continue
            below = deepest(callee, path + [name], handler, unmasked)
            if below[0] > best[0]:
                best = below
        frames[key] = (sizes[name] + best[0], [name] + best[1])
        return frames[key]

    def to_dispatch(name, path):
        """The deepest stack at which the function reaches the dispatch, or
        None."""
        key = (name, "to")
        if key in frames:
            return frames[key]
        best = None
        for callee in sorted(calls.get(name, set()) - no_dispatch):
            if callee == args.dispatch:
                below = (0, [])
            elif callee in path:
                raise ReportError("recursion: " + " -> ".join(path[path.index(callee):] + [callee]))
            else:
                below = to_dispatch(callee, path + [callee])
                if below is not None and callee in masked:
                    raise ReportError(f"{callee} runs with interrupts off and reaches the dispatch, which "
                                      "turns them on")
            if below is not None and (best is None or below[0] > best[0]):
                best = below
        frames[key] = None if best is None else (sizes[name] + best[0], [name] + best[1])
        return frames[key]

    tasks = {name: model_priority(values, args.model) for name, values in pick("tasks").items() if name in sizes}
    dispatched = expand(pointer_calls.get(args.dispatch, []), groups, taken) & set(sizes)
    if dispatched != set(tasks):
        raise ReportError("the tasks the dispatch runs and the [tasks] of the table differ: "
                          + ", ".join(sorted(dispatched ^ set(tasks))))
    dispatch_frame = sizes[args.dispatch]
    def thread_mode(unmasked):
        """The deepest thread-mode chain, nested tasks of higher priorities
        included."""
        nested = {}
        for task in sorted(tasks, key=lambda t: -tasks[t]):
            best = deepest(task, [], unmasked=unmasked)
            reach = to_dispatch(task, [task])
            if reach is not None:
                for higher in (t for t in nested if tasks[t] > tasks[task]):
                    total = reach[0] + dispatch_frame + nested[higher][0]
                    if total > best[0]:
                        best = (total, reach[1] + [args.dispatch] + nested[higher][1])
            nested[task] = best
        start = to_dispatch(args.thread_root, [args.thread_root])
        thread = deepest(args.thread_root, [], unmasked=unmasked)
        for task in nested:
            total = start[0] + dispatch_frame + nested[task][0]
            if total > thread[0]:
                thread = (total, start[1] + [args.dispatch] + nested[task][1])
        return thread

    thread, thread_unmasked = thread_mode(False), thread_mode(True)
    # Each level: its deepest handler with the masked functions and without.
    level_depths = {priority: tuple(max((deepest(h, [], h, unmasked) for h in levels[priority]),
                                        key=lambda d: d[0]) for unmasked in (False, True))
                    for priority in levels}
    # Whether a level's handlers may use the FPU: code they reach with a
    # floating-point instruction, or a function of another library the image
    # does not show.
    fp_users, disassembled = floating_point_users(objects + [args.image], args.objdump)
    def reaches_fpu(handler):
        seen, todo = set(), [handler]
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            bare = CLONE.sub("", name.split(" < ")[0].rpartition(":")[2])
            if bare in fp_users or bare not in disassembled:
                return True
            callees = services[handler] if name == args.service and handler in services else calls.get(name, set())
            todo.extend(c for c in callees if c != args.dispatch)
        return False
    level_fpu = {priority: any(reaches_fpu(h) for h in levels[priority]) for priority in levels}
    # PRIMASK leaves only the levels below 0 (the faults) able to interrupt
    # a masked function.
    unmaskable = [EXCEPTION_FRAME + level_depths[p][0][0] for p in levels if p < 0]
    one = max(thread_unmasked[0] + max(EXCEPTION_FRAME + d[0][0] for d in level_depths.values()),
              thread[0] + max(unmaskable, default=0))
    # Nested: every context up to the masked functions, and the one masked
    # function adding most on top of its own context.
    masked_extra = max([thread[0] - thread_unmasked[0]] + [d[0][0] - d[1][0] for d in level_depths.values()])
    # The deepest chain of nested levels, from the lowest priority up, by
    # whether the context on top may have used the FPU (thread mode: yes).
    chains = {True: thread_unmasked[0]}
    for priority in sorted(levels, reverse=True):
        taken = dict(chains)
        for fpu, depth in chains.items():
            nested = depth + (EXCEPTION_FRAME if fpu else BASIC_FRAME) + level_depths[priority][1][0]
            taken[level_fpu[priority]] = max(taken.get(level_fpu[priority], 0), nested)
        chains = taken
    interrupt_total = max(chains.values()) - thread_unmasked[0]
    total = thread_unmasked[0] + interrupt_total + masked_extra
    image = os.path.basename(args.image)
    framed = lambda chain: " -> ".join(f"{n} ({sizes[n]})" for n in chain)
    nested_tasks = [thread[1][i + 1] for i, n in enumerate(thread[1]) if n == args.dispatch]
    print(f"{image}: deepest thread-mode stack {thread[0]} bytes ({thread_unmasked[0]} without the masked "
          f"functions), {len(nested_tasks)} tasks nested in the dispatch ({', '.join(nested_tasks)}): "
          f"{framed(thread[1])}")
    print(f"{image}: interrupt levels nested, each with its {EXCEPTION_FRAME}-byte frame above thread mode or a "
          f"level using the FPU, else {BASIC_FRAME}, and without the masked functions: {interrupt_total} bytes; "
          f"the masked functions add at most {masked_extra} bytes once")
    for priority in sorted(levels, reverse=True):
        level, level_unmasked = level_depths[priority]
        print(f"{image}:   level {priority}{', using the FPU' if level_fpu[priority] else ''}: "
              f"{level_unmasked[0]} bytes without the masked functions ({level[0]} with them): "
              f"{framed(level_unmasked[1])}")
    print(f"{image}: stack {args.stack_size} bytes: thread mode and one interrupt {one} bytes (margin "
          f"{args.stack_size - one}), thread mode and every level nested {total} bytes (margin "
          f"{args.stack_size - total})")
    if total > args.stack_size:
        raise ReportError(f"the deepest chain, thread mode and every interrupt level nested, needs {total} "
                          f"bytes, {total - args.stack_size} more than the {args.stack_size}-byte stack")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--image", required=True)
    parser.add_argument("--objects", required=True, help="the image's object folder")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--table", required=True)
    parser.add_argument("--model", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--objdump", help="the disassembler (default: beside readelf)")
    parser.add_argument("--linker-script", required=True, help="the script that sets _stack_size")
    parser.add_argument("--thread-root", default="Reset_Handler")
    parser.add_argument("--dispatch", default="scheduler/scheduler_core.c:vDispatchAboveCeiling")
    parser.add_argument("--service", default="Port_vServiceIrq")
    args = parser.parse_args()
    if args.objdump is None:
        args.objdump = re.sub(r"readelf(?=[^/]*$)", "objdump", args.readelf)
    try:
        with open(args.linker_script) as script:
            found = re.search(r"_stack_size\s*=\s*(0x[0-9a-fA-F]+|\d+)\s*;", script.read())
        if not found:
            raise ReportError(f"{args.linker_script} sets no _stack_size")
        args.stack_size = int(found.group(1), 0)
        stack_report(args)
    except ReportError as error:
        print(f"{os.path.basename(args.image)}: stack report failed:\n{error}", file=sys.stderr)
        if os.path.exists(args.image):
            os.remove(args.image)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
