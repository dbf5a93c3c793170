tovik_add_test(test_codecs unit test_codecs.cpp)
tovik_add_test(test_codec_tools ui test_codec_tools.cpp)

# Renders the six developer codec screens with results in light or dark to PNG files:
#   QT_QPA_PLATFORM=offscreen build/test/tests/codec_shots OUT_DIR [light|dark]
add_executable(codec_shots codec_shots.cpp)
target_link_libraries(codec_shots PRIVATE tovik_test_support)
