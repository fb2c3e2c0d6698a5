# What a Debian system expects beside the two programs (manual pages, bash completion, AppStream
# metadata, the changelog and copyright), and the package that `cpack -G DEB` makes from the build
# folder. The program files themselves are installed by app/ and cli/.

# The release of PROJECT_VERSION as seconds since 1970 (2026-12-13); the changelog, the manual
# pages and the AppStream metadata take their date from it.
set(NUV_RELEASE_EPOCH 1797120000)

set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${NUV_RELEASE_EPOCH})  # string(TIMESTAMP) then reads this, not the clock
string(TIMESTAMP NUV_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP NUV_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP NUV_RELEASE_MONTH "%B %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

set(NUV_MAINTAINER "The nuv maintainers <maintainers@users.noreply.c-seed-a6e796af.example>")
set(NUV_APPSTREAM_ID io.github.nuv_adviser.nuv)

# Debian wants manual pages and the changelog compressed with gzip -9n: no name, no time stamp,
# so the package is the same whenever it is built.
find_program(NUV_GZIP gzip REQUIRED)
set(nuv_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
function(nuv_gzip source output)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${NUV_GZIP} -9 -n -c ${source} > ${output}
        DEPENDS ${source}
        VERBATIM
    )
endfunction()

configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${nuv_packaging_dir}/changelog @ONLY)
nuv_gzip(${nuv_packaging_dir}/changelog ${nuv_packaging_dir}/changelog.gz)
set(nuv_manual_pages nuv-sim)
if(NUV_BUILD_GUI)
    list(APPEND nuv_manual_pages nuv)
endif()
set(nuv_packaging_files ${nuv_packaging_dir}/changelog.gz)
foreach(page IN LISTS nuv_manual_pages)
    configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${nuv_packaging_dir}/${page}.1 @ONLY)
    nuv_gzip(${nuv_packaging_dir}/${page}.1 ${nuv_packaging_dir}/${page}.1.gz)
    list(APPEND nuv_packaging_files ${nuv_packaging_dir}/${page}.1.gz)
    install(FILES ${nuv_packaging_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(nuv_packaging_files ALL DEPENDS ${nuv_packaging_files})

install(FILES ${PROJECT_SOURCE_DIR}/res/nuv-sim.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME nuv-sim)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
              ${nuv_packaging_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(NUV_BUILD_GUI)
    configure_file(${PROJECT_SOURCE_DIR}/res/${NUV_APPSTREAM_ID}.metainfo.xml.in
                   ${nuv_packaging_dir}/${NUV_APPSTREAM_ID}.metainfo.xml @ONLY)
    install(FILES ${nuv_packaging_dir}/${NUV_APPSTREAM_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nuv)
set(CPACK_PACKAGE_VENDOR "The nuv maintainers")
set(CPACK_PACKAGE_CONTACT "${NUV_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # nuv_<version>_<architecture>.deb
# Not "games": an adviser plays nothing itself, and Debian keeps that section for /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The window draws its Chinese texts in a Kai and a Song face; without one of each Qt picks an
# unpredictable fallback. Qt's own Chinese texts (standard buttons) come from the translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-ukai | fonts-arphic-gkai00mp, fonts-arphic-uming | fonts-arphic-gbsn00lp")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# CPack indents the lines after the summary and turns an empty line into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "baccarat betting adviser
Follow one baccarat shoe from its first hand and click the result of every
hand (Banker, Player or Tie). The adviser records the shoe in two grids,
settles the advice it gave for that hand and says what to do on the next one:
which side to back, with how many base units and how many yuan, or to sit the
hand out. It keeps the score and the yield of its advice and ends the shoe on
its stop rules.

The package holds the desktop program nuv and the command-line tool nuv-sim,
which replays shoes, tests the strategy on random shoes and searches for the
best stop thresholds, also in shards on several machines.")
include(CPack)
