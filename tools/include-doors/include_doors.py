#!/usr/bin/env python3
"""Who includes whom across the source tree's layers and features.

The layers, lowest first: platform, core (and shared-native), ui, features, app, shell (and widget).
A file may include its own layer and the layers below it. Inside features/, a feature includes
another feature only through that feature's public/ headers (features/<name>/public/...), and its
CMake lists link, of another feature, only what that feature's quellory_feature_public call offers:
its public target (quellory_features_<name>_public) and the QML modules it names.
Tests, benchmarks, fuzz targets and tools sit above everything and are not checked.

  include_doors.py count [ROOT]            counts per (from feature, included header), most first
  include_doors.py check [ROOT] [--allow FILE]
                                           prints every offending include and link; exits 1 when
                                           there is one. FILE holds "path header" or
                                           "CMakeLists-path target" lines still to mend
  include_doors.py rewrite MAP [ROOT]      rewrites every mention of a moved path in the sources,
                                           MAP holding "old/path.h new/path.h" lines
  include_doors.py publish MAP [ROOT]      moves (git mv) every header another feature includes into
                                           its feature's public/ folder, fixes the CMake source lists
                                           and the includes, and appends the moves to MAP
"""

import collections
import os
import re
import subprocess
import sys

LAYER_RANK = {
    "platform": 0,
    "core": 1,
    "shared-native": 1,
    "ui": 2,
    "features": 3,
    "app": 4,
    "shell": 5,
    "widget": 5,
}
# Folders above every layer: they may include anything.
UNCHECKED = ("tests", "bench", "fuzz", "tools")
SOURCE_DIRS = tuple(LAYER_RANK) + UNCHECKED
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
# An include line (quoted or angled) or a header named for moc's output.
INCLUDE = re.compile(r'^\s*(?:#\s*include\s*[<"]([^>"]+)[>"]|Q_MOC_INCLUDE\s*\(\s*"([^"]+)"\s*\))')


def source_files(root):
    for top in SOURCE_DIRS:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) or match.group(2)


def layer_of(path):
    return path.split("/", 1)[0]


def feature_of(path):
    """The feature a path belongs to, or None outside features/."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "features":
        return parts[1]
    return None


def is_public(path):
    parts = path.split("/")
    return len(parts) > 3 and parts[0] == "features" and parts[2] == "public"


def offence(source, header):
    """Why `source` may not include `header`, or None when it may."""
    from_layer, to_layer = layer_of(source), layer_of(header)
    if from_layer not in LAYER_RANK or to_layer not in LAYER_RANK:
        return None
    if LAYER_RANK[to_layer] > LAYER_RANK[from_layer]:
        return "up the layers (%s includes %s)" % (from_layer, to_layer)
    from_feature, to_feature = feature_of(source), feature_of(header)
    if from_feature and to_feature and from_feature != to_feature and not is_public(header):
        return "into the insides of feature %s" % to_feature
    return None


def offences(root):
    for source in source_files(root):
        for number, header in includes(root, source):
            why = offence(source, header)
            if why:
                yield source, number, header, why


# The commands of a CMake list that make a target, and how the target's name follows from the first
# argument: a QML module also makes its plugin.
TARGET_MAKERS = {
    "add_library": ("",),
    "qt_add_library": ("",),
    "quellory_library": ("",),
    "quellory_feature_module": ("",),
    "qt_add_qml_module": ("plugin",),
}
CMAKE_WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def public_target(feature):
    """The target through which other features link the libraries of `feature`."""
    return "quellory_features_%s_public" % feature


def cmake_lists(root):
    for folder, dirs, files in os.walk(os.path.join(root, "features")):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        if "CMakeLists.txt" in files:
            yield os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root).replace(os.sep, "/")


def cmake_commands(text):
    """Each command of a CMake list as (name, [(argument, line)]), comments and quotes left out."""
    command = re.compile(r"([A-Za-z_]\w*)\s*\(")
    at, line, quoted = 0, 1, False
    name, depth, arguments, word = None, 0, [], []

    def end_word():
        if word:
            arguments.append(("".join(word), line))
            word.clear()

    while at < len(text):
        char = text[at]
        if char == "\n":
            end_word()
            line += 1
        elif quoted:
            quoted = char != '"'
            if quoted:
                word.append(char)
        elif char == "#":
            end = text.find("\n", at)
            at = len(text) if end < 0 else end
            continue
        elif name is None:
            match = command.match(text, at)
            if match and (at == 0 or not (text[at - 1].isalnum() or text[at - 1] == "_")):
                name, depth, arguments = match.group(1), 1, []
                line += text.count("\n", at, match.end())
                at = match.end()
                continue
        elif char == '"':
            quoted = True
        elif char in "()":
            end_word()
            depth += 1 if char == "(" else -1
            if depth == 0:
                yield name, arguments
                name = None
        elif char.isspace():
            end_word()
        else:
            word.append(char)
        at += 1


def cmake_words(arguments):
    """The words of each argument, so that a target named inside a generator expression is found too."""
    for argument, line in arguments:
        for found in CMAKE_WORD.finditer(argument):
            yield found.group(0), line


def cmake_tree(root):
    """Each command of the features' CMake lists with an argument, as (CMakeLists path, name,
    arguments)."""
    for path in cmake_lists(root):
        with open(os.path.join(root, path), encoding="utf-8") as text:
            for name, arguments in cmake_commands(text.read()):
                if arguments:
                    yield path, name, arguments


def feature_targets(root):
    """Every target the features' CMake lists make, to the feature making it."""
    owner = {}
    for path, name, arguments in cmake_tree(root):
        for suffix in TARGET_MAKERS.get(name, ()):
            owner[arguments[0][0] + suffix] = feature_of(path)
    return owner


