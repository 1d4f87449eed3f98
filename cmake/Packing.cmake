# Read by cpack before it installs the project into the archive's tree: the
# install code then writes a menu entry that names no absolute path
# (cmake/DesktopEntry.cmake).
set(ENV{GALLERY_PACKING} "${CPACK_GENERATOR}")
