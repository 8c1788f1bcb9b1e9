# Install rules and the Debian packages. The layout under the prefix:
#   bin/lumora (games/lumora in the Debian package), share/lumora/data/
#   (found as ../share/lumora/data from either), share/applications/,
#   share/icons/hicolor/, share/metainfo/, share/man/man6/, share/doc/<package>/.
# Two components: "game", what depends on the machine (lumora), and "data",
# everything else (lumora-data, architecture-independent).

# Everything the game reads at run time; `cmake --build --target lumora`
# builds it with the game, so a game-only build is complete.
add_custom_target(lumora_data DEPENDS lumora_assets lumora_strings lumora_levels_data lumora_icons)
add_dependencies(lumora lumora_data)

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${LUMORA_ASSET_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/data COMPONENT data)

# Debian's place for notices and the changelog is share/doc/<package>; the
# copyright file holds the licences, so LICENSE itself is not repeated.
foreach(component game data)
  set(_doc ${CMAKE_INSTALL_DATADIR}/doc/lumora)
  if(component STREQUAL data)
    set(_doc ${CMAKE_INSTALL_DATADIR}/doc/lumora-data)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/copyright ${CMAKE_BINARY_DIR}/desktop/changelog.gz
          DESTINATION ${_doc} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora COMPONENT game)

# --- Debian packages (cpack -G DEB; scripts/package.sh) ----------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumora developers")
set(CPACK_PACKAGE_CONTACT "The Lumora developers <lumora@lumora.example>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMORA_WEB_PAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_GAME_PACKAGE_NAME lumora)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# SDL opens EGL at run time, so shlibdeps cannot see it (it finds libgles2,
# which the game links); the driver behind it is the machine's business
# (libegl1 brings Mesa's unless another vendor's is installed).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libegl1, lumora-data (= ${PROJECT_VERSION})")
# Mesa's EGL (what libegl1 brings) draws nothing without Mesa's DRI drivers,
# which every desktop has but a bare system lacks; apt installs it with the
# game by default, and a machine with another vendor's driver may leave it out.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_GAME_DESCRIPTION "light-physics puzzle game
Emitters stream photons through mirrors, lenses, prisms, filters and magnets;
receivers light up when they get their colour at their rate. Each of the 160
levels starts scrambled: restore the locked parts with on-screen handles
while the light keeps flowing, and keep every receiver lit for three seconds.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME lumora-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_DATA_DESCRIPTION "light-physics puzzle game - data
The levels, pictures, fonts, music, sounds, texts and icons of Lumora, a
puzzle game in which photons stream through mirrors, lenses, prisms,
filters and magnets onto receivers.")

# Debian strips what a binary needs no more: symbols, and the compiler's
# .comment and .note sections (dh_strip's flags).
set(CPACK_LUMORA_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_package.cmake)
include(CPack)
