# The Windows build's settings (included from the top-level CMakeLists.txt when cross-building
# with cmake/toolchain-mingw64.cmake): W functions, the oldest Windows supported, a static
# runtime, resources. No Qt and no pkg-config here.

# Qt's code generators have nothing to do here.
set(CMAKE_AUTOMOC OFF)
set(CMAKE_AUTOUIC OFF)
set(CMAKE_AUTORCC OFF)

# W functions throughout; Windows 7 is the oldest with every call used here.
target_compile_definitions(pelmar_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                    _WIN32_WINNT=0x0601 WINVER=0x0601)
# wmain/wWinMain entry points, and a static C++ runtime so only system DLLs are needed.
target_link_options(pelmar_options INTERFACE -municode -static -static-libgcc -static-libstdc++)

enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Four numbers, as a Windows file version has them.
set(PELMAR_VERSION4 ${PROJECT_VERSION_MAJOR})
foreach(part MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        string(APPEND PELMAR_VERSION4 ".0")
    else()
        string(APPEND PELMAR_VERSION4 ".${PROJECT_VERSION_${part}}")
    endif()
endforeach()
string(REPLACE "." "," PELMAR_VERSION_COMMAS ${PELMAR_VERSION4})
# The resources: the icon, the manifest and the version information (data/windows).
set(PELMAR_ICON_FILE ${CMAKE_SOURCE_DIR}/data/icons/pelmar-clock.ico)
set(PELMAR_MANIFEST_FILE ${CMAKE_BINARY_DIR}/pelmar-clock.manifest)
# A double quote inside a resource script's string is written twice.
string(REPLACE "\"" "\"\"" PELMAR_RC_AUTHOR "${PELMAR_AUTHOR}")
file(STRINGS ${CMAKE_SOURCE_DIR}/data/copyright copyright_line REGEX "^Copyright: [0-9]+" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+" PELMAR_COPYRIGHT_YEAR "${copyright_line}")
configure_file(${CMAKE_SOURCE_DIR}/data/windows/pelmar-clock.manifest.in ${PELMAR_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/resources.rc.in ${CMAKE_BINARY_DIR}/resources.rc @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/manifest.rc.in ${CMAKE_BINARY_DIR}/manifest.rc @ONLY)

# pelmar_win32_program(TARGET): a windowed program (no console) with the program's resources.
# (A source's properties belong to the folder of the target that lists it: set here, by the caller.)
function(pelmar_win32_program target)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/resources.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/resources.rc PROPERTIES
                                OBJECT_DEPENDS "${PELMAR_ICON_FILE};${PELMAR_MANIFEST_FILE}")
    target_link_options(${target} PRIVATE -mwindows)
endfunction()

# pelmar_win32_manifest(TARGET): a test program under the program's manifest (themed controls,
# the same density awareness), so that it sees the controls as the program does.
function(pelmar_win32_manifest target)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/manifest.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/manifest.rc PROPERTIES OBJECT_DEPENDS ${PELMAR_MANIFEST_FILE})
endfunction()
