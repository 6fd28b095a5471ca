# The Windows build (included from the top-level CMakeLists.txt when cross-building with
# cmake/toolchain-mingw64.cmake): the toolkit-free core from the shared folders and the Win32
# platform in platform/win32/. No Qt and no pkg-config here.

# Qt's code generators have nothing to do here.
set(CMAKE_AUTOMOC OFF)
set(CMAKE_AUTOUIC OFF)
set(CMAKE_AUTORCC OFF)

# Shared compile settings for every target of ours; the warnings are the Linux build's.
add_library(pelmar_options INTERFACE)
target_compile_options(pelmar_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                -Wno-sign-conversion -Wnon-virtual-dtor)
# W functions throughout; Windows 7 is the oldest with every call used here.
target_compile_definitions(pelmar_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                    _WIN32_WINNT=0x0601 WINVER=0x0601)
target_include_directories(pelmar_options INTERFACE ${CMAKE_SOURCE_DIR})
# wmain/wWinMain entry points, and a static C++ runtime so only system DLLs are needed.
target_link_options(pelmar_options INTERFACE -municode -static -static-libgcc -static-libstdc++)

# The pure pieces, the same source files the Linux build compiles.
add_library(pelmar_core STATIC
    ${CMAKE_SOURCE_DIR}/speech/TimePhrase.h ${CMAKE_SOURCE_DIR}/speech/TimePhrase.cpp
    ${CMAKE_SOURCE_DIR}/schedule/ClockText.h ${CMAKE_SOURCE_DIR}/schedule/ClockText.cpp
    ${CMAKE_SOURCE_DIR}/schedule/IntervalResume.h ${CMAKE_SOURCE_DIR}/schedule/IntervalResume.cpp
    ${CMAKE_SOURCE_DIR}/platform/shared/ClickWait.h ${CMAKE_SOURCE_DIR}/platform/shared/ClickWait.cpp
    ${CMAKE_SOURCE_DIR}/platform/shared/DeferredOperation.h ${CMAKE_SOURCE_DIR}/platform/shared/DeferredOperation.cpp
    ${CMAKE_SOURCE_DIR}/platform/shared/SpinEditRules.h ${CMAKE_SOURCE_DIR}/platform/shared/SpinEditRules.cpp
    ${CMAKE_SOURCE_DIR}/platform/shared/TrayToolTip.h ${CMAKE_SOURCE_DIR}/platform/shared/TrayToolTip.cpp)
target_link_libraries(pelmar_core PUBLIC pelmar_options)

enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_subdirectory(platform/win32)

# pelmar_win32_program(TARGET): a windowed program (no console) with the program's icon.
function(pelmar_win32_program target)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/win32/app/resources.rc)
    target_link_options(${target} PRIVATE -mwindows)
endfunction()

if(PELMAR_BUILD_TESTS)
    add_subdirectory(tests/win32/programs)
endif()
