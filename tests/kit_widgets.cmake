# The shared widgets of the tool kit: buttons and spinner, segmented choice,
# number field, slider and value rows, drop zone, state view, result table.
tovik_add_test(test_kit_widgets ui test_kit_widgets.cpp)
