# Helpers shared by the folders' CMakeLists.

set(NERROW_WARNINGS -Wall -Wextra)

# nerrow_add_library(<name> DIR <dir> [GUI_DIR <dir>] [DEPS <targets>...])
# Every .cpp under DIR becomes part of the library; those under GUI_DIR only when the GUI is
# built. Headers sit beside their sources, and the project root is on the include path, so
# code includes "core/Mapping.h", "platform/MidiPorts.h" and so on.
function(nerrow_add_library name)
    cmake_parse_arguments(ARG "" "DIR;GUI_DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
    if(NERROW_GUI AND ARG_GUI_DIR)
        file(GLOB gui_sources CONFIGURE_DEPENDS "${ARG_GUI_DIR}/*.cpp")
        list(APPEND sources ${gui_sources})
    endif()
    if(NOT sources)
        # A folder whose code has not landed yet: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE nerrow_juce ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC nerrow_juce ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${NERROW_WARNINGS})
    if(NERROW_GUI)
        target_compile_definitions(${name} PUBLIC NERROW_GUI=1)
    else()
        target_compile_definitions(${name} PUBLIC NERROW_GUI=0)
    endif()
endfunction()
