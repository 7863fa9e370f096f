# SPDX-License-Identifier: MIT
# How Corvane installs (GNUInstallDirs):
#   ${libexecdir}/corvane/    corvane, quorlit, mulvane, tarnwell: the
#                             application directory, found from /proc/self/exe
#   ${bindir}/corvane, ${bindir}/quorlit
#                             relative symbolic links into it
#   ${datadir}/applications/  Tolvex.desktop, TolvexProject.desktop
#   ${datadir}/icons/hicolor/ corvane.svg and PNG sizes
#   ${datadir}/metainfo/      AppStream metadata
#   ${datadir}/mime/packages/ the application/x-vjp type of .vjp projects
#   ${datadir}/dbus-1/services/Quorlib.Quorlit.service
#   ${mandir}/man1/           corvane.1.gz, quorlit.1.gz
#   ${datadir}/doc/corvane/   copyright, changelog.gz
# The files that name installed programs are written at install time, for the
# prefix actually installed to (cmake --install --prefix, or /usr for the
# Debian package).

set(CORVANE_INSTALL_APPDIR ${CMAKE_INSTALL_LIBEXECDIR}/corvane)
set(CORVANE_MAINTAINER "Corvane developers <corvane-developers@example.org>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")
set(corvane_data ${CMAKE_SOURCE_DIR}/data)
set(corvane_staged ${CMAKE_BINARY_DIR}/install-staged)

install(TARGETS corvane quorlit mulvane tarnwell RUNTIME DESTINATION ${CORVANE_INSTALL_APPDIR})

file(RELATIVE_PATH corvane_app_from_bin
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvane)
file(MAKE_DIRECTORY ${corvane_staged}/bin)
foreach(program corvane quorlit)
    file(CREATE_LINK ${corvane_app_from_bin}/${program} ${corvane_staged}/bin/${program} SYMBOLIC)
    install(FILES ${corvane_staged}/bin/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# Icons: the drawing, and PNG sizes rendered from it where rsvg-convert is
# installed (scripts/deps.sh installs it).
install(FILES ${corvane_data}/icons/corvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(CORVANE_RSVG_CONVERT rsvg-convert)
if(CORVANE_RSVG_CONVERT)
    set(corvane_pngs)
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${corvane_staged}/icons/${size}x${size}/corvane.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${corvane_staged}/icons/${size}x${size}
            COMMAND ${CORVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                ${corvane_data}/icons/corvane.svg
            DEPENDS ${corvane_data}/icons/corvane.svg
            COMMENT "Rendering the ${size}x${size} icon")
        list(APPEND corvane_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(corvane_icons ALL DEPENDS ${corvane_pngs})
else()
    message(WARNING "rsvg-convert was not found: only the scalable icon will be installed "
                    "(install librsvg2-bin for the PNG sizes).")
endif()

string(TIMESTAMP CORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${corvane_data}/org.corvane.Corvane.metainfo.xml
    ${corvane_staged}/org.corvane.Corvane.metainfo.xml @ONLY)
install(FILES ${corvane_staged}/org.corvane.Corvane.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${corvane_data}/corvane-vjp.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${corvane_data}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

install(CODE "
set(CORVANE_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
set(CORVANE_STAGED \"${corvane_staged}\")
set(CORVANE_VERSION \"${PROJECT_VERSION}\")
set(CORVANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(CORVANE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
set(CORVANE_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
set(CORVANE_MAINTAINER \"${CORVANE_MAINTAINER}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/CorvaneInstallGenerated.cmake)
