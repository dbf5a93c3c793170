# Media player and safe browser.
tovik_add_test(test_media_kernels unit test_media_kernels.cpp)
# libmpv with its software renderer and no audio device.
tovik_add_test(test_media_engine unit test_media_engine.cpp)
tovik_add_test(test_media_tools ui test_media_tools.cpp)
# The real web engine against the fixture server (it needs a display; as root
# the engine's sandbox must be off, which only tests and screenshots do).
tovik_add_test(test_browser_engine display test_browser_engine.cpp)
set_property(TEST test_browser_engine APPEND PROPERTY ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1")

# Renders the player (empty, video, each visualisation, full screen) and the
# browser (three tabs, unavailable) to PNG files:
#   QT_QPA_PLATFORM=offscreen build/test/tests/media_shots OUT_DIR [light|dark]
add_executable(media_shots media_shots.cpp)
target_link_libraries(media_shots PRIVATE tovik_test_support)
