# Fails when a source file includes from a layer above its own or from a sibling beside it.
# Usage: cmake -DQZ_SOURCE_DIR=<source tree> -P CheckLayers.cmake
#
# Layers, lowest first; a file may include from its own layer folder and from the layers below it:
#   platform <- base <- data <- files <- midi <- ui <- tuning_ui, units_ui <- window <- app
# tuning_ui and units_ui are siblings: both stand on ui, neither includes the other, and the main
# window in window/ composes them. Every file under a layer folder counts, however deep it lies.

if(NOT QZ_SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake: QZ_SOURCE_DIR is not set")
endif()
get_filename_component(QZ_SOURCE_DIR "${QZ_SOURCE_DIR}" ABSOLUTE)

set(layer_platform 0)
set(layer_base 1)
set(layer_data 2)
set(layer_files 3)
set(layer_midi 4)
set(layer_ui 5)
set(layer_tuning_ui 6)
set(layer_units_ui 6)
set(layer_window 7)
set(layer_app 8)
set(layers platform base data files midi ui tuning_ui units_ui window app)
set(order "platform <- base <- data <- files <- midi <- ui <- tuning_ui, units_ui <- window <- app")

set(violations "")
set(checked 0)

foreach(folder IN LISTS layers)
    file(GLOB_RECURSE sources "${QZ_SOURCE_DIR}/${folder}/*.h" "${QZ_SOURCE_DIR}/${folder}/*.hpp"
                              "${QZ_SOURCE_DIR}/${folder}/*.cpp" "${QZ_SOURCE_DIR}/${folder}/*.cc")
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][A-Za-z_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z_]+)/.*$" "\\1" target "${line}")
            if(NOT DEFINED layer_${target} OR target STREQUAL folder)
                continue()
            endif()
            if(layer_${target} GREATER layer_${folder})
                set(kind "a higher layer")
            elseif(layer_${target} EQUAL layer_${folder})
                set(kind "a sibling layer")
            else()
                continue()
            endif()
            file(RELATIVE_PATH relative "${QZ_SOURCE_DIR}" "${source}")
            string(STRIP "${line}" line)
            list(APPEND violations "  ${relative} (${folder}) includes from ${target}, ${kind}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Includes against the layer order (${order}):\n${report}")
endif()

message(STATUS "Layer order kept by ${checked} source files")
