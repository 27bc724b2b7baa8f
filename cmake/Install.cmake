# The install rules; the layout is in InstallLayout.cmake.
set(HALVEX_APP_ID com.vantorgames.Halvexmontera)

install(TARGETS halvexmontera RUNTIME DESTINATION ${HALVEX_INSTALL_EXE_DIR})
# The runtime folder without the executable (installed above), the icons
# (installed into the icon theme below) and what a run from the build tree
# may have left in it.
install(DIRECTORY ${HALVEX_GAME_DIR}/ DESTINATION ${HALVEX_INSTALL_DATA_DIR}
  PATTERN halvexmontera EXCLUDE
  PATTERN icons EXCLUDE
  PATTERN debugfile.txt EXCLUDE
  PATTERN freeze.frz EXCLUDE
  PATTERN "screen*.jpg" EXCLUDE)

configure_file(${PROJECT_SOURCE_DIR}/dist/halvexmontera.sh.in ${CMAKE_BINARY_DIR}/dist/halvexmontera @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/halvexmontera DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/${HALVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${HALVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${HALVEX_GAME_DIR}/icons/halvexmontera_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME halvexmontera.png)
endforeach()
