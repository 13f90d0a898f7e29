# Writes the file INPUT as the body of a C++ raw string literal to OUTPUT, so that a source can compile a
# shipped data file in as its fallback copy: cmake -DINPUT=... -DOUTPUT=... -P EmbedText.cmake
file(READ "${INPUT}" content)
if(content MATCHES "\\)embedded\"")
    message(FATAL_ERROR "${INPUT} contains the literal's closing delimiter")
endif()
file(WRITE "${OUTPUT}.tmp" "R\"embedded(${content})embedded\"\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
