# SPDX-License-Identifier: MIT
# What `git archive` (a forge's source tarball) writes here of the commit that
# it archives: .gitattributes gives this file export-subst. In a clone, and in
# the source package (make-source-package.cmake), the placeholders stay as
# they are; reproducible.cmake and version.cmake read the values only where
# git filled them in.
set(kestrane_archive_commit "$Format:%H$")
set(kestrane_archive_time "$Format:%ct$")
set(kestrane_archive_describe "$Format:%(describe:match=v[0-9]*)$")
