# Helpers shared by the folders' CMakeLists.

# What every target built from our sources gets: our warnings, and whether the GUI is built.
function(nerrow_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PRIVATE NERROW_GUI=$<BOOL:${NERROW_GUI}>)
    if(NERROW_FUZZ)
        # Coverage feedback for the fuzz targets, from every library of ours they reach.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# nerrow_add_library(<name> DIR <dir> [GUI_DIR <dir>...] [DEPS <targets>...])
# Every .cpp under DIR becomes part of the library; those under the GUI_DIRs only when the GUI is
# built. Headers sit beside their sources, and the project root is on the include path, so
# code includes "core/Mapping.h", "platform/MidiPorts.h" and so on.
function(nerrow_add_library name)
    cmake_parse_arguments(ARG "" "DIR" "GUI_DIR;DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
    if(NERROW_GUI)
        foreach(gui_dir IN LISTS ARG_GUI_DIR)
            file(GLOB gui_sources CONFIGURE_DEPENDS "${gui_dir}/*.cpp")
            list(APPEND sources ${gui_sources})
        endforeach()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC nerrow_juce ${ARG_DEPS})
    nerrow_target_defaults(${name})
endfunction()
