# Fails when a source folder includes a folder above it.
#
# The layers, lowest first, as docs/architecture.md draws them: a folder may
# include its own layer and the ones below. platform/ stands beside host/:
# the stand-ins see the module only through the ABI records.
#
#   cmake -DROOT=<repository> -DSTAMP=<file written on success> -P layers.cmake
set(VELTO_LAYERS "abi" "host platform" "runtime" "generic" "boot")

set(rank 0)
foreach(layer IN LISTS VELTO_LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The top-level folder of a repository path, or "" outside the layers.
function(layer_folder path out)
  file(RELATIVE_PATH relative "${ROOT}" "${path}")
  string(REGEX MATCH "^[^/]+" top "${relative}")
  if(DEFINED rank_${top} AND NOT relative MATCHES "^\\.\\.")
    set(${out} "${top}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
foreach(folder IN ITEMS abi host platform runtime generic boot)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    get_filename_component(here "${source}" DIRECTORY)
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
      # As the compiler looks: next to the file, then from the root.
      get_filename_component(beside "${here}/${target}" ABSOLUTE)
      get_filename_component(rooted "${ROOT}/${target}" ABSOLUTE)
      if(EXISTS "${beside}")
        set(found "${beside}")
      elseif(EXISTS "${rooted}")
        set(found "${rooted}")
      else()
        continue()  # generated or outside the repository
      endif()
      layer_folder("${found}" to)
      if(to STREQUAL "" OR to STREQUAL folder)
        continue()
      endif()
      if(rank_${to} GREATER_EQUAL rank_${folder})
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND violations "\n  ${shown} includes ${target} (${to}/ is not below ${folder}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A folder includes one that is not below it:${violations}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
