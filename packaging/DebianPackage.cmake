# A Debian package of what `cmake --install` puts in place. Its dependencies are the shared
# libraries the programs load (found by dpkg-shlibdeps), what Qt loads at run time (the
# platform plugins) and, for the Python module, the interpreter it was built for and NumPy.
# Debian's shared-mime-info, desktop-file-utils and man-db triggers update their caches; the
# maintainer scripts only compile the Python files and remove them again.
set(CPACK_PACKAGE_NAME vost)
set(CPACK_PACKAGE_VENDOR "VOST")
set(CPACK_PACKAGE_CONTACT "${VOST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Stress-driven topology and shape optimisation of flat plates")
set(CPACK_PACKAGE_DESCRIPTION "\
VOST optimises the shape and topology of flat plates in plane stress. A design
domain is drawn on a square grid and filled with material; supports, loads and
the material's values are set; a linear-elastic finite-element analysis gives
the von Mises stress map. The optimisation then lets a cellular rule add
material next to over-stressed cells and remove it where the stress stays
below the target, one step at a time or until the structure is stable.

The package holds the desktop program vost, the command-line runner
vost-batch (the same computation without a window, for scripts) and the
Python module vost. Results export to VTK, DXF and SVG.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision of the project's version: the package is not a native one.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(vost_depends "qt6-qpa-plugins")
set(vost_recommends "fonts-noto-cjk")
if(TARGET vost_python_core)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(vost_python "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
    math(EXPR vost_python_next "${Python3_VERSION_MINOR} + 1")
    string(APPEND vost_depends ", python3 (>= ${vost_python}~), "
        "python3 (<< ${Python3_VERSION_MAJOR}.${vost_python_next}), python3-numpy")
    string(APPEND vost_recommends ", python3-distributed")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
        ${CMAKE_CURRENT_SOURCE_DIR}/postinst ${CMAKE_CURRENT_SOURCE_DIR}/prerm)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${vost_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${vost_recommends}")
set(CPACK_STRIP_FILES ON)
include(CPack)
