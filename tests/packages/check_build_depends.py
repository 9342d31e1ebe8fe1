#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Fails unless the Debian control file --control names in its source's
Build-Depends, for the checks alone (<!nocheck>), exactly the packages given,
which a distribution's build has for its tests (read by python3-debian). One
missing, such a build leaves the tests that need it out without failing; one
more is installed for no test."""

import argparse
import sys

from debian import deb822


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--control", required=True)
    parser.add_argument("packages", nargs="*")
    args = parser.parse_args()

    with open(args.control, encoding="utf-8") as control:
        source = next(deb822.Deb822.iter_paragraphs(control))
    for_checks = set()
    for_every_build = set()
    for alternatives in deb822.PkgRelation.parse_relations(source.get("Build-Depends", "")):
        for relation in alternatives:
            checks_alone = relation["restrictions"] == [[deb822.PkgRelation.BuildRestriction(False, "nocheck")]]
            (for_checks if checks_alone else for_every_build).add(relation["name"])

    needed = set(args.packages)
    faults = []
    for name in sorted(needed - for_checks):
        if name in for_every_build:
            faults.append(f"Build-Depends names {name} for every build, not for the checks alone (<!nocheck>)")
        else:
            faults.append(f"Build-Depends lacks {name} <!nocheck>, which the tests of a distribution's build need")
    for name in sorted(for_checks - needed):
        faults.append(f"Build-Depends names {name} <!nocheck>, which no test needs")
    if faults:
        sys.exit(f"{args.control}:\n" + "\n".join(faults))


if __name__ == "__main__":
    main()
