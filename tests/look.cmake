# Look: colour science, theme table, layout dimensions, language texts.
tovik_add_test(test_theme unit test_theme.cpp)

# Renders a panel of standard widgets in every theme variant to PNG files:
#   QT_QPA_PLATFORM=offscreen build/tests/look_preview <folder>
add_executable(look_preview look_preview.cpp)
target_link_libraries(look_preview PRIVATE tovik_app)

# The root application: tray menu, close handling, bounds, re-theming.
tovik_add_test(test_root ui test_root.cpp)
