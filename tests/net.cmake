# Network tests: everything runs against tests/support's fixture server on 127.0.0.1.
tovik_add_test(test_fixture_server net test_fixture_server.cpp)
tovik_add_test(test_http_service net test_http_service.cpp)
tovik_add_test(test_data_source net test_data_source.cpp)
tovik_add_test(test_api_manager net test_api_manager.cpp)
tovik_add_test(test_remote_config net test_remote_config.cpp)
tovik_add_test(test_net_shell net test_net_shell.cpp)