def public_offers(root):
    """What each feature offers the others in its quellory_feature_public call: {feature: {"LIBRARIES":
    set, "QML_MODULES": set}}."""
    offers = {}
    for _, name, arguments in cmake_tree(root):
        if name != "quellory_feature_public":
            continue
        lists = offers.setdefault(arguments[0][0], {"LIBRARIES": set(), "QML_MODULES": set()})
        kind = None
        for word, _ in cmake_words(arguments[1:]):
            if word in lists:
                kind = word
            elif kind:
                lists[kind].add(word)
    return offers


def link_offences(root):
    """Each mention, in one feature's CMake lists, of another feature's target other than its public
    target and the QML modules it offers, as (CMakeLists path, line, target, the target's feature)."""
    owner = feature_targets(root)
    offers = public_offers(root)
    for path, _, arguments in cmake_tree(root):
        for word, number in cmake_words(arguments):
            other = owner.get(word)
            if not other or other == feature_of(path) or word == public_target(other):
                continue
            if word not in offers.get(other, {}).get("QML_MODULES", ()):
                yield path, number, word, other


# The libraries another feature may need behind a public header; a feature module is linked by the
# application alone.
LIBRARY_MAKERS = ("add_library", "qt_add_library", "quellory_library")


def public_implementations(root):
    """Each library of a feature that implements one of its public/ headers (names it or a source of
    the same name in its list), as (CMakeLists path, line, library, header)."""
    headers = {}
    for path, name, arguments in cmake_tree(root):
        feature = feature_of(path)
        if feature is None or name not in LIBRARY_MAKERS:
            continue
        if feature not in headers:
            folder = os.path.join(root, "features", feature, "public")
            names = os.listdir(folder) if os.path.isdir(folder) else []
            headers[feature] = {os.path.splitext(n)[0]: "features/%s/public/%s" % (feature, n) for n in names}
        for argument, _ in arguments[1:]:
            source = os.path.normpath(os.path.join(os.path.dirname(path), argument)).replace(os.sep, "/")
            stem, suffix = os.path.splitext(os.path.basename(source))
            header = headers[feature].get(stem)
            if header and (source == header or suffix == ".cpp"):
                yield path, arguments[0][1], arguments[0][0], header


def unlinked_implementations(root):
    """Each library implementing a public header that its feature's public target leaves out, as
    (CMakeLists path, line, library, header), for the features that have a quellory_feature_public call."""
    offers = public_offers(root)
    reported = set()
    for path, number, library, header in public_implementations(root):
        offered = offers.get(feature_of(path))
        if offered and library not in offered["LIBRARIES"] and library not in reported:
            reported.add(library)
            yield path, number, library, header


def read_allowlist(path):
    allowed = set()
    if path:
        with open(path, encoding="utf-8") as text:
            for line in text:
                line = line.split("#", 1)[0].strip()
                if line:
                    source, header = line.split()
                    allowed.add((source, header))
    return allowed


def count(root):
    cross = collections.Counter()
    upward = 0
    for source, _, header, why in offences(root):
        if why.startswith("up"):
            upward += 1
        else:
            cross[(feature_of(source), header)] += 1
    including, included = collections.Counter(), collections.Counter()
    for (from_feature, header), n in cross.items():
        including[from_feature] += n
        included[feature_of(header)] += n
    print("includes into another feature's insides: %d" % sum(cross.values()))
    print("includes up the layers: %d" % upward)
    for title, counts in (("including feature", including), ("included feature", included)):
        print("\nby %s:" % title)
        for feature, n in counts.most_common():
            print("  %4d %s" % (n, feature))
    by_header = collections.Counter()
    users = collections.defaultdict(set)
    for (from_feature, header), n in cross.items():
        by_header[header] += n
        users[header].add(from_feature)
    print("\nby header (includes, including features):")
    for header, n in by_header.most_common():
        print("  %4d %2d %s  <- %s" % (n, len(users[header]), header, " ".join(sorted(users[header]))))
    return 0


