# JUCE's module targets are interface libraries that compile the module sources into every
# target linking them. We compile them once, into nerrow_juce, and everything else links that.

set(NERROW_JUCE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_audio_basics
    juce_audio_devices)

if(NERROW_GUI)
    list(APPEND NERROW_JUCE_MODULES juce_graphics juce_gui_basics)
endif()

add_library(nerrow_juce STATIC)

foreach(module IN LISTS NERROW_JUCE_MODULES)
    target_link_libraries(nerrow_juce PRIVATE juce::${module})
endforeach()

target_link_libraries(nerrow_juce
    PUBLIC
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(nerrow_juce
    PUBLIC
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_CURL=1
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STANDALONE_APPLICATION=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
        $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>
    INTERFACE
        $<TARGET_PROPERTY:nerrow_juce,COMPILE_DEFINITIONS>)

# Consumers see JUCE's headers as system headers: their warnings are not ours to clean.
target_include_directories(nerrow_juce SYSTEM
    INTERFACE
        $<TARGET_PROPERTY:nerrow_juce,INCLUDE_DIRECTORIES>)

set_target_properties(nerrow_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Module sources are JUCE's own code: no warnings from them.
target_compile_options(nerrow_juce PRIVATE -w)
