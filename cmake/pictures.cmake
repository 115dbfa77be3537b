# Pictures are rendered from SVG at build time. A list file gives, one picture a line:
#   resource-path  source  size  colour
# source is "bi:NAME" (an icon of the bootstrap-icons package) or "draw:FILE" (resources/drawings/FILE);
# size is N or WxH pixels; colour is #rrggbb to tint the picture, or "-" to keep the drawing's own colours.
# Each PNG picture is also rendered at twice its size as "name@2x.png" beside it, for screens of device pixel
# ratio 2 (QIcon finds it by itself, kit::picture() for pixmaps).

set(ORVEX_BOOTSTRAP_ICONS "/usr/share/bootstrap-icons/svg" CACHE PATH "SVG folder of the bootstrap-icons package")
set(ORVEX_DRAWINGS "${PROJECT_SOURCE_DIR}/resources/drawings")

add_executable(picture_render "${CMAKE_CURRENT_LIST_DIR}/picture_render.cpp")
target_link_libraries(picture_render PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(picture_render PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

# orvex_pictures(target LIST file RESOURCE name): renders the list and compiles it into the target
# as the resource file "name" (each library's resource file has a name of its own).
function(orvex_pictures target)
    cmake_parse_arguments(arg "" "LIST;RESOURCE" "" ${ARGN})
    get_filename_component(list "${arg_LIST}" ABSOLUTE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/pictures_${arg_RESOURCE}")
    file(STRINGS "${list}" lines REGEX "^[^#]")
    set(outputs "")
    set(sources "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
        list(GET fields 0 path)
        list(GET fields 1 source)
        string(REGEX REPLACE "^:/*" "" path "${path}")
        list(APPEND outputs "${out}/${path}")
        if(path MATCHES "\\.png$")
            string(REGEX REPLACE "\\.png$" "@2x.png" doubled "${path}")
            list(APPEND outputs "${out}/${doubled}")
        endif()
        if(source MATCHES "^bi:(.*)")
            list(APPEND sources "${ORVEX_BOOTSTRAP_ICONS}/${CMAKE_MATCH_1}.svg")
        elseif(source MATCHES "^draw:(.*)")
            list(APPEND sources "${ORVEX_DRAWINGS}/${CMAKE_MATCH_1}")
        else()
            message(FATAL_ERROR "${list}: unknown picture source '${source}'")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:picture_render> "${list}" "${out}" "${ORVEX_BOOTSTRAP_ICONS}" "${ORVEX_DRAWINGS}"
        DEPENDS picture_render "${list}" ${sources}
        COMMENT "Rendering pictures of ${arg_RESOURCE}" VERBATIM)
    qt_add_resources(${target} "${arg_RESOURCE}" PREFIX "/" BASE "${out}" FILES ${outputs})
endfunction()

# orvex_fonts(target RESOURCE name PREFIX prefix FILES file=source=family=style ...): compiles copies of
# system font files into the target under the file names and family names of the suite's own. They stay
# uncompressed, so that the font database can read them in place.
function(orvex_fonts target)
    cmake_parse_arguments(arg "" "RESOURCE;PREFIX" "FILES" ${ARGN})
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/fonts_${arg_RESOURCE}")
    set(files "")
    foreach(entry IN LISTS arg_FILES)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 file)
        list(GET parts 1 source)
        list(GET parts 2 family)
        list(GET parts 3 style)
        if(NOT EXISTS "${source}")
            message(FATAL_ERROR "font ${source} is missing: install the packages of scripts/packages.txt")
        endif()
        add_custom_command(OUTPUT "${folder}/${file}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
            COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/cmake/rename_font.py" "${source}" "${folder}/${file}" "${family}" "${style}"
            DEPENDS "${source}" "${PROJECT_SOURCE_DIR}/cmake/rename_font.py"
            COMMENT "Font ${family}" VERBATIM)
        list(APPEND files "${folder}/${file}")
    endforeach()
    qt_add_resources(${target} "${arg_RESOURCE}" PREFIX "${arg_PREFIX}" BASE "${folder}" FILES ${files}
        OPTIONS --no-compress)
endfunction()
