# Warnings are part of the build contract: the tree stays clean under -Wall -Wextra.
function(zyra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZYRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library or program of this project: warnings on, sources rooted at src/.
function(zyra_target target)
  zyra_warnings(${target})
  target_include_directories(${target} PUBLIC ${ZYRA_SOURCE_ROOT})
endfunction()
