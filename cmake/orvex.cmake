# Build helpers: every folder's CMakeLists.txt is a declaration made with these.

option(ORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(ORVEX_APP_DIR "${CMAKE_BINARY_DIR}/app" CACHE INTERNAL "application folder laid out as an installation")
set(ORVEX_TEST_BIN_DIR "${CMAKE_BINARY_DIR}/tests/bin" CACHE INTERNAL "")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${ORVEX_TEST_BIN_DIR}")

# Everything is position independent (Qt asks for -fPIC, and one precompiled header serves every
# target) and hidden: a library exports only its entry points.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
add_compile_options(-fPIC -Wall -Wextra -Wno-unused-parameter)
add_compile_definitions(QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER QT_NO_CAST_FROM_BYTEARRAY)
# The precompiled header is valid only where the same Qt modules are named, so every target names
# all that it holds.
add_compile_definitions(QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB QT_SVG_LIB QT_CONCURRENT_LIB)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_options(-g1)
endif()
if(ORVEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
    add_link_options(-fsanitize=address,undefined)
endif()
find_program(ORVEX_MOLD mold)
if(ORVEX_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
# What the suite installs packs its relative relocations into a bitmap (the system's linker
# marks that for the loader): the loader reads a few kilobytes for each library instead of a
# table of a quarter megabyte, which would stay resident all day.
# The program is run, not only linked: a C library older than the mark refuses to load it. The
# result has a name of its own, so that a build folder that kept the earlier link-only answer
# asks again.
include(CheckCXXSourceRuns)
set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
check_cxx_source_runs("static const char *text = \"relocated\"; int main() { return text[0] == 'r' ? 0 : 1; }"
    ORVEX_PACKED_RELOCATIONS_RUN)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
function(_orvex_pack_relocations target)
    if(ORVEX_PACKED_RELOCATIONS_RUN AND NOT ORVEX_SANITIZE)
        target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
    endif()
endfunction()
if(CMAKE_CXX_COMPILER_LAUNCHER STREQUAL "ccache")
    # One cache for every checkout: paths relative to the checkout, and the precompiled header
    # accepted (ccache sees its preprocessing).
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" CCACHE_NOHASHDIR=1 ccache)
    add_compile_options(-fpch-preprocess)
endif()
set(CMAKE_AUTOMOC ON)

# One precompiled header for all Qt code.
add_library(orvex_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch.cpp")
target_link_libraries(orvex_pch PRIVATE Qt6::Widgets Qt6::Network Qt6::Svg Qt6::Concurrent)
target_precompile_headers(orvex_pch PRIVATE "${CMAKE_CURRENT_LIST_DIR}/pch.h")

function(_orvex_common target)
    cmake_parse_arguments(arg "" "" "DEPENDS;LIBS" ${ARGN})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_LIBS})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM orvex_pch)
    endif()
endfunction()

# orvex_library(name [NO_QT] [DEPENDS targets...] [LIBS private libs...] SOURCES files...)
# A static part of the suite, linked into every deliverable that names it.
function(orvex_library name)
    cmake_parse_arguments(arg "NO_QT" "" "DEPENDS;LIBS;SOURCES" ${ARGN})
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_LIBS})
    # Its objects end up in the modules too: a unique symbol would stay in a module's dynamic
    # symbols, whatever its version script says, and pin it in memory.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
    if(NOT arg_NO_QT)
        set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM orvex_pch)
    endif()
endfunction()

