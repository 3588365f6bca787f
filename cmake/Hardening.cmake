# The protections the shipped program is built with.
#
# Linux: the distribution's hardening flags from dpkg-buildflags (with
# hardening=+all), where it exists, completed by our own list, so that a
# dpkg which lacks a protection still yields all of them and one that knows
# more adds its own. Every configuration but Debug is optimised and takes
# _FORTIFY_SOURCE, which needs optimisation.
#
# Windows (mingw-w64): ASLR with a 64-bit address space and non-executable
# data, and the stack protector where the runtimes are linked into the
# program (TOVAK_STATIC_RUNTIME, the default): linked dynamically, it would
# need libssp-0.dll shipped beside the game.
#
# The sanitizer and fuzz builds take none of this: _FORTIFY_SOURCE hides
# overflows from AddressSanitizer's own checks, and those builds are never
# shipped. Nor does WebAssembly, which has no native stack, sections or
# relocations to protect, and whose compiler rejects -frecord-gcc-switches.
if(TOVAK_SANITIZE OR TOVAK_FUZZ OR EMSCRIPTEN)
  return()
endif()

if(WIN32)
  option(TOVAK_STATIC_RUNTIME
         "Link the C, C++ and stack-protector runtimes into the Windows programs" ON)
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  if(TOVAK_STATIC_RUNTIME)
    add_compile_options(-fstack-protector-strong)
    add_link_options(-static -fstack-protector-strong)
  endif()
  return()
endif()

set(HARDENING_FORTIFY_LEVEL 2)
set(HARDENING_COMPILE_FLAGS -fstack-protector-strong -fstack-clash-protection -Wformat
                            -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  list(APPEND HARDENING_COMPILE_FLAGS -fcf-protection)
endif()
set(HARDENING_LINK_FLAGS -Wl,-z,relro -Wl,-z,now)
# Each translation unit's code-generation options, kept in a section of the
# program that stripping leaves: scripts/check_hardening.sh reads them where
# the protections leave no mark in the machine code.
list(APPEND HARDENING_COMPILE_FLAGS -frecord-gcc-switches)

# One of dpkg-buildflags' variables as a list, without the optimisation and
# debug flags (the build type owns those) and without _FORTIFY_SOURCE, whose
# level is kept in HARDENING_FORTIFY_LEVEL for the optimised configurations.
function(hardening_dpkg_flags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            ${DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${value}")
  set(kept)
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=([0-9]+)$")
      set(HARDENING_FORTIFY_LEVEL ${CMAKE_MATCH_1} PARENT_SCOPE)
    elseif(NOT flag MATCHES "^-(O.*|g.*)$")
      list(APPEND kept ${flag})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  hardening_dpkg_flags(CPPFLAGS dpkg_cpp)
  hardening_dpkg_flags(CXXFLAGS dpkg_cxx)
  hardening_dpkg_flags(LDFLAGS dpkg_ld)
  list(PREPEND HARDENING_COMPILE_FLAGS ${dpkg_cpp} ${dpkg_cxx})
  list(PREPEND HARDENING_LINK_FLAGS ${dpkg_ld})
  list(REMOVE_DUPLICATES HARDENING_COMPILE_FLAGS)
  list(REMOVE_DUPLICATES HARDENING_LINK_FLAGS)
endif()

# Position-independent executables. Every library of ours is static and
# linked only into them, so its code is compiled for a PIE too. (CMake's own
# switch would compile it -fPIC, whose exported functions may be interposed
# and so are never inlined.)
list(APPEND HARDENING_COMPILE_FLAGS -fPIE)
list(APPEND HARDENING_LINK_FLAGS -pie)

add_compile_options(${HARDENING_COMPILE_FLAGS}
                    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${HARDENING_FORTIFY_LEVEL}>")
add_link_options(${HARDENING_LINK_FLAGS})
