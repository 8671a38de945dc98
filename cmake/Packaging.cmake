# SPDX-License-Identifier: MIT
# `cpack -G DEB` in the build directory makes calculadora_<version>_<arch>.deb from the install
# rules. Its dependencies are computed by dpkg-shlibdeps from the libraries the binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calculadora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Calculadora developers")
set(CPACK_PACKAGE_CONTACT "The Calculadora developers <calculadora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small fixed-point desktop calculator")
set(CPACK_PACKAGE_DESCRIPTION
    "One fixed-size window with a one-line display above sixteen buttons: the\n"
    "ten digits, the four operations, equals and clear. It combines two numbers\n"
    "in fixed-point arithmetic with four decimal places and writes results with\n"
    "the decimal separator of the user's locale.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's X11 platform plugin comes with libqt6gui6; the Wayland one is a package of its own, and
# without it Qt runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# Reproducible: the time stamps come from SOURCE_DATE_EPOCH, which cpack sets from the last commit.
set(CPACK_CALC_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTimestamp.cmake)

include(CPack)
