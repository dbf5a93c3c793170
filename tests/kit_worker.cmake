# The kit's background jobs and request guard; the HTTP layer's default time-outs.
tovik_add_test(test_kit_worker unit test_kit_worker.cpp)
tovik_add_test(test_kit_requests net test_kit_requests.cpp)
