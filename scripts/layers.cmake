# Fails when a source folder includes a folder that is not below it.
#
# Two stacks of layers, lowest first, as docs/architecture.md draws them,
# with abi/ under both: the module's and the stand-ins'. A folder may include
# its own files and the layers below it in its own stack; two folders of one
# layer include nothing of each other. platform/ stands beside the module:
# the stand-ins see it only through the ABI records. A folder is the
# deepest one listed that holds the file.
#
#   cmake -DROOT=<repository> -DSTAMP=<file written on success> -P layers.cmake
set(VELTO_MODULE_LAYERS
  "host"
  "runtime/core"
  "runtime/conversion"
  "runtime/objects"
  "runtime/interop"
  "runtime/callbacks runtime/protocol"
  "generic"
  "boot")
set(VELTO_PLATFORM_LAYERS
  "platform/engine platform/tavolin platform/coreclr platform/siblings platform/checks"
  "platform/assembly/binding"
  "platform/assembly/interop"
  "platform/assembly/adapter"
  "platform/assembly/generic"
  "platform/assembly/core"
  "platform/assembly/root platform/assembly/externalconnections platform/assembly/markup
   platform/assembly/properties platform/assembly/rendering platform/assembly/revisions platform/assembly/tables
   platform/assembly/utility platform/assembly/vba"
  "platform/assembly/charts platform/assembly/drawing platform/assembly/pivot platform/assembly/saving"
  "platform/assembly/slicers")

set(VELTO_FOLDERS "abi")
set(rank_abi 0)
set(stack_abi "")
foreach(stack IN ITEMS MODULE PLATFORM)
  set(rank 1)
  foreach(layer IN LISTS VELTO_${stack}_LAYERS)
    string(REGEX REPLACE "[ \t\n]+" ";" folders "${layer}")
    foreach(folder IN LISTS folders)
      string(REPLACE "/" "." key "${folder}")
      set(rank_${key} ${rank})
      set(stack_${key} ${stack})
      list(APPEND VELTO_FOLDERS "${folder}")
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
endforeach()

# The deepest listed folder that holds a repository path, or "".
function(layer_folder path out)
  file(RELATIVE_PATH relative "${ROOT}" "${path}")
  set(best "")
  foreach(folder IN LISTS VELTO_FOLDERS)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if(relative MATCHES "^${folder}/" AND length GREATER best_length)
      set(best "${folder}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(violations "")
set(unranked "")
foreach(top IN ITEMS abi host platform runtime generic boot)
  file(GLOB_RECURSE sources "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    layer_folder("${source}" folder)
    if(folder STREQUAL "")
      string(APPEND unranked "\n  ${shown}")
      continue()
    endif()
    string(REPLACE "/" "." from "${folder}")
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
      layer_folder("${found}" to_folder)
      if(to_folder STREQUAL folder)
        continue()
      endif()
      string(REPLACE "/" "." to "${to_folder}")
      if(to_folder STREQUAL "")
        string(APPEND violations "\n  ${shown} includes ${target} (outside the layers)")
      elseif(NOT stack_${to} STREQUAL "" AND NOT stack_${to} STREQUAL stack_${from})
        string(APPEND violations "\n  ${shown} includes ${target} (${to_folder}/ stands beside ${folder}/)")
      elseif(rank_${to} GREATER_EQUAL rank_${from})
        string(APPEND violations "\n  ${shown} includes ${target} (${to_folder}/ is not below ${folder}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(unranked)
  string(APPEND violations "\nIn no layer (add their folder to scripts/layers.cmake):${unranked}")
endif()
if(violations)
  message(FATAL_ERROR "A folder includes one that is not below it:${violations}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
