# Module targets whose links are the only way to see another module's headers.
#
# Includes are rooted at the repository ("engine/core/Engine.h"), so handing a target the repository root
# would let it include any header of any layer. Instead each module publishes an include root of its own
# in the build tree, <build>/include/<target>, that holds one symbolic link per entry of its folders
# (<build>/include/velmoor_core/engine/core/Engine.h -> the source file). That root is a PUBLIC include
# directory, so it reaches exactly the targets that link the module, directly or through the modules above
# it. An include that runs up a layer, or sideways to a module not linked, then fails to compile with
# "No such file or directory". A module's detail/ folder stays out of its published root: those headers
# (library glue, helpers) are seen by the module's own sources only.
#
# The links are remade whenever cmake runs; the globs are CONFIGURE_DEPENDS, so a header or source added
# to a module's folder reruns cmake on the next build and needs no edit here.

# Fills ROOT with links to the entries of the repository folders DIRS; with ONLY_DETAIL, to their detail/
# folders only, otherwise to everything but those.
function(velmoor_link_headers ROOT)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "ONLY_DETAIL" "" "DIRS")
    # Removes the links, never what they point to.
    file(REMOVE_RECURSE "${ROOT}")
    file(MAKE_DIRECTORY "${ROOT}")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/${dir}"
             "${CMAKE_SOURCE_DIR}/${dir}/*")
        foreach(entry IN LISTS entries)
            set(isDetail FALSE)
            if(entry STREQUAL "detail")
                set(isDetail TRUE)
            endif()
            if(entry MATCHES "\\.cpp$")
                continue()
            endif()
            if((isDetail AND ARG_ONLY_DETAIL) OR (NOT isDetail AND NOT ARG_ONLY_DETAIL))
                file(MAKE_DIRECTORY "${ROOT}/${dir}")
                file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}/${entry}" "${ROOT}/${dir}/${entry}" SYMBOLIC)
            endif()
        endforeach()
    endforeach()
endfunction()

# velmoor_module(<target> <folder>... [USES <module targets>...] [PUBLIC <libs>...] [PRIVATE <libs>...])
# A static library of every .cpp below the folders. USES names the modules it may include (linked PUBLIC,
# so their headers are visible to it and to whoever links it); PUBLIC and PRIVATE name outside libraries,
# PRIVATE ones for libraries that appear in no public header.
function(velmoor_module NAME)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "USES;PUBLIC;PRIVATE")
    set(dirs ${ARG_UNPARSED_ARGUMENTS})
    set(sources)
    foreach(dir IN LISTS dirs)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    add_library(${NAME} STATIC ${sources} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")

    set(root "${CMAKE_BINARY_DIR}/include/${NAME}")
    set(privateRoot "${CMAKE_BINARY_DIR}/include-private/${NAME}")
    velmoor_link_headers("${root}" DIRS ${dirs})
    velmoor_link_headers("${privateRoot}" ONLY_DETAIL DIRS ${dirs})
    target_include_directories(${NAME} PRIVATE "${privateRoot}" PUBLIC "${root}")
    target_link_libraries(${NAME} PUBLIC ${ARG_USES} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    target_compile_options(${NAME} PRIVATE ${VELMOOR_WARNINGS} ${VELMOOR_FUZZ_COVERAGE})
endfunction()
