# What `cmake --install` lays out, by the GNU directory names, and the Debian
# package that scripts/package makes of it with CPack. Every install rule of
# the project is here.
#
#   bin/kelvane                          the program
#   lib/kelvane/                         its sound and history modules
#   share/kelvane/                       声音, the news posters (图片), the
#                                        feature description, the cut
#                                        faces (字体) and the ranking of
#                                        ordinary text (词频)
#   share/applications/, share/metainfo/ the menu entry and its AppStream data
#   share/icons/hicolor/                 the icon at every size
#   share/man/man1/kelvane.1.gz          the manual page
#
# The installed program finds share/kelvane from its own folder, so an
# installed tree still runs after it is moved; it writes only to the user's
# configuration folder.
include(GNUInstallDirs)

# One application id for the desktop entry, the metainfo, the icon names and
# the program's desktop file name (scripts/make-images names the icons too).
set(KELVANE_APP_ID org.kelvane.kelvane)
set(KELVANE_DIST ${CMAKE_SOURCE_DIR}/dist)

file(RELATIVE_PATH KELVANE_INSTALLED_DATA
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kelvane)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/locations.cpp
    TARGET_DIRECTORY kelvane_ui
    PROPERTIES COMPILE_DEFINITIONS "KELVANE_INSTALLED_DATA=\"${KELVANE_INSTALLED_DATA}\"")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/startup.cpp
    TARGET_DIRECTORY kelvane_ui
    PROPERTIES COMPILE_DEFINITIONS "KELVANE_APP_ID=\"${KELVANE_APP_ID}\"")

# The program folder's executable is Kelvane; on the PATH it is kelvane.
install(PROGRAMS $<TARGET_FILE:kelvane> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME kelvane)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
            --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelvane\")
    endif()")

# The modules are looked for in lib/kelvane as seen from bin (the relative
# path the build compiles in); stripped as the executable is.
install(TARGETS kelvane_sound kelvane_history kelvane_drills_module
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kelvane)
foreach(module kelvane_sound kelvane_history kelvane_drills_module)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kelvane/$<TARGET_FILE_NAME:${module}>\")
        endif()")
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/sounds/声音
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/posters/图片
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane)
# Cut by the build where the faces and fontTools are there.
install(DIRECTORY ${KELVANE_PROGRAM_DIR}/字体
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane OPTIONAL)
# The ranking of ordinary text, made by the build where rime-essay and
# opencc are there (cmake/Frequency.cmake).
install(DIRECTORY ${KELVANE_PROGRAM_DIR}/词频
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane OPTIONAL)
install(FILES ${KELVANE_FEATURES_TXT} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane)

install(FILES ${KELVANE_DIST}/linux/${KELVANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELVANE_DIST}/linux/${KELVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages are installed compressed, as Debian wants them.
find_program(KELVANE_GZIP gzip REQUIRED)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/kelvane.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${KELVANE_DIST}/linux/kelvane.1 ${CMAKE_BINARY_DIR}/kelvane.1
    COMMAND ${KELVANE_GZIP} -9nf ${CMAKE_BINARY_DIR}/kelvane.1
    DEPENDS ${KELVANE_DIST}/linux/kelvane.1
    VERBATIM)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${KELVANE_DIST}/debian/changelog ${CMAKE_BINARY_DIR}/changelog.Debian
    COMMAND ${KELVANE_GZIP} -9nf ${CMAKE_BINARY_DIR}/changelog.Debian
    DEPENDS ${KELVANE_DIST}/debian/changelog
    VERBATIM)
add_custom_target(compressed_docs ALL
    DEPENDS ${CMAKE_BINARY_DIR}/kelvane.1.gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/kelvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Only in the Debian package: its changelog, copyright file and lintian
# overrides.
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz ${KELVANE_DIST}/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvane COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${KELVANE_DIST}/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvane
    COMPONENT debian EXCLUDE_FROM_ALL)

# The Debian package: one package holding the program and the Debian files.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "The Kelvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-typing tutor with Wubi radical mnemonics")
# Lines of the extended description as Debian shows them (under 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Kelvane teaches touch typing in a window with a Simplified Chinese"
    "interface: the next key blinks on an on-screen keyboard, or large"
    "characters fall down a practice area, and every key press is judged,"
    "counted and heard. A panel shows hits, accuracy, time and characters"
    "per minute. Kelvane also teaches the radical mnemonics of the Wubi input"
    "method, editions 86 and 98, recited in a synthesised voice, and"
    "remembers every menu choice.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Kelvane maintainers <maintainers@users.noreply.c-seed-23f9b3ac.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/")
# Libraries from dpkg-shlibdeps, and what is loaded at run time: the Qt
# platform plugins, Qt SQL's SQLite driver (the run history) and Qt Charts (the
# 成绩记录 window). The program draws every character it shows with the faces in 字体 and
# holds in Chinese the few Qt texts its dialogs show, so the installed CJK
# faces and Qt's own translations are only recommended: they serve what lies
# beyond the program's own texts (a character pasted into the custom-total
# field). The Chinese drills read the distribution's Wubi 86 table and poems
# where they are installed, and say which package to install when they are
# not: recommended, not depended on. The text drill opens libxcb-xinput when a
# run begins, to count the keys the input method takes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6charts6, libxcb-xinput0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-noto-cjk | fonts-arphic-uming, rime-data-wubi, fortunes-zh")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
