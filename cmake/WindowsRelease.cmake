# The Windows release, built in the Windows build tree as the target `release` (part of `all`):
#   pelmar-clock-VERSION-win64.zip    the program, WAV\ with the clips, the read-me and the licences
#                                     in one folder: unpack it and run the program from there
#   pelmar-clock-VERSION-setup.exe    the per-user installer of the same files (NSIS)
# The version, publisher and home page are the ones the Linux package takes (the project's
# VERSION, PELMAR_AUTHOR, PELMAR_HOME_PAGE).

find_program(PELMAR_MAKENSIS makensis)
if(NOT PELMAR_MAKENSIS)
    message(FATAL_ERROR "makensis not found: the Windows installer needs NSIS (./dev deps installs it)")
endif()
if(NOT CMAKE_STRIP)
    message(FATAL_ERROR "no strip tool for the Windows program (binutils-mingw-w64-x86-64)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(${CMAKE_CURRENT_LIST_DIR}/ClipList.cmake)
pelmar_clip_files(release_clips)

set(release_name pelmar-clock-${PROJECT_VERSION})
set(release_dir ${CMAKE_BINARY_DIR}/release)
# The zip's one folder, which is also what the installer installs (less its uninstaller).
set(release_stage ${release_dir}/${release_name}-win64)
set(release_zip ${CMAKE_BINARY_DIR}/${release_name}-win64.zip)
set(release_setup ${CMAKE_BINARY_DIR}/${release_name}-setup.exe)
set(windows_data ${PROJECT_SOURCE_DIR}/data/windows)

configure_file(${windows_data}/README.txt.in ${release_dir}/README.txt.in @ONLY)

set(release_texts README.txt LICENSE.txt CLIPS.txt)
set(text_README.txt ${release_dir}/README.txt.in)
set(text_LICENSE.txt ${PROJECT_SOURCE_DIR}/data/copyright)
set(text_CLIPS.txt ${PROJECT_SOURCE_DIR}/WAV/README)
set(text_commands)
set(text_sources)
foreach(text IN LISTS release_texts)
    list(APPEND text_commands COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/windows-text.py
                              ${text_${text}} ${release_stage}/${text})
    list(APPEND text_sources ${text_${text}})
endforeach()

# Laid out afresh each time, so a clip dropped from the list leaves no stale copy behind.
set(stage_stamp ${release_dir}/stage.stamp)
add_custom_command(OUTPUT ${stage_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_stage}/WAV
    COMMAND ${CMAKE_STRIP} -o ${release_stage}/pelmar-clock.exe $<TARGET_FILE:pelmar-clock>
    COMMAND ${CMAKE_COMMAND} -E copy ${release_clips} ${release_stage}/WAV/
    ${text_commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${stage_stamp}
    DEPENDS pelmar-clock ${release_clips} ${text_sources} ${PROJECT_SOURCE_DIR}/tools/windows-text.py
    COMMENT "Laying out ${release_name}-win64"
    VERBATIM)

add_custom_command(OUTPUT ${release_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${release_zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${release_zip} --format=zip ${release_name}-win64
    WORKING_DIRECTORY ${release_dir}
    DEPENDS ${stage_stamp}
    COMMENT "Packing ${release_name}-win64.zip"
    VERBATIM)

# The installer's script. Strings go into NSIS double quotes: $ and " are escaped the NSIS way.
function(pelmar_nsis_string out value)
    string(REPLACE "$" "$$" value "${value}")
    string(REPLACE "\"" "$\\\"" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
pelmar_nsis_string(PELMAR_NSIS_PUBLISHER "${PELMAR_AUTHOR}")
pelmar_nsis_string(PELMAR_NSIS_HOME_PAGE "${PELMAR_HOME_PAGE}")
set(PELMAR_NSIS_STAGE ${release_stage})
set(PELMAR_NSIS_OUTFILE ${release_setup})
set(PELMAR_NSIS_ICON ${PROJECT_SOURCE_DIR}/data/icons/pelmar-clock.ico)
set(PELMAR_NSIS_VERSION4 ${PELMAR_VERSION4})
# The clips by name, to install each and to remove exactly those again.
set(clips_install "")
set(clips_uninstall "")
foreach(clip IN LISTS release_clips)
    get_filename_component(clip_name ${clip} NAME)
    string(APPEND clips_install "File \"${release_stage}/WAV/${clip_name}\"\n")
    string(APPEND clips_uninstall "Delete \"$INSTDIR\\WAV\\${clip_name}\"\n")
endforeach()
set(PELMAR_NSIS_CLIPS_INSTALL ${release_dir}/clips-install.nsh)
set(PELMAR_NSIS_CLIPS_UNINSTALL ${release_dir}/clips-uninstall.nsh)
file(CONFIGURE OUTPUT ${PELMAR_NSIS_CLIPS_INSTALL} CONTENT "${clips_install}" @ONLY)
file(CONFIGURE OUTPUT ${PELMAR_NSIS_CLIPS_UNINSTALL} CONTENT "${clips_uninstall}" @ONLY)
set(release_script ${release_dir}/pelmar-clock.nsi)
configure_file(${windows_data}/pelmar-clock.nsi.in ${release_script} @ONLY)

add_custom_command(OUTPUT ${release_setup}
    COMMAND ${PELMAR_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 ${release_script}
    DEPENDS ${stage_stamp} ${release_script} ${PELMAR_NSIS_CLIPS_INSTALL} ${PELMAR_NSIS_CLIPS_UNINSTALL}
            ${PELMAR_NSIS_ICON}
    COMMENT "Building ${release_name}-setup.exe"
    VERBATIM)

add_custom_target(release ALL DEPENDS ${release_zip} ${release_setup})
