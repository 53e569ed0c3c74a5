# Turns the STRINGTABLE of a resource script into a C++ table.
# Usage: cmake -DRC=<zyra.rc> -DINCLUDE=<dir of its headers> -DOUT=<file.cpp> -P RcStrings.cmake
include(${CMAKE_CURRENT_LIST_DIR}/RcSymbols.cmake)
rc_symbols_load("${RC}" "${INCLUDE}")
file(STRINGS "${RC}" lines ENCODING UTF-8)
set(in_table OFF)
set(body "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "STRINGTABLE")
    set(in_table ON)
  elseif(in_table AND line STREQUAL "END")
    set(in_table OFF)
  elseif(in_table AND line MATCHES "^([A-Za-z_0-9]+)[ \t]*,?[ \t]*\"(.*)\"$")
    set(text "${CMAKE_MATCH_2}")
    rc_symbol_value("${CMAKE_MATCH_1}" id)
    rc_text_to_cxx("${text}" text)
    string(APPEND body "    {${id}, L\"${text}\"},\n")
  endif()
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated from ${RC}; edit the resource script instead.\n"
"#include \"platform/StringTable.h\"\n\n"
"namespace zyra::platform {\n"
"extern const StringTableEntry kModuleStrings[] = {\n${body}};\n"
"extern const unsigned kModuleStringCount = sizeof(kModuleStrings) / sizeof(kModuleStrings[0]);\n"
"}  // namespace zyra::platform\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
