# CPack runs this after staging the packages' files: strip the binaries the
# way Debian's packaging does.
file(GLOB_RECURSE _files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER _files INCLUDE REGEX "/usr/(games|bin)/[^/]+$")
foreach(_bin IN LISTS _files)
  execute_process(COMMAND ${CPACK_LUMORA_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${_bin}
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "strip failed on ${_bin}")
  endif()
endforeach()
