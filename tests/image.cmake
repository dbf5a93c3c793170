tovik_add_test(test_image_kernels unit test_image_kernels.cpp)
target_link_libraries(test_image_kernels PRIVATE ZLIB::ZLIB)

# Renders the image tool screens in use, light or dark, to PNG files:
#   QT_QPA_PLATFORM=offscreen build/test/tests/image_shots OUT_DIR [light|dark]
add_executable(image_shots image_shots.cpp)
target_link_libraries(image_shots PRIVATE tovik_test_support)
tovik_add_test(test_image_tools ui test_image_tools.cpp)
# The random cinema screen against the fixture server, videos on fake engines.
tovik_add_test(test_cinema net test_cinema.cpp)
