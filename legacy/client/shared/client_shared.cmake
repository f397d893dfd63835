# What the client and the driver job libraries build from legacy/client/shared:
# its dialogs on either base and resource scripts joined with the dialogs' own.

# The dialogs, built once for each base (dialog_base.h): the framework's
# dialog in the client, the driver's own dialog base in the driver job
# libraries.
set_property(GLOBAL PROPERTY ZT_CLIENT_DIALOG_SOURCES
             ${CMAKE_CURRENT_LIST_DIR}/group_search_dialog.cpp ${CMAKE_CURRENT_LIST_DIR}/login_dialog.cpp
             ${CMAKE_CURRENT_LIST_DIR}/notification_dialog.cpp ${CMAKE_CURRENT_LIST_DIR}/send_select_dialog.cpp
             ${CMAKE_CURRENT_LIST_DIR}/send_select_sending.cpp
             ${CMAKE_CURRENT_LIST_DIR}/setup_dialog.cpp ${CMAKE_CURRENT_LIST_DIR}/tbook_select_dialog.cpp
             ${CMAKE_CURRENT_LIST_DIR}/telebook_file.cpp
             ${CMAKE_CURRENT_LIST_DIR}/teledialog.cpp ${CMAKE_CURRENT_LIST_DIR}/telefon_select_dialog.cpp
             ${CMAKE_CURRENT_LIST_DIR}/tgroup_dialog.cpp
             ${CMAKE_CURRENT_LIST_DIR}/tgroup_select_dialog.cpp
             ${CMAKE_CURRENT_LIST_DIR}/wait_dialog.cpp)

# zt_client_dialogs(<target> [DEFINITIONS ...] [DEPS ...]): the dialogs as a
# static library, their base chosen by the definitions.
function(zt_client_dialogs target)
  cmake_parse_arguments(A "" "" "DEFINITIONS;DEPS" ${ARGN})
  get_property(sources GLOBAL PROPERTY ZT_CLIENT_DIALOG_SOURCES)
  zt_library(${target} SOURCES ${sources} DEPS zt_client_shared ${A_DEPS})
  target_compile_definitions(${target} PUBLIC ${A_DEFINITIONS})
endfunction()

# zt_client_dialog_resources(<out_var> <script>): the resource script (a
# configured ".in" file: @VAR@ replaced) joined with the shared dialogs'
# resources, written into the binary folder; its path in out_var.
function(zt_client_dialog_resources out_var script)
  set(shared ${PROJECT_SOURCE_DIR}/legacy/client/shared/dialogs.zrc)
  get_filename_component(name ${script} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(READ ${script} own)
  file(READ ${shared} dialogs)
  file(CONFIGURE OUTPUT ${out} CONTENT "${own}\n${dialogs}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${shared})
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
