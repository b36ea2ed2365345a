"""Names the functions of the app's start-up record, in the order of their first call, then those that
a visit to every screen runs besides, one per line, as the linker's --symbol-ordering-file reads them.

Usage: order_file.py PROGRAM RECORD_FOLDER

PROGRAM is the instrumented program that wrote the start-up records; RECORD_FOLDER holds one record
per process run (see recorder.cpp). The app's own start-up is the run started with "--app"; a visit
to every screen is a run started with "--memory-probe", by the program its record names.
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


def records(folder):
    """(arguments, addresses) of each record in `folder`."""
    for record in sorted(pathlib.Path(folder).iterdir()):
        arguments, _, addresses = record.read_text().partition("\n")
        yield arguments.split(), addresses.split()


def main():
    program, folder = sys.argv[1], sys.argv[2]
    held = list(records(folder))
    start_up = [addresses for arguments, addresses in held if arguments[1:2] == ["--app"]]
    if not start_up:
        sys.exit("no record of the app's start-up in " + str(folder))
    runs = [(program, start_up[0])]
    runs += [(arguments[0], addresses) for arguments, addresses in held if arguments[1:2] == ["--memory-probe"]]
    written = set()
    for run_program, addresses in runs:
        names = function_names(run_program)
        for address in addresses:
            name = names.get(int(address, 16))
            if name and name not in written:
                written.add(name)
                print(name)


if __name__ == "__main__":
    main()
