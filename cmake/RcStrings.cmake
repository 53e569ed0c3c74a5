# Turns the STRINGTABLE of a resource script into a C++ table.
# Usage: cmake -DRC=<zyra.rc> -DOUT=<file.cpp> -P RcStrings.cmake
file(STRINGS "${RC}" lines)
set(in_table OFF)
set(body "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "STRINGTABLE")
    set(in_table ON)
  elseif(in_table AND line STREQUAL "END")
    set(in_table OFF)
  elseif(in_table AND line MATCHES "^([0-9]+)[ \t]*,?[ \t]*\"(.*)\"$")
    set(id "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    # Resource-compiler quoting: "" is one quotation mark; backslash escapes are C's.
    string(REPLACE "\"\"" "\\\"" text "${text}")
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
