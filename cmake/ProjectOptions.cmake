# Compiler settings of the project's own targets. Warnings are shown in every
# build; they stop the build only where DODURADA_WARNINGS_AS_ERRORS is on (the
# project's test and CI builds), so a packager's newer compiler never breaks on
# a new warning. Qt and GoogleTest headers come in as system headers and stay
# out of it.
option(DODURADA_WARNINGS_AS_ERRORS "Treat the project's compiler warnings as errors" OFF)

function(dodurada_target_options target)
  if(MSVC)
    # The sources hold UTF-8 literals ("Février", "Année = ").
    target_compile_options(${target} PRIVATE /utf-8 /W4 /permissive-)
    if(DODURADA_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
      -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
    if(DODURADA_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

if(DODURADA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
