# Symbols of a resource script: the #define lines of the script and of the
# headers it includes with quotes (looked up below INCLUDE), so the script can
# name its identifiers. Included by the Rc*.cmake scripts.

# Reads the #define lines of file into RC_SYMBOL_<name> variables of the caller.
macro(rc_symbols_read file)
  file(STRINGS "${file}" _rc_symbol_lines REGEX "^[ \t]*#[ \t]*define[ \t]")
  foreach(_rc_line IN LISTS _rc_symbol_lines)
    if(_rc_line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z_0-9]*)[ \t]+(-?[0-9]+)[ \t]*(//.*)?$")
      set(RC_SYMBOL_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endmacro()

# Reads the symbols of the script rc and of its quoted includes.
macro(rc_symbols_load rc include_dir)
  rc_symbols_read("${rc}")
  file(STRINGS "${rc}" _rc_include_lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(_rc_line IN LISTS _rc_include_lines)
    if(_rc_line MATCHES "\"([^\"]+)\"")
      set(_rc_header "${include_dir}/${CMAKE_MATCH_1}")
      if(NOT EXISTS "${_rc_header}")
        message(FATAL_ERROR "${rc}: cannot find the included ${CMAKE_MATCH_1} below ${include_dir}")
      endif()
      rc_symbols_read("${_rc_header}")
    endif()
  endforeach()
endmacro()

# The number a token stands for: the number itself or a symbol's value.
function(rc_symbol_value token out)
  string(STRIP "${token}" token)
  if(token MATCHES "^-?[0-9]+$")
    set(${out} "${token}" PARENT_SCOPE)
  elseif(DEFINED RC_SYMBOL_${token})
    set(${out} "${RC_SYMBOL_${token}}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "resource script: ${token} is neither a number nor a defined identifier")
  endif()
endfunction()

# Resource-compiler quoting: "" is one quotation mark; backslash escapes are C's.
function(rc_text_to_cxx text out)
  string(REPLACE "\"\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
