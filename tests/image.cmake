tovik_add_test(test_image_kernels unit test_image_kernels.cpp)
target_link_libraries(test_image_kernels PRIVATE ZLIB::ZLIB)
