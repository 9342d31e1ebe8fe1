#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Fails unless every Debian package in --packages-dir grants the project's
own licence, --licence (LICENSE): the copyright file that each ships (a
-dbgsym package's documents are its package's, through a link), read by
python3-debian's DEP-5 reader, must give for all files (Files: *) the holder
of LICENSE's copyright line, and as their licence LICENSE's text after that
line, word for word, inline or in a stand-alone License paragraph."""

import argparse
import pathlib
import re
import sys

from debian import copyright as dep5
from debian import debfile


def words(text):
    return re.sub(r"\s+", " ", text).strip()


def first_difference(expected, found):
    """The words of each from the first that differs on (a dozen, or none)."""
    expected, found = expected.split(), found.split()
    at = next((i for i, pair in enumerate(zip(expected, found)) if pair[0] != pair[1]),
              min(len(expected), len(found)))
    return " ".join(expected[at:at + 12]) or "nothing", " ".join(found[at:at + 12]) or "nothing"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--packages-dir", required=True)
    parser.add_argument("--licence", required=True)
    args = parser.parse_args()

    licence = pathlib.Path(args.licence).read_text(encoding="utf-8")
    found = re.search(r"^Copyright \(c\) (.+)\n", licence, re.MULTILINE)
    if not found:
        sys.exit(f"{args.licence} has no line \"Copyright (c) HOLDER\"")
    holder = found.group(1).strip()
    grant = words(licence[found.end():])

    faults = []
    packages = sorted(pathlib.Path(args.packages_dir).glob("*.deb"))
    if not packages:
        sys.exit(f"{args.packages_dir} holds no Debian package")
    for package in packages:
        name = package.name.split("_")[0]
        data = debfile.DebFile(str(package)).data.tgz()
        members = {member.name: member for member in data.getmembers()}
        documents = members.get(f"./usr/share/doc/{name}")
        if documents is not None and documents.issym():
            continue
        member = members.get(f"./usr/share/doc/{name}/copyright")
        if member is None or not member.isfile():
            faults.append(f"{name} ships no copyright file")
            continue
        document = dep5.Copyright(data.extractfile(member).read().decode("utf-8"))
        all_files = next((paragraph for paragraph in document.all_files_paragraphs()
                          if paragraph.files == ("*",)), None)
        if all_files is None:
            faults.append(f"{name}'s copyright file has no paragraph for all files (Files: *)")
            continue
        if words(all_files.copyright or "") != holder:
            faults.append(f"{name}'s copyright file gives all files the copyright of "
                          f"\"{all_files.copyright}\", not of \"{holder}\", as {args.licence} does")
        given = all_files.license
        text = given.text or next((paragraph.license.text for paragraph in document.all_license_paragraphs()
                                   if paragraph.license.synopsis == given.synopsis), "")
        if words(text) != grant:
            expected, found = first_difference(grant, words(text))
            faults.append(f"{name}'s copyright file grants all files a licence ({given.synopsis}) whose text "
                          f"is not that of {args.licence}: where that has \"{expected} ...\", it has "
                          f"\"{found} ...\"")
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
