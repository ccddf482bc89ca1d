# vost_version: the header vost/Version.h with the project's version number, for every
# program that prints it (#include "vost/Version.h").
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
    ${PROJECT_BINARY_DIR}/generated/vost/Version.h @ONLY)
add_library(vost_version INTERFACE)
target_include_directories(vost_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
