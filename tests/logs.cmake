tovik_add_test(test_logs unit test_logs.cpp)
tovik_add_test(test_service_status ui test_service_status.cpp)
tovik_add_test(test_log_page ui test_log_page.cpp)
tovik_add_test(test_log_shell ui test_log_shell.cpp)
