#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Fails unless a release's THIRD-PARTY-NOTICES.txt covers every component
whose code the release ships, found in the shipped files themselves: the
debug information of each of them (the FILE.debug files of --debug-dir, from
the debug archive, read with --objdump and --nm):
  - each compile unit of its DWARF, by its source path, and for MinGW-w64's
    code each file of its line tables that MinGW-w64's own build compiled in
    (a header such as winpthreads' pthread.h, not one of the installed
    headers, which Debian's copyright file does not name);
  - each namespace of its DWARF outside the C++ implementation's own names
    (a library that another one carries inside it, as libstdc++ carries
    fast_float and Ryu);
  - in the files that this build links (those with units of the project's
    own), the code of the toolchain's static libraries, which have no DWARF:
    a global symbol that one of the libraries in --gcc-library-dir defines.
    (The runtime DLLs were linked with DWARF for all they hold, and define
    names that other static libraries define too.)
What is not in the tables below fails the check, so a toolchain that links in
new code fails it until the notices and the tables name that code.
Each component must have a section of its own, headed "N. NAME", holding its
licence texts (or a section "X. NAME" that several share holding them), each
whole, as Debian's files give them: for MinGW-w64's code the licence and
copyright lines that Debian's machine-readable copyright file
--mingw-copyright gives each of its source files (read by python3-debian);
for GCC's, the GCC Runtime Library Exception of --gcc-copyright and the GPL
of --common-licenses.
"""

import argparse
import pathlib
import re
import subprocess
import sys

from debian import copyright as dep5

# Compile units: a pattern on "PATH\nCOMPILATION FOLDER" => the component.
UNIT_COMPONENTS = [
    (r"^\./(library|driver)/", "Kestrane"),
    (r"^\./mingw-w64-crt/", "MinGW-w64 runtime"),
    (r"^\./mingw-w64-libraries/winpthreads/", "winpthreads"),
    (r"(^|/)libgcc(/|$)", "libgcc"),
    (r"(^|/)libstdc\+\+-v3(/|$)", "libstdc++"),
]
# MinGW-w64's components take their licences from --mingw-copyright, file by file.
DEP5_COMPONENTS = {"MinGW-w64 runtime", "winpthreads"}
# Namespaces that are not the implementation's own => the component.
NAMESPACE_COMPONENTS = [(r"^(kestrane|nurvask)$", "Kestrane"), (r"^fast_float$", "fast_float"), (r"^ryu$", "Ryu")]
# Static libraries of --gcc-library-dir => the component.
ARCHIVE_COMPONENTS = [
    (r"^libgcc(_eh)?\.a$", "libgcc"),
    (r"^libssp(_nonshared)?\.a$", "libssp"),
    (r"^lib(std|sup)c\+\+[a-z]*\.a$", "libstdc++"),
]


def component_of(table, subject):
    return next((component for pattern, component in table if re.search(pattern, subject)), None)


def normalise(text):
    return re.sub(r"[ \t\r\n]+", " ", text).strip()


def read_text(path):
    path = pathlib.Path(path)
    if not path.exists():
        sys.exit(f"{path} is missing: the Debian package that holds it is not installed")
    return path.read_text(encoding="utf-8")


def tool_output(*command):
    result = subprocess.run(command, capture_output=True, text=True, errors="replace", check=False,
                            env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


class Check:
    def __init__(self, args):
        self.args = args
        self.failures = []
        self.seen = []
        self.dep5_paths_checked = set()
        self.scopes = {}
        gcc_runtime = [("part", args.gcc_copyright, "Version 3.1, 31 March 2009",
                        "requirements of the license of GCC."),
                       ("file", f"{args.common_licenses}/GPL-3")]
        self.licences = {
            "libstdc++": gcc_runtime,
            "libgcc": gcc_runtime,
            "libssp": gcc_runtime,
            "fast_float": [("dep5", "expat"), ("line", "Copyright (c) 2021 The fast_float authors")],
            "Ryu": [("file", f"{args.common_licenses}/Apache-2.0"), ("line", "Copyright 2018 Ulf Adams")],
        }
        notices = read_text(args.notices).replace("\r\n", "\n")
        # Its sections, each headed "N. NAME" (a component's) or "X. NAME" (a
        # licence text that several components share) over a line of "=".
        self.sections = re.split(r"\n(?=(?:[0-9]+|[A-Z])\. [^\n]*\n=+\n)", notices)
        self.shared = " ".join(s for s in self.sections if re.match(r"[A-Z]\. ", s))
        with open(args.mingw_copyright, encoding="utf-8") as file:
            self.mingw = dep5.Copyright(file)
        self.standalone = {p.license.synopsis: p.license.text for p in self.mingw.all_license_paragraphs()}

    def fail(self, message):
        self.failures.append(message)

    # Fails unless the sections of `component` hold `text`, which covers `what`.
    def expect_text(self, component, text, what):
        flat = normalise(text)
        if flat not in self.scopes[component]:
            self.fail(f"THIRD-PARTY-NOTICES.txt lacks the text that covers {what}, which begins: {flat[:160]}")

    def expect_licences(self, component, where):
        for kind, *fields in self.licences.get(component, []):
            if kind == "file":
                self.expect_text(component, read_text(fields[0]), f"{component} ({where}): {fields[0]}")
            elif kind == "part":
                path, first, last = fields
                text = read_text(path)
                begin, end = text.find(first), text.find(last)
                if begin == -1 or end < begin:
                    sys.exit(f'{path} has no text from "{first}" to "{last}"')
                self.expect_text(component, text[begin:end + len(last)], f"{component} ({where}): {path}")
            elif kind == "dep5":
                if not self.standalone.get(fields[0]):
                    sys.exit(f"{self.args.mingw_copyright} has no text of the licence {fields[0]}")
                self.expect_text(component, self.standalone[fields[0]],
                                 f"{component} ({where}): the {fields[0]} licence of {self.args.mingw_copyright}")
            else:
                self.expect_text(component, fields[0], f"{component} ({where})")

    # Fails unless `component` has a section of the notices, with its licences.
    def expect_component(self, component, where):
        if component in self.seen or component == "Kestrane":
            return
        self.seen.append(component)
        own = [s for s in self.sections if re.match(rf"[0-9]+\. {re.escape(component)}[ ,:\n]", s)]
        if not own:
            self.fail(f"THIRD-PARTY-NOTICES.txt has no section headed with a number and {component} "
                      f"(found in {where})")
        self.scopes[component] = normalise(" ".join(own[-1:]) + " " + self.shared)
        self.expect_licences(component, where)

    def expect_covered(self, table, subject, found_in, holding):
        component = component_of(table, subject)
        if component is None:
            self.fail(f"{holding}, which no component of THIRD-PARTY-NOTICES.txt covers")
        else:
            self.expect_component(component, found_in)

    # The MinGW-w64 source file `path` of `component`, in `where`: the licence
    # of the last Files paragraph that matches it, as Debian's format has it,
    # and of every paragraph that names it exactly.
    def expect_dep5_licences(self, component, path, where):
        if path in self.dep5_paths_checked:
            return
        self.dep5_paths_checked.add(path)
        last = self.mingw.find_files_paragraph(path)
        if last is None:
            self.fail(f"{self.args.mingw_copyright} says nothing of {path} ({where})")
            return
        applying = [p for p in self.mingw.all_files_paragraphs() if path in p.files and p is not last]
        for paragraph in applying + [last]:
            licence = paragraph.license
            text = licence.text if licence.text.strip() else self.standalone.get(licence.synopsis, "")
            if not text.strip():
                self.fail(f"{self.args.mingw_copyright} has no text of the licence {licence.synopsis} of {path}")
                continue
            self.expect_text(component, text, f"{path} ({where}), under {licence.synopsis}")
            for line in (paragraph.copyright or "").splitlines():
                if line.strip() and line.strip() != "public-domain":
                    self.expect_text(component, line, f"{path} ({where}), whose copyright is {line.strip()}")

    # Compile units and namespaces (each at the top of a unit, or in an
    # unnamed namespace there); whether the file has units of the project's own.
    def dwarf_info(self, debug_file, where):
        info = tool_output(self.args.objdump, "--dwarf=info", "--dwarf-depth=3", debug_file)
        entries = re.split(r"\n(?= <[0-9]+><[0-9a-f]+>: Abbrev Number: )", info)
        units, own_units, unnamed_parent = 0, False, False
        for entry in entries:
            header = re.match(r" <([0-9]+)><[0-9a-f]+>: Abbrev Number: [0-9]+ \((DW_TAG_\w+)\)", entry)
            if not header:
                continue
            level, tag = int(header[1]), header[2]

            def attribute(name, entry=entry):
                found = re.search(rf"\n +<[0-9a-f]+> +{name} *: (\([^)]*\): )?([^\n]*)", entry)
                return found[2] if found else ""

            name = attribute("DW_AT_name")
            if level == 0 and tag == "DW_TAG_compile_unit":
                units += 1
                folder = attribute("DW_AT_comp_dir")
                component = component_of(UNIT_COMPONENTS, f"{name}\n{folder}")
                if component is None:
                    self.fail(f"{where} holds the compile unit {name} (compiled in {folder}), "
                              "which no component of THIRD-PARTY-NOTICES.txt covers")
                elif component == "Kestrane":
                    own_units = True
                else:
                    self.expect_component(component, where)
                    if component in DEP5_COMPONENTS:
                        self.expect_dep5_licences(component, re.sub(r"^\./", "", name), where)
                continue
            if level == 1:
                unnamed_parent = tag == "DW_TAG_namespace" and name == ""
            if (tag == "DW_TAG_namespace" and name and not re.match(r"std$|_", name)
                    and (level == 1 or (level == 2 and unnamed_parent))):
                self.expect_covered(NAMESPACE_COMPONENTS, name, where, f"{where} holds code of the namespace {name}")
        if units == 0:
            self.fail(f"{debug_file} has no compile unit")
        return own_units

    # The files of MinGW-w64's line tables: each table's folders, then its
    # files, each "N\tFOLDER\tNAME" (DWARF 5; DWARF 4 counts folders from 1).
    def line_tables(self, debug_file, where):
        folders, in_folders = {}, False
        for row in tool_output(self.args.objdump, "--dwarf=line", debug_file).splitlines():
            if row.startswith(" The Directory Table"):
                in_folders = True
            elif row.startswith(" The File Name Table"):
                in_folders = False
            elif in_folders and (folder := re.match(r"  ([0-9]+)\t(\([^)]*\): )?(.*)$", row)):
                folders[folder[1]] = folder[3]
            elif not in_folders and (file := re.match(r"  [0-9]+\t([0-9]+)\t(\([^)]*\): )?(.*)$", row)):
                path = f"{folders.get(file[1], '')}/{file[3]}"
                if not path.startswith("./mingw-w64-"):
                    continue
                while re.search(r"[^/.][^/]*/\.\./", path):
                    path = re.sub(r"[^/.][^/]*/\.\./", "", path)
                component = component_of(UNIT_COMPONENTS, f"{path}\n")
                if component in DEP5_COMPONENTS:
                    self.expect_component(component, where)
                    self.expect_dep5_licences(component, re.sub(r"^\./", "", path), where)

    # The toolchain's static libraries: a global name that the file defines
    # (not the stub of a name that it imports from a DLL).
    def static_libraries(self, debug_file, where, archives):
        defined = set(re.findall(r"^[0-9a-f]+ [A-Z] (.+)$", tool_output(self.args.nm, "--defined-only", debug_file),
                                 re.MULTILINE))
        for archive, symbols in archives.items():
            found = next((s for s in symbols if s in defined and f"__imp_{s}" not in defined), None)
            if found:
                self.expect_covered(ARCHIVE_COMPONENTS, archive, f"{where}, which holds {found} of {archive}",
                                    f"{where} holds code of {archive} ({found})")

    def run(self):
        # The global symbols that each static library defines, but import
        # libraries (only stubs of a DLL's names).
        archives = {}
        for archive in sorted(pathlib.Path(self.args.gcc_library_dir).glob("*.a")):
            symbols = tool_output(self.args.nm, "--defined-only", "--extern-only", str(archive))
            if " I __imp_" not in symbols:
                archives[archive.name] = re.findall(r"^[0-9a-f]+ [A-Z] (.+)$", symbols, re.MULTILINE)
        debug_files = sorted(pathlib.Path(self.args.debug_dir).glob("*.debug"))
        if not debug_files:
            sys.exit(f"{self.args.debug_dir} holds no debug information")
        for debug_file in debug_files:
            where = debug_file.stem
            own_units = self.dwarf_info(str(debug_file), where)
            self.line_tables(str(debug_file), where)
            if own_units:
                self.static_libraries(str(debug_file), where, archives)
        for failure in self.failures:
            print(failure, file=sys.stderr)
        print(f"Components found in the shipped files: {', '.join(self.seen)}")
        return 1 if self.failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("notices", "debug-dir", "gcc-library-dir", "gcc-copyright", "mingw-copyright",
                   "common-licenses", "objdump", "nm"):
        parser.add_argument(f"--{option}", required=True)
    return Check(parser.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
