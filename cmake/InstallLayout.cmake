# Where `cmake --install` puts the game (the usual prefix layout): a launcher
# on the PATH, the executable in its own folder under libexec, the data under
# share. The executable finds the data through the relative path between the
# two, so the prefix can be moved.
include(GNUInstallDirs)
set(HALVEX_INSTALL_EXE_DIR ${CMAKE_INSTALL_LIBEXECDIR}/halvexmontera)
set(HALVEX_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/halvexmontera)
file(RELATIVE_PATH HALVEX_INSTALLED_DATA_DIR /prefix/${HALVEX_INSTALL_EXE_DIR} /prefix/${HALVEX_INSTALL_DATA_DIR})
file(RELATIVE_PATH HALVEX_LAUNCHER_TO_EXE /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${HALVEX_INSTALL_EXE_DIR})
