"""Names the functions of the app's start-up record, in the order of their first call, one per line,
as the linker's --symbol-ordering-file reads them.

Usage: order_file.py PROGRAM RECORD_FOLDER

PROGRAM is the instrumented program that wrote the records; RECORD_FOLDER holds one record per
process it ran (see recorder.cpp). The app's own run is the one started with "--app".
"""

import pathlib
import subprocess
import sys


def function_names(program):
    """The linker name of each function of `program`, by its address."""
    listing = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True)
    names = {}
    for line in listing.stdout.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwW":
            names.setdefault(int(parts[0], 16), parts[2])
    return names


def app_record(folder):
    for record in sorted(pathlib.Path(folder).iterdir()):
        arguments, _, addresses = record.read_text().partition("\n")
        if arguments.split()[1:2] == ["--app"]:
            return addresses.split()
    sys.exit("no record of the app's start-up in " + str(folder))


def main():
    program, folder = sys.argv[1], sys.argv[2]
    names = function_names(program)
    written = set()
    for address in app_record(folder):
        name = names.get(int(address, 16))
        if name and name not in written:
            written.add(name)
            print(name)


if __name__ == "__main__":
    main()