# orvex_module(name OUTPUT "Folder/Name" [NODELETE] [DEVICE_MODULE] EXPORTS names... [EXPORT_CLASSES classes...]
#              DEPENDS ... SOURCES ...)
# A library that the suite loads at run time, placed in the application folder. It exports its
# entry points, EXPORTS, and nothing else: not even the template code that it instantiates.
# EXPORT_CLASSES: classes of its public header that callers make themselves; their members,
# virtual table and type information are exported too.
function(orvex_module name)
    cmake_parse_arguments(arg "NODELETE;DEVICE_MODULE" "OUTPUT" "DEPENDS;LIBS;SOURCES;EXPORTS;EXPORT_CLASSES" ${ARGN})
    if(NOT arg_EXPORTS)
        message(FATAL_ERROR "orvex_module(${name}) names no EXPORTS")
    endif()
    add_library(${name} MODULE ${arg_SOURCES})
    list(JOIN arg_EXPORTS "; " exported)
    set(classes "")
    foreach(class IN LISTS arg_EXPORT_CLASSES)
        string(APPEND classes " ${class}::*; \"vtable for ${class}\"; \"typeinfo for ${class}\";"
            " \"typeinfo name for ${class}\";")
    endforeach()
    if(classes)
        set(classes "\n  extern \"C++\" {${classes} };")
    endif()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
    file(CONFIGURE OUTPUT "${script}" CONTENT "{\n  global: ${exported};${classes}\n  local: *;\n};\n")
    # A shared library ahead of the static ones on the link line (Qt's network library) may
    # define template code that they define too; the linker then keeps those symbols in the
    # dynamic table, as locals, whatever the script says. Nothing of a static library is exported.
    target_link_options(${name} PRIVATE "-Wl,--version-script=${script}" -Wl,--exclude-libs,ALL)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${script}")
    _orvex_common(${name} DEPENDS ${arg_DEPENDS} LIBS ${arg_LIBS})
    get_filename_component(dir "${arg_OUTPUT}" DIRECTORY)
    get_filename_component(base "${arg_OUTPUT}" NAME)
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ".so" OUTPUT_NAME "${base}"
        LIBRARY_OUTPUT_DIRECTORY "${ORVEX_APP_DIR}/${dir}")
    if(NOT arg_DEVICE_MODULE)
        # A device module's HID functions come from the main program when it is loaded.
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    _orvex_pack_relocations(${name})
    if(arg_NODELETE)
        # Queued events and timers may outlive the library's unloading.
        target_link_options(${name} PRIVATE -Wl,-z,nodelete)
    endif()
    # A unique symbol would pin the module in memory and stay among its exports.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
endfunction()

# orvex_program(name OUTPUT "File name" [NO_QT] DEPENDS ... SOURCES ...)
function(orvex_program name)
    cmake_parse_arguments(arg "NO_QT" "OUTPUT" "DEPENDS;LIBS;SOURCES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS} ${arg_LIBS})
    if(NOT arg_NO_QT)
        set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM orvex_pch)
    endif()
    set_target_properties(${name} PROPERTIES OUTPUT_NAME "${arg_OUTPUT}"
        RUNTIME_OUTPUT_DIRECTORY "${ORVEX_APP_DIR}")
    _orvex_pack_relocations(${name})
endfunction()

# orvex_test(name [NEEDS_APP] [SERIAL] [NO_WIDGETS] DEPENDS ... SOURCES ...): one GoogleTest program for one folder.
# NEEDS_APP: the tests start or load parts of the application folder, so it is built first.
# NO_WIDGETS: the program shows no widget. Every other program carries the label "widgets", by which
# CI runs it again at twice the scale; a program that says NO_WIDGETS and shows one fails.
function(orvex_test name)
    cmake_parse_arguments(arg "NEEDS_APP;SERIAL;NO_WIDGETS" "" "DEPENDS;LIBS;SOURCES" ${ARGN})
    # The sanitizers' options are linked into each program: an archive member would not be.
    add_executable(${name} ${arg_SOURCES} "${PROJECT_SOURCE_DIR}/tests/rig/sanitizer_options.cpp"
        "${PROJECT_SOURCE_DIR}/tests/rig/widget_rule.cpp")
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS} ${arg_LIBS} test_rig)
    set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM orvex_pch)
    set(shows_widgets true)
    set(labels LABELS widgets)
    if(arg_NO_WIDGETS)
        set(shows_widgets false)
        set(labels "")
    endif()
    target_compile_definitions(${name} PRIVATE
        ORVEX_APP_DIR="${ORVEX_APP_DIR}" ORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ORVEX_VERSION="${PROJECT_VERSION}"
        ORVEX_TEST_SHOWS_WIDGETS=${shows_widgets})
    if(arg_NEEDS_APP)
        add_dependencies(${name} orvex_app)
    endif()
    # SERIAL: the tests act on every process of the application folder's programs, so nothing
    # else runs beside them.
    set(serial "")
    if(arg_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${serial} ${labels})
endfunction()

# Everything that belongs to the application folder; tests that run it depend on this.
add_custom_target(orvex_app)
function(orvex_app_part)
    add_dependencies(orvex_app ${ARGN})
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/pictures.cmake")
