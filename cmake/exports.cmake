# SPDX-License-Identifier: MIT
# The library's exported functions, listed once. The ELF version script is
# generated from this list (library/exports.map.in), the tests check every
# built library and program against it, and the package texts name them from
# it. The header declares each of them with KESTRANE_EXPORT; a name here that
# the library does not define stops the ELF link.
set(kestrane_exports SetLimits SetValue Convert GetValue ValidateDataIntegrity)

# The same names as prose: "A, B and C".
list(POP_BACK kestrane_exports kestrane_last_export)
list(JOIN kestrane_exports ", " kestrane_exports_in_words)
string(APPEND kestrane_exports_in_words " and ${kestrane_last_export}")
list(APPEND kestrane_exports ${kestrane_last_export})
unset(kestrane_last_export)
