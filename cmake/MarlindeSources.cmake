# Sources are collected by folder so that adding a file needs no build edit.
# A file belongs to the user interface when it lives in a Qt-only folder or its
# name says so (…View, …Frame, …Dialog, …Bar, …Widget, Qt…).
#
# The folders form a stack; each may include only the folders below it (and
# itself). Model folders, bottom first:
set(MARLINDE_MODEL_DIRS app engine history print session overview editing)
# The print devices (Cairo, CUPS): a library on the model, without Qt.
set(MARLINDE_DEVICE_DIRS device)
# The command line: a library on the model and the devices, without Qt.
set(MARLINDE_CLI_DIRS cli)
# Qt: the platform adapters, then the windows (one layer over several folders,
# with the window files of overview/ and editing/).
set(MARLINDE_UI_DIRS platform shell dialogs resources)
set(MARLINDE_UI_NAME_REGEX "/(Qt[A-Za-z0-9_]*|[A-Za-z0-9_]*(View|Frame|Dialog|Bar|Widget))\\.(cpp|h)$")

function(marlinde_collect_sources out_model out_cli out_ui)
    set(model "")
    set(ui "")
    foreach(dir ${MARLINDE_MODEL_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
        foreach(f ${found})
            if(f MATCHES "${MARLINDE_UI_NAME_REGEX}")
                list(APPEND ui ${f})
            else()
                list(APPEND model ${f})
            endif()
        endforeach()
    endforeach()
    set(cli "")
    foreach(dir ${MARLINDE_CLI_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
        list(APPEND cli ${found})
    endforeach()
    foreach(dir ${MARLINDE_UI_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
        list(APPEND ui ${found})
    endforeach()
    set(${out_model} ${model} PARENT_SCOPE)
    set(${out_cli} ${cli} PARENT_SCOPE)
    set(${out_ui} ${ui} PARENT_SCOPE)
endfunction()
