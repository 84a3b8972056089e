# cmake -DCOMPILER=c++ -DINCLUDES=a|b -DSOURCE=dir -DHEADER=engine/x/y.h -DEXPECT=sees|blind -DWORK=dir -P this
# Compiles a file that includes HEADER with only the include folders INCLUDES, and fails unless the outcome is the
# expected one: "sees" compiles; "blind" fails because HEADER is not found (and not for any other reason).
if(NOT EXISTS ${SOURCE}/${HEADER})
  message(FATAL_ERROR "${HEADER} is not in the source tree; the case proves nothing")
endif()

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" folders "${INCLUDES}")
list(TRANSFORM folders PREPEND -I)
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${folders} ${WORK}/probe.cpp
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(EXPECT STREQUAL "sees")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the layer should see ${HEADER}, but it does not compile:\n${output}")
  endif()
elseif(EXPECT STREQUAL "blind")
  if(result EQUAL 0)
    message(FATAL_ERROR "the layer sees ${HEADER}, which is above it")
  endif()
  # GCC says "HEADER: No such file or directory", clang "'HEADER' file not found".
  string(FIND "${output}" "${HEADER}: No such file or directory" missing)
  string(FIND "${output}" "'${HEADER}' file not found" missing_clang)
  if(missing EQUAL -1 AND missing_clang EQUAL -1)
    message(FATAL_ERROR "${HEADER} failed for another reason than being out of reach:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is sees or blind, not '${EXPECT}'")
endif()
