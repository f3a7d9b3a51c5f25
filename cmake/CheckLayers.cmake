# Fails when a source file includes from a layer above its own.
# Usage: cmake -DQZ_SOURCE_DIR=<source tree> -P CheckLayers.cmake
#
# Layers, lowest first; a file may include from its own layer and the ones below it:
#   platform <- base <- data <- files <- midi <- ui, tuning_ui <- app

if(NOT QZ_SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake: QZ_SOURCE_DIR is not set")
endif()

set(layer_platform 0)
set(layer_base 1)
set(layer_data 2)
set(layer_files 3)
set(layer_midi 4)
set(layer_ui 5)
set(layer_tuning_ui 5)
set(layer_app 6)
set(layers platform base data files midi ui tuning_ui app)

set(violations "")
set(checked 0)

foreach(folder IN LISTS layers)
    file(GLOB sources "${QZ_SOURCE_DIR}/${folder}/*.h" "${QZ_SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][A-Za-z_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z_]+)/.*$" "\\1" target "${line}")
            if(DEFINED layer_${target} AND layer_${target} GREATER layer_${folder})
                file(RELATIVE_PATH relative "${QZ_SOURCE_DIR}" "${source}")
                string(STRIP "${line}" line)
                list(APPEND violations "  ${relative} (${folder}) includes from ${target}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Includes from a higher layer (order: platform <- base <- data <- files <- midi <- ui, tuning_ui <- app):\n${report}")
endif()

message(STATUS "Layer order kept by ${checked} source files")
