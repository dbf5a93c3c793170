tovik_add_test(test_daily_kernels unit test_daily_kernels.cpp test_daily_kernels.h)
tovik_add_test(test_daily_cli net test_daily_cli.cpp test_daily_cli.h)
tovik_add_test(test_daily_screens net test_daily_screens.cpp test_daily_screens.h)
# The network tests run the command line without blocking, next to the fixture server.
target_compile_definitions(test_daily_cli PRIVATE TOVIK_CLI_PATH="$<TARGET_FILE:tovik>")

# Screenshots of the everyday-information screens (not a test):
#   QT_QPA_PLATFORM=offscreen build/test/tests/daily_shots OUT_DIR [light|dark]
add_executable(daily_shots ${CMAKE_CURRENT_SOURCE_DIR}/daily_shots.cpp)
target_link_libraries(daily_shots PRIVATE tovik_test_support)
tovik_add_test(test_daily_prices net test_daily_prices.cpp test_daily_prices.h)
tovik_add_test(test_daily_lookups net test_daily_lookups.cpp test_daily_lookups.h)
