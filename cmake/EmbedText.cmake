# Writes a C++ source that holds text files as the executable's named text
# resources. Run as a script at build time:
#   cmake -DOUTPUT=file.cpp -DRESOURCES="Name=path;Name2=path2" -P EmbedText.cmake
set(body "")
set(table "")
set(index 0)
foreach(pair IN LISTS RESOURCES)
  string(FIND "${pair}" "=" split)
  string(SUBSTRING "${pair}" 0 ${split} name)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${pair}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const char kResource${index}[] = {${bytes} '\\0'};\n")
  string(APPEND table "    {\"${name}\", std::string_view(kResource${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the assets folder at build time; do not edit.
#include \"platform/engine/media/TextResources.h\"

namespace engine::detail {
namespace {
${body}const EmbeddedText kTable[] = {
${table}};
}  // namespace

std::span<const EmbeddedText> EmbeddedTextResources() {
    return kTable;
}

}  // namespace engine::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
