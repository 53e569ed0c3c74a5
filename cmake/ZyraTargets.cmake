# Warnings are part of the build contract: the tree stays clean under -Wall -Wextra.
function(zyra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(MINGW)
    # GCC 12's -Wrestrict misfires inside libstdc++'s string code when it is
    # inlined for 32-bit targets (GCC bug 105651); the warning stays on
    # everywhere else.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ZYRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library or program of this project: warnings on, sources rooted at src/.
function(zyra_target target)
  zyra_warnings(${target})
  target_include_directories(${target} PUBLIC ${ZYRA_SOURCE_ROOT})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, so a
# new family, tool or test folder needs no line elsewhere.
function(zyra_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
