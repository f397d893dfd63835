# The class library is one static library that the shared libraries made of
# it link whole: ztrpcw32 and the driver job libraries, which export its
# classes under the same names. Nothing else of what they link inside leaves
# them.

# zt_class_library_exports(<target> [EXPORTS <symbol>...])
# Links the class library whole into the shared library and exports its
# classes, data and functions and the extra C symbols named, nothing else.
function(zt_class_library_exports target)
  cmake_parse_arguments(A "" "" "EXPORTS" ${ARGN})
  set(extra "")
  foreach(symbol IN LISTS A_EXPORTS)
    string(APPEND extra "    ${symbol};\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_exports.map)
  file(WRITE ${script}
       "{\n  global:\n"
       "    extern \"C++\" {\n"
       "      ZENTRA::*; JOURNAL::*; TELEBOOK::*; PTRLIST::*; T_TRACE::*; TraceMethod::*; TTrace;\n"
       "      ztlegacy::TelebookLine*; ztlegacy::ParseTelebookLine*; setTZ*; isValidTZ*; printTime*; str2time_t*; getTokens*;\n"
       "    };\n"
       "${extra}"
       "  local: *;\n};\n")
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zt_rpcclasses>")
  target_link_options(${target} PRIVATE -Wl,--version-script=${script} -Wl,--no-undefined)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
