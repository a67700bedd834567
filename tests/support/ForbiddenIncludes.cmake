# Fails when a source under DIR includes a header under FORBIDDEN (e.g.
# "level/"): run as a test, it keeps a folder's arrows pointing one way.
#   cmake -DDIR=<folder> -DFORBIDDEN=<prefix> -P ForbiddenIncludes.cmake
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
set(found "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${FORBIDDEN}")
  foreach(line ${lines})
    file(RELATIVE_PATH name "${DIR}" "${source}")
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${DIR} must not include ${FORBIDDEN}:${found}")
endif()
message(STATUS "${DIR}: nothing from ${FORBIDDEN}")
