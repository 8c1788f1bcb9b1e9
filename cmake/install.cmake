# Install rules and the Debian package. The layout under the prefix:
#   bin/lumora, share/lumora/data/ (found as ../share/lumora/data from bin/),
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/,
#   share/doc/lumora/ (copyright, README).

# Everything the game reads at run time; `cmake --build --target lumora`
# builds it with the game, so a game-only build is complete.
add_custom_target(lumora_data DEPENDS lumora_assets lumora_strings lumora_levels_data lumora_icons)
add_dependencies(lumora lumora_data)

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${LUMORA_ASSET_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/data)

# The desktop entry, icons, AppStream file and man page: assets/desktop.
# Debian's place for notices is share/doc/<package>, whatever the project's name.
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/copyright ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)

# --- Debian package (cpack -G DEB) -------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumora developers")
set(CPACK_PACKAGE_CONTACT "The Lumora developers <lumora@lumora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light-physics puzzle game")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Emitters stream photons through mirrors, lenses, prisms, filters and magnets;
receivers light up when they get their colour at their rate. Each of the 160
levels starts scrambled: restore the locked parts with on-screen handles
while the light keeps flowing, and keep every receiver lit for three seconds.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMORA_WEB_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# EGL (SDL opens it) and Mesa's drivers are loaded at run time, so shlibdeps
# cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
