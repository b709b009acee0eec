# Where an install puts things, by the standard install folders, and the
# paths from the bin folder to the others: the programs find their shipped
# files and their support library by these, wherever the tree was installed.
include(GNUInstallDirs)
set(VZ_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vexle-zindy)
# The support library is the program's own, not a public one.
set(VZ_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/vexle-zindy)
file(RELATIVE_PATH VZ_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VZ_INSTALL_DATADIR})
file(RELATIVE_PATH VZ_LIB_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VZ_INSTALL_LIBDIR})
