# SPDX-License-Identifier: MIT
# The Debian package: cpack -G DEB in the build directory gives
# corvane_<version>_<arch>.deb, installed under /usr with the layout of
# CorvaneInstall.cmake. Its library dependencies are computed with
# dpkg-shlibdeps; xterm (the console of every tool run) and a session bus
# (through which the text utility server is started) are added to them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast IDE for Java sources")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xterm, default-dbus-session-bus | dbus-session-bus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jdk-headless | java-sdk-headless")
# The summary above is the description's first line.
set(CPACK_PACKAGE_DESCRIPTION "Corvane is a multiple-document editor for Java sources with a project list
beside it. Its Run menu opens dialogs that build the command lines of a Java
kit's tools (javac, java, javah, javap, appletviewer), runs them in an xterm
window, waits for them and shows their output in a results window.
.
A companion program, the text utility server quorlit, is started on demand
over the D-Bus session bus.")

include(CPack)
