# `ninja package_zip`: vornex-windows-ARCH.zip in the build directory, holding the DLL, the runner,
# the GCC runtime DLLs an i686 build needs, the README and the examples.
set(package_name vornex-windows-${CMAKE_SYSTEM_PROCESSOR})
set(package_dir ${CMAKE_BINARY_DIR}/${package_name})
add_custom_target(package_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_dir} ${package_dir}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vornex> $<TARGET_FILE:vornex-host> ${VORNEX_RUNTIME_DLLS} ${package_dir}
  # Debug information stays in the build; the packed copies are what a game ships.
  COMMAND ${CMAKE_STRIP} --strip-debug ${package_dir}/$<TARGET_FILE_NAME:vornex> ${package_dir}/$<TARGET_FILE_NAME:vornex-host>
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${package_dir}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/examples ${package_dir}/examples
  COMMAND zip -qr ${package_name}.zip ${package_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS vornex vornex-host
  VERBATIM)
