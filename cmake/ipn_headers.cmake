# ipn_headers(TARGET [PUBLIC header...] [PRIVATE header...] [INSIDE name])
#
# Each header, given relative to the current source folder, becomes
# reachable by its path from the project's root ("console/term/encoder.h"):
# PRIVATE headers from the target's own sources only, PUBLIC ones also from
# whoever links the target. The headers are linked into include trees of the
# target's own in the build tree, so an include of a header that a target
# neither owns nor links fails to build. INSIDE names an interface target
# that also reaches the private headers, for the tests, fuzz targets and
# benchmarks of the target's insides.
function(ipn_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INSIDE" "PUBLIC;PRIVATE")
  set(trees ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${trees})
  foreach(kind PUBLIC PRIVATE)
    string(TOLOWER ${kind} tree)
    set(tree ${trees}/${tree})
    foreach(header ${arg_${kind}})
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      get_filename_component(folder ${tree}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${tree}/${path} SYMBOLIC)
    endforeach()
    if(arg_${kind})
      target_include_directories(${target} ${kind} ${tree})
    endif()
  endforeach()
  if(arg_INSIDE)
    add_library(${arg_INSIDE} INTERFACE)
    target_include_directories(${arg_INSIDE} INTERFACE ${trees}/private)
    target_link_libraries(${arg_INSIDE} INTERFACE ${target})
  endif()
endfunction()
