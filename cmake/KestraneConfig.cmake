include("${CMAKE_CURRENT_LIST_DIR}/KestraneTargets.cmake")
