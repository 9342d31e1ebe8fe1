cmake_minimum_required(VERSION 3.25)
# Fails unless each PE file of FILES is marked for address-space layout
# randomisation (DYNAMIC_BASE, with its relocations kept) and data execution
# prevention (NX_COMPAT).
foreach(file IN LISTS FILES)
  execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${file}")
  endif()
  string(REGEX MATCH "\nDllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*" characteristics "${headers}")
  foreach(flag IN ITEMS DYNAMIC_BASE NX_COMPAT)
    if(NOT characteristics MATCHES "\t${flag}\n")
      message(SEND_ERROR "${file} is not marked ${flag}")
    endif()
  endforeach()
  if(NOT headers MATCHES "\nPE File Base Relocations")
    message(SEND_ERROR "${file} has no relocations, so it cannot be moved")
  endif()
endforeach()
