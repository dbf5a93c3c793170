# Trending lists: source parsers (unit), the list view and its tools against
# the fixture server (net), the command line (net).
tovik_add_test(test_hot_sources unit test_hot_sources.cpp hot_fixtures.h)
