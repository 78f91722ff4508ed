# Lays out the program folder beside the executable: the sounds, the news
# window's posters, the empty settings folder and the feature description. The program finds all of them
# from its own location.
file(GLOB_RECURSE KELVANE_SOUND_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*)
file(GLOB_RECURSE KELVANE_POSTER_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/posters/*)
set(KELVANE_FEATURES_TXT "${CMAKE_SOURCE_DIR}/assets/text/《Kelvane》功能介绍.txt")
set(KELVANE_FOLDER_STAMP ${CMAKE_BINARY_DIR}/program-folder.stamp)

add_custom_command(
    OUTPUT ${KELVANE_FOLDER_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${KELVANE_PROGRAM_DIR}/数据库"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${KELVANE_PROGRAM_DIR}/声音"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/sounds" "${KELVANE_PROGRAM_DIR}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/posters" "${KELVANE_PROGRAM_DIR}"
    COMMAND ${CMAKE_COMMAND} -E copy "${KELVANE_FEATURES_TXT}" "${KELVANE_PROGRAM_DIR}/"
    COMMAND ${CMAKE_COMMAND} -E touch ${KELVANE_FOLDER_STAMP}
    DEPENDS ${KELVANE_SOUND_FILES} ${KELVANE_POSTER_FILES} "${KELVANE_FEATURES_TXT}"
    COMMENT "Laying out the program folder"
    VERBATIM)
add_custom_target(program_folder ALL DEPENDS ${KELVANE_FOLDER_STAMP})
add_dependencies(kelvane program_folder)