def check(root, allow_path):
    allowed = read_allowlist(allow_path)
    found = links = 0
    for source, number, header, why in offences(root):
        if (source, header) in allowed:
            continue
        found += 1
        print("%s:%d: includes %s: %s" % (source, number, header, why))
    for path, number, target, other in link_offences(root):
        if (path, target) in allowed:
            continue
        links += 1
        print("%s:%d: links %s: into the insides of feature %s" % (path, number, target, other))
    for path, number, library, header in unlinked_implementations(root):
        links += 1
        print("%s:%d: %s implements %s, but %s does not link it" % (
            path, number, library, header, public_target(feature_of(path))))
    if found:
        print("%d include(s) break the layer order or reach into another feature's insides." % found)
        print("Include another feature only through features/<name>/public/; see docs/DEVELOPING.md.")
    if links:
        print("%d link(s) name another feature's own library or leave one out of a public target." % links)
        print("Link another feature only through quellory_features_<name>_public and the QML modules its "
              "quellory_feature_public call offers, and list there every library behind a public header; "
              "see docs/DEVELOPING.md.")
    return 1 if found or links else 0


def rewrite(root, map_path):
    moves = {}
    with open(map_path, encoding="utf-8") as text:
        for line in text:
            if line.strip():
                old, new = line.split()
                moves[old] = new
    # Every mention of a moved path: include lines, Q_MOC_INCLUDE and comments that name the file.
    # A dot after the name ends a sentence unless a longer name goes on.
    pattern = re.compile(r'(?<![\w/.-])(%s)(?![\w/-]|\.\w)' % "|".join(
        re.escape(old) for old in sorted(moves, key=len, reverse=True)))

    def moved(match):
        return moves[match.group(1)]

    for path in source_files(root):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as text:
            before = text.read()
        after = pattern.sub(moved, before)
        if after != before:
            with open(full, "w", encoding="utf-8") as text:
                text.write(after)
    return 0


def public_path(header):
    parts = header.split("/")
    return "/".join(parts[:2] + ["public", parts[-1]])


def listed_as(here, path):
    """A pattern for `path` as a CMake source list in folder `here` names it."""
    relative = os.path.relpath(path, here).replace(os.sep, "/")
    return re.compile(r"(?<=\s)%s(?=[\s)])" % re.escape(relative))


def fix_cmake_lists(root, old, new):
    """Points the CMake source list that names `old` at `new`. A header no list names was found by
    moc beside its source; it is added after that source, since moc no longer finds it there."""
    source = os.path.splitext(old)[0] + ".cpp"
    lists = []
    for folder, _, files in os.walk(os.path.join(root, *old.split("/")[:2])):
        if "CMakeLists.txt" in files:
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as text:
                lists.append((os.path.relpath(folder, root), text.read()))
    for named, after_it in ((old, False), (source, True)):
        changed = False
        for here, text in lists:
            pattern = listed_as(here, named)
            if not pattern.search(text):
                continue
            moved = os.path.relpath(new, here).replace(os.sep, "/")
            if after_it:
                text = pattern.sub(lambda found: found.group(0) + "\n    " + moved, text, 1)
            else:
                text = pattern.sub(moved, text)
            with open(os.path.join(root, here, "CMakeLists.txt"), "w", encoding="utf-8") as out:
                out.write(text)
            changed = True
        if changed:
            return


def publish(root, map_path):
    headers = sorted({header for _, _, header, why in offences(root) if why.startswith("into")})
    moves = [(header, public_path(header)) for header in headers]
    targets = collections.Counter(new for _, new in moves)
    clashes = [new for new, n in targets.items() if n > 1 or os.path.exists(os.path.join(root, new))]
    if clashes:
        print("two headers would share a public name: %s" % " ".join(clashes))
        return 1
    for old, new in moves:
        os.makedirs(os.path.dirname(os.path.join(root, new)), exist_ok=True)
        subprocess.run(["git", "mv", old, new], cwd=root, check=True)
        fix_cmake_lists(root, old, new)
    with open(map_path, "a", encoding="utf-8") as text:
        for old, new in moves:
            text.write("%s %s\n" % (old, new))
    return rewrite(root, map_path)


def main(argv):
    if len(argv) < 2 or argv[1] not in ("count", "check", "rewrite", "publish"):
        print(__doc__)
        return 2
    command, rest = argv[1], argv[2:]
    allow = None
    if "--allow" in rest:
        at = rest.index("--allow")
        allow = rest[at + 1]
        del rest[at:at + 2]
    if command in ("rewrite", "publish"):
        return (rewrite if command == "rewrite" else publish)(rest[1] if len(rest) > 1 else ".", rest[0])
    root = rest[0] if rest else "."
    return count(root) if command == "count" else check(root, allow)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
