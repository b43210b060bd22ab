# The property editor: the grid and its tree, the transfers, the custom
# properties and the font dialog. All need widgets.
vermilion_add_test(test_property_grid SOURCES test_property_grid.cpp LIBS vermilion_editor GUI)
vermilion_add_test(test_property_transfer SOURCES test_property_transfer.cpp LIBS vermilion_editor GUI)
vermilion_add_test(test_property_custom SOURCES test_property_custom.cpp LIBS vermilion_editor GUI)
vermilion_add_test(test_font_dialog SOURCES test_font_dialog.cpp LIBS vermilion_editor GUI)

# The property pane in the main window.
if(TARGET vermilion_app)
  vermilion_add_test(test_editor_integration SOURCES test_editor_integration.cpp LIBS vermilion_app GUI)
endif()
