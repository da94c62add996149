# Install rules: the runner in bin/, the plug-in in a directory of its own under lib/ (it is
# loaded by path, never linked against), and the README, the script reference and the examples
# under share/doc/vornex/.
include(GNUInstallDirs)

set(VORNEX_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/vornex)
install(TARGETS vornex-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vornex LIBRARY DESTINATION ${VORNEX_INSTALL_PLUGINDIR})

# The installed runner finds the plug-in relative to itself, so any prefix works.
file(RELATIVE_PATH plugin_dir_from_runner ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/vornex)
target_compile_definitions(vornex-host PRIVATE VORNEX_INSTALLED_PLUGIN_DIR="${plugin_dir_from_runner}")

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs)
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
endif()
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
