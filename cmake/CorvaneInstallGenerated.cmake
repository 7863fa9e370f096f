# SPDX-License-Identifier: MIT
# Runs at install time (cmake --install, cpack): writes the files that name
# installed paths for the prefix installed to, then installs them, so that
# they are listed in install_manifest.txt like every other file.

function(corvane_full_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

# A program path as one argument of an Exec= line (desktop entries and bus
# activation files split it like a shell): quoted when it holds a character
# that would split or change it.
function(corvane_exec_argument out path)
    if(path MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
        string(REPLACE "\\" "\\\\" path "${path}")
        string(REPLACE "\"" "\\\"" path "${path}")
        string(REPLACE "`" "\\`" path "${path}")
        string(REPLACE "$" "\\$" path "${path}")
        set(path "\"${path}\"")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

corvane_full_path(bindir "${CORVANE_BINDIR}")
corvane_full_path(datadir "${CORVANE_DATADIR}")
corvane_full_path(mandir "${CORVANE_MANDIR}")
set(gen "${CORVANE_STAGED}/generated")
set(data "${CORVANE_SOURCE_DIR}/data")
file(MAKE_DIRECTORY "${gen}")

corvane_exec_argument(CORVANE_EXEC "${bindir}/corvane")
corvane_exec_argument(QUORLIT_EXEC "${bindir}/quorlit")
# A desktop entry's string values escape the backslash once more.
string(REPLACE "\\" "\\\\" CORVANE_EXEC "${CORVANE_EXEC}")
configure_file("${data}/Tolvex.desktop.in" "${gen}/Tolvex.desktop" @ONLY)
configure_file("${data}/TolvexProject.desktop.in" "${gen}/TolvexProject.desktop" @ONLY)
configure_file("${data}/Quorlib.Quorlit.service.in" "${gen}/Quorlib.Quorlit.service" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE
    FILES "${gen}/Tolvex.desktop" "${gen}/TolvexProject.desktop")
file(INSTALL DESTINATION "${datadir}/dbus-1/services" TYPE FILE
    FILES "${gen}/Quorlib.Quorlit.service")

# Manual pages and the Debian changelog, compressed as Debian installs them
# (gzip -n: no name or time inside, so the same input gives the same file).
set(PROJECT_VERSION "${CORVANE_VERSION}")
set(DATADIR "${datadir}")
foreach(page corvane quorlit)
    configure_file("${data}/man/${page}.1" "${gen}/${page}.1" @ONLY)
    execute_process(COMMAND gzip -9nc "${gen}/${page}.1" OUTPUT_FILE "${gen}/${page}.1.gz"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress the manual page ${page}.1")
    endif()
    file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE FILES "${gen}/${page}.1.gz")
endforeach()
configure_file("${data}/debian/changelog" "${gen}/changelog" @ONLY)
execute_process(COMMAND gzip -9nc "${gen}/changelog"
    OUTPUT_FILE "${gen}/changelog.gz" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip could not compress the changelog")
endif()
file(INSTALL DESTINATION "${datadir}/doc/corvane" TYPE FILE FILES "${gen}/changelog.gz")
