# Files installed compressed, as Debian has them: the manual pages for
# every install, and the two changelogs of the package's documentation.

find_program(VELMORAN_GZIP gzip REQUIRED)

# Adds the rule that writes `output` from `input` (see gzip_file.cmake) and
# appends `output` to the list `outputs`.
function(velmoran_compressed input output outputs)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${VELMORAN_GZIP} -DINPUT=${input}
            -DOUTPUT=${output} -P ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    VERBATIM)
  set(${outputs} ${${outputs}} ${output} PARENT_SCOPE)
endfunction()

set(velmoran_pages "")
foreach(page velmoran.1 velmoran-gazetteer.1 velmoran-web.1)
  velmoran_compressed(${CMAKE_SOURCE_DIR}/man/${page}
                      ${CMAKE_BINARY_DIR}/man/${page}.gz velmoran_pages)
endforeach()
set(velmoran_changelogs "")
velmoran_compressed(${CMAKE_SOURCE_DIR}/CHANGELOG.md
                    ${CMAKE_BINARY_DIR}/package-doc/changelog.gz
                    velmoran_changelogs)
velmoran_compressed(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
                    ${CMAKE_BINARY_DIR}/package-doc/changelog.Debian.gz
                    velmoran_changelogs)
add_custom_target(velmoran_compressed_files ALL
                  DEPENDS ${velmoran_pages} ${velmoran_changelogs})

install(FILES ${velmoran_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package's notes where Debian keeps them: the copyright file in its
# machine-readable format, and the changelogs.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${velmoran_changelogs}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
