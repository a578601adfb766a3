find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem system)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
# SDL's video driver talks to X; its error handling is ours to set.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# SOIL reads the images that are no PNG (PNGs go to libpng) and writes the pictures tests save.
find_library(SOIL_LIBRARY NAMES SOIL PATHS /usr/lib /usr/lib/x86_64-linux-gnu REQUIRED)
find_path(SOIL_INCLUDE_DIR SOIL/SOIL.h REQUIRED)
add_library(soil UNKNOWN IMPORTED)
set_target_properties(soil PROPERTIES IMPORTED_LOCATION ${SOIL_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${SOIL_INCLUDE_DIR})
