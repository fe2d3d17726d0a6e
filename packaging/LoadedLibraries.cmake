# The libraries acct loads by dlopen when a run needs them (libarchive for
# a backup, cairo for a PDF print run, ...) rather than linking them, so
# that a session start maps none of them. dpkg-shlibdeps sees only what is
# linked, so each is recorded here for the package's dependencies.
#
#   acct_loaded_library(NAME FALLBACK_SONAME SONAME_VAR PACKAGE_VAR
#                       [HINTS folder...])
#
# Sets SONAME_VAR to the soname of the library NAME (libNAME.so, read from
# the library itself, FALLBACK_SONAME when it cannot be read) and
# PACKAGE_VAR to the Debian package that holds it (empty off Debian), and
# adds that package to the global property ACCT_LOADED_PACKAGES.
function(acct_loaded_library name fallback soname_var package_var)
  cmake_parse_arguments(PARSE_ARGV 4 loaded "" "" "HINTS")
  find_library(ACCT_${name}_FILE NAMES ${name} HINTS ${loaded_HINTS})
  set(soname ${fallback})
  if(ACCT_${name}_FILE AND CMAKE_OBJDUMP)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${ACCT_${name}_FILE}
                    OUTPUT_VARIABLE dynamic ERROR_QUIET)
    if(dynamic MATCHES "SONAME +([^\n ]+)")
      set(soname ${CMAKE_MATCH_1})
    endif()
  endif()
  set(package "")
  if(ACCT_${name}_FILE)
    get_filename_component(directory ${ACCT_${name}_FILE} DIRECTORY)
    execute_process(COMMAND dpkg-query -S ${directory}/${soname}
                    OUTPUT_VARIABLE owner ERROR_QUIET)
    if(owner MATCHES "^([^:]+):")
      set(package ${CMAKE_MATCH_1})
    endif()
  endif()
  if(package)
    set_property(GLOBAL APPEND PROPERTY ACCT_LOADED_PACKAGES ${package})
  endif()
  set(${soname_var} ${soname} PARENT_SCOPE)
  set(${package_var} ${package} PARENT_SCOPE)
endfunction()
