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

# pelmar_win32_program(TARGET): a windowed program (no console) with the program's icon.
function(pelmar_win32_program target)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/win32/app/resources.rc)
    target_link_options(${target} PRIVATE -mwindows)
endfunction()
