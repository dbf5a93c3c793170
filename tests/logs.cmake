tovik_add_test(test_logs unit test_logs.cpp)
