# How often the characters and words of ordinary Chinese text occur, in the
# program folder's 词频/字词频: ranked from rime-essay's word counts folded to
# simplified forms by OpenCC (scripts/make-frequency). The Wubi drills' levels
# draw by it. Without the packages (rime-essay, opencc) no ranking is made and
# the drills order characters by the Wubi table's own weights.
find_file(KELVANE_ESSAY essay.txt PATHS /usr/share/rime-data NO_DEFAULT_PATH)
find_program(KELVANE_OPENCC opencc)
find_program(KELVANE_FREQUENCY_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(KELVANE_FREQUENCY_FILE "${KELVANE_PROGRAM_DIR}/词频/字词频")

if(KELVANE_ESSAY AND KELVANE_OPENCC AND KELVANE_FREQUENCY_PYTHON)
    add_custom_command(
        OUTPUT "${KELVANE_FREQUENCY_FILE}"
        COMMAND ${KELVANE_FREQUENCY_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/make-frequency
            ${KELVANE_ESSAY} ${KELVANE_OPENCC} "${KELVANE_FREQUENCY_FILE}"
        DEPENDS ${KELVANE_ESSAY} ${CMAKE_SOURCE_DIR}/scripts/make-frequency
        COMMENT "Ranking the characters and words of ordinary text"
        VERBATIM)
    add_custom_target(program_frequency ALL DEPENDS "${KELVANE_FREQUENCY_FILE}")
    add_dependencies(kelvane program_frequency)
else()
    message(STATUS "No rime-essay or opencc: the Wubi drills order characters by the table's weights")
endif()
