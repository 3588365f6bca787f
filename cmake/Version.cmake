# The release's version and date: the latest entry of packaging/changelog,
# the one place they are written. Sets
#   TOVAK_VERSION        1.0.0, as the entry's heading gives it
#   TOVAK_VERSION_PARTS  1,0,0,0, the four numbers of a Windows version resource
#   TOVAK_RELEASE_DATE   2026-12-18, from the entry's signature line
#   TOVAK_RELEASE_TIME   2026-12-18 20:45:00 UTC, the same line's time, for the
#                        time stamps of the files put in archives
set(TOVAK_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TOVAK_CHANGELOG})

file(STRINGS ${TOVAK_CHANGELOG} tovak_heading LIMIT_COUNT 1)
if(NOT tovak_heading MATCHES "^tovak \\(([0-9]+)\\.([0-9]+)\\.([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: '${tovak_heading}' gives no version N.N.N")
endif()
set(TOVAK_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
set(TOVAK_VERSION_PARTS ${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0)

# The first signature line closes the latest entry.
file(STRINGS ${TOVAK_CHANGELOG} tovak_signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT tovak_signature MATCHES
   ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9:]+) \\+0000$")
  message(FATAL_ERROR "packaging/changelog: '${tovak_signature}' has no date in UTC")
endif()
set(tovak_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND tovak_months ${CMAKE_MATCH_2} tovak_month)
if(tovak_month LESS 0)
  message(FATAL_ERROR "packaging/changelog: '${tovak_signature}' names no month")
endif()
math(EXPR tovak_month "${tovak_month} + 101")
string(SUBSTRING ${tovak_month} 1 2 tovak_month)
set(TOVAK_RELEASE_DATE ${CMAKE_MATCH_3}-${tovak_month}-${CMAKE_MATCH_1})
set(TOVAK_RELEASE_TIME "${TOVAK_RELEASE_DATE} ${CMAKE_MATCH_4} UTC")
