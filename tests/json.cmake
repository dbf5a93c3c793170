tovik_add_test(test_json_format unit test_json_format.cpp)
tovik_add_test(test_json_tool ui test_json_tool.cpp)
