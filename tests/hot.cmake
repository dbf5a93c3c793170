# Trending lists: source parsers (unit), the list view and its tools against
# the fixture server (net), the command line (net).
tovik_add_test(test_hot_sources unit test_hot_sources.cpp hot_fixtures.h)
tovik_add_test(test_hot_view net test_hot_view.cpp hot_fixtures.h)

# Renders the list screens in light or dark to PNG files:
#   QT_QPA_PLATFORM=offscreen build/test/tests/hot_shots OUT_DIR [light|dark]
add_executable(hot_shots hot_shots.cpp hot_fixtures.h)
target_link_libraries(hot_shots PRIVATE tovik_test_support)
