tovik_add_test(test_settings_page ui ${CMAKE_CURRENT_SOURCE_DIR}/test_settings_page.cpp)
tovik_add_test(test_update net ${CMAKE_CURRENT_SOURCE_DIR}/test_update.cpp)
