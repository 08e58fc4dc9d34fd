# kx_add_drawn_images(<library> <tool source> <name> <what>)
# Pictures drawn at build time: builds the tool <name> from <tool source>,
# which draws plain shapes into a folder together with the resource collection
# file <name>.qrc that lists them; rcc compiles that into <library>, where the
# bundle registers itself when the library loads. <what> names the pictures
# in the build's messages.
function(kx_add_drawn_images library source name what)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE Qt5::Gui)
  # A build tool: kept out of bin, which is the application directory.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/images)
  set(collection ${folder}/${name}.qrc)
  set(compiled ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  add_custom_command(
    OUTPUT ${collection}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:${name}> ${folder}
    DEPENDS ${name}
    COMMENT "Drawing ${what}")
  add_custom_command(
    OUTPUT ${compiled}
    COMMAND Qt5::rcc --name ${name} -o ${compiled} ${collection}
    DEPENDS ${collection} ${name}
    COMMENT "Compiling ${what}")
  # The library may be declared in another folder, where these rules are not
  # seen: a target of this folder runs them first.
  add_custom_target(${name}_rcc DEPENDS ${compiled})
  add_dependencies(${library} ${name}_rcc)
  set_source_files_properties(${compiled} TARGET_DIRECTORY ${library} PROPERTIES
    GENERATED ON SKIP_AUTOMOC ON SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${library} PRIVATE ${compiled})
endfunction()
