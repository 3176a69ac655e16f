# The application's text resources (resources/texts/*.bin, and the user guide
# README.md that the About box opens) become byte arrays compiled into the
# core, so the program needs no files beside it.
#
# Included from src/CMakeLists.txt after corvanta_core exists; the same file,
# run with `cmake -P`, writes the generated source.

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DOUT=<file.cpp> -DTEXTS="<a.bin;b.bin>" -P EmbedTexts.cmake
  set(content "// Generated from resources/texts by cmake/EmbedTexts.cmake. Do not edit.\n")
  string(APPEND content "#include <cstddef>\n\nnamespace EmbeddedTexts {\n")
  foreach(text IN LISTS TEXTS)
    get_filename_component(name ${text} NAME_WE)
    file(READ ${text} hex HEX)
    string(LENGTH "${hex}" hexlength)
    math(EXPR size "${hexlength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
    string(APPEND content "extern const unsigned char ${name}[] = {\n${bytes}0};\n")
    string(APPEND content "extern const std::size_t ${name}_size = ${size};\n")
  endforeach()
  string(APPEND content "}  // namespace EmbeddedTexts\n")
  file(WRITE ${OUT}.tmp "${content}")
  file(RENAME ${OUT}.tmp ${OUT})
  return()
endif()

set(CORVANTA_TEXTS
    ${CMAKE_SOURCE_DIR}/resources/texts/InitialProgramDK.bin
    ${CMAKE_SOURCE_DIR}/resources/texts/InitialProgramKB.bin
    ${CMAKE_SOURCE_DIR}/resources/texts/razivudoriRA.bin
    ${CMAKE_SOURCE_DIR}/resources/texts/doruzbanksKB.bin
    ${CMAKE_SOURCE_DIR}/README.md)
set(CORVANTA_TEXTS_CPP ${CMAKE_CURRENT_BINARY_DIR}/embedded_texts.cpp)
add_custom_command(
  OUTPUT ${CORVANTA_TEXTS_CPP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${CORVANTA_TEXTS_CPP} "-DTEXTS=${CORVANTA_TEXTS}"
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CORVANTA_TEXTS} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Embedding the text resources"
  VERBATIM)
target_sources(corvanta_core PRIVATE ${CORVANTA_TEXTS_CPP})
