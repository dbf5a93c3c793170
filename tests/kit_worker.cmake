# The kit's background jobs and request guard.
tovik_add_test(test_kit_worker unit test_kit_worker.cpp)
