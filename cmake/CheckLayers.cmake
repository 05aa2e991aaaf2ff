# Fails when a source under src/ breaks the layering: a file of the model or
# of the command line that includes a Qt header, or a file that includes one
# of a higher layer. Run as `cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake`.
#
# Layers, bottom first; a file may include its own layer's folder and those
# below it. The windows are one layer spread over several folders (with the
# window files of overview/ and editing/), so they may include each other.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/MarlindeSources.cmake)

set(layers ${MARLINDE_MODEL_DIRS} ${MARLINDE_DEVICE_DIRS} ${MARLINDE_CLI_DIRS} platform windows)
list(LENGTH MARLINDE_MODEL_DIRS model_count)
list(LENGTH MARLINDE_DEVICE_DIRS device_count)
list(LENGTH MARLINDE_CLI_DIRS cli_count)
math(EXPR qt_free_below "${model_count} + ${device_count} + ${cli_count}")
list(FIND layers windows windows_rank)

# The layer of a file named by its path below src/ ("engine/Scanner.h").
function(layer_of relative out_rank out_name)
    string(REGEX MATCH "^[^/]+" folder "${relative}")
    if(folder STREQUAL "platform")
        set(name platform)
    elseif(folder IN_LIST MARLINDE_UI_DIRS OR "/${relative}" MATCHES "${MARLINDE_UI_NAME_REGEX}")
        set(name windows)
    else()
        set(name "${folder}")
    endif()
    list(FIND layers "${name}" rank)
    set(${out_rank} ${rank} PARENT_SCOPE)
    set(${out_name} ${name} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/src/*.h")
set(problems "")
foreach(relative ${sources})
    if(NOT relative MATCHES "/")
        continue() # main.cpp sits on top of everything
    endif()
    layer_of("${relative}" rank name)
    if(rank EQUAL -1)
        string(APPEND problems "  src/${relative}: its folder is in no layer\n")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/src/${relative}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(line MATCHES "<(Q[A-Za-z0-9_/]*)(\\.h)?>")
            if(rank LESS qt_free_below)
                string(APPEND problems
                       "  src/${relative}: includes the Qt header <${CMAKE_MATCH_1}> (layer ${name} is Qt-free)\n")
            endif()
        elseif(line MATCHES "\"([a-z]+/[^\"]+)\"")
            set(target "${CMAKE_MATCH_1}")
            layer_of("${target}" target_rank target_name)
            if(target_rank EQUAL -1)
                continue()
            endif()
            string(REGEX MATCH "^[^/]+" folder "${relative}")
            string(REGEX MATCH "^[^/]+" target_folder "${target}")
            if(target_rank GREATER rank
               OR (target_rank EQUAL rank AND NOT folder STREQUAL target_folder
                   AND NOT rank EQUAL windows_rank))
                string(APPEND problems
                       "  src/${relative} (${name}) includes ${target} (${target_name})\n")
            endif()
        endif()
    endforeach()
endforeach()

if(problems)
    string(JOIN " < " stack ${layers})
    message(FATAL_ERROR "Layering broken; the layers are ${stack}:\n${problems}")
endif()
