# The bash completion, and the Debian package `cpack -G DEB` makes from an
# install of this build: the program, its manual page, the documents and
# the completion, with the run-time dependencies found by dpkg-shlibdeps
# and the libraries acct loads by dlopen.

# The completion is written by acct itself from its table of commands, so it
# offers every command and flag the program has. Run at build time, also in
# the sanitizer builds, where a leak report at exit must not fail the build.
set(acct_completion ${PROJECT_BINARY_DIR}/acct.bash-completion)
add_custom_command(
  OUTPUT ${acct_completion}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          sh -c "\"$1\" completion bash >\"$2.new\" && mv \"$2.new\" \"$2\""
          sh $<TARGET_FILE:acct> ${acct_completion}
  DEPENDS acct
  VERBATIM)
add_custom_target(bash_completion ALL DEPENDS ${acct_completion})
install(FILES ${acct_completion}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME acct)

set(CPACK_PACKAGE_NAME acct)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "stock control and nominal ledger for a small business")
set(CPACK_PACKAGE_DESCRIPTION
    "A terminal accounting suite: a stock file and unit table, double-entry
posting runs to a nominal ledger, month ends, year-end accounts, exports
for hledger, ledger and Beancount, and backups of a whole company.")
set(CPACK_PACKAGE_CONTACT "acct maintainers <acct@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries loaded by dlopen when a run needs them (the backups',
# cairo's for PDF printing: packaging/LoadedLibraries.cmake) are not
# linked, so dpkg-shlibdeps cannot see them: they are named here, beside
# what it finds.
get_property(loaded_packages GLOBAL PROPERTY ACCT_LOADED_PACKAGES)
if(loaded_packages)
  list(REMOVE_DUPLICATES loaded_packages)
  list(JOIN loaded_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
# A PDF print run needs a fixed-pitch font, which fontconfig finds there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# The tools the exports are read with are suggested, not required.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hledger, ledger, beancount, bash-completion")
include(CPack)
