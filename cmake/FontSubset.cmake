# The faces the windows draw with, cut down to the characters they show, in
# the program folder's 字体: the Simplified Chinese Song faces of the captions
# and the sans-serif face of the menus and dialogs. Made from the installed faces when they and fontTools are
# there; without them the program uses the installed faces, as it would
# when the folder is missing.
find_program(KELVANE_FC_MATCH fc-match)
find_program(KELVANE_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(KELVANE_FONT_FACES "")
if(KELVANE_FC_MATCH AND KELVANE_FONT_PYTHON)
    execute_process(COMMAND ${KELVANE_FONT_PYTHON} -c "import fontTools"
        RESULT_VARIABLE KELVANE_FONTTOOLS_MISSING OUTPUT_QUIET ERROR_QUIET)
    if(NOT KELVANE_FONTTOOLS_MISSING)
        foreach(face "Kelvane Song|Noto Serif CJK SC|Regular"
                     "Kelvane Song|Noto Serif CJK SC|Bold"
                     "Kelvane Sans SC|Noto Sans CJK SC|Regular")
            string(REPLACE "|" ";" parts "${face}")
            list(GET parts 0 cut)
            list(GET parts 1 family)
            list(GET parts 2 style)
            execute_process(
                COMMAND ${KELVANE_FC_MATCH} -f "%{family[0]}|%{file}:%{index}" "${family}:style=${style}"
                OUTPUT_VARIABLE match ERROR_QUIET)
            string(REPLACE "|" ";" match "${match}")
            list(LENGTH match fields)
            if(fields EQUAL 2)
                list(GET match 0 found)
                list(GET match 1 location)
                if(found STREQUAL family)
                    list(APPEND KELVANE_FONT_FACES "${cut}=${location}:${style}")
                endif()
            endif()
        endforeach()
    endif()
endif()

if(KELVANE_FONT_FACES)
    file(GLOB_RECURSE KELVANE_SHOWN_TEXT CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
    set(KELVANE_FONTS_STAMP ${CMAKE_BINARY_DIR}/fonts.stamp)
    add_custom_command(
        OUTPUT ${KELVANE_FONTS_STAMP}
        COMMAND ${KELVANE_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/make-fonts
            ${CMAKE_SOURCE_DIR} "${KELVANE_PROGRAM_DIR}/字体" ${KELVANE_FONT_FACES}
        COMMAND ${CMAKE_COMMAND} -E touch ${KELVANE_FONTS_STAMP}
        DEPENDS ${KELVANE_SHOWN_TEXT} ${CMAKE_SOURCE_DIR}/scripts/make-fonts
        COMMENT "Cutting the faces down to the characters shown"
        VERBATIM)
    add_custom_target(program_fonts ALL DEPENDS ${KELVANE_FONTS_STAMP})
    add_dependencies(kelvane program_fonts)
else()
    message(STATUS "No faces to cut or no fontTools: the program uses the installed faces whole")
endif()
