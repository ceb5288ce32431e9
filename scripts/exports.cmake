# Writes the module's linker version script: PyInit_velto, every symbol that
# the probe leaves undefined and the names in the LOOKUPS file (one a line),
# all else local. Names the module does not define (the interpreter's, the
# C++ runtime's) have no effect there.
#   cmake -DNM=nm -DPROBE=probe.so -DLOOKUPS=names.txt -DOUT=velto.exports -P exports.cmake
execute_process(COMMAND "${NM}" -D --undefined-only --format=posix "${PROBE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROBE}: ${error}")
endif()
set(script "{\n  global:\n    PyInit_velto;\n")
file(STRINGS "${LOOKUPS}" lookups REGEX "^[A-Za-z_]")
string(REPLACE "\n" ";" lines "${listing}")
list(APPEND lines ${lookups})
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ @]+)")
    string(APPEND script "    ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND script "  local: *;\n};\n")
file(WRITE "${OUT}.new" "${script}")
# Unchanged, it keeps its time, so the module is not linked again for nothing.
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.new" "${OUT}")
