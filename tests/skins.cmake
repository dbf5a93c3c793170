tovik_add_test(test_skin_kernels unit test_skin_kernels.cpp)

# Transfers and screen of the skin downloader against the fixture server, and
# the bundled data files against a fresh run of scripts/make-skin-data.
tovik_add_test(test_skin_downloads net ${CMAKE_CURRENT_SOURCE_DIR}/test_skin_downloads.cpp)
target_compile_definitions(test_skin_downloads PRIVATE TOVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Renders the skin downloader idle and in the middle of a run, light or dark:
#   QT_QPA_PLATFORM=offscreen build/test/tests/skin_shots OUT_DIR [light|dark]
add_executable(skin_shots ${CMAKE_CURRENT_SOURCE_DIR}/skin_shots.cpp)
target_link_libraries(skin_shots PRIVATE tovik_test_support)
