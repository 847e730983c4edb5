# Warnings are scoped to our own targets, so Qt's generated code and system headers
# never decide whether the build is clean.
function(puntilinea_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
