# Writes a C++ source that defines SYMBOL (declared in HEADER) as the text of INPUT.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DHEADER=... -DSYMBOL=... -P embed_script.cmake
file(READ "${INPUT}" text)
file(WRITE "${OUTPUT}" "#include \"${HEADER}\"\n\nnamespace fabulanos {\n\nconst char* const ${SYMBOL} = R\"embedded(${text})embedded\";\n\n}  // namespace fabulanos\n")
