# Network lookups: IP, DNS, WeChat domain check, domain prices, smart search.
tovik_add_test(test_net_lookups net test_net_lookups.cpp)
tovik_add_test(test_net_tools net test_net_tools.cpp)

# Renders the six screens with results and with errors in light or dark:
#   QT_QPA_PLATFORM=offscreen build/test/tests/net_shots OUT_DIR [light|dark]
add_executable(net_shots net_shots.cpp)
target_link_libraries(net_shots PRIVATE tovik_test_support)
