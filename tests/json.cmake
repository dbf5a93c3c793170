tovik_add_test(test_json_format unit test_json_format.cpp)
target_compile_definitions(test_json_format PRIVATE TOVIK_CLI_PATH="$<TARGET_FILE:tovik>")
add_dependencies(test_json_format tovik)
tovik_add_test(test_json_tool ui test_json_tool.cpp)
